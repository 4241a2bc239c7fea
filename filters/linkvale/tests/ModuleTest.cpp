// The library's classes as the engine makes them: through the registry the build wrote, with the pins and
// media types their records declare, the private interfaces and the family marker.
#include <filters/linkvale/CAudioBridge.h>
#include <filters/linkvale/CNullRender.h>
#include <filters/linkvale/CVideoBridge.h>
#include <outside/quorrel/FamilyFilter.h>
#include <platform/dshow/DllSetup.h>
#include <platform/testing/TemplateTableCheck.h>

#include <gtest/gtest.h>

#include <platform/win32/Text.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

// RecordLog gets no context argument, so its lines live in globals shared by the tests here, and
// the lock lets a callback arrive on another thread.
std::mutex g_log_lock;
std::vector<std::string> g_log;

// Joins the prefix and the unexpanded format with a bar and leaves the arguments unread. Expected
// lines therefore contain "%d" itself and do not depend on the number that would be printed there.
void RecordLog(const char* prefix, const char* format, va_list)
{
    std::lock_guard guard(g_log_lock);
    g_log.push_back(std::string(prefix) + "|" + format);
}

// Leaves the list empty, so a call sees only what was logged since the previous one. Tests call it
// before the step they check to drop earlier lines, then again to read that step's own.
std::vector<std::string> TakeLog()
{
    std::lock_guard guard(g_log_lock);
    return std::exchange(g_log, {});
}

// Surrounds each test with COM on the thread that runs it. The ComPtrs are locals of the test
// bodies, so they release their objects before TearDown ends COM.
class Linkvale : public ::testing::Test {
protected:
    // S_FALSE would mean that COM was already initialised on this thread, so only S_OK passes.
    void SetUp() override { ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK); }
    void TearDown() override { CoUninitialize(); }

    // A failed creation is recorded without ending the test, because gtest's fatal ASSERT macros
    // need a function returning void. The caller then holds an empty pointer and must assert on it
    // before use.
    template<typename Interface>
    static ComPtr<Interface> create(REFCLSID clsid, REFIID iid)
    {
        ComPtr<Interface> object;
        EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, object.putVoid()), S_OK);
        return object;
    }
};

// A media type with a format block of `length` bytes, zero but for what the test sets.
CMediaType TypeWithBlock(const GUID& major, const GUID& subtype, const GUID& format, ULONG length)
{
    CMediaType type;
    type.SetType(&major);
    type.SetSubtype(&subtype);
    type.SetFormatType(&format);
    type.AllocFormatBuffer(length);
    return type;
}

TEST_F(Linkvale, CreatesEachClassOfTheTableWithThePinsOfItsRecord)
{
    ASSERT_EQ(g_cTemplates, 3);
    for (int i = 0; i < g_cTemplates; ++i) {
        // Names the class in any failure reported from inside the shared check, which otherwise
        // looks the same for each record.
        SCOPED_TRACE(ToUtf8(g_Templates[i].m_Name));
        ExpectCreatedAsRecorded(g_Templates[i], IID_IFamilyFilter);
    }
}

TEST_F(Linkvale, RegistersItsThreeClassesAndUnregistersThem)
{
    ExpectRegistersAndUnregisters(LINKVALE_FILE, g_Templates, g_cTemplates);
}

