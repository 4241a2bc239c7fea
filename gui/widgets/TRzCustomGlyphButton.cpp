/*
 * Composes a glyph and caption control off screen and copies the result to the window in one step.
 * Paint layers a cached background, the glyph, the caption and the focus dots into m_buffer, with
 * GlyphRect deciding which side the caption gets. The background is rebuilt only when its size
 * differs or m_backgroundStale is set, so whatever changes what lies behind the control must set
 * that flag. Subclasses supply the glyph through DrawGlyphImage, and a frame controller can push
 * its colours into the fields.
 */
#include <gui/widgets/TRzCustomGlyphButton.h>

#include <gui/widgets/drawing/FrameDrawing.h>
#include <gui/widgets/drawing/MaskedBitmaps.h>
#include <gui/widgets/drawing/ParentImage.h>

#include <platform/gdi/Gdi.h>
#include <platform/gdi/Paint.h>
#include <platform/vcl/ControlMessages.h>
#include <platform/vcl/SysUtils.h>
#include <platform/vcl/TFiler.h>
#include <platform/vcl/TReader.h>
#include <platform/win32/Input.h>
#include <platform/win32/Messages.h>

#include <algorithm>

TRzCustomGlyphButton::TRzCustomGlyphButton(TComponent* AOwner)
    : TRzCustomButton(AOwner), m_customGlyphs(std::make_unique<TBitmap>())
{
    // Edits to the bitmap from outside reach the control through this callback, so the glyph size
    // follows the picture.
    m_customGlyphs->OnChange = [this](TObject*) { customGlyphsChanged(); };
    m_controlStyle.Include(csSetCaption);
    m_controlStyle.Include(csReplicatable);
}

TRzCustomGlyphButton::~TRzCustomGlyphButton()
{
    // The callback holds this object's pointer, so it is cut before the members are destroyed.
    // Leaving the controller next keeps it from notifying a control that is gone.
    m_customGlyphs->OnChange = nullptr;
    if (m_frameController)
        m_frameController->RemoveControl(this);
}

void TRzCustomGlyphButton::customGlyphsChanged()
{
    // Loading a picture switches custom glyphs on and clearing it switches them off, overriding an
    // earlier SetUseCustomGlyphs.
    SetUseCustomGlyphs(!m_customGlyphs->Empty());
    m_backgroundStale = true;
    Invalidate();
}

void TRzCustomGlyphButton::SetUseCustomGlyphs(bool Value)
{
    // No early return for an equal value: a new bitmap may have other dimensions while the flag
    // stays true. The cells lie side by side, so a bitmap 26 wide with 2 cells gives a glyph 13
    // wide.
    m_useCustomGlyphs = Value;
    if (Value) {
        m_glyphWidth = m_customGlyphs->Width() / m_glyphCells;
        m_glyphHeight = m_customGlyphs->Height();
    } else {
        m_glyphWidth = 13;
        m_glyphHeight = 13;
    }
    Invalidate();
}

void TRzCustomGlyphButton::SetTransparent(bool Value)
{
    // The cached background holds either the parent's picture or the plain colour, so it cannot
    // outlive a change of this setting.
    m_backgroundStale = true;
    TRzCustomButton::SetTransparent(Value);
}

void TRzCustomGlyphButton::SetFrameController(TRzFrameController* Value)
{
    ReferFrameController(this, m_frameController, Value);
}

void TRzCustomGlyphButton::Notification(TComponent* AComponent, TOperation Operation)
{
    TRzCustomButton::Notification(AComponent, Operation);
    // The controller is being destroyed; a pointer kept here would be used by the destructor and
    // by CustomFramingChanged.
    if (Operation == opRemove && AComponent == m_frameController)
        m_frameController = nullptr;
}

void TRzCustomGlyphButton::DefineProperties(TFiler* Filer)
{
    // With no writer and false for stored data, the value is read from a form but not saved back
    // under this name.
    TRzCustomButton::DefineProperties(Filer);
    // Older forms stored the hot-tracked look under this name.
    Filer->DefineProperty(
        u"Flat", [this](TReader* reader) { SetHotTrack(reader->ReadBoolean()); }, nullptr, false);
}

