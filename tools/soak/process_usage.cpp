/*
 * Takes a snapshot of this process's threads, resident memory and open descriptors from the proc
 * file system.
 */
#include "tools/soak/process_usage.h"

#include <dirent.h>

#include <fstream>
#include <string>

namespace qv::soak {

ProcessUsage ReadProcessUsage() {
    ProcessUsage usage;
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "Threads:") {
            status >> usage.threads;
        } else if (key == "VmRSS:") {
            status >> usage.rssKiB;
        }
        // Drops the rest of the line, so the next read starts at a key.
        status.ignore(1 << 16, '\n');
    }
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (const dirent* entry = ::readdir(dir)) {
            // Skips the entries for the directory and its parent.
            if (entry->d_name[0] != '.') ++usage.fds;
        }
        ::closedir(dir);
        --usage.fds;  // the listing's own descriptor
    }
    return usage;
}

}  // namespace qv::soak
