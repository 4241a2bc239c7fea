// Windows as widgets: on the GUI thread every window but a message-only one is a WindowWidget, which shows the
// window's retained surface and its back buffer, and turns Qt's input into window messages.
#include <platform/qt/QtWindows.h>

#include <platform/com/DragDrop.h>
#include <platform/qt/QtBridge.h>
#include <platform/win32/ComboBox.h>
#include <platform/win32/DragDrop.h>
#include <platform/win32/Edit.h>
#include <platform/win32/Input.h>
#include <platform/win32/Region.h>
#include <platform/win32/ScrollBars.h>
#include <platform/win32/Tooltip.h>
#include <platform/win32/Window.h>

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QThread>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Qt's keys as virtual keys; letters and digits map by their code. Qt tells the keypad's keys from the main
// keyboard's only by the keypad modifier, and names a shifted key by the character it types, so both characters
// of a punctuation key map to its place on a US keyboard. A key that types something else (a letter of another
// alphabet, a dead key's result) is VK_PACKET, so its characters still arrive; one that types nothing and has
// no virtual key is dropped.
UINT VirtualKeyOf(int key, Qt::KeyboardModifiers modifiers, bool typesText)
{
    // This branch has to come before the plain digit test below, which would turn a keypad 5 into
    // '5' instead of VK_NUMPAD5 (0x60 + 5 = 0x65). A keypad key with no case here, such as Enter,
    // or Home while NumLock is off, falls through to the table and gets the same virtual key as
    // its twin on the main keyboard.
    if (modifiers & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return VK_NUMPAD0 + static_cast<UINT>(key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Plus:
            return VK_ADD;
        case Qt::Key_Minus:
            return VK_SUBTRACT;
        case Qt::Key_Asterisk:
            return VK_MULTIPLY;
        case Qt::Key_Slash:
            return VK_DIVIDE;
        case Qt::Key_Period:
        case Qt::Key_Comma:
            return VK_DECIMAL;
        }
    }
    // Qt numbers these keys by their upper-case ASCII codes, as Windows does its virtual keys, so
    // A is 0x41 in both and needs no table.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<UINT>(key);
    // Both sides number the function keys in one unbroken run, so the distance from F1 carries
    // over: F5 is 4 past F1, which gives 0x70 + 4 = 0x74.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    struct Pair {
        int qt;
        UINT vk;
    };
    // The keypad's plus, minus, asterisk, slash, period and comma have already returned above, so
    // the entries for those characters stand for the main keyboard only; that is why Key_Asterisk
    // can be '8' here. Key_Backtab is Qt's name for Shift+Tab: it becomes a plain VK_TAB, and the
    // Shift reaches the window through SyncModifiers.
    static constexpr Pair kKeys[] = {
        {Qt::Key_Backspace, VK_BACK},
        {Qt::Key_Tab, VK_TAB},
        {Qt::Key_Backtab, VK_TAB},
        {Qt::Key_Return, VK_RETURN},
        {Qt::Key_Enter, VK_RETURN},
        {Qt::Key_Shift, VK_SHIFT},
        {Qt::Key_Control, VK_CONTROL},
        {Qt::Key_Alt, VK_MENU},
        {Qt::Key_AltGr, VK_MENU},
        {Qt::Key_Pause, VK_PAUSE},
        {Qt::Key_CapsLock, VK_CAPITAL},
        {Qt::Key_Escape, VK_ESCAPE},
        {Qt::Key_Space, VK_SPACE},
        {Qt::Key_PageUp, VK_PRIOR},
        {Qt::Key_PageDown, VK_NEXT},
        {Qt::Key_End, VK_END},
        {Qt::Key_Home, VK_HOME},
        {Qt::Key_Left, VK_LEFT},
        {Qt::Key_Up, VK_UP},
        {Qt::Key_Right, VK_RIGHT},
        {Qt::Key_Down, VK_DOWN},
        {Qt::Key_Insert, VK_INSERT},
        {Qt::Key_Delete, VK_DELETE},
        {Qt::Key_NumLock, VK_NUMLOCK},
        // Shifted digits.
        {Qt::Key_Exclam, '1'},
        {Qt::Key_At, '2'},
        {Qt::Key_NumberSign, '3'},
        {Qt::Key_Dollar, '4'},
        {Qt::Key_Percent, '5'},
        {Qt::Key_AsciiCircum, '6'},
        {Qt::Key_Ampersand, '7'},
        {Qt::Key_Asterisk, '8'},
        {Qt::Key_ParenLeft, '9'},
        {Qt::Key_ParenRight, '0'},
        // Punctuation, unshifted and shifted.
        {Qt::Key_Semicolon, VK_OEM_1},
        {Qt::Key_Colon, VK_OEM_1},
        {Qt::Key_Equal, VK_OEM_PLUS},
        {Qt::Key_Plus, VK_OEM_PLUS},
        {Qt::Key_Comma, VK_OEM_COMMA},
        {Qt::Key_Less, VK_OEM_COMMA},
        {Qt::Key_Minus, VK_OEM_MINUS},
        {Qt::Key_Underscore, VK_OEM_MINUS},
        {Qt::Key_Period, VK_OEM_PERIOD},
        {Qt::Key_Greater, VK_OEM_PERIOD},
        {Qt::Key_Slash, VK_OEM_2},
        {Qt::Key_Question, VK_OEM_2},
        {Qt::Key_QuoteLeft, VK_OEM_3},
        {Qt::Key_AsciiTilde, VK_OEM_3},
        {Qt::Key_BracketLeft, VK_OEM_4},
        {Qt::Key_BraceLeft, VK_OEM_4},
        {Qt::Key_Backslash, VK_OEM_5},
        {Qt::Key_Bar, VK_OEM_5},
        {Qt::Key_BracketRight, VK_OEM_6},
        {Qt::Key_BraceRight, VK_OEM_6},
        {Qt::Key_Apostrophe, VK_OEM_7},
        {Qt::Key_QuoteDbl, VK_OEM_7},
    };
    for (const Pair& pair : kKeys) {
        if (pair.qt == key)
            return pair.vk;
    }
    // Zero is no virtual key; key() takes it as the sign to ignore the event and deliver nothing.
    return typesText ? VK_PACKET : 0;
}

