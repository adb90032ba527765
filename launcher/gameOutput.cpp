#include "launcher/launcher.h"

// What the launcher keeps of the game's two streams, on every system.

namespace {

// A line longer than this is kept only up to here: enough to explain an error,
// and a stream without newlines cannot fill the memory.
constexpr std::size_t longestLine = 4096;

template <typename TakeLine>
void takeLines(std::string& partial, const char* bytes, std::size_t count, TakeLine takeLine) {
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes[i] == '\n') {
            // A Windows program's text mode ends its lines with "\r\n".
            if (!partial.empty() && partial.back() == '\r') {
                partial.pop_back();
            }
            takeLine(partial);
            partial.clear();
        } else if (partial.size() < longestLine) {
            partial += bytes[i];
        }
    }
}

void takeOutputLine(GameOutput& output, const std::string& line) {
    if (line.find(".error:") != std::string::npos) {
        output.lastErrorLine = line;
    }
}

void takeErrorLine(GameOutput& output, const std::string& line) {
    output.errorTail.push_back(line);
    if (output.errorTail.size() > errorTailLines) {
        output.errorTail.pop_front();
    }
}

} // namespace

void takeOutput(GameOutput& output, const char* bytes, std::size_t count) {
    takeLines(output.partialOutputLine, bytes, count,
              [&output](const std::string& line) { takeOutputLine(output, line); });
}

void takeErrorOutput(GameOutput& output, const char* bytes, std::size_t count) {
    takeLines(output.partialErrorLine, bytes, count,
              [&output](const std::string& line) { takeErrorLine(output, line); });
}

void finishOutput(GameOutput& output) {
    if (!output.partialOutputLine.empty()) {
        takeOutputLine(output, output.partialOutputLine);
        output.partialOutputLine.clear();
    }
    if (!output.partialErrorLine.empty()) {
        takeErrorLine(output, output.partialErrorLine);
        output.partialErrorLine.clear();
    }
}
