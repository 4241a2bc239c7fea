/*
 * Draws a captioned frame round child controls and keeps those children clear of it. The group
 * style steers three places that must agree: AdjustClientRect reserves room for children,
 * captionRect places the caption box, and Paint draws the frame and then the text in that box. All
 * three measure with the control's font, so a change to one offset usually needs its partner
 * changed too. The custom style leaves its painting to the base panel.
 */
#include <gui/widgets/TRzCustomGroupBox.h>

#include <gui/widgets/drawing/ColorArithmetic.h>
#include <gui/widgets/drawing/FrameDrawing.h>
#include <gui/widgets/drawing/Gradients.h>
#include <gui/widgets/drawing/ParentImage.h>
#include <gui/widgets/drawing/ScopedClip.h>
#include <gui/widgets/drawing/TextRoutines.h>

#include <platform/gdi/Gdi.h>

namespace {

// Indexed by the value of Alignment(), so the order has to stay left, right, centre.
constexpr UINT kAlignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};

} // namespace

TRzCustomGroupBox::TRzCustomGroupBox(TComponent* AOwner) : TRzCustomPanel(AOwner)
{
    // The base constructor takes csSetCaption away; a group box wants it back.
    m_controlStyle += TControlStyle{csSetCaption, csDoubleClicks};
    // The base starts with a raised outer border. With fsNone, Paint falls back to a groove in the
    // standard and top line styles.
    SetBorderOuter(fsNone);
    SetBorderInner(fsNone);
    SetAlignment(taLeftJustify);
    SetAlignmentVertical(avTop);
    SetHeight(105);
}

void TRzCustomGroupBox::SetGroupStyle(TRzGroupBoxStyle Value)
{
    if (m_groupStyle == Value)
        return;
    m_groupStyle = Value;
    // The style decides how much AdjustClientRect takes off, so children have to be laid out again
    // and not just repainted.
    Realign();
    Invalidate();
}

void TRzCustomGroupBox::CustomFramingChanged()
{
    if (m_groupStyle == gsCustom)
        ApplyFraming();
}

void TRzCustomGroupBox::AdjustClientRect(TRect& Rect)
{
    TRzCustomPanel::AdjustClientRect(Rect);
    // Measured on sample text, so the height is there even when the caption is empty.
    const int th = ScreenTextExtent(Font(), u"Yy").cy;
    const int bw = BorderWidth();
    switch (m_groupStyle) {
    case gsStandard:
    case gsFlat: {
        // Paint puts the frame's top edge at th / 2 - 1. With th 13 and no border width, 5 >= 0
        // and children move down by 13; with a border width of 8, 5 < 8 and they move down by only
        // 5.
        Rect.Top += th / 2 - 1 >= bw ? th - bw : th / 2 - 1;
        const int inset = m_groupStyle == gsStandard ? 2 : 1;
        Rect = TRect(Rect.Left + inset, Rect.Top + inset, Rect.Right - inset, Rect.Bottom - inset);
        break;
    }
    case gsCustom:
        // Only this style gives the caption's room back when there is no text.
        if (!Caption().empty())
            Rect.Top += th;
        Rect = TRect(Rect.Left + 2, Rect.Top + 2, Rect.Right - 2, Rect.Bottom - 2);
        break;
    case gsTopLine:
        Rect.Top += th;
        break;
    case gsBanner:
        // The banner box is the text height plus 6, which leaves two rows free between it and the
        // children.
        Rect.Top += th + 8;
        break;
    case gsUnderline:
        // The underline is drawn at text height plus 2, so one blank row remains below it.
        Rect.Top += th + 4;
        break;
    }
}

