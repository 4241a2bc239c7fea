// The media import through the main window: sorting, pictures, pages and frames, clips, music and its fades,
// the album's limit and thumbnail, the batch loops' messages and the files the import writes.
#include "ImportFixture.h"

#include <gui/app/dialogs/CommParent.h>
#include <gui/app/main/ImportRules.h>
#include <gui/widgets/TRzBmpButton.h>
#include <platform/testing/ScopedEnvironment.h>
#include <platform/vcl/SysUtils.h>
#include <platform/vcl/TPopupMenu.h>
#include <resources/TextIds.h>

#include <algorithm>
#include <fstream>
#include <iterator>

using namespace import_testing;

namespace {

// Lengths and times are counted in units of 100 nanoseconds, ten million to the second.
constexpr int64_t kSecond = 10'000'000;

// The frame count comes in through a callback, so the rule can be tested with paths for which no
// file exists.
TEST(ImportRules, SortsByTheExtensionInAnyCaseAndAGifByItsFrames)
{
    struct Case {
        const char16_t* path;
        unsigned gifFrames;
        bool picture;
    };
    // The last extension decides, so "photo.jpg.avi" is not a picture. A GIF is one with a single
    // frame, and with two it counts as a clip. For the other rows the frame count is never read.
    const Case cases[] = {
        {u"/a/PHOTO.JPG", 0, true},    {u"/a/scan.TIFF", 0, true}, {u"/a/p.jfif", 0, true},
        {u"/a/p.png", 0, true},        {u"/a/still.gif", 1, true}, {u"/a/anim.GIF", 2, false},
        {u"/a/noextension", 0, false}, {u"/a/song.mp3", 0, false}, {u"/a/photo.jpg.avi", 0, false},
        {u"/a/clip.MPG", 0, false},    {u"/a/x.j", 0, true}, // a plain search finds ".j" in "*.jpg"
    };
    for (const Case& c : cases) {
        // Set by the callback, to show whether the rule asked for the frames at all.
        bool asked = false;
        const bool picture = IsPictureFile(c.path, [&] {
            asked = true;
            return c.gifFrames;
        });
        EXPECT_EQ(picture, c.picture) << ToUtf8(c.path);
        // Only a ".gif" is opened to count its frames.
        EXPECT_EQ(asked, LowerCase(ExtractFileExt(c.path)) == u".gif") << ToUtf8(c.path);
    }
}

TEST(ImportRules, FadesAlbumThumbnailSizesAndClipThumbnailNames)
{
    // The limit is strict: exactly 6 s gives no fade, and one unit more gives 3 s. Two fades of 3
    // s therefore always fit into the music without overlapping.
    EXPECT_EQ(MusicFadeLength(5 * kSecond), 0);
    EXPECT_EQ(MusicFadeLength(6 * kSecond), 0);
    EXPECT_EQ(MusicFadeLength(6 * kSecond + 1), 3 * kSecond);
    struct Size {
        int width, height, thumbWidth, thumbHeight;
    };
    // A picture at least as wide as high gets a width of 128: 1600 x 1200 is scaled by 0.08 to 128
    // x 96. A higher one gets a height of 96: 1200 * 96 / 1600 = 72. The square counts as wide, so
    // its thumbnail is 128 high, more than 96.
    for (const Size s :
         {Size{1600, 1200, 128, 96}, Size{1200, 1600, 72, 96}, Size{500, 500, 128, 128}, Size{4000, 1000, 128, 32}}) {
        int width = 0;
        int height = 0;
        AlbumThumbnailSize(s.width, s.height, width, height);
        EXPECT_EQ(width, s.thumbWidth) << s.width << " x " << s.height;
        EXPECT_EQ(height, s.thumbHeight) << s.width << " x " << s.height;
    }
    std::set<std::u16string> taken;
    // Holds the set by reference, so the names put into it further down are seen by the later
    // calls.
    const auto takenByOther = [&taken](const std::u16string& name) { return taken.count(name) > 0; };
    EXPECT_EQ(ClipThumbnailName(u"/cards/a/MVI_0001.AVI", false, takenByOther), u"MVI_0001_Thumbnail.jpg");
    // With the plain name and "_2" both taken, the next free number is 3. The number starts at 2
    // because the name without one counts as the first.
    taken = {u"MVI_0001_Thumbnail.jpg", u"MVI_0001_Thumbnail_2.jpg"};
    EXPECT_EQ(ClipThumbnailName(u"/cards/b/MVI_0001.AVI", false, takenByOther), u"MVI_0001_Thumbnail_3.jpg");
    // The second argument changes the extension to ".png", and that name is not in the set, so no
    // number is added.
    EXPECT_EQ(ClipThumbnailName(u"/cards/b/MVI_0001.AVI", true, takenByOther), u"MVI_0001_Thumbnail.png");
}

TEST_F(ImportTest, AShortClipBecomesAThreeSecondItemWithAThumbnailThatDecodes)
{
    const std::u16string clip = media.path("two seconds.avi");
    // The clip is 2 s long on purpose, below the 3 s that an item gets at least.
    ASSERT_TRUE(WriteClip(clip, "red", 2));
    form->AddMediaFiles({clip});
    // The message is built only when the check fails, that is when told has an entry, so front()
    // is not called on an empty list.
    EXPECT_TRUE(told.empty()) << ToUtf8(told.front());
    ASSERT_EQ(album()->MediaCount(), 1);
    const TMedia* item = album()->Medias(0);
    EXPECT_EQ(item->MediaType(), kMediaVideo);
    EXPECT_EQ(item->Length(), 3 * kSecond);
    EXPECT_EQ(item->VideoParameter()->MediaStart(), 0);
    // The item plays to 3 s although the file ends at 2 s; the sound checked below keeps its own
    // length of about 2 s.
    EXPECT_EQ(item->VideoParameter()->MediaStop(), 3 * kSecond);
    EXPECT_EQ(item->VideoParameter()->File(), clip);
    EXPECT_EQ(item->Caption(), u"two seconds.avi");
    EXPECT_EQ(item->Width(), 160);
    EXPECT_EQ(item->Height(), 120);
    EXPECT_EQ(item->Transition()->Time(), 2 * kSecond);
    EXPECT_EQ(item->Transition()->Tile(), 1);
    ASSERT_NE(item->VideoParameter()->VideoAudio(), nullptr) << "the clip's sound";
    // The encoded sound need not be exactly 2 s long, so a tenth of a second either way is
    // allowed.
    EXPECT_NEAR(double(item->VideoParameter()->VideoAudio()->Rec()->m_Length), 2.0 * kSecond, 0.1 * kSecond);
    EXPECT_EQ(item->File(), u"two seconds_Thumbnail.jpg");
    // The thumbnail keeps the frame's 160 x 120. The album's own thumbnail, checked at the end, is
    // that picture scaled by 0.8 to 128 x 96.
    EXPECT_EQ(PictureSize(item->TempFilePath()), (std::pair<UINT, UINT>{160, 120}));
    EXPECT_EQ(shownCaptions(), captions());
    // The album was empty and took every file: its thumbnail comes from the clip's picture.
    EXPECT_EQ(PictureSize(album()->ThumbnailPath()), (std::pair<UINT, UINT>{128, 96}));
}

TEST_F(ImportTest, TwoClipsOfOneNameKeepThumbnailsOfTheirOwn)
{
    // Cameras name clips alike: the second must not overwrite the first one's picture.
    const std::u16string red = media.path("card1/MVI_0001.AVI");
    // The two card clips share their whole file name and differ by folder. The "a" clips below
    // differ by extension only, which a name of the form "a_Thumbnail.jpg" would lose.
    const std::u16string blue = media.path("card2/MVI_0001.AVI");
    const std::u16string green = media.path("a.mpg");
    const std::u16string white = media.path("a.avi");
    // The folders must exist before the clips are written into them.
    std::filesystem::create_directories(ToUtf8(media.path("card1")));
    std::filesystem::create_directories(ToUtf8(media.path("card2")));
    ASSERT_TRUE(WriteClip(red, "red", 1, true));
    ASSERT_TRUE(WriteClip(blue, "blue", 1, true));
    ASSERT_TRUE(WriteClip(green, "green", 1, true));
    ASSERT_TRUE(WriteClip(white, "white", 1, true));
    form->AddMediaFiles({red, blue, green, white});
    ASSERT_EQ(album()->MediaCount(), 4);
    std::set<std::u16string> names;
    for (int i = 0; i < 4; ++i)
        names.insert(album()->Medias(i)->File());
    // A set drops duplicates, so a size of four proves that no two items share a thumbnail file.
    EXPECT_EQ(names.size(), 4u);
    // Each item's picture is its own clip's colour.
    const std::vector<std::pair<int, QRgb>> expected = {
        {0, qRgb(255, 0, 0)}, {1, qRgb(0, 0, 255)}, {2, qRgb(0, 128, 0)}, {3, qRgb(255, 255, 255)}};
    // Different names alone would not show that each file holds the right picture, so the colours
    // are read back as well. The expected green is (0, 128, 0), not full green.
    for (const auto& [index, colour] : expected) {
        const QImage picture(QString::fromStdU16String(album()->Medias(index)->TempFilePath()));
        ASSERT_FALSE(picture.isNull()) << index;
        // The middle of the 160 x 120 picture. The colour has passed through lossy compression,
        // hence the tolerance of 40 in each channel.
        const QRgb seen = picture.pixel(80, 60);
        EXPECT_NEAR(qRed(seen), qRed(colour), 40) << index;
        EXPECT_NEAR(qGreen(seen), qGreen(colour), 40) << index;
        EXPECT_NEAR(qBlue(seen), qBlue(colour), 40) << index;
    }
    // The same clip added again shows the picture it already has.
    form->AddMediaFiles({red});
    EXPECT_EQ(album()->Medias(4)->File(), album()->Medias(0)->File());
}

TEST_F(ImportTest, MusicFadesOnlyWhenLongerThanSixSecondsAndFollowsTheItemBefore)
{
    // One length on each side of the 6 s limit, so that one run shows music with and without
    // fades.
    const std::u16string five = media.path("five.wav");
    const std::u16string seven = media.path("seven.mp3");
    ASSERT_TRUE(WriteMusic(five, 5));
    ASSERT_TRUE(WriteMusic(seven, 7));
    form->AddMusicFiles({five, seven});
    EXPECT_TRUE(told.empty());
    ASSERT_EQ(album()->Mpeg()->TrackCount(), 1);
    const TTrack* track = album()->Mpeg()->Tracks(0);
    ASSERT_EQ(track->MusicCount(), 2);
    struct Expected {
        int64_t start;
        int64_t fadeInStop, fadeOutStart, fadeOutStop;
    };
    const TMusic* first = track->Musics(0);
    const TMusic* second = track->Musics(1);
    EXPECT_NEAR(double(first->Length()), 5.0 * kSecond, 0.1 * kSecond);
    EXPECT_EQ(first->TimeStart(), 0);
    // Compared with the item's own length and not with 5 s, since the encoded length is only close
    // to 5 s.
    EXPECT_EQ(first->TimeStop(), first->Length());
    // Effect 0 is the fade in and effect 1 the fade out. Without a fade both run from 0 to 0, yet
    // they still carry their volumes, 10 to 100 and 100 to 10, as checked next.
    for (int e = 0; e < 2; ++e) {
        EXPECT_EQ(first->VolEffects(e)->Start(), 0) << e;
        EXPECT_EQ(first->VolEffects(e)->Stop(), 0) << e;
    }
    EXPECT_EQ(first->VolEffects(0)->Rec()->m_StartVol, 10);
    EXPECT_EQ(first->VolEffects(0)->Rec()->m_StopVol, 100);
    EXPECT_EQ(first->VolEffects(1)->Rec()->m_StartVol, 100);
    EXPECT_EQ(first->VolEffects(1)->Rec()->m_StopVol, 10);
    // Music is laid end to end: the second item starts exactly where the first one stops, without
    // a gap.
    EXPECT_EQ(second->TimeStart(), first->TimeStop());
    const int64_t length = second->Length();
    EXPECT_NEAR(double(length), 7.0 * kSecond, 0.1 * kSecond);
    EXPECT_EQ(second->VolEffects(0)->Start(), 0);
    EXPECT_EQ(second->VolEffects(0)->Stop(), 3 * kSecond);
    // The fade out is measured back from the real end. For about 7 s it runs from about 4 s to 7
    // s, which leaves about one second at full volume after the fade in.
    EXPECT_EQ(second->VolEffects(1)->Start(), length - 3 * kSecond);
    EXPECT_EQ(second->VolEffects(1)->Stop(), length);
    EXPECT_EQ(second->Rec()->m_Volume, 100);
}

TEST_F(ImportTest, AFullTrackEndsTheLoopWithTheModelsErrorAndNoProgressWindowStays)
{
    const std::u16string song = media.path("song.wav");
    ASSERT_TRUE(WriteMusic(song, 1));
    TTrack* track = album()->Mpeg()->AddTrack();
    // The track is filled through the model, without the import, up to the 128 items it can hold.
    for (int i = 0; i < 128; ++i)
        track->AddMusic()->SetFile(song);
    // The model's exception is expected to come out of AddMusicFiles() instead of becoming a
    // message box. If nothing is thrown, the ADD_FAILURE() line reports it.
    try {
        form->AddMusicFiles({song, song});
        ADD_FAILURE() << "a full track takes no more music";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "No more Music can add.");
    }
    // Lets pending window messages run first, so a progress window that is already on its way out
    // is not counted.
    testkit::Pump();
    EXPECT_FALSE(ProgressWindowStanding());
    EXPECT_EQ(track->MusicCount(), 128);
}

