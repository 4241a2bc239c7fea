// Caption phases, the plain caption draw and the item and album caption lists.
#include <engine/render/Captions.h>

#include <engine/base/EngineLog.h>
#include <engine/effects/EffectCatalogue.h>
#include <engine/records/FrameTime.h>
#include <engine/render/FrameSize.h>
#include <engine/render/GlobalParam.h>
#include <platform/win32/Time.h>

#include <algorithm>

using namespace Gdiplus;

// Multiplies the font size in the plain draw and is handed to effects that draw for themselves.
// The caption's box does not depend on it; that follows the frame size.
float g_TextScale = 1.0f;

namespace {

// One less than the capacity of m_Caption, which leaves room for the terminating zero.
constexpr int kMaxCaptionLength = 511;
constexpr int kMaxDrawTries = 10;

// The characters to draw: the record's length, but never past the text's terminating zero or its capacity.
int CaptionLength(const TextRec& text)
{
    // A negative length becomes 0 and one of 600 becomes 511. The loop then stops at the zero, so
    // "Hello" with a stored length of 20 gives 5.
    const int wanted = std::clamp(text.m_CaptionLength, 0, kMaxCaptionLength);
    int length = 0;
    while (length < wanted && text.m_Caption[length] != u'\0')
        ++length;
    return length;
}

// Any value other than centre or far, including one out of range, is treated as near.
StringAlignment AlignmentOf(int value)
{
    return (value == StringAlignmentCenter || value == StringAlignmentFar) ? StringAlignment(value)
                                                                           : StringAlignmentNear;
}

RectF CaptionRect(const TextRec& text)
{
    return RectF(text.m_Rect.m_X, text.m_Rect.m_Y, text.m_Rect.m_Width, text.m_Rect.m_Height);
}

// Runs one phase of an effect: a geometry effect moves and recolours the caption that the engine then draws,
// any other effect draws the caption itself. A list index that names no effect draws the caption plainly.
void RunEffect(const CaptionEffectEntry* effect, const TextRec& text, CBitMapEx* target, int rotation, INT64 k,
               INT64 frames)
{
    // The offset is in fractions of the frame, like the caption's rectangle, and DrawCaption adds
    // the two before it converts to pixels.
    float offset[2] = {0.0f, 0.0f};
    ARGB colour = text.m_Font.m_Color;
    // Mode is tested before a member of Callback is read. The return matters too: this kind of
    // effect has drawn the caption already, and going on would draw it twice.
    if (effect && effect->Mode != CaptionEffectMode::Geometry && effect->Callback.render) {
        const CaptionEffectText record = MakeCaptionEffectText(text);
        effect->Callback.render(target, &record, g_TextScale, static_cast<int32_t>(k), static_cast<int32_t>(frames));
        return;
    }
    if (effect && effect->Mode == CaptionEffectMode::Geometry && effect->Callback.geometry)
        effect->Callback.geometry(offset, CaptionRect(text), &colour, rotation, static_cast<int32_t>(k),
                                  static_cast<int32_t>(frames));
    DrawCaption(&text, target->GetGraphics(), colour, offset);
}

} // namespace

CaptionEffectText MakeCaptionEffectText(const TextRec& text)
{
    // The record starts zeroed and at most 511 and 63 characters are copied without their
    // terminators, so the zeros behind them end the texts.
    CaptionEffectText record{};
    const int length = CaptionLength(text);
    std::copy_n(text.m_Caption, length, record.Text);
    record.Length = length;
    record.Alignment = text.m_Alignment;
    record.LineAlignment = text.m_LineAlignment;
    const WCHAR* name = text.m_Font.m_Name;
    std::copy(name, std::find(name, name + 63, u'\0'), record.FontName);
    // The size loses its fraction here (24.5 becomes 24) and is not scaled; RunEffect passes the
    // scale separately.
    record.FontSize = static_cast<int32_t>(text.m_Font.m_Size);
    record.FontStyle = text.m_Font.m_Style;
    record.Color = text.m_Font.m_Color;
    record.Rect = CaptionRect(text);
    return record;
}

// Picks the phase for frame k of a caption N frames long: entrance first, then exit, then
// emphasis, otherwise a plain draw. With N = 100, entrance 20, exit 30 and emphasis 10, the
// entrance covers frames 0 to 20, the emphasis 40 to 50 and the exit 70 to 100.
HRESULT DrawEffectText(const TextRec* text, CBitMapEx* target, UINT k, UINT N)
{
    if (!text || !target || !target->Bits())
        return 0;
    // Signed 64-bit values let the differences below go negative instead of wrapping round as UINT
    // would.
    const INT64 frame = k;
    const INT64 total = N;
    // A duration stored without a chosen effect counts as 0, so it takes no room from the other
    // phases.
    const INT64 entrance = text->m_Entrance != 0 ? text->m_EntranceFrames : 0;
    const INT64 exit = text->m_Exit != 0 ? text->m_ExitFrames : 0;
    const INT64 emphasis = text->m_EmphasisFrames;

    if (text->m_Entrance != 0 && frame <= text->m_EntranceFrames) {
        RunEffect(GetTextEntranceEffectName(text->m_Entrance), *text, target, text->m_EntranceRotation, frame,
                  text->m_EntranceFrames);
        return 0;
    }
    if (text->m_Exit != 0) {
        // A caption too short for both effects hands straight over from its entrance to its exit.
        const bool roomForBoth = entrance + exit < total;
        // The exit phase counts down, in the normal case to 0 at the last frame. With N = 40,
        // entrance 20 and exit 30 there is no room for both: frame 21 gets phase 29, and the
        // caption ends at phase 10.
        const INT64 phase = roomForBoth ? total - frame : entrance + exit - frame;
        if (!roomForBoth || phase <= exit) {
            RunEffect(GetTextExitEffectName(text->m_Exit), *text, target, text->m_ExitRotation, phase, exit);
            return 0;
        }
    }
    if (text->m_Emphasis != 0 && entrance + exit < total) {
        const INT64 middle = total - entrance - exit;
        // The emphasis is centred between entrance and exit: a middle of 50 frames and an emphasis
        // of 10 after an entrance of 20 start at 20 + 20 = 40. An emphasis that does not fit
        // starts right after the entrance and runs until the exit takes over.
        const INT64 start = middle > emphasis ? entrance + ((middle - emphasis) >> 1) : entrance;
        if (start <= frame && frame - start <= emphasis) {
            RunEffect(GetTextEmphasisEffectName(text->m_Emphasis), *text, target, 0, frame - start, emphasis);
            return 0;
        }
    }
    const float offset[2] = {0.0f, 0.0f};
    DrawCaption(text, target->GetGraphics(), text->m_Font.m_Color, offset);
    return 0;
}

