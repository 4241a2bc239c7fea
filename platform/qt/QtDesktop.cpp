// The desktop services on Qt: non-native dialogs, QDesktopServices, the beep, QMenu, the clipboard.
#include <platform/qt/QtWindows.h>

#include <platform/qt/QtBridge.h>
#include <platform/win32/Clipboard.h>
#include <platform/win32/Desktop.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QUrl>

namespace {

QString ToQt(const std::u16string& text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string FromQt(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

class QtDesktopBackend final : public DesktopBackend {
public:
    FileDialogAnswer chooseFile(const FileDialogRequest& request) override
    {
        QFileDialog dialog(WidgetOfWindow(request.owner), ToQt(request.title), ToQt(request.folder));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(request.save          ? QFileDialog::AnyFile
                           : request.multiSelect ? QFileDialog::ExistingFiles
                                                 : QFileDialog::ExistingFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
        dialog.setDefaultSuffix(ToQt(request.defaultExtension));
        QStringList filters;
        for (const auto& [description, patterns] : request.filters) {
            // Qt reads a filter's patterns from the parentheses at its end; a description that already ends with
            // them ("Tovari file (*.pss)", as programs write them) is shown as written, not with a second pair.
            const QString wanted = QStringLiteral("(%1)").arg(ToQt(patterns).replace(u';', u' '));
            const QString shown = ToQt(description);
            filters << (shown.endsWith(wanted) ? shown : QStringLiteral("%1 %2").arg(shown, wanted));
        }
        dialog.setNameFilters(filters);
        if (request.filterIndex >= 0 && request.filterIndex < filters.size())
            dialog.selectNameFilter(filters[request.filterIndex]);
        if (!request.fileName.empty())
            dialog.selectFile(ToQt(request.fileName));
        FileDialogAnswer answer;
        if (dialog.exec() != QDialog::Accepted)
            return answer;
        for (const QString& file : dialog.selectedFiles())
            answer.paths.push_back(FromQt(file));
        answer.filterIndex = std::max<int>(0, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())));
        return answer;
    }

    std::optional<COLORREF> chooseColor(HWND owner, COLORREF initial, COLORREF custom[16], bool) override
    {
        for (int i = 0; i < 16; ++i)
            QColorDialog::setCustomColor(i, QColor(GetRValue(custom[i]), GetGValue(custom[i]), GetBValue(custom[i])));
        const QColor chosen =
            QColorDialog::getColor(QColor(GetRValue(initial), GetGValue(initial), GetBValue(initial)),
                                   WidgetOfWindow(owner), QString(), QColorDialog::DontUseNativeDialog);
        for (int i = 0; i < 16; ++i) {
            const QColor color = QColorDialog::customColor(i);
            custom[i] = RGB(color.red(), color.green(), color.blue());
        }
        if (!chosen.isValid())
            return std::nullopt;
        return RGB(chosen.red(), chosen.green(), chosen.blue());
    }

    std::optional<std::u16string> chooseFolder(HWND owner, const std::u16string& title,
                                               const std::u16string& start_folder) override
    {
        const QString folder =
            QFileDialog::getExistingDirectory(WidgetOfWindow(owner), ToQt(title), ToQt(start_folder),
                                              QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly);
        if (folder.isEmpty())
            return std::nullopt;
        return FromQt(folder);
    }

    bool open(const std::u16string& target) override
    {
        const QString text = ToQt(target);
        const bool address = text.contains(QStringLiteral("://")) || text.startsWith(QStringLiteral("mailto:"));
        return QDesktopServices::openUrl(address ? QUrl(text) : QUrl::fromLocalFile(text));
    }

    void beep(UINT) override { QApplication::beep(); }

    int choosePopupMenuItem(HWND owner, const std::vector<PopupMenuItem>& items, POINT screen, UINT align) override
    {
        QMenu menu(WidgetOfWindow(owner));
        for (const PopupMenuItem& item : items) {
            if (item.caption == u"-") {
                menu.addSeparator();
                continue;
            }
            QAction* action = menu.addAction(ToQt(item.caption));
            action->setData(item.id);
            action->setEnabled(item.enabled);
            action->setCheckable(item.checked);
            action->setChecked(item.checked);
            if (item.imageWidth > 0 && !item.image.empty()) {
                const int height = int(item.image.size()) / item.imageWidth;
                const QImage picture(reinterpret_cast<const uchar*>(item.image.data()), item.imageWidth, height,
                                     item.imageWidth * 4, QImage::Format_ARGB32);
                action->setIcon(QIcon(QPixmap::fromImage(picture)));
            }
        }
        QPoint at(screen.x, screen.y);
        const int width = menu.sizeHint().width();
        if (align & TPM_RIGHTALIGN)
            at.rx() -= width;
        else if (align & TPM_CENTERALIGN)
            at.rx() -= width / 2;
        const QAction* chosen = menu.exec(at);
        return chosen ? chosen->data().toInt() : 0;
    }
};

} // namespace

void StartDesktopServices()
{
    SetDesktopBackend(std::make_shared<QtDesktopBackend>());
    ClipboardSource source;
    source.text = []() -> std::optional<std::u16string> {
        const QString text = QGuiApplication::clipboard()->text();
        return FromQt(text);
    };
    source.setText = [](const std::u16string& text) { QGuiApplication::clipboard()->setText(ToQt(text)); };
    SetClipboardSource(std::move(source));
}
