// Pictures and records for document tests, made at test time in a folder of their own.
#pragma once

#include <pictureeditor/CDocumentData.h>

#include <outside/kximageproc/Picture.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class DocumentFixture {
public:
    DocumentFixture();
    ~DocumentFixture();

    // A PNG of one colour; returns its path.
    std::u16string SavePicture(const std::string& name, int width, int height, uint32_t color);
    std::u16string Path(const std::string& name) const;
    // An uncompressed RGB TIFF of two pages, each of one colour (0xRRGGBB).
    std::u16string SaveTwoPageTiff(const std::string& name, SIZE first, uint32_t first_color, SIZE second,
                                   uint32_t second_color);

    // A media record with a frame info whose two lists have `room` items each, counts 0.
    struct Media {
        MediaRec media{};
        PictureParameterRec picture{};
        ColorRec color{};
        FrameInfoRec info{};
        PictureTextList texts{};
        ClipList clips{};
        std::vector<PictureTextRec> textItems;
        std::vector<ClipArtRec> clipItems;
        explicit Media(int type, UINT room = 64);
        Media(const Media&) = delete;
        Media& operator=(const Media&) = delete;
    };

    static uint32_t PixelAt(HDIIMAGE image, int x, int y);

private:
    std::filesystem::path m_folder;
};

std::u16string U16(const std::string& text);
