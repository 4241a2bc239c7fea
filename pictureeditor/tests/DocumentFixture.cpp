#include "DocumentFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

std::u16string U16(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

DocumentFixture::DocumentFixture()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "layerwell-XXXXXX").string();
    m_folder = mkdtemp(pattern.data());
}

DocumentFixture::~DocumentFixture()
{
    std::filesystem::remove_all(m_folder);
}

std::u16string DocumentFixture::Path(const std::string& name) const
{
    return U16((m_folder / name).string());
}

std::u16string DocumentFixture::SavePicture(const std::string& name, int width, int height, uint32_t color)
{
    const Picture picture = NewPicture();
    EXPECT_TRUE(DISetContent(picture.get(), width, height, 32));
    DIFillColor32Ex(picture.get(), color, 0, 0, -1, -1);
    const std::u16string path = Path(name);
    EXPECT_TRUE(DISaveEx(picture.get(), path.c_str(), u"image/png"));
    return path;
}

DocumentFixture::Media::Media(int type, UINT room) : textItems(room), clipItems(room)
{
    media.m_Type = type;
    media.m_FrameInfo = &info;
    if (type == kMediaPicture) {
        media.m_Parameter = &picture;
        picture.m_Cut = RectRec{0, 0, 1, 1};
    } else if (type >= kMediaColor) {
        media.m_Parameter = &color;
    }
    info.m_Texts = &texts;
    info.m_Clips = &clips;
    // The lists start empty; a test sets a count to load layers or to give the write-back room.
    for (UINT index = 0; index < room; ++index) {
        texts.m_Items[index] = &textItems[index];
        clips.m_Items[index] = &clipItems[index];
    }
}

uint32_t DocumentFixture::PixelAt(HDIIMAGE image, int x, int y)
{
    Gdiplus::Color color;
    EXPECT_EQ(image->Bitmap->GetPixel(x, y, &color), Gdiplus::Ok);
    return color.GetValue();
}
