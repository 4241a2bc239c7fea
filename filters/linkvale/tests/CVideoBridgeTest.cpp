// The video bridge between a scripted decoder (a test source pushing numbered frames on its own thread) and
// a frame source (the test's main thread calling SetTime and WaitForTime as the frame source's worker does).
// Each frame is one flat colour whose blue byte is the frame's number, so the bitmap shows which frame the
// frame source was handed.
#include <filters/linkvale/CVideoBridge.h>
#include <filters/linkvale/tests/LogLines.h>
#include <platform/dshow/DShow.h>
#include <platform/dshow/ReferenceTimes.h>
#include <platform/testing/SampleSource.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr REFERENCE_TIME kSecond = 10000000;
constexpr LONG kWidth = 4;
constexpr LONG kHeight = 2;

// A video type of the given subtype and bitmap header, in a VIDEOINFOHEADER block.
CMediaType VideoType(const GUID& subtype, WORD bits, LONG width, LONG height)
{
    CMediaType type;
    type.SetType(&MEDIATYPE_Video);
    type.SetSubtype(&subtype);
    type.SetFormatType(&FORMAT_VideoInfo);
    auto* info = reinterpret_cast<VIDEOINFOHEADER*>(type.AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
    std::memset(info, 0, sizeof(VIDEOINFOHEADER));
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = width;
    info->bmiHeader.biHeight = height;
    info->bmiHeader.biBitCount = bits;
    info->bmiHeader.biCompression = BI_RGB;
    info->bmiHeader.biSizeImage = static_cast<DWORD>((width * bits / 8 + 3) / 4 * 4 * std::abs(height));
    return type;
}

// The frame source's clip list: counts the end notifications per clip id.
class EndSink : public CUnknown, public IVideoComplex {
public:
    EndSink() : CUnknown("EndSink", nullptr) {}
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IVideoComplex)
            return GetInterface(static_cast<IVideoComplex*>(this), object);
        return CUnknown::NonDelegatingQueryInterface(iid, object);
    }
    STDMETHODIMP_(void) AddBridge(int, IVideoBridge*, LONGLONG, LONGLONG) override {}
    STDMETHODIMP_(void) ClearBridges() override {}
    STDMETHODIMP BridgeEndOfStream(int id) override
    {
        std::lock_guard guard(m_lock);
        m_ends.push_back(id);
        return S_OK;
    }
    std::vector<int> ends()
    {
        std::lock_guard guard(m_lock);
        return m_ends;
    }

private:
    std::mutex m_lock;
    std::vector<int> m_ends;
};

class VideoBridge : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK); }
    void TearDown() override
    {
        const bool connected = static_cast<bool>(m_bridge);
        if (m_source) {
            m_source->Stop();
            m_filter->Stop();
            m_source->pin().Disconnect();
            m_bridge->GetFilterPin()->Disconnect();
        }
        if (m_bridge)
            m_bridge->SetLogCallback(nullptr);
        m_filter = nullptr;
        m_bridge = nullptr;
        m_source = nullptr;
        // Counted from the first connect on; never handed out before.
        if (connected)
            m_end->NonDelegatingRelease();
        else
            delete m_end;
        CoUninitialize();
    }
    // A fresh bridge and clip list for the next row of a table.
    void restart()
    {
        TearDown();
        m_end = new EndSink;
        SetUp();
    }

    // A bridge connected to a source of `type`, its window [0, 10 s), ending at m_end as clip 7.
    void connect(const CMediaType& type)
    {
        HRESULT hr = S_OK;
        CUnknown* object = CVideoBridge::CreateInstance(nullptr, &hr);
        ASSERT_TRUE(object);
        ASSERT_EQ(object->NonDelegatingQueryInterface(IID_IVideoBridge, m_bridge.putVoid()), S_OK);
        m_filter = m_bridge.as<IBaseFilter>(IID_IBaseFilter);
        m_bridge->SetLogCallback(RecordLogLine);
        m_end->NonDelegatingAddRef();
        ASSERT_EQ(m_bridge->SetEndNotify(7, static_cast<IVideoComplex*>(m_end)), S_OK);
        ASSERT_EQ(m_bridge->SetTimeRange(0, 10 * kSecond), S_OK);
        const LONG frame_bytes =
            static_cast<LONG>(reinterpret_cast<const VIDEOINFOHEADER*>(type.Format())->bmiHeader.biSizeImage);
        m_source = ComPtr<SampleSource>(new SampleSource(type, frame_bytes));
        ASSERT_EQ(m_source->pin().Connect(m_bridge->GetFilterPin(), &type), S_OK);
    }
    void run()
    {
        ASSERT_EQ(m_filter->Run(0), S_OK);
        ASSERT_EQ(m_source->Run(0), S_OK);
    }
    // The blue byte of the bitmap's first pixel: the number of the frame shown.
    int shownFrame() { return m_bridge->GetBitmap()->Bits()[0]; }

    EndSink* m_end = new EndSink;
    ComPtr<IVideoBridge> m_bridge;
    ComPtr<IBaseFilter> m_filter;
    ComPtr<SampleSource> m_source; // counted: the connection adds and drops references
};

