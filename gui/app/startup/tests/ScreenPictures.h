// Windows' parts of the screen as pictures, and the measures that compare one window drawn at two scales: the
// share of pixels alike and the energy of the edges (which filtering takes away).
#pragma once

#include "ProgramRuns.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace screen_pictures {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0xFFRRGGBB
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// The part of the screen inside `place`, cut to the screen.
inline Picture Part(const testkit::ScreenGrab& grab, RECT place)
{
    Picture part;
    const int left = std::max(0, int(place.left)), top = std::max(0, int(place.top));
    part.width = std::max(0, std::min(grab.width, int(place.right)) - left);
    part.height = std::max(0, std::min(grab.height, int(place.bottom)) - top);
    for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x)
            part.pixels.push_back(grab.at(left + x, top + y));
    return part;
}

inline Picture Part(const Picture& picture, RECT place)
{
    testkit::ScreenGrab whole;
    whole.width = picture.width;
    whole.height = picture.height;
    whole.pixels = picture.pixels;
    return Part(whole, place);
}

// `factor` times the size, each pixel repeated (nearest neighbour).
inline Picture Enlarged(const Picture& picture, int factor)
{
    Picture large{picture.width * factor, picture.height * factor, {}};
    large.pixels.reserve(size_t(large.width) * size_t(large.height));
    for (int y = 0; y < large.height; ++y)
        for (int x = 0; x < large.width; ++x)
            large.pixels.push_back(picture.at(x / factor, y / factor));
    return large;
}

inline int ChannelDistance(uint32_t a, uint32_t b)
{
    int largest = 0;
    for (int shift : {0, 8, 16})
        largest = std::max(largest, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return largest;
}

// The share of the pixels both pictures cover that differ by at most a few levels in every channel.
inline double ShareAlike(const Picture& a, const Picture& b)
{
    const int width = std::min(a.width, b.width), height = std::min(a.height, b.height);
    if (width <= 0 || height <= 0)
        return 0;
    size_t alike = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            alike += ChannelDistance(a.at(x, y), b.at(x, y)) <= 12 ? 1 : 0;
    return double(alike) / (double(width) * double(height));
}

// The sum of the squared steps between neighbouring pixels, across and down, over the three channels. Smoothing
// an edge into two half steps halves it; enlarging pixel for pixel keeps it.
inline double EdgeEnergy(const Picture& picture)
{
    double energy = 0;
    const auto step = [](uint32_t a, uint32_t b) {
        double sum = 0;
        for (int shift : {0, 8, 16}) {
            const double d = double((a >> shift) & 0xFF) - double((b >> shift) & 0xFF);
            sum += d * d;
        }
        return sum;
    };
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            if (x + 1 < picture.width)
                energy += step(picture.at(x, y), picture.at(x + 1, y));
            if (y + 1 < picture.height)
                energy += step(picture.at(x, y), picture.at(x, y + 1));
        }
    return energy;
}

// The window's part of the screen once it is drawn and has stopped changing (thumbnails arrive after the
// window shows), saved as `file_name`; what the screen shows after five seconds otherwise.
inline Picture SettledWindow(const std::string& window, const std::string& file_name)
{
    program_runs::GrabWhenPainted(window, file_name);
    const RECT place = program_runs::ScreenRectOf(window);
    Picture last = Part(testkit::GrabScreen(file_name), place);
    for (int pass = 0; pass < 25; ++pass) {
        CommandOutput("sleep 0.2");
        Picture now = Part(testkit::GrabScreen(file_name), place);
        if (now.pixels == last.pixels)
            return now;
        last = std::move(now);
    }
    return last;
}

} // namespace screen_pictures
