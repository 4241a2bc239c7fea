// The album preview's start.
#include <engine/preview/PreviewControl.h>

#include <engine/base/EngineLog.h>
#include <engine/compose/AlbumSelection.h>
#include <engine/compose/FrameComposition.h>
#include <engine/compose/MakerState.h>
#include <engine/graph/MainGraph.h>
#include <engine/preview/PreviewGraph.h>
#include <engine/project/CurrentProject.h>
#include <engine/project/ProjectCheck.h>
#include <engine/project/Timeline.h>
#include <engine/records/FrameTime.h>

namespace {

bool checkDisk()
{
    if (CheckDisk(g_Project.m_Disk, 0)) {
        PRINTF("Succeed to check Disk...");
        return true;
    }
    PRINTF("Failed to check disk...");
    return false;
}

// Needs an album selected in maker, since the slide or menu pointer matching m_Type is
// dereferenced.
const OptionRec& selectedOption()
{
    return maker.m_Type == kAlbumSlide ? maker.m_pSlide->m_Option : maker.m_pMenus->m_Option;
}

int startSegment()
{
    // Without a current media item there is no timed run, so a still segment is started and the
    // lengths below are not needed.
    if (!maker.m_CurrentMedia) {
        const int hr = DirectStillNewSegment();
        if (FAILED(hr)) {
            PRINTF_FAILED_HR(hr, "DirectStillNewSegment()");
            return 0;
        }
        return 1;
    }
    // An album without sound counts as length 0 and so takes the first branch below, with 0 sound
    // frames.
    const INT64 rt_audio = maker.m_pAudio ? maker.m_pAudio->m_Length : 0;
    const auto total = static_cast<DWORD>(maker.m_Video->m_TotalFrame);
    // The sound keeps its own length unless m_CutAudio is set and it outlasts the video. With 100
    // video frames and sound worth 160, the segment gets (100, 160) when m_CutAudio is 0 and (100,
    // 100) otherwise; sound worth 60 gives (100, 60) either way.
    if (selectedOption().m_CutAudio == 0 || maker.m_Video->m_TotalTime >= rt_audio) {
        const int hr = DirectShowNewSegment(total, static_cast<DWORD>(TimeToFrame(rt_audio)));
        if (FAILED(hr)) {
            PRINTF_FAILED_HR(
                hr, "DirectShowNewSegment(maker.m_Video->m_TotalFrame, (rtAudio * PLAYER_RATE_A) / PLAYER_RATE_B)");
            return 0;
        }
        return 1;
    }
    const int hr = DirectShowNewSegment(total, total);
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "DirectShowNewSegment(maker.m_Video->m_TotalFrame, maker.m_Video->m_TotalFrame)");
        return 0;
    }
    return 1;
}

// The work bitmaps at the play window's size.
int createPreviewImages()
{
    SIZE size{};
    // The bitmaps follow the size of the renderer's parent window, so the preview fails here when
    // that size cannot be had.
    if (!GetVideoRendererParentSize(&size)) {
        PRINTF_FAILED_ON("GetVideoRendererParentSize(size)");
        return 0;
    }
    return CreateVideoImages(maker.m_Type, &size);
}

} // namespace

int PreviewSelectedAlbum()
{
    // The old graph goes first, because its frame source may still be drawing on the streaming
    // thread while the work bitmaps are made anew. The new graph, the album's streams and the
    // segment then follow in that order, and a failed step ends the start with 0.
    ReleaseGraph();
    if (!createPreviewImages()) {
        PRINTF_FAILED_ON("CreateVideoImages(maker.m_Type, TRUE)");
        return 0;
    }
    const HRESULT hr = BuildPlayer();
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "BuildPlayer()");
        return 0;
    }
    return PrepareAlbumStreams() ? startSegment() : 0;
}

int StartDisk()
{
    return checkDisk() ? 1 : 0;
}

int PlayDisk()
{
    // Stopping comes before the check, so a project that fails it still leaves the earlier preview
    // stopped.
    DirectShowStop();
    if (!checkDisk()) {
        PRINTF_FAILED_ON("StartDisk()");
        return 0;
    }
    TimeDiskForPreview();
    return 1;
}

// Does no timing of its own: it plays with the times the album already has, such as those set by
// PlayDisk.
int GotoSlide(int type, int index)
{
    DirectShowStop();
    if (!SlelectMpeg(type, index)) {
        PRINTF_FAILED_ON("SlelectMpeg(type, index)");
        return 0;
    }
    return PreviewSelectedAlbum();
}

int PlayMpeg(int type, int index)
{
    DirectShowStop();
    OptionRec* holder = nullptr;
    MpegRec* mpeg = nullptr;
    if (!GetMpegInfoFormDisk(type, &holder, index, &mpeg)) {
        PRINTF_FAILED_ON("GetMpegInfoFormDisk(type, index, pMpeg, pOption)");
        return 0;
    }
    if (!SlelectMpeg(type, index)) {
        PRINTF_FAILED_ON("SlelectMpeg(type, index)");
        return 0;
    }
    if (mpeg) {
        // Timing precedes the preview because startSegment takes its frame counts from the
        // selected video's totals.
        TimeVideo(mpeg->m_Video);
        TimeTexts(mpeg->m_Texts);
    } else {
        PRINTF("ERROR MPEG POINTER....");
    }
    return PreviewSelectedAlbum();
}
