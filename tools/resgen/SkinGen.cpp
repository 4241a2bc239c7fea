// SkinGen SKIN PROGRAM_DIR [SHEETS]: reads the skin description in the folder SKIN and writes Res_iPod/Skin.xml
// and every picture it names into the program folder PROGRAM_DIR. With SHEETS, also writes the skin's sheets
// there, for a person to judge. A fault of the description stops it with the file and line of the fault, so
// the build fails there.
#include "SkinDescription.h"
#include "SkinPictures.h"
#include "SkinSheet.h"
#include "SkinXml.h"

#include <resources/ResourcePaths.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

namespace {

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size()) {
        std::fprintf(stderr, "SkinGen: cannot write %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    return true;
}

bool writePicture(const QString& root, const skin::SkinPicture& picture)
{
    const QString path = root + '/' + picture.path;
    if (!QDir().mkpath(QFileInfo(path).path()) || !picture.image.convertToFormat(QImage::Format_RGB888).save(path)) {
        std::fprintf(stderr, "SkinGen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: SkinGen SKIN PROGRAM_DIR [SHEETS]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QString program = QString::fromLocal8Bit(argv[2]);
    const QString root = program + '/' + QString::fromUtf16(kResSkinFolder);

    const Result<skin::SkinDescription> description = skin::ReadSkinDescription(QString::fromLocal8Bit(argv[1]));
    if (!description) {
        std::fprintf(stderr, "SkinGen: %s\n", description.error().message().c_str());
        return 1;
    }
    const Result<std::vector<skin::SkinPicture>> pictures = skin::DrawSkinPictures(description.value());
    if (!pictures) {
        std::fprintf(stderr, "SkinGen: %s\n", pictures.error().message().c_str());
        return 1;
    }
    bool ok = writeFile(program + '/' + QString::fromUtf16(kResSkinFile), skin::SkinXmlText(description.value()));
    for (const skin::SkinPicture& picture : pictures.value())
        ok = writePicture(root, picture) && ok;
    if (ok && argc == 4)
        ok = skin::WriteSkinSheets(QString::fromLocal8Bit(argv[3]), pictures.value());
    return ok ? 0 : 1;
}
