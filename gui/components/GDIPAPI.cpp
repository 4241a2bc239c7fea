/*
 * Converts between the value forms GDI+ and GDI use and builds the variable-sized blocks that flat
 * GDI+ calls read or fill. Rectangles and colours are plain arithmetic, while palettes, encoder
 * records and encoder parameters are laid out in vectors that own the memory. Some of those blocks
 * hold pointers into themselves or into a neighbouring vector, so the owner has to live as long as
 * the block is used. Property items are turned into text or copied out of the buffer they came in.
 */
#include "GDIPAPI.h"

#include <platform/vcl/SysUtils.h>
#include <platform/win32/Text.h>

#include <algorithm>
#include <cstring>

using namespace Gdiplus;

Gdiplus::Rect MakeRect(INT x, INT y, INT width, INT height)
{
    return Gdiplus::Rect(x, y, width, height);
}

Gdiplus::Rect RectToGPRect(INT left, INT top, INT right, INT bottom)
{
    // Right and bottom are exclusive: (10, 20, 110, 70) gives a width of 100 and a height of 50.
    return Gdiplus::Rect(left, top, right - left, bottom - top);
}

ARGB MakeColor(BYTE alpha, BYTE red, BYTE green, BYTE blue)
{
    // Each byte is widened to ARGB before the shift; as a plain int, an alpha of 255 shifted by 24
    // would not fit. (255, 0x12, 0x34, 0x56) gives 0xFF123456.
    return (ARGB(alpha) << 24) | (ARGB(red) << 16) | (ARGB(green) << 8) | ARGB(blue);
}

void MakeColor(BYTE red, BYTE green, BYTE blue, ARGB& color)
{
    color = MakeColor(255, red, green, blue);
}

void SetGPColor(ARGB& color, ARGB value)
{
    color = value;
}

ARGB ColorRefToARGB(COLORREF color)
{
    // A COLORREF keeps red in its lowest byte, the reverse of ARGB: 0x00563412 becomes 0xFF123456.
    return MakeColor(255, BYTE(color & 0xFF), BYTE((color >> 8) & 0xFF), BYTE((color >> 16) & 0xFF));
}

COLORREF ARGBToColorRef(ARGB color)
{
    // Alpha is dropped, so the round trip through ColorRefToARGB gives back an opaque colour:
    // 0x80123456 becomes 0x00563412, and that becomes 0xFF123456.
    return ((color >> 16) & 0xFF) | (color & 0xFF00) | ((color & 0xFF) << 16);
}

std::vector<BYTE> NewColorPalette(INT size)
{
    // The inner max turns a negative size into 0 and the outer one leaves room for the struct, so
    // the write to Count stays inside the block. A size of 1032 gives a count of 256.
    std::vector<BYTE> block(std::max(static_cast<size_t>(std::max(size, 0)), sizeof(ColorPalette)));
    auto* palette = reinterpret_cast<ColorPalette*>(block.data());
    palette->Count = static_cast<UINT>(std::max(size - ColorPaletteHeaderSize, 0) / 4);
    return block;
}

std::vector<ImageCodecInfo> GetImageEncoders()
{
    UINT count = 0;
    UINT size = 0;
    if (GdipGetImageEncodersSize(&count, &size) != Ok || count == 0)
        return {};
    // GDI+ places the records' texts after them, inside `size`.
    std::vector<ImageCodecInfo> block((size + sizeof(ImageCodecInfo) - 1) / sizeof(ImageCodecInfo));
    // The record count was rounded up so that `size` bytes fit: with 104-byte records, 1000 bytes
    // take 10 records.
    if (block.size() < count || GdipGetImageEncoders(count, size, block.data()) != Ok)
        return {};
    // Shrinking a vector does not move its storage, so the records' text pointers still point into
    // this block and hold only as long as that storage does.
    block.resize(count);
    return block;
}

ImageCodecInfo GetEncoderByFormat(const GUID& format)
{
    // The list is fetched from GDI+ on each call; nothing is cached.
    for (const ImageCodecInfo& codec : GetImageEncoders()) {
        if (codec.FormatID == format)
            return codec;
    }
    return ImageCodecInfo{};
}

void EncoderParameterList::SetParameter(int index, const EncoderParameterEntry& entry)
{
    if (index < 0 || index >= Count())
        return;
    m_entries[static_cast<size_t>(index)] = entry;
}

const EncoderParameters* EncoderParameterList::Pack()
{
    // The block is the struct itself, with as many entries as the list has: its layout, padding included, is
    // the compiler's, as GDI+ reads it.
    const size_t bytes =
        offsetof(EncoderParameters, Parameter) + sizeof(EncoderParameter) * std::max<size_t>(1, m_entries.size());
    // The block is rebuilt on each call, and an empty list still gets room for one entry, with a
    // count of 0.
    m_block.assign(bytes, std::byte{0});
    auto* block = reinterpret_cast<EncoderParameters*>(m_block.data());
    block->Count = static_cast<UINT>(m_entries.size());
    for (size_t index = 0; index < m_entries.size(); ++index) {
        EncoderParameter& parameter = block->Parameter[index];
        parameter.Guid = m_entries[index].guid;
        parameter.NumberOfValues = 1;
        parameter.Type = EncoderParameterValueTypeLong;
        // This points into m_entries, so after SetLength, which may move the entries, the list
        // must be packed again.
        parameter.Value = &m_entries[index].value;
    }
    return block;
}

EncoderParameterEntry MakeEncoderParameter(const GUID& guid, ULONG value)
{
    return EncoderParameterEntry{guid, value};
}

std::u16string PropertyItemToText(const PropertyItem& item)
{
    if (!item.value || item.length == 0)
        return {};
    switch (item.type) {
    case PropertyTagTypeByte:
        return IntToStr(*static_cast<const BYTE*>(item.value));
    case PropertyTagTypeShort: {
        int16_t value = 0;
        // The copy is limited to the item's own length and starts from zero, so a short item
        // leaves the remaining bytes 0. The value is signed: 0xFFFF reads as -1.
        std::memcpy(&value, item.value, std::min<size_t>(sizeof value, item.length));
        return IntToStr(value);
    }
    case PropertyTagTypeLong: {
        uint32_t value = 0;
        std::memcpy(&value, item.value, std::min<size_t>(sizeof value, item.length));
        return IntToStr(value);
    }
    case PropertyTagTypeASCII: {
        const auto* text = static_cast<const char*>(item.value);
        // strnlen stops at the first zero byte or at the item's length, so text without a
        // terminator is not read past its end.
        return ToUtf16(std::string(text, strnlen(text, item.length)));
    }
    default:
        return {};
    }
}

OwnedPropertyItem CopyPropertyItem(const PropertyItem& item)
{
    OwnedPropertyItem copy{item.id, item.type, {}};
    // A null value leaves the copy's bytes empty while id and type are kept.
    if (item.value)
        copy.value.assign(static_cast<const BYTE*>(item.value), static_cast<const BYTE*>(item.value) + item.length);
    return copy;
}