TEST_F(ImportTest, AnMp3AmongTheClipsIsNamedAndTheOthersAreAdded)
{
    const std::u16string clip = media.path("clip.avi");
    const std::u16string song = media.path("song.mp3");
    const std::u16string photo = WriteJpeg(media, "PHOTO.JPG", 64, 48);
    ASSERT_TRUE(WriteClip(clip, "red", 1));
    ASSERT_TRUE(WriteMusic(song, 1));
    form->AddMediaFiles({clip, song, photo});
    // One message in all, and it names the song: music among the media files is refused, and the
    // loop goes on to the photo behind it.
    EXPECT_EQ(told, std::vector<std::u16string>{NotAdded(song)});
    EXPECT_EQ(captions(), (std::vector<std::u16string>{u"clip.avi", u"PHOTO.JPG"}));
    EXPECT_EQ(album()->Medias(1)->MediaType(), kMediaPicture);
    EXPECT_EQ(album()->Medias(1)->Length(), 3 * kSecond);
    // The item remembers the path of the user's own file, as the name was given, in capitals.
    EXPECT_EQ(album()->Medias(1)->PictureParameter()->OldFile(), photo);
    const TTransition* transition = album()->Medias(1)->Transition();
    EXPECT_EQ(transition->Time(), 2 * kSecond);
    // The import chooses the transition itself, so the test checks the permitted values and not
    // one particular choice.
    EXPECT_GE(transition->ID(), 1);
    EXPECT_TRUE(transition->Tile() == 1 || transition->Tile() == 2 || transition->Tile() == 4) << transition->Tile();
    EXPECT_TRUE(transition->Rotation() >= 0 && transition->Rotation() <= 3) << transition->Rotation();
    EXPECT_FALSE(ProgressWindowStanding());
}

