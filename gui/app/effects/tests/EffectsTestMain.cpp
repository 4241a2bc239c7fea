#include "EffectsFixture.h"

// The engine starts once for the whole program: gtest owns the environment.
const auto* const kEffectsEnvironment = ::testing::AddGlobalTestEnvironment(new EffectsEnvironment);
