#include "launcher/launcher.h"

#include <io.h>
#include <thread>
#include <windows.h>

namespace {

std::wstring wide(const std::string& text) {
    if (text.empty()) {
        return std::wstring();
    }
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                        size);
    return result;
}

// Windows' own words for its last error, without the line end it adds.
std::string lastErrorText() {
    char text[512] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   GetLastError(), 0, text, sizeof text, nullptr);
    std::string reason(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == ' ' || reason.back() == '.')) {
        reason.pop_back();
    }
    return reason;
}

// One argument as the C runtime's parser of the command line reads it back:
// quoted, with the backslashes before a quote doubled.
void appendQuoted(std::wstring& line, const std::wstring& argument) {
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

void writeAll(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        const int written = _write(fd, bytes, static_cast<unsigned>(count));
        if (written <= 0) {
            return; // no console and no file: the game plays on, the launcher still watches
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
}

// Copies one pipe to fd and into output as it comes, until the game closes it.
template <typename Take> void passThrough(HANDLE pipe, int fd, Take take) {
    char bytes[4096];
    DWORD count = 0;
    while (ReadFile(pipe, bytes, sizeof bytes, &count, nullptr) && count > 0) {
        writeAll(fd, bytes, count);
        take(bytes, count);
    }
}

// As the POSIX child does when it cannot become the game: the reason on the
// game's standard error, and 127.
int cannotStart(const std::string& reason, GameOutput& output, int errFd) {
    const std::string line = reason + "\n";
    writeAll(errFd, line.data(), line.size());
    takeErrorOutput(output, line.data(), line.size());
    finishOutput(output);
    return 127;
}

} // namespace

int runGame(const std::string& program, const std::vector<std::string>& arguments,
            const std::string& workingFolder, GameOutput& output, int outFd, int errFd,
            std::string& error) {
    const DWORD folderAttributes = GetFileAttributesW(wide(workingFolder).c_str());
    if (folderAttributes == INVALID_FILE_ATTRIBUTES ||
        !(folderAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return cannotStart("Cannot enter " + workingFolder + ": " + lastErrorText(), output, errFd);
    }

    // The game inherits the writing ends only.
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE outRead, outWrite, errRead, errWrite;
    if (!CreatePipe(&outRead, &outWrite, &inheritable, 0)) {
        error = "Cannot make a pipe: " + lastErrorText() + ".";
        return -1;
    }
    if (!CreatePipe(&errRead, &errWrite, &inheritable, 0)) {
        error = "Cannot make a pipe: " + lastErrorText() + ".";
        CloseHandle(outRead);
        CloseHandle(outWrite);
        return -1;
    }
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);

    std::wstring commandLine;
    appendQuoted(commandLine, wide(program));
    for (const std::string& argument : arguments) {
        commandLine += L' ';
        appendQuoted(commandLine, wide(argument));
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    PROCESS_INFORMATION game{};
    const BOOL started =
        CreateProcessW(wide(program).c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                       nullptr, wide(workingFolder).c_str(), &startup, &game);
    const std::string reason = started ? std::string() : lastErrorText();
    // Only the game holds the writing ends now: its end closes the pipes.
    CloseHandle(outWrite);
    CloseHandle(errWrite);
    if (!started) {
        CloseHandle(outRead);
        CloseHandle(errRead);
        return cannotStart("Cannot start " + program + ": " + reason, output, errFd);
    }
    CloseHandle(game.hThread);

    // Both streams are read as they come, each by a thread of its own, so
    // neither fills its pipe and stalls the game. They take into different
    // members of output.
    std::thread errors([&] {
        passThrough(errRead, errFd, [&output](const char* bytes, std::size_t count) {
            takeErrorOutput(output, bytes, count);
        });
    });
    passThrough(outRead, outFd, [&output](const char* bytes, std::size_t count) {
        takeOutput(output, bytes, count);
    });
    errors.join();
    CloseHandle(outRead);
    CloseHandle(errRead);
    finishOutput(output);

    WaitForSingleObject(game.hProcess, INFINITE);
    DWORD exitCode = 0;
    const BOOL known = GetExitCodeProcess(game.hProcess, &exitCode);
    CloseHandle(game.hProcess);
    if (!known) {
        error = "Cannot wait for the game: " + lastErrorText() + ".";
        return -1;
    }
    return static_cast<int>(exitCode);
}
