// The audio renderer on the sound system's silent driver (the tests run with SDL_AUDIODRIVER=dummy), fed
// 100 ms blocks of PCM by a source whose thread pushes them with their times.
#include "Eventually.h"
#include "ManualClock.h"
#include <platform/testing/GraphFixture.h>
#include <platform/testing/PcmSource.h>

#include <platform/dshow/renderers/AudioOutput.h>
#include <platform/dshow/renderers/CAudioRenderer.h>

#include <cstring>

namespace {

// Starts each test with the renderer in the graph and the graph on a manual clock, so a block's
// due time comes when the test moves the clock. connectSource is left to the tests, because the
// number of blocks differs between them.
class AudioRendererTest : public GraphFixture {
protected:
    void SetUp() override
    {
        GraphFixture::SetUp();
        HRESULT hr = S_OK;
        // CreateInstance takes no outer object here and reports failure through hr. hr starts as
        // S_OK, so the check below catches a failure written into it.
        m_renderer = static_cast<CAudioRenderer*>(CAudioRenderer::CreateInstance(nullptr, &hr));
        ASSERT_EQ(hr, S_OK);
        add(m_renderer, u"Audio Renderer");
        m_clock = ComPtr<ManualClock>(new ManualClock);
        ASSERT_EQ(m_graph.as<IMediaFilter>(IID_IMediaFilter)->SetSyncSource(m_clock.get()), S_OK);
    }

    void connectSource(int block_count)
    {
        m_source = add(new PcmSource(block_count), u"Source");
        ASSERT_EQ(m_graph->ConnectDirect(pinOf(m_source), pinOf(m_renderer), nullptr), S_OK);
    }