void TRzCustomGlyphButton::CustomFramingChanged()
{
    TRzFrameController* controller = m_frameController;
    // With no controller, or one whose frame is hidden, the colours copied earlier stay as they
    // are.
    if (!controller || !controller->FrameVisible())
        return;
    SetHotTrack(true);
    // A property is copied only if it is in the control's notification set. Most go straight into
    // the fields, so a single Invalidate at the end covers them.
    const auto wanted = [this](TRzFrameControllerProperty property) { return m_notifications.Contains(property); };
    if (wanted(fcpColor))
        m_fillColor = controller->Color();
    if (wanted(fcpFrameColor))
        m_frameColor = controller->FrameColor();
    if (wanted(fcpFocusColor))
        m_focusColor = controller->FocusColor();
    if (wanted(fcpDisabledColor))
        m_disabledColor = controller->DisabledColor();
    if (wanted(fcpReadOnlyColor))
        m_readOnlyColor = controller->ReadOnlyColor();
    if (wanted(fcpReadOnlyColorOnFocus))
        m_readOnlyColorOnFocus = controller->ReadOnlyColorOnFocus();
    if (wanted(fcpFrameHotTrack))
        m_hotTrackStyle = controller->FrameHotTrack() ? htsFrame : htsInterior;
    // Tests the style that the step above may just have changed, so the two must keep this order.
    if (wanted(fcpFrameHotColor) && m_hotTrackStyle == htsFrame)
        SetHotTrackColor(controller->FrameHotColor());
    Invalidate();
}

TRect TRzCustomGlyphButton::GlyphRect()
{
    // Right-to-left layout mirrors the sides. In a control 100 by 20 with a 13-pixel glyph, x is
    // 87 or 0, and y is 2 at the top, 3 centred and 5 at the bottom.
    const bool right = UseRightToLeftAlignment() ? m_alignment == taRightJustify : m_alignment == taLeftJustify;
    const int x = right ? Width() - m_glyphWidth : 0;
    int y = 2;
    if (AlignmentVertical() == avCenter)
        y = (Height() - m_glyphHeight) / 2;
    else if (AlignmentVertical() == avBottom)
        y = Height() - m_glyphHeight - 2;
    return Bounds(x, y, m_glyphWidth, m_glyphHeight);
}

void TRzCustomGlyphButton::paintNow()
{
    if (!HandleAllocated())
        return;
    const HWND window = Handle();
    const HDC dc = GetDC(window);
    {
        // The inner block ends the canvas's use of the DC before ReleaseDC gives it back.
        const TCanvasPaint paint(*Canvas(), dc);
        Paint();
    }
    ReleaseDC(window, dc);
}

void TRzCustomGlyphButton::CopyGlyphCell(int Index, TBitmap* Bitmap, int Height, int Width, TBitmap* Source)
{
    Bitmap->SetSize(Width, Height);
    const TRect whole(0, 0, Width, Height);
    // Cells are read from a single row: index 2 at width 13 covers x 26 to 39. Note that Height
    // comes before Width in the parameters.
    Bitmap->Canvas()->CopyRect(whole, Source->Canvas(), TRect(Index * Width, 0, Index * Width + Width, Height));
}

void TRzCustomGlyphButton::DrawGlyph(TCanvas* Canvas)
{
    const TRect place = GlyphRect();
    const TRect r(0, 0, m_glyphWidth, m_glyphHeight);
    TBitmap image;
    image.SetSize(m_glyphWidth, m_glyphHeight);
    DrawGlyphImage(&image);
    TBitmap composed;
    composed.SetSize(m_glyphWidth, m_glyphHeight);
    if (Transparent()) {
        // What is already in the buffer under the glyph is copied first, so the pixels in the
        // transparent colour let it show through. The opaque branch replaces them with the
        // control's colour instead.
        composed.Canvas()->CopyRect(r, Canvas, place);
        StretchTransparentBitmap(composed.Canvas(), &image, r, r, m_transparentColor);
    } else {
        composed.Canvas()->Brush()->SetColor(Color());
        composed.Canvas()->BrushCopy(r, &image, r, m_transparentColor);
    }
    // A second pass for custom bitmaps turns pixels in the mask colour into the system window
    // colour, so a glyph's interior can follow the user's colour scheme.
    if (m_useCustomGlyphs) {
        TBitmap masked;
        masked.SetSize(m_glyphWidth, m_glyphHeight);
        masked.Canvas()->Brush()->SetColor(clWindow);
        masked.Canvas()->BrushCopy(r, &composed, r, m_winMaskColor);
        Canvas->Draw(place.Left, place.Top, &masked);
    } else {
        Canvas->Draw(place.Left, place.Top, &composed);
    }
}

