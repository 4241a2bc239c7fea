// Streams of bytes with a position: TStream, the base every stream is read and written through;
// TMemoryStream, bytes held in memory; TFileStream, a file.
//
// Read and Write move what they can and say how much (a short count is not an error); ReadBuffer and
// WriteBuffer move all or raise EReadError ("Stream read error") or EWriteError ("Stream write error").
// A stream belongs to one thread at a time.
#pragma once

#include <platform/vcl/TObject.h>

#include <cstdint>
#include <vector>

class TPersistent;

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

class TOVARI_EXPORT TStream : public TObject {
public:
    // Bytes moved, 0 at the end; -1 when the device failed.
    virtual int Read(void* buffer, int count) = 0;
    virtual int Write(const void* buffer, int count) = 0;
    // The new position. A position before the start raises EStreamError; one past the end is allowed (a write
    // there fills the gap with zeros in memory, as the file system does in a file).
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

    void ReadBuffer(void* buffer, int count);
    void WriteBuffer(const void* buffer, int count);
    int64_t Position() { return Seek(0, soCurrent); }
    void SetPosition(int64_t position) { Seek(position, soBeginning); }
    virtual int64_t Size();
    // Cuts or extends the stream; the position stays unless it was past the new end.
    virtual void SetSize(int64_t size) = 0;
    // Copies `count` bytes from the source's position, or, for 0, the whole source from its start; the bytes
    // copied. EReadError when the source has fewer.
    int64_t CopyFrom(TStream* source, int64_t count);

    // A persistent's properties by name (see TWriter.WriteProperties) and their end, and back.
    void WriteComponent(TPersistent* instance);
    void ReadComponent(TPersistent* instance);
};

class TOVARI_EXPORT TMemoryStream : public TStream {
public:
    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return int64_t(m_bytes.size()); }
    void SetSize(int64_t size) override;

    // The bytes; valid until the size changes.
    void* Memory() { return m_bytes.data(); }
    // Empty, at position 0.
    void Clear();
    // The whole of `stream` (from its start) in place of what was held; position 0.
    void LoadFromStream(TStream* stream);
    void SaveToStream(TStream* stream);
    // EFOpenError or EFCreateError naming the file and the reason when it cannot be opened or made.
    void LoadFromFile(const String& file_name);
    void SaveToFile(const String& file_name);

private:
    std::vector<uint8_t> m_bytes;
    int64_t m_position = 0;
};

// One of the program's compiled-in data resources (RT_RCDATA; see RegisterEmbeddedData), read from a copy in
// memory. EResNotFound ("Resource <name> not found") when the module has no data of that name.
class TOVARI_EXPORT TResourceStream : public TMemoryStream {
public:
    TResourceStream(HINSTANCE instance, const String& name);
};

// Modes of TFileStream: fmCreate makes the file (emptied when it exists); the others open an existing file
// for reading, writing or both. The sharing bits are accepted and not enforced (Linux has no mandatory locks).
constexpr WORD fmCreate = 0xFF00;
constexpr WORD fmOpenRead = 0x0000;
constexpr WORD fmOpenWrite = 0x0001;
constexpr WORD fmOpenReadWrite = 0x0002;
constexpr WORD fmShareExclusive = 0x0010;
constexpr WORD fmShareDenyWrite = 0x0020;
constexpr WORD fmShareDenyNone = 0x0040;

class TOVARI_EXPORT TFileStream : public TStream {
public:
    // EFCreateError ("Cannot create file "<name>". <reason>") or EFOpenError ("Cannot open file "<name>".
    // <reason>") when the file cannot be made or opened. Blocks on the disk.
    TFileStream(const String& file_name, WORD mode);
    ~TFileStream() override;

    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    // EStreamError naming the file when the file system refuses.
    void SetSize(int64_t size) override;
    const String& FileName() const { return m_fileName; }

private:
    String m_fileName;
    HANDLE m_handle;
};
