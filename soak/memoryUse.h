#pragma once

#include <cstddef>

struct Game;

// Bytes of heap in use right now: the allocator's own count (the sanitizer's
// under ASan or TSan, glibc's otherwise), freed memory not included.
std::size_t heapInUse();

// Bytes of the process resident in memory right now (/proc/self/statm).
std::size_t residentBytes();

// The largest resident size of the process so far, in KiB (getrusage ru_maxrss).
long peakResidentKiB();

// Bytes that the game's growing lists (and its message) hold on the heap.
std::size_t gameListBytes(const Game& game);
