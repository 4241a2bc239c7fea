// The effect preview players and their frame callbacks.
#include <engine/preview/EffectPreview.h>

#include <engine/base/EngineLog.h>
#include <engine/compose/AlbumSelection.h>
#include <engine/effects/EffectCatalogue.h>
#include <engine/graph/MainGraph.h>
#include <engine/preview/PreviewGraph.h>
#include <engine/project/CurrentProject.h>
#include <engine/project/OutputKinds.h>
#include <engine/project/ProjectCheck.h>
#include <engine/records/FrameTime.h>
#include <engine/records/ProjectRecordOps.h>
#include <engine/render/Captions.h>
#include <engine/render/ColorMedia.h>
#include <engine/render/CustomFadeTransition.h>
#include <engine/render/FrameSize.h>
#include <engine/render/GlobalParam.h>
#include <engine/render/PathTransition.h>
#include <engine/render/PictureMotion.h>
#include <engine/render/SlidePicture.h>
#include <engine/render/TransitionFrame.h>
#include <platform/dshow/GraphEvents.h>
#include <platform/win32/Folders.h>
#include <resources/ResourcePaths.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>

using namespace Gdiplus;

namespace {

// Plays short demonstrations of a single effect, a transition, a motion or a caption, in the
// preview window. A player stops what runs, copies its arguments into the static records, sizes
// and fills the g_para bitmaps, installs a frame callback and starts a segment of s_TotalFrame
// frames. The callback then draws frame n into g_para.m_Target from those statics, so they have to
// be complete before the segment starts. PlayTransition and PlayMotion can reuse their graph and
// pictures on the next call, which s_PreviewKind keeps track of; the other players build theirs
// anew.
constexpr UINT kDemoFrames = 25;

// What the standing graph and bitmaps are set up for. Only the two players that can replay without
// rebuilding have a value here.
enum PreviewKind { kNone = 0, kTransitionSetUp = 1, kMotionSetUp = 2 };

CBitMapEx s_BitmapA; // begin.jpg
CBitMapEx s_BitmapB; // end.jpg
// The players copy the caller's records into these statics, and the callbacks read the copies, not
// the caller's record.
TransitionRec s_Transition{};
CustomFadeRec s_PngTransitionData{};
PathTransitionRec s_PathTransition{};
// Read by the custom fade and path callbacks alone, and set by their two players.
BOOL s_Reversed = FALSE;
MotionRec s_Motion{};
MediaRec s_Media{};
TextRec s_Text{};
// The length given to the segment and also to the drawing calls, so it must be set before
// startSegment.
UINT s_TotalFrame = 0;
int s_PreviewKind = kNone;

// A demo picture at its own size (into an empty bitmap) or stretched over the bitmap's pixels.
bool loadDemoPicture(CBitMapEx& bitmap, const char16_t* name)
{
    const std::u16string path = ProgramResource(name);
    // InitPreviewEffect passes empty bitmaps and gets the pictures at their own size;
    // playCustomTransition passes bitmaps already made at the frame size.
    const Status status = bitmap.Width() > 0 ? bitmap.LoadFileEx2(path.c_str()) : bitmap.LoadFile(path.c_str());
    if (status != Ok) {
        PRINTF("Faild(%d) to load file:%ls", static_cast<int>(status), path.c_str());
        return false;
    }
    return true;
}

// These globals are shared with other code, so startPlayer sets them again for each preview. The
// rate pair has the values of kPlayerRate and kPlayerScale. The span of 50 gives PlayTransition
// its 25 frames and limits a clip in PlayMotionEx to 50.
void setPreviewTimeBase()
{
    PLAYER_RATE_A = 10;
    PLAYER_RATE_B = 10000000;
    g_MotionSpan = 50;
}

bool hasPlayWindow()
{
    return g_hwndPlayParent != nullptr;
}

// Stops a preview that may be re-used (its graph and set-up stay). What the stopped stream reported on its
// way out (a delivery refused by the stopping renderer) is dropped, so it never ends the replay that follows.
void stopMediaControl()
{
    if (!g_pMediaControl)
        return;
    // A failed stop is logged and the events are dropped all the same.
    const HRESULT hr = g_pMediaControl->Stop();
    if (FAILED(hr))
        PRINTF_FAILED_HR(hr, "g_pMediaControl->Stop()");
    DrainGraphEvents(g_pMediaEventEx);
}

// The play window's size as the preview's frame size: both sides cut to multiples of 16, or fitted to the
// project's aspect (slide or menu). False (logged) when there is no usable window.
enum class SizeRule { Round16, SlideAspect, MenuAspect, WindowWidth16 };
// The result goes into g_image_width and g_image_height, from which makeWorkBitmaps takes its
// size, so this must run first; on failure both keep their old values. WindowWidth16 takes the
// size as it is delivered, Round16 also cuts the height, 500 to 496, and an aspect rule without a
// setting changes nothing.
bool takePreviewSize(SizeRule rule, const SettingRec* setting = nullptr)
{
    SIZE size{};
    if (!GetVideoRendererParentSize(&size)) {
        PRINTF_FAILED_ON("GetVideoRendererParentSize(&size)");
        return false;
    }
    int width = size.cx;
    int height = size.cy;
    if (rule == SizeRule::Round16)
        height &= ~0xF;
    else if (rule != SizeRule::WindowWidth16 && setting)
        FitToAspect(*setting, width, height, rule == SizeRule::MenuAspect);
    // Tested after the rule is applied: under Round16 a height of 12 has become 0 and is refused
    // here.
    if (width <= 0 || height <= 0) {
        PRINTF("The play window (%d x %d) is too small for a preview", static_cast<int>(size.cx),
               static_cast<int>(size.cy));
        return false;
    }
    g_image_width = width;
    g_image_height = height;
    return true;
}

// One bitmap to be made, held by reference, so the record may be temporary while the bitmap lives
// on in g_para. The name serves the log alone.
struct WorkBitmap {
    CBitMapEx& bitmap;
    PixelFormat format;
    const char* name;
};

// Makes the bitmaps in list order at the present frame size. It stops at the first failure, and
// those made before it stay as they are.
bool makeWorkBitmaps(std::initializer_list<WorkBitmap> bitmaps)
{
    for (const WorkBitmap& work : bitmaps) {
        const Status status = work.bitmap.InstanceEx(g_image_width, g_image_height, work.format);
        if (status != Ok) {
            PRINTF("FAILED on g_para.%s.InstanceEx(g_image_width, g_image_height) (Status=%d) FILE:%s, LINE:%d",
                   work.name, static_cast<int>(status), __FILE__, __LINE__);
            return false;
        }
    }
    return true;
}

// The target is the finished frame and needs no alpha channel; the pictures laid over it have one,
// so the background can show through.
WorkBitmap target()
{
    return {g_para.m_Target, PixelFormat32bppRGB, "m_Target"};
}
WorkBitmap argb(CBitMapEx& bitmap, const char* name)
{
    return {bitmap, PixelFormat32bppARGB, name};
}

// The two motion bitmaps are working copies that drawTransitionSources fills from the two sources
// for each frame.
bool makeTransitionBitmaps()
{
    return makeWorkBitmaps({target(), argb(g_para.m_MotionA, "m_MotionA"), argb(g_para.m_MotionB, "m_MotionB"),
                            argb(g_para.m_SourceA, "m_SourceA"), argb(g_para.m_SourceB, "m_SourceB"),
                            argb(g_para.m_Temp, "m_Temp")});
}

// Takes the whole picture and fits it to the size `into` already has, so that bitmap must have
// been made before.
bool stretchDemo(CBitMapEx& into, CBitMapEx& picture, const char* call)
{
    const Status status =
        into.StretchEx(picture, 0, 0, static_cast<REAL>(picture.Width()), static_cast<REAL>(picture.Height()));
    if (status != Ok) {
        PRINTF("FAILED on %s (Status=%d) FILE:%s, LINE:%d", call, static_cast<int>(status), __FILE__, __LINE__);
        return false;
    }
    return true;
}

// The preview graph with `callback` installed.
bool buildPreview(FrameCallback callback)
{
    // g_pStillspring is used only after this has succeeded. The players call buildPreview when
    // their bitmaps are filled, as the callback draws from them.
    const HRESULT hr = BuildPlayer();
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "BuildPlayer()");
        return false;
    }
    g_pStillspring->SetFrameCallback(callback);
    return true;
}

