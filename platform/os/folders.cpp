/*
 * Works out the program's and the user's folder and answers questions about paths. Both getters
 * look first at one pair of overrides shared under a mutex, and otherwise derive the folder afresh
 * from /proc/self/exe or the environment. The folder checks and makers drop a trailing '/' before
 * they ask the system.
 */
#include "platform/os/folders.h"

#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace qv {
namespace {

struct Overrides {
    std::mutex lock;
    std::optional<std::string> program;
    std::optional<std::string> user;
};

// Built at the first call, so it is ready even when another static's constructor asks for a
// folder.
Overrides& TheOverrides() {
    static Overrides overrides;
    return overrides;
}

std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '/') path.push_back('/');
    return path;
}

std::string WithoutSlash(std::string path) {
    // The length test keeps the root "/" from becoming empty. One slash goes at most: "a//" gives
    // "a/".
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string ExecutableFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // The link names the executable itself, whatever the working directory is; if it cannot be
    // read, the working directory stands in.
    if (ec) return "./";
    return WithSlash(exe.parent_path().string());
}

std::string XdgUserFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value is ignored, as the XDG rules ask. "/data" gives "/data/QV418N/".
    if (xdg != nullptr && xdg[0] == '/') return WithSlash(xdg) + kAppName + "/";
    const char* home = std::getenv("HOME");
    const std::string base = (home != nullptr && home[0] != '\0') ? home : ".";
    return WithSlash(base) + ".local/share/" + kAppName + "/";
}

}  // namespace

std::string GetProgramFolder() {
    {
        std::lock_guard guard(TheOverrides().lock);
        if (TheOverrides().program) return WithSlash(*TheOverrides().program);
    }
    return ExecutableFolder();
}

std::string GetUserFolder() {
    {
        std::lock_guard guard(TheOverrides().lock);
        if (TheOverrides().user) return WithSlash(*TheOverrides().user);
    }
    return XdgUserFolder();
}

void OverrideFolders(std::optional<std::string> programFolder,
                     std::optional<std::string> userFolder) {
    std::lock_guard guard(TheOverrides().lock);
    TheOverrides().program = std::move(programFolder);
    TheOverrides().user = std::move(userFolder);
}

bool FolderExists(const std::string& path) {
    if (path.empty()) return false;
    struct stat st {};
    return ::stat(WithoutSlash(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeFolder(const std::string& path) {
    if (path.empty()) return false;
    // An existing folder makes mkdir fail, so the result is false for it too. The umask narrows
    // the mode.
    return ::mkdir(WithoutSlash(path).c_str(), 0777) == 0;
}

bool MakeFolderPath(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(WithoutSlash(path), ec);
    // The error code is not consulted: what counts is whether a folder is there now, however it
    // came about.
    return FolderExists(path);
}

bool FileExists(const std::string& path) {
    if (path.empty()) return false;
    if (path.find_first_of("*?") == std::string::npos) {
        struct stat st {};
        // lstat does not follow links, so a link whose target is gone still counts as an entry.
        return ::lstat(path.c_str(), &st) == 0;
    }
    // Only '*' and '?' are wildcards; brackets and backslashes in names are plain characters.
    std::string pattern;
    for (const char c : path) {
        // "a[1]*.keb" is searched as "a\[1\]*.keb".
        if (c == '[' || c == ']' || c == '\\') pattern.push_back('\\');
        pattern.push_back(c);
    }
    glob_t found{};
    const int rc = ::glob(pattern.c_str(), GLOB_NOSORT, nullptr, &found);
    const bool any = rc == 0 && found.gl_pathc > 0;
    ::globfree(&found);
    return any;
}

}  // namespace qv
