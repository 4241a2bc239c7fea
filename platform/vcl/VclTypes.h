// The value types the framework's callers are written against: text, points and rectangles with the
// framework's field names, shift states, shortcuts and the event types.
//
// Events are std::function members, fired only when assigned (`if (OnClick) OnClick(this);`).
#pragma once

#include <platform/vcl/Set.h>
#include <platform/win32/Types.h>

#include <functional>
#include <string>

using String = std::u16string;

class TObject;

struct TPoint {
    LONG X = 0;
    LONG Y = 0;
    constexpr TPoint() = default;
    constexpr TPoint(LONG x, LONG y) : X(x), Y(y) {}
    constexpr TPoint(const POINT& point) : X(point.x), Y(point.y) {}
    constexpr operator POINT() const { return POINT{X, Y}; }
    constexpr bool operator==(const TPoint&) const = default;
};

constexpr TPoint operator+(const TPoint& a, const TPoint& b)
{
    return TPoint(a.X + b.X, a.Y + b.Y);
}
constexpr TPoint operator-(const TPoint& a, const TPoint& b)
{
    return TPoint(a.X - b.X, a.Y - b.Y);
}

// Right and bottom lie outside the rectangle, as with RECT, whose layout it shares.
struct TRect {
    LONG Left = 0;
    LONG Top = 0;
    LONG Right = 0;
    LONG Bottom = 0;
    constexpr TRect() = default;
    constexpr TRect(LONG left, LONG top, LONG right, LONG bottom) : Left(left), Top(top), Right(right), Bottom(bottom)
    {
    }
    constexpr TRect(const RECT& rect) : Left(rect.left), Top(rect.top), Right(rect.right), Bottom(rect.bottom) {}
    constexpr operator RECT() const { return RECT{Left, Top, Right, Bottom}; }
    constexpr LONG Width() const { return Right - Left; }
    constexpr LONG Height() const { return Bottom - Top; }
    constexpr TPoint TopLeft() const { return TPoint(Left, Top); }
    constexpr TPoint BottomRight() const { return TPoint(Right, Bottom); }
    constexpr bool Contains(const TPoint& point) const
    {
        return point.X >= Left && point.X < Right && point.Y >= Top && point.Y < Bottom;
    }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    constexpr bool operator==(const TRect&) const = default;
};
static_assert(sizeof(TRect) == sizeof(RECT));

constexpr TPoint Point(LONG x, LONG y)
{
    return TPoint(x, y);
}
constexpr TRect Rect(LONG left, LONG top, LONG right, LONG bottom)
{
    return TRect(left, top, right, bottom);
}
constexpr TRect Bounds(LONG left, LONG top, LONG width, LONG height)
{
    return TRect(left, top, left + width, top + height);
}

enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = Set<TShiftStateItem>;

// A key with its modifiers: the virtual key in the low byte, scShift, scCtrl and scAlt above it.
using TShortCut = WORD;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut scNone = 0;
TOVARI_EXPORT TShortCut ShortCut(WORD key, TShiftState shift);
TOVARI_EXPORT void ShortCutToKey(TShortCut shortcut, WORD& key, TShiftState& shift);
// A shortcut as menus show it ("Shift+", "Ctrl+", "Alt+" before the key's name: "Ctrl+F4", "Alt+Del"); empty
// for a key without a name. TextToShortCut reads such a text back, letters in any case, and gives scNone for
// a text it cannot read: old form files keep shortcuts as their text.
TOVARI_EXPORT String ShortCutToText(TShortCut shortcut);
TOVARI_EXPORT TShortCut TextToShortCut(const String& text);

enum TMouseButton { mbLeft, mbRight, mbMiddle };

using TNotifyEvent = std::function<void(TObject* Sender)>;
