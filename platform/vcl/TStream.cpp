/*
 * Moves bytes to and from memory, files and embedded resources behind one interface. Each kind of
 * stream supplies Read, Write and Seek, which may move fewer bytes than asked; ReadBuffer and
 * WriteBuffer sit on top and turn a short transfer into an exception. CopyFrom, LoadFromStream and
 * SaveToStream use only those two, so they work between different kinds. WriteComponent and
 * ReadComponent pass an object's properties through TWriter and TReader. Reads and writes share
 * one position per stream.
 */
#include <platform/vcl/TStream.h>

#include <platform/gdi/EmbeddedData.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/SysUtils.h>
#include <platform/vcl/TReader.h>
#include <platform/vcl/TWriter.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Files.h>
#include <platform/win32/Handles.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr int kCopyBufferBytes = 0xF000;

} // namespace

void TStream::ReadBuffer(void* buffer, int count)
{
    // A failed read that returns -1 also differs from count and raises. Bytes taken before a short
    // read stay consumed.
    if (count != 0 && Read(buffer, count) != count)
        throw EReadError(u"Stream read error");
}

void TStream::WriteBuffer(const void* buffer, int count)
{
    if (count != 0 && Write(buffer, count) != count)
        throw EWriteError(u"Stream write error");
}

int64_t TStream::Size()
{
    // Finds the size by going to the end and back, so the stream must be able to seek and the
    // position is unchanged afterwards.
    const int64_t position = Seek(0, soCurrent);
    const int64_t size = Seek(0, soEnd);
    Seek(position, soBeginning);
    return size;
}

int64_t TStream::CopyFrom(TStream* source, int64_t count)
{
    // Zero means the whole source from its start, wherever it stood. Any other count copies from
    // the source's present position.
    if (count == 0) {
        source->SetPosition(0);
        count = source->Size();
    }
    // No larger than needed for small copies. A negative count gives an empty buffer and the loop
    // does not run.
    std::vector<uint8_t> buffer(size_t(std::min<int64_t>(std::max<int64_t>(count, 0), kCopyBufferBytes)));
    for (int64_t left = count; left > 0;) {
        // Copying 100000 bytes takes two passes, of 61440 and 38560.
        const int chunk = int(std::min<int64_t>(left, kCopyBufferBytes));
        source->ReadBuffer(buffer.data(), chunk);
        WriteBuffer(buffer.data(), chunk);
        left -= chunk;
    }
    return count;
}

void TStream::WriteComponent(TPersistent* instance)
{
    TWriter writer(this);
    writer.WriteProperties(instance);
    // The end mark is what stops the loop in ReadComponent. No list begin is written, so none is
    // read there.
    writer.WriteListEnd();
}

void TStream::ReadComponent(TPersistent* instance)
{
    TReader reader(this);
    while (!reader.EndOfList())
        reader.ReadProperty(instance);
    reader.ReadListEnd();
}

TResourceStream::TResourceStream(HINSTANCE instance, const String& name)
{
    const std::optional<std::vector<uint8_t>> bytes = FindEmbeddedData(instance, name);
    if (!bytes)
        throw EResNotFound(u"Resource " + name + u" not found");
    if (!bytes->empty())
        WriteBuffer(bytes->data(), int(bytes->size()));
    // Writing leaves the position after the last byte; readers expect to start at 0.
    SetPosition(0);
}

int TMemoryStream::Read(void* buffer, int count)
{
    // Seek allows a position past the end, where the difference is negative and counts as nothing
    // left. With 10 bytes, position 8 and count 5, 2 bytes are read.
    const int64_t available = std::max<int64_t>(Size() - m_position, 0);
    const int moved = int(std::clamp<int64_t>(count, 0, available));
    if (moved > 0)
        std::memcpy(buffer, m_bytes.data() + m_position, size_t(moved));
    m_position += moved;
    return moved;
}

int TMemoryStream::Write(const void* buffer, int count)
{
    if (count <= 0)
        return 0;
    const int64_t end = m_position + count;
    // Writing past the end fills the gap with zeros: with 4 bytes and position 6, writing 2 makes
    // the size 8 and bytes 4 and 5 zero.
    if (end > Size())
        m_bytes.resize(size_t(end));
    std::memcpy(m_bytes.data() + m_position, buffer, size_t(count));
    m_position = end;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin)
{
    const int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? m_position : Size();
    // Only positions before the start are refused. Beyond the end, reads give 0 bytes and writes
    // grow the stream.
    if (base + offset < 0)
        throw EStreamError(Format(u"Cannot seek to %d", {base + offset}));
    m_position = base + offset;
    return m_position;
}

