// "edit" and "RichEdit20W" over Qt editors (see Edit.h). The editor never shows itself: it is the model of
// the text, selection and scrolling, and it draws into the window's surface when the window paints.
#include <platform/win32/Edit.h>

#include <platform/win32/ControlStateInternal.h>

#include <platform/gdi/GdiQtInternal.h>
#include <platform/gdi/Paint.h>
#include <platform/qt/QtWindows.h>
#include <platform/win32/Desktop.h>
#include <platform/win32/Input.h>
#include <platform/win32/ScrollBars.h>
#include <platform/win32/SystemMetrics.h>
#include <platform/win32/WindowText.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <cmath>
#include <map>
#include <memory>

namespace {

constexpr char16_t kEditClass[] = u"edit";
constexpr char16_t kRichEditClass[] = u"RichEdit20W";

QString ToQt(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string FromQt(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

// One edit window: its editor and what the messages set.
struct EditState {
    HWND hwnd = nullptr;
    DWORD style = 0;
    bool rich = false;
    std::unique_ptr<QLineEdit> line;
    std::unique_ptr<QPlainTextEdit> text;
    HFONT font = nullptr;
    int limit = 0; // 0: none
    char16_t pendingHigh = 0;
    DWORD eventMask = ENM_CHANGE;
    std::optional<COLORREF> background;
    std::optional<COLORREF> textColor;
    CHARRANGE lastSelection{0, 0};

    bool multiline() const { return text != nullptr; }
    QWidget* editor() const { return line ? static_cast<QWidget*>(line.get()) : text.get(); }
    std::u16string lineBreak() const { return rich ? u"\r" : u"\r\n"; }
};

ControlStates<EditState>& Edits()
{
    static auto* edits = new ControlStates<EditState>;
    return *edits;
}

EditState* StateOf(HWND hwnd)
{
    return Edits().find(hwnd);
}

// The editor's text as the window shows it: line breaks as the class writes them.
std::u16string WindowText(const EditState& state)
{
    if (state.line)
        return FromQt(state.line->text());
    QString text = state.text->toPlainText();
    if (!state.rich)
        text.replace(u'\n', QStringLiteral("\r\n"));
    else
        text.replace(u'\n', u'\r');
    return FromQt(text);
}

// Character positions: the window's count line breaks as the class writes them, the editor's as one.
int ToWindowIndex(const EditState& state, int editor_index)
{
    if (state.line)
        return editor_index;
    const QString plain = state.text->toPlainText();
    const int breaks = static_cast<int>(plain.left(editor_index).count(u'\n'));
    return editor_index + breaks * (static_cast<int>(state.lineBreak().size()) - 1);
}

int ToEditorIndex(const EditState& state, int window_index)
{
    if (state.line)
        return window_index;
    const std::u16string text = WindowText(state);
    const std::u16string line_break = state.lineBreak();
    int editor = 0;
    for (size_t i = 0; i < text.size() && static_cast<int>(i) < window_index;) {
        if (text.compare(i, line_break.size(), line_break) == 0)
            i += line_break.size();
        else
            ++i;
        ++editor;
    }
    return editor;
}

void Selection(const EditState& state, int* start, int* end)
{
    if (state.line) {
        const int anchor = state.line->selectionStart();
        *start = anchor < 0 ? state.line->cursorPosition() : anchor;
        *end = anchor < 0 ? *start : anchor + static_cast<int>(state.line->selectedText().size());
        return;
    }
    const QTextCursor cursor = state.text->textCursor();
    *start = ToWindowIndex(state, cursor.selectionStart());
    *end = ToWindowIndex(state, cursor.selectionEnd());
}

void SetSelection(EditState& state, int start, int end)
{
    const int length = static_cast<int>(WindowText(state).size());
    if (start < 0) {
        start = end = -1;
    } else if (end < 0 || end > length) {
        end = length;
    }
    if (start < 0) {
        // -1 takes the selection away and leaves the cursor where it is.
        if (state.line)
            state.line->deselect();
        else {
            QTextCursor cursor = state.text->textCursor();
            cursor.clearSelection();
            state.text->setTextCursor(cursor);
        }
        return;
    }
    start = std::min(start, length);
    if (state.line) {
        state.line->setSelection(start, end - start);
        return;
    }
    QTextCursor cursor = state.text->textCursor();
    cursor.setPosition(ToEditorIndex(state, start));
    cursor.setPosition(ToEditorIndex(state, end), QTextCursor::KeepAnchor);
    state.text->setTextCursor(cursor);
}

void Notify(EditState& state, WORD code)
{
    const HWND parent = GetParent(state.hwnd);
    if (!parent || (state.rich && code == EN_CHANGE && !(state.eventMask & ENM_CHANGE)))
        return;
    const auto id = static_cast<WORD>(GetWindowLongPtrW(state.hwnd, GWLP_ID));
    SendMessageW(parent, WM_COMMAND, MAKELONG(id, code), reinterpret_cast<LPARAM>(state.hwnd));
}

void SelectionMaybeChanged(EditState& state)
{
    CHARRANGE now{};
    int start = 0;
    int end = 0;
    Selection(state, &start, &end);
    now = CHARRANGE{start, end};
    if (now.cpMin == state.lastSelection.cpMin && now.cpMax == state.lastSelection.cpMax)
        return;
    state.lastSelection = now;
    const HWND parent = GetParent(state.hwnd);
    if (!state.rich || !(state.eventMask & ENM_SELCHANGE) || !parent)
        return;
    SELCHANGE change{};
    change.nmhdr = NMHDR{state.hwnd, static_cast<UINT_PTR>(GetWindowLongPtrW(state.hwnd, GWLP_ID)), EN_SELCHANGE};
    change.chrg = now;
    change.seltyp = now.cpMin == now.cpMax ? 0 : 1;
    SendMessageW(parent, WM_NOTIFY, change.nmhdr.idFrom, reinterpret_cast<LPARAM>(&change));
}

void PlaceCaret(EditState& state)
{
    if (GetFocus() != state.hwnd)
        return;
    if (state.line) {
        // The line editor answers with the area it repaints round its cursor, which starts this many pixels
        // before the cursor line: the caret stood over the character before it.
        constexpr int kRepaintLead = 5;
        const QRect rect = state.line->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        SetCaretPos(rect.x() + kRepaintLead, rect.y());
        return;
    }
    const QRect rect = state.text->cursorRect();
    SetCaretPos(rect.x(), rect.y());
}

void SyncScrollBars(EditState& state);

// After anything that may change what shows: paint again, and say what changed.
void Changed(EditState& state, bool text_changed)
{
    InvalidateRect(state.hwnd, nullptr, FALSE);
    SyncScrollBars(state);
    if (text_changed)
        Notify(state, EN_CHANGE);
    SelectionMaybeChanged(state);
    PlaceCaret(state);
}

void ReplaceSelection(EditState& state, const std::u16string& text)
{
    std::u16string insert = text;
    if (state.style & ES_UPPERCASE)
        insert = FromQt(ToQt(insert).toUpper());
    if (state.style & ES_LOWERCASE)
        insert = FromQt(ToQt(insert).toLower());
    if (state.limit > 0) {
        int start = 0;
        int end = 0;
        Selection(state, &start, &end);
        const int room = state.limit - (static_cast<int>(WindowText(state).size()) - (end - start));
        if (room < static_cast<int>(insert.size())) {
            MessageBeep(0);
            insert.resize(static_cast<size_t>(std::max(room, 0)));
        }
    }
    QString qt = ToQt(insert);
    if (state.line) {
        state.line->insert(qt.remove(u'\r').remove(u'\n'));
    } else {
        qt.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        state.text->insertPlainText(qt);
    }
}

void SendKey(EditState& state, int key, Qt::KeyboardModifiers modifiers, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(state.editor(), &press);
}

Qt::KeyboardModifiers HeldModifiers()
{
    Qt::KeyboardModifiers modifiers;
    if (GetKeyState(VK_SHIFT) & 0x8000)
        modifiers |= Qt::ShiftModifier;
    if (GetKeyState(VK_CONTROL) & 0x8000)
        modifiers |= Qt::ControlModifier;
    return modifiers;
}

// The lines of a multi-line editor as laid out: (editor index of the line's start, its length).
std::vector<std::pair<int, int>> Lines(const EditState& state)
{
    std::vector<std::pair<int, int>> lines;
    if (state.line) {
        lines.emplace_back(0, static_cast<int>(state.line->text().size()));
        return lines;
    }
    // The editor lays blocks out only as it paints them; the lines count before any paint too.
    const auto* document_layout = qobject_cast<QPlainTextDocumentLayout*>(state.text->document()->documentLayout());
    for (QTextBlock block = state.text->document()->begin(); block.isValid(); block = block.next()) {
        if (document_layout)
            document_layout->ensureBlockLayout(block);
        const QTextLayout* layout = block.layout();
        if (!layout || layout->lineCount() == 0) {
            lines.emplace_back(block.position(), block.length() - 1);
            continue;
        }
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            int length = line.textLength();
            if (i == layout->lineCount() - 1)
                length = std::min(length, block.length() - 1 - line.textStart());
            lines.emplace_back(block.position() + line.textStart(), length);
        }
    }
    return lines;
}

int LineOfEditorIndex(const EditState& state, int editor_index)
{
    const auto lines = Lines(state);
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool last = i + 1 == lines.size();
        if (editor_index < lines[i].first + lines[i].second + 1 || last)
            return static_cast<int>(i);
    }
    return 0;
}

int FirstVisibleLine(const EditState& state)
{
    return state.text ? state.text->verticalScrollBar()->value() : 0;
}

void ScrollLines(EditState& state, int lines)
{
    if (state.text)
        state.text->verticalScrollBar()->setValue(state.text->verticalScrollBar()->value() + lines);
}

// The window's own scroll bars (WS_VSCROLL, WS_HSCROLL) show the editor's as an edit's do: down, the lines
// laid out with a page of the lines that fit; across, pixels of the widest line. A bar with nothing to scroll
// stays, disabled.
void SyncScrollBars(EditState& state)
{
    if (!state.text)
        return;
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(state.hwnd, GWL_STYLE));
    const QWidget* viewport = state.text->viewport();
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    if (style & WS_VSCROLL) {
        const int spacing = std::max(1, QFontMetrics(state.text->font()).lineSpacing());
        info.nMax = static_cast<int>(Lines(state).size()) - 1;
        info.nPage = static_cast<UINT>(std::max(1, viewport->height() / spacing));
        info.nPos = FirstVisibleLine(state);
        SetScrollInfo(state.hwnd, SB_VERT, &info, TRUE);
    }
    if (style & WS_HSCROLL) {
        info.nMax = static_cast<int>(std::ceil(state.text->document()->idealWidth())) - 1;
        info.nPage = static_cast<UINT>(std::max(1, viewport->width()));
        info.nPos = state.text->horizontalScrollBar()->value();
        SetScrollInfo(state.hwnd, SB_HORZ, &info, TRUE);
    }
}