// Starts the preview's segment of s_TotalFrame frames (a replay of the graph's stream, or a new segment) and
// plays it.
enum class Segment { Replay, New };
// Turns the HRESULTs of the graph calls into the players' 1 or 0. The segment has to be accepted
// before play starts, so a failure there returns without playing.
int startSegment(Segment segment)
{
    if (segment == Segment::Replay) {
        const HRESULT hr = DirectShowReplay(static_cast<int>(s_TotalFrame));
        if (FAILED(hr)) {
            PRINTF_FAILED_HR(hr, "DirectShowReplay(s_TotalFrame)");
            return 0;
        }
    } else {
        const HRESULT hr = DirectShowNewSegment(s_TotalFrame, 0);
        if (FAILED(hr)) {
            PRINTF_FAILED_HR(hr, "DirectShowNewSegment(s_TotalFrame, 0)");
            return 0;
        }
    }
    const HRESULT hr = DirectShowPlay();
    if (FAILED(hr)) {
        PRINTF_FAILED_HR(hr, "DirectShowPlay()");
        return 0;
    }
    return 1;
}

// A catalogue transition as the previews play it: its index must name an entry; Tile down to 0, 2, 4 or 8 and
// SubID 1 for an entry with the default fade, written back into the record.
bool normaliseTransition(TransitionRec& rec)
{
    // Refused before anything is written, so an unknown index leaves the record unchanged.
    if (rec.m_ID < 0 || rec.m_ID >= GetTransitionCount())
        return false;
    const TransitionEntry* entry = GetTransitionName(static_cast<UINT>(rec.m_ID));
    // A missing entry is tolerated and leaves SubID alone, as does a SubID already chosen.
    if (entry && entry->DefaultFade && rec.m_SubID == 0)
        rec.m_SubID = 1;
    const int tile = rec.m_Tile;
    // Rounds down to the next permitted step: 3 gives 2, 7 gives 4, 20 gives 8, and 1 or a
    // negative value gives 0.
    rec.m_Tile = tile < 2 ? 0 : tile < 4 ? 2 : tile < 8 ? 4 : 8;
    return true;
}