// VK_PRIOR to VK_DOWN (0x21 to 0x28) is one run holding Page Up, Page Down, End, Home and the four
// arrows, which is why a range test does. Insert (0x2D) and Delete (0x2E) lie outside the run and
// are named one by one.
bool IsExtended(UINT vk)
{
    return (vk >= VK_PRIOR && vk <= VK_DOWN) || vk == VK_INSERT || vk == VK_DELETE;
}

// Builds the MK_ flags a mouse message carries in its wParam. Qt's buttons() already includes the
// button being pressed and no longer includes the one being released, which is how Windows reports
// them too, so nothing has to be corrected for presses and releases.
WPARAM MouseKeysOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    WPARAM keys = 0;
    if (buttons & Qt::LeftButton)
        keys |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        keys |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        keys |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        keys |= MK_CONTROL;
    return keys;
}

// A move has no button of its own and the side buttons have no case, so both come out as None. The
// event is still delivered, since mouse() doesn't look at the result.
MouseButton ButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return MouseButton::Left;
    case Qt::RightButton:
        return MouseButton::Right;
    case Qt::MiddleButton:
        return MouseButton::Middle;
    default:
        return MouseButton::None;
    }
}

// Sets the three modifiers up as well as down from what the event itself says. A Shift pressed or
// let go while another program had the keyboard sent no key event here, so without this the key
// state would stay stale. Callers run it before they deliver the input, so that a handler asking
// for the key state gets an answer that fits the message.
void SyncModifiers(Qt::KeyboardModifiers modifiers)
{
    SetKeyDown(VK_SHIFT, (modifiers & Qt::ShiftModifier) != 0);
    SetKeyDown(VK_CONTROL, (modifiers & Qt::ControlModifier) != 0);
    SetKeyDown(VK_MENU, (modifiers & Qt::AltModifier) != 0);
}

// Used by applyCursor for a cursor without a picture of its own. A number with no case falls back
// to the arrow, so there is a shape for whatever comes in.
Qt::CursorShape QtShapeOf(int standard)
{
    switch (standard) {
    case 32513:
        return Qt::IBeamCursor;
    case 32514:
        return Qt::WaitCursor;
    case 32515:
        return Qt::CrossCursor;
    case 32516:
        return Qt::UpArrowCursor;
    case 32642:
        return Qt::SizeFDiagCursor;
    case 32643:
        return Qt::SizeBDiagCursor;
    case 32644:
        return Qt::SizeHorCursor;
    case 32645:
        return Qt::SizeVerCursor;
    case 32646:
        return Qt::SizeAllCursor;
    case 32648:
        return Qt::ForbiddenCursor;
    case 32649:
        return Qt::PointingHandCursor;
    case 32650:
        return Qt::BusyCursor;
    case 32651:
        return Qt::WhatsThisCursor;
    default:
        return Qt::ArrowCursor;
    }
}

// Keeps only URLs that name local files, so a drag of web links gives an empty list. The
// characters are copied out of the QString, which lives only for one round of the loop; size()
// leaves out the terminating zero.
std::vector<std::u16string> FilesOf(const QMimeData* data)
{
    std::vector<std::u16string> files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            const QString file = url.toLocalFile();
            files.emplace_back(reinterpret_cast<const char16_t*>(file.utf16()), static_cast<size_t>(file.size()));
        }
    }
    return files;
}

// A COLORREF has red in its lowest byte, the reverse of Qt's packed colours, so it is taken apart
// instead of being cast: 0x000080FF is red 255, green 128, blue 0.
QColor ColorOf(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

// A window's scroll bar: Qt's, or, when the window gave its bars colours, flat in those: the track, the thumb
// and the arrow buttons' faces in the thumb colour with the arrows on them (greyed towards the face when
// disabled). Where the parts lie is Qt's, so the bar works the same either way.
class WindowScrollBar final : public QScrollBar {
public:
    WindowScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

    void setColors(const std::optional<ScrollBarColors>& colors)
    {
        // Compared before the new value is stored, and member by member. updateScrollBars calls
        // this for each shown bar every time it runs, so a repaint is asked for only when the
        // colours differ; two empty values count as the same.
        const bool same = colors.has_value() == m_colors.has_value() &&
                          (!colors || (colors->track == m_colors->track && colors->thumb == m_colors->thumb &&
                                       colors->arrow == m_colors->arrow));
        m_colors = colors;
        if (!same)
            update();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!m_colors) {
            QScrollBar::paintEvent(event);
            return;
        }
        // The option takes over the bar's present range, position and orientation. part() below
        // needs it to ask the style where the slider and the buttons lie at this moment.
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QColor track = ColorOf(m_colors->track);
        const QColor thumb = ColorOf(m_colors->thumb);
        QColor arrow = ColorOf(m_colors->arrow);
        // Halfway between arrow and face, channel by channel: an arrow of 0 on a thumb of 200 is
        // drawn as 100.
        if (!isEnabled())
            arrow = QColor((arrow.red() + thumb.red()) / 2, (arrow.green() + thumb.green()) / 2,
                           (arrow.blue() + thumb.blue()) / 2);
        QPainter painter(this);
        painter.fillRect(rect(), track);
        const auto part = [&](QStyle::SubControl control) {
            return style()->subControlRect(QStyle::CC_ScrollBar, &option, control, this);
        };
        // No thumb is drawn when there is nothing to scroll. updateScrollBars brings that about by
        // making the maximum equal to the minimum once a page covers the whole range.
        if (isEnabled() && maximum() > minimum())
            painter.fillRect(part(QStyle::SC_ScrollBarSlider).adjusted(1, 1, -1, -1), thumb);
        const bool vertical = orientation() == Qt::Vertical;
        for (const QStyle::SubControl control : {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine}) {
            // The part is drawn one pixel smaller on each side, so the track shows as a thin line
            // around it; the thumb above is treated the same way.
            const QRect button = part(control).adjusted(1, 1, -1, -1);
            painter.fillRect(button, thumb);
            // A small triangle pointing the way the button scrolls.
            const QPointF centre = QRectF(button).center();
            const double half = 3.5;
            const double forward = control == QStyle::SC_ScrollBarAddLine ? 1 : -1;
            QPolygonF triangle;
            if (vertical)
                triangle << QPointF(centre.x() - half, centre.y() - forward * half / 2)
                         << QPointF(centre.x() + half, centre.y() - forward * half / 2)
                         << QPointF(centre.x(), centre.y() + forward * half / 2 + 1);
            else
                triangle << QPointF(centre.x() - forward * half / 2, centre.y() - half)
                         << QPointF(centre.x() - forward * half / 2, centre.y() + half)
                         << QPointF(centre.x() + forward * half / 2 + 1, centre.y());
            // Smoothing is wanted for the slanted edges only. It is turned off again so that the
            // face of the second button is filled in the same way as that of the first.
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(arrow);
            painter.drawPolygon(triangle);
            painter.setRenderHint(QPainter::Antialiasing, false);
        }
    }

private:
    // Empty means the bar is painted by Qt's own style.
    std::optional<ScrollBarColors> m_colors;
};

