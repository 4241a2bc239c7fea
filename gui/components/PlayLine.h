// TPlayLine: the skinned trim and seek bar of the clip and music editors. It shows a 64-bit value range as a
// track with a draggable tick (the play position) and a draggable segment (the part to keep), the track
// outside the segment shaded and marked with cut pictures. Every paint draws the whole bar into a back buffer
// that is copied to the window in one call. GUI thread only.
#pragma once

#include "GDIPOBJ01.h"

#include <platform/vcl/TCustomControl.h>
#include <platform/vcl/TPicture.h>

#include <cstdint>
#include <memory>

// Set the range first, then the segment, then the position, because each is clamped by the one
// before. The control keeps its own copies of the skin pictures and owns the GDI+ objects made
// from them.
class TOVARI_EXPORT TPlayLine : public TCustomControl {
public:
    explicit TPlayLine(TComponent* AOwner);
    ~TPlayLine() override;

    int64_t Min() const { return m_min; }
    void SetMin(int64_t value);
    int64_t Max() const { return m_max; }
    // Stores the limit and nothing else. After Max goes from 1000 to 5000 the segment still ends
    // at 1000, so SetPosition(3000) gives 1000 until SetSegEndPos has moved the end.
    void SetMax(int64_t value) { m_max = value; }
    int64_t Position() const { return m_position; }
    // The result may differ from the request, since the range and the segment both limit it; read
    // Position() back when the exact value matters.
    void SetPosition(int64_t value);
    int64_t SegStartPos() const { return m_segStartPos; }
    void SetSegStartPos(int64_t value);
    int64_t SegEndPos() const { return m_segEndPos; }
    void SetSegEndPos(int64_t value);
    // Stored only: nothing reads it.
    int64_t Step() const { return m_step; }
    void SetStep(int64_t value) { m_step = value; }
    bool ShowSegment() const { return m_showSegment; }
    // Either argument also resets the segment to the whole range, so a trim has to be set again
    // afterwards.
    void SetShowSegment(bool value);
    bool ShowCut() const { return m_showCut; }
    void SetShowCut(bool value);
    bool CanDragTick() const { return m_canDragTick; }
    // Stops the mouse from grabbing the tick; SetPosition and a segment end pushing against it
    // still move it.
    void SetCanDragTick(bool value) { m_canDragTick = value; }

    TColor BGColor() const { return m_bgColor; }
    void SetBGColor(TColor value);
    bool UseBGImage() const { return m_useBGImage; }
    // Takes effect at the next redraw, and the background colour is used while the image slot is
    // empty.
    void SetUseBGImage(bool value) { m_useBGImage = value; }

    // The skin pictures: each setter takes a copy and makes its GDI+ bitmap anew.
    TPicture* BGImage() { return &m_bgImage.picture; }
    void SetBGImage(TPicture* value) { SetSkinPicture(m_bgImage, value); }
    // The picture getters hand out the control's own object. A change made through the pointer
    // reaches the drawn bitmap when CreateWnd converts the slots, whereas the setter converts at
    // once.
    TPicture* Track() { return &m_track.picture; }
    void SetTrack(TPicture* value) { SetSkinPicture(m_track, value); }
    TPicture* TickUp() { return &m_tickUp.picture; }
    // This picture's size is also the tick's hit area in every state.
    void SetTickUp(TPicture* value) { SetSkinPicture(m_tickUp, value); }
    TPicture* TickDown() { return &m_tickDown.picture; }
    void SetTickDown(TPicture* value) { SetSkinPicture(m_tickDown, value); }
    TPicture* TickHot() { return &m_tickHot.picture; }
    void SetTickHot(TPicture* value) { SetSkinPicture(m_tickHot, value); }
    TPicture* TickDisable() { return &m_tickDisable.picture; }
    void SetTickDisable(TPicture* value) { SetSkinPicture(m_tickDisable, value); }
    TPicture* SegmentStart() { return &m_segmentStart.picture; }
    void SetSegmentStart(TPicture* value) { SetSkinPicture(m_segmentStart, value); }
    TPicture* SegmentEnd() { return &m_segmentEnd.picture; }
    void SetSegmentEnd(TPicture* value) { SetSkinPicture(m_segmentEnd, value); }
    TPicture* StartCut() { return &m_startCut.picture; }
    void SetStartCut(TPicture* value) { SetSkinPicture(m_startCut, value); }
    TPicture* EndCut() { return &m_endCut.picture; }
    void SetEndCut(TPicture* value) { SetSkinPicture(m_endCut, value); }

