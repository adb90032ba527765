// A stand-in for the game in the Windows launcher's tests: does what its
// arguments say, in order.
//   args            prints each later argument as "[ARGUMENT]" on a line and stops
//   folder          prints the working folder
//   out TEXT        TEXT and a line end on standard output (text mode: "\r\n")
//   err TEXT        the same on standard error
//   raw TEXT        TEXT without a line end on standard output
//   flood N         N lines on each stream, in turns
//   exit CODE       ends with CODE (hexadecimal with 0x: an exception status)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include <windows.h>

int main() {
    // The arguments in UTF-8, as the launcher meant them (main's are in the
    // ANSI code page).
    int argc = 0;
    wchar_t** wideArguments = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) {
        char text[1024];
        WideCharToMultiByte(CP_UTF8, 0, wideArguments[i], -1, text, sizeof text, nullptr, nullptr);
        arguments.push_back(text);
    }
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    for (int i = 1; i < argc; ++i) {
        const std::string step = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        if (step == "args") {
            for (int j = i + 1; j < argc; ++j) {
                std::printf("[%s]\n", argv[j]);
            }
            return 0;
        } else if (step == "folder") {
            std::printf("%s\n", std::filesystem::current_path().u8string().c_str());
        } else if (step == "out") {
            std::printf("%s\n", value);
            ++i;
        } else if (step == "err") {
            std::fprintf(stderr, "%s\n", value);
            ++i;
        } else if (step == "raw") {
            std::printf("%s", value);
            ++i;
        } else if (step == "flood") {
            for (int line = 0; line < std::atoi(value); ++line) {
                std::printf("out line %d of the game\n", line);
                std::fprintf(stderr, "err line %d of the game\n", line);
            }
            ++i;
        } else if (step == "exit") {
            std::fflush(stdout);
            std::fflush(stderr);
            ExitProcess(static_cast<UINT>(std::strtoul(value, nullptr, 0)));
        }
    }
    return 0;
}
