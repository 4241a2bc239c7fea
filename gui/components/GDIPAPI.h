// Support functions over the flat GDI+ interface: rectangles, colours, palette blocks, the encoder list,
// encoder parameters and property items. Any thread.
#pragma once

#include <platform/gdiplus/GdiplusFlat.h>

#include <memory>
#include <string>
#include <vector>

using Gdiplus::ARGB;

TOVARI_EXPORT Gdiplus::Rect MakeRect(INT x, INT y, INT width, INT height);
TOVARI_EXPORT Gdiplus::Rect RectToGPRect(INT left, INT top, INT right, INT bottom);
TOVARI_EXPORT ARGB MakeColor(BYTE alpha, BYTE red, BYTE green, BYTE blue);
// Stores the opaque colour into `color`.
TOVARI_EXPORT void MakeColor(BYTE red, BYTE green, BYTE blue, ARGB& color);
TOVARI_EXPORT void SetGPColor(ARGB& color, ARGB value);
TOVARI_EXPORT ARGB ColorRefToARGB(COLORREF color);
TOVARI_EXPORT COLORREF ARGBToColorRef(ARGB color);

// A zeroed palette block of `size` bytes (never less than one entry's worth) whose count is (size - 8) / 4.
TOVARI_EXPORT std::vector<BYTE> NewColorPalette(INT size);

// Every image encoder; empty when GDI+ reports none or fails.
TOVARI_EXPORT std::vector<Gdiplus::ImageCodecInfo> GetImageEncoders();
// The first encoder of `format`, or an all-zero record (whose save then fails in GDI+).
TOVARI_EXPORT Gdiplus::ImageCodecInfo GetEncoderByFormat(const GUID& format);

// One encoder parameter holding one long value of its own.
struct TOVARI_EXPORT EncoderParameterEntry {
    GUID guid{};
    ULONG value = 0;
};

// The encoder parameters of a save, packed on demand into the block GDI+ reads (a count, then the entries).
class TOVARI_EXPORT EncoderParameterList {
public:
    explicit EncoderParameterList(int count = 0) : m_entries(static_cast<size_t>(std::max(count, 0))) {}
    void SetLength(int count) { m_entries.resize(static_cast<size_t>(std::max(count, 0))); }
    // Ignored outside 0 .. Count() - 1.
    void SetParameter(int index, const EncoderParameterEntry& entry);
    int Count() const { return static_cast<int>(m_entries.size()); }
    // The block; it points into this list, which must outlive its use.
    const Gdiplus::EncoderParameters* Pack();

private:
    std::vector<EncoderParameterEntry> m_entries;
    std::vector<std::byte> m_block;
};

TOVARI_EXPORT EncoderParameterEntry MakeEncoderParameter(const GUID& guid, ULONG value);

// The first value as decimal text for types 1, 3 (signed) and 4, the text for type 2, empty for the others.
TOVARI_EXPORT std::u16string PropertyItemToText(const Gdiplus::PropertyItem& item);

// A property item with its own copy of the value bytes.
struct TOVARI_EXPORT OwnedPropertyItem {
    ULONG id = 0;
    WORD type = 0;
    std::vector<BYTE> value;
};
TOVARI_EXPORT OwnedPropertyItem CopyPropertyItem(const Gdiplus::PropertyItem& item);
