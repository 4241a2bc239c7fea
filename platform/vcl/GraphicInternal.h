// Inside the framework only: bitmaps in memory DCs and reading picture files, for the graphics and image lists.
#pragma once

#include <platform/vcl/VclTypes.h>

#include <QImage>

#include <cstdint>

// A 32-bit top-down bitmap of white pixels (0x00FFFFFF), which are at `*bits` when asked for. EOutOfResources
// when it cannot be made.
HBITMAP MakeBitmap(int width, int height, uint32_t** bits);

// A bitmap selected into a memory DC of its own; both are freed with the scope.
class MemoryBitmap {
public:
    explicit MemoryBitmap(HBITMAP bitmap);
    ~MemoryBitmap();
    MemoryBitmap(const MemoryBitmap&) = delete;
    MemoryBitmap& operator=(const MemoryBitmap&) = delete;
    HDC dc() const { return m_dc; }

private:
    HBITMAP m_bitmap;
    HDC m_dc;
    HGDIOBJ m_previous = nullptr;
};

// The file's picture. EOSError when it cannot be opened; EInvalidGraphic with `invalid_message` when no image
// reader knows it.
QImage ReadPictureFile(const String& file_name, const String& invalid_message);
