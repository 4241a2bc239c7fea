// ResGen PROGRAM_DIR TEMPLATES EMBEDDED [SHEETS]: draws the program's pictures into the program folder PROGRAM_DIR: the
// effect previews' demo pictures, the missing-picture sign and album picture, the picture editor's clip art, masks and
// frames, and the menu templates (whose hand-written template.ini files it copies from TEMPLATES). Run by the
// build; every picture comes out the same on every run. The pictures compiled into binaries go to EMBEDDED, one
// folder per binary with a Qt resource file naming each by its resource name. With SHEETS, also writes a contact sheet
// of each group there, for a person to look at.
#include "ContactSheet.h"
#include "Embedded.h"
#include "Look.h"
#include "Pictures.h"
#include "SkinFaces.h"

#include <tools/demoproject/DemoPictures.h>

#include <outside/quorrel/Quorrel.h>
#include <platform/win32/Text.h>
#include <resources/ResourcePaths.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>

#include <cstdio>
#include <map>
#include <utility>
#include <vector>

namespace {

struct DemoPicture {
    const char16_t* path;
    int landscape; // far apart in colour, so a blend of two is easy to tell
};
constexpr DemoPicture kDemoPictures[] = {
    {kResDemoBegin, 0}, {kResDemoEnd, 5}, {kResDemoTransit, 2}, {kResDemoMotion, 7}};
constexpr int kDemoWidth = 640;
constexpr int kDemoHeight = 480;
constexpr int kJpegQuality = 90;

bool makeFolderOf(const QString& file)
{
    if (QDir().mkpath(QFileInfo(file).path()))
        return true;
    std::fprintf(stderr, "ResGen: cannot create the folder of %s\n", qPrintable(file));
    return false;
}

bool write(const QString& root, const GeneratedPicture& picture)
{
    const QString file = root + '/' + picture.path;
    if (!makeFolderOf(file))
        return false;
    QImageWriter writer(file);
    if (writer.format() == "jpeg" || writer.format() == "jpg")
        writer.setQuality(kJpegQuality);
    if (!writer.write(picture.image)) {
        std::fprintf(stderr, "ResGen: cannot write %s: %s\n", qPrintable(file), qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

// "<folder>.qrc" beside each binary's folder, listing its pictures by resource name (the file name without
// extension).
bool writeResourceFiles(const QString& embedded, const Pictures& pictures)
{
    std::map<QString, QStringList> byBinary;
    for (const GeneratedPicture& picture : pictures)
        byBinary[picture.path.section('/', 0, 0)] << picture.path.section('/', 1);
    for (const auto& [binary, files] : byBinary) {
        QFile qrc(embedded + '/' + binary + ".qrc");
        if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::fprintf(stderr, "ResGen: cannot write %s\n", qPrintable(qrc.fileName()));
            return false;
        }
        QString text = "<RCC>\n  <qresource prefix=\"/" + binary + "\">\n";
        for (const QString& file : files)
            text +=
                "    <file alias=\"" + QFileInfo(file).completeBaseName() + "\">" + binary + '/' + file + "</file>\n";
        text += "  </qresource>\n</RCC>\n";
        qrc.write(text.toUtf8());
    }
    return true;
}

bool copyTemplateFiles(const QString& templates, const QString& root)
{
    const QString target = root + '/' + QString::fromUtf16(kResTemplateFolder);
    for (const QString& name : QDir(templates).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString from = templates + '/' + name + "/template.ini";
        const QString to = target + '/' + name + "/template.ini";
        QFile::remove(to);
        if (!makeFolderOf(to) || !QFile::copy(from, to)) {
            std::fprintf(stderr, "ResGen: cannot copy %s to %s\n", qPrintable(from), qPrintable(to));
            return false;
        }
    }
    return true;
}

bool writeDemoPictures(const QString& root)
{
    bool ok = true;
    InitGdiPlusFunctions();
    for (const DemoPicture& demo : kDemoPictures) {
        const QString file = root + '/' + QString::fromUtf16(demo.path);
        if (!makeFolderOf(file)) {
            ok = false;
            continue;
        }
        const Result<void> written = WriteDemoPicture(demo.landscape, kDemoWidth, kDemoHeight, file.toStdString());
        if (!written) {
            std::fprintf(stderr, "ResGen: %s\n", written.error().message().c_str());
            ok = false;
        }
    }
    UnInitGdiPlusFunctions();
    return ok;
}

// One sheet per group; frames are shown over the demo picture they are usually seen on.
bool writeContactSheets(const QString& sheets, const QString& root,
                        const std::vector<std::pair<QString, Pictures>>& groups, int cell)
{
    const QImage photo(root + '/' + QString::fromUtf16(kResDemoBegin));
    bool ok = true;
    for (const auto& [name, pictures] : groups) {
        std::vector<SheetEntry> entries;
        for (const GeneratedPicture& picture : pictures) {
            QImage shown = picture.image;
            if (name == "frames") {
                shown = photo.scaled(picture.image.size()).convertToFormat(QImage::Format_RGB32);
                QPainter painter(&shown);
                painter.drawImage(0, 0, picture.image);
            }
            // A button face is shown as placed: its key colour gives way to a light panel.
            if (!shown.hasAlphaChannel() && shown.pixelColor(0, 0) == skin::kOlive) {
                shown = shown.convertToFormat(QImage::Format_RGB32);
                for (int y = 0; y < shown.height(); ++y)
                    for (int x = 0; x < shown.width(); ++x)
                        if (shown.pixelColor(x, y) == skin::kOlive)
                            shown.setPixelColor(x, y, look::kPanel);
            }
            entries.push_back({QFileInfo(picture.path).completeBaseName(), shown});
        }
        const QColor background = name == "masks" ? look::kSlateLight : look::kSlate;
        ok = WriteContactSheet(sheets + '/' + name + ".png", entries, cell, background) && ok;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: ResGen PROGRAM_DIR TEMPLATES EMBEDDED [SHEETS]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString templates = QString::fromLocal8Bit(argv[2]);
    const QString embedded = QString::fromLocal8Bit(argv[3]);

    QString error;
    const std::vector<std::pair<QString, Pictures>> groups = {{"emblems", emblemPictures()},
                                                              {"clip-art", clipArtPictures()},
                                                              {"masks", maskPictures()},
                                                              {"frames", framePictures()},
                                                              {"templates", templatePictures(templates, error)},
                                                              {"skin-pictures", namedSkinPictures()}};
    Pictures compiledIn = programPictures();
    for (Pictures group : {layerwellPictures(), menuvanePictures(), trackBarPictures(), glyphPictures(), formPictures(),
                           windowIconPictures()})
        for (GeneratedPicture& picture : group)
            compiledIn.push_back(std::move(picture));
    if (!error.isEmpty()) {
        std::fprintf(stderr, "ResGen: %s\n", qPrintable(error));
        return 1;
    }
    bool ok = writeDemoPictures(root) && copyTemplateFiles(templates, root);
    for (const auto& group : groups)
        for (const GeneratedPicture& picture : group.second)
            ok = write(root, picture) && ok;
    for (const GeneratedPicture& picture : compiledIn)
        ok = write(embedded, picture) && ok;
    ok = ok && writeResourceFiles(embedded, compiledIn);
    if (ok && argc == 5) {
        const QString sheets = QString::fromLocal8Bit(argv[4]);
        ok = writeContactSheets(sheets, root, groups, 160) &&
             writeContactSheets(sheets, root,
                                {{"cursors", programPictures()},
                                 {"editor-cursors", layerwellPictures()},
                                 {"designer-cursors", menuvanePictures()},
                                 {"track-bar", trackBarPicturesAsShown()},
                                 {"glyphs", glyphPictures()},
                                 {"form-pictures", formPictures()},
                                 {"window-icons", windowIconPictures()}},
                                96) &&
             writeContactSheets(sheets, root, {{"skin-faces", skinFaceSamples()}}, 288) &&
             writeContactSheets(sheets, root, {{"skin-pictures-as-shown", skinPicturesAsShown()}}, 460);
    }
    return ok ? 0 : 1;
}