// The checkered background under the two pictures of a transition.
void drawTransitionSources(bool background)
{
    if (background)
        DrawBackgroundGridEx2(&g_para.m_Target);
    else
        g_para.m_Target.ClearImage();
    // Each frame starts again from the untouched sources, so nothing drawn into the motion bitmaps
    // carries over to the next one. A source without pixels leaves its motion bitmap clear.
    for (auto [motion, source] :
         {std::pair{&g_para.m_MotionA, &g_para.m_SourceA}, std::pair{&g_para.m_MotionB, &g_para.m_SourceB}}) {
        motion->ClearImage();
        if (source->Width() > 0)
            motion->Blt(*source);
    }
}

// Its callers go on to read g_Project.m_Disk->m_Setting, so it has to pass first.
bool checkProjectSetting()
{
    if (!CheckSetting(g_Project.m_Disk)) {
        PRINTF_FAILED_ON("CheckSetting(pSetting)");
        return false;
    }
    return true;
}

// The custom transition players: Transit.jpg to Motion.jpg over 25 frames with `callback`.
int playCustomTransition(FrameCallback callback, bool fade)
{
    // The static record may still hold the rotation of an earlier transition, and the custom
    // callbacks pass that record on.
    s_Transition.m_Rotation = 0;
    if (!takePreviewSize(SizeRule::WindowWidth16) ||
        !makeWorkBitmaps({target(), argb(g_para.m_MotionA, "m_MotionA"), argb(g_para.m_MotionB, "m_MotionB"),
                          argb(g_para.m_SourceA, "m_SourceA"), argb(g_para.m_SourceB, "m_SourceB"),
                          argb(g_para.m_Temp, "m_Temp")}))
        return 0;
    // Comes after the bitmaps were made, so both pictures are stretched to the frame size.
    if (!loadDemoPicture(g_para.m_SourceA, kResDemoTransit) || !loadDemoPicture(g_para.m_SourceB, kResDemoMotion))
        return 0;
    if (fade) {
        // Needs s_PngTransitionData, which PlayPngTransition has filled, and must be done before
        // the callback can draw its first frame.
        const HRESULT hr = InitPngFrameFade(s_Transition, s_PngTransitionData);
        if (FAILED(hr)) {
            PRINTF_FAILED_HR(hr, "InitPngFrameFade(&s_PngTransitionData, &s_Transition)");
            return 0;
        }
    }
    if (!buildPreview(callback))
        return 0;
    s_TotalFrame = kDemoFrames;
    return startSegment(Segment::Replay);
}

