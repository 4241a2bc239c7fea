/*
 * Checks that a project survives both a deep copy and a trip through its file. RichProject builds
 * a tree with menus, albums, media, captions and music. The test saves it, saves a copy made by
 * Assign, loads that file and saves the result, and expects the same lines each time.
 * RecordAddresses walks the raw records of two trees to show that they share no memory, which
 * equal files could not reveal. Last, values are read back through the wrappers of the loaded
 * project.
 */
#include <gui/app/model/ProjectModel.h>

#include <gui/app/model/tests/ModelTesting.h>

#include <platform/testing/TempFolder.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// Model times count 100-nanosecond units, so 10,000,000 of them make one second.
constexpr INT64 kSecond = 10'000'000;

// A project with every record kind, made through the wrappers. The parts the wrappers only ever copy from a
// loaded project (menus, captions, volume effects of a whole track or album) are lists made by their own wrappers
// and linked in here, as a loaded tree holds them; Assign then copies the whole into a TDisk of its own.
class RichProject {
public:
    // The lists linked in by hand stay owned by this object's members, and the tree only points at
    // them. The object must therefore outlive each use of Rec().
    explicit RichProject(const std::u16string& folder)
    {
        m_built = TDisk::CreateIn(folder);
        TSetting& setting = *m_built->Setting();
        // The ampersand and angle brackets are special in XML, so the name comes back intact only
        // if saving escapes them.
        setting.SetName(u"Trip & <friends>");
        setting.SetOutPath(folder + u"/OutPut/");
        // The kind is set before the aspect because the check after SetOutFormat may correct the
        // aspect.
        setting.SetOutFormat(5);
        setting.SetDefaultAspect(2);
        setting.SetImageFile(folder + u"/OutPut/Trip");
        setting.SetCreateImage(-1);
        setting.SetDefaultAudioSamples(44100);
        setting.SetNoMenu(-1);
        setting.SetNoLoop(-1);
        setting.SetRandTranstion(-1);
        setting.SetRandMotion(0);
        setting.SetSaveToDevice(1);
        setting.SetFileCounter(7);
        // These writes go straight into the record. They come after the last checked setter, so no
        // later check in this constructor can alter them.
        setting.MovieVideo().FourCC = 0x44495658;
        setting.MovieVideo().Width = 320;
        setting.MovieVideo().Height = 240;
        setting.MovieVideo().FrameRateA = 30;
        setting.MovieVideo().Quality = 2;
        setting.MovieVideo().IsCBR = -1;
        setting.MovieAudio().FourCC = 0x20434141;
        setting.MovieAudio().IsCBR = -1;

        TSlide& album = *m_built->AddSlide();
        album.SetName(u"Trip");
        album.SetThumbnail(u"album1.jpg");
        album.Option()->SetCutAudio(-1);
        album.Option()->SetLoopAudio(-1);
        fillBody(*album.Mpeg(), folder);
        m_albumTexts.Add()->Rec()->m_Stop = 2 * kSecond;
        // Only the record learns of the captions; album.Mpeg()->Texts() stays null. Assign still
        // copies them because it reads the source record, not the wrapper.
        album.Mpeg()->Rec()->m_Texts = m_albumTexts.Rec();
        // The last character lies outside the 16-bit range and takes two UTF-16 units, so it
        // covers surrogate pairs in names.
        m_built->AddSlide()->SetName(u"Second \U0001F600");

        TMenu& menu = *m_menuList.Add();
        menu.Rec()->m_Loop = 1;
        menu.Rec()->m_Name[0] = u'M';
        fillBody(*menu.Mpeg(), folder);
        ButtonRec& button = *menu.Buttons()->Add()->Rec();
        button = ButtonRec{0.1f, 0.2f, 0.3f, 0.4f, 1, 0};
        m_menus.Option()->SetLoopAudio(1);
        // Links the chain by hand: the disk record points to the menus record, which points to the
        // menu list.
        m_menus.Rec()->m_Menus = m_menuList.Rec();
        m_built->Rec()->m_Menus = m_menus.Rec();
    }

