// The stream state and its reset for a newly selected album.
#include <engine/compose/MakerState.h>

// Points the single state that the composing steps share at the album in m_pMpeg, which must be
// set beforehand, and rewinds its positions to the start.
MakerState maker;

namespace {

// An index past the end gives null: with two media items, index 2 leaves m_ReadyMedia null.
template<typename T, UINT Capacity>
T* ItemOrNull(const RecList<T, Capacity>* list, UINT index)
{
    return list && index < list->m_Count ? list->m_Items[index] : nullptr;
}

} // namespace

void InitMakerState()
{
    MpegRec* body = maker.m_pMpeg;
    maker.m_Video = body ? &body->m_Video : nullptr;
    maker.m_pGroundList = body ? body->m_Video.m_Grounds : nullptr;
    maker.m_pMediaList = body ? &body->m_Video.m_Media : nullptr;
    maker.m_pFrameList = body ? body->m_Video.m_Frames : nullptr;
    maker.m_pTextList = body ? body->m_Texts : nullptr;
    maker.m_pAudio = body ? body->m_Audio : nullptr;

    maker.m_NextGround = 1;
    // Matches frame 0, so StreamCallback runs StreamGround before anything is drawn.
    maker.m_NextGroundFrame = 0;

    // StreamMedia advances these together, keeping them at m_MediaIndex, +1 and +2.
    maker.m_MediaIndex = 0;
    maker.m_CurrentMedia = ItemOrNull(maker.m_pMediaList, 0);
    maker.m_TransitMedia = ItemOrNull(maker.m_pMediaList, 1);
    maker.m_ReadyMedia = ItemOrNull(maker.m_pMediaList, 2);

    maker.m_FrameIndex = 0;
    const bool severalFrames = maker.m_pFrameList && maker.m_pFrameList->m_Count > 1;
    maker.m_CurrentFrame = ItemOrNull(maker.m_pFrameList, 0);
    maker.m_NextFrame = severalFrames ? maker.m_pFrameList->m_Items[1] : nullptr;

    maker.m_TextIndex = 0;
}
