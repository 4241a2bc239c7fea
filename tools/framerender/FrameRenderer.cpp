/*
 * Composes an album's frames one after another through the engine's frame callback and hands the
 * wanted ones to a caller's sink. A project is set first, then open() selects an album and
 * render() prepares it once before its frame loop. The composed picture is not returned by the
 * callback but read from the process-wide g_para, and is resampled when an encoder size asks for
 * it. close() takes down what prepare() started; the album can then be opened and rendered again.
 */
#include "FrameRenderer.h"

#include <engine/compose/AlbumSelection.h>
#include <engine/compose/FrameComposition.h>
#include <engine/compose/MakerState.h>
#include <engine/compose/StraightFrames.h>
#include <engine/compose/StreamLoader.h>
#include <engine/effects/EffectCatalogue.h>
#include <engine/graph/ClipGraphs.h>
#include <engine/graph/MainGraph.h>
#include <engine/project/CurrentProject.h>
#include <engine/project/ProjectCheck.h>
#include <engine/project/ProjectFile.h>
#include <engine/project/Timeline.h>
#include <engine/render/GlobalParam.h>
#include <engine/render/SlidePicture.h>
#include <outside/quorrel/Quorrel.h>
#include <platform/com/Com.h>
#include <platform/win32/Text.h>

#include <algorithm>
#include <charconv>

FrameRenderer::FrameRenderer()
{
    // Kept for the destructor, since only a successful start may be balanced by CoUninitialize.
    m_comStarted = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    InitGdiPlusFunctions();
    InitEffect();
}

FrameRenderer::~FrameRenderer()
{
    // The loader and the clips stop first, while the bitmaps, the project and the effects are
    // still there.
    close();
    FreeWorkBitmaps();
    if (m_ownsProject)
        ReleaseCurrentProject();
    UnInitEffect();
    UnInitGdiPlusFunctions();
    if (m_comStarted)
        CoUninitialize();
}

Result<void> FrameRenderer::loadProject(const std::u16string& path)
{
    if (!LoadDiskFromXmlFile(path.c_str()))
        return Error("read the project", ToUtf8(path), "not a readable project file (the log says why)");
    // Set only after a successful load, so that the destructor releases this project but not one
    // given to useProject().
    m_ownsProject = true;
    return {};
}

void FrameRenderer::useProject(DiskRec* disk)
{
    SetDisk(disk);
    m_ownsProject = false;
}

Result<UINT> FrameRenderer::open(int album, bool menu)
{
    DiskRec* disk = g_Project.m_Disk;
    const std::string name = (menu ? "menu " : "album ") + std::to_string(album);
    if (!disk)
        return Error("open", name, "no project");
    if (!CheckSetting(disk))
        return Error("open", name, "the project's output settings cannot be used");
    TimeDiskForOutput();
    const int type = menu ? 1 : 0;
    if (!SlelectMpeg(type, album))
        return Error("open", name, "the project has no such album");
    m_album = name;
    m_albumType = type;
    // Makes the next render() run prepare() for this album, even if the same one was open before.
    m_prepared = false;
    // This is the last frame's number, not a count: 100 means the 101 frames 0 to 100.
    return static_cast<UINT>(maker.m_Video->m_TotalFrame);
}

Result<void> FrameRenderer::prepare()
{
    if (m_prepared)
        return {};
    if (!CreateVideoImages(m_albumType, nullptr))
        return Error("prepare", m_album, "the frame bitmaps cannot be made");
    // As the output run sets it when its stream begins: a menu's frames keep their one path.
    const bool encoder_size = m_encoderWidth > 0 && m_albumType == 0;
    SetStraightFrameSize(encoder_size ? m_encoderWidth : 0, encoder_size ? m_encoderHeight : 0);
    // Before the first pictures, as in an output run: a clip among them draws from its graph's bridge.
    g_pVideoComplex = m_clips.get();
    if (FAILED(AddAllVideoFileToGraph()))
        return Error("prepare", m_album, "its clips cannot be opened");
    if (!PrevLoader())
        return Error("prepare", m_album, "its first pictures cannot be loaded");
    // Reached only when each step worked, so after a failure the next render() starts the
    // preparation from the beginning.
    m_prepared = true;
    return {};
}

