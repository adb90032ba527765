#include "launcher/launcher.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool isAbsolutePath(const char* path) {
    return path != nullptr && path[0] == '/';
}

std::string reason() {
    return std::strerror(errno);
}

// Makes folder and each missing folder above it, private to the player as the
// XDG rules ask for the state folder.
bool makeFolders(const std::string& folder, std::string& error) {
    for (std::size_t end = 1; end <= folder.size(); ++end) {
        if (end < folder.size() && folder[end] != '/') {
            continue;
        }
        const std::string part = folder.substr(0, end);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "Cannot make the folder " + part + ": " + reason() + ".";
            return false;
        }
    }
    struct stat info;
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = folder + " is not a folder. Move it away, then start Drenchwick again.";
        return false;
    }
    return true;
}

// Makes link point to target. A link that points elsewhere (an installation at
// another prefix, since removed or moved) is replaced; anything else that
// stands there is the player's and stays.
bool makeLink(const std::string& link, const std::string& target, std::string& error) {
    struct stat info;
    if (lstat(link.c_str(), &info) == 0) {
        if (!S_ISLNK(info.st_mode)) {
            error = link + " should be a link to " + target +
                    ", but something else stands there. Move it away, then start Drenchwick "
                    "again.";
            return false;
        }
        char current[PATH_MAX];
        const ssize_t length = readlink(link.c_str(), current, sizeof current);
        if (length >= 0 && std::string(current, static_cast<std::size_t>(length)) == target) {
            return true;
        }
        if (unlink(link.c_str()) != 0) {
            error = "Cannot remove the old link " + link + ": " + reason() + ".";
            return false;
        }
    } else if (errno != ENOENT) {
        error = "Cannot look at " + link + ": " + reason() + ".";
        return false;
    }
    if (symlink(target.c_str(), link.c_str()) != 0) {
        error = "Cannot make the link " + link + ": " + reason() + ".";
        return false;
    }
    return true;
}

} // namespace

InstalledFiles installedFiles(const std::string& launcherPath) {
    const fs::path prefix = fs::path(launcherPath).parent_path().parent_path();
    return {(prefix / "lib/games/drenchwick/drenchwick").string(),
            (prefix / "share/games/drenchwick").string()};
}

std::string stateFolder(const char* xdgStateHome, const char* home, const char* accountHome) {
    // A relative XDG_STATE_HOME is invalid and to be ignored; a relative home
    // would put the files below whatever folder the player stands in.
    fs::path base;
    if (isAbsolutePath(xdgStateHome)) {
        base = xdgStateHome;
    } else if (isAbsolutePath(home)) {
        base = fs::path(home) / ".local/state";
    } else if (isAbsolutePath(accountHome)) {
        base = fs::path(accountHome) / ".local/state";
    } else {
        return "";
    }
    return (base / "drenchwick").string();
}

std::string gameFolder(const std::string& stateFolder) {
    return stateFolder + "/game";
}

bool makeDataLinks(const std::string& stateFolder, const std::string& dataFolder,
                   std::string& error) {
    return makeFolders(stateFolder, error) &&
           makeLink(stateFolder + "/gfx", dataFolder + "/gfx", error) &&
           makeLink(stateFolder + "/sfx", dataFolder + "/sfx", error) &&
           makeFolders(gameFolder(stateFolder), error);
}