// WM_VSCROLL and WM_HSCROLL from the window's bars move the editor's.
void Scroll(EditState& state, QScrollBar* bar, WORD code, int thumb)
{
    switch (code) {
    case SB_LINEUP:
        bar->setValue(bar->value() - bar->singleStep());
        break;
    case SB_LINEDOWN:
        bar->setValue(bar->value() + bar->singleStep());
        break;
    case SB_PAGEUP:
        bar->setValue(bar->value() - bar->pageStep());
        break;
    case SB_PAGEDOWN:
        bar->setValue(bar->value() + bar->pageStep());
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        bar->setValue(thumb);
        break;
    case SB_TOP:
        bar->setValue(bar->minimum());
        break;
    case SB_BOTTOM:
        bar->setValue(bar->maximum());
        break;
    default:
        return;
    }
    InvalidateRect(state.hwnd, nullptr, FALSE);
    SyncScrollBars(state);
}

void Layout(EditState& state)
{
    RECT client{};
    GetClientRect(state.hwnd, &client);
    const QSize old_size = state.editor()->size();
    state.editor()->setGeometry(0, 0, std::max<int>(client.right, 1), std::max<int>(client.bottom, 1));
    if (state.text) {
        // A widget never shown gets no resize event of its own, and the editor's viewport and scroll range
        // follow its size only through one.
        QResizeEvent resize(state.editor()->size(), old_size);
        QApplication::sendEvent(state.editor(), &resize);
        // The layout needs a shown size to break lines; the editor stays off the screen.
        state.text->ensurePolished();
        state.text->document()->setTextWidth(state.text->viewport()->width());
        if (state.text->lineWrapMode() == QPlainTextEdit::WidgetWidth) {
            // The editor breaks its lines again at the new width only when told to wrap anew.
            state.text->setLineWrapMode(QPlainTextEdit::NoWrap);
            state.text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        }
        SyncScrollBars(state);
    }
}

