// Drenchwick.exe: starts the game in the game\ folder beside it (whose
// "..\gfx" and "..\sfx" are the data beside the launcher, and where it writes
// Log.txt), passes its output through, and shows a fatal error in a message
// window as well, since a game started from the Start menu or by a double
// click has no console to show it on. --silent plays without sound (OpenAL
// Soft's null output, ALSOFT_DRIVERS=null), for a player without a sound device.
// The exit code is the game's, or 1 when the game cannot be started at all.
#include "launcher/launcher.h"
#include "shell/platform.h"

#include <cstdio>
#include <string>
#include <vector>
#include <windows.h>

namespace {

std::wstring wide(const std::string& text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, result.data(), size);
    result.resize(static_cast<std::size_t>(size > 0 ? size - 1 : 0));
    return result;
}

std::string utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    result.resize(static_cast<std::size_t>(size > 0 ? size - 1 : 0));
    return result;
}

std::string launcherPath() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            return utf8(path.data());
        }
        path.resize(path.size() * 2);
    }
}

// Always on standard error when there is one; in a message window too.
void tellPlayer(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    MessageBoxW(nullptr, wide(unwrapParagraphs(message)).c_str(), L"Drenchwick",
                MB_OK | MB_ICONERROR);
}

} // namespace

int main() {
    platform::useParentConsole();

    // The arguments as the player typed them, in UTF-8 (main's are in the
    // ANSI code page).
    int count = 0;
    wchar_t** given = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) {
        const std::string argument = utf8(given[i]);
        if (argument == "--silent") {
            // The game inherits the launcher's environment.
            SetEnvironmentVariableW(L"ALSOFT_DRIVERS", L"null");
        } else {
            arguments.push_back(argument);
        }
    }
    LocalFree(given);

    const InstalledFiles files = installedFiles(launcherPath());
    const std::string folder = gameFolder(files.dataFolder);
    GameOutput output;
    std::string error;
    const int exitCode =
        runGame(files.game, arguments, folder, output, _fileno(stdout), _fileno(stderr), error);
    if (!error.empty()) {
        tellPlayer(error);
        return 1;
    }
    if (exitCode != 0) {
        tellPlayer(fatalMessage(exitCode, output, folder + "\\Log.txt"));
    }
    return exitCode;
}