TEST_F(Linkvale, EveryInterfaceHasTheLibraryVersionAndEveryPinAnswersTheMarker)
{
    const ComPtr<IVideoBridge> video = create<IVideoBridge>(GUID_VideoBridge, IID_IVideoBridge);
    const ComPtr<IAudioBridge> audio = create<IAudioBridge>(GUID_AudioBridge, IID_IAudioBridge);
    const ComPtr<INullRender> null = create<INullRender>(CLSID_NullRender, IID_INullRender);
    // Fatal, because the lines below dereference all three.
    ASSERT_TRUE(video && audio && null);
    EXPECT_EQ(video->GetVersion(), 0x02000003u);
    EXPECT_EQ(audio->GetVersion(), 0x02000003u);
    EXPECT_EQ(null->GetVersion(), 0x02000003u);
    for (IPin* pin : {video->GetFilterPin(), audio->GetFilterPin(), null->GetFilterPin()}) {
        ASSERT_TRUE(pin);
        // A recognisable value that is no real object: the marker must answer S_OK without writing
        // the out pointer. Success here hands over no reference, so there is nothing to release.
        void* untouched = reinterpret_cast<void*>(0x5A5A);
        EXPECT_EQ(pin->QueryInterface(IID_IFamilyFilter, &untouched), S_OK);
        EXPECT_EQ(untouched, reinterpret_cast<void*>(0x5A5A));
    }
    EXPECT_EQ(video->IsConnected() + audio->IsConnected() + null->IsConnected(), 0);
    // The bridges are renderers; the null renderer does not say.
    EXPECT_EQ(video.as<IAMFilterMiscFlags>(IID_IAMFilterMiscFlags)->GetMiscFlags(), AM_FILTER_MISC_FLAGS_IS_RENDERER);
    EXPECT_EQ(audio.as<IAMFilterMiscFlags>(IID_IAMFilterMiscFlags)->GetMiscFlags(), AM_FILTER_MISC_FLAGS_IS_RENDERER);
    // An interface the object does not support comes back from as() as an empty pointer.
    EXPECT_FALSE(null.as<IAMFilterMiscFlags>(IID_IAMFilterMiscFlags));
    // Seeking goes upstream through the renderers' pass-through.
    EXPECT_TRUE(video.as<IMediaSeeking>(IID_IMediaSeeking));
    EXPECT_TRUE(null.as<IMediaPosition>(IID_IMediaPosition));
}

TEST_F(Linkvale, NullRendererTakesOnlyTheMajorTypeItWasGiven)
{
    const ComPtr<INullRender> null = create<INullRender>(CLSID_NullRender, IID_INullRender);
    ASSERT_TRUE(null);
    IPin* pin = null->GetFilterPin();
    const CMediaType audio =
        TypeWithBlock(MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx, sizeof(WAVEFORMATEX));
    const CMediaType video =
        TypeWithBlock(MEDIATYPE_Video, MEDIASUBTYPE_RGB32, FORMAT_VideoInfo, sizeof(VIDEOINFOHEADER));
    // Until SetVoidStream names a major type, even the audio type accepted two lines further on is
    // refused.
    EXPECT_NE(pin->QueryAccept(&audio), S_OK);
    ASSERT_EQ(null->SetVoidStream(MEDIATYPE_Audio), S_OK);
    EXPECT_EQ(pin->QueryAccept(&audio), S_OK);
    EXPECT_NE(pin->QueryAccept(&video), S_OK);
}

// A null renderer that leaves its graph while others still hold it says so and keeps their references: each
// holder releases its own afterwards, and the object goes with the last one.
TEST_F(Linkvale, NullRendererLeavingItsGraphKeepsTheReferencesOthersHold)
{
    // Follows the reference count through the removal. The null, filter and second pointers hold
    // one reference each, and the graph's own comes and goes with AddFilter and RemoveFilter.
    ComPtr<IFilterGraph> graph = create<IFilterGraph>(CLSID_FilterGraph, IID_IFilterGraph);
    ComPtr<INullRender> null = create<INullRender>(CLSID_NullRender, IID_INullRender);
    ASSERT_TRUE(graph && null);
    null->SetLogCallback(RecordLog);
    const ComPtr<IBaseFilter> filter = null.as<IBaseFilter>(IID_IBaseFilter);
    const ComPtr<INullRender> second = null;
    ASSERT_EQ(graph->AddFilter(filter.get(), u"Corvellan Null Render"), S_OK);
    // Drops whatever adding the filter logged, so that the comparison below sees the removal
    // alone.
    TakeLog();
    ASSERT_EQ(graph->RemoveFilter(filter.get()), S_OK);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"Bridge|WARN : NullRender m_cRef=%d !!"});
    null.reset();
    // Still alive for the remaining holders.
    EXPECT_EQ(second->GetVersion(), 0x02000003u);
    // With null reset, filter and second leave two references, so AddRef must return 3; a removal
    // that had dropped the others' references would give less. The Release on the next line takes
    // the extra one back.
    EXPECT_EQ(filter->AddRef(), 3u);
    filter->Release();
    // g_log outlives this test, so the callback is detached before the last holders let go.
    second->SetLogCallback(nullptr);
}

