// The two arrow halves that scroll a single row of tabs: held down, a half repeats its click after 400 ms and
// then every 100 ms while the mouse stays on it. The tab control places it, sets its orientation and gives it
// its scroll handlers.
#pragma once

#include <gui/widgets/TRzTabButton.h>
#include <gui/widgets/WidgetTypes.h>

class TTimer;

class TRzTabScroller : public TRzTabButton {
public:
    explicit TRzTabScroller(TRzCustomTabControl* AOwner);

    // orHorizontal: the left half scrolls down/left, the right half up/right; orVertical: the lower half
    // down/left, the upper half up/right.
    TOrientation Orientation() const { return m_orientation; }
    void SetOrientation(TOrientation Value);

    TNotifyEvent OnUpRightClick;
    TNotifyEvent OnDownLeftClick;

    static constexpr UINT kFirstDelay_ms = 400;
    static constexpr UINT kRepeatDelay_ms = 100;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Dispatch(TMessage& Message) override;

private:
    enum class Half { None, DownLeft, UpRight };
    Half halfAt(int X, int Y);
    TRect halfRect(Half Which);
    void clickHalf(Half Which);
    void timerTick();

    TOrientation m_orientation = orHorizontal;
    Half m_pressedHalf = Half::None;
    TTimer* m_timer = nullptr;
};