void TMemoryStream::SetSize(int64_t size)
{
    if (size < 0)
        throw EStreamError(Format(u"Cannot set the size of a stream to %d", {size}));
    m_bytes.resize(size_t(size));
    // Shrinking pulls the position back to the new end; growing leaves it where it was.
    m_position = std::min(m_position, size);
}

void TMemoryStream::Clear()
{
    m_bytes.clear();
    // clear alone keeps the capacity; this asks for the memory to be given back.
    m_bytes.shrink_to_fit();
    m_position = 0;
}

void TMemoryStream::LoadFromStream(TStream* stream)
{
    stream->SetPosition(0);
    const int64_t size = stream->Size();
    // ReadBuffer takes an int count, so a larger source is refused before anything is allocated.
    if (size > std::numeric_limits<int>::max())
        throw EReadError(u"Stream read error");
    // Read into a local first, so a failed read leaves the present contents and position as they
    // were.
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    stream->ReadBuffer(bytes.data(), int(size));
    m_bytes = std::move(bytes);
    m_position = 0;
}

void TMemoryStream::SaveToStream(TStream* stream)
{
    stream->WriteBuffer(m_bytes.data(), int(m_bytes.size()));
}

void TMemoryStream::LoadFromFile(const String& file_name)
{
    TFileStream file(file_name, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file);
}

void TMemoryStream::SaveToFile(const String& file_name)
{
    TFileStream file(file_name, fmCreate);
    SaveToStream(&file);
}

TFileStream::TFileStream(const String& file_name, WORD mode) : m_fileName(file_name)
{
    if (mode == fmCreate || (mode & 0xFF00) == fmCreate) {
        // An existing file is emptied. The share mode 0 keeps others from opening the file while
        // this handle is open.
        m_handle = CreateFileW(file_name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (m_handle == INVALID_HANDLE_VALUE)
            throw EFCreateError(u"Cannot create file \"" + file_name + u"\". " + SysErrorMessage(GetLastError()));
        return;
    }
    // The low two bits choose the access; a value other than the two write modes opens for
    // reading.
    const WORD access_mode = mode & 0x3;
    const DWORD access = access_mode == fmOpenWrite       ? GENERIC_WRITE
                         : access_mode == fmOpenReadWrite ? GENERIC_READ | GENERIC_WRITE
                                                          : GENERIC_READ;
    m_handle = CreateFileW(file_name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    // Throwing from the constructor means the destructor does not run, so CloseHandle never gets
    // an invalid handle.
    if (m_handle == INVALID_HANDLE_VALUE)
        throw EFOpenError(u"Cannot open file \"" + file_name + u"\". " + SysErrorMessage(GetLastError()));
}

TFileStream::~TFileStream()
{
    CloseHandle(m_handle);
}

int TFileStream::Read(void* buffer, int count)
{
    DWORD moved = 0;
    if (count <= 0)
        return 0;
    // -1 sets a failure apart from 0, which means the end of the file.
    if (!ReadFile(m_handle, buffer, DWORD(count), &moved, nullptr))
        return -1;
    return int(moved);
}

int TFileStream::Write(const void* buffer, int count)
{
    DWORD moved = 0;
    if (count <= 0)
        return 0;
    if (!WriteFile(m_handle, buffer, DWORD(count), &moved, nullptr))
        return moved > 0 ? int(moved) : -1;
    return int(moved);
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin)
{
    LARGE_INTEGER distance{};
    distance.QuadPart = offset;
    LARGE_INTEGER position{};
    const DWORD method = origin == soBeginning ? FILE_BEGIN : origin == soCurrent ? FILE_CURRENT : FILE_END;
    // Win32 refuses a position before the start but accepts one past the end.
    if (!SetFilePointerEx(m_handle, distance, &position, method))
        throw EStreamError(Format(u"Cannot seek in file \"%s\". %s", {m_fileName, SysErrorMessage(GetLastError())}));
    return position.QuadPart;
}

void TFileStream::SetSize(int64_t size)
{
    if (size < 0)
        throw EStreamError(Format(u"Cannot set the size of a stream to %d", {size}));
    // SetEndOfFile cuts or extends at the file pointer, so the pointer has to move there and back.
    // Cutting 100 bytes to 40 turns position 70 into 40 and leaves position 10 alone.
    const int64_t position = Position();
    Seek(size, soBeginning);
    if (!SetEndOfFile(m_handle))
        throw EStreamError(
            Format(u"Cannot set the size of file \"%s\". %s", {m_fileName, SysErrorMessage(GetLastError())}));
    Seek(std::min(position, size), soBeginning);
}
