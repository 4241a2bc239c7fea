// The slider of the forms: a track, optional tick marks and a bitmap thumb composed over a cached backdrop,
// moved by dragging, by paging with auto-repeat while the track is held, by the keyboard and by code. The thumb
// moves on the window at once, outside WM_PAINT. GUI thread only.
#pragma once

#include <gui/widgets/WidgetTypes.h>

#include <platform/vcl/TBitmap.h>
#include <platform/vcl/TCustomControl.h>
#include <platform/vcl/TTimer.h>

#include <functional>

// In a namespace of this unit: the photo view's thumbnail sizes also name a tsCustom (see FSThumbnail.h), and a
// file that includes both says which it means (Rztrackbar::tsCustom).
namespace Rztrackbar {
enum TThumbStyle { tsBox, tsCustom, tsMixer, tsPointer, tsFlat, tsXPPointer, tsXPBox };
} // namespace Rztrackbar
using namespace Rztrackbar;
enum TPointerType { ptStandard, ptWin95 };
enum TTickStyle { tkStandard, tkOwnerDraw };

class TRzTrackBar;
using TDrawTickEvent = std::function<void(TRzTrackBar* TrackBar, TCanvas* Canvas, TPoint Location, int Index)>;

class TRzTrackBar : public TCustomControl {
public:
    explicit TRzTrackBar(TComponent* AOwner);
    ~TRzTrackBar() override;

    int Min() const { return m_min; }
    // Max is kept above Min; the position follows into the new range.
    virtual void SetMin(int Value);
    int Max() const { return m_max; }
    virtual void SetMax(int Value);
    int Position() const { return m_position; }
    // Clamped to [Min, Max]; OnChanging may veto; the thumb moves on the window at once.
    virtual void SetPosition(int Value);
    int PageSize() const { return m_pageSize; }
    void SetPageSize(int Value) { m_pageSize = Value; }
    TOrientation Orientation() const { return m_orientation; }
    virtual void SetOrientation(TOrientation Value);
    TThumbStyle ThumbStyle() const { return m_thumbStyle; }
    virtual void SetThumbStyle(TThumbStyle Value);
    TPointerType PointerType() const { return m_pointerType; }
    virtual void SetPointerType(TPointerType Value);
    TBitmap* CustomThumb() { return &m_customThumb; }
    // Copies the picture: three equal cells, normal, mask and disabled; the style becomes tsCustom.
    virtual void SetCustomThumb(TBitmap* Value) { m_customThumb.Assign(Value); }
    TColor HighlightColor() const { return m_highlightColor; }
    virtual void SetHighlightColor(TColor Value);
    TColor HotTrackColor() const { return m_hotTrackColor; }
    virtual void SetHotTrackColor(TColor Value);
    TRzHotTrackColorType HotTrackColorType() const { return m_hotTrackColorType; }
    virtual void SetHotTrackColorType(TRzHotTrackColorType Value);
    bool ShowTicks() const { return m_showTicks; }
    virtual void SetShowTicks(bool Value) { appearance(m_showTicks, Value); }
    TTickStyle TickStyle() const { return m_tickStyle; }
    virtual void SetTickStyle(TTickStyle Value) { appearance(m_tickStyle, Value); }
    TColor TickColor() const { return m_tickColor; }
    virtual void SetTickColor(TColor Value) { appearance(m_tickColor, Value); }
    int TickStep() const { return m_tickStep; }
    // Below 1 is refused: the tick count divides by it.
    virtual void SetTickStep(int Value);
    TColor TrackColor() const { return m_trackColor; }
    virtual void SetTrackColor(TColor Value) { appearance(m_trackColor, Value); }
    int TrackOffset() const { return m_trackOffset; }
    virtual void SetTrackOffset(int Value) { appearance(m_trackOffset, Value); }
    int TrackWidth() const { return m_trackWidth; }
    // Raised to at least 4.
    virtual void SetTrackWidth(int Value);
    TFrameStyle TrackFrame() const { return m_trackFrame; }
    virtual void SetTrackFrame(TFrameStyle Value) { appearance(m_trackFrame, Value); }
    TColor TrackFrameColor() const { return m_trackFrameColor; }
    virtual void SetTrackFrameColor(TColor Value) { appearance(m_trackFrameColor, Value); }
    bool ShowFocusRect() const { return m_showFocusRect; }
    void SetShowFocusRect(bool Value) { m_showFocusRect = Value; }
    bool TabOnEnter() const { return m_tabOnEnter; }
    void SetTabOnEnter(bool Value) { m_tabOnEnter = Value; }
    bool Transparent() const { return m_transparent; }
    virtual void SetTransparent(bool Value) { appearance(m_transparent, Value); }

