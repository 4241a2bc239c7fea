// The two stream bridges of the GDI+ classes: TGPStreamAdapter shows a stream object as an IStream (so GDI+
// can load from and save to it), TOleStream shows an IStream as a stream object. One thread at a time.
#pragma once

#include <platform/com/Stream.h>
#include <platform/vcl/TStream.h>

#include <atomic>

namespace GDIPOBJ {

// Positions are relative to the wrapped stream's position when the adapter was made. Every method answers an
// HRESULT and never raises: an exception inside becomes S_FALSE (Read), STG_E_CANTSAVE (Write),
// STG_E_INVALIDPOINTER (Seek) or E_UNEXPECTED (SetSize, CopyTo). Made with one reference, which the maker
// releases.
class TOVARI_EXPORT TGPStreamAdapter : public IStream {
public:
    TGPStreamAdapter(TStream* stream, bool owns_stream);
    TGPStreamAdapter(const TGPStreamAdapter&) = delete;
    TGPStreamAdapter& operator=(const TGPStreamAdapter&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // A null buffer gives STG_E_INVALIDPOINTER.
    HRESULT Read(void* buffer, ULONG count, ULONG* done) override;
    HRESULT Write(const void* buffer, ULONG count, ULONG* done) override;
    // Origins STREAM_SEEK_SET (from the base), _CUR and _END; any other gives STG_E_INVALIDFUNCTION.
    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* new_position) override;
    // E_FAIL when the stream does not end up with the size asked for.
    HRESULT SetSize(ULARGE_INTEGER size) override;
    // Through a buffer of at most 1 MiB; E_FAIL when the destination takes fewer bytes than were read.
    HRESULT CopyTo(IStream* destination, ULARGE_INTEGER count, ULARGE_INTEGER* read, ULARGE_INTEGER* written) override;
    HRESULT Commit(DWORD flags) override;
    HRESULT Revert() override;
    HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) override;
    HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) override;
    HRESULT Stat(STATSTG* statistics, DWORD flags) override;
    HRESULT Clone(IStream** clone) override;

protected:
    // Released, never deleted.
    ~TGPStreamAdapter() override;

private:
    TStream* m_stream;
    bool m_ownsStream;
    int64_t m_basePosition;
    std::atomic<ULONG> m_references{1};
};

// A stream object over an IStream, holding one reference to it. A failed call raises EOSError with the
// system's text for the HRESULT.
class TOVARI_EXPORT TOleStream : public TStream {
public:
    explicit TOleStream(IStream* stream);
    ~TOleStream() override;
    TOleStream(const TOleStream&) = delete;
    TOleStream& operator=(const TOleStream&) = delete;

    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t size) override;

private:
    IStream* m_stream;
};

} // namespace GDIPOBJ
