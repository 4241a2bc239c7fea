// Probewell: checks that the picture renderers can run here and tells the engine in one line of text.
//
// The renderers are our own software rasterisers, so what they need is memory for full-size frames and, for
// previews on screen, a display server. The line goes to the start of the shared block "GetDirectxInfomation" of
// the process that started the probe (ProbeBlock.h), or to standard output when there is no such block. Exit code 0
// when the renderers can run, 1 when they cannot.
#include <outside/probewell/ProbeBlock.h>
#include <platform/win32/Cpu.h>
#include <platform/win32/FileMapping.h>
#include <platform/win32/Handles.h>
#include <platform/win32/LargeBlocks.h>
#include <platform/win32/SystemInfo.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/mman.h>

namespace {

constexpr size_t kBlockTextBytes = 256;
// Two 1920 x 1088 frames of 32-bit pixels: the most a transition holds at once.
constexpr size_t kFramePixels = 1920 * 1088;

// The engine waits for the probe when it starts, and the two frames were most of the probe's time: some 4,000
// pages, each a fault of its own when first written (and the whole zeroed once more by the allocation). They come
// as a large block (on 2 MB pages where the system gives them), then are filled in by one call where it can
// (MADV_POPULATE_WRITE, which also fails when the memory is not there), and left unzeroed.
bool framesFit()
{
    constexpr size_t kBytes = 2 * kFramePixels * sizeof(uint32_t);
    // The block's mapping is exactly these bytes, so the whole of it is filled in below.
    static_assert(kBytes % 4096 == 0);
    void* frames = AllocateLargeBlock(kBytes);
    if (!frames)
        return false;
    const bool populated = madvise(frames, kBytes, MADV_POPULATE_WRITE) == 0;
    if (!populated && errno != EINVAL) {
        FreeLargeBlock(frames, kBytes);
        return false;
    }
    // A system that cannot fill them in at once has every page touched, so memory it only promised is really had.
    bool touched = populated;
    if (!populated) {
        auto* bytes = static_cast<volatile unsigned char*>(frames);
        for (size_t i = 0; i < kBytes; i += 4096)
            bytes[i] = 1;
        touched = bytes[kBytes - 4096] == 1;
    }
    FreeLargeBlock(frames, kBytes);
    return touched;
}

std::string displayServer()
{
    if (const char* wayland = std::getenv("WAYLAND_DISPLAY"); wayland && *wayland)
        return std::string("Wayland ") + wayland;
    if (const char* x11 = std::getenv("DISPLAY"); x11 && *x11)
        return std::string("X11 ") + x11;
    return "none (offscreen only)";
}

std::string sse2()
{
    int leaf[4];
    __cpuid(leaf, 1);
    return (leaf[3] & (1 << 26)) ? "yes" : "no";
}

} // namespace

int main()
{
    const bool ready = framesFit();
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    const std::string line = std::string("Software renderer: ") + (ready ? "ready" : "no memory for frames") +
                             "; processors: " + std::to_string(system.dwNumberOfProcessors) + "; SSE2: " + sse2() +
                             "; display: " + displayServer();

    HANDLE mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, ParentProbeBlockName().c_str());
    char* block = mapping ? static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0)) : nullptr;
    if (block) {
        const size_t length = std::min(line.size(), kBlockTextBytes - 1);
        std::memcpy(block, line.data(), length);
        block[length] = '\0';
        UnmapViewOfFile(block);
    } else {
        std::printf("%s\n", line.c_str());
    }
    if (mapping)
        CloseHandle(mapping);
    return ready ? 0 : 1;
}
