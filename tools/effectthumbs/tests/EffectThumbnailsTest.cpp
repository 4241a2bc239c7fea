// The effect lists' thumbnails as the build writes them: one per catalogue transition and built-in motion,
// named as the catalogue names them, at the lists' size; drawn rows show the transition, not one of its two
// pictures; and the writer makes the same files every time.
#include <tools/effectthumbs/PictureDifference.h>

#include <engine/Pictrelle.h>
#include <engine/effects/CustomEffects.h>
#include <engine/effects/EffectCatalogue.h>
#include <outside/quorrel/Quorrel.h>
#include <platform/testing/CommandOutput.h>
#include <platform/testing/TempFolder.h>
#include <platform/win32/Folders.h>
#include <resources/ResourcePaths.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 72;
QString thumbnail(const char16_t* folder, const char16_t* name)
{
    return QString::fromStdU16String(ProgramFolder()) + '/' + QString::fromUtf16(folder) + '/' +
           QString::fromUtf16(name) + QString::fromUtf16(kResThumbnailExtension);
}

QImage demo(const char16_t* path)
{
    return QImage(QString::fromStdU16String(ProgramFolder()) + '/' + QString::fromUtf16(path))
        .scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

class EffectThumbnails : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        InitGdiPlusFunctions();
        ASSERT_TRUE(InitEffect());
    }
    static void TearDownTestSuite()
    {
        UnInitEffect();
        UnInitGdiPlusFunctions();
    }
};

} // namespace

TEST_F(EffectThumbnails, EveryTransitionHasOneThatShowsIt)
{
    const QImage begin = demo(kResDemoBegin);
    const QImage end = demo(kResDemoEnd);
    const int count = GetTransitionCount();
    ASSERT_GT(count, 100);
    int drawn = 0;
    for (int id = 1; id < count; ++id) {
        const TransitionEntry* entry = GetTransitionName(static_cast<UINT>(id));
        const QString file = thumbnail(kResTransitionThumbnails, entry->Name);
        SCOPED_TRACE(file.toStdString());
        const QImage image = QImage(file).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(kWidth, kHeight));
        if (!entry->Callback.mask)
            continue;
        ++drawn;
        EXPECT_GT(MeanDifference(image, begin), kShowsTheTransition);
        EXPECT_GT(MeanDifference(image, end), kShowsTheTransition);
    }
    EXPECT_GT(drawn, 0);
}

// A slab turned edge-on at half its turn shows only its blue edge, a solid far off only a speck: the thumbnail
// is a frame where the pictures cover more of it, on the background grid the transitions are drawn over.
TEST_F(EffectThumbnails, TheyShowThePicturesOverAThirdOfTheirArea)
{
    CBitMapEx grid;
    ASSERT_EQ(grid.InstanceEx(2 * kWidth, 2 * kHeight, Gdiplus::PixelFormat32bppRGB), Gdiplus::Ok);
    ASSERT_EQ(DrawBackgroundGridEx2(&grid), Gdiplus::Ok);
    const QImage empty = QImage(grid.Bits(), grid.Width(), grid.Height(), grid.Stride(), QImage::Format_RGB32)
                             .scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The rows whose middle frame is such an edge or speck, and others.
    for (const char16_t* name : {u"3D Rotate 3", u"3D Rotate 4", u"3D Plane Fly3", u"3D Cube Fly3", u"3D Rotate",
                                 u"Overturn", u"Fade", u"3D Cube"}) {
        const QString file = thumbnail(kResTransitionThumbnails, name);
        SCOPED_TRACE(file.toStdString());
        const QImage image = QImage(file).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(image.size(), empty.size());
        // The tolerance takes in the JPEG's noise.
        EXPECT_GT(PictureShare(image, empty, 60), kThumbnailPictureShare);
    }
}

TEST_F(EffectThumbnails, EveryBuiltInMotionHasOne)
{
    for (UINT id = 1; id < kBuiltInMotionCount; ++id) {
        const QString file = thumbnail(kResMotionThumbnails, GetMotionName(id));
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(QImage(file).size(), QSize(kWidth, kHeight));
    }
}

// Two runs, each into a program folder of its own with the build's libraries and demo pictures, write the
// same bytes.
TEST(EffectThumbnailWriter, TwoRunsWriteIdenticalFiles)
{
    namespace fs = std::filesystem;
    const fs::path build = TOVARI_BUILD_PROGRAM_DIR;
    TempFolder runs[2];
    for (TempFolder& run : runs) {
        for (const fs::directory_entry& entry : fs::directory_iterator(build))
            if (entry.path().extension() == ".so")
                fs::create_symlink(entry.path(), fs::path(run.root()) / entry.path().filename());
        const fs::path demo = fs::path(run.root()) / fs::path(kResDemoPictureFolder);
        fs::create_directories(demo);
        for (const char16_t* picture : {kResDemoBegin, kResDemoEnd})
            fs::copy_file(build / fs::path(picture), fs::path(run.root()) / fs::path(picture));
        const std::string command =
            "TOVARI_PROGRAM_DIR='" + run.root() + "' '" TOVARI_EFFECT_THUMBNAILS "' >/dev/null 2>&1; echo $?";
        ASSERT_EQ(CommandOutput(command), "0\n");
    }
    int compared = 0;
    for (const char16_t* folder : {kResTransitionThumbnails, kResMotionThumbnails}) {
        const fs::path first = fs::path(runs[0].root()) / fs::path(folder);
        for (const fs::directory_entry& entry : fs::directory_iterator(first)) {
            const fs::path other = fs::path(runs[1].root()) / fs::path(folder) / entry.path().filename();
            QFile a(QString::fromStdString(entry.path().string()));
            QFile b(QString::fromStdString(other.string()));
            ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) << other;
            EXPECT_TRUE(a.readAll() == b.readAll()) << entry.path().filename();
            ++compared;
        }
    }
    EXPECT_GT(compared, 100);
}
