/*
 * Adds a picture to the push button, taken from an image list or from a bitmap of equal cells, and
 * a set of standard kinds. Choosing a kind writes caption, default, cancel, modal result and glyph
 * together; reading it back tests those values, except the caption, and drops to bkCustom once one
 * differs. For layout, GetCaptionRect and GetGlyphRect each start from the inherited caption
 * rectangle and repeat the same block arithmetic, so a change to one must be matched in the other.
 * PaintCaption then draws the picture over the inherited painting.
 */
#include <gui/widgets/TRzBitBtn.h>

#include <gui/widgets/drawing/GlyphCells.h>

#include <platform/gdi/Gdi.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/TCustomAction.h>
#include <platform/win32/Modules.h>
#include <platform/win32/Numeric.h>

#include <array>

namespace {

// One row for each kind, found by using the kind as the index, so the rows must stay in the order
// of the enumeration. The bkCustom row has no glyph name and must not reach KindGlyph.
struct KindRecord {
    String caption;
    TModalResult modalResult;
    const char16_t* glyph;
};

// clang-format off
const std::array<KindRecord, 11> kKinds = {{
    {u"", mrNone, nullptr},
    {u"OK", mrOk, u"RZCOMMON_OK"},
    {u"Cancel", mrCancel, u"RZCOMMON_CANCEL"},
    {u"&Help", mrNone, u"RZCOMMON_HELP"},
    {u"&Yes", mrYes, u"RZCOMMON_YES"},
    {u"&No", mrNo, u"RZCOMMON_NO"},
    {u"&Close", mrNone, u"RZCOMMON_CLOSE"},
    {u"Abort", mrAbort, u"RZCOMMON_ABORT"},
    {u"&Retry", mrRetry, u"RZCOMMON_RETRY"},
    {u"&Ignore", mrIgnore, u"RZCOMMON_IGNORE"},
    {u"&All", mrAll, u"RZCOMMON_ALL"},
}};
// clang-format on

bool KindIsDefault(TBitBtnKind kind)
{
    // SetKind writes this answer into Default and Kind() later compares Default with it; a kind
    // added here changes both sides at once.
    return kind == bkOK || kind == bkYes;
}

bool KindIsCancel(TBitBtnKind kind)
{
    return kind == bkCancel || kind == bkNo;
}

// Each kind's glyph is loaded once, on first use, and kept for the life of the process.
TBitmap* KindGlyph(TBitBtnKind kind)
{
    static std::array<std::unique_ptr<TBitmap>, 11> cache;
    std::unique_ptr<TBitmap>& glyph = cache[kind];
    if (!glyph) {
        glyph = std::make_unique<TBitmap>();
        // A null module name means the executable of the process, so the glyph resources have to
        // be linked into it, not into a library.
        glyph->LoadFromResourceName(GetModuleHandleW(nullptr), kKinds[kind].glyph);
    }
    return glyph.get();
}

// Reading Kind settles a standard kind that no longer holds into bkCustom, as every read of it does.
TBitBtnKind KindOf(const TPersistent& o)
{
    // The cast is needed because Kind() may write m_kind, while property readers are handed a
    // const object.
    return const_cast<TRzBitBtn&>(static_cast<const TRzBitBtn&>(o)).Kind();
}

bool StoredWhenCustom(const TPersistent& o)
{
    // For a standard kind these values follow from Kind itself, which sets them again on loading,
    // so they need not be written.
    return KindOf(o) == bkCustom;
}

} // namespace

