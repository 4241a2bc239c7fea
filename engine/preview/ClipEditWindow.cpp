// The clip edit player's text edit window: the paused frame on a checker board with the captions of the present
// frame, and the caption being edited drawn over it at window size, outlined, to be dragged with the mouse.
#include <engine/preview/ClipPlayerInternal.h>

#include <engine/base/EngineLog.h>
#include <engine/base/EngineMessages.h>
#include <engine/base/MainWindow.h>
#include <engine/base/ProcessFacts.h>
#include <engine/compose/AlbumSelection.h>
#include <engine/effects/EffectCatalogue.h>
#include <engine/graph/MainGraph.h>
#include <engine/preview/PreviewGraph.h>
#include <engine/project/CurrentProject.h>
#include <engine/project/ProjectCheck.h>
#include <engine/records/FrameTime.h>
#include <engine/records/ProjectRecordOps.h>
#include <engine/render/Captions.h>
#include <engine/render/ColorMedia.h>
#include <engine/render/FrameSize.h>
#include <engine/render/PictureFilters.h>
#include <engine/render/PictureMotion.h>
#include <engine/render/SlidePicture.h>
#include <outside/quorrel/Connections.h>
#include <outside/quorrel/FamilyInterfaces.h>
#include <platform/com/Com.h>
#include <platform/com/ComPtr.h>
#include <platform/dshow/Uuids.h>
#include <platform/gdi/Paint.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Sync.h>
#include <platform/win32/Time.h>
#include <platform/win32/Window.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

using namespace Gdiplus;