    // Both filter pointers are plain and hold no reference, so they are good only while something
    // else, such as the graph, keeps the filters alive.
    CAudioRenderer* m_renderer = nullptr;
    PcmSource* m_source = nullptr;
    ComPtr<ManualClock> m_clock;
};

TEST_F(AudioRendererTest, HandsTheSoundToTheDeviceOnTheClockAndTheDevicePlaysItAll)
{
    constexpr int kBlocks = 10;
    connectSource(kBlocks);
    // Blocks due within the render-ahead time of the clock go to the device at once.
    constexpr int kAhead = static_cast<int>(CAudioRenderer::kRenderAhead / kBlockTime);
    ASSERT_EQ(m_control->Run(), S_OK);
    // At clock time block * kBlockTime the blocks up to number block + kAhead are due, which makes
    // block + kAhead + 1 of them. If kAhead were 2, the first turn would expect 3 blocks and the
    // last, block 7, all 10. The loop stops there, as a later turn would expect more than the
    // source has.
    for (int block = 0; block + kAhead < kBlocks; ++block) {
        SCOPED_TRACE(block);
        m_clock->SetTime(block * kBlockTime);
        const ULONGLONG handed = static_cast<ULONGLONG>(block + kAhead + 1) * kBlockBytes;
        // Waiting with >= ends the wait on an overshoot too, so the exact comparison below reports
        // it at once instead of the wait running out.
        ASSERT_TRUE(eventually([&] { return m_renderer->RenderedBytes() >= handed; }));
        // The next block is not due yet.
        EXPECT_EQ(m_renderer->RenderedBytes(), handed);
    }
    // The clock goes to the start of the last block, 900 ms, not to its end at 1 s. The gap
    // between the two is what shows that completion waits for the sound's end and not for the last
    // delivery.
    m_clock->SetTime((kBlocks - 1) * kBlockTime);
    ASSERT_TRUE(eventually([&] { return m_source->ending(); }));
    EXPECT_EQ(m_renderer->RenderedBytes(), static_cast<ULONGLONG>(kBlocks) * kBlockBytes);
    // All of it is queued, but the last block plays until the end of its time: the stream has not ended yet.
    LONG code = 0;
    // A timeout of 0 makes this a poll: E_ABORT says the graph has not completed yet.
    EXPECT_EQ(m_events->WaitForCompletion(0, &code), E_ABORT);
    m_clock->SetTime(kBlocks * kBlockTime);
    EXPECT_EQ(m_events->WaitForCompletion(20000, &code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    // The silent driver takes the queue at the sound's own rate, all of it.
    EXPECT_TRUE(eventually([&] { return m_renderer->QueuedBytes() == 0; }));
}

TEST_F(AudioRendererTest, PauseHoldsTheFirstBlockAndStopDropsTheQueue)
{
    connectSource(10);
    const HRESULT paused = m_control->Pause();
    // S_FALSE means the pause is still under way. GetState with INFINITE then waits until the
    // renderer has its first block.
    ASSERT_TRUE(paused == S_OK || paused == S_FALSE);
    OAFilterState state;
    ASSERT_EQ(m_control->GetState(INFINITE, &state), S_OK);
    // The first block waits as the poster; nothing reaches the device before the graph runs.
    EXPECT_EQ(m_renderer->RenderedBytes(), 0u);

    ASSERT_EQ(m_control->Run(), S_OK);
    // The clock stays at 0 in this test, so three blocks can arrive only if those starting at 0,
    // 100 and 200 ms all lie within the render-ahead time.
    ASSERT_TRUE(eventually([&] { return m_renderer->RenderedBytes() >= 3u * kBlockBytes; }));
    const HRESULT paused_again = m_control->Pause();
    ASSERT_TRUE(paused_again == S_OK || paused_again == S_FALSE);
    ASSERT_EQ(m_control->Stop(), S_OK);
    // Checked without waiting: the queue has to be empty by the time Stop returns, not some time
    // after it.
    EXPECT_EQ(m_renderer->QueuedBytes(), 0u);
}

TEST_F(AudioRendererTest, VolumeThroughTheGraphStaysInItsRange)
{
    connectSource(1);
    // The single-file player reaches the renderer through the graph.
    ComPtr<IBasicAudio> audio = m_graph.as<IBasicAudio>(IID_IBasicAudio);
    ASSERT_TRUE(audio);
    LONG volume = -1;
    ASSERT_EQ(audio->get_Volume(&volume), S_OK);
    EXPECT_EQ(volume, 0);
    struct Case {
        LONG volume;
        HRESULT expected;
        LONG then;
    };
    // The order matters, since a refused value must leave the one before it in place. The 0
    // expected after 1 and after -10001 is the 0 set by the third case.
    const Case cases[] = {
        {-2500, S_OK, -2500}, {-10000, S_OK, -10000}, {0, S_OK, 0}, {1, E_INVALIDARG, 0}, {-10001, E_INVALIDARG, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        EXPECT_EQ(audio->put_Volume(c.volume), c.expected);
        ASSERT_EQ(audio->get_Volume(&volume), S_OK);
        EXPECT_EQ(volume, c.then);
    }
}

TEST(AudioVolume, ScalesSamplesByDecibels)
{
    struct Case {
        const char* name;
        WORD bits;
        int32_t sample;
        LONG volume;
        int32_t expected;
    };
    // Volume is in hundredths of a decibel, so the factor is 10^(volume / 2000): -2000 gives 0.1
    // and turns 10000 into 1000. At -602 the factor is about 0.50003, and -20000 becomes about
    // -10000.7, which must round to -10001 and not be cut to -10000. 8-bit samples are unsigned
    // around 128: 228 is 100 above the middle, 10 after scaling, hence 138, and silence is 128
    // rather than 0.
    const Case cases[] = {
        {"16-bit full", 16, 10000, 0, 10000},
        {"16-bit -20 dB", 16, 10000, -2000, 1000},
        {"16-bit -6 dB", 16, -20000, -602, -10001},
        {"16-bit silent", 16, -20000, -10000, 0},
        {"32-bit -20 dB", 32, 1 << 30, -2000, 107374182},
        {"8-bit -20 dB", 8, 228, -2000, 138},
        {"8-bit silent", 8, 20, -10000, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BYTE pcm[4] = {};
        if (c.bits == 8)
            pcm[0] = static_cast<BYTE>(c.sample);
        else if (c.bits == 16) {
            const auto value = static_cast<int16_t>(c.sample);
            std::memcpy(pcm, &value, sizeof value);
        } else
            std::memcpy(pcm, &c.sample, sizeof c.sample);
        // The buffer holds a single sample, so its length in bytes is bits / 8: 1, 2 or 4.
        ApplyVolume(pcm, c.bits / 8, c.bits, c.volume);
        int32_t result = 0;
        if (c.bits == 8)
            result = pcm[0];
        else if (c.bits == 16) {
            int16_t value;
            std::memcpy(&value, pcm, sizeof value);
            result = value;
        } else
            std::memcpy(&result, pcm, sizeof result);
        EXPECT_EQ(result, c.expected);
    }
}

TEST_F(AudioRendererTest, AcceptsOnlyPcmItCanPlay)
{
    struct Case {
        const char* name;
        WORD bits;
        WORD channels;
        WORD tag;
        HRESULT expected;
    };
    // The float case has an ordinary size and channel count, so its format tag is what must get it
    // refused. 32-bit samples taken as integers would turn float sound into noise.
    const Case cases[] = {
        {"16-bit stereo", 16, 2, WAVE_FORMAT_PCM, S_OK},
        {"8-bit mono", 8, 1, WAVE_FORMAT_PCM, S_OK},
        {"24-bit", 24, 2, WAVE_FORMAT_PCM, S_FALSE},
        {"no channels", 16, 0, WAVE_FORMAT_PCM, S_FALSE},
        {"float", 32, 2, 3, S_FALSE},
    };
    IPin* input = pinOf(m_renderer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CMediaType type = pcmType(c.bits, c.channels, c.tag);
        // QueryAccept asks without connecting, so one pin can serve all the cases. A refusal is
        // S_FALSE, which SUCCEEDED would take for a yes, hence the comparison with the exact code.
        EXPECT_EQ(input->QueryAccept(&type), c.expected);
    }
}

} // namespace
