// The WiFi discovery listens on the module's port 1010, below 1024, which only privileged
// programs may bind. Run as a normal user it must say so once, and still find a module that
// answers to the port it was asked from.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "link/link_engine.h"
#include "link/network/net_connector.h"
#include "sim/tcp_server.h"
#include "sim/udp_responder.h"
#include "sim/virtual_processor.h"
#include "tests/engine/engine_fixture.h"
#include "tests/network/loopback.h"

namespace qv {
namespace {

using namespace std::chrono_literals;

constexpr uid_t kNobody = 65534;
constexpr double kScale = 0.05;

// The lowest port every user may bind; 1024 on most systems.
int UnprivilegedPortStart() {
    std::ifstream file("/proc/sys/net/ipv4/ip_unprivileged_port_start");
    int start = 1024;
    file >> start;
    return start;
}

// The network link of a normal user whose discovery must listen on `port`. Empty when all went
// as it should, otherwise what did not.
std::string RunAsNormalUser(std::uint16_t port) {
    LinkContext link;
    test::CollectingHost host;
    link.host = &host;
    VirtualProcessor sim;
    UdpResponder module(test::kModuleText);
    if (!module.Start()) return "the module stand-in did not start: " + module.Error();
    TcpServer server(sim, test::kModuleText, 0);
    if (!server.Start()) return "the processor stand-in did not start: " + server.Error();
    const std::uint16_t tcpPort = server.Port();
    std::atomic<NetConnector*> connector{nullptr};
    LinkEngine engine(
        link,
        [&](const LinkEngine::LinkChoice&, LinkEvents& events) {
            NetConfig config;
            config.discovery =
                test::LoopbackDiscovery(module.Port(), test::kModuleHost, 1, 0, kScale);
            config.discovery.bindPort = port;
            config.tcpPort = tcpPort;
            config.timeScale = kScale;
            auto made = std::make_unique<NetConnector>(events, config);
            connector = made.get();
            return made;
        },
        LinkEngine::Options{kScale, {}, "QV418N"});
    const auto serving = [&] { return engine.CurrentPhase() == LinkEngine::Phase::Serving; };

    if (!engine.StartLink()) return "the link did not start";
    if (!test::Eventually(serving, 20s)) return "the module was not found";
    if (connector.load()->DiscoveryThread().BindError() == 0) {
        return "port " + std::to_string(port) + " was bound: the test proves nothing";
    }
    // The discovery starts again with every new connection; its failed bind is not told again.
    const std::uint32_t setups = engine.SetupCount();
    engine.Reconnect();
    if (!test::Eventually([&] { return engine.SetupCount() > setups && serving(); }, 20s)) {
        return "the module was not found again";
    }
    engine.StopLink();

    const std::vector<std::string> advice = host.Advice();
    if (advice.size() != 1) return std::to_string(advice.size()) + " notices instead of one";
    for (const std::string& part :
         {std::string("UDP port ") + std::to_string(port), std::string("Permission denied"),
          std::string("setcap cap_net_bind_service=+ep"),
          std::string("net.ipv4.ip_unprivileged_port_start=") + std::to_string(port)}) {
        if (advice[0].find(part) == std::string::npos) return "the notice lacks '" + part + "'";
    }
    if (!host.Boxes().empty()) return "the notice held up the link as a message box";
    return {};
}

TEST(DiscoveryBindFailure, ANormalUserIsToldOnceAndStillFindsTheModule) {
    const int start = UnprivilegedPortStart();
    if (start <= 1) {
        GTEST_SKIP() << "net.ipv4.ip_unprivileged_port_start is " << start
                     << ": every user may bind every port here, so a failed bind cannot be "
                        "produced";
    }
    // The module's own port where it lies below the limit; a root child becomes the user nobody,
    // a normal user's child stays who it is.
    const auto port = static_cast<std::uint16_t>(std::min(start, 1011) - 1);

    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        std::string error;
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            error = "could not become the user nobody";
        } else {
            error = RunAsNormalUser(port);
        }
        [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], error.data(), error.size());
        ::close(pipeFds[1]);
        ::_exit(error.empty() ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string error;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) error.append(buffer, n);
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the normal user's run did not end by itself";
    EXPECT_EQ(WEXITSTATUS(status), 0) << error;
}

}  // namespace
}  // namespace qv
