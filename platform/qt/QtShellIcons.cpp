// The system image lists on Qt: QMimeDatabase names a file's type, the icon theme draws it.
#include <platform/win32/ShellIcons.h>

#include <platform/gdi/Gdi.h>
#include <platform/gdi/ImageList.h>

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMimeDatabase>
#include <QPainter>
#include <QStandardPaths>

#include <algorithm>
#include <map>
#include <mutex>

namespace {

constexpr int kSmall = 16;
constexpr int kLarge = 32;
// Where an icon is see-through: the lists are masked by this colour.
constexpr COLORREF kMaskColor = RGB(255, 0, 255);

// A sheet of paper with its corner turned down.
QImage PlainPage(int size)
{
    QImage page(size, size, QImage::Format_ARGB32);
    page.fill(Qt::transparent);
    QPainter painter(&page);
    const int left = size / 8;
    const int right = size - size / 8 - 1;
    const int fold = size / 4;
    const QPolygon sheet({QPoint(left, 0), QPoint(right - fold, 0), QPoint(right, fold), QPoint(right, size - 1),
                          QPoint(left, size - 1)});
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.setBrush(Qt::white);
    painter.drawPolygon(sheet);
    painter.setBrush(QColor(0xD4, 0xD0, 0xC8));
    painter.drawPolygon(QPolygon({QPoint(right - fold, 0), QPoint(right - fold, fold), QPoint(right, fold)}));
    return page;
}

// Qt reads no desktop settings here, so it knows neither the icon folders nor a theme: the folders are the
// XDG data folders' "icons", the theme a desktop's usual one that is installed.
void ChooseTheme()
{
    static std::once_flag chosen;
    std::call_once(chosen, [] {
        QStringList folders = QIcon::themeSearchPaths();
        for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
            if (!folders.contains(data + QStringLiteral("/icons")))
                folders.append(data + QStringLiteral("/icons"));
        }
        QIcon::setThemeSearchPaths(folders);
        if (!QIcon::themeName().isEmpty() && QIcon::themeName() != QStringLiteral("hicolor"))
            return;
        for (const char* name : {"Adwaita", "breeze", "gnome", "oxygen", "Tango"}) {
            for (const QString& folder : QIcon::themeSearchPaths()) {
                if (QFile::exists(folder + u'/' + QLatin1String(name) + QStringLiteral("/index.theme"))) {
                    QIcon::setThemeName(QLatin1String(name));
                    return;
                }
            }
        }
    });
}

QImage ThemeIcon(const QString& name, int size)
{
    ChooseTheme();
    const QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull())
        return {};
    // The picture of `size` pixels itself: the lists hold pictures in pixels, which a screen at a scale factor
    // shows enlarged. Qt's own choice would be the picture for the screen's factor, smoothed down here and
    // enlarged again on the screen.
    return icon.pixmap(QSize(size, size), 1.0)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32)
        .scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The list's picture: over white (the window's colour) where the icon is mostly opaque, the mask colour where
// it is mostly clear.
HBITMAP MaskedBitmap(const QImage& icon, int size)
{
    QImage canvas(size, size, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.drawImage((size - icon.width()) / 2, (size - icon.height()) / 2, icon);
    }
    const QRgb mask = qRgb(GetRValue(kMaskColor), GetGValue(kMaskColor), GetBValue(kMaskColor));
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<QRgb*>(canvas.scanLine(y));
        const int source_y = y - (size - icon.height()) / 2;
        for (int x = 0; x < size; ++x) {
            const int source_x = x - (size - icon.width()) / 2;
            const bool inside = source_x >= 0 && source_y >= 0 && source_x < icon.width() && source_y < icon.height();
            if (!inside || qAlpha(icon.pixel(source_x, source_y)) < 128)
                row[x] = mask;
        }
    }
    return CreateBitmap(size, size, 1, 32, canvas.constBits());
}

class SystemImages {
public:
    static SystemImages& Instance()
    {
        static SystemImages images;
        return images;
    }

    HIMAGELIST List(bool small)
    {
        std::lock_guard guard(m_lock);
        make();
        return small ? m_small : m_large;
    }

    int IndexOf(const QMimeType& type)
    {
        std::lock_guard guard(m_lock);
        make();
        const auto found = m_indices.find(type.name());
        if (found != m_indices.end())
            return found->second;
        QString icon_name = type.iconName();
        if (QIcon::fromTheme(icon_name).isNull())
            icon_name = type.genericIconName();
        const int index = add(icon_name);
        m_indices.emplace(type.name(), index);
        return index;
    }

private:
    void make()
    {
        if (m_small)
            return;
        m_small = ImageList_Create(kSmall, kSmall, ILC_COLOR32 | ILC_MASK, 16, 16);
        m_large = ImageList_Create(kLarge, kLarge, ILC_COLOR32 | ILC_MASK, 16, 16);
    }

    int add(const QString& icon_name)
    {
        int index = -1;
        for (const auto& [list, size] : {std::pair{m_small, kSmall}, std::pair{m_large, kLarge}}) {
            QImage icon = ThemeIcon(icon_name, size);
            if (icon.isNull())
                icon = PlainPage(size);
            const HBITMAP bitmap = MaskedBitmap(icon, size);
            index = ImageList_AddMasked(list, bitmap, kMaskColor);
            DeleteObject(bitmap);
        }
        return index;
    }

    std::mutex m_lock;
    HIMAGELIST m_small = nullptr;
    HIMAGELIST m_large = nullptr;
    std::map<QString, int> m_indices;
};

QString ToQt(LPCWSTR text)
{
    return text ? QString::fromUtf16(text) : QString();
}

} // namespace

DWORD_PTR SHGetFileInfoW(LPCWSTR path, DWORD /*attributes*/, SHFILEINFOW* info, UINT /*info_size*/, UINT flags)
{
    if (!info || !(flags & (SHGFI_SYSICONINDEX | SHGFI_TYPENAME)))
        return 0;
    const QString name = ToQt(path);
    const QMimeDatabase types;
    const QMimeType type = name.isEmpty() ? types.mimeTypeForName(QStringLiteral("application/octet-stream"))
                           : (flags & SHGFI_USEFILEATTRIBUTES)
                               ? types.mimeTypeForFile(name, QMimeDatabase::MatchExtension)
                               : types.mimeTypeForFile(name);
    if (flags & SHGFI_TYPENAME) {
        const std::u16string comment = type.comment().left(79).toStdU16String();
        std::copy(comment.begin(), comment.end(), info->szTypeName);
        info->szTypeName[comment.size()] = 0;
    }
    if (!(flags & SHGFI_SYSICONINDEX))
        return 1;
    SystemImages& images = SystemImages::Instance();
    info->iIcon = name.isEmpty() ? 0 : images.IndexOf(type);
    return reinterpret_cast<DWORD_PTR>(images.List(flags & SHGFI_SMALLICON));
}

FileTypePicture FileTypeIcon(const std::u16string& icon_name, int size)
{
    FileTypePicture picture;
    picture.size = size;
    QImage icon = ThemeIcon(QString::fromStdU16String(icon_name), size);
    picture.fromTheme = !icon.isNull();
    if (icon.isNull())
        icon = PlainPage(size);
    QImage square(size, size, QImage::Format_ARGB32);
    square.fill(Qt::transparent);
    {
        QPainter painter(&square);
        painter.drawImage((size - icon.width()) / 2, (size - icon.height()) / 2, icon);
    }
    for (int y = 0; y < size; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(square.constScanLine(y));
        picture.pixels.insert(picture.pixels.end(), row, row + size);
    }
    return picture;
}
