// drenchwick: starts the installed game from any folder. The game opens its
// data as "../gfx" and "../sfx" and writes Log.txt where it runs, so it runs in
// a folder of the player's own, beside links to the installed data. A fatal
// error is shown in a small window as well, since a game started from the menu
// has no terminal to show it on.
#include "launcher/launcher.h"

#include <FL/Fl.H>
#include <FL/fl_ask.H>
#include <X11/Xlib.h>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// The launcher's own file, its links resolved by the kernel.
std::string launcherPath() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

const char* accountHome() {
    const passwd* account = getpwuid(getuid());
    return account != nullptr ? account->pw_dir : nullptr;
}

// Always on standard error; in an alert window too when there is a display.
void tellPlayer(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    // FLTK ends the process when it cannot open the display: ask X first.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return;
    }
    XCloseDisplay(display);
    fl_message_title("Drenchwick");
    fl_alert("%s", message.c_str());
}

} // namespace

int main(int argc, char** argv) {
    // A menu may start the launcher without standard streams; the pipes to the
    // game must not take their numbers.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) < 0) {
            open("/dev/null", O_RDWR);
        }
    }
    // A terminal closed under a running game must not end the launcher.
    std::signal(SIGPIPE, SIG_IGN);

    const std::string state =
        stateFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"), accountHome());
    if (state.empty()) {
        tellPlayer("Drenchwick cannot find a home folder for its files. Set HOME and start it "
                   "again.");
        return 1;
    }
    const InstalledFiles files = installedFiles(launcherPath());
    std::string error;
    if (!makeDataLinks(state, files.dataFolder, error)) {
        tellPlayer(error);
        return 1;
    }

    GameOutput output;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const int exitCode = runGame(files.game, arguments, gameFolder(state), output, STDOUT_FILENO,
                                 STDERR_FILENO, error);
    if (exitCode < 0) {
        tellPlayer(error);
        return 1;
    }
    if (exitCode != 0) {
        tellPlayer(fatalMessage(exitCode, output, gameFolder(state) + "/Log.txt"));
    }
    return exitCode;
}
