/*
 * Checks an allocator that hands out a single media sample over memory its caller owns. Control
 * runs from SetPointer, which names the memory, through Commit to GetBuffer, and the tests also
 * leave a step out or repeat it to see which error comes back. The fixture's allocator has no
 * owner pin; where a case needs a fresh state or an owner, the test builds its own. Samples must
 * be released before the next can be taken, so scopes and resets in the tests are part of what
 * they check.
 */
#include <outside/quorrel/CVideoAllocator.h>

#include "OwnerPin.h"

#include <platform/com/ComPtr.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

class VideoAllocator : public ::testing::Test {
protected:
    // Takes the one sample, which must be free.
    ComPtr<IMediaSample> take()
    {
        ComPtr<IMediaSample> sample;
        // With AM_GBF_NOWAIT a sample that is still out fails the test at once; without the flag
        // the call would wait for its return and hang.
        EXPECT_EQ(m_allocator.GetBuffer(sample.put(), nullptr, nullptr, AM_GBF_NOWAIT), S_OK);
        return sample;
    }

    CVideoAllocator m_allocator{nullptr};
    // 64 pixels of 4 bytes make the 256 bytes that the size checks expect.
    std::vector<BYTE> m_pixels = std::vector<BYTE>(64 * 4, 0x11);
};

TEST_F(VideoAllocator, HandsOutTheCallersMemoryWithoutCopying)
{
    ASSERT_EQ(m_allocator.SetPointer(m_pixels.data(), static_cast<LONG>(m_pixels.size())), S_OK);
    ASSERT_EQ(m_allocator.Commit(), S_OK);
    {
        // The inner scope gives the sample back at its end, so that take() finds it free again
        // below.
        ComPtr<IMediaSample> sample = take();
        BYTE* data = nullptr;
        ASSERT_EQ(sample->GetPointer(&data), S_OK);
        EXPECT_EQ(data, m_pixels.data());
        EXPECT_EQ(sample->GetSize(), 256);
        data[5] = 0x99;
        EXPECT_EQ(m_pixels[5], 0x99) << "what a filter writes into the sample is the caller's pixel";
    }
    // Other memory, for instance a bitmap of another size, is what the next sample shows.
    std::vector<BYTE> larger(128 * 4, 0x22);
    // The allocator stays committed while its memory changes; 128 * 4 = 512 bytes then become both
    // the size and the actual data length.
    ASSERT_EQ(m_allocator.SetPointer(larger.data(), static_cast<LONG>(larger.size())), S_OK);
    // Declared after the larger buffer and so destroyed before it: the sample goes back while its
    // memory still exists.
    ComPtr<IMediaSample> sample = take();
    BYTE* data = nullptr;
    ASSERT_EQ(sample->GetPointer(&data), S_OK);
    EXPECT_EQ(data, larger.data());
    EXPECT_EQ(sample->GetSize(), 512);
    EXPECT_EQ(sample->GetActualDataLength(), 512);
}

TEST_F(VideoAllocator, HasOneSampleAndASampleThatIsOutKeepsItsMemoryUntilItComesBack)
{
    ASSERT_EQ(m_allocator.SetPointer(m_pixels.data(), static_cast<LONG>(m_pixels.size())), S_OK);
    ASSERT_EQ(m_allocator.Commit(), S_OK);
    ComPtr<IMediaSample> first = take();
    IMediaSample* second = nullptr;
    EXPECT_EQ(m_allocator.GetBuffer(&second, nullptr, nullptr, AM_GBF_NOWAIT), VFW_E_TIMEOUT);

    std::vector<BYTE> next(64 * 4);
    // Accepted while the sample is out, but only noted for the next one: a filter in the middle of
    // writing must not have its address changed.
    ASSERT_EQ(m_allocator.SetPointer(next.data(), static_cast<LONG>(next.size())), S_OK);
    BYTE* data = nullptr;
    ASSERT_EQ(first->GetPointer(&data), S_OK);
    EXPECT_EQ(data, m_pixels.data());
    first.reset();
    // The temporary sample is released at the end of this statement; afterwards data is only
    // compared as an address.
    ASSERT_EQ(take()->GetPointer(&data), S_OK);
    EXPECT_EQ(data, next.data());
}

TEST_F(VideoAllocator, WithoutMemoryItRefusesToCommitOrToHandOutASample)
{
    // Neither SetPointer nor SetProperties has run yet, so there is no size to commit.
    EXPECT_EQ(m_allocator.Commit(), VFW_E_SIZENOTSET);
    ASSERT_EQ(m_allocator.SetPointer(m_pixels.data(), static_cast<LONG>(m_pixels.size())), S_OK);
    ASSERT_EQ(m_allocator.Commit(), S_OK);
    // The pixels are gone (a bitmap released while committed): nothing is handed out over them.
    ASSERT_EQ(m_allocator.SetPointer(nullptr, 0), S_OK);
    // A junk value that is not null, so the null check below proves that GetBuffer cleared the
    // pointer and did not merely leave it alone.
    IMediaSample* sample = reinterpret_cast<IMediaSample*>(1);
    EXPECT_EQ(m_allocator.GetBuffer(&sample, nullptr, nullptr, 0), VFW_E_BUFFER_NOTSET);
    EXPECT_EQ(sample, nullptr);
    ASSERT_EQ(m_allocator.SetPointer(m_pixels.data(), static_cast<LONG>(m_pixels.size())), S_OK);
    // Had the refused call kept the only sample, this would time out.
    EXPECT_TRUE(take()) << "the sample refused was given back";

    // Null withdraws the memory only together with length 0; null with a length, or a negative
    // length, is an error.
    EXPECT_EQ(m_allocator.SetPointer(nullptr, 4), E_POINTER);
    EXPECT_EQ(m_allocator.SetPointer(m_pixels.data(), -1), E_INVALIDARG);
}

