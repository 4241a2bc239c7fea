/*
 * Takes documents through loading, editing, composing, writing back and exporting, and checks the
 * records, pixels and files that result. A typical test fills a host record in a Media item and
 * loads it with SetDocumentData; it then reads the record after GetDocumentData, probes the
 * display, or loads the exported file again. The document writes into the record it was loaded
 * from, so inputs needed for comparison are copied first, and an item is declared before its
 * document so that it outlives it. The helpers below fill text and clip art records and compare
 * colours channel by channel.
 */
#include "DocumentFixture.h"

#include <pictureeditor/ImageLayer.h>
#include <pictureeditor/OffscreenOutput.h>
#include <pictureeditor/TextLayer.h>
#include <pictureeditor/TextRenderer.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

// Builds a text record on zeroed memory, so the copied caption and font name are already
// terminated. The colour's top byte, 0x64 or 100, is the opacity; the rest is the colour proper.
PictureTextRec TextRecord(std::u16string_view text, int kind = PELayerText)
{
    PictureTextRec record{};
    std::copy(text.begin(), text.end(), record.m_Caption);
    std::copy_n(u"DejaVu Sans", 11, record.m_Font.m_Name);
    record.m_Font.m_Size = 16;
    record.m_Font.m_Color = 0x640000FFu;
    record.m_TextType = kind;
    record.m_Rect = RectRec{0, 0, 1, 1};
    record.m_RectEx = RectRec{0, 0, 1, 1};
    return record;
}

// Leaves the record's rectangles at zero; tests that load a placed clip fill them in afterwards.
// alpha is a percentage, so 50 mixes the picture half and half with what is below it.
ClipArtRec ClipRecord(const std::u16string& path, int alpha = 100)
{
    ClipArtRec record{};
    std::copy(path.begin(), path.end(), record.m_Image);
    record.m_Alpha = alpha;
    return record;
}

// Compares the four bytes separately, because a plain difference would mislead: 0x0100 and 0x00FF
// differ by 1 as numbers but by 1 and 255 as channels.
void ExpectNear(uint32_t actual, uint32_t expected, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8)
        EXPECT_NEAR(int((actual >> shift) & 0xFF), int((expected >> shift) & 0xFF), tolerance)
            << std::hex << "0x" << actual << " against 0x" << expected;
}

} // namespace

TEST(CDocumentData, ShrinksLargePicturesOnce)
{
    struct Case {
        int width;
        int height;
        SIZE expected;
    };
    // The factor is the smaller of 1024 / width and 768 / height, and the results are cut to whole
    // pixels: 1025 x 100 gives 99.9 and so 99 rows. 1000 x 2000 is limited by its height, 768 /
    // 2000 = 0.384. Pictures that already fit are not enlarged.
    const Case cases[] = {{2000, 1000, {1024, 512}},
                          {1000, 2000, {384, 768}},
                          {1024, 768, {1024, 768}},
                          {1025, 100, {1024, 99}},
                          {10, 10, {10, 10}}};
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.width) + " x " + std::to_string(test.height));
        const SIZE shrunk = ShrunkSize(test.width, test.height);
        EXPECT_EQ(shrunk.cx, test.expected.cx);
        EXPECT_EQ(shrunk.cy, test.expected.cy);
    }

    DocumentFixture files;
    // The same shrink seen through a document: 2000 x 1000 becomes its 1024 x 512 source, and the
    // write-back puts that size, not the file's, into the host's record.
    const std::u16string photo = files.SavePicture("large.png", 2000, 1000, 0xFF808080u);
    DocumentFixture::Media item(kMediaPicture);
    CDocumentData document;
    ASSERT_TRUE(document.SetDocumentData(&item.media, photo.c_str(), 0));
    EXPECT_EQ(document.SourceWidth(), 1024);
    EXPECT_EQ(document.SourceHeight(), 512);
    document.GetDocumentData();
    EXPECT_EQ(item.media.m_Width, 1024) << "the shrunk size is reported";
    EXPECT_EQ(item.media.m_Height, 512);
}

