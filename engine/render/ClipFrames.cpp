// The clip frame provider the renderer calls through.
#include <engine/render/ClipFrames.h>

#include <outside/kxlog/KxLog.h>
#include <platform/win32/Errors.h>

#include <atomic>

namespace {

// Each call loads the pointer once into a local, so the null test and the call that follows use
// the same provider even when SetClipFrameProvider swaps it in between.
std::atomic<const ClipFrameProvider*> s_provider{nullptr};

} // namespace

void SetClipFrameProvider(const ClipFrameProvider* provider)
{
    s_provider.store(provider);
}

HRESULT ReadyClipFrame(CBitMapEx* target, MediaRec* media)
{
    if (const ClipFrameProvider* provider = s_provider.load())
        return provider->m_ready(target, media);
    // Only a video item with its parameter record may reach the log line, which casts m_Parameter
    // to read the file name.
    if (!target || !media || media->m_Type != kMediaVideo || !media->m_Parameter)
        return E_POINTER;
    PRINTF("The clip %ls has no decoding graph", static_cast<const VideoParameterRec*>(media->m_Parameter)->m_File);
    return E_FAIL;
}

void EndClipFrames(int clip_index)
{
    if (const ClipFrameProvider* provider = s_provider.load())
        provider->m_end(clip_index);
}

void ReleaseClipFrame(int clip_index)
{
    if (const ClipFrameProvider* provider = s_provider.load())
        provider->m_release(clip_index);
}