TEST_F(ImportTest, AnAlbumOfTenTwentyTakesFourOfTenAndSaysSo)
{
    // Items without a file are enough to bring the album close to its limit of 1024, and spare
    // writing 1020 pictures.
    for (int i = 0; i < 1020; ++i)
        album()->AddMedia(kMediaPicture);
    std::vector<std::u16string> photos;
    for (int i = 0; i < 10; ++i)
        photos.push_back(WriteJpeg(media, "p" + std::to_string(i) + ".jpg", 32, 24));
    const std::u16string thumbnailBefore = album()->ThumbnailPath();
    form->AddMediaFiles(photos);
    EXPECT_EQ(album()->MediaCount(), 1024);
    // Four places were free, so p0 to p3 went to the indexes 1020 to 1023 and the other six files
    // were left out.
    EXPECT_EQ(album()->Medias(1023)->Caption(), u"p3.jpg");
    // One message for the whole batch, not one for each of the six files left out.
    EXPECT_EQ(told, std::vector<std::u16string>{u"Cannot add more than 1024 clips!"});
    EXPECT_EQ(album()->ThumbnailPath(), thumbnailBefore) << "an album that had items keeps its thumbnail";
    // An insert stops without a word.
    told.clear();
    form->InsertMediaFiles(0, {photos[0]});
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(album()->MediaCount(), 1024);
    EXPECT_FALSE(ProgressWindowStanding());
}