// Loads and writes back without editing, so the records should come out as they went in. That
// holds only if the turn into document coordinates on loading and the turn back on writing undo
// each other for each rotation.
TEST(CDocumentData, LayerRectanglesAndCropSurviveEachRotation)
{
    DocumentFixture files;
    const std::u16string clip = files.SavePicture("clip.png", 10, 10, 0xFFFF0000u);
    for (const int rotation : {0, 90, 180, 270}) {
        SCOPED_TRACE(rotation);
        // The file given to the document is already turned; the records describe the unrotated 300 x 200 picture.
        const bool quarter = rotation == 90 || rotation == 270;
        // A quarter turn swaps the sides, so the file is 200 x 300 for a 300 x 200 picture. The
        // same file name is written again in each pass.
        const std::u16string photo = files.SavePicture("photo.png", quarter ? 200 : 300, quarter ? 300 : 200, ~0u);
        DocumentFixture::Media item(kMediaPicture);
        item.picture.m_Rotation = rotation;
        item.picture.m_Cut = RectRec{0.1f, 0.05f, 0.8f, 0.7f};
        item.clipItems[0] = ClipRecord(clip);
        // In these records the last two members hold a second corner: m_Rect runs from top-left to
        // top-right and m_RectEx from bottom-left to bottom-right. On 300 x 200 this layer spans x
        // 60 to 180 and y 60 to 140.
        item.clipItems[0].m_Rect = RectRec{0.2f, 0.3f, 0.6f, 0.3f};
        item.clipItems[0].m_RectEx = RectRec{0.2f, 0.7f, 0.6f, 0.7f};
        item.textItems[0] = TextRecord(u"Turned");
        item.textItems[0].m_Rect = RectRec{0.5f, 0.1f, 0.9f, 0.1f};
        item.textItems[0].m_RectEx = RectRec{0.5f, 0.4f, 0.9f, 0.4f};
        item.clips.m_Count = 1;
        item.texts.m_Count = 1;
        // Copies are needed because GetDocumentData writes its results into the same items.
        const ClipArtRec clip_in = item.clipItems[0];
        const PictureTextRec text_in = item.textItems[0];

        CDocumentData document;
        ASSERT_TRUE(document.SetDocumentData(&item.media, photo.c_str(), 0));
        ASSERT_EQ(document.LayerCount(), 2);
        document.GetDocumentData();
        ASSERT_EQ(item.clips.m_Count, 1u);
        ASSERT_EQ(item.texts.m_Count, 1u);
        // Within a pixel of the unrotated picture.
        const float x_pixel = 1.0f / 300;
        const float y_pixel = 1.0f / 200;
        const auto expect_rect = [&](const RectRec& actual, const RectRec& expected) {
            EXPECT_NEAR(actual.m_X, expected.m_X, x_pixel);
            EXPECT_NEAR(actual.m_Y, expected.m_Y, y_pixel);
            EXPECT_NEAR(actual.m_Width, expected.m_Width, x_pixel);
            EXPECT_NEAR(actual.m_Height, expected.m_Height, y_pixel);
        };
        expect_rect(item.clipItems[0].m_Rect, clip_in.m_Rect);
        expect_rect(item.clipItems[0].m_RectEx, clip_in.m_RectEx);
        expect_rect(item.textItems[0].m_Rect, text_in.m_Rect);
        expect_rect(item.textItems[0].m_RectEx, text_in.m_RectEx);
        EXPECT_NEAR(item.picture.m_Cut.m_X, 0.1f, 1e-5);
        EXPECT_NEAR(item.picture.m_Cut.m_Y, 0.05f, 1e-5);
        EXPECT_NEAR(item.picture.m_Cut.m_Width, 0.8f, 1e-5);
        EXPECT_NEAR(item.picture.m_Cut.m_Height, 0.7f, 1e-5);
        // The cropped width is measured in the turned document: 300 x 0.8 = 240 when upright, but
        // 200 x 0.7 = 140 after a quarter turn, where the crop's height fraction runs across.
        EXPECT_EQ(item.media.m_Width, int((quarter ? 200 : 300) * (quarter ? 0.7f : 0.8f)));
    }
}

// Exports one half-opaque red clip over a blue canvas, with and without a mask, and reads the
// saved pixels back. The probes cover bare background in both halves of the mask and a point on
// the clip.
TEST(CDocumentData, ComposesLayersFrameAndMaskIntoTheExport)
{
    DocumentFixture files;
    const std::u16string clip = files.SavePicture("red.png", 10, 10, 0xFFFF0000u);
    // Left half cut out (transparent), right half kept.
    const Picture mask_picture = NewPicture();
    DISetContent(mask_picture.get(), 60, 50, 32);
    DIFillColor32Ex(mask_picture.get(), 0xFFFFFFFFu, 30, 0, 30, 50);
    const std::u16string mask = files.Path("mask.png");
    ASSERT_TRUE(DISaveEx(mask_picture.get(), mask.c_str(), u"image/png"));

    for (const bool masked : {false, true}) {
        SCOPED_TRACE(masked ? "with the mask" : "without a mask");
        DocumentFixture::Media item(kMediaColor);
        item.media.m_Width = 60;
        item.media.m_Height = 50;
        item.color.m_Color1 = 0xFF0000FFu;
        if (masked)
            std::copy(mask.begin(), mask.end(), item.info.m_MaskPath);
        CDocumentData document;
        ASSERT_TRUE(document.SetDocumentData(&item.media, nullptr, 0));
        // The alpha of 50 is what makes the clip show its background, so the probe at (25, 25)
        // tells which background was below it.
        const ClipArtRec record = ClipRecord(clip, 50);
        ASSERT_EQ(document.AddLayer(PELayerClipArt, &record, true), 0);
        const std::u16string output = files.Path(masked ? "masked.jpg" : "plain.jpg");
        ASSERT_TRUE(document.ExportPictureFile(output.c_str()));
        const Picture exported = NewPicture();
        ASSERT_TRUE(DILoadImage32B(exported.get(), output.c_str())) << "PNG data under a .jpg name";
        ASSERT_EQ(DIGetWidth(exported.get()), 60);
        if (masked) {
            // x 5 is in the half that the mask cuts out, and the export shows white there; x 55 is
            // in the half it keeps, which stays blue.
            ExpectNear(DocumentFixture::PixelAt(exported.get(), 5, 5), 0xFFFFFFFFu, 0);
            ExpectNear(DocumentFixture::PixelAt(exported.get(), 55, 45), 0xFF0000FFu, 1);
            // This point is also in the cut half, yet the clip is still visible: half red over
            // white is FF7F7F. The mask therefore removes the canvas, not the layers above it.
            ExpectNear(DocumentFixture::PixelAt(exported.get(), 25, 25), 0xFFFF7F7Fu, 1);
        } else {
            ExpectNear(DocumentFixture::PixelAt(exported.get(), 5, 5), 0xFF0000FFu, 0);
            // Without the mask the same half red lies over blue, which gives 80 for red and 7F for
            // blue.
            ExpectNear(DocumentFixture::PixelAt(exported.get(), 25, 25), 0xFF80007Fu, 1);
        }
    }
}