// How a player stops what plays before it: the media control alone, so a transition or motion preview that is
// set up can replay, or the whole graph.
enum class StopFirst { MediaControl, Graph };

// The common start of every player: the preview stopped, then its frame-time base set (the stream reads it);
// 0 without a play window.
int startPlayer(StopFirst stop)
{
    if (stop == StopFirst::MediaControl)
        stopMediaControl();
    else
        DirectShowStop();
    setPreviewTimeBase();
    return hasPlayWindow() ? 1 : 0;
}

} // namespace

// PlayTransition and PlayMotion stretch these two pictures, so this has to succeed before their
// first call. If the second picture fails to load, the first stays in memory until
// FreePreviewPictures.
BOOL InitPreviewEffect()
{
    return loadDemoPicture(s_BitmapA, kResDemoBegin) && loadDemoPicture(s_BitmapB, kResDemoEnd) ? TRUE : FALSE;
}

// A preview that is set up has its own stretched copies in g_para and does not read these
// pictures; setting up a new one does.
void FreePreviewPictures()
{
    s_BitmapA.UnInstance();
    s_BitmapB.UnInstance();
}

// The next PlayTransition or PlayMotion then makes its bitmaps and graph from the start instead of
// replaying.
void ForgetEffectPreview()
{
    s_PreviewKind = kNone;
}

// Keeps the last preview's length after it has ended, and is 0 before the first.
UINT PreviewTotalFrames()
{
    return s_TotalFrame;
}

int PlayTransition(TransitionRec* rec)
{
    // startPlayer stands first in the test, so the running preview stops even when the record is
    // null.
    if (!startPlayer(StopFirst::MediaControl) || !rec)
        return 0;
    if (!normaliseTransition(*rec))
        return 0;
    // Copied after the adjustment, so the caller's record and the copy hold the same Tile and
    // SubID.
    s_Transition = *rec;
    // When the set-up still stands, only the record changes and the same pictures play again. A
    // window resized in the meantime is not measured until the next full set-up.
    if (s_PreviewKind != kTransitionSetUp || !g_pStillspring) {
        if (!takePreviewSize(SizeRule::Round16) || !makeTransitionBitmaps() ||
            !stretchDemo(g_para.m_SourceA, s_BitmapA,
                         "g_para.m_SourceA.StretchEx(s_BitmapA, 0, 0, s_BitmapA.Width(), s_BitmapA.Height())") ||
            !stretchDemo(g_para.m_SourceB, s_BitmapB,
                         "g_para.m_SourceB.StretchEx(s_BitmapB, 0, 0, s_BitmapB.Width(), s_BitmapB.Height())") ||
            !buildPreview(PreviewTransitionCallback))
            return 0;
        // Set after the last step has succeeded, so a failed set-up is not remembered as a
        // transition.
        s_PreviewKind = kTransitionSetUp;
    }
    s_TotalFrame = static_cast<UINT>(g_MotionSpan / 2);
    return startSegment(Segment::Replay);
}

// Previews the transition from item iMedia to the one after it, at the project's aspect and with
// the transition's own length.
int PlayTransitionEx(int type, int index, int iMedia)
{
    if (!startPlayer(StopFirst::Graph))
        return 0;
    OptionRec* holder = nullptr;
    MpegRec* mpeg = nullptr;
    if (!GetMpegInfoFormDisk(type, &holder, index, &mpeg)) {
        PRINTF_FAILED_ON("GetMpegInfoFormDisk(type, index, pMpeg, pOption)");
        return 0;
    }
    MediaList& media = mpeg->m_Video.m_Media;
    if (iMedia < 0 || static_cast<UINT>(iMedia) >= media.m_Count)
        return 0;
    MediaRec* item = media.m_Items[iMedia];
    // The last item has no successor: with 3 items, index 2 gives null, and the second source
    // stays as makeTransitionBitmaps left it.
    MediaRec* next = static_cast<UINT>(iMedia) + 1 < media.m_Count ? media.m_Items[iMedia + 1] : nullptr;
    // The adjusted Tile and SubID are written into the project's own item, not just into the
    // preview's copy.
    if (!normaliseTransition(item->m_Transition) || !checkProjectSetting())
        return 0;
    s_Transition = item->m_Transition;
    const SettingRec& setting = g_Project.m_Disk->m_Setting;
    if (!takePreviewSize(type == 0 ? SizeRule::SlideAspect : SizeRule::MenuAspect, &setting) ||
        !makeTransitionBitmaps())
        return 0;
    const auto width = static_cast<FLOAT>(g_image_width);
    const auto height = static_cast<FLOAT>(g_image_height);
    // Worked out for the preview's frame size, not for the size of the final output.
    SetStretchValueEx(item, width, height);
    if (next) {
        SetStretchValueEx(next, width, height);
        if (!LoadMediaImage(next, &g_para.m_SourceB)) {
            PRINTF_FAILED_ON("LoadMediaImage(pMedia2, g_para.m_SourceB)");
            return 0;
        }
    }
    if (!LoadMediaImage(item, &g_para.m_SourceA)) {
        PRINTF_FAILED_ON("LoadMediaImage(pMedia1, g_para.m_SourceA)");
        return 0;
    }
    if (!buildPreview(PreviewTransitionCallback))
        return 0;
    // A transition whose time converts to 0 frames still plays one.
    s_TotalFrame = static_cast<UINT>(std::max<INT64>(TimeToFrame(s_Transition.m_Time), 1));
    return startSegment(Segment::New);
}

