#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "link/link_events.h"
#include "link/transport.h"

namespace qv {

inline constexpr std::uint16_t kModulePort = 1010;

// The TCP connection to the WiFi module (or anything that speaks the frames over TCP), with its
// receive thread. Frames travel unchanged; received bytes go to the link engine.
class TcpTransport : public Transport {
  public:
    // `timeScale` scales the recovery's waits, as the engine scales its own.
    TcpTransport(LinkEvents& events, std::string host, std::uint16_t port, double timeScale = 1.0);
    ~TcpTransport() override;

    void SetAddress(std::string host, std::uint16_t port);

    // Connects afresh (closing any previous connection) and starts the receive thread.
    bool Open() override { return TcpConnect() == 0; }
    void Close() override { TcpClose(); }
    bool Write(std::span<const std::uint8_t> frame) override;
    // Connected. (The engine counts the network link as carrying frames while the link is up.)
    bool Alive() const override { return Connected(); }
    // Reconnects and probes with reads of slot 0 when the processor has gone quiet.
    void OnReplyTimeout() override { NetRecover(); }

    // 0 when connected, otherwise the error number.
    int TcpConnect();
    void TcpClose();
    void NetRecover();
    bool Connected() const { return fd_.load() >= 0; }

  private:
    void TcpReceiveThread(int fd);
    int ConnectSocket(int fd) const;
    // Ends the receive thread and closes the socket; callers hold lifecycle_.
    void CloseLocked();
    bool SendAll(std::span<const std::uint8_t> bytes);

    LinkEvents& events_;
    std::string host_;
    std::uint16_t port_;
    double timeScale_;

    std::mutex lifecycle_;  // Open and Close, from the link thread and the user interface
    std::mutex sendLock_;
    std::atomic<int> fd_{-1};
    std::thread receiver_;
    std::atomic<bool> receiving_{false};
};

}  // namespace qv
