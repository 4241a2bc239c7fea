/*
 * Builds small albums for the composition tests, both on disk and in memory: pictures are computed
 * pixel by pixel and written first, then the records that name them are filled in. Both album
 * makers start from MakeProject, which supplies the Temp folder and a project with one unnamed
 * album, and then work on the body of that first album. Pictures of media items go into Temp and
 * are recorded by bare file name, while the ground and frame pictures lie in the root and are
 * recorded by full path.
 */
#include "CompositionFixture.h"

#include <engine/records/ProjectBuilder.h>
#include <outside/quorrel/CBitMapEx.h>
#include <platform/win32/Text.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

// A picture painted pixel by pixel and written as PNG (or JPEG when the name ends so).
template<typename Paint>
void WritePicture(const fs::path& file, int width, int height, Paint paint)
{
    CBitMapEx picture;
    if (picture.Instance(width, height, Gdiplus::PixelFormat32bppARGB) != Gdiplus::Ok)
        throw std::runtime_error("cannot make a picture of " + std::to_string(width) + "x" + std::to_string(height));
    for (int y = 0; y < height; ++y) {
        // Each row is found through the stride, not width * 4, because a bitmap row may be padded.
        // The size_t casts keep the product out of int arithmetic.
        auto* row = reinterpret_cast<uint32_t*>(picture.Bits() + size_t(y) * size_t(picture.Stride()));
        for (int x = 0; x < width; ++x)
            row[x] = paint(x, y);
    }
    const std::u16string path = ToUtf16(file.string());
    // The comparison is case-sensitive, so a name ending in ".JPG" would be written as PNG.
    const bool jpeg = file.extension() == ".jpg";
    if ((jpeg ? picture.SaveToJpegFile(path.c_str()) : picture.SaveToPngFile(path.c_str())) != Gdiplus::Ok)
        throw std::runtime_error("cannot write " + file.string());
}

DiskRec* MakeProject(const fs::path& root, int width, int height, int frame_rate)
{
    // Must come before the first WritePicture into Temp. It does nothing when the folder is
    // already there.
    fs::create_directories(root / "Temp");
    DiskRec* disk = NewProject(u"Fixture", {kOutAvi, 0, 0, width, height, frame_rate, 1}, ToUtf16(root.string()));
    AddAlbum(*disk, u"");
    return disk;
}

} // namespace

int FrameBorderOf(int width)
{
    // Width 320 gives 16. Below 40 the division yields 0 or 1, and the floor keeps the border at 2
    // pixels.
    return std::max(2, width / 20);
}

DiskRec* MakeFixtureAlbum(const fs::path& root, int width, int height)
{
    DiskRec* disk = MakeProject(root, width, height, 10);
    MpegRec& body = disk->m_Slides.m_Items[0]->m_Body;
    const fs::path temp = root / "Temp";

    WritePicture(temp / "a.png", width, height, [](int, int) { return kFixtureRed; });
    // The lower half adds 2 and the right half adds 1, matching the TL, TR, BL, BR order of the
    // colours. With an odd width of 5, columns 0 and 1 are left and 2 to 4 are right.
    WritePicture(temp / "b.png", width, height,
                 [=](int x, int y) { return kFixtureQuadrants[(y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0)]; });
    // The picture is only width / 2 wide, so width / 4 is its middle.
    WritePicture(temp / "d.png", width / 2, height / 2,
                 [=](int x, int) { return x < width / 4 ? 0xFF2060C0u : 0xFFE0A030u; });
    WritePicture(root / "ground.png", width, height,
                 [=](int, int y) { return y < height / 2 ? 0xFF204040u : 0xFF402040u; });
    const int border = FrameBorderOf(width);
    WritePicture(root / "frame.png", width, height, [=](int x, int y) {
        const bool edge = x < border || y < border || x >= width - border || y >= height - border;
        return edge ? kFixtureFrameBorder : 0u;
    });

    SetTransition(*AddPicture(body, u"a.png", width, height, 2 * kSecond), 1, kSecond);
    SetTransition(*AddPicture(body, u"b.png", width, height, 2 * kSecond), 2, kSecond);
    MediaRec* gradient = AddItem(body.m_Video.m_Media);
    gradient->m_Type = kMediaGradient2;
    gradient->m_Length = 2 * kSecond;
    gradient->m_Parameter = new ColorRec{0xFFFF8000u, 0xFF0040FFu, 0, 0};
    MediaRec* moving = AddPicture(body, u"d.png", width / 2, height / 2, 2 * kSecond);
    moving->m_Motion = 1;

    GroundList& grounds = EnsureList(body.m_Video.m_Grounds);
    GroundRec* colour = AddItem(grounds);
    colour->m_Type = 11;
    colour->m_Color.m_Color1 = kFixtureColorGround;
    GroundRec* picture = AddItem(grounds);
    picture->m_Type = 0;
    picture->m_Start = 3 * kSecond;
    CopyText(picture->m_File, ToUtf16((root / "ground.png").string()));

    FrameRec* frame = AddItem(EnsureList(body.m_Video.m_Frames));
    CopyText(frame->m_File, ToUtf16((root / "frame.png").string()));
    frame->m_Width = width;
    frame->m_Height = height;
    // Four items of 2 s and two transitions of 1 s add up to 10 s at most, so the frame lasts to
    // the end of the album.
    frame->m_Stop = 10 * kSecond;

    TextRec* boxed =
        AddCaption(body.m_Texts, u"Box", {0.0f, 0.0f, 0.25f, 0.25f}, 8.0f, kFixtureCaptionInk, 0, 15 * kSecond / 10);
    boxed->m_Emphasis = 1;
    // Equal to the caption's own length (15,000,000 units, 1.5 s), so no part of the caption is
    // without emphasis.
    boxed->m_EmphasisTime = 15 * kSecond / 10;
    AddCaption(body.m_Texts, u"Tovari", {0.25f, 0.6f, 0.5f, 0.25f}, 10.0f, kFixtureCaptionInk, kSecond / 2,
               9 * kSecond);
    return disk;
}

DiskRec* MakePhotoAlbum(const fs::path& root, int count, int width, int height)
{
    DiskRec* disk = MakeProject(root, width, height, 25);
    MpegRec& body = disk->m_Slides.m_Items[0]->m_Body;
    for (int i = 0; i < count; ++i) {
        const std::string name = "photo" + std::to_string(i) + ".jpg";
        // Red rises with x and is shifted by 20 per photo, so neighbouring photos differ; the mask
        // wraps it. For photo 3 at x = 1599 it is 254 + 60 = 314, which becomes 58. Green stops at
        // 254 and needs no mask.
        WritePicture(root / "Temp" / name, 1600, 1200, [i](int x, int y) {
            return 0xFF000000u | uint32_t((x * 255 / 1600 + i * 20) & 0xFF) << 16 | uint32_t(y * 255 / 1200) << 8 |
                   uint32_t(((x ^ y) >> 3) & 0xFF);
        });
        MediaRec* media = AddPicture(body, ToUtf16(name), 1600, 1200, 3 * kSecond);
        SetTransition(*media, 1, kSecond);
        media->m_Motion = i % 2;
    }
    return disk;
}
