/*
 * Drives CAudioAllocator's sample pool through properties, commit, buffers and silence. Each test
 * gets a fresh allocator from the fixture and checks addresses against the start of the pool, read
 * from sample 0. The sizes tie together: 8 slices of 1638400 bytes make the 13107200 bytes that
 * one silence may span. Properties are set before Commit; buffers and silence are asked for after
 * it.
 */
#include <outside/quorrel/CAudioAllocator.h>

#include <platform/com/ComPtr.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

class AudioAllocator : public ::testing::Test {
protected:
    static BYTE* pointerOf(IMediaSample* sample)
    {
        BYTE* data = nullptr;
        EXPECT_EQ(sample->GetPointer(&data), S_OK);
        return data;
    }

    // Every buffer the pool gives, in the order given; they are all out until the vector goes.
    std::vector<ComPtr<IMediaSample>> takeAll()
    {
        // The copies in the vector keep their references, so no buffer returns to the pool while
        // the loop runs. AM_GBF_NOWAIT makes the call on an empty pool fail, which ends the loop;
        // a waiting call would block on buffers this same thread holds.
        std::vector<ComPtr<IMediaSample>> taken;
        ComPtr<IMediaSample> sample;
        while (m_allocator.GetBuffer(sample.put(), nullptr, nullptr, AM_GBF_NOWAIT) == S_OK)
            taken.push_back(sample);
        return taken;
    }

    BYTE* pool() const { return pointerOf(m_allocator.Sample(0)); }

    CAudioAllocator m_allocator{nullptr};
};

TEST_F(AudioAllocator, CutsItsPoolIntoEightBuffersWhateverIsAsked)
{
    // Asks for 2 buffers of 4096 bytes, alignment 16 and prefix 8; none of the four values comes
    // back in actual.
    ALLOCATOR_PROPERTIES request{2, 4096, 16, 8};
    ALLOCATOR_PROPERTIES actual{};
    ASSERT_EQ(m_allocator.SetProperties(&request, &actual), S_OK);
    EXPECT_EQ(actual.cBuffers, 8);
    EXPECT_EQ(actual.cbBuffer, 1638400);
    EXPECT_EQ(actual.cbAlign, 1);
    EXPECT_EQ(actual.cbPrefix, 0);

    // Slices lie end to end, so sample 2 starts at byte 3276800. Samples from 8 on exist but carry
    // no memory until something lends them some.
    for (int i = 0; i < CAudioAllocator::kSampleCount; ++i) {
        SCOPED_TRACE(i);
        CGeneralSample* sample = m_allocator.Sample(i);
        ASSERT_NE(sample, nullptr);
        if (i < 8) {
            EXPECT_EQ(pointerOf(sample), pool() + i * 1638400);
            EXPECT_EQ(sample->GetSize(), 1638400);
        } else {
            EXPECT_EQ(pointerOf(sample), nullptr);
            EXPECT_EQ(sample->GetSize(), 0);
        }
    }
    EXPECT_EQ(m_allocator.Sample(50), nullptr);
    EXPECT_EQ(m_allocator.Sample(-1), nullptr);

    ASSERT_EQ(m_allocator.Commit(), S_OK);
    std::vector<ComPtr<IMediaSample>> taken = takeAll();
    ASSERT_EQ(taken.size(), 8u);
    std::set<BYTE*> slices;
    for (const ComPtr<IMediaSample>& sample : taken)
        slices.insert(pointerOf(sample.get()));
    EXPECT_EQ(slices.size(), 8u);
    EXPECT_EQ(*slices.begin(), pool());
    EXPECT_EQ(m_allocator.SetProperties(&request, &actual), VFW_E_ALREADY_COMMITTED);
}

TEST_F(AudioAllocator, SilenceOfMoreThanOneBufferIsOneZeroedSampleOverThePool)
{
    // Dirties the first slice, then gives it back at the end of the block, so the zeros found
    // later must have been written by GetSilence.
    ASSERT_EQ(m_allocator.Commit(), S_OK);
    {
        ComPtr<IMediaSample> music;
        ASSERT_EQ(m_allocator.GetBuffer(music.put(), nullptr, nullptr, 0), S_OK);
        std::fill_n(pointerOf(music.get()), 1638400, BYTE{0x5A});
    }
    struct Case {
        const char* name;
        LONG length;
    };
    // 10 s x 48000 frames x 4 bytes is 1920000, more than one slice of 1638400.
    for (const Case& c : {Case{"10 s at 48 kHz stereo", 1920000}, Case{"the whole pool", 13107200}, Case{"4", 4}}) {
        SCOPED_TRACE(c.name);
        ComPtr<IMediaSample> silence;
        ASSERT_EQ(m_allocator.GetSilence(c.length, silence.put()), S_OK);
        BYTE* data = pointerOf(silence.get());
        EXPECT_EQ(data, pool());
        EXPECT_EQ(silence->GetSize(), c.length);
        EXPECT_EQ(silence->GetActualDataLength(), c.length);
        EXPECT_TRUE(std::all_of(data, data + c.length, [](BYTE b) { return b == 0; }));
    }
    // Back in the pool, each sample has its own slice again.
    std::set<BYTE*> slices;
    for (const ComPtr<IMediaSample>& sample : takeAll()) {
        slices.insert(pointerOf(sample.get()));
        EXPECT_EQ(sample->GetSize(), 1638400);
    }
    EXPECT_EQ(slices.size(), 8u);
}

TEST_F(AudioAllocator, RefusesSilenceItCannotGive)
{
    // A non-null start value shows that the failing call itself writes null.
    IMediaSample* sample = reinterpret_cast<IMediaSample*>(1);
    EXPECT_EQ(m_allocator.GetSilence(4, &sample), VFW_E_NOT_COMMITTED);
    EXPECT_EQ(sample, nullptr);
    ASSERT_EQ(m_allocator.Commit(), S_OK);
    // 13107201 is one byte more than the pool holds.
    for (LONG length : {0, -4, 13107201}) {
        SCOPED_TRACE(length);
        EXPECT_EQ(m_allocator.GetSilence(length, &sample), E_INVALIDARG);
    }
    EXPECT_EQ(m_allocator.GetSilence(4, nullptr), E_POINTER);
}

} // namespace
