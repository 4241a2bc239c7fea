#include <platform/win32/MessagePump.h>
#include <platform/win32/QtBridge.h>
#include <platform/win32/Window.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace {

// Watches the thread's queue and delivers one message per wake-up; PumpOneMessage makes the descriptor
// readable again while messages are left, so a nested loop started by a procedure goes on delivering.
class QueuePump final : public QObject {
public:
    explicit QueuePump(QObject* parent) : QObject(parent), m_notifier(MessageQueueWakeDescriptor(), QSocketNotifier::Read)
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
        const QRect area = rect ? QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top)
                                : widget->rect();
        // Renderers invalidate from their streaming threads; the widget repaints on its own thread.
        QMetaObject::invokeMethod(widget, [widget, area] { widget->update(area); }, Qt::QueuedConnection);
    }

private:
    void remember() const
    {
        if (!m_widget)
            return;
        const QRect geometry = m_widget->geometry();
        m_last_geometry = RECT{geometry.x(), geometry.y(), geometry.x() + geometry.width(),
                               geometry.y() + geometry.height()};
        m_last_visible = !m_widget->isHidden();
    }

    QPointer<QWidget> m_widget;
    mutable RECT m_last_geometry{};
    mutable bool m_last_visible = false;
};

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
    if (!main_thread) {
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
    const auto surface = std::dynamic_pointer_cast<WidgetSurface>(GetWindowSurface(hwnd));
    return surface ? surface->widget() : nullptr;
}
