// The skin generator as the build runs it: a good description gives Skin.xml and its pictures in the program
// folder; a fault stops it with a failure status and the file and line of the fault, which stops the build.
#include <resources/ResourcePaths.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct Outcome {
    int status;
    QString errors;
};

Outcome runSkinGen(const QTemporaryDir& folder, const QByteArray& window)
{
    QDir(folder.path()).mkpath("skin");
    for (const auto& [name, text] : {std::pair{"Shared.skin", QByteArray("colour slate 77 87 94\nfont f 9 slate\n")},
                                     std::pair{"W.skin", window}}) {
        QFile file(folder.filePath(QString("skin/") + name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QProcess process;
    process.start(SKINGEN_FILE, {folder.filePath("skin"), folder.filePath("program")});
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

TEST(SkinGen, WritesTheSkinIntoTheProgramFolder)
{
    QTemporaryDir folder;
    const Outcome run = runSkinGen(folder, "module W bg=slate\nb TRzBmpButton font=f face=F/B size=9x9 base=slate "
                                           "behind=slate\n");
    EXPECT_EQ(run.status, 0) << run.errors.toStdString();
    EXPECT_TRUE(QFileInfo(folder.filePath("program/" + QString::fromUtf16(kResSkinFile))).isFile());
    EXPECT_TRUE(QFileInfo(folder.filePath("program/" + QString::fromUtf16(kResSkinFolder) + "/F/B_Dis.bmp")).isFile());
}

TEST(SkinGen, StopsAtAFaultNamingItsFileAndLine)
{
    QTemporaryDir folder;
    const Outcome run = runSkinGen(folder, "module W bg=slate\np TRzPanel flat=slate bg=teal\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.errors.contains("W.skin:2': unknown colour 'teal'")) << run.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("program/" + QString::fromUtf16(kResSkinFile))));
}
