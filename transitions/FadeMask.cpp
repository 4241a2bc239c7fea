/*
 * Gives every byte of the mask the same level, so frame 5 of 10 mixes both pictures at 128;
 * refused arguments leave the buffer alone.
 */
#include <transitions/MaskFrame.h>
#include <transitions/MaskTransitions.h>

#include <cstring>

void TransitionFade(uint8_t* bytes, int32_t width, int32_t height, int32_t frame, int32_t total)
{
    if (auto mask = AcceptMask(bytes, width, height, frame, total))
        std::memset(mask->Row(0), mask->Level(), mask->ByteCount());
}
