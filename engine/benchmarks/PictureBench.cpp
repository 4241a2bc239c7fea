// The renderer's picture work: one mid-transition frame (a mask, a slide and a custom fade) at 720x480 and
// 1280x720, one motion step of a 12-megapixel photo into 720x480, and the memory an album of 50 such photos
// takes while it renders.
#include <engine/effects/CustomEffects.h>
#include <engine/effects/EffectCatalogue.h>
#include <engine/project/CurrentProject.h>
#include <engine/records/FrameTime.h>
#include <engine/records/ProjectRecordOps.h>
#include <engine/render/FrameSize.h>
#include <engine/render/GlobalParam.h>
#include <engine/render/PictureMotion.h>
#include <engine/render/SlidePicture.h>
#include <engine/render/TransitionFrame.h>

#include <engine/tests/ProjectFixtures.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace Gdiplus;

namespace {

constexpr UINT kFrames = 25;
constexpr UINT kMidFrame = 12;

// The real transition library of the build's program folder.
void LoadTransitions()
{
    setenv("TOVARI_PROGRAM_DIR", TOVARI_BENCH_PROGRAM_DIR, 0);
    if (GetTransitionCount() == 0)
        LoadTransitionLibrary();
}

int TransitionId(std::u16string_view name)
{
    for (int id = 1; id < GetTransitionCount(); ++id) {
        if (name == GetTransitionName(UINT(id))->Name)
            return id;
    }
    return 0;
}

void MakeFrame(int width, int height)
{
    g_image_width = width;
    g_image_height = height;
    g_para.m_Target.InstanceEx(width, height, PixelFormat32bppRGB);
    for (CBitMapEx* picture : {&g_para.m_MotionA, &g_para.m_MotionB, &g_para.m_Temp})
        picture->InstanceEx(width, height, PixelFormat32bppARGB);
    g_para.m_MotionA.ClearImage(0xFF804020u);
    g_para.m_MotionB.ClearImage(0xFF2040A0u);
}

// Megabytes of the process's resident memory ("VmRSS") or its peak ("VmHWM").
double ResidentMegabytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
    }
    return 0;
}

// Starts the peak ("VmHWM") afresh from the present resident memory.
void ResetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// One frame of the transition, the motion bitmaps' alphas restored first as the composition redraws them.
void RunTransition(benchmark::State& state, const TransitionRec& rec)
{
    for (auto _ : state) {
        g_para.m_MotionA.SetAlpha(255);
        g_para.m_MotionB.SetAlpha(255);
        benchmark::DoNotOptimize(DrawTransitionFrame(kFrames, &rec, kMidFrame));
    }
    state.SetItemsProcessed(state.iterations() * g_image_width * g_image_height);
}

void BM_MaskTransitionFrame(benchmark::State& state)
{
    LoadTransitions();
    MakeFrame(int(state.range(0)), int(state.range(1)));
    TransitionRec rec{};
    rec.m_ID = TransitionId(u"Smooth Circle");
    rec.m_Tile = 1;
    if (rec.m_ID == 0)
        state.SkipWithError("no \"Smooth Circle\" in the transition library");
    RunTransition(state, rec);
}
BENCHMARK(BM_MaskTransitionFrame)->Args({720, 480})->Args({1280, 720})->Unit(benchmark::kMillisecond);

void BM_SlideTransitionFrame(benchmark::State& state)
{
    LoadTransitions();
    MakeFrame(int(state.range(0)), int(state.range(1)));
    TransitionRec rec{};
    rec.m_ID = TransitionId(u"Slide");
    rec.m_SubID = int(state.range(2)) ? TransitionId(u"Fade") : 0;
    if (rec.m_ID == 0)
        state.SkipWithError("no \"Slide\" in the transition library");
    RunTransition(state, rec);
}
BENCHMARK(BM_SlideTransitionFrame)
    ->ArgNames({"w", "h", "faded"})
    ->Args({720, 480, 0})
    ->Args({1280, 720, 0})
    ->Args({720, 480, 1})
    ->Args({1280, 720, 1})
    ->Unit(benchmark::kMillisecond);