    DiskRec* Rec() { return m_built->Rec(); }

private:
    // Called once for the album and once for the menu, so both bodies hold the same variety of
    // records. Each call adds six media items: a picture, a video, a blank and three colour types.
    void fillBody(TMpeg& body, const std::u16string& folder)
    {
        TGround& ground = *body.Video()->AddGround();
        ground.SetGroundType(kMediaColor);
        ground.SetWidth(320);
        ground.SetHeight(240);
        *ground.Color() = ColorRec{0xFF112233, 0xFF445566, 0xFF778899, 2};

        TMedia& picture = *body.AddMedia(kMediaPicture);
        picture.SetFile(u"photo.jpg");
        picture.SetWidth(640);
        picture.SetHeight(480);
        picture.SetLength(3 * kSecond);
        picture.SetMotion(4);
        picture.SetCaption(u"Beach");
        picture.SetExifTime({2024, 5, 5, 17, 12, 30, 15, 0});
        picture.SetModifyTime({2024, 6, 1, 3, 8, 0, 0, 0});
        picture.Transition()->SetRotation(2);
        picture.PictureParameter()->SetOldFile(folder + u"/photos/photo.jpg");
        // The item itself is 640 by 480; with rotation 90 its parameter holds the swapped size,
        // 480 by 640.
        picture.PictureParameter()->SetRotation(90);
        picture.PictureParameter()->SetWidth(480);
        picture.PictureParameter()->SetHeight(640);
        *picture.PictureParameter()->Cut() = RectRec{0.1f, 0.2f, 0.5f, 0.6f};
        TFilter& filter = *picture.AddFilter();
        filter.Rec()->m_ID = 1;
        filter.SetParams(0, 50);
        TFrameInfo& info = *picture.FrameInfo();
        TPictureText& layer = *info.AddPictureText();
        layer.SetCaption(u"Hello \"there\"");
        *layer.Rect() = RectRec{0.1f, 0.1f, 0.5f, 0.1f};
        *layer.RectEx() = RectRec{0.1f, 0.2f, 0.5f, 0.2f};
        layer.Rec()->m_Font.m_Size = 24.0f;
        layer.Rec()->m_Font.m_Name[0] = u'T';
        TClipArt& art = *info.AddClipArt();
        art.SetImage(folder + u"/art/star.png");
        art.SetAlpha(60);
        // Gets no volume effects, so a music record with a null effect list is covered beside the
        // track's items, which have one.
        TMusic& own = *picture.AddMusic();
        own.SetFile(folder + u"/music/voice.wav");
        own.SetLength(2 * kSecond);
        own.SetTimeStop(2 * kSecond);
        // Each list sits behind its own unique_ptr, so the list object does not move when the
        // vector grows on the second call and the pointer stored in the picture's record stays
        // good.
        TTextList& captions = *m_mediaTexts.emplace_back(std::make_unique<TTextList>());
        captions.Add()->Rec()->m_Stop = kSecond;
        picture.Rec()->m_Texts = captions.Rec();

        TMedia& clip = *body.AddMedia(kMediaVideo);
        clip.SetFile(u"clip.jpg");
        clip.SetLength(4 * kSecond);
        TVideoParameter& parameter = *clip.VideoParameter();
        parameter.SetFile(folder + u"/clips/clip.mp4");
        parameter.SetLength(10 * kSecond);
        // The clip uses seconds 1 to 5 of a 10-second source, which gives the 4 seconds set as the
        // item's and the sound's length.
        parameter.SetMediaStart(kSecond);
        parameter.SetMediaStop(5 * kSecond);
        parameter.SetSourceWidth(640);
        parameter.SetSourceHeight(360);
        parameter.SetHasAudio(true);
        parameter.VideoAudio()->SetUse(0);
        parameter.VideoAudio()->SetLength(4 * kSecond);

        body.AddMedia(kMediaBlank)->SetLength(kSecond);
        // For these types m_Parameter must point to a ColorRec, as the cast below does not check
        // it. The last field is derived from the type, so the three records differ.
        for (int type : {kMediaColor, kMediaGradient2, kMediaGradient3}) {
            TMedia& colour = *body.AddMedia(type);
            colour.SetLength(2 * kSecond);
            *static_cast<ColorRec*>(colour.Rec()->m_Parameter) = ColorRec{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, type - 8};
        }

        TVideoFrame& frame = *body.Video()->AddFrame();
        frame.Rec()->m_Stop = 2 * kSecond;
        frame.Rec()->m_Stretch.m_Mode = 1;
        // The TVideoFrame constructor has already linked a frame information record, so this call
        // only adds to it.
        frame.FrameInfo()->AddClipArt()->SetAlpha(100);

        TTrack& track = *body.AddTrack();
        // The two items fill 0 to 3 s and 3 to 6 s of the track; the test reads the second start
        // back after loading.
        for (INT64 start : {INT64(0), 3 * kSecond}) {
            TMusic& music = *track.AddMusic();
            music.SetFile(folder + u"/music/song.mp3");
            music.SetLength(30 * kSecond);
            music.SetTimeStart(start);
            music.SetTimeStop(start + 3 * kSecond);
            music.SetMediaStart(kSecond);
            music.SetVolume(80);
            TVolEffect& fade = *music.AddVolEffect();
            fade.SetStart(0);
            fade.SetStop(kSecond);
        }
        // Stores the total in the record. TVideo::Assign copies that value and does not work it
        // out again, so it has to be set before the tree is copied.
        body.Video()->ComputeTotalTime();
    }