int PlayPngTransition(CustomFadeRec* rec, BOOL reversed)
{
    if (!startPlayer(StopFirst::Graph) || !rec)
        return 0;
    // Filled before the shared part runs, because the fade is initialised from this record there.
    s_PngTransitionData = *rec;
    s_Reversed = reversed;
    return playCustomTransition(PreviewPngTransitionCallback, true);
}

int PlayCombineTransition(CombineTransitionRec* rec)
{
    if (!startPlayer(StopFirst::Graph) || !rec)
        return 0;
    // Cleared here as well as in playCustomTransition, since the next line copies the record
    // before that function runs.
    s_Transition.m_Rotation = 0;
    // The callback passes nothing but n on, so the rest travels in this global. Its frame count
    // has to match the s_TotalFrame set in playCustomTransition, and both use kDemoFrames.
    g_CombinePreview = {kDemoFrames, s_Transition, rec->m_SlideID, rec->m_FadeID};
    return playCustomTransition(PreviewCombineTransitionCallback, false);
}

int PlayPathTransition(PathTransitionRec* rec, BOOL reversed)
{
    if (!startPlayer(StopFirst::Graph) || !rec)
        return 0;
    s_PathTransition = *rec;
    s_Reversed = reversed;
    return playCustomTransition(PreviewPathTransitionCallback, false);
}

int PlayMotion(UINT id)
{
    if (!startPlayer(StopFirst::MediaControl))
        return 0;
    // Only numbers 1 to 299 are looked up here; PlayMotion2 gives 300 to a motion that has no
    // number.
    if (id < 1 || id > 299)
        return 0;
    MotionRec motion{};
    // Looked up into a local record, so a refused number leaves s_Motion as it was.
    if (!GetMotionInfomation(&motion, id) || motion.m_Type == 0)
        return 0;
    s_Motion = motion;
    if (s_PreviewKind != kMotionSetUp || !g_pStillspring) {
        if (!takePreviewSize(SizeRule::WindowWidth16) ||
            !makeWorkBitmaps({target(), argb(g_para.m_SourceA, "m_SourceA")}) ||
            !stretchDemo(g_para.m_SourceA, s_BitmapA,
                         "g_para.m_SourceA.StretchEx(s_BitmapA, 0, 0, s_BitmapA.Width(), s_BitmapA.Height())") ||
            !buildPreview(PreviewMotionCallback))
            return 0;
        s_PreviewKind = kMotionSetUp;
    }
    // Done on a replay too, not just after a set-up. A failure returns its negative code instead
    // of 0, so callers should test for 1.
    const int placed = SetRenderWindowTo();
    if (FAILED(placed)) {
        PRINTF_FAILED_HR(placed, "SetRenderWindowTo()");
        return placed;
    }
    s_TotalFrame = kDemoFrames;
    return startSegment(Segment::Replay);
}

