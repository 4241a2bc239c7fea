// The filter as the engine meets it, without encoding anything: creation through the registry, its pins and
// marker, job refusals, and the end-of-stream and abort events.
#include "EncoderGraph.h"

#include <gtest/gtest.h>

#include <platform/testing/TempFolder.h>
#include <platform/win32/Text.h>

#include <filesystem>

namespace {

// Gives each test its own COM initialization. The tests keep their graphs and ComPtrs as locals,
// so these are released before TearDown calls CoUninitialize.
class EncodriftFilter : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK); }
    void TearDown() override { CoUninitialize(); }
};

// Release returns the count left after undoing the AddRef, which is the count before the call. Use
// it only to compare two moments while no other thread takes or drops references.
ULONG RefCount(IUnknown* object)
{
    object->AddRef();
    return object->Release();
}

} // namespace

TEST_F(EncodriftFilter, IsCreatedFromTheRegisteredPlugInWithTwoMarkedInputPins)
{
    ComPtr<IBaseFilter> filter;
    ASSERT_EQ(CoCreateInstance(CLSID_Encodrift, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, filter.putVoid()),
              S_OK);
    ComPtr<IEncodrift> encoder = filter.as<IEncodrift>(IID_IEncodrift);
    ASSERT_TRUE(encoder);
    EXPECT_EQ(encoder->GetVersion(), kEncodriftVersion);

    struct Case {
        int index;
        const char16_t* name;
        GUID major;
        GUID accepted;
        GUID refused;
    };
    // Each row gives a pin one subtype it must take and one it must refuse under the same major
    // type.
    const Case pins[] = {
        {ENCODER_VIDEO_PIN, u"Video In", MEDIATYPE_Video, MEDIASUBTYPE_RGB32, MEDIASUBTYPE_YUY2},
        {ENCODER_AUDIO_PIN, u"Audio In", MEDIATYPE_Audio, MEDIASUBTYPE_PCM, MEDIASUBTYPE_WAVE},
    };
    for (const Case& c : pins) {
        SCOPED_TRACE(ToUtf8(c.name));
        // The filter's count is watched rather than the pin's, because DirectShow pins commonly
        // pass their references on to their filter.
        const ULONG before = RefCount(filter.get());
        IPin* pin = encoder->GetFilterPin(c.index);
        ASSERT_NE(pin, nullptr);
        EXPECT_EQ(RefCount(filter.get()), before) << "GetFilterPin adds no reference";
        EXPECT_EQ(encoder->IsConnected(c.index), 0);

        // The marker query answers S_OK but writes no pointer and adds no reference, so a caller
        // has nothing to release. The made-up address would show a write, even one of null.
        void* untouched = reinterpret_cast<void*>(0x1234);
        EXPECT_EQ(pin->QueryInterface(IID_IFamilyFilter, &untouched), S_OK);
        EXPECT_EQ(untouched, reinterpret_cast<void*>(0x1234));
        EXPECT_EQ(RefCount(filter.get()), before);

        PIN_INFO info{};
        ASSERT_EQ(pin->QueryPinInfo(&info), S_OK);
        EXPECT_EQ(std::u16string(info.achName), c.name);
        EXPECT_EQ(info.dir, PINDIR_INPUT);
        // QueryPinInfo hands out the filter with a reference added, which the caller must release.
        SafeRelease(info.pFilter);

        const WAVEFORMATEX wave = PcmFormat(48000, 2);
        CMediaType type(&c.major);
        type.SetSubtype(&c.accepted);
        // The sound type needs a full WAVEFORMATEX to be accepted, while the picture type passes
        // with its subtype alone.
        if (c.major == MEDIATYPE_Audio) {
            type.SetFormatType(&FORMAT_WaveFormatEx);
            type.SetFormat(reinterpret_cast<const BYTE*>(&wave), sizeof(wave));
        }
        EXPECT_EQ(pin->QueryAccept(&type), S_OK);
        // Only the subtype changes, so the refusal can't come from the format block.
        type.SetSubtype(&c.refused);
        EXPECT_NE(pin->QueryAccept(&type), S_OK);
    }
}