// The Qt side of one window. Painting pulls pixels from the window's surface by m_hwnd, and input
// is pushed the other way through the Deliver functions. Coordinates in the widget are window
// coordinates, with (0, 0) at the corner of the frame and not of the client area, so client
// positions need the frame's offset added or taken away. WindowWidgetSurface below places, shows
// and deletes the widget.
class WindowWidget final : public QWidget {
public:
    WindowWidget(HWND hwnd, QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags), m_hwnd(hwnd)
    {
        // With these two attributes Qt clears nothing before paintEvent. The surface already holds
        // a complete picture, and erasing first would only show as flicker.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        // Input methods and, below, keyboard focus are for the top-level widget alone. Child
        // widgets never become Qt's focus widget; key() and inputMethodEvent pass their input on
        // without naming a window, so which window gets it isn't decided by Qt's focus.
        setAttribute(Qt::WA_InputMethodEnabled, isWindow());
        // Without tracking, Qt reports moves only while a button is held, and a window would get
        // no WM_MOUSEMOVE for mere hovering, nor would applyCursor run.
        setMouseTracking(true);
        setFocusPolicy(isWindow() ? Qt::StrongFocus : Qt::NoFocus);
        setObjectName(QStringLiteral("hwnd-%1").arg(reinterpret_cast<quintptr>(hwnd)));
        // Each widget takes part in drags as far as Qt is concerned; whether the window wants this
        // one is answered in dragEnterEvent.
        setAcceptDrops(true);
    }

    HWND hwnd() const { return m_hwnd; }

