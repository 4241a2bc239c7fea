// The reader with real picture files: a GIF item becomes a PNG copy in the project's temporary folder.
#include <engine/project/CurrentProject.h>
#include <engine/project/ProjectFile.h>
#include <engine/records/ProjectRecordOps.h>

#include <engine/tests/LogCapture.h>
#include <engine/tests/ProjectFixtures.h>

#include <outside/quorrel/Quorrel.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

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
