#pragma once

// The program's only diagnostic channel. Every line goes to standard output
// and is appended to "Log.txt" in the working directory.

// Writes "<name>.message: <message>" as one line.
void logMessage(const char* message, const char* name);

// Writes "<name>.error: <message>" as one line, then ends the process with
// exit code 1: every failure the program detects is fatal.
[[noreturn]] void logError(const char* message, const char* name);
