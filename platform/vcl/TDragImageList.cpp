/*
 * Shows the chosen image in a layered popup window and moves that window along with the drag.
 * SetDragImage picks the image and hot spot, BeginDrag creates and paints the window, DragMove
 * repositions it, and EndDrag destroys it. A null m_window means no drag is running, and the calls
 * that need a drag test it. The file-wide s_active lets one list at a time hold a drag.
 */
#include <platform/vcl/TDragImageList.h>

#include <platform/gdi/Gdi.h>
#include <platform/gdi/Paint.h>
#include <platform/vcl/GraphicInternal.h>
#include <platform/win32/Window.h>

namespace {

TDragImageList* s_active = nullptr;

constexpr const char16_t* kWindowClass = u"TDragImage";

HWND MakeImageWindow()
{
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.lpszClassName = kWindowClass;
    RegisterClassExW(&window_class); // a second registration fails harmlessly
    return CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST,
                           kWindowClass, u"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
}

} // namespace

TDragImageList::~TDragImageList()
{
    EndDrag();
}

TDragImageList* TDragImageList::Active()
{
    return s_active;
}

bool TDragImageList::SetDragImage(int Index, int HotSpotX, int HotSpotY)
{
    // Checked before anything is stored, so a refused index leaves the current image and hot spot
    // in place.
    if (Index < 0 || Index >= Count())
        return false;
    m_dragIndex = Index;
    m_hotSpot = TPoint(HotSpotX, HotSpotY);
    if (m_window)
        paintWindow();
    return true;
}

bool TDragImageList::BeginDrag(HWND Window, int X, int Y)
{
    // The index is checked again because the list may have shrunk since it was set; s_active
    // refuses a second drag from this or another list.
    if (s_active || m_dragIndex < 0 || m_dragIndex >= Count())
        return false;
    m_window = MakeImageWindow();
    if (!m_window)
        return false;
    // Set only once the window exists, so a failed start leaves no list marked active. The
    // position and lock window must be in place before paintWindow, which also places the window.
    s_active = this;
    m_lockWindow = Window;
    m_position = TPoint(X, Y);
    m_hidden = false;
    paintWindow();
    ShowWindow(m_window, SW_SHOWNOACTIVATE);
    return true;
}

bool TDragImageList::DragMove(int X, int Y)
{
    if (!m_window)
        return false;
    m_position = TPoint(X, Y);
    const TPoint place = windowPlace();
    // The window is moved without being shown, so a hidden image stays hidden but reappears at the
    // newest point.
    SetWindowPos(m_window, nullptr, place.X, place.Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

bool TDragImageList::EndDrag()
{
    if (!m_window)
        return false;
    DestroyWindow(m_window);
    m_window = nullptr;
    m_lockWindow = nullptr;
    if (s_active == this)
        s_active = nullptr;
    return true;
}

// Hiding does not nest: however many calls came before, one ShowDragImage brings the image back.
void TDragImageList::HideDragImage()
{
    if (m_window && !m_hidden) {
        m_hidden = true;
        ShowWindow(m_window, SW_HIDE);
    }
}

void TDragImageList::ShowDragImage()
{
    if (m_window && m_hidden) {
        m_hidden = false;
        ShowWindow(m_window, SW_SHOWNOACTIVATE);
    }
}

TPoint TDragImageList::windowPlace() const
{
    // Stays zero without a lock window, which makes the position a screen point. With the window
    // at (100, 50), position (30, 20) and hot spot (5, 5), the result is (125, 65).
    RECT origin{};
    if (m_lockWindow)
        GetWindowRect(m_lockWindow, &origin);
    return TPoint(origin.left + m_position.X - m_hotSpot.X, origin.top + m_position.Y - m_hotSpot.Y);
}

// The window's pixels are the image's, opaque, and fully transparent under its mask.
void TDragImageList::paintWindow()
{
    const int width = Width();
    const int height = Height();
    uint32_t* image_bits = nullptr;
    uint32_t* mask_bits = nullptr;
    const MemoryBitmap image(MakeBitmap(width, height, &image_bits));
    const MemoryBitmap mask(MakeBitmap(width, height, &mask_bits));
    PatBlt(image.dc(), 0, 0, width, height, BLACKNESS);
    ImageList_Draw(Handle(), m_dragIndex, image.dc(), 0, 0, ILD_NORMAL);
    ImageList_Draw(Handle(), m_dragIndex, mask.dc(), 0, 0, ILD_MASK);
    // The window's shape is the opaque pixels too: without a compositor a display shows no alpha.
    const HRGN shape = CreateRectRgn(0, 0, 0, 0);
    for (int y = 0; y < height; ++y) {
        int run_start = -1;
        // Runs one step past the row, where x == width counts as transparent and closes an open
        // run without reading the mask. In a row of width 5 with pixels 2 to 4 opaque, the run
        // closes at x = 5 as the rectangle from 2 to 5, right edge excluded.
        for (int x = 0; x <= width; ++x) {
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            const bool transparent = x == width || (mask_bits[i] & 0x00FFFFFFu) != 0;
            // Per-pixel alpha expects premultiplied colours: full alpha leaves the colour as it
            // is, and a transparent pixel must be zero throughout.
            if (x < width)
                image_bits[i] = transparent ? 0 : (image_bits[i] | 0xFF000000u);
            if (!transparent && run_start < 0) {
                run_start = x;
            } else if (transparent && run_start >= 0) {
                const HRGN run = CreateRectRgn(run_start, y, x, y + 1);
                CombineRgn(shape, shape, run, RGN_OR);
                DeleteObject(run);
                run_start = -1;
            }
        }
    }
    TPoint place = windowPlace();
    POINT position{place.X, place.Y};
    SIZE size{width, height};
    POINT source{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // Sets position, size and pixels in one call; the window was created with no size.
    UpdateLayeredWindow(m_window, nullptr, &position, &size, image.dc(), &source, 0, &blend, ULW_ALPHA);
    // The system owns the region after this call, so unlike the runs it is not deleted here.
    SetWindowRgn(m_window, shape, TRUE);
}
