#include <platform/qt/QtBridge.h>
#include <platform/qt/QtWindows.h>
#include <platform/win32/Display.h>
#include <platform/win32/MessageBox.h>
#include <platform/win32/MessagePump.h>
#include <platform/win32/Window.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QScreen>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace {

// Watches the thread's queue and delivers one message per wake-up; PumpOneMessage makes the descriptor
// readable again while messages are left, so a nested loop started by a procedure goes on delivering.
class QueuePump final : public QObject {
public:
    explicit QueuePump(QObject* parent)
        : QObject(parent), m_notifier(MessageQueueWakeDescriptor(), QSocketNotifier::Read)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, &QueuePump::pumpOne);
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &QueuePump::pumpOne);
    }

private:
    void pumpOne()
    {
        int exit_code = 0;
        if (PumpOneMessage(&exit_code) == PumpResult::Quit) {
            if (QThread::currentThread() == QCoreApplication::instance()->thread())
                QCoreApplication::exit(exit_code);
            else
                QThread::currentThread()->exit(exit_code);
        }
        // Timers fall due without waking the descriptor.
        const DWORD next_timer_ms = TimeToNextTimer();
        if (next_timer_ms == INFINITE)
            m_timer.stop();
        else
            m_timer.start(static_cast<int>(std::min<DWORD>(next_timer_ms, 1u << 30)));
    }

    QSocketNotifier m_notifier;
    QTimer m_timer;
};

thread_local QPointer<QueuePump> t_pump;

// A box has no parent widget, so Qt places it by the size it had before its text was laid out, off the middle
// of the screen when no window manager places it (a start-up error comes before the main window). Its size is
// final once its own show handling has run, before the window is mapped: it is centred on the screen then.
class CentredMessageBox final : public QMessageBox {
protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect place = frameGeometry();
            place.moveCenter(screen->availableGeometry().center());
            move(place.topLeft());
        }
    }
};

// A Qt box, on the GUI thread of a QApplication only; elsewhere the scripted answers or the default apply.
std::optional<int> ShowQtMessageBox(const MessageBoxRequest& request)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application || QThread::currentThread() != application->thread())
        return std::nullopt;
    struct Button {
        int answer;
        QMessageBox::StandardButton button;
    };
    static constexpr Button kButtons[] = {{IDOK, QMessageBox::Ok},         {IDCANCEL, QMessageBox::Cancel},
                                          {IDABORT, QMessageBox::Abort},   {IDRETRY, QMessageBox::Retry},
                                          {IDIGNORE, QMessageBox::Ignore}, {IDYES, QMessageBox::Yes},
                                          {IDNO, QMessageBox::No}};
    const std::vector<int> answers = MessageBoxButtons(request.type);
    const int default_answer = MessageBoxDefaultAnswer(request.type);
    const auto button_of = [](int answer) {
        for (const Button& entry : kButtons) {
            if (entry.answer == answer)
                return entry.button;
        }
        return QMessageBox::NoButton;
    };
    CentredMessageBox box;
    box.setWindowTitle(QString::fromUtf16(request.caption.data(), static_cast<qsizetype>(request.caption.size())));
    box.setText(QString::fromUtf16(request.text.data(), static_cast<qsizetype>(request.text.size())));
    switch (request.type & MB_ICONMASK) {
    case MB_ICONHAND:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONEXCLAMATION:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONASTERISK:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    for (int answer : answers)
        box.addButton(button_of(answer));
    box.setDefaultButton(button_of(default_answer));
    const auto chosen = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const Button& entry : kButtons) {
        if (entry.button == chosen)
            return entry.answer;
    }
    // Closed without a button: Escape's answer, as on Windows (Cancel when there is one, else the default).
    return std::find(answers.begin(), answers.end(), IDCANCEL) != answers.end() ? IDCANCEL : default_answer;
}

class WidgetSurface final : public WindowSurface {
public:
    explicit WidgetSurface(QWidget* widget) : m_widget(widget) { remember(); }

    QWidget* widget() const { return m_widget.data(); }