    // The thumb's images as loaded (normal, hot, disabled, mask) and its rectangle at the last drawing.
    TBitmap* ThumbImage() { return &m_normal; }
    TBitmap* HotThumbImage() { return &m_hot; }
    TBitmap* DisabledThumbImage() { return &m_disabled; }
    TBitmap* ThumbMask() { return &m_mask; }
    TRect ThumbRect() const { return m_thumbRect; }
    TRect TrackRect() const { return m_trackRect; }
    // The usable length L: the track less the thumb's length and both end margins.
    int UsableLength() const;
    TTimer* RepeatTimer() { return &m_timer; }
    // Moves the thumb from where it was last drawn to Position: the uncovered part from the backdrop, then the
    // thumb composed over it (mask AND, image OR).
    virtual void DrawThumb(TCanvas* Canvas);

    TNotifyEvent OnChange;
    TPositionChangingEvent OnChanging;
    TDrawTickEvent OnDrawTick;

    // "Transparent" by name, for the parent's repaint of its transparent children.
    const TPropertyTable* PublishedProperties() const override;
    void Dispatch(TMessage& Message) override;

    // The end margin at both ends of the track.
    static constexpr int kMargin = 4;

protected:
    void Paint() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(char16_t& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

    virtual void DrawTrack(TCanvas* Canvas);
    virtual void DrawTicks(TCanvas* Canvas);
    virtual bool CanChange(int /*NewPos*/) { return true; }
    virtual void Change();
    virtual bool Changing(int NewPos);
    virtual void DrawTick(TCanvas* Canvas, TPoint Location, int Index);

private:
    template<typename T>
    void appearance(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        m_backdropDirty = true;
        Invalidate();
    }
    void loadThumbBitmaps();
    void customThumbChanged();
    void updateBackground();
    void thumbNow();
    void timerTick();
    bool inThumb(int X, int Y) const;

    int m_min = 0;
    int m_max = 100;
    int m_position = 0;
    int m_pageSize = 10;
    TOrientation m_orientation = orHorizontal;
    TThumbStyle m_thumbStyle = tsPointer;
    TPointerType m_pointerType = ptStandard;
    TBitmap m_customThumb;
    TColor m_highlightColor = clHighlight;
    TColor m_hotTrackColor = TColor(0x149BF0);
    TRzHotTrackColorType m_hotTrackColorType = htctActual;
    bool m_showTicks = true;
    TTickStyle m_tickStyle = tkStandard;
    TColor m_tickColor = clBtnShadow;
    int m_tickStep = 10;
    TColor m_trackColor = cl3DLight;
    int m_trackOffset = 20;
    int m_trackWidth = 8;
    TFrameStyle m_trackFrame = fsStatus;
    TColor m_trackFrameColor = clBtnShadow;
    bool m_showFocusRect = true;
    bool m_tabOnEnter = false;
    bool m_transparent = false;

    TBitmap m_normal;
    TBitmap m_hot;
    TBitmap m_mask;
    TBitmap m_disabled;
    TBitmap m_backdrop;
    bool m_backdropDirty = true;
    int m_thumbBreadth = 0;
    int m_thumbLength = 0;
    int m_halfThumb = 0;
    TRect m_thumbRect;
    TRect m_trackRect;
    bool m_hotThumb = false;
    bool m_dragging = false;
    int m_dragOffsetX = 0;
    int m_dragOffsetY = 0;
    bool m_latched = false;
    bool m_latchedUp = false;
    TPoint m_pressPoint;
    TTimer m_timer;
    HCURSOR m_horizontalCursor = nullptr;
    HCURSOR m_verticalCursor = nullptr;
};

// The colour a 16-colour thumb picture's palette entry takes on this bar (unmapped colours stay).
TColor MapThumbColor(COLORREF palette, TColor highlight, TColor hotTrack, TRzHotTrackColorType hotType);