// Each row spoils one argument of an otherwise good job. The rows share one graph, so a refusal
// that left something behind would also upset the row after it.
TEST_F(EncodriftFilter, RefusesJobsItCannotWriteAndLeavesNoFile)
{
    EncoderGraph graph;
    ASSERT_EQ(graph.build(PcmFormat(44100, 2), 320, 240), S_OK);
    const TempFolder folder;
    const std::u16string good = folder.path("movie.mp4");
    const std::u16string missing_folder = folder.path("no-such-folder/movie.mp4");

    const FileOptionRec mp4{kOutMp4, 0};
    const MovieVideoRec h264{MakeFourCC('H', '2', '6', '4'), 320, 240, 30, 1, 1, 0, 0, 0, 0, 0};
    MovieVideoRec unknown = h264;
    unknown.m_FourCC = MakeFourCC('D', 'I', 'V', '3');
    const MovieAudioRec aac{MakeFourCC('A', 'A', 'C', ' '), 1, 1, 0};
    struct Case {
        const char* name;
        const char16_t* file;
        const FileOptionRec* option;
        const MovieVideoRec* video;
        HRESULT expected;
    };
    const Case cases[] = {
        {"no file name", nullptr, &mp4, &h264, E_POINTER},
        {"no video record", good.c_str(), &mp4, nullptr, E_POINTER},
        {"unknown codec", good.c_str(), &mp4, &unknown, E_INVALIDARG},
        {"missing folder", missing_folder.c_str(), &mp4, &h264, E_FAIL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(graph.encoder->NewJob(c.file, c.option, c.video, &aac), c.expected);
        EXPECT_EQ(graph.encoder->StopJob(), S_FALSE) << "a refused job leaves no job";
    }
    // Three rows either name this path or could have fallen back to it; neither the finished file
    // nor a partial one may appear.
    EXPECT_FALSE(std::filesystem::exists(folder.root() + "/movie.mp4"));
    EXPECT_TRUE(PartialFiles(folder.root() + "/movie.mp4").empty());
}

// Runs without any NewJob, so it shows that the filter counts the ended pins even when nothing is
// being written. The second run shows that the count starts afresh after Stop and Run.
TEST_F(EncodriftFilter, CompletesOnlyAfterBothPinsEnded)
{
    EncoderGraph graph;
    ASSERT_EQ(graph.build(PcmFormat(48000, 2), 64, 64), S_OK);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first run" : "the graph run again");
        ASSERT_EQ(graph.control->Run(), S_OK);
        ASSERT_EQ(graph.source->video()->end(), S_OK);
        // drainEvents doesn't wait, so an event has to be queued by the time end() returns. It
        // also empties the queue, so the check below sees only what the end of the sound caused.
        EXPECT_FALSE(HasEvent(graph.drainEvents(), EC_COMPLETE));
        ASSERT_EQ(graph.source->audio()->end(), S_OK);
        const std::vector<GraphEvent> events = graph.drainEvents();
        // Exactly one, not one for each pin.
        EXPECT_EQ(
            std::count_if(events.begin(), events.end(), [](const GraphEvent& e) { return e.code == EC_COMPLETE; }), 1);
        ASSERT_EQ(graph.control->Stop(), S_OK);
    }
}

// AbortJob succeeds here although no job was started. The frame has the size the source was built
// for (64 x 64 x 4 = 16384 bytes), so its refusal comes from the abort and not from a wrong
// length.
TEST_F(EncodriftFilter, AbortWakesTheWaiterAndRefusesSamples)
{
    EncoderGraph graph;
    ASSERT_EQ(graph.build(PcmFormat(48000, 2), 64, 64), S_OK);
    ASSERT_EQ(graph.control->Run(), S_OK);
    ASSERT_EQ(graph.encoder->AbortJob(), S_OK);
    EXPECT_TRUE(HasEvent(graph.drainEvents(), EC_USERABORT));
    const std::vector<BYTE> frame = TestFrame(64, 64, 0);
    EXPECT_TRUE(FAILED(graph.source->video()->push(frame.data(), frame.size())));
}
