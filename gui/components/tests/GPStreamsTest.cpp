// The stream bridges: the adapter's HRESULT table over memory streams (and streams that fail), the stream
// object over an IStream, and pictures loaded from and saved to stream objects.
#include <gui/components/GDIPOBJ.h>
#include <gui/components/GPStreams.h>

#include <platform/com/ComPtr.h>
#include <platform/vcl/Exception.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace GDIPOBJ;

namespace {

// A memory stream that raises from one method, or keeps its size on SetSize.
class FaultyStream : public TMemoryStream {
public:
    // KeepsSize is the one fault that raises nothing: the call returns normally without having
    // done its work.
    enum class Fault { None, Read, Write, Seek, SetSize, KeepsSize };
    explicit FaultyStream(Fault fault) : m_fault(fault) {}
    int Read(void* buffer, int count) override
    {
        Raise(Fault::Read);
        return TMemoryStream::Read(buffer, count);
    }
    int Write(const void* buffer, int count) override
    {
        Raise(Fault::Write);
        return TMemoryStream::Write(buffer, count);
    }
    // The Seek fault waits for Arm(), unlike the others, which act at once. Otherwise the
    // adapter's constructor would already fail and there would be nothing to test.
    int64_t Seek(int64_t offset, TSeekOrigin origin) override
    {
        // The adapter reads the position once when it is made.
        if (m_armed)
            Raise(Fault::Seek);
        return TMemoryStream::Seek(offset, origin);
    }
    // For KeepsSize the base call is skipped silently, so a caller notices only by comparing the
    // size afterwards.
    void SetSize(int64_t size) override
    {
        Raise(Fault::SetSize);
        if (m_fault != Fault::KeepsSize)
            TMemoryStream::SetSize(size);
    }
    void Arm() { m_armed = true; }

private:
    void Raise(Fault fault)
    {
        if (m_fault == fault)
            throw EStreamError(u"broken");
    }
    Fault m_fault;
    bool m_armed = false;
};

// An IStream destination that takes at most `limit` bytes per write and records the sizes asked for.
class RecordingDestination : public TGPStreamAdapter {
public:
    RecordingDestination(TStream* stream, ULONG limit) : TGPStreamAdapter(stream, false), m_limit(limit) {}
    // Records the count before cutting it down, so the list shows what the caller asked for, not
    // what was taken.
    HRESULT Write(const void* buffer, ULONG count, ULONG* done) override
    {
        writes.push_back(count);
        return TGPStreamAdapter::Write(buffer, std::min(count, m_limit), done);
    }
    std::vector<ULONG> writes;

private:
    ULONG m_limit;
};

LARGE_INTEGER Offset(LONGLONG value)
{
    LARGE_INTEGER offset{};
    offset.QuadPart = value;
    return offset;
}

ULARGE_INTEGER Count(ULONGLONG value)
{
    ULARGE_INTEGER count{};
    count.QuadPart = value;
    return count;
}

// A memory stream holding `prefix` bytes before the adapter's base, then `body`, positioned at the base.
void Fill(TMemoryStream& stream, const std::string& prefix, const std::string& body)
{
    stream.WriteBuffer(prefix.data(), static_cast<int>(prefix.size()));
    stream.WriteBuffer(body.data(), static_cast<int>(body.size()));
    // Leaves the position behind the prefix. An adapter made next takes this as its zero, so its
    // callers do not see the prefix.
    stream.SetPosition(static_cast<int64_t>(prefix.size()));
}

} // namespace

