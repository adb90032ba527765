/*
 * Derives the installation's paths from the launcher's own path by path arithmetic alone, UTF-8 in
 * and out, without checking that they exist.
 */
#include "launcher/launcher.h"

#include <filesystem>

namespace fs = std::filesystem;

InstalledFiles installedFiles(const std::string& launcherPath) {
    const fs::path folder = fs::u8path(launcherPath).parent_path();
    return {(folder / "game" / "drenchwick.exe").u8string(), folder.u8string()};
}

std::string gameFolder(const std::string& folder) {
    return (fs::u8path(folder) / "game").u8string();
}