TEST_F(ImportTest, AlbumThumbnailsOfLandscapeAndPortraitPictures)
{
    struct Case {
        int width, height;
        std::pair<UINT, UINT> thumbnail;
    };
    for (const Case& c : {Case{1600, 1200, {128, 96}}, Case{1200, 1600, {72, 96}}}) {
        // The album has to be empty before each picture, because one that already has items keeps
        // its thumbnail, and the second case would then see the first one's.
        album()->ClearMedia();
        const std::u16string photo =
            WriteJpeg(media, std::to_string(c.width) + "x" + std::to_string(c.height) + ".jpg", c.width, c.height);
        form->AddMediaFiles({photo});
        ASSERT_EQ(album()->MediaCount(), 1);
        EXPECT_EQ(PictureSize(album()->ThumbnailPath()), c.thumbnail) << c.width << " x " << c.height;
    }
}

TEST_F(ImportTest, TiffPagesBecomePagePicturesAndAnInsertListsThemInReverse)
{
    const std::u16string tiff = media.path("scan.tif");
    ASSERT_TRUE(fixtures::WriteBytes(QString::fromStdU16String(tiff), fixtures::TiffBytes(3)));
    const std::u16string before = WriteJpeg(media, "before.jpg", 32, 24);
    const std::u16string after = WriteJpeg(media, "after.jpg", 32, 24);
    form->AddMediaFiles({before, tiff, after});
    // Page numbers in the captions start at 1 and stand before the extension. The pages take the
    // file's own place between its neighbours.
    EXPECT_EQ(captions(), (std::vector<std::u16string>{u"before.jpg", u"scan(1).tif", u"scan(2).tif", u"scan(3).tif",
                                                       u"after.jpg"}));
    form->InsertMediaFiles(1, {tiff});
    // The order is what results when every page goes in at index 1 and pushes the earlier ones
    // along: 1, then 2 1, then 3 2 1. The pages added before follow in their normal order.
    EXPECT_EQ(captions(), (std::vector<std::u16string>{u"before.jpg", u"scan(3).tif", u"scan(2).tif", u"scan(1).tif",
                                                       u"scan(1).tif", u"scan(2).tif", u"scan(3).tif", u"after.jpg"}));
    EXPECT_EQ(shownCaptions(), captions());
    std::set<std::u16string> pages;
    // Covers both imports of the same TIFF: indexes 1 to 3 are the inserted pages and 4 to 6 the
    // added ones.
    for (int i = 1; i <= 6; ++i) {
        const TMedia* page = album()->Medias(i);
        // The page picture is stored as a JPEG although the caption still ends in ".tif".
        EXPECT_EQ(ExtractFileExt(page->File()), u".jpg");
        EXPECT_EQ(PictureSize(page->TempFilePath()), (std::pair<UINT, UINT>{4, 3}));
        EXPECT_EQ(page->PictureParameter()->OldFile(), tiff);
        pages.insert(page->File());
    }
    EXPECT_EQ(pages.size(), 6u) << "each page picture is a file of its own";
    // Frames are counted from 0 and captions from 1: "scan(3).tif" at index 1 is frame 2, and
    // "scan(1).tif" at index 3 is frame 0.
    EXPECT_EQ(album()->Medias(1)->PictureParameter()->IndexFrame(), 2);
    EXPECT_EQ(album()->Medias(3)->PictureParameter()->IndexFrame(), 0);
}

