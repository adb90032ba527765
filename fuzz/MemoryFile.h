#pragma once

// A file that lives in memory, which the code under test opens by its path
// like any other: the fuzzers hand it every input without touching the disk.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

class MemoryFile {
public:
    explicit MemoryFile(const char* name)
        : descriptor(memfd_create(name, 0)), path("/proc/self/fd/" + std::to_string(descriptor)) {
        check(descriptor >= 0, "a memory file");
    }
    // Makes the file hold exactly these bytes.
    void fill(const std::uint8_t* bytes, std::size_t size) {
        check(ftruncate(descriptor, 0) == 0, "an emptied memory file");
        check(pwrite(descriptor, bytes, size, 0) == ssize_t(size), "a written memory file");
    }
    const char* name() const { return path.c_str(); }

private:
    // A file that cannot be made stops the run: no input could be tried.
    static void check(bool holds, const char* expectation) {
        if (holds)
            return;
        std::fprintf(stderr, "fuzzer: expected %s\n", expectation);
        std::abort();
    }

    int descriptor;
    std::string path;
};