    int TickOffsetY() const { return m_tickOffsetY; }
    // Stored for the next Redraw, which reads it anew; SetSegOffsetY works the same way.
    void SetTickOffsetY(int value) { m_tickOffsetY = value; }
    int TrackOffsetY() const { return m_trackOffsetY; }
    void SetTrackOffsetY(int value);
    int SegOffsetY() const { return m_segOffsetY; }
    void SetSegOffsetY(int value) { m_segOffsetY = value; }
    int MarginOffsetX() const { return m_marginOffsetX; }
    // Unlike the vertical offsets this one changes the track's width, so it lays the bar out and
    // redraws at once.
    void SetMarginOffsetX(int value);
    // Accepted from form files; the layout puts the segment-start picture's width in its place.
    int TrackOffsetX() const { return m_trackOffsetX; }
    void SetTrackOffsetX(int value) { m_trackOffsetX = value; }
    int TrackLeftOffset() const { return m_trackLeftOffset; }
    // Narrows the part of the track that stands for values, not the drawn track: width 370 with
    // offsets of 5 on both sides leaves 360 pixels from Min to Max.
    void SetTrackLeftOffset(int value) { m_trackLeftOffset = value; }
    int TrackRightOffset() const { return m_trackRightOffset; }
    void SetTrackRightOffset(int value) { m_trackRightOffset = value; }

    uint32_t LeftBrushColor() const { return m_leftBrushColor; }
    // Takes ARGB with its alpha, not a TColor as SetBGColor does.
    void SetLeftBrushColor(uint32_t value);
    uint32_t RightBrushColor() const { return m_rightBrushColor; }
    void SetRightBrushColor(uint32_t value);
    TColor StartCutTransparency() const;
    void SetStartCutTransparency(TColor value);
    TColor EndCutTransparency() const;
    void SetEndCutTransparency(TColor value);
    TColor SegStartTransparency() const;
    void SetSegStartTransparency(TColor value);
    TColor SegEndTransparency() const;
    void SetSegEndTransparency(TColor value);
    TColor TickTransparency() const;
    void SetTickTransparency(TColor value);

    // Values and pixels of the track. With Max equal to Min every value is the track's usable left edge; with
    // no usable track every pixel is Min.
    int64_t PixelToValue(int X) const;
    int ValueToPixel(int64_t V) const;

    // Where the parts stand now (control pixels), for the skin applier and for checks.
    Gdiplus::Rect TrackRect() const { return m_trackRect; }
    // X is brought up to date by Redraw or by a press on the tick, so it can lag behind TickX()
    // until then.
    Gdiplus::Rect TickRect() const { return m_tickRect; }
    Gdiplus::Rect SegStartRect() const { return m_segStartRect; }
    Gdiplus::Rect SegEndRect() const { return m_segEndRect; }
    Gdiplus::Rect StartCutRect() const { return m_startCutRect; }
    Gdiplus::Rect EndCutRect() const { return m_endCutRect; }
    // The centre of the tick, not its left edge.
    int TickX() const { return m_tickX; }
    // The first kept column; SegEndX() is the column just after the last kept one, so their
    // difference is the segment's width in pixels.
    int SegStartX() const { return m_segStartX; }
    int SegEndX() const { return m_segEndX; }

