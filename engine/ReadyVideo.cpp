#include <engine/ReadyVideo.h>

HRESULT ReadyVideo(CBitMapEx* /*target*/, MediaRec* /*media*/)
{
    // FIXME: the clip graphs and their video bridges are not built yet, so no clip has a current frame.
    return E_NOTIMPL;
}
