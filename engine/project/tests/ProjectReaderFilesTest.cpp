// The reader with real picture files: a GIF item becomes a PNG copy in the project's temporary folder.
#include <engine/project/CurrentProject.h>
#include <engine/project/ProjectFile.h>
#include <engine/records/ProjectRecordOps.h>

#include <engine/tests/LogCapture.h>
#include <engine/tests/ProjectFixtures.h>

#include <outside/quorrel/Quorrel.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>

namespace fs = std::filesystem;

TEST(ProjectReaderFiles, AGifItemBecomesItsPngCopy)
{
    TempFolder folder;
    const fs::path temp = folder.root() + "/Temp";
    fs::create_directories(temp);
    const std::string make_gif =
        "ffmpeg -loglevel error -y -f lavfi -i color=c=red:s=8x6 -frames:v 1 '" + (temp / "Red Pic.GIF").string() + "'";
    ASSERT_EQ(std::system(make_gif.c_str()), 0);
    const fs::path file = folder.root() + "/gif.xml";
    std::ofstream(file, std::ios::binary)
        << "<PHOTOVIDEO vision=\"3\"><Slides><Slide><MPEG><Video><Media><Type>0</Type>"
           "<File>C:\\old place\\Red Pic.GIF</File></Media></Video></MPEG></Slide></Slides></PHOTOVIDEO>";
    LogCapture log;
    DiskRec* loaded = LoadDiskFromXmlFile(ToUtf16(file.string()).c_str());
    ASSERT_NE(loaded, nullptr);
    // The counter starts at 0 with the engine; this is the first conversion of this test program.
    EXPECT_EQ(FieldText(loaded->m_Slides.m_Items[0]->m_Body.m_Video.m_Media.m_Items[0]->m_File), u"Red Pic[0].png");
    ReleaseCurrentProject();

    // The copy holds the GIF's own pixels (ffmpeg dithers the red, so the GIF is the reference).
    CBitMapEx gif;
    CBitMapEx png;
    ASSERT_EQ(gif.LoadFile(ToUtf16((temp / "Red Pic.GIF").string()).c_str()), Gdiplus::Ok);
    ASSERT_EQ(png.LoadFile(ToUtf16((temp / "Red Pic[0].png").string()).c_str()), Gdiplus::Ok);
    ASSERT_EQ(png.Width(), 8);
    ASSERT_EQ(png.Height(), 6);
    for (int y = 0; y < 6; ++y) {
        const BYTE* gif_row = gif.Bits() + static_cast<size_t>(y) * gif.Stride();
        const BYTE* png_row = png.Bits() + static_cast<size_t>(y) * png.Stride();
        EXPECT_EQ(std::memcmp(gif_row, png_row, 8 * 4), 0) << "row " << y;
        EXPECT_GE(png_row[2], 0xC0) << "mostly red";
        EXPECT_EQ(png_row[3], 0xFF) << "opaque";
    }
}

// A project path that is no file is refused by name before it is opened: a FIFO nobody writes would hold the
// reader for ever. The read runs beside a watchdog that, should the reader block, fails the test and writes to
// the FIFO to free it.
TEST(ProjectReaderFiles, APathThatIsNoFileIsRefusedByName)
{
    TempFolder folder;
    const std::string fifo = folder.root() + "/fifo.xml";
    ASSERT_EQ(std::system(("mkfifo '" + fifo + "'").c_str()), 0);
    const std::string directory = folder.root() + "/folder.xml";
    fs::create_directories(directory);
    for (const std::string& path : {fifo, directory}) {
        SCOPED_TRACE(path);
        LogCapture log;
        auto read = std::async(std::launch::async, [&] { return LoadDiskFromXmlFile(ToUtf16(path).c_str()); });
        if (read.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            ADD_FAILURE() << "the reader blocked on " << path;
            // The reader waits in its open: a writer's open ends that wait, and its close ends the reading.
            std::ofstream{path};
        }
        EXPECT_EQ(read.get(), nullptr);
        EXPECT_TRUE(log.has("ERROR: the project \"" + path + "\" is not a regular file"));
    }
}