const TPropertyTable* TRzBitBtn::PublishedProperties() const
{
    // Kind comes after the values it would set, so that while loading it keeps a caption of the form's own.
    static const TPropertyTable table(
        TRzButton::PublishedProperties(),
        {{u"Caption", [](const TPersistent& o) -> TPropValue { return static_cast<const TRzBitBtn&>(o).Caption(); },
          [](TPersistent& o, const TPropValue& v) { static_cast<TRzBitBtn&>(o).SetCaption(std::get<String>(v)); },
          [](const TPersistent& o) {
              // Kind() ignores the caption, so an OK button renamed "Save" keeps its kind and has
              // just the new caption stored.
              return static_cast<const TRzBitBtn&>(o).Caption() != BitBtnKindCaption(KindOf(o));
          }},
         OrdinalProperty<TRzButton, bool>(u"Cancel", &TRzButton::Cancel, &TRzButton::SetCancel, StoredWhenCustom),
         OrdinalProperty<TRzButton, bool>(u"Default", &TRzButton::Default, &TRzButton::SetDefault, StoredWhenCustom),
         OrdinalProperty<TRzButton, TModalResult>(u"ModalResult", &TRzButton::ModalResult, &TRzButton::SetModalResult,
                                                  StoredWhenCustom),
         OrdinalProperty<TRzBitBtn, int>(u"NumGlyphs", &TRzBitBtn::NumGlyphs, &TRzBitBtn::SetNumGlyphs,
                                         StoredWhenCustom),
         {u"Kind", [](const TPersistent& o) -> TPropValue { return int64_t{KindOf(o)}; },
          [](TPersistent& o, const TPropValue& v) {
              const int64_t kind = std::get<int64_t>(v);
              // The kind indexes the kinds' table: a stored value outside it is refused.
              if (kind < bkCustom || kind > bkAll)
                  throw EReadError(u"Invalid property value");
              static_cast<TRzBitBtn&>(o).SetKind(TBitBtnKind(kind));
          }}});
    return &table;
}

const String& BitBtnKindCaption(TBitBtnKind Kind)
{
    return kKinds[Kind].caption;
}

TRzBitBtn::TRzBitBtn(TComponent* AOwner) : TRzButton(AOwner), m_glyph(std::make_unique<TBitmap>())
{
    m_glyph->OnChange = [this](TObject*) { glyphChanged(); };
    m_imagesLink.OnChange = [this](TObject*) { Invalidate(); };
}

TRzBitBtn::~TRzBitBtn()
{
    // The handlers capture this, so the glyph is detached before the members go; the image list
    // may outlive the button and must not keep the address of its link.
    m_glyph->OnChange = nullptr;
    if (m_images)
        m_images->UnRegisterChanges(&m_imagesLink);
}

void TRzBitBtn::SetGlyph(TBitmap* Value)
{
    m_glyph->Assign(Value);
    // Marks the picture as the form's own, which makes the next read of Kind() answer bkCustom.
    // SetKind assigns to m_glyph directly and clears the mark instead.
    m_modifiedGlyph = true;
}

void TRzBitBtn::glyphChanged()
{
    m_numGlyphs = GlyphCellCount(m_glyph->Width(), m_glyph->Height(), m_numGlyphs);
    Invalidate();
}

TBitBtnKind TRzBitBtn::Kind()
{
    // The fall to bkCustom is lasting: an OK button whose Default was turned off and Kind read
    // stays custom even when Default is turned on again.
    if (m_kind != bkCustom) {
        const bool matches = Default() == KindIsDefault(m_kind) && Cancel() == KindIsCancel(m_kind) &&
                             ModalResult() == kKinds[m_kind].modalResult && !m_modifiedGlyph;
        if (!matches)
            m_kind = bkCustom;
    }
    return m_kind;
}

void TRzBitBtn::SetKind(TBitBtnKind Value)
{
    if (Value == m_kind)
        return;
    // Choosing bkCustom keeps the present caption, flags and glyph and changes the kind alone.
    if (Value != bkCustom) {
        SetDefault(KindIsDefault(Value));
        SetCancel(KindIsCancel(Value));
        if (!ComponentState().Contains(csLoading) || Caption().empty())
            SetCaption(kKinds[Value].caption);
        SetModalResult(kKinds[Value].modalResult);
        m_glyph->Assign(KindGlyph(Value));
        // Set after Assign, whose change event runs glyphChanged and may work out another count.
        m_numGlyphs = 2;
        m_modifiedGlyph = false;
    }
    m_kind = Value;
    Invalidate();
}

void TRzBitBtn::SetMargin(int Value)
{
    // -1 stands for no fixed margin, which centres the picture and caption as a block in the top
    // and bottom layouts.
    if (Value < -1)
        return;
    change(m_margin, Value);
}