Result<void> FrameRenderer::render(const std::vector<UINT>& frames,
                                   const std::function<Result<void>(UINT, CBitMapEx&)>& sink, const Progress& progress)
{
    if (frames.empty() || !maker.m_Video)
        return {};
    TRY_VOID(prepare());
    // Frames beyond the album are cut off here: for 0, 25 and 150 with a last frame of 100, the
    // loop ends at 100 and 150 is never reached.
    const UINT last =
        std::min<UINT>(*std::max_element(frames.begin(), frames.end()), static_cast<UINT>(maker.m_Video->m_TotalFrame));
    for (UINT n = 0; n <= last; ++n) {
        int drawn = m_clips->prepareFrame(frameTime(n), frameTime(n + 1));
        if (const int result = StreamCallback(n, &drawn); result != 0)
            return Error("compose", "frame " + std::to_string(n),
                         result == 1 ? "the stream was stopped" : "the frame callback failed (the log says why)",
                         result);
        // A binary search, so the caller must pass the frames in ascending order, as
        // ParseFrameList returns them.
        if (std::binary_search(frames.begin(), frames.end(), n)) {
            Result<CBitMapEx*> frame = encoderFrame(n);
            if (!frame)
                return frame.error();
            // The sink gets the bitmap itself, which later frames reuse; a sink that wants to keep
            // the picture has to copy it.
            if (Result<void> handed = sink(n, *frame.value()); !handed)
                return handed;
        }
        // A false answer after the last frame is ignored, because there is nothing left to stop.
        if (progress && !progress(n, last) && n < last)
            return Error("compose", "frame " + std::to_string(n + 1), "stopped before it");
        m_clips->moveOn(frameTime(n + 2));
    }
    return {};
}

void FrameRenderer::setEncoderSize(INT width, INT height)
{
    // One side that is zero or negative switches both off: 720 x 0 becomes 0 x 0.
    m_encoderWidth = width > 0 && height > 0 ? width : 0;
    m_encoderHeight = m_encoderWidth > 0 ? height : 0;
    // prepare() has to run again, as it passes the size on to the engine.
    m_prepared = false;
}

Result<CBitMapEx*> FrameRenderer::encoderFrame(UINT n)
{
    CBitMapEx& target = g_para.m_Target;
    // Without an encoder size, for a menu, or when the sizes already match, the work frame goes
    // out directly and no resampling is done.
    if (m_encoderWidth == 0 || m_albumType != 0 ||
        (target.Width() == m_encoderWidth && target.Height() == m_encoderHeight))
        return &target;
    // The bitmap is made anew only when the size changed, and otherwise serves frame after frame.
    if (m_encoderFrame.Width() != m_encoderWidth || m_encoderFrame.Height() != m_encoderHeight) {
        if (const Gdiplus::Status status =
                m_encoderFrame.Instance(m_encoderWidth, m_encoderHeight, Gdiplus::PixelFormat32bppRGB);
            status != Gdiplus::Ok)
            return Error("resize", "frame " + std::to_string(n), "no memory for a frame of the encoder's size", status);
    }
    // As the frame source scales a whole frame into its encoder bitmap.
    const Gdiplus::Status status = m_resampler.Stretch(m_encoderFrame, target, g_interpolationMode);
    if (status != Gdiplus::Ok)
        return Error("resize", "frame " + std::to_string(n), "the frame cannot be drawn at the encoder's size", status);
    return &m_encoderFrame;
}

LONGLONG FrameRenderer::frameTime(UINT n) const
{
    const SettingRec* setting = g_Project.m_Setting;
    if (!setting || setting->m_FrameRateA <= 0)
        return 0;
    // Multiplies before dividing, and from the frame number each time, so rounding does not add
    // up. At 30000/1001, frame 30 starts at 30 * 1001 * 10000000 / 30000 = 10010000.
    return static_cast<LONGLONG>(n) * static_cast<LONGLONG>(setting->m_FrameRateB) * 10000000 /
           static_cast<LONGLONG>(setting->m_FrameRateA);
}

void FrameRenderer::close()
{
    StopStreamThread();
    // The graphs go before the bridges are forgotten: a graph still running would wait on its bridge for ever.
    FreeClipGraphs();
    m_clips->ClearBridges();
    // Cleared only if it still points to this renderer's clips, so another owner's pointer is left
    // alone.
    if (g_pVideoComplex == m_clips.get())
        g_pVideoComplex = nullptr;
    m_prepared = false;
}

Result<std::vector<UINT>> ParseFrameList(const std::string& text)
{
    std::vector<UINT> frames;
    size_t start = 0;
    // Equality is let in so that an empty text, or the nothing after a trailing comma, is read as
    // an empty item and refused.
    while (start <= text.size()) {
        const size_t end = std::min(text.find(',', start), text.size());
        UINT frame = 0;
        const char* first = text.data() + start;
        const char* stop = text.data() + end;
        const auto [next, error] = std::from_chars(first, stop, frame);
        // The whole item must be digits: "1x" stops early, "-1" does not parse as unsigned, and
        // 4294967296 is out of range.
        if (first == stop || error != std::errc() || next != stop)
            return Error("read the frame list", text, "'" + std::string(first, stop) + "' is not a frame number");
        frames.push_back(frame);
        start = end + 1;
    }
    // Sorted first because unique() drops only neighbouring duplicates: 37,0,12,12 becomes
    // 0,12,12,37 and then 0,12,37.
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    return frames;
}
