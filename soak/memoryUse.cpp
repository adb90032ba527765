#include "soak/memoryUse.h"

#include "game/Game.h"

#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SOAK_SANITIZER_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SOAK_SANITIZER_ALLOCATOR 1
#endif

#ifdef SOAK_SANITIZER_ALLOCATOR
// The sanitizer runtimes' own count; gcc ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

std::size_t heapInUse() {
#ifdef SOAK_SANITIZER_ALLOCATOR
    // The sanitizer's allocator replaces glibc's, whose figures would stay at zero.
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

std::size_t residentBytes() {
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file)
        return 0;
    unsigned long totalPages = 0;
    unsigned long residentPages = 0;
    const int read = std::fscanf(file, "%lu %lu", &totalPages, &residentPages);
    std::fclose(file);
    if (read != 2)
        return 0;
    return residentPages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

std::size_t gameListBytes(const Game& game) {
    // A short message lives inside the string itself, not on the heap.
    const std::size_t inlineCapacity = std::string().capacity();
    const std::size_t messageBytes =
        game.message.capacity() > inlineCapacity ? game.message.capacity() + 1 : 0;
    return game.hydrants.capacity() * sizeof(Hydrant) + game.zombies.capacity() * sizeof(Zombie) +
           game.waterJets.capacity() * sizeof(WaterJet) + game.bonuses.capacity() * sizeof(Bonus) +
           messageBytes;
}