TEST_F(ImportTest, AGifOfOneFrameIsAPictureAndOfTwoAClipWhoseTimeTheUserSets)
{
    const std::u16string still = media.path("still.gif");
    const std::u16string moving = media.path("moving.gif");
    // The list has one entry for each frame, so the first file is a still picture and the second
    // an animation.
    ASSERT_TRUE(fixtures::WriteAnimatedGif(QString::fromStdU16String(still), {10}));
    ASSERT_TRUE(fixtures::WriteAnimatedGif(QString::fromStdU16String(moving), {10, 10}));
    form->AddMediaFiles({still, moving});
    EXPECT_TRUE(told.empty());
    ASSERT_EQ(album()->MediaCount(), 2);
    EXPECT_EQ(album()->Medias(0)->MediaType(), kMediaPicture);
    EXPECT_EQ(album()->Medias(0)->Length(), 3 * kSecond);
    const TMedia* clip = album()->Medias(1);
    EXPECT_EQ(clip->MediaType(), kMediaVideo);
    // An animation this short is still raised to at least 3 s, as the short clip is.
    EXPECT_GE(clip->Length(), 3 * kSecond);
    EXPECT_EQ(clip->Stretch()->m_Mode, 1);
    EXPECT_NE(PictureSize(clip->TempFilePath()).first, 0u);
}

} // namespace

