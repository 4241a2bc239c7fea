// Runs every mask and slide row of the loaded catalogue over every frame of a transition and checks that
// nothing is written outside the mask. Under the address sanitizer the same run also catches reads.
#pragma once

#include <transitions/Wipewerk.h>

#include <platform/win32/Modules.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

struct SweepSize {
    int32_t width;
    int32_t height;
};

inline void SweepCatalogue(const std::vector<SweepSize>& sizes, const std::vector<int32_t>& totals)
{
    const HMODULE module = LoadLibraryW(u"Wipewerk.dll");
    ASSERT_NE(module, nullptr);
    const auto info = reinterpret_cast<const EffectInfo* (*)(uint32_t)>(GetProcAddress(module, "GetWipewerkInfo"));
    ASSERT_NE(info, nullptr);

    constexpr size_t kGuard = 64;
    constexpr uint8_t kGuardByte = 0xA5;
    for (uint32_t index = 0; index < 72; ++index) {
        const EffectInfo* row = info(index);
        for (const SweepSize size : sizes) {
            const size_t bytes = static_cast<size_t>(size.width) * size.height;
            std::vector<uint8_t> buffer(bytes + 2 * kGuard);
            for (const int32_t total : totals) {
                for (int32_t frame = 0; frame <= total; ++frame) {
                    SCOPED_TRACE("row " + std::to_string(index) + " " + std::to_string(size.width) + "x" +
                                 std::to_string(size.height) + " frame " + std::to_string(frame) + "/" +
                                 std::to_string(total));
                    if (row->kind == EffectKind::Mask) {
                        std::memset(buffer.data(), kGuardByte, buffer.size());
                        std::memset(buffer.data() + kGuard, 0, bytes);
                        row->callback.mask(buffer.data() + kGuard, size.width, size.height, frame, total);
                        for (size_t i = 0; i < kGuard; ++i) {
                            ASSERT_EQ(buffer[i], kGuardByte) << "written before the mask";
                            ASSERT_EQ(buffer[kGuard + bytes + i], kGuardByte) << "written after the mask";
                        }
                    } else {
                        const EffectParams params = {1, static_cast<int32_t>(frame % 4), 0};
                        float x = 0, y = 0;
                        float width = static_cast<float>(size.width), height = static_cast<float>(size.height);
                        row->callback.slide(&params, &x, &y, &width, &height, frame, total);
                        ASSERT_TRUE(std::isfinite(x) && std::isfinite(y) && std::isfinite(width) &&
                                    std::isfinite(height));
                        ASSERT_GE(width, 0.0f);
                        ASSERT_GE(height, 0.0f);
                    }
                }
            }
        }
    }
    FreeLibrary(module);
}
