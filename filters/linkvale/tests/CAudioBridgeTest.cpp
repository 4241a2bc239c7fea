// The audio bridge between a decoder's streaming thread (here the test's own threads calling the pin) and the
// frame source's audio sink (here a recording sink): the start gate, and what passes through it unchanged.
#include <filters/linkvale/CAudioBridge.h>
#include <filters/linkvale/tests/LogLines.h>
#include <platform/dshow/DShow.h>
#include <platform/testing/SampleSource.h>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The frame source's side: records what the bridge hands on, in order.
class RecordingSink : public CUnknown, public IAudioComplex {
public:
    RecordingSink() : CUnknown("RecordingSink", nullptr) {}

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IAudioComplex)
            return GetInterface(static_cast<IAudioComplex*>(this), object);
        return CUnknown::NonDelegatingQueryInterface(iid, object);
    }

    STDMETHODIMP_(void) Attach(IAudioBridge*) override {}
    STDMETHODIMP GetAllocator(IMemAllocator**) override { return VFW_E_NO_ALLOCATOR; }
    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES*) override { return E_NOTIMPL; }
    STDMETHODIMP NotifyAllocator(IMemAllocator*, BOOL) override { return S_OK; }
    STDMETHODIMP BeginFlush() override { return record("BeginFlush"); }
    STDMETHODIMP EndFlush() override { return record("EndFlush"); }
    STDMETHODIMP EndOfStream() override { return record("EndOfStream"); }
    STDMETHODIMP NewSegment(LONGLONG start, LONGLONG stop, double rate) override
    {
        return record("NewSegment " + std::to_string(start) + " " + std::to_string(stop) + " " +
                      std::to_string(static_cast<int>(rate * 100)));
    }
    STDMETHODIMP Receive(IMediaSample* sample) override
    {
        REFERENCE_TIME start = 0;
        REFERENCE_TIME stop = 0;
        sample->GetTime(&start, &stop);
        record("Receive " + std::to_string(start) + " " + std::to_string(stop));
        return m_receive_result;
    }
    STDMETHODIMP_(void) Reset() override {}

    std::vector<std::string> calls()
    {
        std::lock_guard guard(m_lock);
        return m_calls;
    }
    void failReceiveWith(HRESULT hr) { m_receive_result = hr; }

private:
    HRESULT record(std::string call)
    {
        std::lock_guard guard(m_lock);
        m_calls.push_back(std::move(call));
        return S_OK;
    }

    std::mutex m_lock;
    std::vector<std::string> m_calls;
    HRESULT m_receive_result = S_OK;
};

class AudioBridge : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        HRESULT hr = S_OK;
        CUnknown* object = CAudioBridge::CreateInstance(nullptr, &hr);
        ASSERT_TRUE(object);
        ASSERT_EQ(object->NonDelegatingQueryInterface(IID_IAudioBridge, m_bridge.putVoid()), S_OK);
        m_filter = m_bridge.as<IBaseFilter>(IID_IBaseFilter);
        m_input = ComPtr<IPin>(m_bridge->GetFilterPin()).as<IMemInputPin>(IID_IMemInputPin);
        ASSERT_TRUE(m_filter && m_input);
        m_sink->NonDelegatingAddRef();
        ASSERT_EQ(m_bridge->SetBridge(m_sink), S_OK);
        m_bridge->SetLogCallback(RecordLogLine);

        // The decoder's PCM; the sink offers no allocator, so the decoder brings its own.
        CMediaType type;
        type.SetType(&MEDIATYPE_Audio);
        type.SetSubtype(&MEDIASUBTYPE_PCM);
        type.SetFormatType(&FORMAT_WaveFormatEx);
        *reinterpret_cast<WAVEFORMATEX*>(type.AllocFormatBuffer(sizeof(WAVEFORMATEX))) =
            WAVEFORMATEX{WAVE_FORMAT_PCM, 2, 48000, 192000, 4, 16, 0};
        m_source = ComPtr<SampleSource>(new SampleSource(type, 4096));
        ASSERT_EQ(m_source->pin().Connect(pin(), &type), S_OK);
        TakeLogLines();
    }
    void TearDown() override
    {
        m_source->Stop();
        m_filter->Stop();
        m_source->pin().Disconnect();
        pin()->Disconnect();
        m_bridge->SetLogCallback(nullptr);
        m_input = nullptr;
        m_filter = nullptr;
        m_bridge = nullptr;
        m_source = nullptr;
        m_sink->NonDelegatingRelease();
        CoUninitialize();
    }

    IPin* pin() { return m_bridge->GetFilterPin(); }

    void run()
    {
        ASSERT_EQ(m_filter->Run(0), S_OK);
        ASSERT_EQ(m_source->Run(0), S_OK);
    }
    // The decoder hands over a sample of [start, stop) on the calling thread.
    HRESULT deliver(REFERENCE_TIME start, REFERENCE_TIME stop) { return m_source->pin().send(start, stop, 0); }

    RecordingSink* m_sink = new RecordingSink;
    ComPtr<IAudioBridge> m_bridge;
    ComPtr<IBaseFilter> m_filter;
    ComPtr<IMemInputPin> m_input;
    ComPtr<SampleSource> m_source; // counted: the connection adds and drops references
};

// Samples for ReceiveMultiple: the decoder's allocator holds one at a time, these come from a pool of the test.
class SamplePool {
public:
    SamplePool()
    {
        HRESULT hr = S_OK;
        m_allocator = ComPtr<IMemAllocator>(new CMemAllocator("SamplePool", nullptr, &hr));
        ALLOCATOR_PROPERTIES request{4, 64, 1, 0};
        ALLOCATOR_PROPERTIES actual{};
        m_allocator->SetProperties(&request, &actual);
        m_allocator->Commit();
    }
    ~SamplePool() { m_allocator->Decommit(); }