int PlayMotionEx(int type, int index, int iMedia)
{
    if (!startPlayer(StopFirst::Graph))
        return 0;
    MpegRec* album = nullptr;
    MediaRec* item = nullptr;
    if (!GetMediaFromDisk(type, &album, iMedia, index, &item))
        return 0;
    // A copy, so the stretch values set below do not reach the project's item.
    s_Media = *item;
    if (s_Media.m_Type >= kMediaBlank)
        return 0;
    // An item without a catalogue motion has nothing to play and still counts as success. The
    // earlier preview has been stopped by then.
    if (s_Media.m_Motion <= 0 || s_Media.m_Motion >= 300)
        return 1;
    if (!GetMotionInfomation(&s_Motion, static_cast<UINT>(s_Media.m_Motion)))
        return 1;
    if (!checkProjectSetting())
        return 0;
    const SettingRec& setting = g_Project.m_Disk->m_Setting;
    // Only the target is made here, as the loaders below fill m_SourceA themselves.
    if (!takePreviewSize(type == 0 ? SizeRule::SlideAspect : SizeRule::MenuAspect, &setting) ||
        !makeWorkBitmaps({target()}))
        return 0;
    // The picture is loaded within twice the preview's size, 1280 by 960 for 640 by 480, which
    // leaves detail for a motion that enlarges a part of it.
    const int bound_width = g_image_width + g_image_width;
    const int bound_height = g_image_height + g_image_height;
    const bool video = s_Media.m_Type == kMediaVideo;
    if (video && !LoadSourceVideoBitmapEx(&s_Media, &g_para.m_SourceA, bound_width, bound_height)) {
        PRINTF_FAILED_ON("LoadSourceVideoBitmapEx( &s_Media, g_para.m_SourceA, g_image_width + g_image_width, "
                         "g_image_height + g_image_height)");
        return 0;
    }
    if (!video && !LoadSourceBitmapEx(&s_Media, &g_para.m_SourceA, bound_width, bound_height)) {
        PRINTF_FAILED_ON("LoadSourceBitmapEx(&s_Media, g_para.m_SourceA, g_image_width + g_image_width, "
                         "g_image_height + g_image_height)");
        return 0;
    }
    SetStretchValueEx(&s_Media, static_cast<FLOAT>(g_image_width), static_cast<FLOAT>(g_image_height));
    if (!buildPreview(PreviewMotionCallback))
        return 0;
    INT64 frames = TimeToFrame(s_Media.m_Length);
    // A clip stops at g_MotionSpan: 200 frames are cut to 50, while a still of 200 frames plays
    // them all.
    if (video)
        frames = std::min<INT64>(frames, g_MotionSpan);
    s_TotalFrame = static_cast<UINT>(std::max<INT64>(frames, 1));
    return startSegment(Segment::New);
}

int PlayMotion2(MotionRec* rec)
{
    if (!startPlayer(StopFirst::Graph) || !rec)
        return 0;
    s_Motion = *rec;
    // Marks a motion that has no number with the first value above the range PlayMotion accepts;
    // the caller's record is not changed.
    if (s_Motion.m_ID == 0)
        s_Motion.m_ID = 300;
    if (!takePreviewSize(SizeRule::WindowWidth16) || !makeWorkBitmaps({target(), argb(g_para.m_SourceA, "m_SourceA")}))
        return 0;
    const std::u16string path = ProgramResource(kResDemoMotion);
    const Status status = g_para.m_SourceA.LoadFileEx2(path.c_str());
    if (status != Ok) {
        PRINTF("FAILED on g_para.m_SourceA.LoadFileEx2(t) (Status=%d) FILE:%s, LINE:%d", static_cast<int>(status),
               __FILE__, __LINE__);
        return 0;
    }
    if (!buildPreview(PreviewMotionCallback))
        return 0;
    s_TotalFrame = kDemoFrames;
    return startSegment(Segment::New);
}