// Composing with a current layer goes through caches, and the result has to look like the picture
// composed before any selection. Making each of the three layers current in turn covers a lowest,
// a middle and a top layer.
TEST(CDocumentData, SelectingALayerLeavesTheDisplay)
{
    DocumentFixture files;
    const std::u16string clip = files.SavePicture("green.png", 30, 20, 0xC000FF00u);
    DocumentFixture::Media item(kMediaBlank);
    item.media.m_Width = 120;
    item.media.m_Height = 90;
    CDocumentData document;
    ASSERT_TRUE(document.SetDocumentData(&item.media, nullptr, 0));
    const ClipArtRec record = ClipRecord(clip, 70);
    const PictureTextRec text = TextRecord(u"Over");
    document.AddLayer(PELayerClipArt, &record, false);
    document.AddLayer(PELayerText, &text, false);
    document.AddLayer(PELayerClipArt, &record, true);
    // Samples one pixel in three both ways, 40 x 30 = 1200 values, which is enough to cross all
    // three layers without reading the whole display.
    const auto pixels = [&] {
        std::vector<uint32_t> all;
        for (int y = 0; y < 90; y += 3)
            for (int x = 0; x < 120; x += 3)
                all.push_back(DocumentFixture::PixelAt(document.Display(), x, y));
        return all;
    };
    const std::vector<uint32_t> unselected = pixels();
    for (int current = 0; current < 3; ++current) {
        SCOPED_TRACE(current);
        document.SetCurrentLayer(current);
        // The caches belong to the current layer, so they are rebuilt between selecting it and
        // composing.
        document.RebuildCaches();
        document.Compose();
        const std::vector<uint32_t> selected = pixels();
        ASSERT_EQ(selected.size(), unselected.size());
        // Blending the layers above into their cache first rounds once more: within one level.
        for (std::size_t index = 0; index < selected.size(); ++index)
            ExpectNear(selected[index], unselected[index], 1);
    }
}

TEST(CDocumentData, AddsLayersByKind)
{
    DocumentFixture::Media item(kMediaBlank);
    item.media.m_Width = 200;
    item.media.m_Height = 100;
    CDocumentData document;
    ASSERT_TRUE(document.SetDocumentData(&item.media, nullptr, 0));
    const PictureTextRec text = TextRecord(u"Kind");
    // These numbers lie between and outside the kinds that AddLayer takes. It answers with -1 and
    // the count stays 0, so a refused kind leaves no empty layer behind.
    for (const int kind : {3, 4, 9, -1}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(document.AddLayer(kind, &text, true), -1);
        EXPECT_EQ(document.LayerCount(), 0);
    }
    // A valid kind without a record is refused in the same way.
    EXPECT_EQ(document.AddLayer(PELayerText, nullptr, true), -1);

    // Static because the replacement has to convert to a plain function pointer, and a lambda that
    // captures a local counter cannot.
    static int s_artDraws = 0;
    const TextRendererCalls saved = TextRenderer();
    // Counts the call and then passes it to the real renderer, so the layer is still drawn as
    // usual.
    TextRenderer().DrawArtTextImage = [](HDIIMAGE image, const ArtTextBlock* block) {
        ++s_artDraws;
        return DrawArtTextImage(image, block);
    };
    EXPECT_EQ(document.AddLayer(PELayerArtText, &text, true), 0);
    // The table is shared by the whole process, so it is put back before anything else is drawn;
    // otherwise later drawing would be counted too.
    TextRenderer() = saved;
    EXPECT_EQ(s_artDraws, 2) << "once as measured, once with its style";

    // A text layer sits at the crop offset plus 20, 20 with the size its text measures.
    EXPECT_EQ(document.AddLayer(PELayerDateTaken, &text, true), 1);
    const BaseLayer& layer = *document.Layer(1);
    EXPECT_EQ(layer.Box().left, 20);
    EXPECT_EQ(layer.Box().top, 20);
    // Measures the same block the layer was built from, so the expected size follows the fonts
    // installed on the machine instead of being a fixed number.
    const SIZE measured = MeasureText(BlockFromRecord(text));
    EXPECT_EQ(layer.Box().width, measured.cx);
    EXPECT_EQ(DIGetWidth(layer.GetPicture()), measured.cx) << "the drawing fills the measured box";
    EXPECT_EQ(layer.GetOpacity(), 100) << "the colour's top byte";
}

