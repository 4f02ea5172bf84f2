#pragma once

#include <QTemporaryDir>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/os/folders.h"

namespace qv::bench {

// Qt benchmarks draw offscreen unless a platform is named; called before the application object.
inline void UseOffscreenUnlessNamed() {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

// A benchmark's presets and settings go to a temporary folder of its own, removed at its end.
class BenchFolders {
  public:
    BenchFolders() {
        if (dir_.isValid()) OverrideFolders(Path() + "/program/", Path() + "/user/");
    }
    ~BenchFolders() { OverrideFolders(std::nullopt, std::nullopt); }
    BenchFolders(const BenchFolders&) = delete;
    BenchFolders& operator=(const BenchFolders&) = delete;

    bool IsValid() const { return dir_.isValid(); }
    std::string Path() const { return dir_.path().toStdString(); }

  private:
    QTemporaryDir dir_;
};

}  // namespace qv::bench
