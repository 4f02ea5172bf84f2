#include "shell/single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace qv {

namespace {

// Each user keeps one copy of their own. A desktop session's runtime folder is the user's alone;
// in /tmp the name carries the user id instead.
std::string PerUserName(std::string name, const std::string& folder) {
    if (folder.empty() && NamedLock::RuntimeFolder() == "/tmp") {
        name += "-" + std::to_string(::getuid());
    }
    return name;
}

}  // namespace

SingleInstance::SingleInstance(std::string name, std::string folder)
    : lock_(PerUserName(std::move(name), folder), folder) {}

SingleInstance::~SingleInstance() = default;

std::string SingleInstance::SocketPath() const {
    return lock_.PathWith(".sock");
}

bool SingleInstance::Acquire(std::function<void()> comeForward) {
    if (!lock_.TryAcquire()) return false;
    const QString path = QString::fromStdString(SocketPath());
    // Whoever held the lock before is gone; a socket file it left behind is stale.
    QLocalServer::removeServer(path);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer* server = server_.get();
    QObject::connect(server, &QLocalServer::newConnection, server,
                     [server, comeForward = std::move(comeForward)] {
                         while (QLocalSocket* knock = server->nextPendingConnection()) {
                             QObject::connect(knock, &QLocalSocket::disconnected, knock,
                                              &QObject::deleteLater);
                             knock->disconnectFromServer();
                             if (comeForward) comeForward();
                         }
                     });
    // Without the socket later starts still find the lock; they just cannot raise this window.
    server_->listen(path);
    return true;
}

bool SingleInstance::KnockOnRunning(int timeoutMs) const {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(SocketPath()));
    // Being let in is the whole message: the running copy comes forward for every connection.
    return socket.waitForConnected(timeoutMs);
}

}  // namespace qv
