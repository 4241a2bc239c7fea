/*
 * Gives document tests real image files and filled-in media records. Each fixture makes its own
 * temporary folder, the Save methods write into it and return the full path, and the destructor
 * deletes it with its contents. A fixture must therefore outlive every use of its paths. Media
 * wires the nested records together, and PixelAt reads a colour back for comparison.
 */
#include "DocumentFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

std::u16string U16(const std::string& text)
{
    // Each byte becomes one UTF-16 unit, which is right for ASCII text only.
    return std::u16string(text.begin(), text.end());
}

DocumentFixture::DocumentFixture()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "layerwell-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer and not a
    // literal.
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
    // The records point at members of this same object, which is why it can't be copied. The two
    // vectors must not be resized afterwards, or the item pointers set below would dangle.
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

std::u16string DocumentFixture::SaveTwoPageTiff(const std::string& name, SIZE first, uint32_t first_color, SIZE second,
                                                uint32_t second_color)
{
    std::vector<uint8_t> file{'I', 'I', 42, 0, 0, 0, 0, 0};
    // Both helpers overwrite bytes that already exist, low byte first to match the II header, so
    // the file has to be grown before they are called.
    const auto put16 = [&](std::size_t at, uint32_t value) {
        file[at] = uint8_t(value);
        file[at + 1] = uint8_t(value >> 8);
    };
    const auto put32 = [&](std::size_t at, uint32_t value) {
        put16(at, value & 0xFFFF);
        put16(at + 2, value >> 16);
    };
    std::size_t link = 4; // where the next page's offset goes
    for (const auto& [size, color] : {std::pair{first, first_color}, std::pair{second, second_color}}) {
        const uint32_t width = uint32_t(size.cx);
        const uint32_t height = uint32_t(size.cy);
        const std::size_t pixels = file.size();
        for (uint32_t index = 0; index < width * height; ++index) {
            file.push_back(uint8_t(color >> 16));
            file.push_back(uint8_t(color >> 8));
            file.push_back(uint8_t(color));
        }
        const std::size_t bits = file.size();
        // Three 16-bit values take 6 bytes and don't fit an entry's 4-byte value field, so they
        // are stored here and the entry holds their offset.
        file.insert(file.end(), {8, 0, 8, 0, 8, 0});
        // A TIFF directory must start at an even offset.
        if (file.size() % 2)
            file.push_back(0);
        const std::size_t directory = file.size();
        // Fills in the header's offset for the first page and the first directory's last field for
        // the second. With a 2 x 2 first page the pixels start at 8, the bits at 20 and the
        // directory at 26, so the next link is at 26 + 2 + 9 * 12 = 136.
        put32(link, uint32_t(directory));
        const uint32_t entries[][3] = {{256, 4, width}, {257, 4, height}, {258, 3, uint32_t(bits)},
                                       {259, 3, 1},     {262, 3, 2},      {273, 4, uint32_t(pixels)},
                                       {277, 3, 3},     {278, 4, height}, {279, 4, width * height * 3}};
        // The zero fill also ends the chain: the last page's link is never patched and stays 0.
        file.resize(directory + 2 + std::size(entries) * 12 + 4, 0);
        put16(directory, uint32_t(std::size(entries)));
        for (std::size_t entry = 0; entry < std::size(entries); ++entry) {
            const std::size_t at = directory + 2 + entry * 12;
            put16(at, entries[entry][0]);
            put16(at + 2, entries[entry][1]);
            put32(at + 4, entries[entry][0] == 258 ? 3 : 1);
            if (entries[entry][1] == 3 && entries[entry][0] != 258)
                put16(at + 8, entries[entry][2]);
            else
                put32(at + 8, entries[entry][2]);
        }
        link = directory + 2 + std::size(entries) * 12;
    }
    const std::u16string path = Path(name);
    // The stream is a temporary, so the file is flushed and closed before the path is returned.
    std::ofstream(m_folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    return path;
}