TEST_F(VideoAllocator, RecordsThePeersRequestForTheOwnerToReadBack)
{
    struct Case {
        const char* name;
        bool with_memory;
        ALLOCATOR_PROPERTIES request;
        HRESULT expected;
        ALLOCATOR_PROPERTIES granted;
    };
    // The numbers are buffer count, size, alignment and prefix. A request for 3 buffers is granted
    // 1, and once memory is set its length wins over the size asked for: 1000 becomes 256. Refused
    // requests have no granted values to compare.
    const Case cases[] = {
        {"before memory: the size asked for", false, {3, 1000, 1, 16}, S_OK, {1, 1000, 1, 16}},
        {"with memory: the memory's size", true, {3, 1000, 4, 0}, S_OK, {1, 256, 4, 0}},
        {"alignment 0 is 1", false, {1, 10, 0, 0}, S_OK, {1, 10, 1, 0}},
        {"alignment not a power of two", false, {1, 10, 3, 0}, VFW_E_BADALIGN, {}},
        {"negative prefix", false, {1, 10, 1, -1}, E_INVALIDARG, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new allocator for each case, since memory and granted properties would carry over to
        // the next.
        CVideoAllocator allocator(nullptr);
        if (c.with_memory) {
            ASSERT_EQ(allocator.SetPointer(m_pixels.data(), static_cast<LONG>(m_pixels.size())), S_OK);
        }
        ALLOCATOR_PROPERTIES request = c.request;
        ALLOCATOR_PROPERTIES actual{};
        ASSERT_EQ(allocator.SetProperties(&request, &actual), c.expected);
        if (FAILED(c.expected))
            continue;
        ALLOCATOR_PROPERTIES read{};
        ASSERT_EQ(allocator.GetProperties(&read), S_OK);
        // What SetProperties reports and what GetProperties returns later must be the same grant.
        for (const ALLOCATOR_PROPERTIES& got : {actual, read}) {
            EXPECT_EQ(got.cBuffers, c.granted.cBuffers);
            EXPECT_EQ(got.cbBuffer, c.granted.cbBuffer);
            EXPECT_EQ(got.cbAlign, c.granted.cbAlign);
            EXPECT_EQ(got.cbPrefix, c.granted.cbPrefix);
        }
    }

    // Starting from -1 shows that the zeros are written by GetProperties.
    ALLOCATOR_PROPERTIES fresh{-1, -1, -1, -1};
    ASSERT_EQ(CVideoAllocator(nullptr).GetProperties(&fresh), S_OK);
    EXPECT_EQ(fresh.cBuffers, 0);
    EXPECT_EQ(fresh.cbBuffer, 0);

    ASSERT_EQ(m_allocator.SetPointer(m_pixels.data(), static_cast<LONG>(m_pixels.size())), S_OK);
    ASSERT_EQ(m_allocator.Commit(), S_OK);
    ALLOCATOR_PROPERTIES request{1, 10, 1, 0};
    ALLOCATOR_PROPERTIES actual{};
    // The request itself is valid; being committed is the only reason to refuse it.
    EXPECT_EQ(m_allocator.SetProperties(&request, &actual), VFW_E_ALREADY_COMMITTED);
}

TEST_F(VideoAllocator, ReferencesAreTheOwnerPinsAndTheAllocatorNeverDeletesItself)
{
    OwnerPin owner;
    {
        CVideoAllocator allocator(&owner);
        // The owner stands at 1 before this call, so AddRef gives 2 and QueryInterface 3; the two
        // Releases below bring it back to 1.
        EXPECT_EQ(allocator.AddRef(), 2u) << "the owner's count";
        EXPECT_EQ(owner.references(), 2);
        IMemAllocator* asked = nullptr;
        ASSERT_EQ(allocator.QueryInterface(IID_IMemAllocator, reinterpret_cast<void**>(&asked)), S_OK);
        EXPECT_EQ(asked, static_cast<IMemAllocator*>(&allocator));
        EXPECT_EQ(owner.references(), 3);
        asked->Release();
        allocator.Release();
        EXPECT_EQ(owner.references(), 1);

        // A sample that is out holds the owner too.
        std::vector<BYTE> pixels(16);
        ASSERT_EQ(allocator.SetPointer(pixels.data(), 16), S_OK);
        ASSERT_EQ(allocator.Commit(), S_OK);
        IMediaSample* sample = nullptr;
        ASSERT_EQ(allocator.GetBuffer(&sample, nullptr, nullptr, 0), S_OK);
        EXPECT_EQ(owner.references(), 2);
        sample->Release();
        EXPECT_EQ(owner.references(), 1);

        // Handed out without a reference: the peer's balancing Release takes nothing from the owner.
        allocator.m_bUncounted = TRUE;
        // No AddRef precedes this Release; if it were counted, the owner would drop from 1 to 0.
        EXPECT_EQ(allocator.Release(), 1u);
        EXPECT_EQ(owner.references(), 1);
    }
    // Without an owner the allocator keeps a count of its own, starting at 0. A Release too many
    // stays at 0 instead of wrapping round, and since the object lives on the stack, deleting
    // itself at 0 would be fatal.
    CVideoAllocator alone(nullptr);
    EXPECT_EQ(alone.AddRef(), 1u);
    EXPECT_EQ(alone.Release(), 0u);
    EXPECT_EQ(alone.Release(), 0u);
    ALLOCATOR_PROPERTIES still{};
    EXPECT_EQ(alone.GetProperties(&still), S_OK) << "still alive after its count reached 0";
}

} // namespace