TEST(CDocumentData, WritesOnlyWhatTheHostsListsHold)
{
    DocumentFixture::Media item(kMediaBlank);
    item.media.m_Width = 200;
    item.media.m_Height = 100;
    CDocumentData document;
    ASSERT_TRUE(document.SetDocumentData(&item.media, nullptr, 0));
    const PictureTextRec text = TextRecord(u"n");
    // One layer more than the 64 records the host's list will claim to hold.
    for (int index = 0; index < 65; ++index)
        document.AddLayer(PELayerText, &text, false);
    // The count is set only after loading, because a list with items at load time would have been
    // turned into layers. From here it tells the document how many records it may fill.
    item.texts.m_Count = 64;
    document.GetDocumentData();
    EXPECT_EQ(item.texts.m_Count, 64u);
    // The document has no clip art, so the count of that list stays 0 whatever the text list
    // holds.
    EXPECT_EQ(item.clips.m_Count, 0u);
    // The last record the list holds is filled in completely, with the caption and with the
    // opacity in the top byte of its colour; the 65th layer is left out.
    EXPECT_EQ(std::u16string(item.textItems[63].m_Caption), u"n");
    EXPECT_EQ(item.textItems[63].m_Font.m_Color >> 24, 100u);

    // Without a frame info nothing of the layers is written.
    item.media.m_FrameInfo = nullptr;
    CDocumentData bare;
    ASSERT_TRUE(bare.SetDocumentData(&item.media, nullptr, 0));
    bare.AddLayer(PELayerText, &text, false);
    // The call still returns the host's record, so a missing frame info is not treated as an
    // error.
    EXPECT_EQ(bare.GetDocumentData(), &item.media);
}

TEST(CDocumentData, KeepsALongClipArtPathWhole)
{
    DocumentFixture files;
    std::string name = "clip";
    // Grows the name one character at a time until the whole path, temporary folder included, is
    // exactly 200 characters, however long the folder's own name is. This needs a folder path
    // short enough to leave room.
    while (files.Path(name + ".png").size() < 200)
        name += "x";
    const std::u16string clip = files.SavePicture(name + ".png", 8, 8, 0xFF00FF00u);
    ASSERT_EQ(clip.size(), 200u);
    DocumentFixture::Media item(kMediaBlank);
    item.media.m_Width = 50;
    item.media.m_Height = 50;
    item.clipItems[0] = ClipRecord(clip, 60);
    // On a 50-pixel canvas, 0.1 and 0.26 are pixels 5 and 13. The layer covers both ends, which
    // gives the width of 9 expected below for an 8-pixel picture.
    item.clipItems[0].m_Rect = RectRec{0.1f, 0.1f, 0.26f, 0.1f};
    item.clipItems[0].m_RectEx = RectRec{0.1f, 0.26f, 0.26f, 0.26f};
    item.clips.m_Count = 1;
    CDocumentData document;
    ASSERT_TRUE(document.SetDocumentData(&item.media, nullptr, 0));
    ASSERT_EQ(document.LayerCount(), 1);
    EXPECT_EQ(DIGetWidth(document.Layer(0)->GetPicture()), 9) << "the picture loaded from the long path";
    document.GetDocumentData();
    // The write-back has to return the path at full length too, since the host would use it to
    // load the clip again.
    EXPECT_EQ(std::u16string(item.clipItems[0].m_Image), clip);
    EXPECT_EQ(item.clipItems[0].m_Alpha, 60);
}

// If loading fails, GetDocumentData must hand the host's record back unchanged; writing the empty
// document's state would erase the layers and crop the user had stored.
TEST(CDocumentData, AnUnloadablePictureKeepsTheRecord)
{
    DocumentFixture files;
    const std::u16string broken = files.Path("broken.jpg");
    // The file exists but holds plain text, so it is the decoding that fails and not the opening.
    std::ofstream(std::filesystem::path(std::string(broken.begin(), broken.end()))) << "no picture";
    const std::u16string clip = files.SavePicture("clip.png", 8, 8, 0xFF00FF00u);
    DocumentFixture::Media item(kMediaPicture);
    item.picture.m_Cut = RectRec{0.25f, 0.25f, 0.5f, 0.5f};
    // This size matches no picture in the test, so a size written by mistake would show up in the
    // comparison.
    item.media.m_Width = 123;
    item.media.m_Height = 45;
    item.clipItems[0] = ClipRecord(clip);
    item.clips.m_Count = 1;
    item.textItems[0] = TextRecord(u"Kept");
    item.texts.m_Count = 1;
    const std::u16string frame = files.Path("frame.png");
    std::copy(frame.begin(), frame.end(), item.info.m_FramePath);
    // Snapshots from before the load, so changes made by SetDocumentData count as well as those
    // made by GetDocumentData.
    const MediaRec media_before = item.media;
    const PictureParameterRec picture_before = item.picture;
    const FrameInfoRec info_before = item.info;

    CDocumentData document;
    EXPECT_FALSE(document.SetDocumentData(&item.media, broken.c_str(), 0));
    EXPECT_FALSE(document.Loaded());
    EXPECT_EQ(document.GetDocumentData(), &item.media);
    EXPECT_EQ(std::memcmp(&item.media, &media_before, sizeof item.media), 0);
    EXPECT_EQ(std::memcmp(&item.picture, &picture_before, sizeof item.picture), 0);
    EXPECT_EQ(std::memcmp(&item.info, &info_before, sizeof item.info), 0);
    // The frame info holds only pointers to the lists, so comparing its bytes says nothing about
    // their contents; the counts and a caption are checked separately.
    EXPECT_EQ(item.clips.m_Count, 1u);
    EXPECT_EQ(item.texts.m_Count, 1u);
    EXPECT_EQ(std::u16string(item.textItems[0].m_Caption), u"Kept");
}

