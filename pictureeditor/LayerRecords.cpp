/*
 * Converts caption records to the text renderer's blocks and back, field by field. Both directions
 * start from a zeroed structure and copy text through CopyText, which bounds reads and writes by
 * the array sizes. A round trip can lose detail: fractions of a size are dropped, and so is the
 * strength of a glow that is switched off.
 */
#include <pictureeditor/LayerRecords.h>

#include <algorithm>
#include <cstring>

namespace {

// Copies a text field into another, up to the source's zero or end, and always ends the target with a zero.
template<std::size_t TargetSize, std::size_t SourceSize>
void CopyText(WCHAR (&target)[TargetSize], const WCHAR (&source)[SourceSize])
{
    const WCHAR* end = std::find(source, source + SourceSize, WCHAR(0));
    const std::size_t length = std::min<std::size_t>(std::size_t(end - source), TargetSize - 1);
    std::copy_n(source, length, target);
    target[length] = 0;
}

} // namespace

// Accepts 1 and 5 to 8, so art text (2) is not included. The range test relies on the enum keeping
// its file name to date taken values together.
bool IsTextKind(int kind)
{
    return kind == PELayerText || (kind >= PELayerFileName && kind <= PELayerDateTaken);
}

TextDrawRec BlockFromRecord(const PictureTextRec& record)
{
    TextDrawRec block{};
    CopyText(block.Text, record.m_Caption);
    CopyText(block.FontName, record.m_Font.m_Name);
    // Sizes out of int's range (a corrupt record) would make the conversion undefined.
    const float size = std::clamp(record.m_Font.m_Size, -100000.0f, 100000.0f);
    // Only NaN differs from itself, and std::clamp lets it through, so it is caught here and
    // becomes 0. A size of 12.7 becomes 12.
    block.Size = size == size ? int32_t(size) : 0;
    block.Color = record.m_Font.m_Color;
    block.Style = record.m_Font.m_Style;
    block.ShadowOn = record.m_IsShadow;
    block.ShadowColor = record.m_ShadowColor;
    block.ShadowOffsetX = record.m_ShadowOffsetX;
    block.ShadowOffsetY = record.m_ShadowOffsetY;
    block.ShadowOpacity = record.m_ShadowOpacity;
    block.ShadowSoftness = record.m_ShadowFaintness;
    // The block has no separate switch for the glow; strength 0 means off.
    block.GlowStrength = record.m_IsHalation ? record.m_Halation : 0;
    block.GlowColor = record.m_HalationColor;
    return block;
}

PictureTextRec RecordFromBlock(const TextDrawRec& block)
{
    PictureTextRec record{};
    CopyText(record.m_Caption, block.Text);
    CopyText(record.m_Font.m_Name, block.FontName);
    record.m_Font.m_Size = float(block.Size);
    record.m_Font.m_Color = block.Color;
    record.m_Font.m_Style = block.Style;
    record.m_IsShadow = block.ShadowOn;
    record.m_ShadowColor = block.ShadowColor;
    record.m_ShadowOffsetX = block.ShadowOffsetX;
    record.m_ShadowOffsetY = block.ShadowOffsetY;
    record.m_ShadowOpacity = block.ShadowOpacity;
    record.m_ShadowFaintness = block.ShadowSoftness;
    record.m_Halation = block.GlowStrength;
    record.m_HalationColor = block.GlowColor;
    // Rebuilds the switch from the strength, the reverse of BlockFromRecord.
    record.m_IsHalation = block.GlowStrength != 0 ? 1 : 0;
    return record;
}
