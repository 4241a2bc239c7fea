// The random choices of transitions and motions for imported and randomized items. Each choice keeps a seed of
// its own, taken from the tick clock on its first draw. GUI thread only.
#pragma once

#include <cstdint>

// A transition identifier from 1 to GetTransitionCount() - 2: the engine's last row is never drawn (1 when the
// catalogue has fewer than three rows).
int RandomTransition();
// 1, 2 or 4.
int RandomTile();
// 0 to 3: a quarter turn each.
int RandomRotation();
// A motion identifier from 1 to GetMotionIntramuralCount() - 2 (1 when the engine has fewer than three).
int RandomMotion();

// The draws behind the choices above, on a seed the caller keeps: `count` is the engine's number of catalogue
// rows (transitions) or built-in motions, "None" included.
int DrawTransition(uint32_t& seed, int count);
int DrawTile(uint32_t& seed);
int DrawRotation(uint32_t& seed);
int DrawMotion(uint32_t& seed, int count);