    // Hands `pin` the two samples [start, middle) and [middle, stop) in one call: its answer.
    HRESULT receivePair(IMemInputPin* pin, REFERENCE_TIME start, REFERENCE_TIME middle, REFERENCE_TIME stop,
                        LONG* processed)
    {
        const ComPtr<IMediaSample> first = at(start, middle);
        const ComPtr<IMediaSample> second = at(middle, stop);
        IMediaSample* batch[] = {first.get(), second.get()};
        return pin->ReceiveMultiple(batch, 2, processed);
    }

private:
    ComPtr<IMediaSample> at(REFERENCE_TIME start, REFERENCE_TIME stop)
    {
        ComPtr<IMediaSample> sample;
        EXPECT_EQ(m_allocator->GetBuffer(sample.put(), nullptr, nullptr, 0), S_OK);
        if (sample)
            sample->SetTime(&start, &stop);
        return sample;
    }

    ComPtr<IMemAllocator> m_allocator;
};

TEST_F(AudioBridge, StartFailsUnlessTheFilterRunsAndThenTheGateStaysClosed)
{
    EXPECT_EQ(m_bridge->Start(), E_FAIL);
    ASSERT_EQ(m_filter->Pause(), S_OK);
    EXPECT_EQ(m_bridge->Start(), E_FAIL);
    EXPECT_EQ(TakeLogLines(), (std::vector<std::string>{"AudioBridge: ** NOT ** Running ** !!! ",
                                                        "AudioBridge: ** NOT ** Running ** !!! "}));

    // Nothing got through: the sample waits until the frame source starts.
    run();
    std::thread decoder([&] { EXPECT_EQ(deliver(0, 10), S_OK); });
    EXPECT_TRUE(m_sink->calls().empty());
    ASSERT_EQ(m_bridge->Start(), S_OK);
    decoder.join();
    EXPECT_EQ(m_sink->calls(), std::vector<std::string>{"Receive 0 10"});
}

TEST_F(AudioBridge, HeldSamplesPassWithTheirExactTimesOnceStartedAndLaterOnesStraightThrough)
{
    run();
    // The segment is not held: the decoder announces it before its first sample.
    EXPECT_EQ(pin()->NewSegment(0, 50000000, 1.0), S_OK);
    std::thread decoder([&] { EXPECT_EQ(deliver(0, 213333), S_OK); });
    ASSERT_EQ(m_bridge->Start(), S_OK);
    decoder.join();

    SamplePool pool;
    LONG processed = -1;
    EXPECT_EQ(pool.receivePair(m_input.get(), 213333, 426666, 640000, &processed), S_OK);
    EXPECT_EQ(processed, 2);
    EXPECT_EQ(pin()->BeginFlush(), S_OK);
    EXPECT_EQ(pin()->EndFlush(), S_OK);
    EXPECT_EQ(pin()->EndOfStream(), S_OK);
    EXPECT_EQ(m_sink->calls(),
              (std::vector<std::string>{"NewSegment 0 50000000 100", "Receive 0 213333", "Receive 213333 426666",
                                        "Receive 426666 640000", "BeginFlush", "EndFlush", "EndOfStream"}));
}

TEST_F(AudioBridge, StartBeforeAnySampleWaitedIsReportedButOpensTheGate)
{
    run();
    ASSERT_EQ(m_bridge->Start(), S_OK);
    EXPECT_EQ(TakeLogLines(), std::vector<std::string>{"Warnning: m_Receive=0 !!! "});
    EXPECT_EQ(deliver(5, 6), S_OK);
    EXPECT_EQ(m_sink->calls(), std::vector<std::string>{"Receive 5 6"});
}

// The frame source never started (its graph failed): stopping the audio graph must not leave the decoder
// blocked at the gate, or the graph's Stop would wait for its streaming thread for ever.
TEST_F(AudioBridge, StoppingTheAudioGraphReleasesAHeldDecoder)
{
    run();
    std::thread decoder([&] { deliver(0, 10); });
    ASSERT_EQ(m_filter->Stop(), S_OK);
    decoder.join();
    EXPECT_EQ(pin()->EndOfStream(), S_OK);
    EXPECT_EQ(TakeLogLines(), std::vector<std::string>{"CAudioBridgeInputPin::EndOfStream : The Stream NOT Begin !!"});
}

TEST_F(AudioBridge, PassesOnlyTheFirstEndOfStream)
{
    run();
    ASSERT_EQ(m_bridge->Start(), S_OK);
    TakeLogLines();
    EXPECT_EQ(pin()->EndOfStream(), S_OK);
    EXPECT_EQ(pin()->EndOfStream(), S_OK);
    EXPECT_EQ(m_sink->calls(), std::vector<std::string>{"EndOfStream"});
    EXPECT_EQ(TakeLogLines(), (std::vector<std::string>{"CAudioBridgeInputPin::EndOfStream : The Stream NOT Begin !!",
                                                        "CAudioBridgeInputPin::EndOfStream : The Stream Is End !!."}));
}

TEST_F(AudioBridge, ReceiveMultipleStopsAtTheFirstSampleTheSinkDoesNotTake)
{
    run();
    ASSERT_EQ(m_bridge->Start(), S_OK);
    m_sink->failReceiveWith(S_FALSE);
    SamplePool pool;
    LONG processed = -1;
    EXPECT_EQ(pool.receivePair(m_input.get(), 0, 1, 2, &processed), S_FALSE);
    EXPECT_EQ(processed, 0);
    EXPECT_EQ(m_sink->calls(), std::vector<std::string>{"Receive 0 1"});
}

} // namespace