TRect TRzCustomGroupBox::captionRect()
{
    // An empty rectangle tells Paint that there is no caption to exclude, fill or write.
    if (Caption().empty() || m_groupStyle == gsCustom)
        return TRect();
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    // The accelerator mark takes no width when drawn, so "&File" has to be measured as "File" or
    // the gap in the frame would be too wide.
    const String text = RemoveAccelerators(Caption());
    SIZE size{};
    GetTextExtentPoint32W(canvas->Handle(), text.c_str(), int(text.size()), &size);
    const int w = size.cx;
    const int h = size.cy;
    const int width = Width();
    // Only right alignment moves the box; centred captions share the left position. The banner and
    // underline boxes span the full width, and there the text flags do the aligning.
    const bool right = Alignment() == taRightJustify;
    switch (m_groupStyle) {
    case gsStandard:
    case gsFlat:
        // The box is as wide as the text and sits 8 pixels from the edge: for width 200 and text
        // 50, right alignment gives 142 to 192.
        return right ? TRect(width - w - 8, 0, width - 8, h) : TRect(8, 0, 8 + w, h);
    case gsTopLine:
        return right ? TRect(width - w - 4, 0, width - 4, h) : TRect(0, 0, w + 4, h);
    case gsBanner:
        return TRect(0, 0, width, h + 6);
    case gsUnderline:
        return TRect(0, 0, width, h + 2);
    case gsCustom:
        break;
    }
    return TRect();
}