void TRzBitBtn::SetNumGlyphs(int Value)
{
    // GetGlyphSize divides by this count, so zero must not get in.
    if (Value < 1 || Value > 4)
        return;
    change(m_numGlyphs, Value);
}

void TRzBitBtn::SetImages(TCustomImageList* Value)
{
    if (m_images == Value)
        return;
    // Both ties to the old list are cut before the new one is taken; otherwise the old list would
    // go on repainting this button and reporting its removal to it.
    if (m_images) {
        m_images->UnRegisterChanges(&m_imagesLink);
        m_images->RemoveFreeNotification(this);
    }
    m_images = Value;
    if (m_images) {
        m_images->RegisterChanges(&m_imagesLink);
        m_images->FreeNotification(this);
    }
    Invalidate();
}

void TRzBitBtn::Notification(TComponent* AComponent, TOperation Operation)
{
    TRzButton::Notification(AComponent, Operation);
    // The list is being destroyed: going through SetImages also unregisters the link, so no
    // pointer to it is left behind.
    if (Operation == opRemove && AComponent == m_images)
        SetImages(nullptr);
}

void TRzBitBtn::ActionChange(TObject* Sender, bool CheckDefaults)
{
    TRzButton::ActionChange(Sender, CheckDefaults);
    if (auto* action = dynamic_cast<TCustomAction*>(Sender)) {
        // With CheckDefaults an image index already chosen for the button wins over the action's;
        // without it the action's index is taken regardless.
        if (!CheckDefaults || m_imageIndex == -1)
            SetImageIndex(action->ImageIndex());
    }
}

void TRzBitBtn::ChangeScale(int M, int D)
{
    TRzButton::ChangeScale(M, D);
    m_margin = MulDiv(m_margin, M, D);
    m_spacing = MulDiv(m_spacing, M, D);
}

bool TRzBitBtn::hasImage() const
{
    return (m_images && m_imageIndex != -1) || !m_glyph->Empty();
}

SIZE TRzBitBtn::GetGlyphSize()
{
    if (m_images && m_imageIndex != -1)
        return SIZE{m_images->Width(), m_images->Height()};
    // The size of one cell: a 32 by 16 bitmap with 2 cells gives 16 by 16.
    return SIZE{m_glyph->Width() / m_numGlyphs, m_glyph->Height()};
}

int TRzBitBtn::captionHeight(const TRect& rect)
{
    // Outside a paint the control's canvas has no DC: measure on a memory one.
    TBitmap scratch;
    TCanvas* canvas = PaintCanvas()->HandleAllocated() ? PaintCanvas() : scratch.Canvas();
    canvas->Font()->Assign(Font());
    RECT measure = rect;
    const String& caption = Caption();
    // DT_CALCRECT measures without drawing. The text wraps at the rectangle's width, so a narrower
    // button can give a taller caption.
    DrawTextW(canvas->Handle(), caption.c_str(), int(caption.size()), &measure,
              DT_CALCRECT | DT_EXPANDTABS | DT_WORDBREAK | DT_VCENTER | DT_CENTER);
    return measure.bottom - measure.top;
}

void TRzBitBtn::GetCaptionRect(TRect& Rect)
{
    TRzButton::GetCaptionRect(Rect);
    if (!hasImage())
        return;
    const SIZE glyph = GetGlyphSize();
    const int gw = int(glyph.cx);
    const int gh = int(glyph.cy);
    // Left and right move the edge alike for any margin; top and bottom centre the block for a negative one.
    switch (m_layout) {
    case blGlyphLeft:
        // With margin 4, a glyph 16 wide and spacing 4, the caption starts 24 further right.
        Rect.Left += m_margin + gw + m_spacing;
        return;
    case blGlyphRight:
        Rect.Right -= m_margin + gw + m_spacing;
        return;
    case blGlyphTop:
    case blGlyphBottom:
        break;
    }
    if (m_margin >= 0) {
        if (m_layout == blGlyphTop)
            Rect.Top += m_margin + gh + m_spacing;
        else
            Rect.Bottom -= m_margin + gh + m_spacing;
        return;
    }
    const int th = captionHeight(Rect);
    // With height 50, glyph 16, caption 13 and spacing 4 the block is 33 high and starts at (50 -
    // 33) / 2 = 8; a glyph on top pushes the caption 16 further, to 24.
    Rect.Top += (Height() - (gh + th + m_spacing)) / 2 + (m_layout == blGlyphTop ? gh : 0);
    Rect.Bottom = Rect.Top + th;
}