void BM_CustomFadeFrame(benchmark::State& state)
{
    MakeFrame(int(state.range(0)), int(state.range(1)));
    TempFolder folder;
    // A soft round mask picture: alpha falls from the centre outwards.
    CBitMapEx mask;
    mask.Instance(640, 360);
    for (int y = 0; y < 360; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(mask.Bits() + y * mask.Stride());
        for (int x = 0; x < 640; ++x) {
            const double distance = std::hypot(x - 320.0, y - 180.0) / 367.0;
            row[x] = (uint32_t(255 * std::max(0.0, 1 - distance)) << 24) | 0xFFFFFFu;
        }
    }
    const std::u16string path = folder.path("mask.png");
    mask.SaveToPngFile(path.c_str());
    CustomFadeRec& fade = CustomEffects().m_Fade.m_Slots[0];
    fade = CustomFadeRec{};
    CopyText(fade.m_szThunbail, path);
    fade.m_Mixed = UINT(state.range(2));
    CustomEffects().m_Fade.m_Count = 1;
    TransitionRec rec{};
    rec.m_ID = int(kCustomFadeBase);
    rec.m_Tile = 1;
    if (DrawTransitionFrame(kFrames, &rec, 0) != 0)
        state.SkipWithError("the mask picture was not made");
    RunTransition(state, rec);
    CustomEffects().m_Fade.m_Count = 0;
}
BENCHMARK(BM_CustomFadeFrame)
    ->ArgNames({"w", "h", "mixed"})
    ->Args({720, 480, 0})
    ->Args({1280, 720, 0})
    ->Args({720, 480, 128})
    ->Args({1280, 720, 128})
    ->Unit(benchmark::kMillisecond);

// A 4000 x 3000 photo as JPEG in the temporary folder, and an item naming it.
class Photo {
public:
    Photo()
    {
        CBitMapEx picture;
        picture.Instance(4000, 3000, PixelFormat32bppRGB);
        for (int y = 0; y < 3000; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(picture.Bits() + y * picture.Stride());
            for (int x = 0; x < 4000; ++x)
                row[x] = 0xFF000000u | uint32_t(x * 255 / 4000) << 16 | uint32_t(y * 255 / 3000) << 8 |
                         uint32_t((x ^ y) & 0xFF);
        }
        picture.SaveToJpegFile(m_folder.path("photo.jpg").c_str());
        SetTempPath((m_folder.path() + u"/").c_str());
        m_media.m_Type = kMediaPicture;
        CopyText(m_media.m_File, u"photo.jpg");
        m_media.m_Width = 4000;
        m_media.m_Height = 3000;
        m_media.m_Motion = 1;
        m_media.m_Stretch.m_Mode = 0;
        m_setting.m_Quality = 0;
        g_Project.m_Setting = &m_setting;
    }
    ~Photo() { g_Project.m_Setting = nullptr; }

    MediaRec& media() { return m_media; }
    SettingRec& setting() { return m_setting; }

private:
    TempFolder m_folder;
    MediaRec m_media{};
    SettingRec m_setting{};
};

// Quality 0 moves the photo as loaded at 9/8 of the frame; quality 1 at its own 12 megapixels.
void BM_MotionStep12Megapixel(benchmark::State& state)
{
    MakeFrame(720, 480);
    Photo photo;
    photo.setting().m_Quality = int(state.range(0));
    if (!LoadMedia(&photo.media(), &g_para.m_SourceA))
        state.SkipWithError("the photo did not load");
    const MotionRec& zoom = BuiltInMotions()[1];
    UINT n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DrawMotionFrame(n, zoom, g_para.m_MotionA, g_para.m_SourceA, 100));
        n = (n + 1) % 100;
    }
    state.counters["source_w"] = g_para.m_SourceA.Width();
    state.counters["source_h"] = g_para.m_SourceA.Height();
    FreeWorkBitmaps();
}
BENCHMARK(BM_MotionStep12Megapixel)->ArgName("quality")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// An album of 50 such photos: each loaded as the renderer loads it, shown for a few motion frames and handed
// over by a transition. Reports the resident memory before and after the album and its peak while it ran.
void BM_Album50Photos(benchmark::State& state)
{
    LoadTransitions();
    MakeFrame(720, 480);
    Photo photo;
    photo.setting().m_Quality = int(state.range(0));
    const MotionRec& zoom = BuiltInMotions()[1];
    TransitionRec fade{};
    fade.m_ID = TransitionId(u"Fade");
    const double before = ResidentMegabytes("VmRSS");
    ResetPeakResident();
    for (auto _ : state) {
        for (int item = 0; item < 50; ++item) {
            if (!LoadMedia(&photo.media(), &g_para.m_SourceB))
                state.SkipWithError("the photo did not load");
            for (UINT n = 0; n < 3; ++n) {
                g_para.m_MotionB.ClearImage(0);
                DrawMotionFrame(n, zoom, g_para.m_MotionB, g_para.m_SourceB, 100);
                DrawTransitionFrame(3, &fade, n);
            }
            g_para.m_SourceA.Swap(g_para.m_SourceB);
        }
    }
    state.counters["rss_before_MB"] = before;
    state.counters["rss_after_MB"] = ResidentMegabytes("VmRSS");
    state.counters["peak_MB"] = ResidentMegabytes("VmHWM");
    FreeWorkBitmaps();
}
BENCHMARK(BM_Album50Photos)->ArgName("quality")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
