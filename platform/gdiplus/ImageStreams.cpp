// Pictures read from and written to IStream: a load takes the bytes from the stream's position to its end and
// decodes from that copy, so the stream may go once the call returns.
#include <platform/gdiplus/GdiplusInternal.h>

#include <QBuffer>

namespace {

constexpr ULONG kChunk = 64 * 1024;

// The bytes stay in the image with its path left empty, which makes OpenReader decode from them,
// now and for later frames.
Status LoadStream(IStream* stream, GpImage** result)
{
    if (!stream || !result)
        return InvalidParameter;
    auto image = std::make_unique<GpImage>();
    QByteArray chunk(kChunk, Qt::Uninitialized);
    for (;;) {
        ULONG done = 0;
        const HRESULT hr = stream->Read(chunk.data(), kChunk, &done);
        if (FAILED(hr))
            return Win32Error;
        // Only a count of zero ends the loop; a short read is kept and the stream is asked again.
        if (done == 0)
            break;
        image->bytes.append(chunk.constData(), qsizetype(done));
    }
    if (image->bytes.isEmpty())
        return UnknownImageFormat;
    // The result is set only on success; on failure the image is freed with its bytes.
    return LoadPicture(std::move(image), result);
}

} // namespace

extern "C" {

GpStatus GdipLoadImageFromStream(IStream* stream, GpImage** image)
{
    return LoadStream(stream, image);
}

GpStatus GdipLoadImageFromStreamICM(IStream* stream, GpImage** image)
{
    return LoadStream(stream, image);
}

GpStatus GdipCreateBitmapFromStream(IStream* stream, GpBitmap** bitmap)
{
    return LoadStream(stream, bitmap);
}

GpStatus GdipCreateBitmapFromStreamICM(IStream* stream, GpBitmap** bitmap)
{
    return LoadStream(stream, bitmap);
}

GpStatus GdipSaveImageToStream(GpImage* image, IStream* stream, const CLSID* encoder,
                               const EncoderParameters* parameters)
{
    // EncodePicture dereferences the image and the encoder without checking them.
    if (!image || !stream || !encoder)
        return InvalidParameter;
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    // Encoding into memory first means a failed encode leaves the stream untouched.
    if (const Status status = EncodePicture(image, encoder, parameters, encoded); status != Ok)
        return status;
    const QByteArray& bytes = encoded.data();
    for (qsizetype at = 0; at < bytes.size();) {
        // For 150000 bytes fully accepted, the counts are 65536, 65536 and 18928.
        const ULONG count = ULONG(std::min<qsizetype>(bytes.size() - at, kChunk));
        ULONG done = 0;
        // A write that accepts nothing counts as failure, or the loop would never end.
        if (FAILED(stream->Write(bytes.constData() + at, count, &done)) || done == 0)
            return Win32Error;
        at += done;
    }
    return Ok;
}

} // extern "C"