// Goes through the type numbers 0 to 13 and ties three results together: whether the record loads,
// whether the export reports success and whether a file appears.
TEST(CDocumentData, ExportsByMediaType)
{
    DocumentFixture files;
    for (int type = 0; type <= 13; ++type) {
        SCOPED_TRACE(type);
        DocumentFixture::Media item(type);
        item.media.m_Width = 40;
        item.media.m_Height = 30;
        CDocumentData document;
        const std::u16string photo = files.SavePicture("photo.png", 40, 30, 0xFF336699u);
        const bool loads = type == 0 || type == 1 || type >= 10;
        EXPECT_EQ(document.SetDocumentData(&item.media, photo.c_str(), 0), loads);
        // Each type has its own output name, so a file left by an earlier pass cannot pass for a
        // new one.
        const std::u16string output = files.Path("out" + std::to_string(type) + ".jpg");
        // Types that do not load still report success, although nothing is written for them; a
        // caller that needs the file has to look for it.
        EXPECT_TRUE(document.ExportPictureFile(output.c_str()));
        const bool written = type == 0 || type == 1 || type >= 10;
        EXPECT_EQ(std::filesystem::exists(std::string(output.begin(), output.end())), written);
    }

    // A folder standing where the picture goes: the export fails.
    DocumentFixture::Media item(kMediaColor);
    item.media.m_Width = 40;
    item.media.m_Height = 30;
    CDocumentData document;
    ASSERT_TRUE(document.SetDocumentData(&item.media, nullptr, 0));
    const std::u16string folder = files.Path("taken.jpg");
    // The output name is occupied by a directory, so the document loads normally and only the
    // saving fails.
    std::filesystem::create_directory(std::string(folder.begin(), folder.end()));
    EXPECT_FALSE(document.ExportPictureFile(folder.c_str()));
}

// OutputPictureFile returns 1 and writes a file when there is something to render, and otherwise
// returns 0 and leaves no file. The table varies one reason at a time.
TEST(CDocumentData, OffscreenOutputOnlyWhenSomethingChanges)
{
    DocumentFixture files;
    const std::u16string photo = files.SavePicture("photo.png", 64, 48, 0xFF204080u);
    struct Case {
        const char* name;
        bool frameInfo;
        bool captionList;
        bool loadable;
        float cropX;
        int expected;
    };
    // A caption list counts by being present, even with no items, while a photo without lists or a
    // crop is skipped. For the crop case, x 0.5 leaves a width of 1 - 0.5 = 0.5. An unloadable
    // picture gives 0 although its caption list is set.
    const Case cases[] = {
        {"plain photo without frame info", false, false, true, 0, 0},
        {"plain photo with empty lists unset", true, false, true, 0, 0},
        {"caption list set, count 0", true, true, true, 0, 1},
        {"cropped photo", false, false, true, 0.5f, 1},
        {"unloadable picture", true, true, false, 0, 0},
    };
    int index = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        DocumentFixture::Media item(kMediaPicture);
        item.picture.m_Cut.m_X = test.cropX;
        item.picture.m_Cut.m_Width = 1 - test.cropX;
        if (!test.frameInfo)
            item.media.m_FrameInfo = nullptr;
        // The clip art list is removed in all cases, so the caption list is the only one that can
        // cause a render.
        item.info.m_Clips = nullptr;
        if (!test.captionList)
            item.info.m_Texts = nullptr;
        const std::u16string source = test.loadable ? photo : files.Path("missing.png");
        // The running number gives each case its own file, so the existence check sees only what
        // that case wrote.
        const std::u16string output = files.Path("render" + std::to_string(index++) + ".jpg");
        EXPECT_EQ(OutputPictureFile(&item.media, source.c_str(), output.c_str(), 0), test.expected);
        EXPECT_EQ(std::filesystem::exists(std::string(output.begin(), output.end())), test.expected == 1);
    }
}