namespace {

// The CRC that PNG chunks carry, worked out bit by bit: it starts with all bits set and the result
// is inverted at the end. PngHeaderOnly() needs it so that a reader gets as far as the sizes and
// does not stop at a bad checksum.
uint32_t Crc32(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // The cast matters where char is signed: a byte of 0x80 or more would otherwise be widened
        // with ones and flip the upper 24 bits too.
        crc ^= uint8_t(byte);
        // Each step shifts one bit out. The subtraction gives a mask of all ones when that bit was
        // 1 and of zeros when it was 0, so the polynomial is applied only for a 1.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string BigEndian(uint32_t value)
{
    // PNG stores its numbers with the highest byte first: 13 becomes 00 00 00 0D.
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// A PNG whose header claims `width` x `height` and whose picture data is missing.
std::string PngHeaderOnly(uint32_t width, uint32_t height)
{
    // The length 5 is given because the text contains zero bytes, and a string built without it
    // would end at the first one.
    const std::string header = "IHDR" + BigEndian(width) + BigEndian(height) + std::string("\x08\x02\x00\x00\x00", 5);
    // The chunk length of 13 counts the two sizes and the five bytes after them, 4 + 4 + 5, but
    // not the name "IHDR". The checksum does cover the name, so it is taken over the whole header
    // string.
    return std::string("\x89PNG\r\n\x1a\n", 8) + BigEndian(13) + header + BigEndian(Crc32(header));
}

// A WAV file of 16-bit mono at 44.1 kHz without a single sample.
std::string EmptyWav()
{
    // WAV stores its numbers with the lowest byte first, the opposite of BigEndian().
    const auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    const auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // The sizes agree with each other, so only the lack of samples is unusual. 36 is what follows
    // the RIFF size: 4 for "WAVE", 24 for the format chunk and 8 for the empty data chunk. 88200
    // is 44100 samples of 2 bytes.
    return "RIFF" + le32(36) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(44100) + le32(88200) + le16(2) +
           le16(16) + "data" + le32(0);
}

} // namespace

TEST_F(ImportTest, BadFilesAreNamedSkippedAndLeaveNothingBehindOutsideTheTemporaryFolder)
{
    const std::u16string good = WriteJpeg(media, "good.jpg", 64, 48);
    const std::u16string whole = WriteJpeg(media, "whole.jpg", 640, 480);
    std::ifstream in(ToUtf8(whole), std::ios::binary);
    // Stream buffer iterators take the bytes as they are, while formatted reading would skip those
    // that look like blanks.
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Half of a real JPEG: its beginning is in order, so the damage shows only when the picture
    // itself is decoded.
    const std::u16string cut = media.write("cut.jpg", bytes.substr(0, bytes.size() / 2));
    const std::u16string text = media.write("notes.txt", "not a picture, not a clip");
    const std::u16string fake = media.write("fake.jpg", "not a picture either");
    // The two PNG files have a correct checksum and differ in the size they claim: no pixels at
    // all, and 30000 x 30000, which is 900 million pixels.
    const std::u16string empty = media.write("empty.png", PngHeaderOnly(0, 0));
    const std::u16string huge = media.write("huge.png", PngHeaderOnly(30000, 30000));
    const std::u16string badClip = media.write("broken.avi", std::string(4096, '\x11'));
    // Quotes and a line break are allowed in a file name here, so this picture has to be imported
    // with its caption unchanged.
    const std::u16string quoted = WriteJpeg(media, "it's \"quoted\"\nand broken.jpg", 64, 48);
    // A name that is not UTF-8 on disk reaches the import only through a lossy conversion: it names no file.
    const std::u16string notUtf8 = ToUtf16(ToUtf8(media.path()) + "/caf\xE9.jpg");
    // The content is a whole JPEG, so only the name can be the reason for the refusal. The stream
    // is a temporary that closes at the end of the statement, so the file is complete before the
    // folder is listed.
    std::ofstream(ToUtf8(media.path()) + "/caf\xE9.jpg") << bytes;
    // Taken after the last input is written, so any later difference comes from the import.
    const std::set<std::string> mediaBefore = FilesUnder(media.root());

    const std::vector<std::u16string> files = {text, good, cut, fake, empty, huge, badClip, quoted, notUtf8};
    form->AddMediaFiles(files);
    EXPECT_EQ(captions(), (std::vector<std::u16string>{u"good.jpg", u"it's \"quoted\"\nand broken.jpg"}));
    EXPECT_EQ(shownCaptions(), captions());
    // The messages follow the order of the files handed over, with the two good pictures left out.
    const std::vector<std::u16string> expected = {NotAdded(text), NotAdded(cut),     NotAdded(fake),   NotAdded(empty),
                                                  NotAdded(huge), NotAdded(badClip), NotAdded(notUtf8)};
    EXPECT_EQ(told, expected);
    EXPECT_FALSE(ProgressWindowStanding());

    // Music of no length is refused with its own message, then named.
    told.clear();
    const std::u16string silence = media.write("silence.wav", EmptyWav());
    form->AddMusicFiles({silence});
    EXPECT_EQ(told,
              (std::vector<std::u16string>{
                  LanguageCaption(kTextMusicWithoutLength, u"This file has no sound, or its length cannot be read."),
                  NotAdded(silence)}));
    // A refused file must not leave an empty track behind.
    EXPECT_EQ(album()->Mpeg()->TrackCount(), 0);

    // The import wrote only into the project's temporary folder.
    std::set<std::string> mediaAfter = FilesUnder(media.root());
    // This file was written by the test after the first listing, so it is taken out before the two
    // are compared.
    mediaAfter.erase("silence.wav");
    EXPECT_EQ(mediaAfter, mediaBefore);
    // Asking rfind() for position 0 tests whether the path starts with "Temp/", without searching
    // the rest of it.
    for (const std::string& file : FilesUnder(project.root()))
        EXPECT_EQ(file.rfind("Temp/", 0), 0u) << file;
}

TEST_F(ImportTest, TheCommandsAskThePlatformsDialogWithTheirFiltersAndInsertAtTheSelection)
{
    const std::u16string first = WriteJpeg(media, "first.jpg", 32, 24);
    const std::u16string second = WriteJpeg(media, "second.jpg", 32, 24);
    const std::u16string song = media.path("song.wav");
    ASSERT_TRUE(WriteMusic(song, 2));
    testkit::ScriptedDesktop desktop;
    // Answers are queued one at a time, each before the click that opens its dialog.
    desktop.answerFile({first, second});
    form->btnList->Click();
    desktop.answerFile({first});
    // With the second picture selected, the insert goes in at index 1 and pushes it to index 2.
    // The selection is expected to move along with it, from 1 to 2.
    form->FSelectedClip = 1;
    form->miInsertMedia->Click();
    desktop.answerFile({song});
    form->BtnAddBgMusic->Click();
    // An empty list stands for a cancelled dialog: the request is still counted, but nothing is
    // added.
    desktop.answerFile({});
    form->btnAddPhotoVideo->Click();
    EXPECT_EQ(captions(), (std::vector<std::u16string>{u"first.jpg", u"first.jpg", u"second.jpg"}));
    EXPECT_EQ(shownCaptions(), captions());
    EXPECT_EQ(form->FSelectedClip, 2);
    ASSERT_EQ(album()->Mpeg()->TrackCount(), 1);
    EXPECT_EQ(album()->Mpeg()->Tracks(0)->MusicCount(), 1);
    EXPECT_TRUE(told.empty());
    const auto& requests = desktop.fileRequests();
    ASSERT_EQ(requests.size(), 4u);
    // Requests 0, 1 and 3 came from the media commands and share one set of filters. Request 2 is
    // the music command's, checked separately below.
    for (size_t i : {0u, 1u, 3u}) {
        EXPECT_TRUE(requests[i].multiSelect);
        ASSERT_EQ(requests[i].filters.size(), 5u);
        EXPECT_EQ(requests[i].filters[0].first, u"Media Files");
        EXPECT_EQ(requests[i].filters[1].second,
                  u"*.bmp; *.dib;*.jpg; *.jpeg; *.jpe; *.jfif; *.tif; *.tiff; *.png; *.gif");
        EXPECT_EQ(requests[i].filters[4].first, u"Movie Files(*.mpg;*.mpeg, *.avi, *.wmv, *.asf, *.rm)");
    }
    EXPECT_TRUE(requests[2].multiSelect);
    ASSERT_EQ(requests[2].filters.size(), 3u);
    EXPECT_EQ(requests[2].filters[0].first, u"Audio File(*.mp3, *.wma, *.wav)");
    EXPECT_EQ(requests[2].filters[2].second, u"*.*");
}

TEST_F(ImportTest, FilesOnARemovableDriveAreRefusedNamingTheirFolder)
{
    TempFolder stick;
    // Makes the temporary folder count as a removable drive for this test. It is set before the
    // first command runs, and the earlier value returns when the test ends.
    const ScopedEnvironment devices("TOVARI_DEVICE_ROOTS", stick.root());
    // The picture and the song are both good files, so where they lie is the only reason to refuse
    // them.
    const std::u16string photo = WriteJpeg(stick, "DCIM/100CANON/IMG_0001.JPG", 32, 24);
    const std::u16string song = stick.path("song.wav");
    ASSERT_TRUE(WriteMusic(song, 1));
    testkit::ScriptedDesktop desktop;
    desktop.answerFile({photo});
    form->btnSlideshows->Click();
    desktop.answerFile({song});
    form->btnMusic->Click();
    ASSERT_EQ(told.size(), 2u);
    // Only the folder is looked for, because the rest of the message depends on the language's
    // text.
    EXPECT_NE(told[0].find(ExtractFileDir(photo)), std::u16string::npos) << ToUtf8(told[0]);
    EXPECT_NE(told[1].find(ExtractFileDir(song)), std::u16string::npos) << ToUtf8(told[1]);
    EXPECT_NE(told[0].find(LanguageCaption(kTextImportFromRemovableDrive, u"Files on removable")),
              std::u16string::npos);
    EXPECT_EQ(album()->MediaCount(), 0);
    EXPECT_EQ(album()->Mpeg()->TrackCount(), 0);
}
