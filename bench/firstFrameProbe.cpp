// Preloaded into the real program by tools/bench.sh to time its start-up from
// outside: the shell's first two draws set up the engines and the third is the
// first game frame, and the toolkit swaps the buffers after every draw. At the
// third swap the probe writes the wall-clock time in nanoseconds to the file
// named by DRENCHWICK_FIRST_FRAME_FILE. The program itself is not changed.

#include <GL/glx.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

const int firstGameFrameSwap = 3;
int swapCount = 0;

void writeTime(const char* path) {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    if (FILE* file = std::fopen(path, "w")) {
        std::fprintf(file, "%lld\n",
                     static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fclose(file);
    }
}

} // namespace

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    using SwapBuffers = void (*)(Display*, GLXDrawable);
    static const SwapBuffers next =
        reinterpret_cast<SwapBuffers>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    next(display, drawable);
    if (++swapCount == firstGameFrameSwap)
        if (const char* path = std::getenv("DRENCHWICK_FIRST_FRAME_FILE"))
            writeTime(path);
}