// Loads the same JPEG with the default decode and with the full-size one. Both have to arrive at
// the same size and nearly the same pixels, and the off-screen render has to match the full-size
// document exactly.
TEST(CDocumentData, OnlyTheEditorsDocumentDecodesAPhotoReduced)
{
    DocumentFixture files;
    // A camera-sized JPEG with detail: stripes of many colours.
    const Picture photo = NewPicture();
    ASSERT_TRUE(DISetContent(photo.get(), 2400, 1800, 32));
    // The shift clears the top byte of the product, so the mask that is or-ed in makes each stripe
    // opaque while the lower bytes vary its colour.
    for (int y = 0; y < 1800; y += 30)
        DIFillColor32Ex(photo.get(), 0xFF000000u | (uint32_t(y) * 2654435761u >> 8), 0, y, -1, 30);
    const std::u16string path = files.Path("photo.jpg");
    ASSERT_TRUE(DISaveEx(photo.get(), path.c_str(), u"image/jpeg"));

    DocumentFixture::Media edited(kMediaPicture);
    CDocumentData editor;
    ASSERT_TRUE(editor.SetDocumentData(&edited.media, path.c_str(), 0));
    DocumentFixture::Media rendered(kMediaPicture);
    CDocumentData full(PhotoDecode::FullSize);
    ASSERT_TRUE(full.SetDocumentData(&rendered.media, path.c_str(), 0));
    // 1024 / 2400 and 768 / 1800 are the same ratio, so both limits are met exactly and the two
    // sources can be compared pixel by pixel.
    ASSERT_EQ(editor.SourceWidth(), 1024);
    ASSERT_EQ(editor.SourceHeight(), 768);
    ASSERT_EQ(full.SourceWidth(), 1024);
    ASSERT_EQ(full.SourceHeight(), 768);
    // A 30-row stripe is 12.8 rows high after the shrink, so rows 5, 300 and 760 fall well inside
    // stripes 0, 23 and 59. Edges, where the two ways of scaling differ more, are avoided, and 4
    // levels of tolerance are enough.
    for (const POINT point : {POINT{5, 5}, POINT{512, 300}, POINT{1000, 760}})
        ExpectNear(DocumentFixture::PixelAt(editor.Display(), int(point.x), int(point.y)),
                   DocumentFixture::PixelAt(full.Display(), int(point.x), int(point.y)), 4);

    // The off-screen render is made from the whole decode: it writes what a full-size document exports.
    const std::u16string exported = files.Path("exported.jpg");
    const std::u16string output = files.Path("output.jpg");
    ASSERT_TRUE(full.ExportPictureFile(exported.c_str()));
    ASSERT_EQ(OutputPictureFile(&rendered.media, path.c_str(), output.c_str(), 0), 1);
    // Reads the whole file in binary mode, so the comparison covers the encoded bytes and not just
    // the decoded pixels.
    const auto bytes = [](const std::u16string& name) {
        std::ifstream file(std::string(name.begin(), name.end()), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    // Two unreadable files would compare as equal, so this first makes sure that there is content.
    EXPECT_FALSE(bytes(output).empty());
    EXPECT_EQ(bytes(output), bytes(exported));
}

TEST(CDocumentData, RotateRefusesUnknownTypesWithoutOpening)
{
    DocumentFixture files;
    const std::u16string photo = files.SavePicture("wide.png", 40, 20, 0xFF204080u);
    const std::u16string output = files.Path("turned.jpg");
    // Type 8 gives 0 for a missing source as well as for the good one on the next line, so the
    // refusal does not depend on the source.
    EXPECT_EQ(RotatePictureFile(files.Path("missing.png").c_str(), output.c_str(), 0, 8), 0);
    EXPECT_EQ(RotatePictureFile(photo.c_str(), output.c_str(), 0, 8), 0);
    // Type 1 is a quarter turn: the 40 x 20 picture is read back as 20 x 40.
    ASSERT_EQ(RotatePictureFile(photo.c_str(), output.c_str(), 0, 1), 1);
    const Picture turned = NewPicture();
    ASSERT_TRUE(DILoadImage32B(turned.get(), output.c_str()));
    EXPECT_EQ(DIGetWidth(turned.get()), 20);
    EXPECT_EQ(DIGetHeight(turned.get()), 40);
    const std::u16string folder = files.Path("folder.jpg");
    std::filesystem::create_directory(std::string(folder.begin(), folder.end()));
    EXPECT_EQ(RotatePictureFile(photo.c_str(), folder.c_str(), 0, 1), 0) << "a failed save is reported";
}

TEST(CDocumentData, ALaterPageIsLoadedWholeAndKeepsItsLayers)
{
    DocumentFixture files;
    // The two pages differ in both size and colour, so the checks below can tell which of them was
    // loaded.
    const std::u16string pages = files.SaveTwoPageTiff("pages.tif", {40, 30}, 0xFF0000, {64, 48}, 0x00FF00);
    const std::u16string clip = files.SavePicture("clip.png", 8, 8, 0xFF0000FFu);
    DocumentFixture::Media item(kMediaPicture);
    // The page number stands in the record and is also passed to SetDocumentData below; the two
    // agree here.
    item.picture.m_IndexFrame = 1;
    item.picture.m_Cut = RectRec{0, 0, 0.5f, 1};
    item.clipItems[0] = ClipRecord(clip);
    item.clipItems[0].m_Rect = RectRec{0.1f, 0.1f, 0.3f, 0.1f};
    item.clipItems[0].m_RectEx = RectRec{0.1f, 0.3f, 0.3f, 0.3f};
    item.clips.m_Count = 1;
    item.textItems[0] = TextRecord(u"Page two");
    item.texts.m_Count = 1;

    CDocumentData document;
    ASSERT_TRUE(document.SetDocumentData(&item.media, pages.c_str(), 1));
    EXPECT_EQ(document.SourceWidth(), 64);
    EXPECT_EQ(document.SourceHeight(), 48);
    // The crop keeps half of the page's 64 columns, so the document is 32 wide while the source
    // stays at 64.
    EXPECT_EQ(document.DocumentWidth(), 32) << "the crop applies";
    EXPECT_EQ(document.LayerCount(), 2);
    // Row 40 exists only on the second page, as the first has 30 rows, and it lies below the clip,
    // which ends at 0.3 of 48 rows.
    EXPECT_EQ(DocumentFixture::PixelAt(document.Display(), 1, 40), 0xFF00FF00u) << "the second page's pixels";
    document.GetDocumentData();
    EXPECT_EQ(item.clips.m_Count, 1u);
    EXPECT_EQ(item.texts.m_Count, 1u);
    EXPECT_EQ(std::u16string(item.textItems[0].m_Caption), u"Page two");
    // The crop is written back as a fraction of this page; a fraction worked out from the first
    // page's 40 columns would not be 0.5.
    EXPECT_FLOAT_EQ(item.picture.m_Cut.m_Width, 0.5f);

    // Rotating that page makes a JPEG of its size turned.
    const std::u16string turned = files.Path("turned.jpg");
    ASSERT_EQ(RotatePictureFile(pages.c_str(), turned.c_str(), 1, 1), 1);
    const Picture picture = NewPicture();
    ASSERT_TRUE(DILoadImage32B(picture.get(), turned.c_str()));
    EXPECT_EQ(DIGetWidth(picture.get()), 48);
    EXPECT_EQ(DIGetHeight(picture.get()), 64);
}

// Draws each gradient shape and probes it where the colours should be purest. The style number
// holds the shape above bit 0, and bit 0 swaps the first and last colours.
TEST(CDocumentData, ColourItemsAreDrawnByShape)
{
    constexpr uint32_t kRed = 0xFFFF0000u;
    constexpr uint32_t kGreen = 0xFF00FF00u;
    constexpr uint32_t kBlue = 0xFF0000FFu;
    struct Probe {
        int x;
        int y;
        uint32_t color;
    };
    struct Case {
        const char* name;
        int type;
        int style;
        std::vector<Probe> probes;
    };
    // 101 x 81 pixels; probes at the ends of each shape's line or at its centre and edge.
    const Case cases[] = {
        {"solid", kMediaColor, 0, {{0, 0, kRed}, {100, 80, kRed}}},
        {"horizontal", kMediaGradient2, 0 << 1, {{0, 40, kRed}, {100, 40, kGreen}}},
        {"vertical", kMediaGradient2, 1 << 1, {{50, 0, kRed}, {50, 80, kGreen}}},
        {"diagonal", kMediaGradient2, 2 << 1, {{0, 0, kRed}, {100, 80, kGreen}}},
        {"other diagonal", kMediaGradient2, 3 << 1, {{100, 0, kRed}, {0, 80, kGreen}}},
        {"circular", kMediaGradient2, 4 << 1, {{50, 40, kRed}, {0, 0, kGreen}}},
        {"rectangular", kMediaGradient2, 5 << 1, {{50, 40, kRed}, {0, 40, kGreen}}},
        {"horizontal swapped", kMediaGradient2, 0 << 1 | 1, {{0, 40, kGreen}, {100, 40, kRed}}},
        {"three horizontal", kMediaGradient3, 0 << 1, {{0, 40, kRed}, {50, 40, kGreen}, {100, 40, kBlue}}},
        {"three vertical swapped", kMediaGradient3, 1 << 1 | 1, {{50, 0, kBlue}, {50, 40, kGreen}, {50, 80, kRed}}},
        {"three circular", kMediaGradient3, 4 << 1, {{50, 40, kRed}, {0, 0, kBlue}}},
        {"three rectangular", kMediaGradient3, 5 << 1, {{50, 40, kRed}, {0, 40, kBlue}}},
        {"style 12 draws nothing", kMediaGradient2, 12, {{0, 0, 0}, {50, 40, 0}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        DocumentFixture::Media item(test.type);
        item.media.m_Width = 101;
        item.media.m_Height = 81;
        item.color = ColorRec{kRed, kGreen, kBlue, test.style};
        CDocumentData document;
        ASSERT_TRUE(document.SetDocumentData(&item.media, nullptr, 0));
        for (const Probe& probe : test.probes) {
            SCOPED_TRACE(std::to_string(probe.x) + ", " + std::to_string(probe.y));
            // The wide tolerance allows for end pixels that lie slightly inside the colour ramp;
            // the pure colours differ by 255 in a channel, so they are still told apart.
            ExpectNear(DocumentFixture::PixelAt(document.Source(), probe.x, probe.y), probe.color, 24);
        }
    }
}

// Runs two renders at the same time, each with its own record and output file, while both read the
// same photo. Captions are included so that the text renderer is used from both threads.
TEST(CDocumentData, OffscreenOutputOnTwoThreadsAtOnce)
{
    DocumentFixture files;
    const std::u16string photo = files.SavePicture("photo.png", 320, 240, 0xFF204080u);
    std::array<std::unique_ptr<DocumentFixture::Media>, 2> items;
    std::array<int, 2> results{};
    std::vector<std::thread> threads;
    for (std::size_t index = 0; index < 2; ++index) {
        // Held by pointer so that the records keep their addresses, which the threads use while
        // they run.
        items[index] = std::make_unique<DocumentFixture::Media>(kMediaPicture);
        items[index]->textItems[0] = TextRecord(u"Thread");
        items[index]->texts.m_Count = 1;
        items[index]->info.m_Clips = nullptr;
    }
    for (std::size_t index = 0; index < 2; ++index) {
        const std::u16string output = files.Path("thread" + std::to_string(index) + ".jpg");
        // index and output are copied because they end with the loop pass, while the thread goes
        // on; the other captures are declared outside and live until after the joins. Each thread
        // writes only its own place in results.
        threads.emplace_back([&, index, output] {
            results[index] = OutputPictureFile(&items[index]->media, photo.c_str(), output.c_str(), 0);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // The results are read only after both joins, when no thread is writing to them any more.
    EXPECT_EQ(results[0], 1);
    EXPECT_EQ(results[1], 1);
}

TEST(CDocumentData, RefusesBadCanvasSizesAndClampsBadCrops)
{
    struct Size {
        int width;
        int height;
        bool loads;
    };
    // Either side may run from 1 to 16384. The sizes at both limits load, while 16385, zero and a
    // negative width are refused.
    const Size sizes[] = {{0, 100, false}, {-5, 100, false}, {100, 16385, false}, {16384, 4, true}, {1, 1, true}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        DocumentFixture::Media item(kMediaBlank);
        item.media.m_Width = size.width;
        item.media.m_Height = size.height;
        CDocumentData document;
        EXPECT_EQ(document.SetDocumentData(&item.media, nullptr, 0), size.loads);
    }

    DocumentFixture files;
    const std::u16string photo = files.SavePicture("photo.png", 100, 80, 0xFF808080u);
    struct Crop {
        RectRec cut;
        CropRect expected;
    };
    // NaN is neither below nor above a limit, so ordinary range checks would let it through; it
    // has to be caught on its own.
    const float nan = std::nanf("");
    // A crop is repaired instead of refused. NaN gives the whole picture; x -3 becomes 0 and the
    // huge width 1; the height -1 becomes the 0.5 left below y 0.5. In the last case 0.25 + 0.9
    // passes the edge, so the size is cut to 0.75.
    const Crop crops[] = {
        {{nan, nan, nan, nan}, {0, 0, 1, 1}},
        {{-3, 0.5f, 1e30f, -1}, {0, 0.5f, 1, 0.5f}},
        {{0.25f, 0.25f, 0.9f, 0.9f}, {0.25f, 0.25f, 0.75f, 0.75f}},
    };
    for (const Crop& crop : crops) {
        DocumentFixture::Media item(kMediaPicture);
        item.picture.m_Cut = crop.cut;
        CDocumentData document;
        ASSERT_TRUE(document.SetDocumentData(&item.media, photo.c_str(), 0));
        EXPECT_FLOAT_EQ(document.Crop().x, crop.expected.x);
        EXPECT_FLOAT_EQ(document.Crop().y, crop.expected.y);
        EXPECT_FLOAT_EQ(document.Crop().width, crop.expected.width);
        EXPECT_FLOAT_EQ(document.Crop().height, crop.expected.height);
        // Whatever the input was, some width has to remain, as an empty document could not be
        // drawn.
        EXPECT_GT(document.DocumentWidth(), 0);
    }
}

// A layer's picture is the size of its box, so a long clip art or one stretched far would make a picture
// too large to draw; past 8192 pixels on its longer side it is drawn smaller, keeping its proportions.
TEST(CDocumentData, ClipArtOver8192PixelsIsDrawnSmaller)
{
    DocumentFixture files;
    struct Case {
        const char* name;
        int width; // the picture's
        int height;
        SIZE stretched; // the layer's box afterwards, {0, 0}: as loaded
        SIZE expected;
    };
    // 10000 x 20 is scaled by 0.8192, which turns 20 rows into 16.4 and so 16; 20 x 9000 keeps 18
    // of its 20 columns. The limit itself, 8192, is left alone. For stretched layers the box
    // counts, not the picture: 16384 x 100 is halved to 8192 x 50.
    const Case cases[] = {
        {"wide.png", 10000, 20, {0, 0}, {8192, 16}},
        {"tall.png", 20, 9000, {0, 0}, {18, 8192}},
        {"at the limit.png", 8192, 10, {0, 0}, {8192, 10}},
        {"stretched.png", 40, 20, {16384, 100}, {8192, 50}},
        {"stretched less.png", 40, 20, {8000, 100}, {8000, 100}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::u16string path = files.SavePicture(test.name, test.width, test.height, 0xFF20C040u);
        ImageLayer layer;
        // The layer is used without a document, so the limit is shown to be the layer's own work.
        layer.Load(ClipRecord(path), POINT{5, 5});
        // A zero width marks the cases that keep the size they were loaded with.
        if (test.stretched.cx)
            layer.SetCorners(RectangleCorners(POINT{5, 5}, test.stretched.cx, test.stretched.cy), true);
        HDIIMAGE picture = layer.GetPicture();
        EXPECT_EQ(DIGetWidth(picture), test.expected.cx);
        EXPECT_EQ(DIGetHeight(picture), test.expected.cy);
        // The centre pixel shows that the smaller picture was really drawn and not just created at
        // the right size.
        ExpectNear(DocumentFixture::PixelAt(picture, test.expected.cx / 2, test.expected.cy / 2), 0xFF20C040u, 2);
    }
}
