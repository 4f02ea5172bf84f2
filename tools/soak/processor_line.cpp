/*
 * Puts the virtual processor on one of three lines and pairs each with a link factory that builds
 * the engine's connector to it. The TCP and pseudo-terminal faces create their factory inside
 * Start, once their own side is open, so Start must succeed before MakeConnector is called. The
 * in-process face has nothing to open and has its factory from construction.
 */
#include "tools/soak/processor_line.h"

#include "connect/link_factory.h"
#include "sim/pty_link.h"
#include "sim/tcp_server.h"

namespace qv::soak {
namespace {

class InProcessFace : public SoakFace {
  public:
    explicit InProcessFace(VirtualProcessor& sim) : factory_(LinkSpec::Simulator(), Sim(sim)) {}
    bool Start(std::string&) override { return true; }
    std::unique_ptr<LinkConnector> MakeConnector(LinkEvents& events) override {
        return factory_.Make({}, events);
    }
    void Stop() override {}

  private:
    static LinkFactory::Options Sim(VirtualProcessor& sim) {
        LinkFactory::Options options;
        options.sim = &sim;
        return options;
    }
    LinkFactory factory_;
};

class TcpFace : public SoakFace {
  public:
    // Port 0 leaves the choice of a free port to the system; Start reads the real one back once
    // the server runs.
    explicit TcpFace(VirtualProcessor& sim) : server_(sim, TcpServer::kDefaultAddress, 0) {}
    bool Start(std::string& error) override {
        if (!server_.Start()) {
            error = server_.Error();
            return false;
        }
        LinkSpec spec;
        spec.kind = LinkSpec::Kind::Tcp;
        spec.host = server_.Address();
        spec.port = server_.Port();
        factory_ = std::make_unique<LinkFactory>(spec);
        return true;
    }
    std::unique_ptr<LinkConnector> MakeConnector(LinkEvents& events) override {
        return factory_->Make({}, events);
    }
    void Stop() override { server_.Stop(); }

  private:
    TcpServer server_;
    std::unique_ptr<LinkFactory> factory_;
};

// The program walks a port list that holds the pseudo-terminal of the moment.
class PtyFace : public SoakFace {
  public:
    explicit PtyFace(VirtualProcessor& sim) : pty_(sim) {}
    bool Start(std::string& error) override {
        if (!pty_.Open()) {
            error = pty_.Error();
            return false;
        }
        LinkFactory::Options options;
        // The path is asked for at each call, since Tend may have opened another pseudo-terminal
        // meanwhile; with no path the list is empty.
        options.serialPorts = [this] {
            const std::string path = pty_.SlavePath();
            return path.empty() ? std::vector<std::string>{} : std::vector<std::string>{path};
        };
        factory_ = std::make_unique<LinkFactory>(LinkSpec::FromSettings(), std::move(options));
        return true;
    }
    std::unique_ptr<LinkConnector> MakeConnector(LinkEvents& events) override {
        return factory_->Make({kLinkSerial, 128000}, events);
    }
    // A failed open is not reported here; the next call tries again.
    void Tend() override {
        if (!pty_.IsOpen()) pty_.Open();
    }
    void Stop() override { pty_.Close(); }

  private:
    // Declared before the factory, whose port callback reads it, so it is destroyed after the
    // factory.
    PtyLink pty_;
    std::unique_ptr<LinkFactory> factory_;
};

}  // namespace

std::unique_ptr<SoakFace> SoakFace::Make(Face face, VirtualProcessor& sim) {
    switch (face) {
        case Face::kInProcess:
            return std::make_unique<InProcessFace>(sim);
        case Face::kTcp:
            return std::make_unique<TcpFace>(sim);
        case Face::kPty:
            return std::make_unique<PtyFace>(sim);
    }
    return nullptr;
}

}  // namespace qv::soak