// Uses a base of 3 so that adapter positions and stream positions differ everywhere, then goes
// through the remaining IStream methods and their fixed answers.
TEST(GPStreamsTest, AdapterPositionsAreRelativeToItsBase)
{
    TMemoryStream stream;
    Fill(stream, "abc", "0123456789");
    // The stream is declared before the adapter, so it is destroyed after it; the adapter works on
    // it through a plain pointer.
    ComPtr<IStream> adapter = ComPtr<IStream>::adopt(new TGPStreamAdapter(&stream, false));
    char buffer[4] = {};
    ULONG done = 0;
    EXPECT_EQ(adapter->Read(buffer, 4, &done), S_OK);
    EXPECT_EQ(done, 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");

    struct Case {
        LONGLONG move;
        DWORD origin;
        HRESULT result;
        ULONGLONG position;
    };
    // The rows build on each other and their order matters. From position 4, SET 2 gives 2, CUR 3
    // gives 5, and END -1 gives 10 - 1 = 9. Origin 3 is not a valid one, so the last row fails and
    // the position stays at 9. In the stream itself that is 5, 8, 12 and 12.
    const Case cases[] = {{2, STREAM_SEEK_SET, S_OK, 2},
                          {3, STREAM_SEEK_CUR, S_OK, 5},
                          {-1, STREAM_SEEK_END, S_OK, 9},
                          {0, 3, STG_E_INVALIDFUNCTION, 9}};
    for (const Case& c : cases) {
        // Starts at a value no row expects, so a position that was not written is noticed.
        ULARGE_INTEGER position = Count(999);
        EXPECT_EQ(adapter->Seek(Offset(c.move), c.origin, &position), c.result) << c.origin;
        if (c.result == S_OK) {
            EXPECT_EQ(position.QuadPart, c.position) << c.origin;
        }
        EXPECT_EQ(stream.Position(), static_cast<int64_t>(3 + c.position)) << c.origin;
    }

    EXPECT_EQ(adapter->Read(nullptr, 1, &done), STG_E_INVALIDPOINTER);
    EXPECT_EQ(adapter->Write(nullptr, 1, &done), STG_E_INVALIDPOINTER);
    EXPECT_EQ(adapter->SetSize(Count(4)), S_OK);
    // The size is relative too: 3 bytes of prefix plus 4 make 7.
    EXPECT_EQ(stream.Size(), 7);

    STATSTG statistics{};
    // Preset to a value that must disappear, which shows that Stat writes the field and does not
    // just leave it alone.
    statistics.grfMode = 77;
    EXPECT_EQ(adapter->Stat(&statistics, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(statistics.type, STGTY_STREAM);
    // The stream has 7 bytes, of which 4 lie after the base.
    EXPECT_EQ(statistics.cbSize.QuadPart, 4u);
    EXPECT_EQ(statistics.grfLocksSupported, LOCK_WRITE);
    EXPECT_EQ(statistics.grfMode, 0u);
    EXPECT_EQ(adapter->Stat(nullptr, 0), S_OK);

    EXPECT_EQ(adapter->Commit(0), S_OK);
    EXPECT_EQ(adapter->Revert(), STG_E_REVERTED);
    EXPECT_EQ(adapter->LockRegion(Count(0), Count(1), LOCK_WRITE), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(adapter->UnlockRegion(Count(0), Count(1), LOCK_WRITE), STG_E_INVALIDFUNCTION);
    // Starts out non-null to prove that the failing Clone clears it. It is a plain copy of the
    // pointer without a reference of its own, so nothing has to be released.
    IStream* clone = adapter.get();
    EXPECT_EQ(adapter->Clone(&clone), E_NOTIMPL);
    EXPECT_EQ(clone, nullptr);
}

// Exceptions must not cross the COM interface, so the adapter turns them into result codes. The
// code depends on the method, not on the exception, which is the same EStreamError in the first
// four rows.
TEST(GPStreamsTest, AnExceptionInsideBecomesTheMethodsCode)
{
    using Fault = FaultyStream::Fault;
    struct Case {
        Fault fault;
        HRESULT result;
    };
    const Case cases[] = {{Fault::Read, S_FALSE},
                          {Fault::Write, STG_E_CANTSAVE},
                          {Fault::Seek, STG_E_INVALIDPOINTER},
                          {Fault::SetSize, E_UNEXPECTED},
                          {Fault::KeepsSize, E_FAIL}};
    for (const Case& c : cases) {
        FaultyStream stream(c.fault);
        ComPtr<IStream> adapter = ComPtr<IStream>::adopt(new TGPStreamAdapter(&stream, false));
        // Armed after the adapter exists, so its constructor can still read the position.
        stream.Arm();
        char byte = 'x';
        ULONG done = 0;
        HRESULT result = S_OK;
        switch (c.fault) {
        case Fault::Read:
            result = adapter->Read(&byte, 1, &done);
            break;
        case Fault::Write:
            result = adapter->Write(&byte, 1, &done);
            break;
        case Fault::Seek:
            // The null pointer for the new position is allowed by IStream; the expected code comes
            // from the failing seek, not from this argument.
            result = adapter->Seek(Offset(0), STREAM_SEEK_SET, nullptr);
            break;
        // Serves both size faults. The stream is empty and 10 bytes are asked for, so for
        // KeepsSize the size stays 0 and the adapter has to notice the difference.
        default:
            result = adapter->SetSize(Count(10));
            break;
        }
        EXPECT_EQ(result, c.result) << static_cast<int>(c.fault);
    }
    // A failing source in CopyTo.
    FaultyStream source(Fault::Read);
    TMemoryStream target;
    ComPtr<IStream> from = ComPtr<IStream>::adopt(new TGPStreamAdapter(&source, false));
    ComPtr<IStream> to = ComPtr<IStream>::adopt(new TGPStreamAdapter(&target, false));
    // The same read fault gives S_FALSE from Read but E_UNEXPECTED here. The two count pointers
    // may be null.
    EXPECT_EQ(from->CopyTo(to.get(), Count(5), nullptr, nullptr), E_UNEXPECTED);
}

// Looks at the copy from the destination's side: the chunk sizes it is asked to write, and what
// happens when it takes too little.
TEST(GPStreamsTest, CopyToMovesChunksOfAtMostOneMegabyte)
{
    const std::string body(2 * 1024 * 1024 + 100, 'q');
    TMemoryStream source;
    Fill(source, "", body);
    TMemoryStream target;
    // The plain pointer is kept to read the recorded sizes later and is valid as long as the
    // ComPtr below holds the object. The limit ~0u is the largest ULONG, so nothing is cut.
    auto* recording = new RecordingDestination(&target, ~0u);
    ComPtr<IStream> destination = ComPtr<IStream>::adopt(recording);
    ComPtr<IStream> adapter = ComPtr<IStream>::adopt(new TGPStreamAdapter(&source, false));
    ULARGE_INTEGER read{};
    ULARGE_INTEGER written{};
    // Asks for 50 bytes more than the source has. Reaching its end is not an error: the copy stops
    // and reports the real counts.
    ASSERT_EQ(adapter->CopyTo(destination.get(), Count(body.size() + 50), &read, &written), S_OK);
    EXPECT_EQ(read.QuadPart, body.size());
    EXPECT_EQ(written.QuadPart, body.size());
    EXPECT_EQ(target.Size(), static_cast<int64_t>(body.size()));
    // 2 * 1048576 + 100 bytes make two full chunks and a rest of 100, with no empty write at the
    // end.
    EXPECT_EQ(recording->writes, (std::vector<ULONG>{1024 * 1024, 1024 * 1024, 100}));

    // A destination that takes fewer bytes than were read stops the copy with E_FAIL.
    source.SetPosition(0);
    TMemoryStream short_target;
    ComPtr<IStream> short_destination = ComPtr<IStream>::adopt(new RecordingDestination(&short_target, 10));
    // Both counts are filled in even though the copy fails: 30 bytes were read in one chunk and 10
    // of them were taken.
    ASSERT_EQ(adapter->CopyTo(short_destination.get(), Count(30), &read, &written), E_FAIL);
    EXPECT_EQ(read.QuadPart, 30u);
    EXPECT_EQ(written.QuadPart, 10u);
}

// Stacks a stream object on an adapter on a memory stream, so that calls go through the COM
// interface and back. The adapter's base is 0 here, so sizes agree on both sides.
TEST(GPStreamsTest, OleStreamReadsWritesAndSeeksThroughTheInterface)
{
    TMemoryStream memory;
    ComPtr<IStream> adapter = ComPtr<IStream>::adopt(new TGPStreamAdapter(&memory, false));
    {
        TOleStream stream(adapter.get());
        stream.WriteBuffer("hello", 5);
        // The write left the position at 5. Going back to 1 leaves the four bytes "ello" to read.
        EXPECT_EQ(stream.Seek(1, soBeginning), 1);
        char buffer[4] = {};
        EXPECT_EQ(stream.Read(buffer, 4), 4);
        EXPECT_EQ(std::string(buffer, 4), "ello");
        EXPECT_EQ(stream.Size(), 5);
        stream.SetSize(2);
        EXPECT_EQ(memory.Size(), 2);
    }
    // A failed call raises the system error.
    FaultyStream broken(FaultyStream::Fault::Seek);
    ComPtr<IStream> failing = ComPtr<IStream>::adopt(new TGPStreamAdapter(&broken, false));
    broken.Arm();
    // Built after arming and outside the check below, so the constructor itself must get by
    // without a seek.
    TOleStream stream(failing.get());
    // The chain is an EStreamError in the stream, an error code from the adapter and an EOSError
    // here.
    EXPECT_THROW(stream.Seek(0, soEnd), EOSError);
}

// Loads a GIF from the middle of a stream and saves it once in its own format and once in another,
// to show when the original bytes are reused and when the picture is encoded again.
TEST(GPStreamsTest, PicturesLoadFromAndSaveToStreamObjects)
{
    using namespace Gdiplus;
    // A 1 x 1 GIF: a two-colour table, a graphic control block and one LZW-coded pixel.
    const std::string gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00"
                          ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                          43);
    TMemoryStream source;
    Fill(source, "junk", gif + "tail");
    // The count limits what is read; the position moves past it.
    std::unique_ptr<TGPImage> image = TGPImage::FromStream(&source, static_cast<int64_t>(gif.size()));
    // 4 bytes of "junk" and 43 of the GIF make 47; the "tail" stays unread for whoever uses the
    // stream next.
    EXPECT_EQ(source.Position(), static_cast<int64_t>(4 + gif.size()));
    EXPECT_EQ(image->GetRawFormat(), ImageFormatGIF);
    EXPECT_TRUE(image->KeepsSourceBytes());

    TMemoryStream same;
    // The requested format is the one loaded, so the kept bytes are written back unchanged.
    image->SaveToStream(&same, ImageFormatGIF);
    EXPECT_EQ(std::string(static_cast<const char*>(same.Memory()), static_cast<size_t>(same.Size())), gif);

    TMemoryStream jpeg;
    // A different format cannot reuse the kept bytes, so the picture is encoded anew.
    image->SaveToStream(&jpeg, ImageFormatJPEG);
    jpeg.SetPosition(0);
    // Without a count the load starts at the current position, which is why the stream was rewound
    // first.
    std::unique_ptr<TGPBitmap> decoded = TGPBitmap::CreateFromStream(&jpeg);
    EXPECT_EQ(decoded->GetRawFormat(), ImageFormatJPEG);
    EXPECT_EQ(decoded->GetWidth(), 1u);
    // Keeping the source bytes depends on the picture: the GIF above does, this JPEG does not.
    EXPECT_FALSE(decoded->KeepsSourceBytes());

    TMemoryStream empty;
    // No data and unrecognized data end in the same exception, so callers need one handler for
    // both.
    EXPECT_THROW(TGPImage::FromStream(&empty), ArgumentException);
    TMemoryStream text;
    Fill(text, "", "not a picture");
    EXPECT_THROW(TGPBitmap::CreateFromStream(&text), ArgumentException);
}
