/*
 * Draws random transitions, tiles, rotations and motions. The parameterless functions pass a
 * file-level seed through Seeded to the matching Draw function, which can also be called with a
 * seed of the caller's own.
 */
#include <gui/app/effects/RandomEffects.h>

#include <engine/Pictrelle.h>
#include <gui/components/MyRandom.h>
#include <platform/win32/Time.h>

namespace {

uint32_t s_transitionSeed = 0;
uint32_t s_tileSeed = 0;
uint32_t s_rotationSeed = 0;
uint32_t s_motionSeed = 0;

uint32_t& Seeded(uint32_t& seed)
{
    // Zero means not seeded yet; the reference returned lets the draw work on the stored seed
    // itself.
    if (seed == 0)
        seed = GetTickCount();
    return seed;
}

} // namespace

int DrawTransition(uint32_t& seed, int count)
{
    // Adding 1 skips identifier 0: with 10 rows the result lies between 1 and 8.
    return NextRandom(seed, count - 2) + 1;
}

int DrawTile(uint32_t& seed)
{
    constexpr int kTiles[] = {1, 2, 4};
    return kTiles[NextRandom(seed, 3)];
}

int DrawRotation(uint32_t& seed)
{
    return NextRandom(seed, 4);
}

int DrawMotion(uint32_t& seed, int count)
{
    return NextRandom(seed, count - 2) + 1;
}

int RandomTransition()
{
    return DrawTransition(Seeded(s_transitionSeed), GetTransitionCount());
}

int RandomTile()
{
    return DrawTile(Seeded(s_tileSeed));
}

int RandomRotation()
{
    return DrawRotation(Seeded(s_rotationSeed));
}

int RandomMotion()
{
    return DrawMotion(Seeded(s_motionSeed), GetMotionIntramuralCount());
}
