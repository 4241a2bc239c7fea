// MakeArtStylePreviews <program folder>: writes "<style name>.bmp" for every art style into the art style
// folder under it, the pictures the art text dialog lists (it takes each file's name as the style). Run at
// build time.
#include <outside/kxtext/KxTextInternal.h>
#include <resources/ResourcePaths.h>

#include <QDir>
#include <QPainter>

#include <cstdio>

namespace {

constexpr QSize kPreviewSize(96, 64);

QImage Preview(const kxtext::ArtStyle& style)
{
    TextDrawRec block{};
    const std::u16string_view sample = u"Abc";
    std::copy(sample.begin(), sample.end(), block.Text);
    const std::u16string_view font = u"DejaVu Sans";
    std::copy(font.begin(), font.end(), block.FontName);
    block.Size = 26;
    block.Style = 1;
    const QImage text = kxtext::DrawText(block, std::nullopt, &style);
    QImage preview(kPreviewSize, QImage::Format_RGB32);
    preview.fill(Qt::white);
    if (text.isNull())
        return QImage();
    QPainter painter(&preview);
    const QImage fitted = text.scaled(kPreviewSize - QSize(8, 8), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter.drawImage((preview.width() - fitted.width()) / 2, (preview.height() - fitted.height()) / 2, fitted);
    return preview;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeArtStylePreviews <program folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]) + u'/' + QString::fromUtf16(kResArtStyleFolder);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "MakeArtStylePreviews: cannot make the folder %s\n", qPrintable(folder));
        return 1;
    }
    for (const kxtext::ArtStyle& style : kxtext::ArtStyles()) {
        const QString path = folder + u'/' + QString::fromUtf16(style.name) + QStringLiteral(".bmp");
        const QImage preview = Preview(style);
        if (preview.isNull() || !preview.save(path, "BMP")) {
            std::fprintf(stderr, "MakeArtStylePreviews: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
