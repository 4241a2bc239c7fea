// The shared cursors, the fit rectangle and the parent's background (see FSCommon.h).
#include <gui/components/FSCommon.h>

#include <platform/gdi/EmbeddedCursors.h>
#include <platform/gdi/EmbeddedData.h>
#include <platform/gdi/Gdi.h>
#include <platform/vcl/TScreen.h>
#include <platform/vcl/TWinControl.h>
#include <platform/win32/Input.h>
#include <platform/win32/Modules.h>

// Holds five cursor numbers that start as the plain drag cursor and are replaced once a picture is
// found for them. RegisterCursors loads each by name from the module PicturesModule returns, and
// AddCursor stores the handle under the number FindFreeCursorIndex picks, so a number read before
// that call still works as crDrag. FitRect is pure arithmetic on its arguments. DrawParentImage
// shares nothing with the cursors and makes the parent window paint into the caller's DC.
short crDragMulti = crDrag;
short crAutoScrollUp = crDrag;
short crAutoScrollDown = crDrag;
short crAutoScrollLeft = crDrag;
short crAutoScrollRight = crDrag;

short FindFreeCursorIndex()
{
    const HCURSOR standard = Screen->Cursors(crDefault);
    // The standard shapes fill crArrow down to crSizeAll, some of them with the arrow's own picture.
    for (int index = -3; index >= -32768; --index) {
        if (index < crSizeAll && Screen->Cursors(index) == standard)
            return static_cast<short>(index);
    }
    for (int index = 1; index <= 32767; ++index) {
        if (Screen->Cursors(index) == standard)
            return static_cast<short>(index);
    }
    return 1;
}

short AddCursor(HCURSOR handle)
{
    const short index = FindFreeCursorIndex();
    Screen->SetCursors(index, handle);
    return index;
}

HINSTANCE PicturesModule()
{
    // The static's initializer runs once even when threads race here, so the data and cursors are
    // registered before a caller gets the handle.
    static const HINSTANCE module = [] {
        const HINSTANCE self = ModuleOfAddress(reinterpret_cast<const void*>(&PicturesModule));
        RegisterEmbeddedData(self, u"Tovari");
        RegisterEmbeddedCursors(self, u"Tovari");
        return self;
    }();
    return module;
}

void RegisterCursors()
{
    // A second run would take further table numbers for the same pictures, hence the static.
    static const bool registered = [] {
        struct Entry {
            const char16_t* name;
            short* index;
        };
        for (const Entry& entry :
             {Entry{u"DragMultiIcon", &crDragMulti}, Entry{u"AutoScrollUp", &crAutoScrollUp},
              Entry{u"AutoScrollDown", &crAutoScrollDown}, Entry{u"AutoScrollLeft", &crAutoScrollLeft},
              Entry{u"AutoScrollRight", &crAutoScrollRight}}) {
            // A cursor the program does not carry yet leaves the plain drag cursor in its place.
            if (const HCURSOR cursor = LoadCursorW(PicturesModule(), entry.name))
                *entry.index = AddCursor(cursor);
        }
        return true;
    }();
    (void)registered;
}

TRect FitRect(const TRect& Bounds, int Width, int Height, bool Stretch, bool Proportional, bool Center)
{
    (void)Center;
    const int bounds_width = Bounds.Right - Bounds.Left;
    const int bounds_height = Bounds.Bottom - Bounds.Top;
    int width = Width;
    int height = Height;
    if (Stretch || (Proportional && (Width > bounds_width || Height > bounds_height))) {
        // A side below 1 gives no usable ratio, so such a picture simply fills Bounds.
        if (!Proportional || Width < 1 || Height < 1) {
            width = bounds_width;
            height = bounds_height;
        } else {
            const double ratio = double(Width) / double(Height);
            if (Height < Width) {
                width = bounds_width;
                height = int(bounds_width / ratio);
                // The longer side is fitted first and the other one checked: 300x200 in 300x100
                // gives 300x200, too high, so it becomes 150x100.
                if (height > bounds_height) {
                    height = bounds_height;
                    width = int(bounds_height * ratio);
                }
            } else {
                height = bounds_height;
                width = int(bounds_height * ratio);
                if (width > bounds_width) {
                    width = bounds_width;
                    height = int(bounds_width / ratio);
                }
            }
        }
    }
    // An unstretched picture wider than Bounds gets a negative offset: 300 in 100 starts 100 to
    // the left and sticks out equally on both sides.
    const int left = Bounds.Left + (bounds_width - width) / 2;
    const int top = Bounds.Top + (bounds_height - height) / 2;
    return TRect(left, top, left + width, top + height);
}

void DrawParentImage(TControl* Control, HDC DC)
{
    TWinControl* parent = Control ? Control->Parent() : nullptr;
    if (!parent || !parent->HandleAllocated())
        return;
    POINT origin{};
    // The parent paints in its own client coordinates, so the control's corner is made the DC's
    // origin. The clip below uses the same coordinates and needs this line first.
    SetWindowOrgEx(DC, Control->Left(), Control->Top(), &origin);
    IntersectClipRect(DC, Control->Left(), Control->Top(), Control->Left() + Control->Width(),
                      Control->Top() + Control->Height());
    SendMessageW(parent->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), reinterpret_cast<LPARAM>(DC));
    SendMessageW(parent->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    SetWindowOrgEx(DC, origin.x, origin.y, nullptr);
}
