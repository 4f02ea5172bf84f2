/*
 * Finds a WiFi module over UDP on a thread of its own. Each pass broadcasts a question, sweeps the
 * configured host range, then collects answers, which ParseModuleText leaves in net_ and
 * ReceiveAnswers publishes as DeviceAddress and LinkedAddress. Once a device address is known the
 * sweeps pause, and the thread listens and asks which client the module serves. Start and Stop
 * take the same lock, and a wake descriptor cuts every poll short when the thread must end.
 */
#include "link/network/discovery.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "link/network/ipv4_address.h"
#include "link/network/local_address.h"
#include "link/network/module_text.h"
#include "link/network/tcp_transport.h"

namespace qv {
namespace {

constexpr std::string_view kGetIp{"Get_IP:", 7};
// The module expects the terminating zero with this one.
constexpr std::string_view kGetLinkIp{"Get_LinkIP:", 12};

// Waits are in milliseconds and are multiplied by config_.timeScale where they are used.
constexpr std::uint32_t kBroadcastAnswerWait = 100;
constexpr std::uint32_t kSweepStep = 2;
constexpr std::uint32_t kAnswerWait = 200;
constexpr std::uint32_t kNotFoundPause = 10;
constexpr std::uint32_t kLinkQuestionPause = 50;
constexpr std::uint32_t kAskStep = 1;
constexpr std::uint32_t kSocketRetryPause = 1000;
constexpr std::size_t kDatagramSize = 1500;

// Takes address and port in host byte order; the conversion to network order happens only here.
sockaddr_in SocketAddress(std::uint32_t address, std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(address);
    a.sin_port = htons(port);
    return a;
}

// Waits for `fds` up to `microseconds`; the result of ppoll.
int WaitFor(pollfd* fds, nfds_t count, long microseconds) {
    const timespec limit{microseconds / 1000000, (microseconds % 1000000) * 1000};
    int rc;
    // A signal restarts the wait with the full limit, so interruptions can stretch it.
    do {
        rc = ::ppoll(fds, count, &limit, nullptr);
    } while (rc < 0 && errno == EINTR);
    return rc;
}

}  // namespace

DiscoveryConfig DiscoveryConfig::Product() {
    DiscoveryConfig c;
    c.broadcastAddress = 0xFFFFFFFF;
    c.modulePort = kModulePort;
    c.bindAddress = 0;
    c.bindPort = kModulePort;
    c.localAddress = 0;
    // Hosts 1 to 254 leave out 0 and 255, the network and broadcast numbers of a 24-bit subnet.
    c.sweepFirst = 1;
    c.sweepLast = 254;
    return c;
}

// Also serves as a restart: a thread still running is stopped and joined first. If the wake
// descriptor cannot be opened, no thread is started.
void Discovery::Start() {
    std::lock_guard guard(lifecycle_);
    StopLocked();
    if (!wake_.Open()) return;
    // Must be cleared before the thread exists, or its loops would end at once.
    stopping_ = false;
    running_ = true;
    thread_ = std::thread(&Discovery::DiscoveryThread, this, wake_.Fd());
}

void Discovery::Stop() {
    std::lock_guard guard(lifecycle_);
    StopLocked();
}

// Needs lifecycle_ held and does nothing without a thread to join. The flag goes up before the
// wake, so the woken thread sees it, and the descriptor closes only after the join, because the
// thread polls it until then.
void Discovery::StopLocked() {
    if (!thread_.joinable()) return;
    stopping_ = true;
    wake_.Raise();
    thread_.join();
    wake_.Close();
}

// Returns false once stopping. Adding 0.5 rounds to the nearest microsecond: 2 ms at a scale of
// 0.1 waits 200 microseconds.
bool Discovery::Sleep(int wakeFd, std::uint32_t ms) {
    pollfd wake{wakeFd, POLLIN, 0};
    WaitFor(&wake, 1, static_cast<long>(ms * config_.timeScale * 1000.0 + 0.5));
    return !Stopping();
}

// Returns false only when no socket can be created, which the thread retries; a refused bind to
// the configured port is kept in bindError_ instead.
bool Discovery::OpenSocket() {
    socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0) return false;
    const int on = 1;
    ::setsockopt(socket_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    // The module's own port may be taken by a local stand-in bound to one address.
    ::setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in local = SocketAddress(config_.bindAddress, config_.bindPort);
    if (::bind(socket_, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0) {
        bindError_ = 0;
        return true;
    }
    // A normal user may not bind a port below 1024. A module that answers to the port it was
    // asked from still finds us on one the system gives.
    bindError_ = errno;
    const sockaddr_in any = SocketAddress(config_.bindAddress, 0);
    ::bind(socket_, reinterpret_cast<const sockaddr*>(&any), sizeof any);
    return true;
}

void Discovery::SendText(std::string_view text, std::uint32_t to) const {
    const sockaddr_in peer = SocketAddress(to, config_.modulePort);
    // A lost datagram is asked again on the next pass.
    ::sendto(socket_, text.data(), text.size(), 0, reinterpret_cast<const sockaddr*>(&peer),
             sizeof peer);
}

// Takes at most one datagram per call and returns early when one arrives or the thread is woken,
// so a caller expecting several answers must call again.
void Discovery::ReceiveAnswers(int wakeFd, std::uint32_t ms) {
    pollfd fds[2] = {{socket_, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    if (WaitFor(fds, 2, static_cast<long>(ms * config_.timeScale * 1000.0 + 0.5)) > 0 &&
        (fds[0].revents & POLLIN) != 0) {
        char datagram[kDatagramSize];
        // A datagram that poll announced can still be dropped by the kernel; without MSG_DONTWAIT
        // the thread would then block where the wake descriptor cannot reach it.
        const ssize_t n = ::recv(socket_, datagram, sizeof datagram, MSG_DONTWAIT);
        if (n >= 1) ParseModuleText(net_, datagram, static_cast<std::size_t>(n));
    }
    // Runs after a timeout too. The answered marks are not cleared here, so later calls publish
    // the last value again.
    if (net_.ipAnswer.answered.load() != 0) net_.DeviceAddress = net_.ipAnswer.value.load();
    if (net_.linkIpAnswer.answered.load() != 0) {
        net_.LinkedAddress = net_.linkIpAnswer.value.load();
    }
}

void Discovery::DiscoveryThread(int wakeFd) {
    const std::uint32_t local =
        config_.localAddress != 0 ? config_.localAddress : FindLocalAddress();
    net_.LocalAddress = local;
    while (!OpenSocket()) {
        if (!Sleep(wakeFd, kSocketRetryPause)) {
            running_ = false;
            return;
        }
    }
    while (!Stopping()) {
        if (config_.broadcastAddress != 0) SendText(kGetIp, config_.broadcastAddress);
        ReceiveAnswers(wakeFd, kBroadcastAnswerWait);
        // The counter is wider than the byte it is cast to, so a sweepLast of 255 still ends the
        // loop. At scale 1, 254 hosts 2 ms apart take about half a second.
        for (unsigned host = config_.sweepFirst; host <= config_.sweepLast && !Stopping(); ++host) {
            SendText(kGetIp, HostInSubnet(local, static_cast<std::uint8_t>(host)));
            Sleep(wakeFd, kSweepStep);
        }
        passes_.fetch_add(1);
        net_.LinkedAddress = kAddressUnknown;
        ReceiveAnswers(wakeFd, kAnswerWait);
        ReceiveAnswers(wakeFd, kAnswerWait);
        // Once the module is known, only ask it which client it serves, while that is another.
        while (!Stopping()) {
            // Without a device address the inner loop ends, and the outer one broadcasts and
            // sweeps again.
            if (net_.DeviceAddress.load() == 0) {
                Sleep(wakeFd, kNotFoundPause);
                break;
            }
            const std::uint32_t linked = net_.LinkedAddress.load();
            if (linked != 0 && linked != local) {
                if (!Sleep(wakeFd, kLinkQuestionPause)) break;
                SendText(kGetLinkIp, net_.DeviceAddress.load());
            }
            ReceiveAnswers(wakeFd, kAnswerWait);
            Sleep(wakeFd, kAskStep);
        }
    }
    ::close(socket_);
    socket_ = -1;
    // Cleared last, so whoever sees it false knows the socket is already closed.
    running_ = false;
}

std::string DiscoveryBindNotice(std::uint16_t port, int error) {
    const std::string number = std::to_string(port);
    std::string text = "WiFi discovery could not listen on UDP port " + number + " (" +
                       std::strerror(error) + "). A WiFi module that answers to port " + number +
                       " will not be found; one that answers to the port it was asked from still "
                       "is.";
    // Other errors, such as a port already in use, get only the first paragraph, since privileges
    // would not help.
    if (error != EACCES && error != EPERM) return text;
    std::array<char, 4096> self{};
    // readlink adds no terminating zero, so the string below is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    const std::string program = n > 0 ? std::string(self.data(), static_cast<std::size_t>(n))
                                      : std::string("<this program>");
    return text +
           "\n\nOnly privileged programs may listen on ports below 1024. Either allow this "
           "program to bind them:\n"
           "  sudo setcap cap_net_bind_service=+ep " +
           program + "\nor let every program bind ports from " + number +
           " on (add the setting to /etc/sysctl.d/ to keep it):\n"
           "  sudo sysctl -w net.ipv4.ip_unprivileged_port_start=" +
           number;
}

}  // namespace qv