namespace clip_player {

// Shows the paused frame in a child window and lets the user drag one caption across it. Painting
// first builds the frame with the other captions, then draws the edited caption straight on the
// window and keeps its measured bounds, which the next mouse press is tested against. A drag
// writes the new position into the caption's own record and repaints. The functions share
// g_clipPlayer, whose lock is held while the picture is built from the source copy.
// VideoPlayerBeginEdit hides the video and opens the window; VideoPlayerEndEdit shows the video
// again and closes it.
constexpr WCHAR kEditWindowClass[] = u"Text Edit Window";

// The spans the edited caption's rectangle is measured in: the window rectangle's left + right and top + bottom,
// which are the play window's client size for a centred picture.
PointF editSpan()
{
    // Equal margins on both sides make the sum the client size: a 640 wide picture in a 720 wide
    // client has left 40 and right 680, together 720.
    const RECT& r = g_clipPlayer.windowRect;
    return {static_cast<REAL>(r.left + r.right), static_cast<REAL>(r.top + r.bottom)};
}

// Looked up afresh on each use, because the caption is kept by index and the list can change. Null
// when there is no media or list, or when the index is -1 or past the end; callers have to test
// the result.
TextRec* editedCaption()
{
    const TextList* texts = g_clipPlayer.media ? g_clipPlayer.media->m_Texts : nullptr;
    const int index = g_clipPlayer.editedCaption;
    if (!texts || index < 0 || static_cast<UINT>(index) >= texts->m_Count)
        return nullptr;
    return texts->m_Items[index];
}

// The frame at the player's size: checker board, the source frame fitted and centred, every caption of the
// present frame but the edited one.
void drawEditPicture(CBitMapEx& picture)
{
    const HatchBrush checker(HatchStyleLargeCheckerBoard, Color(0xFFF5F5F3), Color(0xFFD0CCC8));
    picture.GetGraphics()->FillRectangle(&checker, 0, 0, picture.Width(), picture.Height());
    CBitMapEx& frame = g_clipPlayer.sourceCopy;
    if (frame.Width() > 0 && frame.Height() > 0) {
        const RectF place =
            FitMotionDestination(static_cast<REAL>(frame.Width()), static_cast<REAL>(frame.Height()),
                                 static_cast<REAL>(picture.Width()), static_cast<REAL>(picture.Height()));
        picture.Stretch(frame, place.X, place.Y, place.Width, place.Height);
    }
    // The media pointer is used unchecked here; paintEditWindow tests it before calling.
    const TextList* texts = g_clipPlayer.media->m_Texts;
    const int n = g_clipPlayer.currentFrame;
    for (UINT i = 0; texts && i < texts->m_Count; ++i) {
        const TextRec* text = texts->m_Items[i];
        // Both end frames count as present. A caption from frame 10 to 20 is drawn at frame 15
        // with position 5 of length 10.
        if (text && static_cast<int>(i) != g_clipPlayer.editedCaption && text->m_StartFrame <= n &&
            n <= text->m_StopFrame)
            DrawEffectText(text, &picture, static_cast<UINT>(n - text->m_StartFrame),
                           static_cast<UINT>(text->m_StopFrame - text->m_StartFrame));
    }
}

// The edited caption at window size; its measured bounds are kept for the mouse and outlined.
void drawEditedCaption(Graphics& graphics, const TextRec& text)
{
    const PointF span = editSpan();
    // The record holds fractions of the span, so an m_X of 0.25 in a span of 720 starts at pixel
    // 180.
    const RectF layout(text.m_Rect.m_X * span.X, text.m_Rect.m_Y * span.Y, text.m_Rect.m_Width * span.X,
                       text.m_Rect.m_Height * span.Y);
    WCHAR name[64] = {};
    // At most 63 characters are copied, so the last zero of the array stays as the terminator.
    std::copy(text.m_Font.m_Name, text.m_Font.m_Name + 63, name);
    const Font font(name, text.m_Font.m_Size * g_clipPlayer.textScale, text.m_Font.m_Style, UnitPoint);
    const SolidBrush brush{Color(text.m_Font.m_Color)};
    StringFormat format;
    format.SetAlignment(static_cast<StringAlignment>(text.m_Alignment));
    format.SetLineAlignment(static_cast<StringAlignment>(text.m_LineAlignment));
    const int length = static_cast<int>(FieldText(text.m_Caption).size());
    graphics.DrawString(text.m_Caption, length, &font, layout, &format, &brush);
    // Emptied first so that no old bounds stay if measuring fails. An empty rectangle can't be
    // hit, since x >= X and x < X + 0 exclude each other.
    g_clipPlayer.captionBounds = {};
    graphics.MeasureString(text.m_Caption, length, &font, layout, &format, &g_clipPlayer.captionBounds);
    Pen outline(Color(0xFF0000FF), 1.0f);
    outline.SetDashStyle(DashStyleDot);
    graphics.DrawRectangle(&outline, g_clipPlayer.captionBounds);
}

void paintEditWindow(HWND hwnd)
{
    PAINTSTRUCT paint;
    const HDC hdc = BeginPaint(hwnd, &paint);
    if (!hdc)
        return;
    // With nothing to draw, EndPaint is still reached, as each successful BeginPaint needs it.
    if (g_clipPlayer.ready && g_clipPlayer.media && g_image_width > 0 && g_image_height > 0) {
        Graphics graphics(hdc);
        CBitMapEx picture;
        picture.Instance(g_image_width, g_image_height, PixelFormat32bppARGB);
        {
            // Held only while the source copy and captions are read; drawing to the screen happens
            // after it is released.
            std::lock_guard guard(g_clipPlayer.lock);
            drawEditPicture(picture);
        }
        graphics.DrawImage(picture.GetBitmap(), static_cast<INT>(g_clipPlayer.windowRect.left),
                           static_cast<INT>(g_clipPlayer.windowRect.top));
        if (const TextRec* text = editedCaption())
            drawEditedCaption(graphics, *text);
    }
    EndPaint(hwnd, &paint);
}

// Painted at once on the GUI thread, so that a seek or a drag shows before the call returns.
void repaintEditWindow()
{
    if (g_clipPlayer.editWindow)
        RedrawWindow(g_clipPlayer.editWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

LRESULT CALLBACK EditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        paintEditWindow(hwnd);
        return 0;
    case WM_LBUTTONDOWN: {
        const REAL x = static_cast<REAL>(GET_X_LPARAM(lParam));
        const REAL y = static_cast<REAL>(GET_Y_LPARAM(lParam));
        // The bounds come from the last paint, so the press is tested against what was last drawn.
        const RectF& bounds = g_clipPlayer.captionBounds;
        const TextRec* text = editedCaption();
        if (text && x >= bounds.X && x < bounds.X + bounds.Width && y >= bounds.Y && y < bounds.Y + bounds.Height) {
            const PointF span = editSpan();
            g_clipPlayer.dragging = true;
            g_clipPlayer.dragFrom = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // The caption's corner in window pixels, the fixed point that later moves are added
            // to.
            g_clipPlayer.dragOrigin = {text->m_Rect.m_X * span.X, text->m_Rect.m_Y * span.Y};
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (TextRec* text = editedCaption(); g_clipPlayer.dragging && text) {
            const PointF span = editSpan();
            // Each move is counted from the press, not from the previous move, so rounding does
            // not build up. With the corner at 180, a press at 200 and the mouse now at 236, x is
            // 216, stored in a span of 720 as 0.3.
            const REAL x =
                g_clipPlayer.dragOrigin.X + static_cast<REAL>(GET_X_LPARAM(lParam) - g_clipPlayer.dragFrom.x);
            const REAL y =
                g_clipPlayer.dragOrigin.Y + static_cast<REAL>(GET_Y_LPARAM(lParam) - g_clipPlayer.dragFrom.y);
            text->m_Rect.m_X = span.X > 0 ? x / span.X : 0.0f;
            text->m_Rect.m_Y = span.Y > 0 ? y / span.Y : 0.0f;
            repaintEditWindow();
        }
        return 0;
    case WM_LBUTTONUP:
        g_clipPlayer.dragging = false;
        return 0;
    case WM_DESTROY:
        // Also reached when the parent is destroyed and takes its child windows along; clearing
        // the handle keeps later calls off a dead window.
        if (g_clipPlayer.editWindow == hwnd)
            g_clipPlayer.editWindow = nullptr;
        g_clipPlayer.dragging = false;
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

bool registerEditWindowClass()
{
    // The static runs the registration once and keeps its result, so a failure is not tried again.
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
        windowClass.lpfnWndProc = EditWindowProc;
        windowClass.hInstance = EngineModule();
        windowClass.lpszClassName = kEditWindowClass;
        return RegisterClassExW(&windowClass) != 0;
    }();
    return registered;
}

// The edit window over the whole client area of the play window (or the main preview's parent).
HWND openEditWindow()
{
    const HWND parent = g_clipPlayer.playWindow ? g_clipPlayer.playWindow : g_hwndPlayParent;
    RECT client{};
    if (!registerEditWindowClass() || !IsWindow(parent) || !GetClientRect(parent, &client))
        return nullptr;
    // GetClientRect gives left and top as 0, so right and bottom are the width and height.
    return CreateWindowExW(0, kEditWindowClass, u"Edit Text",
                           WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP, 0, 0, client.right,
                           client.bottom, parent, nullptr, EngineModule(), nullptr);
}

void closeEditWindow()
{
    // DestroyWindow sends WM_DESTROY before it returns, so EditWindowProc has already cleared the
    // handle by the time it is reset here.
    if (g_clipPlayer.editWindow)
        DestroyWindow(g_clipPlayer.editWindow);
    g_clipPlayer.editWindow = nullptr;
    g_clipPlayer.dragging = false;
}

} // namespace clip_player

using namespace clip_player;

int VideoPlayerBeginEdit()
{
    PRINTF("Video Player Begin Edit....");
    if (!playerReady())
        return 0;
    // A second call keeps the open window and reports success.
    if (g_clipPlayer.editing)
        return 1;
    g_clipPlayer.editing = 1;
    g_clipPlayer.paused = 1;
    g_clipPlayer.videoWindow->put_Visible(OAFALSE);
    g_clipPlayer.editWindow = openEditWindow();
    if (!g_clipPlayer.editWindow) {
        // Without its window the editor would leave the picture hidden: show the video again.
        PRINTF("The text edit window could not be created (error %lu)", static_cast<unsigned long>(GetLastError()));
        g_clipPlayer.editing = 0;
        g_clipPlayer.videoWindow->put_Visible(OATRUE);
        return 0;
    }
    repaintEditWindow();
    return 1;
}

void VideoPlayerEndEdit()
{
    PRINTF("Video Player End Edit...");
    if (!g_clipPlayer.ready || !g_clipPlayer.editing)
        return;
    g_clipPlayer.editing = 0;
    // No caption has index -1, so editedCaption returns null from here on.
    g_clipPlayer.editedCaption = -1;
    g_clipPlayer.videoWindow->put_Visible(OATRUE);
    closeEditWindow();
}