    std::unique_ptr<TDisk> m_built;
    TMenus m_menus;
    TMenuList m_menuList;
    TTextList m_albumTexts;
    std::vector<std::unique_ptr<TTextList>> m_mediaTexts;
};

// The address of every record a tree holds by pointer, for telling whether two trees share any.
class RecordAddresses {
public:
    // Slide and menu records are not added themselves, but body() adds the address of the media
    // list embedded in each, so a shared slide or menu would still show up.
    explicit RecordAddresses(const DiskRec& disk)
    {
        if (disk.m_Menus) {
            add(disk.m_Menus);
            for (const MenuRec* menu : items(disk.m_Menus->m_Menus)) {
                body(menu->m_Body);
                for (const ButtonRec* button : items(&menu->m_Buttons))
                    add(button);
            }
        }
        for (const SlideRec* slide : items(&disk.m_Slides))
            body(slide->m_Body);
    }

    bool sharesAnyWith(const RecordAddresses& other) const
    {
        for (const void* address : m_addresses) {
            if (other.m_addresses.count(address))
                return true;
        }
        return false;
    }
    // Counts distinct addresses. A list embedded at the very start of a record shares that
    // record's address and counts once, which happens alike in both trees, so their sizes stay
    // comparable.
    size_t size() const { return m_addresses.size(); }

private:
    // The items of a list, the list itself counted as a record.
    template<typename T, unsigned N>
    std::vector<const T*> items(const RecList<T, N>* list)
    {
        // Optional lists may be null and then give nothing to walk; embedded lists are passed by
        // address and never are.
        if (!list)
            return {};
        add(list);
        return std::vector<const T*>(list->m_Items, list->m_Items + list->m_Count);
    }
    void add(const void* record)
    {
        // Null is skipped, since otherwise two trees that both lack an optional part would seem to
        // share a record.
        if (record)
            m_addresses.insert(record);
    }
    void effects(const VolEffectList* list)
    {
        for (const VolEffectRec* effect : items(list))
            add(effect);
    }
    void frameInfo(const FrameInfoRec* info)
    {
        if (!info)
            return;
        add(info);
        for (const PictureTextRec* layer : items(info->m_Texts))
            add(layer);
        for (const ClipArtRec* art : items(info->m_Clips))
            add(art);
    }
    void music(const MusicRec* item)
    {
        add(item);
        if (item)
            effects(item->m_Effects);
    }
    void body(const MpegRec& mpeg)
    {
        for (const TextRec* text : items(mpeg.m_Texts))
            add(text);
        for (const GroundRec* ground : items(mpeg.m_Video.m_Grounds))
            add(ground);
        for (const FrameRec* frame : items(mpeg.m_Video.m_Frames)) {
            add(frame);
            frameInfo(frame->m_FrameInfo);
        }
        for (const MediaRec* media : items(&mpeg.m_Video.m_Media)) {
            add(media);
            add(media->m_Parameter);
            // What m_Parameter points to depends on the type. The cast is valid for video items
            // only, and such an item must have its parameter, which is read here without a null
            // test.
            if (media->m_Type == kMediaVideo) {
                const VideoAudioRec* sound = static_cast<const VideoParameterRec*>(media->m_Parameter)->m_Audio;
                add(sound);
                if (sound)
                    effects(sound->m_Effects);
            }
            music(media->m_Music);
            for (const FilterRec* filter : items(media->m_Filters))
                add(filter);
            for (const TextRec* text : items(media->m_Texts))
                add(text);
            frameInfo(media->m_FrameInfo);
        }
        if (mpeg.m_Audio) {
            add(mpeg.m_Audio);
            effects(mpeg.m_Audio->m_Effects);
            for (const TrackRec* track : items(&mpeg.m_Audio->m_Tracks)) {
                add(track);
                effects(track->m_Effects);
                for (const MusicRec* item : items(&track->m_Music))
                    music(item);
            }
        }
    }

    std::set<const void*> m_addresses;
};