int PlayText(BOOL menu, TextRec* text, SettingRec* setting)
{
    if (!startPlayer(StopFirst::Graph) || !text || !setting)
        return 0;
    // The settings alone are checked: a project of them with no albums.
    const auto disk = std::unique_ptr<DiskRec, void (*)(DiskRec*)>(NewRec<DiskRec>(), FreeRec<DiskRec>);
    // CheckSetting takes a whole project, so the settings travel through a temporary one. They are
    // copied back after the check, so that whatever it adjusts reaches the caller.
    disk->m_Setting = *setting;
    if (!CheckSetting(disk.get())) {
        PRINTF_FAILED_ON("CheckSetting(pSetting)");
        return 0;
    }
    *setting = disk->m_Setting;
    s_Text = *text;
    if (!takePreviewSize(menu ? SizeRule::MenuAspect : SizeRule::SlideAspect, setting))
        return 0;
    // buildPlayer leaves its own scale in this global, so it is put back to 1 before a caption is
    // drawn.
    g_TextScale = 1.0f;
    if (!makeWorkBitmaps({target()}))
        return 0;
    // The counts go into the copy. The caption's start and stop times play no part, because the
    // preview begins with the caption's first frame.
    s_Text.m_CaptionLength = static_cast<int>(FieldText(s_Text.m_Caption).size());
    s_Text.m_EntranceFrames = static_cast<int>(TimeToFrame(s_Text.m_EntranceTime));
    s_Text.m_ExitFrames = static_cast<int>(TimeToFrame(s_Text.m_ExitTime));
    s_Text.m_EmphasisFrames = static_cast<int>(TimeToFrame(s_Text.m_EmphasisTime));
    // The three phases make up the whole preview: 10 frames of entrance, 10 of exit and 5 of
    // emphasis give 25.
    s_TotalFrame = static_cast<UINT>(s_Text.m_EntranceFrames + s_Text.m_ExitFrames + s_Text.m_EmphasisFrames);
    if (!buildPreview(PreviewTextCallback))
        return 0;
    return startSegment(Segment::New);
}

// Draws frame n completely from the sources and the static record, with no need of the frame
// before it.
int PreviewTransitionCallback(DWORD n, int* drawn)
{
    drawTransitionSources(true);
    *drawn = 1;
    return DrawTransitionFrame(s_TotalFrame, &s_Transition, n);
}

int PreviewPngTransitionCallback(DWORD n, int* drawn)
{
    drawTransitionSources(false);
    *drawn = 1;
    // Reversed, the pictures swap roles and the count runs down: of 25 frames, n = 0 draws k = 25
    // and n = 24 draws k = 1. Together this still leads from picture A to picture B, with the fade
    // itself running backwards.
    CBitMapEx& outgoing = s_Reversed ? g_para.m_MotionB : g_para.m_MotionA;
    CBitMapEx& incoming = s_Reversed ? g_para.m_MotionA : g_para.m_MotionB;
    // The limit keeps the unsigned difference from wrapping: n = 26 of 25 gives 0 and not a huge
    // number.
    const UINT k = s_Reversed ? s_TotalFrame - std::min<UINT>(n, s_TotalFrame) : n;
    // The fade's first frame is the outgoing picture as it stands.
    if (k == 0)
        g_para.m_Target.Blt(outgoing);
    else
        DrawCustomFadeFrame(s_Transition, outgoing, incoming, s_PngTransitionData, k, s_TotalFrame);
    return 0;
}

int PreviewCombineTransitionCallback(DWORD n, int* drawn)
{
    drawTransitionSources(true);
    *drawn = 1;
    // The length and both effect numbers come from g_CombinePreview, which PlayCombineTransition
    // filled before the graph was built.
    return DrawCombineTransition(n);
}

int PreviewPathTransitionCallback(DWORD n, int* drawn)
{
    drawTransitionSources(true);
    *drawn = 1;
    // The same reversal as in the custom fade: pictures swapped and frames counted down, with the
    // flag telling the drawing call about it.
    if (s_Reversed)
        return DrawPathTransition(g_para.m_MotionB, g_para.m_MotionA, s_Transition, s_PathTransition, true,
                                  s_TotalFrame - std::min<UINT>(n, s_TotalFrame), s_TotalFrame);
    return DrawPathTransition(g_para.m_MotionA, g_para.m_MotionB, s_Transition, s_PathTransition, false, n,
                              s_TotalFrame);
}

int PreviewMotionCallback(DWORD n, int* drawn)
{
    // Covers the previous frame and shows through wherever the moving picture does not reach.
    DrawBackgroundGridEx2(&g_para.m_Target);
    *drawn = 1;
    return DrawMotionFrame(n, s_Motion, g_para.m_Target, g_para.m_SourceA, s_TotalFrame);
}

int PreviewTextCallback(DWORD n, int* drawn)
{
    DrawBackgroundGridEx2(&g_para.m_Target);
    *drawn = 1;
    // The preview is the caption's whole life, so n needs no start frame taken off, as it does in
    // the clip player's compose.
    return DrawEffectText(&s_Text, &g_para.m_Target, n, s_TotalFrame);
}