void Paint(EditState& state)
{
    PAINTSTRUCT paint{};
    const HDC hdc = BeginPaint(state.hwnd, &paint);
    if (!hdc)
        return;
    // The parent chooses the field's colours, as for any edit.
    HBRUSH brush = GetSysColorBrush(COLOR_WINDOW);
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
    if (const HWND parent = GetParent(state.hwnd)) {
        if (const LRESULT answer = SendMessageW(parent, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(hdc),
                                                reinterpret_cast<LPARAM>(state.hwnd)))
            brush = reinterpret_cast<HBRUSH>(answer);
    }
    LOGBRUSH fill{};
    GetObjectW(brush, sizeof fill, &fill);
    COLORREF base = state.background.value_or(fill.lbColor);
    const COLORREF ink = state.textColor.value_or(GetTextColor(hdc));
    const bool read_only = (GetWindowLongPtrW(state.hwnd, GWL_STYLE) & ES_READONLY) != 0;
    if (read_only && !state.rich && base == GetSysColor(COLOR_WINDOW))
        base = GetSysColor(COLOR_BTNFACE);
    QPalette palette = state.editor()->palette();
    palette.setColor(QPalette::Base, QColor(GetRValue(base), GetGValue(base), GetBValue(base)));
    palette.setColor(QPalette::Text, QColor(GetRValue(ink), GetGValue(ink), GetBValue(ink)));
    state.editor()->setPalette(palette);
    DeviceSurface surface{};
    if (GetDeviceSurface(hdc, &surface)) {
        QImage image(surface.bits, surface.width, surface.height, surface.stride, QImage::Format_RGB32);
        QPainter painter(&image);
        const QRect update(paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right - paint.rcPaint.left,
                           paint.rcPaint.bottom - paint.rcPaint.top);
        state.editor()->render(&painter, update.topLeft(), QRegion(update),
                               QWidget::DrawWindowBackground | QWidget::DrawChildren);
        painter.end();
        // Qt drew past the canvas, so nothing else tells the window to show the new pixels.
        DeviceSurfaceChanged(hdc);
    }
    EndPaint(state.hwnd, &paint);
}