void TRzBitBtn::GetGlyphRect(TRect& Rect)
{
    // The inherited rectangle is asked for by name, since this class's own override has already
    // taken the glyph's room out of it.
    TRzButton::GetCaptionRect(Rect);
    const bool pressed = Pressed();
    // Taken back here and added at the end, so a hot-tracking face (whose caption never moves) keeps its glyph
    // still too.
    if (pressed)
        Rect = TRect(Rect.Left - 1, Rect.Top - 1, Rect.Right - 1, Rect.Bottom - 1);
    const SIZE glyph = GetGlyphSize();
    const int gw = int(glyph.cx);
    const int gh = int(glyph.cy);
    const int width = Rect.Width();
    const int height = Rect.Height();
    int th = 0;
    // The caption's height matters just for the centred block, and it is measured at the same
    // width as in GetCaptionRect so that both arrive at the same block.
    if (m_margin < 0 && (m_layout == blGlyphTop || m_layout == blGlyphBottom))
        th = captionHeight(Rect);
    switch (m_layout) {
    case blGlyphLeft:
        if (m_margin >= 0)
            Rect.Left += m_margin;
        break;
    case blGlyphRight:
        // With the right edge at 100, margin 4 and a glyph 16 wide, the left edge is 80; a
        // negative margin counts as 0 here.
        Rect.Left = Rect.Right - (m_margin >= 0 ? m_margin : 0) - gw;
        break;
    case blGlyphTop:
        if (m_margin >= 0)
            Rect.Top += m_margin;
        else
            Rect.Top = (Height() - (gh + th + m_spacing)) / 2;
        break;
    case blGlyphBottom:
        if (m_margin >= 0)
            Rect.Top = Rect.Bottom - m_margin - gh;
        else
            Rect.Top += (Height() - (gh + th + m_spacing)) / 2 + th;
        break;
    }
    // Centres across the layout's other axis, rounding an odd remainder up: a width of 75 and a
    // glyph of 16 give (59 + 1) / 2 = 30.
    if (m_layout == blGlyphTop || m_layout == blGlyphBottom)
        Rect.Left += (width - gw + 1) / 2;
    else
        Rect.Top += (height - gh + 1) / 2;
    Rect.Right = Rect.Left + gw;
    Rect.Bottom = Rect.Top + gh;
    if (pressed)
        Rect = TRect(Rect.Left + 1, Rect.Top + 1, Rect.Right + 1, Rect.Bottom + 1);
}

void TRzBitBtn::PaintCaption()
{
    TRzButton::PaintCaption();
    TRect rect;
    // A standard kind shows its own glyph even when an image list is set. Reading Kind() here can
    // also settle the kind during a paint.
    if (Kind() == bkCustom && m_images && m_imageIndex != -1) {
        GetGlyphRect(rect);
        DrawImage(rect);
    } else if (!m_glyph->Empty()) {
        GetGlyphRect(rect);
        DrawGlyph(rect);
    }
}

void TRzBitBtn::DrawImage(TRect Rect)
{
    // Without a separate disabled image the list is asked to draw the normal one as disabled; with
    // one, that image is drawn plainly, as it already has the disabled look.
    if (m_disabledIndex == -1)
        m_images->Draw(PaintCanvas(), Rect.Left, Rect.Top, m_imageIndex, Enabled());
    else
        m_images->Draw(PaintCanvas(), Rect.Left, Rect.Top, Enabled() ? m_imageIndex : m_disabledIndex, true);
}

void TRzBitBtn::DrawGlyph(TRect Rect)
{
    // Cell 1 holds the disabled look; a bitmap of one cell uses cell 0 in both states.
    const int cell = m_numGlyphs > 1 && !Enabled() ? 1 : 0;
    DrawGlyphCell(PaintCanvas(), m_glyph.get(), m_numGlyphs, cell, Rect, Color());
}
