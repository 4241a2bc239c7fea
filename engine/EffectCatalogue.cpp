// The effect catalogue, empty until its libraries are loaded by the catalogue itself.
#include <engine/EffectCatalogue.h>

UINT CheckTransitionId(UINT)
{
    return 0;
}
int GetTransitionCount()
{
    return 0;
}
int GetMotionCustomCount()
{
    return 0;
}
int GetTextEntranceEffectCount()
{
    return 0;
}
int GetTextExitEffectCount()
{
    return 0;
}
int GetTextEmphasisEffectCount()
{
    return 0;
}
UINT TransitionDefaultFade(UINT)
{
    return 0;
}