void TRzCustomGroupBox::Paint()
{
    // The base Paint raises OnPaint itself, so returning here keeps the event from firing twice.
    if (m_groupStyle == gsCustom) {
        TRzCustomPanel::Paint();
        return;
    }
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    const int th = canvas->TextHeight(u"Pp");
    const int width = Width();
    const int height = Height();
    TRect cr = captionRect();
    const HDC dc = canvas->Handle();
    {
        // The clip must end with this block, because the caption is later drawn into the very box
        // excluded here.
        ScopedClip clip(dc);
        if (Transparent()) {
            // A transparent box cannot paint over the frame line behind its text, so the line is
            // kept out by clipping. The banner is left unclipped because its caption box is what
            // gets painted.
            if (m_groupStyle != gsBanner && !cr.IsEmpty())
                ExcludeClipRect(dc, cr.Left, cr.Top, cr.Right, cr.Bottom);
        } else {
            canvas->Brush()->SetStyle(bsSolid);
            canvas->Brush()->SetColor(Color());
            canvas->FillRect(TRect(0, 0, width, height));
        }
        // The top edge runs through the middle of the caption: a text height of 13 puts it at row
        // 5.
        const TRect f(0, th / 2 - 1, width, height);
        const TColor c = AdjustColor(FlatColor(), FlatColorAdjustment());
        // LineTo leaves out the end pixel, so x2 and y2 are exclusive in the calls below.
        auto line = [&](int x1, int y1, int x2, int y2, TColor color) {
            canvas->Pen()->SetColor(color);
            canvas->MoveTo(x1, y1);
            canvas->LineTo(x2, y2);
        };
        switch (m_groupStyle) {
        case gsStandard:
            if (BorderOuter() == fsNone)
                DrawBorder(canvas, f, fsGroove);
            else if (BorderOuter() == fsFlat)
                DrawBox(canvas, f, c);
            else if (BorderOuter() == fsFlatBold)
                DrawBevel(canvas, f, c, c, 2, sdAllSides);
            else
                DrawBorder(canvas, f, BorderOuter());
            break;
        case gsTopLine:
            if (BorderOuter() == fsNone) {
                DrawBorder(canvas, f, fsGroove, TSides{sdTop});
            } else if (BorderOuter() == fsFlat || BorderOuter() == fsFlatBold) {
                line(f.Left + 2, f.Top, f.Right - 2, f.Top, c);
                if (BorderOuter() == fsFlatBold)
                    line(f.Left + 2, f.Top + 1, f.Right - 2, f.Top + 1, c);
            } else {
                DrawBorder(canvas, f, BorderOuter(), TSides{sdTop});
            }
            break;
        case gsFlat:
            // Each side stops two pixels short of the corners, and the four single pixels set
            // afterwards join them diagonally into a rounded frame.
            line(f.Left, f.Top + 2, f.Left, f.Bottom - 2, c);
            line(f.Left + 2, f.Top, f.Right - 2, f.Top, c);
            line(f.Right - 1, f.Top + 2, f.Right - 1, f.Bottom - 2, c);
            line(f.Left + 2, f.Bottom - 1, f.Right - 2, f.Bottom - 1, c);
            canvas->SetPixels(f.Left + 1, f.Top + 1, c);
            canvas->SetPixels(f.Right - 2, f.Top + 1, c);
            canvas->SetPixels(f.Right - 2, f.Bottom - 2, c);
            canvas->SetPixels(f.Left + 1, f.Bottom - 2, c);
            break;
        case gsBanner: {
            TColor start, stop, lineColor;
            if (GradientColorStyle() == gcsCustom) {
                start = GradientColorStart();
                stop = GradientColorStop();
                lineColor = c;
            } else {
                // The first colour handed back goes to stop and the second to start, so the
                // argument order matters here.
                GetXPGroupColors(GradientColorStyle(), stop, start, lineColor);
            }
            // The four corner pixels stay unpainted, which rounds the banner; the gradient then
            // fills only the inside of this outline.
            line(cr.Left, cr.Top + 1, cr.Left, cr.Bottom - 1, lineColor);
            line(cr.Left + 1, cr.Top, cr.Right - 1, cr.Top, lineColor);
            line(cr.Right - 1, cr.Top + 1, cr.Right - 1, cr.Bottom - 1, lineColor);
            line(cr.Left + 1, cr.Bottom - 1, cr.Right - 1, cr.Bottom - 1, lineColor);
            PaintGradient(canvas, TRect(cr.Left + 1, cr.Top + 1, cr.Right - 1, cr.Bottom - 1), gdHorizontalEnd, start,
                          stop);
            break;
        }
        case gsUnderline:
            // This row lies just below the caption box, so filling that box later does not erase
            // the line.
            line(cr.Left, cr.Bottom, cr.Right, cr.Bottom, c);
            break;
        case gsCustom:
            break;
        }
    }
    if (!cr.IsEmpty()) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(Color());
        // Covers the piece of frame that runs behind the text; the transparent case has clipped it
        // out already.
        if (!Transparent() && m_groupStyle != gsBanner)
            canvas->FillRect(cr);
        if (m_groupStyle == gsBanner)
            cr = TRect(cr.Left + 4, cr.Top + 1, cr.Right - 4, cr.Bottom - 1);
        canvas->Brush()->SetStyle(bsClear);
        SetBkMode(dc, TRANSPARENT);
        const String& caption = Caption();
        const UINT flags = kAlignments[Alignment()] | DT_SINGLELINE;
        auto draw = [&](const TRect& r, TColor color) {
            RECT text = r;
            SetTextColor(dc, ColorToRGB(color));
            DrawTextW(dc, caption.c_str(), int(caption.size()), &text, flags);
        };
        if (!Enabled()) {
            // Disabled text looks engraved: a highlight copy one pixel down and right, then the
            // shadow copy on top. The order matters, as the second must cover the first.
            draw(TRect(cr.Left + 1, cr.Top + 1, cr.Right + 1, cr.Bottom + 1), clBtnHighlight);
            draw(cr, clBtnShadow);
        } else {
            draw(cr, Font()->Color());
        }
        canvas->Brush()->SetStyle(bsSolid);
    }
    if (OnPaint)
        OnPaint(this);
}

void TRzCustomGroupBox::EraseBackground(TMessage& Message)
{
    // The base draws the parent's picture only when FullRepaint is set; this override drops that
    // condition for the transparent case.
    if (!Transparent()) {
        TRzCustomPanel::EraseBackground(Message);
        return;
    }
    // A transparent group box always shows what lies under it.
    DrawParentImage(this, reinterpret_cast<HDC>(Message.WParam), true);
    // A nonzero result tells Windows that the background is done.
    Message.Result = 1;
}

void TRzCustomGroupBox::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_DIALOGCHAR:
        if (IsAccel(Message.WParam, Caption()) && CanFocus()) {
            // With no starting control, this moves the focus forward to the first child that is a
            // tab stop. The nonzero result then marks the key as handled.
            SelectNext(nullptr, true, true);
            Message.Result = 1;
            return;
        }
        TRzCustomPanel::Dispatch(Message);
        return;
    case CM_FONTCHANGED:
        TRzCustomPanel::Dispatch(Message);
        // The caption box and the frame's top edge both come from the font height, so the whole
        // control is repainted.
        Invalidate();
        return;
    default:
        TRzCustomPanel::Dispatch(Message);
    }
}