    // The window's scroll bars as Qt scroll bars in its non-client area.
    void updateScrollBars()
    {
        // Works out where the client area begins inside the widget, since the bars lie just beyond
        // its right and bottom edges. With the window at (100, 100), its client origin at (104,
        // 123) on the screen and a client area of 300 by 200, left is 4 and top is 23, so the
        // vertical bar goes to x 304, y 23 and is 200 high.
        RECT window{};
        POINT client_origin{0, 0};
        RECT client{};
        GetWindowRect(m_hwnd, &window);
        ClientToScreen(m_hwnd, &client_origin);
        GetClientRect(m_hwnd, &client);
        const int left = client_origin.x - window.left;
        const int top = client_origin.y - window.top;
        for (int bar : {SB_HORZ, SB_VERT}) {
            ScrollBarState state;
            if (!GetScrollBarState(m_hwnd, bar, &state))
                return;
            // SB_HORZ is 0 and SB_VERT is 1, so the bar's number is its index. The reference lets
            // makeBar's result go straight into the array; a bar is made the first time it is
            // shown and from then on only hidden and shown again.
            WindowScrollBar*& widget = m_bars[bar];
            if (!state.shown) {
                if (widget)
                    widget->hide();
                continue;
            }
            if (!widget)
                widget = makeBar(bar);
            const int thickness = 16;
            if (bar == SB_VERT)
                widget->setGeometry(left + client.right, top, thickness, client.bottom);
            else
                widget->setGeometry(left, top + client.bottom, client.right, thickness);
            // Setting the slider position from code makes Qt report a SliderMove just as a drag
            // does. Without the blocker the handler in makeBar would send the window a scroll
            // message for a change the window made itself, and scroll() would lead back here.
            const QSignalBlocker blocker(widget);
            const int page = static_cast<int>(state.info.nPage);
            // On Windows nMax is the last unit of the content, while Qt's maximum is the last
            // position the thumb can take, so a page less one comes off. For 0 to 99 with a page
            // of 10 the maximum is 90; with a page of 0 it stays 99. A page larger than the
            // content would give a value below nMin, and the outer max turns that into an empty
            // range.
            widget->setRange(state.info.nMin, std::max(state.info.nMin, state.info.nMax - std::max(page - 1, 0)));
            widget->setPageStep(std::max(page, 1));
            widget->setSingleStep(1);
            // While the user holds the thumb it follows the pointer. Writing nPos then would pull
            // it back whenever the window lags behind or rounds the position.
            if (!widget->isSliderDown())
                widget->setSliderPosition(state.info.nPos);
            widget->setEnabled(state.disabled != ESB_DISABLE_BOTH);
            widget->setColors(state.colors);
            widget->show();
            // Child windows are sibling widgets of the bars, and one made later would otherwise
            // lie on top of them.
            widget->raise();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Letting go of an arrow, the track or the thumb ends the scrolling.
        if (event->type() == QEvent::MouseButtonRelease) {
            // The filter runs before the bar has seen the release. Queuing the call lets the bar
            // handle it first and send SB_THUMBPOSITION from sliderReleased, so that SB_ENDSCROLL
            // comes last, in the order Windows uses. With this widget as the context, the call is
            // dropped if the widget is deleted in the meantime. A bar not made yet is null and
            // matches no watched object.
            for (int bar : {SB_HORZ, SB_VERT}) {
                if (watched == m_bars[bar])
                    QMetaObject::invokeMethod(
                        this, [this, bar] { scroll(bar, SB_ENDSCROLL, 0); }, Qt::QueuedConnection);
            }
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        WindowPixels pixels{};
        if (GetWindowPixels(m_hwnd, &pixels)) {
            WindowLayering layering;
            const bool per_pixel = GetWindowLayering(m_hwnd, &layering) && layering.perPixelAlpha;
            // The image only refers to the surface's memory and copies nothing, so it must not
            // outlive this paint. The stride counts pixels of four bytes, hence the factor 4.
            const QImage surface(reinterpret_cast<const uchar*>(pixels.bits), pixels.width, pixels.height,
                                 static_cast<qsizetype>(pixels.stride * 4),
                                 per_pixel ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
            // Source mode writes the surface's alpha as it is. The default would blend the picture
            // over what the widget showed before, and transparent places would keep old pixels.
            if (per_pixel)
                painter.setCompositionMode(QPainter::CompositionMode_Source);
            // The same rectangle serves as target and source because surface and widget share one
            // coordinate system, frame included; only the part Qt asked for is copied.
            painter.drawImage(event->rect(), surface, event->rect());
            // The back buffer goes on after the surface and so covers it in the client area, while
            // the frame stays as the surface has it. It is stretched to the client rectangle if
            // the sizes differ, as they can between a resize and the next frame. An empty buffer
            // is left out.
            if (const auto frame = GetWindowBackBuffer(m_hwnd); frame && frame->width > 0 && frame->height > 0) {
                const QImage picture(reinterpret_cast<const uchar*>(frame->pixels.data()), frame->width, frame->height,
                                     frame->width * 4, QImage::Format_RGB32);
                const QRect client(pixels.client.left, pixels.client.top, pixels.client.right - pixels.client.left,
                                   pixels.client.bottom - pixels.client.top);
                painter.drawImage(client, picture);
            }
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override { mouse(MouseAction::Move, event); }
    void mousePressEvent(QMouseEvent* event) override { mouse(MouseAction::Press, event); }
    void mouseReleaseEvent(QMouseEvent* event) override { mouse(MouseAction::Release, event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        // Double clicks are ours to tell (CS_DBLCLKS); Qt's second press is a press.
        mouse(MouseAction::Press, event);
    }
    void wheelEvent(QWheelEvent* event) override
    {
        const QPoint global = event->globalPosition().toPoint();
        MouseInput input;
        input.action = MouseAction::Wheel;
        input.screen = POINT{global.x(), global.y()};
        input.keys = MouseKeysOf(event->buttons(), event->modifiers());
        // Qt counts eighths of a degree and a usual wheel notch is 15 degrees, so one notch is
        // 120. That is WHEEL_DELTA as well, and the value needs no scaling.
        input.wheelDelta = event->angleDelta().y();
        SyncModifiers(event->modifiers());
        DeliverMouseInput(input, m_hwnd);
        event->accept();
    }
    void leaveEvent(QEvent*) override
    {
        MouseInput input;
        input.action = MouseAction::Leave;
        // A leave event carries no position, so the pointer is asked for directly.
        const QPoint pointer = QCursor::pos();
        input.screen = POINT{pointer.x(), pointer.y()};
        input.leftTo = true;
        DeliverMouseInput(input, m_hwnd);
    }
    void keyPressEvent(QKeyEvent* event) override { key(event, true); }
    void keyReleaseEvent(QKeyEvent* event) override { key(event, false); }
    void inputMethodEvent(QInputMethodEvent* event) override
    {
        // Only committed text is passed on. An event that merely changes the text being composed
        // has an empty commit string and delivers nothing, but is accepted all the same.
        const QString text = event->commitString();
        if (!text.isEmpty())
            DeliverText(
                std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())));
        event->accept();
    }
    bool focusNextPrevChild(bool) override { return false; } // Tab is a key like the others
    // Files from other programs: to a registered drop target (OLE), or as WM_DROPFILES to a window that accepts
    // them.
    // The list is read when the drag comes in: over X, the drop's data is asked of the source after its drag has
    // ended, and a source that ends with its drag (as some file managers' drag tools do) answers nothing then.
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        // Cleared first, so that a drag without files can't leave the list of an earlier one
        // behind for dropEvent to use.
        m_draggedFiles.clear();
        if (!event->mimeData()->hasUrls())
            return;
        m_draggedFiles = FilesOf(event->mimeData());
        if (IDropTarget* target = FindDropTarget(m_hwnd)) {
            // The reference from FindDropTarget and the one to the new data object are both given
            // back below; a target that wants to keep the data after DragEnter has to add its own
            // reference, as COM asks. The effect goes in as the copy on offer and comes back as
            // what the target would do, and DROPEFFECT_NONE leaves the event unaccepted.
            IDataObject* data = MakeFileDataObject(m_draggedFiles);
            DWORD effect = DROPEFFECT_COPY;
            target->DragEnter(data, MK_LBUTTON, ScreenPoint(event->position().toPoint()), &effect);
            data->Release();
            target->Release();
            if (effect != DROPEFFECT_NONE)
                event->acceptProposedAction();
            return;
        }
        if (GetWindowLongPtrW(m_hwnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)
            event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        if (IDropTarget* target = FindDropTarget(m_hwnd)) {
            DWORD effect = DROPEFFECT_COPY;
            // The target is asked anew at each move, since it may take files in one spot and
            // refuse them in another. No data object is passed: by the rules of IDropTarget it
            // knows the one from DragEnter.
            target->DragOver(MK_LBUTTON, ScreenPoint(event->position().toPoint()), &effect);
            target->Release();
            effect != DROPEFFECT_NONE ? event->acceptProposedAction() : event->ignore();
            return;
        }
        QWidget::dragMoveEvent(event);
    }
    void dragLeaveEvent(QDragLeaveEvent* event) override
    {
        m_draggedFiles.clear();
        if (IDropTarget* target = FindDropTarget(m_hwnd)) {
            target->DragLeave();
            target->Release();
        }
        QWidget::dragLeaveEvent(event);
    }
    void dropEvent(QDropEvent* event) override
    {
        // Takes the list out and leaves the member empty for the next drag. The event's own data
        // is read only if nothing was kept from the time the drag came in.
        std::vector<std::u16string> files = std::exchange(m_draggedFiles, {});
        if (files.empty())
            files = FilesOf(event->mimeData());
        if (IDropTarget* target = FindDropTarget(m_hwnd)) {
            IDataObject* data = MakeFileDataObject(files);
            DWORD effect = DROPEFFECT_COPY;
            // The key state is 0 here, where the enter and move calls pass MK_LBUTTON, because a
            // drop means the button has been let go.
            target->Drop(data, 0, ScreenPoint(event->position().toPoint()), &effect);
            data->Release();
            target->Release();
            if (effect != DROPEFFECT_NONE)
                event->acceptProposedAction();
            return;
        }
        // The drop position counts from the corner of the frame, and the dropped files are
        // reported in client coordinates, so the frame's offset comes off. With the window at
        // (100, 100) and its client origin at (104, 123), a drop at (50, 60) becomes (46, 37). A
        // drop in the frame can give negative values.
        const QPoint at = event->position().toPoint();
        POINT point{at.x(), at.y()};
        POINT client{0, 0};
        ClientToScreen(m_hwnd, &client);
        RECT window{};
        GetWindowRect(m_hwnd, &window);
        point.x -= client.x - window.left;
        point.y -= client.y - window.top;
        if (DeliverDroppedFiles(m_hwnd, files, point))
            event->acceptProposedAction();
    }
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::ActivationChange && isWindow()) {
            // Losing activation clears the active window only if it is still this one. When the
            // activation went to another window of the program, that one may already have been
            // made active, and clearing it then would undo the change.
            if (isActiveWindow())
                SetActiveWindow(m_hwnd);
            else if (GetActiveWindow() == m_hwnd)
                SetActiveWindow(nullptr);
        }
        QWidget::changeEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        // The window decides: its WM_CLOSE (DefWindowProcW destroys it).
        event->ignore();
        // Sent as the system command a title bar's close button gives, so a window that handles
        // SC_CLOSE itself gets to see it before any WM_CLOSE.
        SendMessageW(m_hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        followSurface();
    }
    void moveEvent(QMoveEvent* event) override
    {
        QWidget::moveEvent(event);
        followSurface();
    }

private:
    // IDropTarget takes its points in screen coordinates, while Qt's drag events give them
    // relative to the widget.
    POINTL ScreenPoint(QPoint local) const
    {
        const QPoint global = mapToGlobal(local);
        return POINTL{global.x(), global.y()};
    }

    void mouse(MouseAction action, QMouseEvent* event)
    {
        // The position is handed on in screen coordinates, which stay meaningful if the input ends
        // up at a window other than the one under this widget, as it does with mouse capture.
        const QPoint global = event->globalPosition().toPoint();
        MouseInput input;
        input.action = action;
        input.button = ButtonOf(event->button());
        input.screen = POINT{global.x(), global.y()};
        input.keys = MouseKeysOf(event->buttons(), event->modifiers());
        SyncModifiers(event->modifiers());
        DeliverMouseInput(input, m_hwnd);
        // Has to follow the delivery: a window chooses its cursor while it handles the move, and
        // reading it earlier would show the choice of the move before.
        if (action == MouseAction::Move)
            applyCursor();
        event->accept();
    }

    void key(QKeyEvent* event, bool down)
    {
        KeyInput input;
        // Whether the event has text decides about keys that have no virtual key: with text they
        // become VK_PACKET, without it the result is 0 and the event goes back to Qt unhandled.
        input.virtualKey = VirtualKeyOf(event->key(), event->modifiers(), !event->text().isEmpty());
        if (!input.virtualKey) {
            event->ignore();
            return;
        }
        input.down = down;
        input.autoRepeat = event->isAutoRepeat();
        input.extended = IsExtended(input.virtualKey);
        // X key codes are the keyboard's scan codes plus 8: the A key arrives as 38 and becomes 30
        // (0x1E). Codes up to 8 give 0, which also keeps the unsigned subtraction from wrapping
        // round.
        input.scanCode = event->nativeScanCode() > 8 ? event->nativeScanCode() - 8 : 0;
        // Delete types nothing on Windows; the other control characters (Enter, Escape, Tab, Backspace,
        // Ctrl+letter) are characters there too.
        const QString text = event->text();
        if (input.virtualKey != VK_DELETE)
            input.text =
                std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
        // Takes out the DEL character whichever key produced it, where the test above covers only
        // the Delete key.
        std::erase(input.text, u'\x7f');
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        // In the event of a modifier key itself, Qt's flags may still show the state before the
        // change: a Shift press can come without ShiftModifier. Syncing from them would mark the
        // key as up just as it goes down, so these keys are left to the input being delivered.
        if (input.virtualKey != VK_SHIFT && input.virtualKey != VK_CONTROL && input.virtualKey != VK_MENU)
            SyncModifiers(modifiers);
        DeliverKeyInput(input);
        event->accept();
    }

    void applyCursor()
    {
        // Three outcomes: no shape to be had gives the widget back its inherited cursor, a cursor
        // with a picture is built from its pixels and hot spot, and the rest go by their standard
        // number.
        CursorShape shape;
        if (!GetCursorShape(GetCursor(), &shape)) {
            unsetCursor();
            return;
        }
        if (shape.picture) {
            // No line length is given, which works because rows of four-byte pixels are always
            // aligned as QImage expects. The image borrows the pixels, but the pixmap is a copy,
            // so the cursor doesn't depend on shape once this returns.
            const QImage image(reinterpret_cast<const uchar*>(shape.picture->pixels.data()), shape.picture->width,
                               shape.picture->height, QImage::Format_ARGB32);
            setCursor(QCursor(QPixmap::fromImage(image), shape.picture->hotSpot.x, shape.picture->hotSpot.y));
        } else {
            setCursor(QtShapeOf(shape.standard));
        }
    }

    // The window manager moved or sized a top-level window: the window hears of it as of SetWindowPos.
    void followSurface()
    {
        // SetWindowPos can come back through the surface's setGeometry and from there to
        // resizeEvent or moveEvent; the flag stops that circle. Child widgets are moved only by
        // the program, through their surface, so there is nothing to report for them.
        if (m_following || !isWindow())
            return;
        m_following = true;
        RECT place{};
        GetWindowRect(m_hwnd, &place);
        // geometry() leaves out the window manager's frame, as setGeometry does, so a place
        // reported here and set again is the same place and the window doesn't creep by the width
        // of the frame.
        const QRect now = geometry();
        SetWindowPos(m_hwnd, nullptr, now.x(), now.y(), now.width(), now.height(), SWP_NOZORDER | SWP_NOACTIVATE);
        m_following = false;
    }

    WindowScrollBar* makeBar(int bar)
    {
        // Qt's parent owns the bar and deletes it together with this widget, so m_bars needs no
        // cleaning up.
        auto* widget = new WindowScrollBar(bar == SB_VERT ? Qt::Vertical : Qt::Horizontal, this);
        widget->setFocusPolicy(Qt::NoFocus);
        widget->installEventFilter(this);
        // Qt emits this after it has moved the slider position but before it takes that position
        // as the bar's value. Changing the position in the handler therefore overrides Qt's own
        // step.
        connect(widget, &QAbstractSlider::actionTriggered, this, [this, bar, widget](int action) {
            WORD code = SB_ENDSCROLL;
            switch (action) {
            // The horizontal codes have the same values as the vertical ones (SB_LINERIGHT is
            // SB_LINEDOWN, SB_LEFT is SB_TOP), so one table serves both bars.
            case QAbstractSlider::SliderSingleStepAdd:
                code = SB_LINEDOWN;
                break;
            case QAbstractSlider::SliderSingleStepSub:
                code = SB_LINEUP;
                break;
            case QAbstractSlider::SliderPageStepAdd:
                code = SB_PAGEDOWN;
                break;
            case QAbstractSlider::SliderPageStepSub:
                code = SB_PAGEUP;
                break;
            case QAbstractSlider::SliderToMinimum:
                code = SB_TOP;
                break;
            case QAbstractSlider::SliderToMaximum:
                code = SB_BOTTOM;
                break;
            case QAbstractSlider::SliderMove: {
                const int track = widget->sliderPosition();
                // Stored in full before the message goes out, because the message holds only 16
                // bits: a position of 70000 arrives in it as 4464. A window with a long range has
                // to ask for the track position while it handles SB_THUMBTRACK.
                SetScrollTrackPosition(m_hwnd, bar, track);
                scroll(bar, SB_THUMBTRACK, track);
                return;
            }
            default:
                return;
            }
            // The thumb moves when the window says so (SetScrollInfo), not by itself.
            widget->setSliderPosition(GetScrollPos(m_hwnd, bar));
            // scroll() ends by running updateScrollBars, so if the window moved its position while
            // handling the message, that is what the bar shows when Qt takes over the value.
            scroll(bar, code, 0);
        });
        // The final position once the thumb is let go; the tracking messages before it were sent
        // during the drag.
        connect(widget, &QAbstractSlider::sliderReleased, this,
                [this, bar, widget] { scroll(bar, SB_THUMBPOSITION, widget->sliderPosition()); });
        return widget;
    }

    void scroll(int bar, WORD code, int position)
    {
        // An lParam of 0 marks the message as coming from the window's own bar and not from a
        // scroll bar control. The position matters only for the two thumb codes, and the other
        // callers pass 0.
        SendMessageW(m_hwnd, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, MAKELONG(code, static_cast<WORD>(position)), 0);
        // The window may have destroyed itself while it handled the message, and then there is no
        // bar left to bring up to date.
        if (IsWindow(m_hwnd))
            updateScrollBars();
    }

    HWND m_hwnd;
    std::vector<std::u16string> m_draggedFiles; // of the drag over the window, read as it came in
    // True while followSurface is telling the window its new place.
    bool m_following = false;
    // Indexed by SB_HORZ and SB_VERT; null until the bar is first shown.
    WindowScrollBar* m_bars[2] = {nullptr, nullptr};
};

// Where a window's client area starts in the window, its frame (non-client area) before it.
QPoint ClientOriginIn(HWND hwnd)
{
    // Without a window, or if either call fails, the offset is (0, 0), as for a window without a
    // frame.
    RECT place{};
    POINT client{0, 0};
    if (!hwnd || !GetWindowRect(hwnd, &place) || !ClientToScreen(hwnd, &client))
        return {};
    return {int(client.x - place.left), int(client.y - place.top)};
}

// Paints a top-level window that is about to be mapped, and its shown children, into their surfaces now: the
// paint would otherwise wait until the thread's queue is empty, and meanwhile the window system shows the new
// window black (for most of a second while the program starts on a loaded machine). Parents first, as the queue
// would paint them.
void PaintBeforeMapping(HWND hwnd)
{
    // Erases and draws the frames at once for the whole tree, but WM_PAINT would still wait for
    // the queue. The UpdateWindow calls that follow send it straight away, one window at a time.
    RedrawWindowArea(hwnd, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASENOW);
    UpdateWindow(hwnd);
    std::vector<HWND> shown{hwnd};
    // The callback can't capture anything, so the list travels through the LPARAM. It holds the
    // windows painted so far and begins with the top-level one.
    EnumChildWindows(
        hwnd,
        [](HWND child, LPARAM lParam) -> BOOL {
            auto& shown_so_far = *reinterpret_cast<std::vector<HWND>*>(lParam);
            // A child counts only if its parent is in the list already. That leaves out whatever
            // lies below a hidden window, even if it is marked visible itself, and it relies on
            // parents being enumerated before their children.
            const bool in_shown_parent =
                std::find(shown_so_far.begin(), shown_so_far.end(), GetParent(child)) != shown_so_far.end();
            if (in_shown_parent && (GetWindowLongPtrW(child, GWL_STYLE) & WS_CHILD) && IsWindowVisible(child)) {
                shown_so_far.push_back(child);
                UpdateWindow(child);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&shown));
}

QWidget* ParentWidgetOf(HWND parent);

// What the window code holds of a widget. Place and visibility are remembered here and answered
// from here, so they stay right when the widget is gone or when Qt has a different view of it.
// Calls that need the widget do nothing once it no longer exists.
class WindowWidgetSurface final : public WindowSurface {
public:
    WindowWidgetSurface(WindowWidget* widget, const RECT& place) : m_widget(widget), m_hwnd(widget->hwnd())
    {
        // Placed by way of setGeometry, as a child's place has to be shifted by its parent's
        // frame, which needs m_hwnd to be set.
        setGeometry(place);
    }
    ~WindowWidgetSurface() override
    {
        // Deleted only when control is back in the event loop. A window is often destroyed by a
        // message sent from one of the widget's own event handlers, and those still use the widget
        // after the call.
        if (m_widget)
            m_widget->deleteLater();
    }

    WindowWidget* widget() const { return m_widget.data(); }

    void setGeometry(const RECT& rect) override
    {
        // Kept as the window gave it, in its parent's client coordinates, without the shift added
        // below; placeChanged feeds it in again after a change of parent.
        m_geometry = rect;
        if (!m_widget)
            return;
        // A child's widget lies in its parent's widget, frame included; the window in the parent's client area.
        const QPoint client = m_widget->isWindow() ? QPoint() : ClientOriginIn(GetParent(m_hwnd));
        // A child at (10, 20) in a parent whose client area begins at (4, 23) inside its frame
        // gets its widget at (14, 43). A top-level window is placed in screen coordinates without
        // a shift.
        m_widget->setGeometry(rect.left + client.x(), rect.top + client.y(), rect.right - rect.left,
                              rect.bottom - rect.top);
    }
    RECT geometry() const override { return m_geometry; }
    void setVisible(bool visible) override
    {
        m_visible = visible;
        if (m_widget)
            m_widget->setVisible(visible);
    }
    bool isVisible() const override { return m_visible; }
    bool isMinimized() const override { return m_widget && m_widget->isMinimized(); }
    void invalidate(const RECT* rect) override
    {
        QWidget* widget = m_widget.data();
        if (!widget)
            return;
        // No rectangle means the whole window, frame included.
        const QRect area = rect ? QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top)
                                : QRect(QPoint(0, 0), widget->size());
        // Widgets may be touched only on their own thread, so a call from another one is queued
        // there. The widget is the context of the queued call, which is dropped if the widget is
        // deleted first.
        if (QThread::currentThread() == widget->thread())
            widget->update(area);
        else
            QMetaObject::invokeMethod(
                widget, [widget, area] { widget->update(area); }, Qt::QueuedConnection);
    }
    void showCommand(int command) override
    {
        QWidget* widget = m_widget.data();
        m_visible = command != SW_HIDE;
        if (!widget)
            return;
        // Done only when a top-level window goes from hidden to shown, and before the switch maps
        // it. A child needs no such step: it is painted along with its top-level window.
        if (m_visible && widget->isWindow() && !widget->isVisible())
            PaintBeforeMapping(m_hwnd);
        switch (command) {
        case SW_HIDE:
            widget->hide();
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
        case SW_SHOWMINNOACTIVE:
            m_visible = true;
            // A minimized window still counts as visible, as WS_VISIBLE does on Windows;
            // isMinimized tells the two apart.
            widget->showMinimized();
            break;
        case SW_SHOWMAXIMIZED:
            widget->showMaximized();
            break;
        case SW_RESTORE:
        case SW_SHOWNORMAL:
            widget->showNormal();
            break;
        case SW_SHOWNA:
        case SW_SHOWNOACTIVATE:
            // Has to be set before show(), since Qt looks at it while it shows the window.
            widget->setAttribute(Qt::WA_ShowWithoutActivating);
            widget->show();
            break;
        default:
            widget->show();
            break;
        }
    }
    void raise() override
    {
        if (m_widget)
            m_widget->raise();
    }
    void activate() override
    {
        if (m_widget && m_widget->isWindow())
            m_widget->activateWindow();
    }
    void setTopmost(bool topmost) override
    {
        QWidget* widget = m_widget.data();
        // A tool-tip window is over everything already; a change of flags would make its native window anew.
        if (!widget || !widget->isWindow() || widget->windowType() == Qt::ToolTip ||
            widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topmost)
            return;
        // Read beforehand, because changing a window flag makes Qt hide the widget; a window that
        // was shown has to be shown again.
        const bool shown = widget->isVisible();
        widget->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
        if (shown)
            widget->show();
    }
    void startSystemMove() override
    {
        // The native window exists only once Qt has created it, so a widget that has never been
        // shown may have no handle.
        if (m_widget && m_widget->windowHandle())
            m_widget->windowHandle()->startSystemMove();
    }
    void shapeChanged() override
    {
        QWidget* widget = m_widget.data();
        if (!widget)
            return;
        win32::Region shape;
        // No shape means the full rectangle, so an earlier mask is taken off. Otherwise the mask
        // is the union of the shape's rectangles, in window coordinates like the widget's own.
        if (!GetWindowShape(m_hwnd, &shape)) {
            widget->clearMask();
            return;
        }
        QRegion mask;
        for (const RECT& rect : shape.rects())
            mask += QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        widget->setMask(mask);
    }
    void scrollBarsChanged() override
    {
        if (m_widget)
            m_widget->updateScrollBars();
    }
    void placeChanged(bool inside) override
    {
        QWidget* widget = m_widget.data();
        if (!widget)
            return;
        // The parent is read from the window, so it must already have its new parent when this is
        // called. Not being inside one, or having a parent without a widget, makes it a top-level
        // widget.
        QWidget* parent = inside ? ParentWidgetOf(GetParent(m_hwnd)) : nullptr;
        // Nothing to do if the widget already has that parent and is a child or a top-level window
        // accordingly. This avoids the hiding and showing that setParent brings with it.
        if (widget->parentWidget() == parent && widget->isWindow() == !parent)
            return;
        // Qt hides a widget it moves; it shows again as the window is.
        widget->setParent(parent, parent ? Qt::WindowFlags() : Qt::Window | Qt::FramelessWindowHint);
        // The remembered place is applied again because the shift by the parent's frame depends on
        // the new parent.
        setGeometry(m_geometry);
        widget->setVisible(m_visible);
    }
    void setIcon(const std::vector<std::vector<uint8_t>>& pictures) override
    {
        if (!m_widget)
            return;
        QIcon icon;
        for (const std::vector<uint8_t>& picture : pictures) {
            QPixmap pixmap;
            // Each picture is an encoded image in a format Qt recognises by itself. One that can't
            // be read is skipped, and the icon is made of the others; with none left it is empty.
            if (pixmap.loadFromData(picture.data(), uint(picture.size())))
                icon.addPixmap(pixmap);
        }
        m_widget->setWindowIcon(icon);
    }
    void layeringChanged() override
    {
        QWidget* widget = m_widget.data();
        WindowLayering layering;
        if (!widget || !widget->isWindow() || !GetWindowLayering(m_hwnd, &layering))
            return;
        // The window's alpha runs from 0 to 255 and Qt's opacity from 0 to 1, so 255 is fully
        // opaque and 128 gives about 0.5. Child windows have returned above, as Qt applies this
        // opacity to top-level windows only.
        widget->setWindowOpacity(layering.alpha / 255.0);
        if (layering.perPixelAlpha && !widget->testAttribute(Qt::WA_TranslucentBackground))
            widget->setAttribute(Qt::WA_TranslucentBackground);
        widget->update();
    }

private:
    // Becomes null by itself when Qt deletes the widget, which happens to a child's widget along
    // with its parent's, possibly while this surface is still held.
    QPointer<WindowWidget> m_widget;
    HWND m_hwnd;
    RECT m_geometry{};
    bool m_visible = false;
};

QWidget* ParentWidgetOf(HWND parent)
{
    if (!parent)
        return nullptr;
    return WidgetOfWindow(parent);
}

// Turns the window's styles into Qt's flags when the widget is made. Changes to the topmost state
// after that go through setTopmost.
Qt::WindowFlags TopLevelFlagsOf(const CREATESTRUCTW& create)
{
    const auto style = static_cast<DWORD>(create.style);
    const DWORD ex_style = create.dwExStyle;
    Qt::WindowFlags flags = Qt::Window;
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together: a thin border alone (a tip's, a list's) is no caption.
    const bool framed = (style & WS_CAPTION) == WS_CAPTION || (style & WS_THICKFRAME);
    // Either a full caption or a sizing border is enough to have the window manager put its frame
    // around the window.
    if (!framed)
        flags |= Qt::FramelessWindowHint;
    // All three conditions are needed: a frameless tool window that isn't topmost becomes
    // Qt::Tool, and a topmost one without WS_EX_TOOLWINDOW is an ordinary window that stays on
    // top.
    if (!framed && (ex_style & WS_EX_TOOLWINDOW) && (ex_style & WS_EX_TOPMOST)) {
        // A tip, a drop-down list or a drag picture: it shows where it is put and over everything at once. A
        // window manager would make a managed tool window of it, stacked as it likes (under the main window) and
        // mapped only once placed; a tool-tip window is left alone.
        flags |= Qt::ToolTip;
    } else {
        if (ex_style & WS_EX_TOOLWINDOW)
            flags |= Qt::Tool;
        if (ex_style & WS_EX_TOPMOST)
            flags |= Qt::WindowStaysOnTopHint;
    }
    if (ex_style & WS_EX_NOACTIVATE)
        flags |= Qt::WindowDoesNotAcceptFocus;
    // Only both bits together let the mouse through to whatever lies below; WS_EX_TRANSPARENT
    // alone concerns the order of painting on Windows.
    if ((ex_style & (WS_EX_LAYERED | WS_EX_TRANSPARENT)) == (WS_EX_LAYERED | WS_EX_TRANSPARENT))
        flags |= Qt::WindowTransparentForInput;
    return flags;
}

std::shared_ptr<WindowSurface> MakeWidgetSurface(HWND hwnd, const CREATESTRUCTW& create)
{
    // Widgets can be made only on the thread of a running QApplication. A window created on
    // another thread, or before there is an application, gets no widget surface from here.
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application || QThread::currentThread() != application->thread())
        return nullptr;
    const auto style = static_cast<DWORD>(create.style);
    // A child whose parent has no widget ends up with none either, and is then made as a top-level
    // widget with the flags for one.
    QWidget* parent = (style & WS_CHILD) ? ParentWidgetOf(create.hwndParent) : nullptr;
    auto* widget = new WindowWidget(hwnd, parent, parent ? Qt::WindowFlags() : TopLevelFlagsOf(create));
    if (create.dwExStyle & WS_EX_NOACTIVATE)
        widget->setAttribute(Qt::WA_ShowWithoutActivating);
    if (create.lpszName && !parent)
        widget->setWindowTitle(QString::fromUtf16(create.lpszName));
    // Hidden on purpose: Qt shows a child that was never hidden itself as soon as its parent shows, so a window
    // made without WS_VISIBLE under a parent not yet shown would appear over its parent while hidden for us.
    if (!(style & WS_VISIBLE))
        widget->hide();
    // Width and height below zero count as zero, so the rectangle is never inside out. The
    // surface's constructor then applies it to the widget.
    return std::make_shared<WindowWidgetSurface>(
        widget, RECT{create.x, create.y, create.x + std::max(create.cx, 0), create.y + std::max(create.cy, 0)});
}

} // namespace

void StartWindowWidgets()
{
    // Comes first, so that a window made by any later step already gets a widget. The factory is
    // asked when a window is created, so one made before this call stays without.
    SetWindowSurfaceFactory(MakeWidgetSurface);
    StartDesktopServices();
    RegisterEditClasses();
    RegisterComboBoxClass();
    RegisterTooltipClass();
}

// Null for a window whose surface isn't a widget's, and also for one whose widget Qt has already
// deleted. The pointer is not to be kept: the widget goes away with its window.
QWidget* WindowWidgetOf(HWND hwnd)
{
    const auto surface = std::dynamic_pointer_cast<WindowWidgetSurface>(GetWindowSurface(hwnd));
    return surface ? surface->widget() : nullptr;
}
