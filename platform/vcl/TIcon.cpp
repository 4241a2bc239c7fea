/*
 * Holds one icon handle together with the size read from it. Assign and LoadFromFile each produce
 * a new icon and pass it to SetHandle, which takes ownership, destroys the previous one and
 * reports the change. ReleaseHandle gives ownership up without firing OnChange.
 */
#include <platform/vcl/TIcon.h>

#include <platform/gdi/Gdi.h>
#include <platform/gdi/Icons.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/GraphicInternal.h>
#include <platform/vcl/TCanvas.h>

#include <vector>

TIcon::~TIcon()
{
    if (m_handle)
        DestroyIcon(m_handle);
}

void TIcon::Assign(TPersistent* source)
{
    auto* icon = dynamic_cast<TIcon*>(source);
    if (!icon) {
        TGraphic::Assign(source);
        return;
    }
    if (icon != this)
        SetHandle(icon->m_handle ? CopyIcon(icon->m_handle) : nullptr);
}

void TIcon::SetWidth(int)
{
    throw EInvalidGraphicOperation(u"Cannot change the size of an icon");
}

void TIcon::SetHeight(int)
{
    throw EInvalidGraphicOperation(u"Cannot change the size of an icon");
}

void TIcon::SetHandle(HICON icon)
{
    int width = 0;
    int height = 0;
    if (icon) {
        // The size is read before any member changes, so an invalid handle throws while the old
        // icon is still in place.
        ICONINFO info{};
        if (!GetIconInfo(icon, &info))
            throw EInvalidGraphic(u"Icon image is not valid");
        BITMAP bitmap{};
        GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
        width = bitmap.bmWidth;
        height = bitmap.bmHeight;
        // GetIconInfo hands out its own copies of both bitmaps, which the caller must delete.
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
    // Setting the handle already held must not destroy it.
    if (m_handle && m_handle != icon)
        DestroyIcon(m_handle);
    m_handle = icon;
    m_width = width;
    m_height = height;
    Changed();
}

HICON TIcon::ReleaseHandle()
{
    const HICON icon = m_handle;
    m_handle = nullptr;
    m_width = m_height = 0;
    return icon;
}

void TIcon::LoadFromFile(const String& file_name)
{
    const QImage image = ReadPictureFile(file_name, u"Icon image is not valid").convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    // Colour pixels under the mask are black, so that the "xor" of the drawing leaves the background alone.
    std::vector<uint32_t> colors(size_t(width) * size_t(height));
    // Rows of a one-bit bitmap are padded to 16 bits: width 16 takes 2 bytes, width 17 takes 4.
    const int mask_stride = ((width + 15) / 16) * 2;
    std::vector<BYTE> mask(size_t(mask_stride) * size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            // Alpha 128 and above counts as opaque, 127 and below as transparent. The alpha byte
            // itself is dropped, so the mask alone carries the shape.
            const bool opaque = (row[x] >> 24) >= 0x80;
            colors[size_t(y) * size_t(width) + size_t(x)] = opaque ? row[x] & 0x00FFFFFFu : 0;
            // The leftmost pixel is the highest bit: x = 10 sets 0x20 in the row's second byte.
            if (!opaque)
                mask[size_t(y) * size_t(mask_stride) + size_t(x / 8)] |= BYTE(0x80 >> (x % 8));
        }
    }
    ICONINFO info{TRUE, 0, 0, CreateBitmap(width, height, 1, 1, mask.data()),
                  CreateBitmap(width, height, 1, 32, colors.data())};
    const HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies the bitmaps, so they are deleted whether or not it succeeded,
    // before the failure is raised.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    if (!icon)
        throw EOutOfResources(u"Out of system resources");
    SetHandle(icon);
}

void TIcon::Draw(TCanvas* canvas, const TRect& rect)
{
    if (m_handle)
        DrawIconEx(canvas->Handle(), rect.Left, rect.Top, m_handle, rect.Width(), rect.Height(), 0, nullptr, DI_NORMAL);
}
