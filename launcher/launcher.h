#pragma once

// What the installed launcher does around the game, without a window: where
// the game and its data are, the per-user folder it runs in, running it with
// its output passed through and watched, and the words for a player when it
// stops with an error. main.cpp adds the alert window.
//
// On Windows (Drenchwick.exe; installationWindows.cpp, gameProcessWindows.cpp,
// mainWindows.cpp) the launcher sits at the top of the game's own folder,
// beside gfx\ and sfx\, and the game runs in its game\ folder: a folder of
// the player's (the unpacked download or the per-user installation), so no
// state folder or links are needed.

#include <deque>
#include <string>
#include <vector>

// The files of one installation.
struct InstalledFiles {
    std::string game;       // the game program
    std::string dataFolder; // holds gfx/ and sfx/
};

// For a launcher at PREFIX/games/drenchwick: PREFIX/lib/games/drenchwick/drenchwick
// and PREFIX/share/games/drenchwick, so an installation works at any prefix.
// On Windows, for FOLDER\Drenchwick.exe: FOLDER\game\drenchwick.exe and FOLDER.
InstalledFiles installedFiles(const std::string& launcherPath);

// The per-user folder the game runs under: XDG_STATE_HOME/drenchwick when that
// is an absolute path, else HOME/.local/state/drenchwick, else the same below
// the account's home folder from the password database. Empty when none of
// the three is an absolute path.
std::string stateFolder(const char* xdgStateHome, const char* home, const char* accountHome);

// The folder inside the state folder that the game runs in; its "../gfx" and
// "../sfx" are the state folder's links. On Windows, the game\ folder inside
// the installation's folder (InstalledFiles::dataFolder).
std::string gameFolder(const std::string& stateFolder);

// Makes the state folder (and its missing parents, mode 0700), links its gfx
// and sfx to those of dataFolder, re-making a link that points elsewhere, and
// makes its game folder. Never removes anything but a symbolic link: a real
// file or folder in the way is an error. Returns false with a sentence in error.
bool makeDataLinks(const std::string& stateFolder, const std::string& dataFolder,
                   std::string& error);

// What the launcher keeps of the game's output: enough to explain a fatal error.
struct GameOutput {
    std::string lastErrorLine;         // the last "NAME.error: ..." line of standard output
    std::deque<std::string> errorTail; // the last lines of standard error, oldest first
    std::string partialOutputLine;     // standard output after its last newline
    std::string partialErrorLine;      // standard error after its last newline
};

// How many lines of standard error GameOutput keeps.
constexpr std::size_t errorTailLines = 6;

// Takes the next bytes of the game's standard output.
void takeOutput(GameOutput& output, const char* bytes, std::size_t count);

// Takes the next bytes of the game's standard error.
void takeErrorOutput(GameOutput& output, const char* bytes, std::size_t count);

// Takes the unterminated last lines of both streams as whole lines.
void finishOutput(GameOutput& output);

// Runs program with arguments (after its argv[0]) in workingFolder and waits for
// it. Its standard output and error are copied to outFd and errFd as they come,
// and taken into output. Returns its exit code, 128 + the signal that killed
// it, or 127 when it cannot be started (the reason is on its standard error).
// Returns -1 with a sentence in error when no process can be made. On Windows
// a crash's exit code is its exception status (0xC0000005 and the like), a
// negative int, and error stays empty then; the paths are UTF-8.
int runGame(const std::string& program, const std::vector<std::string>& arguments,
            const std::string& workingFolder, GameOutput& output, int outFd, int errFd,
            std::string& error);

// The text that tells the player why the game stopped with exitCode (not 0) and,
// where it is known, what to do about it. logPath names the game's Log.txt.
std::string fatalMessage(int exitCode, const GameOutput& output, const std::string& logPath);

// The message as a message window shows it: a window wraps its own lines, so
// the console's line breaks inside a paragraph become spaces. Blank lines and
// indented lines (a command, an error line) stay as they are.
std::string unwrapParagraphs(const std::string& message);
