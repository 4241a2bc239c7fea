/*
 * Carries reads, writes, seeks and size changes between the form library's stream objects and
 * COM's IStream, in both directions. One side turns standard exceptions and negative counts into
 * HRESULTs, so that they do not cross into a COM caller; the other turns failed HRESULTs into
 * exceptions through Check. On the IStream side position zero is where the wrapped stream stood at
 * construction, so a picture stored in the middle of other data reads like a stream of its own.
 */
#include "GPStreams.h"

#include <platform/vcl/Exception.h>
#include <platform/vcl/SysUtils.h>

#include <algorithm>
#include <vector>

namespace GDIPOBJ {

namespace {

constexpr ULONGLONG kCopyBuffer = 1024 * 1024;

void Check(HRESULT hr)
{
    // Only failure codes raise: S_FALSE is a success code and passes, so a short read reaches the
    // caller as its byte count.
    if (FAILED(hr))
        throw EOSError(SysErrorMessage(static_cast<DWORD>(hr)), static_cast<DWORD>(hr));
}

} // namespace

TGPStreamAdapter::TGPStreamAdapter(TStream* stream, bool owns_stream)
    : m_stream(stream), m_ownsStream(owns_stream), m_basePosition(stream->Position())
{
}

TGPStreamAdapter::~TGPStreamAdapter()
{
    if (m_ownsStream)
        delete m_stream;
}

HRESULT TGPStreamAdapter::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_ISequentialStream || iid == IID_IStream) {
        *object = static_cast<IStream*>(this);
        // The pointer handed out counts as a reference of its own, which the caller must release.
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG TGPStreamAdapter::AddRef()
{
    return ++m_references;
}

ULONG TGPStreamAdapter::Release()
{
    // Kept in a local because the counter is gone with the object after the delete.
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT TGPStreamAdapter::Read(void* buffer, ULONG count, ULONG* done)
{
    if (!buffer)
        return STG_E_INVALIDPOINTER;
    try {
        // TStream counts in int, so a larger request is cut to INT32_MAX; the caller learns the
        // real number from done.
        const int moved = m_stream->Read(buffer, static_cast<int>(std::min<ULONG>(count, INT32_MAX)));
        if (done)
            *done = static_cast<ULONG>(std::max(moved, 0));
        return moved < 0 ? S_FALSE : S_OK;
    } catch (const std::exception&) {
        return S_FALSE;
    }
}

HRESULT TGPStreamAdapter::Write(const void* buffer, ULONG count, ULONG* done)
{
    if (!buffer)
        return STG_E_INVALIDPOINTER;
    try {
        const int moved = m_stream->Write(buffer, static_cast<int>(std::min<ULONG>(count, INT32_MAX)));
        if (moved < 0)
            return STG_E_CANTSAVE;
        // A short write still answers S_OK, so callers must compare done with what they asked for,
        // as CopyTo does.
        if (done)
            *done = static_cast<ULONG>(moved);
        return S_OK;
    } catch (const std::exception&) {
        return STG_E_CANTSAVE;
    }
}

HRESULT TGPStreamAdapter::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* new_position)
{
    try {
        int64_t position = 0;
        switch (origin) {
        case STREAM_SEEK_SET:
            // Only this origin needs the base: with base 100, a move to 20 seeks to 120 and is
            // reported as 20 below. Offsets from the current position or the end are the same in
            // both countings.
            position = m_stream->Seek(m_basePosition + move.QuadPart, soBeginning);
            break;
        case STREAM_SEEK_CUR:
            position = m_stream->Seek(move.QuadPart, soCurrent);
            break;
        case STREAM_SEEK_END:
            position = m_stream->Seek(move.QuadPart, soEnd);
            break;
        default:
            return STG_E_INVALIDFUNCTION;
        }
        if (new_position)
            new_position->QuadPart = static_cast<ULONGLONG>(position - m_basePosition);
        return S_OK;
    } catch (const std::exception&) {
        return STG_E_INVALIDPOINTER;
    }
}

HRESULT TGPStreamAdapter::SetSize(ULARGE_INTEGER size)
{
    try {
        const auto wanted = static_cast<int64_t>(size.QuadPart);
        m_stream->SetSize(m_basePosition + wanted);
        // With base 100 and 50 wanted, the whole stream must end up 150 bytes long.
        return m_stream->Size() - m_basePosition == wanted ? S_OK : E_FAIL;
    } catch (const std::exception&) {
        return E_UNEXPECTED;
    }
}

HRESULT TGPStreamAdapter::CopyTo(IStream* destination, ULARGE_INTEGER count, ULARGE_INTEGER* read,
                                 ULARGE_INTEGER* written)
{
    try {
        ULONGLONG left = count.QuadPart;
        ULONGLONG total_read = 0;
        ULONGLONG total_written = 0;
        HRESULT result = S_OK;
        std::vector<BYTE> buffer(static_cast<size_t>(std::min(left, kCopyBuffer)));
        while (left > 0 && result == S_OK) {
            const int got = m_stream->Read(buffer.data(), static_cast<int>(std::min<ULONGLONG>(left, buffer.size())));
            // A source that ends early is no error: the result stays S_OK and the smaller total
            // tells the caller.
            if (got <= 0)
                break;
            total_read += static_cast<ULONGLONG>(got);
            left -= static_cast<ULONGLONG>(got);
            ULONG put = 0;
            result = destination->Write(buffer.data(), static_cast<ULONG>(got), &put);
            total_written += put;
            if (SUCCEEDED(result) && put != static_cast<ULONG>(got))
                result = E_FAIL;
        }
        if (read)
            read->QuadPart = total_read;
        if (written)
            written->QuadPart = total_written;
        return result;
    } catch (const std::exception&) {
        return E_UNEXPECTED;
    }
}

HRESULT TGPStreamAdapter::Commit(DWORD /*flags*/)
{
    return S_OK;
}

HRESULT TGPStreamAdapter::Revert()
{
    return STG_E_REVERTED;
}

HRESULT TGPStreamAdapter::LockRegion(ULARGE_INTEGER /*offset*/, ULARGE_INTEGER /*count*/, DWORD /*type*/)
{
    return STG_E_INVALIDFUNCTION;
}

HRESULT TGPStreamAdapter::UnlockRegion(ULARGE_INTEGER /*offset*/, ULARGE_INTEGER /*count*/, DWORD /*type*/)
{
    return STG_E_INVALIDFUNCTION;
}

HRESULT TGPStreamAdapter::Stat(STATSTG* statistics, DWORD /*flags*/)
{
    if (statistics) {
        *statistics = STATSTG{};
        statistics->type = STGTY_STREAM;
        // Counted from the base like the positions of Seek. The name stays null from the zeroing
        // above, so the caller has nothing to free.
        statistics->cbSize.QuadPart = static_cast<ULONGLONG>(m_stream->Size() - m_basePosition);
        statistics->grfLocksSupported = LOCK_WRITE;
    }
    return S_OK;
}

HRESULT TGPStreamAdapter::Clone(IStream** clone)
{
    if (clone)
        *clone = nullptr;
    return E_NOTIMPL;
}

TOleStream::TOleStream(IStream* stream) : m_stream(stream)
{
    // This reference is given back in the destructor, so the caller may release its own in the
    // meantime.
    m_stream->AddRef();
}

TOleStream::~TOleStream()
{
    m_stream->Release();
}

int TOleStream::Read(void* buffer, int count)
{
    ULONG done = 0;
    // A negative count would turn into a huge unsigned one, so it is taken as zero.
    Check(m_stream->Read(buffer, static_cast<ULONG>(std::max(count, 0)), &done));
    return static_cast<int>(done);
}

int TOleStream::Write(const void* buffer, int count)
{
    ULONG done = 0;
    Check(m_stream->Write(buffer, static_cast<ULONG>(std::max(count, 0)), &done));
    return static_cast<int>(done);
}

int64_t TOleStream::Seek(int64_t offset, TSeekOrigin origin)
{
    LARGE_INTEGER move{};
    move.QuadPart = offset;
    ULARGE_INTEGER position{};
    const DWORD from = origin == soBeginning ? STREAM_SEEK_SET
                       : origin == soCurrent ? STREAM_SEEK_CUR
                                             : STREAM_SEEK_END;
    Check(m_stream->Seek(move, from, &position));
    return static_cast<int64_t>(position.QuadPart);
}

void TOleStream::SetSize(int64_t size)
{
    ULARGE_INTEGER wanted{};
    wanted.QuadPart = static_cast<ULONGLONG>(size);
    Check(m_stream->SetSize(wanted));
}

} // namespace GDIPOBJ
