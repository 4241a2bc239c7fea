// The push button with a glyph: a bitmap of one to four cells (normal, disabled, ...) or an image-list image
// beside, above or below the caption, and eleven standard kinds that bring their caption, modal result, default
// or cancel role and glyph. GUI thread only.
#pragma once

#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzButton.h>

#include <platform/vcl/TCustomImageList.h>

#include <memory>

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };

class TRzBitBtn : public TRzButton {
public:
    explicit TRzBitBtn(TComponent* AOwner);
    ~TRzBitBtn() override;

    TBitmap* Glyph() { return m_glyph.get(); }
    // Copies the picture and marks the glyph as the user's.
    virtual void SetGlyph(TBitmap* Value);
    // A standard kind reads as bkCustom once Default, Cancel, ModalResult or the glyph no longer match it.
    virtual TBitBtnKind Kind();
    virtual void SetKind(TBitBtnKind Value);
    TButtonLayout Layout() const { return m_layout; }
    virtual void SetLayout(TButtonLayout Value) { change(m_layout, Value); }
    int Margin() const { return m_margin; }
    // Negative centres the glyph and caption together; below -1 is refused.
    virtual void SetMargin(int Value);
    int NumGlyphs() const { return m_numGlyphs; }
    // Outside 1..4 is refused: the cell width divides by it.
    virtual void SetNumGlyphs(int Value);
    int Spacing() const { return m_spacing; }
    virtual void SetSpacing(int Value) { change(m_spacing, Value); }
    int ImageIndex() const { return m_imageIndex; }
    virtual void SetImageIndex(int Value) { change(m_imageIndex, Value); }
    int DisabledIndex() const { return m_disabledIndex; }
    virtual void SetDisabledIndex(int Value) { change(m_disabledIndex, Value); }
    TCustomImageList* Images() const { return m_images; }
    virtual void SetImages(TCustomImageList* Value);

    virtual SIZE GetGlyphSize();
    void GetCaptionRect(TRect& Rect) override;
    virtual void GetGlyphRect(TRect& Rect);

    void ChangeScale(int M, int D) override;
    // Cancel, Default, ModalResult and NumGlyphs are stored only while Kind reads bkCustom; Caption only when it
    // is not the kind's own.
    const TPropertyTable* PublishedProperties() const override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void ActionChange(TObject* Sender, bool CheckDefaults) override;
    void PaintCaption() override;
    virtual void DrawImage(TRect Rect);
    virtual void DrawGlyph(TRect Rect);

private:
    void glyphChanged();
    // The caption's height as DrawCaption measures it, for the centred layouts.
    int captionHeight(const TRect& rect);
    bool hasImage() const;

    std::unique_ptr<TBitmap> m_glyph;
    TBitBtnKind m_kind = bkCustom;
    TButtonLayout m_layout = blGlyphLeft;
    int m_margin = 2;
    int m_numGlyphs = 1;
    int m_spacing = 4;
    bool m_modifiedGlyph = false;
    int m_imageIndex = -1;
    int m_disabledIndex = -1;
    TCustomImageList* m_images = nullptr;
    TChangeLink m_imagesLink;
};

// The standard caption of a kind, as bound at start-up ("" for bkCustom).
const String& BitBtnKindCaption(TBitBtnKind Kind);