// The result is 0 even when drawing fails; a failure shows only in the log.
HRESULT DrawCaption(const TextRec* text, Graphics* graphics, ARGB colour, const float offset[2])
{
    if (!text || !graphics)
        return 0;
    const int length = CaptionLength(*text);
    if (length == 0)
        return 0;
    // The offset moves the box without resizing it: an x of 0.1 with an offset of 0.05 in a frame
    // 1920 wide gives 288 pixels.
    const RectF layout((offset[0] + text->m_Rect.m_X) * float(g_image_width),
                       (offset[1] + text->m_Rect.m_Y) * float(g_image_height),
                       text->m_Rect.m_Width * float(g_image_width), text->m_Rect.m_Height * float(g_image_height));
    // The record's name may fill its field; the font gets a terminated copy.
    WCHAR name[64] = {};
    std::copy(text->m_Font.m_Name, text->m_Font.m_Name + 63, name);
    const Font font(name, text->m_Font.m_Size * g_TextScale, text->m_Font.m_Style, UnitPoint);
    const SolidBrush brush{Color(colour)};
    StringFormat format;
    format.SetAlignment(AlignmentOf(text->m_Alignment));
    format.SetLineAlignment(AlignmentOf(text->m_LineAlignment));

    Status status = Ok;
    for (int tries = 0; tries < kMaxDrawTries; ++tries) {
        status = graphics->DrawString(text->m_Caption, length, &font, layout, &format, &brush);
        // GDI+ reports ObjectBusy while another thread uses the object, so only that status is
        // worth another try. Any other status, good or bad, ends the loop at once.
        if (status != ObjectBusy)
            break;
        Sleep(0);
        Sleep(2);
    }
    if (status != Ok)
        PRINTF("ERROR: DrawString, s=%d !!!", static_cast<int>(status));
    return 0;
}

HRESULT MediaText(const MediaRec* media, UINT n, CBitMapEx* target)
{
    if (!media || !media->m_Texts || media->m_Texts->m_Count == 0)
        return 0;
    INT64 frame = n;
    const auto* clip =
        media->m_Type == kMediaVideo ? static_cast<const VideoParameterRec*>(media->m_Parameter) : nullptr;
    // The caption frames of a clip count from the start of the clip, not of its used part. So n is
    // turned into a time, the start of the used part is added and the sum becomes a frame again.
    // The rate test also keeps the division from a zero divisor.
    if (clip && clip->m_MediaStart > 0 && PLAYER_RATE_A > 0)
        frame = TimeToFrame(AddTimes(clip->m_MediaStart, static_cast<INT64>(n) * PLAYER_RATE_B / PLAYER_RATE_A));
    const TextList& texts = *media->m_Texts;
    for (UINT i = 0; i < texts.m_Count; ++i) {
        const TextRec* text = texts.m_Items[i];
        // Both end frames belong to the caption. Overlapping captions are all drawn, in list
        // order, so later ones lie on top.
        if (text->m_StartFrame <= frame && frame <= text->m_StopFrame)
            DrawEffectText(text, target, static_cast<UINT>(frame - text->m_StartFrame),
                           static_cast<UINT>(text->m_StopFrame - text->m_StartFrame));
    }
    return 0;
}

// The caller keeps text_index from frame to frame so that finished captions are not searched
// again. It only moves forward from a valid value, so going back to an earlier frame needs it
// reset. The captions have to be in order of their start.
HRESULT StreamText(const TextList* texts, int* text_index, UINT n)
{
    if (!texts)
        return 0;
    const INT64 frame = n;
    UINT index = static_cast<UINT>(std::max(*text_index, 0));
    // A caption is passed on its stop frame already. With captions at 0 to 50 and 50 to 90, frame
    // 50 moves on to the second, and the first is not drawn over it.
    while (index < texts->m_Count && texts->m_Items[index]->m_StopFrame <= frame &&
           texts->m_Items[index]->m_StartFrame <= frame)
        ++index;
    *text_index = static_cast<int>(index);
    // A caption that has not begun ends the search, which is right only while the ones behind it
    // start no earlier.
    if (index >= texts->m_Count || texts->m_Items[index]->m_StartFrame > frame)
        return 0;
    // The index stays on a long caption while later ones come and go beside it, so the rest of the
    // list is tested too.
    for (UINT i = index; i < texts->m_Count; ++i) {
        const TextRec* text = texts->m_Items[i];
        if (text->m_StartFrame <= frame && frame <= text->m_StopFrame)
            DrawEffectText(text, &g_para.m_Target, static_cast<UINT>(frame - text->m_StartFrame),
                           static_cast<UINT>(text->m_StopFrame - text->m_StartFrame));
    }
    return 0;
}