// Frame k covers [k, k + 1) x 40 ms.
constexpr REFERENCE_TIME kFrame = 400000;

TEST_F(VideoBridge, PacesTheDecoderSoTheFrameSourceSeesEachFrameInTurn)
{
    connect(VideoType(MEDIASUBTYPE_RGB32, 32, kWidth, -kHeight));
    ASSERT_EQ(m_bridge->ConnectCompleted(), S_OK);
    run();
    std::atomic<int> delivered{0};
    std::thread decoder([&] {
        for (int k = 0; k < 5; ++k) {
            if (m_source->pin().send(k * kFrame, (k + 1) * kFrame, static_cast<BYTE>(k)) != S_OK)
                return;
            ++delivered;
        }
    });
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(m_bridge->SetTime((k + 1) * kFrame), S_OK);
        ASSERT_EQ(m_bridge->WaitForTime((k + 1) * kFrame), S_OK);
        // The decoder may have handed over this frame, never the next one: it waits for the next SetTime.
        EXPECT_LE(delivered.load(), k + 1);
        EXPECT_EQ(shownFrame(), k);
    }
    EXPECT_EQ(m_bridge->StopBridge(), S_OK);
    decoder.join();
    EXPECT_EQ(delivered.load(), 4);
    EXPECT_EQ(m_bridge->WaitForTime(5 * kFrame), E_ABORT);
    EXPECT_EQ(m_bridge->SetTime(5 * kFrame), E_ABORT);
    // A second stop does not notify the clip list again.
    EXPECT_EQ(m_bridge->StopBridge(), S_OK);
    EXPECT_EQ(m_end->ends(), std::vector<int>{7});
}

int g_converted = 0;
int CountFrame(CBitMapEx*, intptr_t user1, intptr_t)
{
    g_converted += static_cast<int>(user1);
    return 0;
}

TEST_F(VideoBridge, DropsFramesTheFrameSourceHasPassedWithoutConvertingThem)
{
    connect(VideoType(MEDIASUBTYPE_RGB32, 32, kWidth, -kHeight));
    g_converted = 0;
    m_bridge->SetFrameCallback(CountFrame, 1, 0);
    ASSERT_EQ(m_bridge->ConnectCompleted(), S_OK);
    run();
    std::thread decoder([&] {
        for (int k = 0; k < 4; ++k)
            m_source->pin().send(k * kFrame, (k + 1) * kFrame, static_cast<BYTE>(k));
    });
    // The frame source starts the clip at its third frame.
    ASSERT_EQ(m_bridge->SetTime(3 * kFrame), S_OK);
    ASSERT_EQ(m_bridge->WaitForTime(3 * kFrame), S_OK);
    EXPECT_EQ(shownFrame(), 2);
    EXPECT_EQ(g_converted, 1);
    m_bridge->StopBridge();
    decoder.join();
}