    void setGeometry(const RECT& rect) override
    {
        if (m_widget)
            m_widget->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        remember();
    }
    RECT geometry() const override
    {
        remember();
        return m_last_geometry;
    }
    void setVisible(bool visible) override
    {
        if (m_widget)
            m_widget->setVisible(visible);
        remember();
    }
    // The window's own flag (WS_VISIBLE), not whether its parents show it too.
    bool isVisible() const override
    {
        remember();
        return m_last_visible;
    }
    void invalidate(const RECT* rect) override
    {
        QWidget* widget = m_widget.data();
        if (!widget)
            return;
        const QRect area =
            rect ? QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top) : widget->rect();
        // Renderers invalidate from their streaming threads; the widget repaints on its own thread.
        QMetaObject::invokeMethod(
            widget, [widget, area] { widget->update(area); }, Qt::QueuedConnection);
    }

private:
    void remember() const
    {
        if (!m_widget)
            return;
        const QRect geometry = m_widget->geometry();
        m_last_geometry =
            RECT{geometry.x(), geometry.y(), geometry.x() + geometry.width(), geometry.y() + geometry.height()};
        m_last_visible = !m_widget->isHidden();
    }

    QPointer<QWidget> m_widget;
    mutable RECT m_last_geometry{};
    mutable bool m_last_visible = false;
};

} // namespace

namespace {

// The primary screen in physical pixels, reported as 32 bits per pixel whatever its depth: the desktop composes
// in 32 bits, and no mode is ever switched here.
bool PrimaryScreenMode(DEVMODEW& mode)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    const QSize size = screen->size() * screen->devicePixelRatio();
    mode.dmPelsWidth = static_cast<DWORD>(size.width());
    mode.dmPelsHeight = static_cast<DWORD>(size.height());
    mode.dmBitsPerPel = 32;
    mode.dmDisplayFrequency = static_cast<DWORD>(qRound(screen->refreshRate()));
    return true;
}

DisplaySource PrimaryScreenSource()
{
    DisplaySource source;
    source.current = PrimaryScreenMode;
    source.change = [](const DEVMODEW& asked, DWORD) {
        DEVMODEW now{};
        if (!PrimaryScreenMode(now))
            return DISP_CHANGE_FAILED;
        const bool same = asked.dmPelsWidth == now.dmPelsWidth && asked.dmPelsHeight == now.dmPelsHeight &&
                          asked.dmBitsPerPel == now.dmBitsPerPel;
        return same ? DISP_CHANGE_SUCCESSFUL : DISP_CHANGE_BADMODE;
    };
    source.geometry = [](RECT& screen, RECT& work_area) {
        const QScreen* primary = QGuiApplication::primaryScreen();
        if (!primary)
            return false;
        const QRect whole = primary->geometry();
        const QRect work = primary->availableGeometry();
        screen = RECT{whole.x(), whole.y(), whole.x() + whole.width(), whole.y() + whole.height()};
        work_area = RECT{work.x(), work.y(), work.x() + work.width(), work.y() + work.height()};
        return true;
    };
    return source;
}

} // namespace

bool StartQtMessagePump()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return false;
    if (t_pump)
        return true;
    // On the main thread the pump goes with the application object; elsewhere it lives as long as the thread.
    const bool main_thread = QThread::currentThread() == application->thread();
    t_pump = new QueuePump(main_thread ? application : nullptr);
    if (main_thread) {
        if (qobject_cast<QApplication*>(application))
            StartWindowWidgets();
        SetMessageBoxBackend(ShowQtMessageBox);
        if (qobject_cast<QGuiApplication*>(application))
            SetDisplaySource(PrimaryScreenSource());
    } else {
        QObject::connect(QThread::currentThread(), &QThread::finished, t_pump.data(), &QObject::deleteLater);
    }
    return true;
}

BOOL AttachWidget(HWND hwnd, QWidget* widget)
{
    auto surface = std::make_shared<WidgetSurface>(widget);
    if (!SetWindowSurface(hwnd, surface))
        return FALSE;
    QObject::connect(widget, &QObject::destroyed, [hwnd, weak = std::weak_ptr<WidgetSurface>(surface)] {
        const std::shared_ptr<WidgetSurface> attached = weak.lock();
        if (attached && GetWindowSurface(hwnd) == attached)
            SetWindowSurface(hwnd, nullptr);
    });
    return TRUE;
}

QWidget* WidgetOfWindow(HWND hwnd)
{
    if (QWidget* widget = WindowWidgetOf(hwnd))
        return widget;
    const auto surface = std::dynamic_pointer_cast<WidgetSurface>(GetWindowSurface(hwnd));
    return surface ? surface->widget() : nullptr;
}
