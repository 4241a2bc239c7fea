/*
 * Creates the process's QApplication with a fixed classic look, or adopts one that already exists,
 * and then starts the message pump. An adopted application keeps its own style, palette and font;
 * a QCoreApplication that is no QApplication is refused.
 */
#include <platform/qt/QtApplication.h>

#include <platform/qt/QtBridge.h>
#include <platform/win32/SystemMetrics.h>

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyleFactory>

namespace {

// COLORREF keeps red in the lowest byte, the reverse of Qt's packed RGB, so the channels are taken
// out one by one: 0x00C08040 becomes red 0x40, green 0x80, blue 0xC0.
QColor SystemColour(int index)
{
    const COLORREF color = GetSysColor(index);
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

// The Qt palette's roles in the classic system colours.
QPalette ClassicPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, SystemColour(COLOR_BTNFACE));
    palette.setColor(QPalette::WindowText, SystemColour(COLOR_WINDOWTEXT));
    palette.setColor(QPalette::Base, SystemColour(COLOR_WINDOW));
    palette.setColor(QPalette::AlternateBase, SystemColour(COLOR_BTNFACE));
    palette.setColor(QPalette::Text, SystemColour(COLOR_WINDOWTEXT));
    palette.setColor(QPalette::Button, SystemColour(COLOR_BTNFACE));
    palette.setColor(QPalette::ButtonText, SystemColour(COLOR_BTNTEXT));
    palette.setColor(QPalette::Light, SystemColour(COLOR_BTNHIGHLIGHT));
    palette.setColor(QPalette::Midlight, SystemColour(COLOR_3DLIGHT));
    palette.setColor(QPalette::Mid, SystemColour(COLOR_BTNSHADOW));
    palette.setColor(QPalette::Dark, SystemColour(COLOR_BTNSHADOW));
    palette.setColor(QPalette::Shadow, SystemColour(COLOR_3DDKSHADOW));
    palette.setColor(QPalette::Highlight, SystemColour(COLOR_HIGHLIGHT));
    palette.setColor(QPalette::HighlightedText, SystemColour(COLOR_HIGHLIGHTTEXT));
    palette.setColor(QPalette::ToolTipBase, SystemColour(COLOR_INFOBK));
    palette.setColor(QPalette::ToolTipText, SystemColour(COLOR_INFOTEXT));
    palette.setColor(QPalette::Link, SystemColour(COLOR_HOTLIGHT));
    // The calls without a group set the colour for all groups, so the disabled greys must come
    // after them.
    palette.setColor(QPalette::Disabled, QPalette::Text, SystemColour(COLOR_GRAYTEXT));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, SystemColour(COLOR_GRAYTEXT));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, SystemColour(COLOR_GRAYTEXT));
    return palette;
}

} // namespace

bool MakeQtApplication(int& argc, char** argv)
{
    if (QCoreApplication::instance()) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return false;
        return StartQtMessagePump();
    }
    // Both settings must precede the QApplication constructor to take effect. Round gives whole
    // scale factors: 1.25 becomes 1 and 1.5 becomes 2.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QGuiApplication::setDesktopSettingsAware(false);
    // QApplication keeps the reference to argc and the argv pointer, so the caller's variables
    // must outlive it.
    new QApplication(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(ClassicPalette());
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    QApplication::setFont(font);
    return StartQtMessagePump();
}
