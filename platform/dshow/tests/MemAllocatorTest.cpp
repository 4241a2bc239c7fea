/*
 * Exercises the sample pool and a single media sample without a filter graph. The allocator tests
 * walk through the required order of calls: set the properties, commit, get and release samples,
 * decommit. They check the error code for a step taken too early or too late, and that a blocked
 * GetBuffer ends on Decommit.
 */
#include <platform/dshow/DShow.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

class MemAllocatorTest : public ::testing::Test {
protected:
    void SetUp() override { m_allocator = ComPtr<IMemAllocator>(new CMemAllocator("test", nullptr, nullptr)); }

    ComPtr<IMemAllocator> m_allocator;
};

TEST_F(MemAllocatorTest, FollowsTheCommitProtocol)
{
    IMediaSample* sample = nullptr;
    EXPECT_EQ(m_allocator->Commit(), VFW_E_SIZENOTSET);
    ALLOCATOR_PROPERTIES request = {2, 100, 16, 0};
    ALLOCATOR_PROPERTIES actual{};
    EXPECT_EQ(m_allocator->SetProperties(&request, &actual), S_OK);
    // 100 bytes are rounded up to the next multiple of the 16-byte alignment: 7 * 16 = 112.
    EXPECT_EQ(actual.cbBuffer, 112);
    EXPECT_EQ(m_allocator->GetBuffer(&sample, nullptr, nullptr, 0), VFW_E_NOT_COMMITTED);
    request.cbAlign = 3;
    EXPECT_EQ(m_allocator->SetProperties(&request, &actual), VFW_E_BADALIGN);

    ASSERT_EQ(m_allocator->Commit(), S_OK);
    // request still holds the refused alignment of 3, so this also shows that the committed state
    // is reported ahead of a bad alignment.
    EXPECT_EQ(m_allocator->SetProperties(&request, &actual), VFW_E_ALREADY_COMMITTED);
    IMediaSample* first = nullptr;
    IMediaSample* second = nullptr;
    ASSERT_EQ(m_allocator->GetBuffer(&first, nullptr, nullptr, 0), S_OK);
    ASSERT_EQ(m_allocator->GetBuffer(&second, nullptr, nullptr, 0), S_OK);
    BYTE* data = nullptr;
    first->GetPointer(&data);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % 16, 0u);
    // Both buffers of the pool of two are out, and without AM_GBF_NOWAIT this call would block the
    // test.
    EXPECT_EQ(m_allocator->GetBuffer(&sample, nullptr, nullptr, AM_GBF_NOWAIT), VFW_E_TIMEOUT);
    EXPECT_EQ(first->Release(), 0u);
    ASSERT_EQ(m_allocator->GetBuffer(&sample, nullptr, nullptr, AM_GBF_NOWAIT), S_OK);
    sample->Release();
    second->Release();
}

TEST_F(MemAllocatorTest, DecommitWakesAWaitingThread)
{
    ALLOCATOR_PROPERTIES request = {1, 64, 1, 0};
    ALLOCATOR_PROPERTIES actual{};
    ASSERT_EQ(m_allocator->SetProperties(&request, &actual), S_OK);
    ASSERT_EQ(m_allocator->Commit(), S_OK);
    IMediaSample* held = nullptr;
    ASSERT_EQ(m_allocator->GetBuffer(&held, nullptr, nullptr, 0), S_OK);

    HRESULT waited = S_OK;
    // Whether the thread is already waiting or calls GetBuffer only after Decommit, the expected
    // result is the same, so the two threads need no handshake.
    std::thread waiter([&] {
        IMediaSample* sample = nullptr;
        waited = m_allocator->GetBuffer(&sample, nullptr, nullptr, 0);
    });
    m_allocator->Decommit();
    waiter.join();
    EXPECT_EQ(waited, VFW_E_NOT_COMMITTED);
    // The pool goes when the last sample comes back, and the allocator outlives it.
    held->Release();
}

TEST(MediaSample, KeepsTimesFlagsAndLength)
{
    CMediaSample sample("test", nullptr, nullptr);
    BYTE buffer[32];
    ASSERT_EQ(sample.SetPointer(buffer, sizeof(buffer)), S_OK);
    REFERENCE_TIME start = 5;
    REFERENCE_TIME end = 9;
    // The failed call must leave start and end alone, as their 5 and 9 are set on the sample next.
    EXPECT_EQ(sample.GetTime(&start, &end), VFW_E_SAMPLE_TIME_NOT_SET);
    sample.SetTime(&start, &end);
    REFERENCE_TIME got_start = 0;
    REFERENCE_TIME got_end = 0;
    ASSERT_EQ(sample.GetTime(&got_start, &got_end), S_OK);
    EXPECT_EQ(got_start, 5);
    EXPECT_EQ(got_end, 9);
    EXPECT_EQ(sample.SetActualDataLength(33), VFW_E_BUFFER_OVERFLOW);
    EXPECT_EQ(sample.SetActualDataLength(16), S_OK);
    EXPECT_EQ(sample.IsSyncPoint(), S_FALSE);
    sample.SetSyncPoint(TRUE);
    EXPECT_EQ(sample.IsSyncPoint(), S_OK);
    BYTE* pointer = nullptr;
    sample.GetPointer(&pointer);
    EXPECT_EQ(pointer, buffer);
}

} // namespace