TEST_F(Linkvale, AudioBridgeTakesOnlyThePcmFormatItWasGivenAndReportsTheOfferedOne)
{
    const ComPtr<IAudioBridge> bridge = create<IAudioBridge>(GUID_AudioBridge, IID_IAudioBridge);
    ASSERT_TRUE(bridge);
    IPin* pin = bridge->GetFilterPin();
    CMediaType offered = TypeWithBlock(MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx, sizeof(WAVEFORMATEX));
    // Points into the offered type's own format block, so each assignment through it changes what
    // the next QueryAccept sees without building a new type.
    auto* format = reinterpret_cast<WAVEFORMATEX*>(offered.Format());
    *format = WAVEFORMATEX{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
    // Before SetFormat any PCM format goes.
    EXPECT_EQ(pin->QueryAccept(&offered), S_OK);
    // Nothing is connected at this point: the rate read back comes from the type that QueryAccept
    // was just asked about.
    WAVEFORMATEX reported{};
    bridge->GetFormat(&reported);
    EXPECT_EQ(reported.nSamplesPerSec, 44100u);

    // Two channels of 16 bits make 4 bytes a frame, and 48000 frames make 192000 bytes a second.
    // The offered format differs only in its rate, 44100, and the 176400 bytes that follow from
    // it, so the refusal below rests on these alone.
    const WAVEFORMATEX required{WAVE_FORMAT_PCM, 2, 48000, 192000, 4, 16, 0};
    bridge->SetFormat(&required);
    EXPECT_EQ(pin->QueryAccept(&offered), S_FALSE);
    *format = required;
    EXPECT_EQ(pin->QueryAccept(&offered), S_OK);
    CMediaType video = TypeWithBlock(MEDIATYPE_Video, MEDIASUBTYPE_RGB32, FORMAT_VideoInfo, sizeof(VIDEOINFOHEADER));
    EXPECT_EQ(pin->QueryAccept(&video), S_FALSE);
}

// A format block must hold the whole bitmap header of its layout; the longer VIDEOINFOHEADER2 layout too.
TEST_F(Linkvale, VideoBridgeRefusesFormatBlocksShorterThanTheirBitmapHeaderAndLogsIt)
{
    const ComPtr<IVideoBridge> bridge = create<IVideoBridge>(GUID_VideoBridge, IID_IVideoBridge);
    ASSERT_TRUE(bridge);
    bridge->SetLogCallback(RecordLog);
    TakeLog();
    struct Case {
        const char* name;
        GUID subtype;
        GUID format;
        ULONG length;
        bool accepted;
    };
    // The lengths sit on the boundary. A VIDEOINFOHEADER is 88 bytes and a VIDEOINFOHEADER2 is
    // 112, each ending in the 40-byte bitmap header. In the last case 88 bytes would do for the
    // shorter layout, but in the longer one they stop 16 bytes into the bitmap header.
    const Case cases[] = {
        {"VideoInfo, whole header", MEDIASUBTYPE_RGB32, FORMAT_VideoInfo, sizeof(VIDEOINFOHEADER), true},
        {"VideoInfo, one byte short", MEDIASUBTYPE_RGB32, FORMAT_VideoInfo, sizeof(VIDEOINFOHEADER) - 1, false},
        {"VideoInfo2, whole header", MEDIASUBTYPE_YUY2, FORMAT_VideoInfo2, sizeof(VIDEOINFOHEADER2), true},
        {"VideoInfo2, as long as a VideoInfo", MEDIASUBTYPE_YUY2, FORMAT_VideoInfo2, sizeof(VIDEOINFOHEADER), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CMediaType type = TypeWithBlock(MEDIATYPE_Video, c.subtype, c.format, c.length);
        EXPECT_EQ(bridge->GetFilterPin()->QueryAccept(&type), c.accepted ? S_OK : S_FALSE);
        const std::vector<std::string> expected =
            c.accepted ? std::vector<std::string>{}
                       : std::vector<std::string>{"Bridge|CVideoBridgeInputPin:ERROR Buffer Size !"};
        // Compares the whole list, so an accepted type must log nothing and a refused one exactly
        // one line. Taking the lines also clears them for the next case.
        EXPECT_EQ(TakeLog(), expected);
    }
    // Silenced again: nothing reaches the old callback.
    bridge->SetLogCallback(nullptr);
    // Ten bytes are too short for the layout, so the refusal still happens and only its log line
    // must be gone.
    const CMediaType short_type = TypeWithBlock(MEDIATYPE_Video, MEDIASUBTYPE_RGB32, FORMAT_VideoInfo, 10);
    EXPECT_EQ(bridge->GetFilterPin()->QueryAccept(&short_type), S_FALSE);
    EXPECT_TRUE(TakeLog().empty());
}

} // namespace