// The clip plays [5 s, 8 s) of the album, or (advanced by 2 s) media [2 s, 5 s): album times map to clip
// times, and the first frame at or past the window's end stops the bridge.
TEST_F(VideoBridge, MapsAlbumTimesIntoTheClipWindowAndStopsAtItsEnd)
{
    struct Case {
        const char* name;
        REFERENCE_TIME advance;
        std::vector<REFERENCE_TIME> frame_starts; // one second each, numbered in order
        int first_shown;
        int last_shown;
    };
    const Case cases[] = {
        {"window only", 0, {0, kSecond, 2 * kSecond, 3 * kSecond}, 0, 2},
        {"advanced by 2 s", 2 * kSecond, {0, kSecond, 2 * kSecond, 3 * kSecond, 4 * kSecond, 5 * kSecond}, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        connect(VideoType(MEDIASUBTYPE_RGB32, 32, kWidth, -kHeight));
        ASSERT_EQ(m_bridge->SetTimeRange(5 * kSecond, 8 * kSecond), S_OK);
        if (c.advance) {
            ASSERT_EQ(m_bridge->Advance(c.advance, 0), S_OK);
        }
        ASSERT_EQ(m_bridge->ConnectCompleted(), S_OK);
        run();
        std::vector<HRESULT> results;
        std::thread decoder([&] {
            for (size_t k = 0; k < c.frame_starts.size(); ++k) {
                const HRESULT hr =
                    m_source->pin().send(c.frame_starts[k], c.frame_starts[k] + kSecond, static_cast<BYTE>(k));
                results.push_back(hr);
                if (hr != S_OK)
                    return;
            }
        });
        // Album 6 s is clip second 1: the frame [0, 1 s) of the window ends there and is shown.
        ASSERT_EQ(m_bridge->SetTime(6 * kSecond), S_OK);
        ASSERT_EQ(m_bridge->WaitForTime(6 * kSecond), S_OK);
        EXPECT_EQ(shownFrame(), c.first_shown);
        // Album 7.5 s passes the next frame; the one after reaches the window's end and stops the clip, which
        // may happen before SetTime returns (then E_ABORT).
        m_bridge->SetTime(7 * kSecond + kSecond / 2);
        decoder.join();
        EXPECT_EQ(results.back(), S_FALSE);
        EXPECT_EQ(shownFrame(), c.last_shown);
        EXPECT_EQ(m_bridge->WaitForTime(8 * kSecond), E_ABORT);
        EXPECT_EQ(m_end->ends(), std::vector<int>{7});
        restart();
    }
}

// Times of a hostile project file (a clip window from a start before the clip, -5, to 2^63-1) saturate instead of
// overflowing, and the clip shows in turn from its first frame.
TEST_F(VideoBridge, ExtremeWindowTimesSaturateAndTheClipStillShows)
{
    constexpr REFERENCE_TIME kLatest = std::numeric_limits<REFERENCE_TIME>::max();
    constexpr REFERENCE_TIME kEarliest = std::numeric_limits<REFERENCE_TIME>::min();
    struct Case {
        const char* name;
        REFERENCE_TIME start, stop, advance, until;
    };
    const Case cases[] = {
        {"media start -5, stop 2^63-1", 0, kLatest, -5, kLatest},
        {"window from the earliest time", kEarliest, kLatest, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        connect(VideoType(MEDIASUBTYPE_RGB32, 32, kWidth, -kHeight));
        ASSERT_EQ(m_bridge->SetTimeRange(c.start, c.stop), S_OK);
        ASSERT_EQ(m_bridge->Advance(c.advance, c.until), S_OK);
        ASSERT_EQ(m_bridge->ConnectCompleted(), S_OK);
        run();
        std::thread decoder([&] {
            for (int k = 0; k < 3; ++k) {
                if (m_source->pin().send(k * kFrame, (k + 1) * kFrame, static_cast<BYTE>(k)) != S_OK)
                    return;
            }
        });
        const REFERENCE_TIME album = AddReferenceTimes(c.start, kFrame);
        ASSERT_EQ(m_bridge->SetTime(album), S_OK);
        ASSERT_EQ(m_bridge->WaitForTime(album), S_OK);
        EXPECT_EQ(shownFrame(), 0);
        EXPECT_TRUE(m_end->ends().empty()) << "the window does not end at its first frame";
        m_bridge->StopBridge();
        decoder.join();
        restart();
    }
}

// The graph's thread stops or pauses the clip graph while the decoder waits for its turn and the frame
// source waits for a frame: both return.
TEST_F(VideoBridge, StopAndPauseFromRunningReleaseTheDecoderAndTheFrameSource)
{
    for (const bool pause : {false, true}) {
        SCOPED_TRACE(pause ? "pause" : "stop");
        connect(VideoType(MEDIASUBTYPE_RGB32, 32, kWidth, -kHeight));
        ASSERT_EQ(m_bridge->ConnectCompleted(), S_OK);
        run();
        HRESULT decoded = E_FAIL;
        HRESULT waited = E_FAIL;
        std::thread decoder([&] { decoded = m_source->pin().send(0, kFrame, 0); });
        std::thread frame_source([&] { waited = m_bridge->WaitForTime(kFrame); });
        ASSERT_EQ(pause ? m_filter->Pause() : m_filter->Stop(), S_OK);
        decoder.join();
        frame_source.join();
        // S_FALSE from the stopped bridge, or (when the stop came first) no buffer from the decommitted
        // allocator: never a frame taken.
        EXPECT_NE(decoded, S_OK);
        EXPECT_EQ(waited, E_ABORT);
        EXPECT_EQ(m_end->ends(), std::vector<int>{7});
        restart();
    }
}

TEST_F(VideoBridge, ConvertsEachRgbLayoutIntoTopDownThirtyTwoBitRows)
{
    struct Case {
        const char* name;
        GUID subtype;
        WORD bits;
        LONG height; // negative: top-down
        BYTE fill;
        DWORD expected; // B, G, R, A of every pixel, as a little-endian word
    };
    const Case cases[] = {
        {"RGB32 top-down", MEDIASUBTYPE_RGB32, 32, -kHeight, 0x12, 0xFF121212},
        {"RGB32 bottom-up", MEDIASUBTYPE_RGB32, 32, kHeight, 0x34, 0xFF343434},
        {"RGB24", MEDIASUBTYPE_RGB24, 24, kHeight, 0x56, 0xFF565656},
        // 0x5656: blue 10110, green 110010, red 01010 widened by repeating their top bits.
        {"RGB565", MEDIASUBTYPE_RGB565, 16, kHeight, 0x56, 0xFF52CBB5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        connect(VideoType(c.subtype, c.bits, kWidth, c.height));
        ASSERT_EQ(m_bridge->ConnectCompleted(), S_OK);
        run();
        std::thread decoder([&] { m_source->pin().send(0, kFrame, c.fill); });
        ASSERT_EQ(m_bridge->SetTime(kFrame), S_OK);
        ASSERT_EQ(m_bridge->WaitForTime(kFrame), S_OK);
        CBitMapEx* bitmap = m_bridge->GetBitmap();
        ASSERT_EQ(bitmap->Width(), kWidth);
        ASSERT_EQ(bitmap->Height(), kHeight);
        for (int i = 0; i < kWidth * kHeight; ++i) {
            DWORD pixel = 0;
            std::memcpy(&pixel, bitmap->Bits() + i * 4, 4);
            EXPECT_EQ(pixel, c.expected) << "pixel " << i;
        }
        m_bridge->StopBridge();
        decoder.join();
        restart();
    }
}

TEST_F(VideoBridge, ConvertsYuvFramesWithTheBitmapLibrarysConverter)
{
    // Packed 4:2:2: Y0 U Y1 V for each pair of pixels, rows of 8 bytes.
    const BYTE frame[16] = {16, 128, 235, 128, 81, 90, 145, 240, 41, 240, 170, 110, 128, 128, 128, 128};
    connect(VideoType(MEDIASUBTYPE_YUY2, 16, kWidth, kHeight));
    ASSERT_EQ(m_bridge->ConnectCompleted(), S_OK);
    run();
    std::thread decoder([&] { m_source->pin().sendBytes(0, kFrame, frame, sizeof(frame)); });
    ASSERT_EQ(m_bridge->SetTime(kFrame), S_OK);
    ASSERT_EQ(m_bridge->WaitForTime(kFrame), S_OK);
    BYTE expected[kWidth * kHeight * 4] = {};
    GetYuv2RgbFunction(MEDIASUBTYPE_YUY2)(expected, frame, kWidth, kHeight);
    EXPECT_EQ(std::memcmp(m_bridge->GetBitmap()->Bits(), expected, sizeof(expected)), 0);
    m_bridge->StopBridge();
    decoder.join();
}

// A bottom-up frame keeps its picture upright: its last row in memory is the picture's first.
TEST_F(VideoBridge, TurnsBottomUpRowsUpright)
{
    connect(VideoType(MEDIASUBTYPE_RGB32, 32, 1, 2));
    ASSERT_EQ(m_bridge->ConnectCompleted(), S_OK);
    run();
    // Memory row 0 is the picture's bottom row.
    const BYTE rows[8] = {1, 1, 1, 0, 2, 2, 2, 0};
    std::thread decoder([&] { m_source->pin().sendBytes(0, kFrame, rows, sizeof(rows)); });
    ASSERT_EQ(m_bridge->SetTime(kFrame), S_OK);
    ASSERT_EQ(m_bridge->WaitForTime(kFrame), S_OK);
    const BYTE* bits = m_bridge->GetBitmap()->Bits();
    EXPECT_EQ(bits[0], 2);
    EXPECT_EQ(bits[4], 1);
    m_bridge->StopBridge();
    decoder.join();
}

TEST_F(VideoBridge, RefusesAFrameWithoutHeightAndASampleShorterThanAFrame)
{
    connect(VideoType(MEDIASUBTYPE_RGB32, 32, kWidth, 0));
    TakeLogLines();
    EXPECT_EQ(m_bridge->ConnectCompleted(), E_FAIL);
    EXPECT_EQ(TakeLogLines(), std::vector<std::string>{"FAILD(2) to Create Bitmap !!"});
    restart();

    connect(VideoType(MEDIASUBTYPE_RGB32, 32, kWidth, -kHeight));
    ASSERT_EQ(m_bridge->ConnectCompleted(), S_OK);
    run();
    HRESULT decoded = S_OK;
    std::thread decoder([&] { decoded = m_source->pin().send(0, kFrame, 9, kWidth * kHeight * 4 - 1); });
    // The decoder may be refused before the frame source asks for the time: then the clip has ended already.
    const HRESULT asked = m_bridge->SetTime(kFrame);
    EXPECT_TRUE(asked == S_OK || asked == E_ABORT) << asked;
    // The short frame is refused and ends the clip rather than leaving the frame source waiting.
    EXPECT_EQ(m_bridge->WaitForTime(kFrame), E_ABORT);
    decoder.join();
    EXPECT_EQ(decoded, E_INVALIDARG);
}

TEST_F(VideoBridge, AnswersTheConnecterWithThePinTheDecoderAndTheConnectionType)
{
    connect(VideoType(MEDIASUBTYPE_RGB24, 24, kWidth, kHeight));
    IVideoConnecter* connecter = nullptr;
    ASSERT_EQ(m_bridge->QueryInterface(IID_IVideoConnecter, reinterpret_cast<void**>(&connecter)), S_OK);
    ASSERT_TRUE(connecter);
    EXPECT_EQ(connecter->GetPin(), m_bridge->GetFilterPin());
    EXPECT_EQ(connecter->GetConnectedPin(), static_cast<IPin*>(&m_source->pin()));
    ASSERT_TRUE(connecter->GetMediaType());
    EXPECT_EQ(connecter->GetMediaType()->subtype, MEDIASUBTYPE_RGB24);
}

} // namespace