std::string readFile(const std::string& file)
{
    // Binary mode keeps line ends from being translated, which would shift the two-byte units. A
    // file that cannot be opened gives an empty string.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The project file's lines as text (the file is UTF-16).
std::vector<std::string> fileLines(const std::string& file)
{
    const std::string bytes = readFile(file);
    std::u16string text;
    // Starts after the two bytes of the byte order mark and joins pairs low byte first: 0x3D, 0xD8
    // becomes 0xD83D. The unsigned casts stop bytes above 0x7F from spreading their sign into the
    // upper half. An odd last byte is ignored.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                      (static_cast<unsigned char>(bytes[i + 1]) << 8));
    std::vector<std::string> lines;
    // The text is converted as a whole before it is split, so surrogate pairs reach ToUtf8
    // together.
    std::istringstream stream(ToUtf8(text));
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(ProjectModel, ATreeOfEveryRecordKindSavedAndLoadedBackEqualsItself)
{
    TempFolder folder;
    const std::u16string projectFolder = folder.path("Trip");
    std::filesystem::create_directories(folder.root() + "/Trip");
    const std::string file = folder.root() + "/Trip/Trip.pss";

    // The tree as built, its copy made by Assign, and the copy loaded back give the same file: the file holds
    // every field the engine keeps.
    RichProject built(projectFolder);
    ASSERT_EQ(SaveDiskToXmlFile(built.Rec(), ToUtf16(file).c_str()), 1);
    const std::vector<std::string> saved = fileLines(file);
    // Guards against the comparisons below passing on a nearly empty file.
    ASSERT_GT(saved.size(), 200u);

    TDisk source;
    source.Assign(built.Rec());
    // Overwrites the first file, whose lines are kept in `saved`. The result has to be asserted,
    // because a failed save could leave the old file in place and the comparison would pass.
    ASSERT_EQ(SaveDiskToXmlFile(source.Rec(), ToUtf16(file).c_str()), 1);
    EXPECT_EQ(fileLines(file), saved);
    // The copy is made of records of its own only.
    const RecordAddresses builtRecords(*built.Rec());
    const RecordAddresses sourceRecords(*source.Rec());
    // Equal counts show that Assign neither dropped nor added a record; the lower bound shows that
    // the walk really reached the tree.
    EXPECT_EQ(sourceRecords.size(), builtRecords.size());
    EXPECT_GT(sourceRecords.size(), 60u);
    EXPECT_FALSE(sourceRecords.sharesAnyWith(builtRecords));

    std::unique_ptr<TDisk> loaded = LoadDisk(file);
    ASSERT_NE(loaded, nullptr);
    SetDisk(nullptr);
    ASSERT_EQ(SaveDiskToXmlFile(loaded->Rec(), ToUtf16(file).c_str()), 1);
    EXPECT_EQ(fileLines(file), saved);
    // `source` is still alive here, so none of its addresses can have been reused for the loaded
    // tree by chance.
    EXPECT_FALSE(RecordAddresses(*loaded->Rec()).sharesAnyWith(sourceRecords));

    // Counts are asserted before items are fetched by index, so a short list ends the test instead
    // of leading to a null dereference.
    ASSERT_EQ(loaded->SlideCount(), 2);
    ExpectLinked(*loaded->Slides());
    TSlide& album = *loaded->Slides(0);
    EXPECT_EQ(album.Name(), u"Trip");
    // The six items that one fillBody call adds.
    ASSERT_EQ(album.MediaCount(), 6);
    ExpectLinked(*album.MediaList());
    EXPECT_EQ(album.Medias(0)->PictureParameter()->OldFile(), projectFolder + u"/photos/photo.jpg");
    ASSERT_EQ(album.Medias(0)->FrameInfo()->PictureTextCount(), 1);
    EXPECT_EQ(album.Medias(0)->FrameInfo()->PictureTexts(0)->Caption(), u"Hello \"there\"");
    EXPECT_EQ(album.Medias(1)->VideoParameter()->MediaStop(), 5 * kSecond);
    ASSERT_EQ(album.Mpeg()->TrackCount(), 1);
    ASSERT_EQ(album.Mpeg()->Tracks(0)->MusicCount(), 2);
    EXPECT_EQ(album.Mpeg()->Tracks(0)->Musics(1)->TimeStart(), 3 * kSecond);
    // In the built project the menus were linked into the record only. After loading they must
    // also be reachable through the wrappers, which equal files alone would not prove.
    ASSERT_NE(loaded->Menus(), nullptr);
    ASSERT_NE(loaded->Menus()->MenuList(), nullptr);
    ASSERT_EQ(loaded->Menus()->MenuList()->Count(), 1);
    EXPECT_EQ(loaded->Menus()->MenuList()->Items(0)->Buttons()->Count(), 1);
    EXPECT_EQ(loaded->Slides(1)->Name(), u"Second \U0001F600");
}