void TRzCustomGlyphButton::Paint()
{
    const int width = Width();
    const int height = Height();
    if (width <= 0 || height <= 0)
        return;
    m_buffer.SetSize(width, height);
    TCanvas* canvas = m_buffer.Canvas();
    canvas->Font()->Assign(Font());
    canvas->Brush()->SetColor(Color());
    const TRect client(0, 0, width, height);
    // Repaints for focus or hot tracking reuse the cached picture and do not ask the parent to
    // draw again.
    if (m_backgroundStale || m_background.Width() != width || m_background.Height() != height) {
        m_background.SetSize(width, height);
        if (Transparent()) {
            // The parent's picture under the control, as its own erase would leave it.
            DrawParentImage(this, m_background.Canvas()->Handle(), false);
        } else {
            m_background.Canvas()->Brush()->SetColor(Color());
            m_background.Canvas()->FillRect(client);
        }
        m_backgroundStale = false;
    }
    canvas->CopyRect(client, m_background.Canvas(), client);
    DrawGlyph(canvas);
    const TRect glyph = GlyphRect();
    // The side is read back from the glyph's position. At width 100 with a 13-pixel glyph the
    // caption spans 18 to 99 beside a left glyph, or 1 to 82 beside a right one.
    const bool glyphLeft = glyph.Left == 0;
    TRect caption(1, 1, width - 1, height - 1);
    if (glyphLeft)
        caption.Left += m_glyphWidth + 4;
    else
        caption.Right -= m_glyphWidth + 4;
    UINT flags = DT_EXPANDTABS | DT_WORDBREAK;
    if (UseRightToLeftAlignment())
        flags |= DT_RIGHT;
    DrawCaption(canvas, caption, flags);
    if (Focused() && !Caption().empty()) {
        TRect dots(caption.Left - 1, caption.Top - 1, caption.Right + 1, caption.Bottom + 1);
        // The font is set again so that the text is measured in the control's own font, whatever
        // drawing the caption left selected.
        canvas->Font()->Assign(Font());
        // The dots hug the trimmed text but never exceed the caption area: text 40 wide gives 43,
        // measured from the side next to the glyph.
        const int dotsWidth = std::min<int>(dots.Width(), canvas->TextWidth(Trim(Caption())) + 3);
        if (glyphLeft)
            dots.Right = dots.Left + dotsWidth;
        else
            dots.Left = dots.Right - dotsWidth;
        DrawFocusDots(canvas, dots);
    }
    BitBlt(Canvas()->Handle(), 0, 0, width, height, canvas->Handle(), 0, 0, SRCCOPY);
}

void TRzCustomGlyphButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    m_mouseUsed = true;
    TRzCustomButton::MouseDown(Button, Shift, X, Y);
}

void TRzCustomGlyphButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TRzCustomButton::MouseUp(Button, Shift, X, Y);
    // Set after the inherited call, so the flag is true at the end even if handling the release
    // cleared it.
    m_mouseUsed = true;
}

void TRzCustomGlyphButton::KeyPress(char16_t& Key)
{
    if (m_tabOnEnter && Key == u'\r') {
        // Enter is swallowed and a Tab key press is posted in its place. Being posted, it is
        // handled only after this key has been dealt with.
        Key = 0;
        PostMessageW(Handle(), WM_KEYDOWN, VK_TAB, 0);
        return;
    }
    TRzCustomButton::KeyPress(Key);
}

void TRzCustomGlyphButton::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_ERASEBKGND:
        TRzCustomButton::Dispatch(Message);
        // An erase request means that what lies behind may have changed, so the next Paint takes a
        // fresh background.
        m_backgroundStale = true;
        return;
    case WM_SIZE:
        TRzCustomButton::Dispatch(Message);
        m_backgroundStale = true;
        return;
    case CM_ENABLEDCHANGED:
    case CM_PARENTCOLORCHANGED:
        TRzCustomButton::Dispatch(Message);
        m_backgroundStale = true;
        // These notices need not bring a repaint with them, so one is requested once the
        // background is marked stale.
        Invalidate();
        return;
    default:
        TRzCustomButton::Dispatch(Message);
    }
}