LRESULT Create(HWND hwnd, LPARAM lParam, bool rich)
{
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto state = std::make_unique<EditState>();
    state->hwnd = hwnd;
    state->style = static_cast<DWORD>(create->style);
    state->rich = rich;
    if ((state->style & ES_MULTILINE) || rich) {
        state->text = std::make_unique<QPlainTextEdit>();
        state->text->setFrameShape(QFrame::NoFrame);
        state->text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        state->text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        state->text->setLineWrapMode((state->style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap
                                                                     : QPlainTextEdit::WidgetWidth);
        state->text->setReadOnly(state->style & ES_READONLY);
        state->text->document()->setDocumentMargin(0);
        QTextOption option = state->text->document()->defaultTextOption();
        option.setAlignment((state->style & ES_RIGHT)    ? Qt::AlignRight
                            : (state->style & ES_CENTER) ? Qt::AlignHCenter
                                                         : Qt::AlignLeft);
        state->text->document()->setDefaultTextOption(option);
    } else {
        state->line = std::make_unique<QLineEdit>();
        state->line->setFrame(false);
        state->line->setReadOnly(state->style & ES_READONLY);
        state->line->setAlignment((state->style & ES_RIGHT)    ? Qt::AlignRight
                                  : (state->style & ES_CENTER) ? Qt::AlignHCenter
                                                               : Qt::AlignLeft);
        if (state->style & ES_PASSWORD)
            state->line->setEchoMode(QLineEdit::Password);
    }
    state->editor()->setAttribute(Qt::WA_DontShowOnScreen);
    state->editor()->setFont(QtFontOfHandle(nullptr));
    if (create->lpszName) {
        if (state->line) {
            state->line->setText(ToQt(create->lpszName));
            state->line->setCursorPosition(0);
        } else {
            state->text->setPlainText(ToQt(create->lpszName).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        }
    }
    Edits().add(hwnd, std::move(state));
    return TRUE;
}

// The handlers of EditMessage and EditClassMessage, one per message or per family of messages.

LRESULT onSetFocus(EditState& state)
{
    const int height = QFontMetrics(state.editor()->font()).height();
    CreateCaret(state.hwnd, nullptr, 1, height);
    PlaceCaret(state);
    ShowCaret(state.hwnd);
    return 0;
}

// WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_MOUSEMOVE, WM_LBUTTONUP: the editor's own mouse selection.
LRESULT onMouse(EditState& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND hwnd = state.hwnd;
    if (message == WM_LBUTTONDOWN) {
        SetFocus(hwnd);
        SetCapture(hwnd);
    }
    if (message == WM_MOUSEMOVE && !(wParam & MK_LBUTTON))
        return 0;
    if (message == WM_LBUTTONUP && GetCapture() == hwnd)
        ReleaseCapture();
    const QPointF at(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    const QEvent::Type type = message == WM_LBUTTONDOWN ? QEvent::MouseButtonPress
                              : message == WM_LBUTTONUP ? QEvent::MouseButtonRelease
                              : message == WM_MOUSEMOVE ? QEvent::MouseMove
                                                        : QEvent::MouseButtonDblClick;
    QWidget* target = state.text ? state.text->viewport() : state.editor();
    QMouseEvent event(type, at, at, message == WM_MOUSEMOVE ? Qt::NoButton : Qt::LeftButton,
                      (wParam & MK_LBUTTON) || type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      HeldModifiers());
    QApplication::sendEvent(target, &event);
    Changed(state, false);
    return 0;
}

// The keys that move the caret or delete; characters come as WM_CHAR.
LRESULT onKeyDown(EditState& state, WPARAM wParam)
{
    static constexpr std::pair<UINT, int> kKeys[] = {
        {VK_LEFT, Qt::Key_Left},    {VK_RIGHT, Qt::Key_Right},   {VK_UP, Qt::Key_Up},
        {VK_DOWN, Qt::Key_Down},    {VK_HOME, Qt::Key_Home},     {VK_END, Qt::Key_End},
        {VK_PRIOR, Qt::Key_PageUp}, {VK_NEXT, Qt::Key_PageDown}, {VK_DELETE, Qt::Key_Delete}};
    for (const auto& [vk, key] : kKeys) {
        if (vk != wParam)
            continue;
        const std::u16string before = WindowText(state);
        if (vk == VK_DELETE && (GetWindowLongPtrW(state.hwnd, GWL_STYLE) & ES_READONLY))
            return 0;
        SendKey(state, key, HeldModifiers());
        Changed(state, WindowText(state) != before);
    }
    return 0;
}

// The control characters of the edit's shortcuts (Ctrl+C, X, V, A, Z): true when `unit` was one of them.
bool shortcutCharacter(EditState& state, char16_t unit)
{
    switch (unit) {
    case 3: // Ctrl+C
        SendMessageW(state.hwnd, WM_COPY, 0, 0);
        return true;
    case 24: // Ctrl+X
        SendMessageW(state.hwnd, WM_CUT, 0, 0);
        return true;
    case 22: // Ctrl+V
        SendMessageW(state.hwnd, WM_PASTE, 0, 0);
        return true;
    case 1: // Ctrl+A
        SetSelection(state, 0, -1);
        Changed(state, false);
        return true;
    case 26: // Ctrl+Z
        SendMessageW(state.hwnd, WM_UNDO, 0, 0);
        return true;
    default:
        return false;
    }
}

LRESULT onChar(EditState& state, WPARAM wParam)
{
    const auto unit = static_cast<char16_t>(wParam);
    const bool read_only = (GetWindowLongPtrW(state.hwnd, GWL_STYLE) & ES_READONLY) != 0;
    if (shortcutCharacter(state, unit))
        return 0;
    if (read_only) {
        MessageBeep(0);
        return 0;
    }
    const std::u16string before = WindowText(state);
    if (unit == 8) {
        SendKey(state, Qt::Key_Backspace, Qt::NoModifier);
    } else if (unit == u'\r' || unit == u'\n') {
        if (!state.multiline())
            return 0;
        ReplaceSelection(state, u"\r\n");
    } else if (unit == u'\t') {
        if (!state.multiline())
            return 0;
        ReplaceSelection(state, u"\t");
    } else if (unit < 32) {
        return 0;
    } else if ((unit & 0xFC00) == 0xD800) {
        state.pendingHigh = unit; // the pair's second half follows
        return 0;
    } else {
        std::u16string typed;
        if ((unit & 0xFC00) == 0xDC00 && state.pendingHigh)
            typed.push_back(state.pendingHigh);
        state.pendingHigh = 0;
        typed.push_back(unit);
        ReplaceSelection(state, typed);
    }
    Changed(state, WindowText(state) != before);
    return 0;
}

LRESULT onSetText(EditState& state, LPARAM lParam)
{
    const auto* text = reinterpret_cast<LPCWSTR>(lParam);
    const QString value = ToQt(text ? text : u"");
    if (state.line) {
        // As on Windows, new text shows from its start, the caret before the first character.
        state.line->setText(value);
        state.line->setCursorPosition(0);
    } else {
        state.text->setPlainText(
            QString(value).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n'));
    }
    Changed(state, !state.multiline());
    return TRUE;
}

LRESULT onSetFont(EditState& state, WPARAM wParam, LPARAM lParam)
{
    state.font = reinterpret_cast<HFONT>(wParam);
    state.editor()->setFont(QtFontOfHandle(state.font));
    Layout(state);
    if (lParam)
        InvalidateRect(state.hwnd, nullptr, FALSE);
    return 0;
}

// WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR, WM_UNDO: only copying works in a read-only edit.
LRESULT onClipboard(EditState& state, UINT message)
{
    const std::u16string before = WindowText(state);
    const bool read_only = (GetWindowLongPtrW(state.hwnd, GWL_STYLE) & ES_READONLY) != 0;
    if (message == WM_COPY) {
        if (state.line)
            state.line->copy();
        else
            state.text->copy();
    } else if (read_only) {
        return 0;
    } else if (message == WM_CUT) {
        state.line ? state.line->cut() : state.text->cut();
    } else if (message == WM_PASTE) {
        // As typed: the limit and the case apply to pasted text too.
        ReplaceSelection(state, FromQt(QGuiApplication::clipboard()->text()));
    } else if (message == WM_CLEAR) {
        ReplaceSelection(state, u"");
    } else {
        state.line ? state.line->undo() : state.text->undo();
    }
    Changed(state, WindowText(state) != before);
    return message == WM_UNDO ? TRUE : 0;
}

LRESULT onGetSel(const EditState& state, WPARAM wParam, LPARAM lParam)
{
    int start = 0;
    int end = 0;
    Selection(state, &start, &end);
    if (wParam)
        *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
    if (lParam)
        *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
    return MAKELONG(start, end);
}

LRESULT onSetSel(EditState& state, WPARAM wParam, LPARAM lParam)
{
    SetSelection(state, static_cast<int>(static_cast<LONG>(wParam)), static_cast<int>(static_cast<LONG>(lParam)));
    Changed(state, false);
    return 0;
}

LRESULT onExGetSel(const EditState& state, LPARAM lParam)
{
    int start = 0;
    int end = 0;
    Selection(state, &start, &end);
    if (auto* range = reinterpret_cast<CHARRANGE*>(lParam))
        *range = CHARRANGE{start, end};
    return 0;
}

LRESULT onExSetSel(EditState& state, LPARAM lParam)
{
    const auto* range = reinterpret_cast<const CHARRANGE*>(lParam);
    if (range)
        SetSelection(state, range->cpMin, range->cpMax);
    Changed(state, false);
    int start = 0;
    int end = 0;
    Selection(state, &start, &end);
    return end;
}

LRESULT onReplaceSel(EditState& state, LPARAM lParam)
{
    const std::u16string before = WindowText(state);
    const auto* text = reinterpret_cast<LPCWSTR>(lParam);
    ReplaceSelection(state, text ? text : u"");
    Changed(state, WindowText(state) != before);
    return 0;
}

LRESULT onSetReadOnly(EditState& state, WPARAM wParam)
{
    LONG_PTR style = GetWindowLongPtrW(state.hwnd, GWL_STYLE);
    style = wParam ? (style | ES_READONLY) : (style & ~LONG_PTR(ES_READONLY));
    SetWindowLongPtrW(state.hwnd, GWL_STYLE, style);
    state.line ? state.line->setReadOnly(wParam != 0) : state.text->setReadOnly(wParam != 0);
    InvalidateRect(state.hwnd, nullptr, FALSE);
    return TRUE;
}

LRESULT onSetMargins(EditState& state, WPARAM wParam, LPARAM lParam)
{
    if (state.line) {
        QMargins margins = state.line->textMargins();
        if (wParam & EC_LEFTMARGIN)
            margins.setLeft(LOWORD(lParam));
        if (wParam & EC_RIGHTMARGIN)
            margins.setRight(HIWORD(lParam));
        state.line->setTextMargins(margins);
    } else {
        QMargins margins = state.text->contentsMargins();
        if (wParam & EC_LEFTMARGIN)
            margins.setLeft(LOWORD(lParam));
        if (wParam & EC_RIGHTMARGIN)
            margins.setRight(HIWORD(lParam));
        state.text->setContentsMargins(margins);
    }
    InvalidateRect(state.hwnd, nullptr, FALSE);
    return 0;
}

LRESULT onGetMargins(const EditState& state)
{
    const QMargins margins = state.line ? state.line->textMargins() : state.text->contentsMargins();
    return MAKELONG(margins.left(), margins.right());
}

LRESULT onSetPasswordChar(EditState& state, WPARAM wParam)
{
    if (state.line) {
        LONG_PTR style = GetWindowLongPtrW(state.hwnd, GWL_STYLE);
        style = wParam ? (style | ES_PASSWORD) : (style & ~LONG_PTR(ES_PASSWORD));
        SetWindowLongPtrW(state.hwnd, GWL_STYLE, style);
        state.line->setEchoMode(wParam ? QLineEdit::Password : QLineEdit::Normal);
    }
    InvalidateRect(state.hwnd, nullptr, FALSE);
    return 0;
}

LRESULT onCharFromPos(const EditState& state, LPARAM lParam)
{
    const QPoint at(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    int editor_index = 0;
    if (state.line)
        editor_index = state.line->cursorPositionAt(at);
    else
        editor_index = state.text->cursorForPosition(at).position();
    const int index = ToWindowIndex(state, editor_index);
    return MAKELONG(index, LineOfEditorIndex(state, editor_index));
}

LRESULT onLineIndex(const EditState& state, WPARAM wParam)
{
    const auto lines = Lines(state);
    int line = static_cast<int>(static_cast<LONG>(wParam));
    if (line < 0) {
        int start = 0;
        int end = 0;
        Selection(state, &start, &end);
        line = LineOfEditorIndex(state, ToEditorIndex(state, start));
    }
    if (line >= static_cast<int>(lines.size()))
        return -1;
    return ToWindowIndex(state, lines[size_t(line)].first);
}

// EM_LINEFROMCHAR (the index in wParam) and EM_EXLINEFROMCHAR (in lParam); a negative index: the selection's start.
LRESULT onLineFromChar(const EditState& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    LONG index = static_cast<LONG>(message == EM_EXLINEFROMCHAR ? lParam : static_cast<LPARAM>(wParam));
    if (index < 0) {
        int start = 0;
        int end = 0;
        Selection(state, &start, &end);
        index = start;
    }
    return LineOfEditorIndex(state, ToEditorIndex(state, index));
}

LRESULT onLineLength(const EditState& state, WPARAM wParam)
{
    const auto lines = Lines(state);
    const int line = LineOfEditorIndex(state, ToEditorIndex(state, static_cast<int>(static_cast<LONG>(wParam))));
    return lines.empty() ? 0 : lines[size_t(line)].second;
}

LRESULT onLineScroll(EditState& state, LPARAM lParam)
{
    ScrollLines(state, static_cast<int>(lParam));
    InvalidateRect(state.hwnd, nullptr, FALSE);
    SyncScrollBars(state);
    return TRUE;
}

// WM_VSCROLL and WM_HSCROLL from the window's scroll bars, which only a multi-line edit follows.
LRESULT onScrollBar(EditState& state, UINT message, WPARAM wParam)
{
    if (state.text)
        Scroll(state, message == WM_VSCROLL ? state.text->verticalScrollBar() : state.text->horizontalScrollBar(),
               LOWORD(wParam), static_cast<int>(HIWORD(wParam)));
    return 0;
}

LRESULT onScroll(EditState& state, WPARAM wParam)
{
    const int page = state.text ? std::max(1, state.text->viewport()->height() /
                                                  std::max(1, QFontMetrics(state.text->font()).lineSpacing()))
                                : 1;
    const int before = FirstVisibleLine(state);
    const int by = wParam == SB_LINEUP ? -1 : wParam == SB_LINEDOWN ? 1 : wParam == SB_PAGEUP ? -page : page;
    ScrollLines(state, by);
    InvalidateRect(state.hwnd, nullptr, FALSE);
    SyncScrollBars(state);
    return MAKELONG(static_cast<WORD>(FirstVisibleLine(state) - before), TRUE);
}

LRESULT onSetEventMask(EditState& state, LPARAM lParam)
{
    const DWORD previous = state.eventMask;
    state.eventMask = static_cast<DWORD>(lParam);
    return static_cast<LRESULT>(previous);
}

LRESULT onSetBackgroundColor(EditState& state, WPARAM wParam, LPARAM lParam)
{
    const COLORREF previous = state.background.value_or(GetSysColor(COLOR_WINDOW));
    state.background = wParam ? std::nullopt : std::optional<COLORREF>(static_cast<COLORREF>(lParam));
    InvalidateRect(state.hwnd, nullptr, FALSE);
    return static_cast<LRESULT>(previous);
}

LRESULT onSetCharFormat(EditState& state, LPARAM lParam)
{
    const auto* format = reinterpret_cast<const CHARFORMAT2W*>(lParam);
    if (!format)
        return 0;
    QFont font = state.editor()->font();
    if (format->dwMask & CFM_FACE) {
        const HFONT face =
            CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, format->szFaceName);
        font.setFamily(QtFontOfHandle(face).family());
        DeleteObject(face);
    }
    if (format->dwMask & CFM_SIZE)
        font.setPixelSize(std::max(1, static_cast<int>(format->yHeight * 96 / 1440)));
    if (format->dwMask & CFM_BOLD)
        font.setBold(format->dwEffects & CFE_BOLD);
    if (format->dwMask & CFM_ITALIC)
        font.setItalic(format->dwEffects & CFE_ITALIC);
    if ((format->dwMask & CFM_COLOR) && !(format->dwEffects & CFE_AUTOCOLOR))
        state.textColor = format->crTextColor;
    state.editor()->setFont(font);
    Layout(state);
    InvalidateRect(state.hwnd, nullptr, FALSE);
    return TRUE;
}

// The edit class's own messages (EM_*); anything else goes to DefWindowProcW.
LRESULT EditClassMessage(EditState& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case EM_GETSEL:
        return onGetSel(state, wParam, lParam);
    case EM_SETSEL:
        return onSetSel(state, wParam, lParam);
    case EM_EXGETSEL:
        return onExGetSel(state, lParam);
    case EM_EXSETSEL:
        return onExSetSel(state, lParam);
    case EM_REPLACESEL:
        return onReplaceSel(state, lParam);
    case EM_SETREADONLY:
        return onSetReadOnly(state, wParam);
    case EM_LIMITTEXT:
        // Text already there stays whole, however long: only typing and pasting stop at the limit.
        state.limit = static_cast<int>(wParam);
        return 0;
    case EM_SETMARGINS:
        return onSetMargins(state, wParam, lParam);
    case EM_GETMARGINS:
        return onGetMargins(state);
    case EM_SETPASSWORDCHAR:
        return onSetPasswordChar(state, wParam);
    case EM_CHARFROMPOS:
        return onCharFromPos(state, lParam);
    case EM_GETLINECOUNT:
        return static_cast<LRESULT>(Lines(state).size());
    case EM_LINEINDEX:
        return onLineIndex(state, wParam);
    case EM_LINEFROMCHAR:
    case EM_EXLINEFROMCHAR:
        return onLineFromChar(state, message, wParam, lParam);
    case EM_LINELENGTH:
        return onLineLength(state, wParam);
    case EM_GETFIRSTVISIBLELINE:
        return FirstVisibleLine(state);
    case EM_LINESCROLL:
        return onLineScroll(state, lParam);
    case EM_SCROLL:
        return onScroll(state, wParam);
    case EM_SETEVENTMASK:
        return onSetEventMask(state, lParam);
    case EM_SETBKGNDCOLOR:
        return onSetBackgroundColor(state, wParam, lParam);
    case EM_SETCHARFORMAT:
        return onSetCharFormat(state, lParam);
    default:
        return DefWindowProcW(state.hwnd, message, wParam, lParam);
    }
}

// The window messages an edit answers itself; the class's own go to EditClassMessage.
LRESULT EditMessage(EditState& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        Layout(state);
        return 0;
    case WM_PAINT:
        Paint(state);
        return 0;
    case WM_ERASEBKGND:
        return 1; // the editor paints all of it
    case WM_GETDLGCODE:
        return DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS | (state.multiline() ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS:
        return onSetFocus(state);
    case WM_KILLFOCUS:
        DestroyCaret();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        return onMouse(state, message, wParam, lParam);
    case WM_KEYDOWN:
        return onKeyDown(state, wParam);
    case WM_CHAR:
        return onChar(state, wParam);
    case WM_SETTEXT:
        return onSetText(state, lParam);
    case WM_GETTEXT:
        return AnswerGetText(WindowText(state), wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(WindowText(state).size());
    case WM_SETFONT:
        return onSetFont(state, wParam, lParam);
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(state.font);
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
        return onClipboard(state, message);
    case WM_VSCROLL:
    case WM_HSCROLL:
        return onScrollBar(state, message, wParam);
    default:
        return EditClassMessage(state, message, wParam, lParam);
    }
}

// Each class has its own procedure, so that a window of a class made over one of them (named otherwise) is
// still the right kind of edit.
LRESULT ClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool rich)
{
    if (message == WM_NCCREATE) {
        Create(hwnd, lParam, rich);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        Edits().remove(hwnd);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    EditState* state = StateOf(hwnd);
    if (!state)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    return EditMessage(*state, message, wParam, lParam);
}

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ClassProc(hwnd, message, wParam, lParam, false);
}

LRESULT RichEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ClassProc(hwnd, message, wParam, lParam, true);
}

} // namespace

void RegisterEditClasses()
{
    for (const auto& [name, proc] : {std::pair{kEditClass, &EditProc}, std::pair{kRichEditClass, &RichEditProc}}) {
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof window_class;
        window_class.style = CS_DBLCLKS;
        window_class.lpfnWndProc = proc;
        window_class.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
        window_class.lpszClassName = name;
        RegisterClassExW(&window_class);
    }
}