    // Follows the more specific change event, so one listener here hears of every kind of change;
    // it can come twice when moving a segment end also moves the tick.
    TNotifyEvent OnChange;
    TNotifyEvent OnStartChange;
    TNotifyEvent OnEndChange;
    TNotifyEvent OnTickChange;
    // The mouse-down events of the parts come from a left press that lands on the part; they are
    // raised before the value has changed.
    TMouseEvent OnTickMouseDown;
    TMouseEvent OnTickMouseUp;
    TMouseEvent OnSegStartMouseDown;
    TMouseEvent OnSegStartMouseUp;
    TMouseEvent OnSegendMouseDown;
    TMouseEvent OnSegEndMouseUp;

protected:
    // An override that doesn't call the base method keeps the matching event from being raised.
    virtual void DoChange();
    virtual void DoStartChange();
    virtual void DoEndChange();
    virtual void DoTickChange();
    virtual void DoTickMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void DoTickMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void DoSegStartMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void DoSegStartMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void DoSegEndMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void DoSegEndMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);

    void CreateWnd() override;
    void DestroyWnd() override;
    void WndProc(TMessage& Message) override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    // Redraw uses the value as an index into its list of tick pictures, so a new or moved entry
    // must be matched there.
    enum TickState { tsNormal, tsPressed, tsHot, tsDisabled };
    enum DragMode { dmNone, dmTick, dmSegStart, dmSegEnd, dmTrack };
    // The bitmap is derived from the picture by ConvertPicture and is what gets drawn and
    // measured; null means the part draws nothing and has no size.
    struct SkinPicture {
        TPicture picture;
        std::unique_ptr<GDIPOBJ01::TGPBitmap> bitmap;
    };

    void SetSkinPicture(SkinPicture& slot, TPicture* value);
    void SetKey(uint32_t& key, GDIPOBJ01::TGPImageAttributes& attributes, TColor value);
    // Must be followed by Layout when the size may have changed, as SetSkinPicture and CreateWnd
    // do.
    void ConvertPicture(SkinPicture& slot);
    void MeasurePictures();
    void Layout();
    void MakeBackBuffer();
    void ReleaseWindowGraphics();
    void Redraw();
    void DrawKeyed(GDIPOBJ01::TGPGraphics& graphics, SkinPicture& slot, const GDIPOBJ01::TGPImageAttributes& keys,
                   int x, int y);
    // The three Move methods update pixels and values but neither redraw nor raise events;
    // MouseMove does both after them.
    void MoveTickTo(int X);
    void MoveSegStartTo(int X);
    void MoveSegEndTo(int X);
    int TrackWidth() const;

    std::unique_ptr<GDIPOBJ01::TGPGraphics> m_windowGraphics;
    HDC m_windowDC = nullptr;
    // Kept because ReleaseDC needs the same window that GetDC was given.
    HWND m_windowDCOwner = nullptr;
    std::unique_ptr<GDIPOBJ01::TGPBitmap> m_backBuffer;
    // Draws on m_backBuffer and is declared after it, so it is destroyed first.
    std::unique_ptr<GDIPOBJ01::TGPGraphics> m_backGraphics;
    SkinPicture m_track, m_tickUp, m_tickDown, m_tickHot, m_tickDisable, m_segmentStart, m_segmentEnd, m_bgImage,
        m_startCut, m_endCut;
    std::unique_ptr<GDIPOBJ01::TGPSolidBrush> m_bgBrush;
    std::unique_ptr<GDIPOBJ01::TGPPen> m_startCutPen;
    std::unique_ptr<GDIPOBJ01::TGPPen> m_endCutPen;
    std::unique_ptr<GDIPOBJ01::TGPSolidBrush> m_leftBrush;
    std::unique_ptr<GDIPOBJ01::TGPSolidBrush> m_rightBrush;
    GDIPOBJ01::TGPImageAttributes m_tickAttributes, m_segStartAttributes, m_segEndAttributes, m_startCutAttributes,
        m_endCutAttributes;
    // Shared by the marker and cut attributes and filled in once by the constructor.
    Gdiplus::ColorMatrix m_colorMatrix{};
    uint32_t m_startCutKey = 0, m_endCutKey = 0, m_segStartKey = 0, m_segEndKey = 0, m_tickKey = 0;
    // Control pixels. Layout sets them whole, Redraw shifts their X, and the mouse handlers test
    // against them.
    Gdiplus::Rect m_tickRect, m_trackRect, m_segStartRect, m_segEndRect, m_startCutRect, m_endCutRect;
    int m_tickWidth = 0, m_tickHeight = 0, m_trackHeight = 0, m_segStartWidth = 0, m_segStartHeight = 0,
        m_segEndWidth = 0, m_segEndHeight = 0, m_startCutWidth = 0, m_startCutHeight = 0, m_endCutWidth = 0,
        m_endCutHeight = 0;
    int m_tickOffsetY = 20, m_trackOffsetY = 20, m_segOffsetY = 20;
    static constexpr int kCutOffsetY = 5;
    int m_marginOffsetX = 0, m_trackOffsetX = 0, m_trackLeftOffset = 0, m_trackRightOffset = 0;
    TickState m_tickState = tsNormal;
    TickState m_segStartState = tsNormal;
    TickState m_segEndState = tsNormal;
    bool m_mousePressed = false;
    DragMode m_dragMode = dmNone;
    bool m_showSegment = true, m_showCut = true, m_canDragTick = true;
    // The position starts at 0, below the minimum of 1, so a first SetPosition(1) isn't taken for
    // a repeat: it places the tick and raises the events.
    int64_t m_min = 1, m_max = 1000, m_position = 0, m_segStartPos = 1, m_segEndPos = 1000, m_step = 0;
    // Pixel counterparts of m_position, m_segStartPos and m_segEndPos; code that changes one side
    // has to update the other.
    int m_tickX = 0, m_segStartX = 0, m_segEndX = 0;
    TColor m_bgColor = clWhite;
    bool m_useBGImage = false;
    uint32_t m_leftBrushColor = 1698559789u;
    uint32_t m_rightBrushColor = 1710603482u;
    // True from the end of CreateWnd to ReleaseWindowGraphics, the time in which the window
    // graphics can be used.
    bool m_windowCreated = false;
};
