// The project checks. Almost every finding is only a log line; the corrections made in place are the ground
// alphas and stretch modes, Motion, the transition's ID and SubID, Tile, the clip's source size, music times,
// CaptionLength, a stretch of mode 4 without size, and frame-information paths that do not exist.
#include <engine/project/OutputKinds.h>
#include <engine/project/ProjectCheck.h>

#include <engine/base/CreatePath.h>
#include <engine/effects/EffectCatalogue.h>
#include <engine/project/CurrentProject.h>
#include <engine/project/OutputFormats.h>
#include <engine/project/Timeline.h>
#include <engine/records/FrameTime.h>
#include <engine/records/ProjectRecordOps.h>
#include <outside/encodrift/IEncodrift.h>
#include <outside/kxlog/KxLog.h>
#include <platform/win32/Path.h>

#include <cmath>
#include <string>

namespace {

// Checks a project tree before it is made, logging what it finds and filling in or correcting some
// fields on the way. CheckDisk is the entry for a whole project: it sees to the folders, runs
// CheckSetting, then sends the bodies of menus and albums through CheckMpeg to the video, audio
// and text checks. CheckSetting also leaves the encode sizes and the menu format in globals.
// Checks deep in the tree log and carry on, while CheckDisk refuses a project for its output kind,
// settings, buttons, album times, caption sizes or lack of albums.
constexpr INT64 kMaxTime = 3600000000000LL; // 100 hours

// A time must lie in 0 .. 100 hours; `field` names it in the log line.
bool checkTime(INT64 time, const char* field)
{
    // Both ends are valid. As 100 hours are 3600000000000, one second is 10000000 units, and an
    // item of five seconds has the length 50000000.
    if (time >= 0 && time <= kMaxTime)
        return true;
    PRINTF("ERROR: Time Value=%I64d,%s", time, field);
    return false;
}

// The callers here use this for its log line and ignore the result, so a volume outside 1 to 300,
// 0 included, is neither corrected nor counted as a failure.
bool checkVolume(int volume, const char* field)
{
    if (volume >= 1 && volume <= 300)
        return true;
    PRINTF("ERROR: Volume=%d,%s", volume, field);
    return false;
}

bool fileExists(std::u16string_view file)
{
    // PathFileExistsW needs a null-terminated string, which a view does not promise. It also
    // answers true for a folder, and CheckDisk relies on that for the temporary and output
    // folders.
    const std::u16string text(file);
    return PathFileExistsW(text.c_str()) != FALSE;
}

// Takes the field as an array reference, so passing a plain WCHAR pointer does not compile.
template<size_t N>
bool fieldFileExists(const WCHAR (&field)[N])
{
    return fileExists(FieldText(field));
}

// A file of the project's temporary folder.
std::u16string tempFile(const WCHAR* name)
{
    return path::Join(FieldText(g_TempPath), name);
}

// Takes the times in playing order and swaps them, because SubtractTimes wants the later one
// first.
INT64 span(INT64 start, INT64 stop)
{
    return SubtractTimes(stop, start);
}

// Returns nothing, so a ground cannot make a project fail. Two things are written: the alpha of
// colour grounds, and the stretch mode of a picture ground that has none. Type 0 is the picture
// ground, and it is the one type whose size, file and stretch mode are looked at as such.
void checkGrounds(GroundList* grounds, int isMenu, int checkFiles)
{
    if (!grounds)
        return;
    for (UINT i = 0; i < grounds->m_Count; ++i) {
        GroundRec& ground = *grounds->m_Items[i];
        const int index = static_cast<int>(i);
        checkTime(ground.m_Start, "Ground->m_Start");
        // Grounds are expected in order of their start, and equal starts pass. A wrong order is
        // reported but the list is not sorted.
        if (i > 0 && ground.m_Start < grounds->m_Items[i - 1]->m_Start)
            PRINTF("WARNING: Ground Oreder, %d. LastTime=%d, Time=%d !!", index,
                   static_cast<int>(grounds->m_Items[i - 1]->m_Start), static_cast<int>(ground.m_Start));
        // The range test relies on the colour and gradient types having neighbouring numbers.
        if (ground.m_Type >= kMediaColor && ground.m_Type <= kMediaGradient3) {
            // Sets the top byte, the alpha, to opaque: 0x00336699 becomes 0xFF336699. It has to
            // happen before CheckColor below, which warns about an alpha of 0.
            ground.m_Color.m_Color1 |= 0xFF000000u;
            ground.m_Color.m_Color2 |= 0xFF000000u;
            ground.m_Color.m_Color3 |= 0xFF000000u;
        } else if (ground.m_Type != 0) {
            PRINTF("WARNING Ground(%d) Type = %d", index, ground.m_Type);
        }
        if (ground.m_Type != 0 && (ground.m_Width != 0 || ground.m_Height != 0))
            PRINTF("WARNING: Ground(%d) Size(%d*%d) is Ignore!", index, ground.m_Width, ground.m_Height);
        const bool picture = ground.m_Type == 0;
        if (picture && isMenu && ground.m_Width * 3 != ground.m_Height * 4)
            PRINTF("WARNING: Ground Width(%d) and Height(%d)", ground.m_Width, ground.m_Height);
        else
            PRINTF("Menu Aspect 4:3");
        if (picture) {
            // Mode 0 counts as not set. It is replaced before the next test, so a ground that just
            // got mode 2 does not also draw the warning about modes other than 2 and 3.
            if (ground.m_Stretch.m_Mode == 0) {
                PRINTF("WARN: Ground Stretch NO Set !!");
                ground.m_Stretch.m_Mode = 2;
            } else {
                PRINTF("Ground Stretch");
            }
            if (ground.m_Stretch.m_Mode != 2 && ground.m_Stretch.m_Mode != 3)
                PRINTF("WARNING: Stretch Type = %d", ground.m_Stretch.m_Mode);
        }
        if (picture && checkFiles && !fieldFileExists(ground.m_File))
            PRINTF("WARNING Ground(%d) File = \"%ls\" is not exists !!!", index, ground.m_File);
        else if (CheckColor(&ground.m_Color))
            PRINTF("Check Color Successful...");
        else
            PRINTF("WARNING Check Color !!!");
    }
}

// Returns false when the picture's OldFile is missing while files are checked.
bool checkPicture(MediaRec& media, int isMenu, int checkFiles)
{
    // Only a missing OldFile clears this. A missing media file, a bad size, an absent parameter
    // block or an odd rotation is logged, and the picture still passes.
    bool usable = true;
    if (checkFiles) {
        // m_File is a name inside the temporary folder and has to be joined to it, whereas OldFile
        // further down is tested as it stands.
        const std::u16string file = tempFile(media.m_File);
        if (!fileExists(file)) {
            if (isMenu)
                PRINTF("WARN: Media file  NOT Exists = \"%ls\" in MENU", file.c_str());
            else
                PRINTF("WARNING: Not Found Media file = \"%ls\" !!!", file.c_str());
        }
    }
    if (media.m_Width < 1 || media.m_Height < 1) {
        if (isMenu)
            PRINTF("WARN: Error Picture Size = %d * %d  in MENU !", media.m_Width, media.m_Height);
        else
            PRINTF("WARNING: Error Picture Size = %d * %d !!!", media.m_Width, media.m_Height);
    }
    // m_Parameter is untyped, and the item's type decides what it points to. The cast holds
    // because checkMedia calls this function for kMediaPicture alone.
    auto* parameter = static_cast<PictureParameterRec*>(media.m_Parameter);
    if (!parameter) {
        PRINTF("ERROR: NO definee Pictureparameter !!!");
    } else if (parameter->m_OldFile[0]) {
        if (checkFiles && !fieldFileExists(parameter->m_OldFile)) {
            PRINTF("WARNING: OldFile=\"%ls\" NOT Exists", parameter->m_OldFile);
            usable = false;
        }
        if (parameter->m_Width == 0 || parameter->m_Height == 0) {
            if (isMenu)
                PRINTF("WARN: Error OldFile Size = %d * %d in MENU !", parameter->m_Width, parameter->m_Height);
            else
                PRINTF("WARNING: Error OldFile Size = %d * %d !!!", parameter->m_Width, parameter->m_Height);
        }
        // The cast folds the lower bound into one comparison: -90 turns into 4294967206 and is
        // reported, while 0 and 360 both pass.
        if (static_cast<UINT>(parameter->m_Rotation) > 360)
            PRINTF("WANING: PictureParameter Rotation=\"%d\"", parameter->m_Rotation);
    } else if (isMenu) {
        PRINTF("WARN: OldFile is Empty in MENU !");
    } else {
        PRINTF("WANGING: OldFile is Empty !!!");
    }
    return usable;
}

// Has no result, so nothing found in a clip makes checkMedia fail. There are two early ways out:
// without a parameter block there is nothing more to read, and without sound the volume checks at
// the end do not apply.
void checkClip(MediaRec& media, int checkFiles)
{
    if (!media.m_File[0])
        PRINTF("WARN: No Thumbnail !!");
    if (checkFiles) {
        const std::u16string file = tempFile(media.m_File);
        if (!fileExists(file))
            PRINTF("ERROR: Media file = \"%ls\" NOT Exists", file.c_str());
    }
    if (media.m_Width < 1 || media.m_Height < 1)
        PRINTF("ERROR: Error Thumbnail Size = %d * %d !!!", media.m_Width, media.m_Height);
    auto* parameter = static_cast<VideoParameterRec*>(media.m_Parameter);
    if (!parameter) {
        PRINTF("WANING: Media VideoParameter not defined");
        return;
    }
    VideoParameterRec& clip = *parameter;
    checkTime(clip.m_Length, "VideoPara->m_Length");
    if (checkFiles && !fieldFileExists(clip.m_File))
        PRINTF("WANING: VideoParameter file=\"%ls\"", clip.m_File);
    if (checkFiles && clip.m_Overlap[0] && !fieldFileExists(clip.m_Overlap))
        PRINTF("WANING: VideoParameter OverLap=\"%ls\"", clip.m_Overlap);
    // A MediaStart or MediaStop of 0 counts as not set, so each is tested when it is not 0, and
    // their order when both are set. With a Length of 100000000, a start of 20000000 and a stop of
    // 0 log nothing.
    if (clip.m_MediaStart != 0 &&
        (clip.m_MediaStart < 0 || clip.m_MediaStart > kMaxTime || clip.m_MediaStart > clip.m_Length))
        PRINTF("ERROR: VideoParameter MediaStart=%I64d, Length=%I64d", clip.m_MediaStart, clip.m_Length);
    if (clip.m_MediaStop != 0 && clip.m_MediaStop > clip.m_Length)
        PRINTF("WARN: VideoParameter MediaStop = %I64d, VideoLength=%I64d !!", clip.m_MediaStop, clip.m_Length);
    // A source size the project does not give is taken from the item's own size, width and height
    // separately. This comes after the size test above, so a value below 1 has been logged before
    // it is copied.
    if (clip.m_SourceWidth == 0)
        clip.m_SourceWidth = media.m_Width;
    if (clip.m_SourceHeight == 0)
        clip.m_SourceHeight = media.m_Height;
    if (clip.m_MediaStart != 0 && clip.m_MediaStop != 0 && clip.m_MediaStart >= clip.m_MediaStop)
        PRINTF("ERROR: MediaStart & MediaStop %I64d>=%I64d!!", clip.m_MediaStart, clip.m_MediaStop);
    if (!clip.m_Audio) {
        PRINTF("HINT: No Audio in VIDEO");
        return;
    }
    VideoAudioRec& sound = *clip.m_Audio;
    checkTime(sound.m_Length, "pVideoAudio->m_Length");
    checkVolume(sound.m_Volume, "pVideoAudio->m_Volume");
    if (sound.m_Length == 0) {
        if (sound.m_Use)
            PRINTF("WARNING: Audio Length is Zero, Don't be use !!!");
        else
            PRINTF("WARN: Audio Length is Zero !!");
    }
    // The effects are measured against the length of the clip's sound, not against that of the
    // clip or of the item.
    if (!CheckVolEffectList(sound.m_Effects, sound.m_Length))
        PRINTF("WARN: Failed to Check Volume effect list !!");
}

// An item made of colours may come without a file. With checkFiles set, an empty file name ends
// the check after the colour itself; without it, the size is still tested whenever a file is
// named. The colour record may be null, which is logged once and then skipped.
void checkColorItem(MediaRec& media, int checkFiles)
{
    auto* color = static_cast<ColorRec*>(media.m_Parameter);
    if (!color)
        PRINTF("WARNING: No defined Color");
    if (checkFiles && !media.m_File[0]) {
        if (color && !CheckColor(color))
            PRINTF("WARNING: Failed to Check Color ");
        return;
    }
    if (checkFiles) {
        const std::u16string file = tempFile(media.m_File);
        if (!fileExists(file))
            PRINTF("WARNING: Media File is invalid:%ls(Blank Slide)", file.c_str());
    }
    if (media.m_File[0] && (media.m_Width < 1 || media.m_Height < 1))
        PRINTF("WARNING: Error COLOR Size = %d * %d !!!(Blank Slide)", media.m_Width, media.m_Height);
    if (color && !CheckColor(color))
        PRINTF("WARNING: Failed to Check Color ");
}

// The caller has tested m_Music, so it is used here without a null test. The findings are log
// lines, and no field of the music is changed, unlike in CheckAudio, which fills in missing times.
void checkItemMusic(MediaRec& media, int checkFiles)
{
    MusicRec& music = *media.m_Music;
    checkVolume(music.m_Volume, "Music->m_Volume");
    checkTime(music.m_TimeStart, "Music->m_Start");
    if (checkFiles && !fieldFileExists(music.m_File))
        PRINTF("WARING: Music File=\"%ls\"!", music.m_File);
    // Start and stop both at 0 mean that the music has no times of its own. A start of 0 with a
    // stop of 50000000 does count as given and is tested for its order.
    if (music.m_TimeStart != 0 || music.m_TimeStop != 0) {
        if (music.m_TimeStart >= music.m_TimeStop)
            PRINTF("WARING: Music StartTime & StopTime %I64d>=%I64d in Media [%ls] !!!", music.m_TimeStart,
                   music.m_TimeStop, media.m_Caption);
        if (media.m_Length < 0)
            PRINTF("WARN: The music will be CUT .");
    } else {
        PRINTF("HINT: Music Use Media Setting");
    }
    if (music.m_MediaTimeStart != 0) {
        checkTime(music.m_MediaTimeStart, "Music->m_MediaTimeStart");
        // Compares the time the music has to fill with what is left of its file. Placed from 0 to
        // 100000000 and entered at 40000000 in a file of 120000000, it needs 100000000 but has
        // 80000000, so the line is logged.
        if (span(music.m_TimeStart, music.m_TimeStop) > span(music.m_MediaTimeStart, music.m_Length))
            PRINTF("WARN: MediaTime Less!!");
    }
    if (music.m_TimeStart < 0)
        PRINTF("MEDIA : Music Is Overload (%I64d > %I64d) !!", static_cast<INT64>(0), music.m_TimeStart);
    if (!CheckVolEffectList(music.m_Effects, span(music.m_TimeStart, music.m_TimeStop)))
        PRINTF("Failed to Check music effect list.");
}

// Groups the checks that do not depend on the item's parameter block. `index` is there for the
// filter log line.
void checkStretchMotionFilters(MediaRec& media, int index)
{
    StretchRec& stretch = media.m_Stretch;
    if (stretch.m_Mode > 4)
        PRINTF("WARING: Stretch Type=\"%d\"", stretch.m_Mode);
    // Mode 4 is the mode that needs a size of its own. For the types from kMediaBlank up, both
    // sides become 1.0 even when just one was missing; for the types below it the gap is logged
    // and left.
    if (stretch.m_Mode == 4 && (stretch.m_Width == 0 || stretch.m_Height == 0)) {
        if (media.m_Type < kMediaBlank) {
            PRINTF("WARING: The Stretch Size Is Empty !!");
        } else {
            PRINTF("WARING: The Stretch Not SET, Use FullScreen");
            stretch.m_Width = 1.0f;
            stretch.m_Height = 1.0f;
        }
    }
    // Valid numbers are 0 for none, 1 to 22, and from 100 up one for each custom motion. With
    // three custom motions 100 to 102 pass, while 103 is reset to 0.
    if (media.m_Motion != 0) {
        const int custom = GetMotionCustomCount();
        const bool builtin = media.m_Motion > 0 && media.m_Motion < 23;
        const bool designed = media.m_Motion >= 100 && media.m_Motion - 100 < custom;
        if (!builtin && !designed) {
            PRINTF("WARN: Motion ID=\"%d\", Custom Motion Count=%d", media.m_Motion, custom);
            media.m_Motion = 0;
        }
    }
    if (!media.m_Filters)
        return;
    if (media.m_Type >= kMediaBlank && media.m_Filters->m_Count > 0)
        PRINTF("WANING: Filter effects cannot be applied to a colour item");
    for (UINT k = 0; k < media.m_Filters->m_Count; ++k) {
        const FilterRec& filter = *media.m_Filters->m_Items[k];
        for (int p = 0; p < 4; ++p) {
            // A parameter has to lie in 0 to 100. A negative one becomes a huge unsigned number
            // and is caught by the same comparison. The value itself is left alone.
            if (static_cast<UINT>(filter.m_Param[p]) > 100)
                PRINTF("WANING: Media[%d], Filter[%d] Param[%d] = %d is wrong", index, static_cast<int>(k), p,
                       filter.m_Param[p]);
        }
    }
}

// Afterwards m_ID is either 0 or a number CheckTransitionId accepts, and m_Tile is 0, 2, 4 or 8.
// The corrections are made in place and the caller gets no result, so a bad transition costs the
// project its transition but does not fail it.
void checkTransition(TransitionRec& transition)
{
    if (transition.m_ID == 0) {
        // No transition takes no time, so a duration left in the record is cleared.
        transition.m_Time = 0;
    } else if (CheckTransitionId(static_cast<UINT>(transition.m_ID))) {
        checkTime(transition.m_Time, "Transition->m_Time");
        if (static_cast<UINT>(transition.m_Rotation) > 3)
            PRINTF("WANING: Transition Rotation=%d", transition.m_Rotation);
        // Some entries of the catalogue fade by default. For those a SubID of 0 becomes 1, and
        // m_DefaultFadeSubID marks that the 1 was filled in here. The entry may be null and is
        // tested first.
        const TransitionEntry* entry = GetTransitionName(static_cast<UINT>(transition.m_ID));
        if (entry && entry->DefaultFade && transition.m_SubID == 0) {
            transition.m_SubID = 1;
            transition.m_DefaultFadeSubID = 1;
        }
    } else {
        PRINTF("ERROR: Transition ID=%d", transition.m_ID);
        transition.m_ID = 0;
    }
    // Rounds the tile count down to the next allowed value: 1 and negative numbers give 0, 3 gives
    // 2, 7 gives 4 and 20 gives 8.
    if (transition.m_Tile < 2)
        transition.m_Tile = 0;
    else if (transition.m_Tile < 4)
        transition.m_Tile = 2;
    else if (transition.m_Tile < 8)
        transition.m_Tile = 4;
    else
        transition.m_Tile = 8;
}

// Goes through the items in list order, sets their times, checks them by type and then looks at
// the parts that do not depend on the type. The result is false only when checkPicture refused a
// picture; the other findings are log lines.
bool checkMedia(MediaList& media_list, int isMenu, int checkFiles)
{
    bool usable = true;
    INT64 running = 0;
    for (UINT j = 0; j < media_list.m_Count; ++j) {
        MediaRec& media = *media_list.m_Items[j];
        checkTime(media.m_Length, "Media->m_Length");
        // A first, gap-free timing; the timeline pass refines it.
        media.m_StartTime = running;
        // Items are laid end to end: lengths of 50000000 and 30000000 give 0 to 50000000 and
        // 50000000 to 80000000. The time of a transition is not taken into account here.
        media.m_StopTime = AddTimes(running, media.m_Length);
        running = media.m_StopTime;
        if (media.m_FrameInfo && !CheckFrameInfo(media.m_FrameInfo, checkFiles))
            PRINTF("Faild in setting FrameInfo");
        switch (media.m_Type) {
        case kMediaPicture:
            // The call stands before the && so that it still runs after an earlier picture has
            // failed, and later pictures get their log lines too.
            usable = checkPicture(media, isMenu, checkFiles) && usable;
            break;
        case kMediaVideo:
            checkClip(media, checkFiles);
            break;
        case kMediaBlank:
            break;
        case kMediaColor:
        case kMediaGradient2:
        case kMediaGradient3:
            checkColorItem(media, checkFiles);
            break;
        default:
            PRINTF("WARNING: Media Type=\"%d\"", media.m_Type);
            break;
        }
        if (media.m_Music)
            checkItemMusic(media, checkFiles);
        checkStretchMotionFilters(media, static_cast<int>(j));
        checkTransition(media.m_Transition);
        if (!CheckText(media.m_Texts))
            PRINTF("Failed to Check Text");
    }
    if (media_list.m_Count == 0)
        PRINTF("No Media In The MPEG !");
    return usable;
}

// Logs without giving a result. The frames themselves are not changed, but with checkFiles set
// CheckFrameInfo may empty paths inside their frame information.
void checkFrames(FrameList* frames, int checkFiles)
{
    if (!frames)
        return;
    for (UINT i = 0; i < frames->m_Count; ++i) {
        FrameRec& frame = *frames->m_Items[i];
        checkTime(frame.m_Start, "Frame->m_Start");
        if (i > 0 && frame.m_Start < frames->m_Items[i - 1]->m_Start)
            PRINTF("WARING: Frame Oreder, %d. LastTime=%I64d, Time=%I64d !!", static_cast<int>(i),
                   frames->m_Items[i - 1]->m_Start, frame.m_Start);
        if (frame.m_Start >= frame.m_Stop)
            PRINTF("WARING: Transition Start(%I64d) & Stop(%I64d) Time !!", frame.m_Start, frame.m_Stop);
        if (frame.m_Stretch.m_Mode > 4)
            PRINTF("WARNING: Frame Stretch = \"%d\" is out range!", frame.m_Stretch.m_Mode);
        if (checkFiles && !fieldFileExists(frame.m_File))
            PRINTF("WARNING: Frame file = \"%ls\" is not exisit", frame.m_File);
        if (frame.m_FrameInfo && !CheckFrameInfo(frame.m_FrameInfo, checkFiles))
            PRINTF("Faild in setting FrameInfo");
    }
}

// Steps 1 and 2 of the settings check; false when the output kind does not allow the format.
bool checkOutputKind(const SettingRec& setting, bool& movie)
{
    const int format = setting.m_DefaultFormat;
    // Set before the first return, because CheckSetting branches on it whatever the result is. A
    // movie kind takes its size from the settings, so its format number is not looked at.
    movie = IsMovieKind(setting.m_OutFormat);
    if (movie)
        return true;
    switch (setting.m_OutFormat) {
    case kOutDvd:
    case kOutHdDvd:
        // These formats share menus of format 8. An album in format 14 is encoded 1920 wide, yet
        // its menus are encoded 720 wide.
        if (format == 8 || (format >= 10 && format <= 15)) {
            g_MenuFormat = 8;
            return true;
        }
        break;
    case kOutSvcd:
        if (format == 4 || format == 104) {
            // SVCD and VCD menus use the same format as the albums.
            g_MenuFormat = format;
            return true;
        }
        break;
    case kOutVcd:
        if (format == 1 || format == 101) {
            g_MenuFormat = format;
            return true;
        }
        break;
    case kOutMpeg1:
        // MPEG files have no menus, so g_MenuFormat keeps the 0 from CheckSetting. Format 0 here
        // and format 3 for MPEG2 are the free sizes, where the width and height come from the
        // settings instead of the format table.
        if (format == 0 || format == 1 || format == 101)
            return true;
        break;
    case kOutMpeg2:
        for (int allowed : {3, 4, 8, 10, 11, 13, 14, 104}) {
            if (format == allowed)
                return true;
        }
        break;
    default:
        break;
    }
    // Reached by a format its kind does not allow and by a number that has no case above, negative
    // ones included.
    PRINTF("ERROR Setting:OutFormat=%d, Mpeg Format=%d", setting.m_OutFormat, format);
    return false;
}

// 1 to 120 frames a second: a rate of 2147483647/1 would make an empty movie reported as done, and the frame
// arithmetic of a rate beyond that is no longer exact.
constexpr int64_t kMaxFramesPerSecond = 120;

// A caption of size 0, below or not a number cannot be drawn: it would fail on every frame it shows.
bool fontSizeUsable(FLOAT size)
{
    // The comparison alone would let infinity through.
    return std::isfinite(size) && size > 0;
}

// A template, because text layers and caption layers are different record types that both keep the
// size in m_Font.m_Size. A missing list has nothing to draw and passes.
template<typename List>
bool fontSizesUsable(const List* texts)
{
    if (!texts)
        return true;
    for (UINT i = 0; i < texts->m_Count; ++i) {
        if (!fontSizeUsable(texts->m_Items[i]->m_Font.m_Size))
            return false;
    }
    return true;
}

// Every caption of a body, the album's own and its items' (text and caption layers), has a size it can be drawn at.
bool captionSizesUsable(const MpegRec& body)
{
    if (!fontSizesUsable(body.m_Texts))
        return false;
    const MediaList& media = body.m_Video.m_Media;
    for (UINT i = 0; i < media.m_Count; ++i) {
        const MediaRec& item = *media.m_Items[i];
        // Frame information is optional, so it is tested for null before its caption layers are
        // reached.
        if (!fontSizesUsable(item.m_Texts) || (item.m_FrameInfo && !fontSizesUsable(item.m_FrameInfo->m_Texts)))
            return false;
    }
    return true;
}

bool frameRateUsable(const SettingRec& setting)
{
    // Widened to 64 bits for the multiplication below: 120 times a large m_FrameRateB would not
    // fit into 32 bits.
    const int64_t rate_a = setting.m_FrameRateA;
    const int64_t rate_b = setting.m_FrameRateB;
    if (rate_a <= 0 || rate_b <= 0) {
        PRINTF("ERROR: FrameRate=%d/%d", setting.m_FrameRateA, setting.m_FrameRateB);
        return false;
    }
    // Cross-multiplied, so nothing is rounded. 30000/1001 passes because 30000 is at least 1001
    // and at most 120120; 1/2 is below one frame a second, and 121/1 is above the limit.
    if (rate_a < rate_b || rate_a > kMaxFramesPerSecond * rate_b) {
        PRINTF("ERROR: FrameRate=%d/%d is not 1 to %d frames per second", setting.m_FrameRateA, setting.m_FrameRateB,
               static_cast<int>(kMaxFramesPerSecond));
        return false;
    }
    return true;
}

// The encoder takes only even frame sides up to its limit; refused here, before the output run allocates frames
// of that size (four work pictures of 16384 x 8192 are 2 GB).
bool encodeSizeUsable(int width, int height)
{
    if (width > 0 && height > 0 && width <= kEncodriftMaxFrameSide && height <= kEncodriftMaxFrameSide &&
        width % 2 == 0 && height % 2 == 0)
        return true;
    PRINTF("ERROR: Encode SIZE:%d * %d, the encoder takes even sizes up to %d * %d", width, height,
           kEncodriftMaxFrameSide, kEncodriftMaxFrameSide);
    return false;
}

} // namespace

// Works out the frame size and rate the project is made with and writes them to the settings and
// the encode size globals. A movie kind keeps its own size and rate and returns early. Other kinds
// take the size from the format table, or from the settings for formats 0 and 3, and the rate from
// the norm. On a result of 0, the values worked out up to then have already been written.
int CheckSetting(DiskRec* disk)
{
    if (!disk)
        return 0;
    SettingRec& setting = disk->m_Setting;
    // Has to come before checkOutputKind, which sets it for the disc kinds alone. Otherwise the
    // menu format of the project checked before would remain.
    g_MenuFormat = 0;
    bool movie = false;
    bool usable = checkOutputKind(setting, movie);
    if (movie) {
        // Sides that are not a multiple of 8 are just logged. What decides is further down: they
        // must be above 0, even and within the encoder's limit.
        if (setting.m_Width % 8 != 0 || setting.m_Height % 8 != 0)
            PRINTF("ERROR Video SIZE:%d * %d", setting.m_Width, setting.m_Height);
        g_MpegEncWidth = setting.m_Width;
        g_MpegEncHeight = setting.m_Height;
        // A size or frame rate of 0 or below would divide by zero later in the output run.
        if (setting.m_Width <= 0 || setting.m_Height <= 0) {
            PRINTF("ERROR Video SIZE:%d * %d", setting.m_Width, setting.m_Height);
            return 0;
        }
        // Both tests run before their results are combined, so a movie with a bad rate and a bad
        // size gets both log lines.
        const bool rate_usable = frameRateUsable(setting);
        const bool size_usable = encodeSizeUsable(g_MpegEncWidth, g_MpegEncHeight);
        return rate_usable && size_usable ? 1 : 0;
    }
    const int norm = setting.m_DefaultNorm;
    const int aspect = setting.m_DefaultAspect;
    // A warning is enough here. A norm or aspect outside 1 to 3 matches no row of the format
    // table, and the branch for free sizes refuses it by itself.
    if (norm < 1 || norm > 3)
        PRINTF("WARN: Setting DefaultNorm(%d) !!", norm);
    if (aspect < 1 || aspect > 3)
        PRINTF("WARN: Setting DefaultAspect(%d) !!", aspect);
    const int format = setting.m_DefaultFormat;
    // Formats 0 and 3 have no row in the table. For the others the displayed and the encoded size
    // may differ: format 14 with norm 2 and aspect 3 is encoded at 1920 x 1088 and shown at 1920 x
    // 1080.
    if (format != 0 && format != 3) {
        if (const OutputFormatRow* row = FindOutputFormat(format, norm, aspect)) {
            setting.m_Width = row->m_DisplayWidth;
            setting.m_Height = row->m_DisplayHeight;
            g_MpegEncWidth = row->m_EncodedWidth;
            g_MpegEncHeight = row->m_EncodedHeight;
        } else {
            PRINTF("Not support format, Format:%d, Norm:%d, Aspect:%d", format, norm, aspect);
            usable = false;
        }
        if (g_MenuFormat != 0) {
            // Menus are looked up as 4:3 whatever the albums use. A 16:9 DVD with norm 1 thus has
            // menus that are shown at 768 x 576.
            if (const OutputFormatRow* row = FindOutputFormat(g_MenuFormat, norm, 2)) {
                setting.m_MenuWidth = row->m_DisplayWidth;
                setting.m_MenuHeight = row->m_DisplayHeight;
                g_MenuEncWidth = row->m_EncodedWidth;
                g_MenuEncHeight = row->m_EncodedHeight;
            } else {
                PRINTF("Not support menu format, Format:%d, Norm:%d, Aspect:%d", g_MenuFormat, norm, 2);
                usable = false;
            }
        } else {
            // Without menus the sizes are cleared, so that those of a project checked earlier do
            // not linger in the globals.
            setting.m_MenuWidth = setting.m_MenuHeight = 0;
            g_MenuEncWidth = g_MenuEncHeight = 0;
        }
    } else {
        if (norm < 1 || norm > 3) {
            PRINTF("ERROR NORM:%d", norm);
            usable = false;
        }
        if (aspect < 1 || aspect > 3) {
            PRINTF("ERROR: ASPECT Must Be 1, But %d", aspect);
            usable = false;
        }
        // 0 is a multiple of 16, but no frame of that size can be made.
        if (setting.m_Width % 16 != 0 || setting.m_Height % 16 != 0 || setting.m_Width <= 0 || setting.m_Height <= 0) {
            PRINTF("ERROR MPEG SIZE:%d * %d", setting.m_Width, setting.m_Height);
            usable = false;
        }
        // A free size is encoded as it is displayed, without a separate encoded size.
        g_MpegEncWidth = setting.m_Width;
        g_MpegEncHeight = setting.m_Height;
    }
    // The norm replaces whatever rate the settings held. A norm outside 1 to 3 leaves that rate in
    // place, and frameRateUsable then judges it as it stands.
    if (norm == 1 || norm == 3) {
        setting.m_FrameRateA = 25;
        setting.m_FrameRateB = 1;
    } else if (norm == 2) {
        setting.m_FrameRateA = 30000;
        setting.m_FrameRateB = 1001;
    }
    if (!frameRateUsable(setting))
        usable = false;
    // Asked only when the rest has passed: after a failed table lookup the globals may still hold
    // the size of an earlier project.
    if (usable && !encodeSizeUsable(g_MpegEncWidth, g_MpegEncHeight))
        usable = false;
    return usable ? 1 : 0;
}

// Gives the folder the output goes to. An empty output path counts as relative to the project
// folder. A path that begins with a slash or backslash comes back exactly as the field has it, as
// does one for which there is no project folder. CheckDisk compares the result with the field to
// tell these cases apart.
std::u16string OutputFolderOf(const SettingRec& setting)
{
    const std::u16string out = path::Trim(FieldText(setting.m_OutPath));
    const std::u16string project = path::Trim(FieldText(setting.m_ProjectPath));
    const bool relative = out.empty() || (out[0] != u'/' && out[0] != u'\\');
    if (!relative || project.empty())
        return std::u16string(FieldText(setting.m_OutPath));
    return path::Canonical(path::WithTrailingSeparator(path::Join(project, out)));
}

// A time of an album that the run counts frames by: beyond 0 .. 100 hours it overflows the frame arithmetic
// (an empty movie reported as done) or is a run that never ends. False, naming the album, item, field and
// value, when it lies outside.
bool timeInBounds(INT64 time, int album, int item, const char* field)
{
    if (time >= 0 && time <= kMaxTime)
        return true;
    PRINTF("ERROR: Album %d, item %d: %s=%I64d is outside 0 to %I64d (100 hours)", album, item, field, time, kMaxTime);
    return false;
}

// Every item time the frames are counted from is within bounds; each one outside is named.
bool albumTimesInBounds(const MpegRec& body, int album)
{
    bool usable = true;
    const MediaList& media_list = body.m_Video.m_Media;
    for (UINT k = 0; k < media_list.m_Count; ++k) {
        const MediaRec& media = *media_list.m_Items[k];
        // Items are counted from 1 in these log lines, as are albums, for which CheckDisk passes j
        // + 1.
        const int item = static_cast<int>(k) + 1;
        usable = timeInBounds(media.m_Length, album, item, "Media Length") && usable;
        // CheckDisk has run CheckMpeg on the body by now, which resets an unknown ID to 0. So the
        // time is held to the bounds for known transitions alone.
        if (media.m_Transition.m_ID != 0)
            usable = timeInBounds(media.m_Transition.m_Time, album, item, "Transition Time") && usable;
        // Only a video item's m_Parameter points to a VideoParameterRec, so the type has to be
        // tested before the cast.
        if (media.m_Type != kMediaVideo || !media.m_Parameter)
            continue;
        const auto& clip = *static_cast<const VideoParameterRec*>(media.m_Parameter);
        usable = timeInBounds(clip.m_Length, album, item, "VideoParameter Length") && usable;
        usable = timeInBounds(clip.m_MediaStart, album, item, "VideoParameter MediaTime Start") && usable;
        usable = timeInBounds(clip.m_MediaStop, album, item, "VideoParameter MediaTime Stop") && usable;
    }
    return usable;
}

// Gives 1 when the project can be made and 0 when it is refused. A failure is noted in `failed`
// and the walk goes on, so one call logs the findings of the whole tree; the early ways out are a
// null disk and a project without albums. With checkFiles set it also looks for the files the tree
// names and creates missing folders.
int CheckDisk(DiskRec* disk, int checkFiles)
{
    if (!disk)
        return 0;
    SettingRec& setting = disk->m_Setting;
    bool failed = false;
    // A negative number is left to the settings check, which refuses it with a line of its own.
    if (setting.m_OutFormat >= 0 && !FindOutputKind(setting.m_OutFormat)) {
        PRINTF("ERROR OutFormat Type, OutFormat=%d !!!", setting.m_OutFormat);
        failed = true;
    }
    if (checkFiles) {
        // g_TempPath is the global that SetDisk and SetTempPath fill, not a field of `disk`. It
        // belongs to this project only once the project has been made current.
        if (!fieldFileExists(g_TempPath)) {
            PRINTF("WARN: TempPath=\"%ls\" is not exists", g_TempPath);
            CreatePath(g_TempPath);
        }
        const std::u16string out = OutputFolderOf(setting);
        if (!fileExists(out)) {
            PRINTF("WARN: OutPath=\"%ls\" is not exists", out.c_str());
            // A relative folder is made where the run will write, and the field keeps what the file said.
            WCHAR resolved[MAX_PATH] = {};
            // Equal text means that the path was not resolved against the project folder, so the
            // field's own folder is created. Otherwise the resolved path goes through a local
            // buffer, and nothing is created unless the copy into it succeeds.
            if (out == FieldText(setting.m_OutPath))
                CreatePath(setting.m_OutPath);
            else if (CopyWholeText(resolved, out))
                CreatePath(resolved);
        }
    }
    if (!CheckSetting(disk)) {
        PRINTF("FAILED: Error Setting !!");
        failed = true;
    }
    // Taken before the menus are checked, because a button that leads to an album is tested
    // against this count.
    const int slide_count = static_cast<int>(disk->m_Slides.m_Count);
    if (HasMenus(*disk)) {
        MenuList& menus = *disk->m_Menus->m_Menus;
        for (UINT i = 0; i < menus.m_Count; ++i) {
            MenuRec& menu = *menus.m_Items[i];
            if (checkFiles && !fieldFileExists(menu.m_Template))
                PRINTF("WARN: Menu Template=\"%ls\" is not exist !!!", menu.m_Template);
            if (CheckMpeg(&menu.m_Body, 1, checkFiles)) {
                PRINTF("Succeed to check menu mpeg");
            } else {
                PRINTF("ERROR Setting in MENU%d !!'", static_cast<int>(i));
                failed = true;
            }
            // Runs only when checkFiles is 0, so a call with files does not report on the buttons.
            if (!checkFiles && !CheckButtons(&menu.m_Buttons, static_cast<int>(menus.m_Count), slide_count)) {
                PRINTF("ERROR Setting in MENU%d's Button", static_cast<int>(i));
                failed = true;
            }
        }
    }
    // The menus have been checked by this point, so their findings are in the log even when the
    // project is refused for having no albums.
    if (slide_count == 0) {
        PRINTF("ERROR: No Defined Slide");
        return 0;
    }
    for (int j = 0; j < slide_count; ++j) {
        if (CheckMpeg(&disk->m_Slides.m_Items[j]->m_Body, 0, checkFiles))
            PRINTF("Succeed to check slide %d mpeg", j);
        else
            PRINTF("FAILED Setting in Slide%d's Video", j);
        if (!albumTimesInBounds(disk->m_Slides.m_Items[j]->m_Body, j + 1)) {
            PRINTF("ERROR: Times out of bounds in Slide%d", j);
            failed = true;
        }
        // The font check logged the size; an album with a caption that cannot be drawn is not made.
        if (!captionSizesUsable(disk->m_Slides.m_Items[j]->m_Body)) {
            PRINTF("ERROR: Caption Font Size in Slide%d", j);
            failed = true;
        }
    }
    // Whether these findings make a project with albums unusable is our choice: a project whose output kind,
    // settings, menu bodies or buttons failed cannot be made, so it is refused here rather than later.
    return failed ? 0 : 1;
}

// Hands one body, a menu's or an album's, to the video, audio and text checks. Their failures end
// here as log lines and the result stays 1. What must refuse an album is therefore tested by
// CheckDisk itself, once this call has made its corrections.
int CheckMpeg(MpegRec* body, int isMenu, int checkFiles)
{
    if (!body)
        return 1;
    if (!CheckVideo(&body->m_Video, isMenu, checkFiles))
        PRINTF("Failed to Setting in VIDEO !!");
    if (body->m_Audio && TimeAudio(*body->m_Audio) > 0 && !CheckAudio(body->m_Audio))
        PRINTF("Failed to Setting in AUDIO !!");
    if (body->m_Texts && body->m_Texts->m_Count > 0 && !CheckText(body->m_Texts))
        PRINTF("Failed to Setting in TEXT !!");
    return 1;
}

// The media list alone decides the result; grounds and frames just log. A null video has nothing
// to check and passes.
int CheckVideo(VideoRec* video, int isMenu, int checkFiles)
{
    if (!video)
        return 1;
    checkGrounds(video->m_Grounds, isMenu, checkFiles);
    const bool usable = checkMedia(video->m_Media, isMenu, checkFiles);
    checkFrames(video->m_Frames, checkFiles);
    return usable ? 1 : 0;
}

// Settles the times from the bottom up: first the music on a track, then the track's length from
// its last music, then the effects of the track and at last those of the whole audio. The order
// matters, because the effects of a track are measured against the length set just before. An
// audio without tracks passes.
int CheckAudio(AudioRec* audio)
{
    if (!audio)
        return 1;
    if (audio->m_Tracks.m_Count == 0) {
        PRINTF("NO Tracks !!");
        return 1;
    }
    bool usable = true;
    checkVolume(audio->m_Volume, "Audio->m_Volume");
    for (UINT t = 0; t < audio->m_Tracks.m_Count; ++t) {
        TrackRec& track = *audio->m_Tracks.m_Items[t];
        checkVolume(track.m_Volume, "Track->m_Volume");
        MusicList& music_list = track.m_Music;
        if (music_list.m_Count == 0)
            PRINTF("WARN: ZERO Music on the Audio Track !!");
        // The end of the music before this one; it starts again at 0 for each track.
        INT64 previous_stop = 0;
        for (UINT k = 0; k < music_list.m_Count; ++k) {
            MusicRec& music = *music_list.m_Items[k];
            checkVolume(music.m_Volume, "Music->m_Volume");
            checkTime(music.m_TimeStart, "Music->m_Start");
            // Without times, a music follows the one before it. If that ended at 50000000 and this
            // one is 30000000 long, it gets 50000000 to 80000000. When just the stop is missing,
            // it becomes the start plus the length.
            if (music.m_TimeStart == 0 && music.m_TimeStop == 0) {
                music.m_TimeStart = previous_stop;
                music.m_TimeStop = AddTimes(previous_stop, music.m_Length);
                PRINTF("WARN: No Define Time !!,  In Audio!!");
            } else if (music.m_TimeStop == 0) {
                music.m_TimeStop = AddTimes(music.m_TimeStart, music.m_Length);
                PRINTF("WARN: No Define STOP Time !!,  In Audio!!");
            } else if (music.m_TimeStart >= music.m_TimeStop) {
                PRINTF("ERROR: Music StartTime & StopTime %I64d>=%I64d In Audio!!", music.m_TimeStart,
                       music.m_TimeStop);
                usable = false;
            }
            if (music.m_MediaTimeStart != 0) {
                checkTime(music.m_MediaTimeStart, "Music->m_MediaTimeStart");
                // The times used here have been filled in above, so a music that came without any
                // is compared by its real place on the track.
                if (span(music.m_TimeStart, music.m_TimeStop) > span(music.m_MediaTimeStart, music.m_Length))
                    PRINTF("WARING: Audio MediaTime Less!");
            }
            // An overlap is settled in favour of the later music. If the first runs from 0 to
            // 60000000 and the second starts at 50000000, the first is cut to end at 50000000.
            if (k > 0 && music.m_TimeStart < previous_stop) {
                PRINTF("Music Is Overload (%I64d > %I64d)!!", previous_stop, music.m_TimeStart);
                music_list.m_Items[k - 1]->m_TimeStop = music.m_TimeStart;
            }
            if (!CheckVolEffectList(music.m_Effects, span(music.m_TimeStart, music.m_TimeStop)))
                usable = false;
            // Read after the gaps were filled, so that the next music can be placed behind this
            // one.
            previous_stop = music.m_TimeStop;
        }
        // Takes the last music in the list as the end of the track, which relies on the list being
        // in playing order. An empty track gets the length 0.
        track.m_Length = music_list.m_Count > 0 ? music_list.m_Items[music_list.m_Count - 1]->m_TimeStop : 0;
        if (!CheckVolEffectList(track.m_Effects, track.m_Length))
            usable = false;
    }
    if (!CheckVolEffectList(audio->m_Effects, TimeAudio(*audio)))
        usable = false;
    return usable ? 1 : 0;
}

// Goes on after a fault, so that one call names the faults of the whole list. The caption length
// is the one field it writes.
int CheckText(TextList* texts)
{
    if (!texts)
        return 1;
    bool usable = true;
    // 0 is "no effect" and stays valid when the catalogue has no list of that kind.
    const UINT entrance_count = static_cast<UINT>(GetTextEntranceEffectCount());
    const UINT exit_count = static_cast<UINT>(GetTextExitEffectCount());
    const UINT emphasis_count = static_cast<UINT>(GetTextEmphasisEffectCount());
    for (UINT i = 0; i < texts->m_Count; ++i) {
        TextRec& text = *texts->m_Items[i];
        usable = checkTime(text.m_Start, "Text->m_Start") && usable;
        // Texts have to be in order of their start, and equal starts pass. Unlike a wrong order of
        // grounds or frames, this one makes the result 0.
        if (i > 0 && text.m_Start < texts->m_Items[i - 1]->m_Start) {
            PRINTF("ERROR Text Oreder, %d. LastTime=%I64d, Time=%I64d !!", static_cast<int>(i),
                   texts->m_Items[i - 1]->m_Start, text.m_Start);
            usable = false;
        }
        if (text.m_Start >= text.m_Stop) {
            PRINTF("ERROR Text Start(%I64d) & Stop(%I64d) Time !!", text.m_Start, text.m_Stop);
            usable = false;
        }
        // Counted afresh from the caption, so whatever the field held before does not matter. The
        // unit is one WCHAR, so a character stored as a surrogate pair counts as two.
        text.m_CaptionLength = static_cast<int>(FieldText(text.m_Caption).size());
        if (text.m_CaptionLength == 0) {
            PRINTF("ERROR : Empty in TEXT !!");
            usable = false;
        }
        // Alignments run from 0 to 2; -1 becomes 4294967295 as unsigned and is refused like 3.
        if (static_cast<UINT>(text.m_Alignment) > 2) {
            PRINTF("ERROR: Text Alignment=%d", text.m_Alignment);
            usable = false;
        }
        if (static_cast<UINT>(text.m_LineAlignment) > 2) {
            PRINTF("ERROR: Text LineAlignment=%d", text.m_LineAlignment);
            usable = false;
        }
        if (!CheckFont(text.m_Font)) {
            PRINTF("Failed in Setting Font");
            usable = false;
        }
        // The count is an exclusive limit: with 12 effects, 1 to 11 pass and 12 is refused. A
        // negative number turns into a large unsigned one and is refused as well.
        if (text.m_Entrance != 0 && static_cast<UINT>(text.m_Entrance) >= entrance_count) {
            PRINTF("Invaild Entrance Effect(%d>=%d) !!", text.m_Entrance, static_cast<int>(entrance_count));
            usable = false;
        }
        if (text.m_Exit != 0 && static_cast<UINT>(text.m_Exit) >= exit_count) {
            PRINTF("Invaild Exit Effect(%d>=%d) !!", text.m_Exit, static_cast<int>(exit_count));
            usable = false;
        }
        if (text.m_Emphasis != 0 && static_cast<UINT>(text.m_Emphasis) >= emphasis_count) {
            PRINTF("Invaild Emphasis Effect(%d>=%d) !!", text.m_Emphasis, static_cast<int>(emphasis_count));
            usable = false;
        }
    }
    return usable ? 1 : 0;
}

// Shared by texts and by the caption layers of frame information. It gets a copy of the record, so
// it cannot correct the caller's font.
int CheckFont(FontRec font)
{
    bool usable = true;
    if (!font.m_Name[0]) {
        PRINTF("ERROR: Font Name could not be empty");
        usable = false;
    }
    if (!fontSizeUsable(font.m_Size)) {
        PRINTF("ERROR: Font Size=\"%f\"", static_cast<double>(font.m_Size));
        usable = false;
    }
    // The top byte is the alpha. A value up to 0xFFFFFF has an alpha of 0 and would be invisible:
    // 0x00FFFFFF is refused, 0x01000000 passes.
    if (font.m_Color <= 0xFFFFFFu) {
        PRINTF("ERROR: Font Color=\"%u\"", font.m_Color);
        usable = false;
    }
    return usable ? 1 : 0;
}

// Treats its findings in two ways. A frame or mask picture that does not exist is taken out of the
// record and does not count as a fault, while a bad caption layer or a missing clip image makes
// the result 0. The callers here log that 0 and go on.
int CheckFrameInfo(FrameInfoRec* info, int checkFiles)
{
    if (!info)
        return 1;
    bool usable = true;
    if (checkFiles) {
        if (info->m_FramePath[0] && !fieldFileExists(info->m_FramePath)) {
            PRINTF("WARN: FrameInfo FramePath = \"%ls\" !!", info->m_FramePath);
            // A null in the first character empties the path, so a later check treats it as one
            // that was not set.
            info->m_FramePath[0] = 0;
        }
        if (info->m_MaskPath[0] && !fieldFileExists(info->m_MaskPath)) {
            PRINTF("WARN: FrameInfo MaskPath = \"%ls\" !!", info->m_MaskPath);
            info->m_MaskPath[0] = 0;
        }
    }
    if (info->m_Texts) {
        for (UINT i = 0; i < info->m_Texts->m_Count; ++i) {
            const PictureTextRec& layer = *info->m_Texts->m_Items[i];
            if (!layer.m_Caption[0]) {
                PRINTF("ERROR: FrameInfo No caption");
                usable = false;
            }
            if (static_cast<UINT>(layer.m_Alignment) > 2) {
                PRINTF("ERROR: FrameInfo AlignMent(%d)", layer.m_Alignment);
                usable = false;
            }
            if (static_cast<UINT>(layer.m_LineAlignment) > 2) {
                PRINTF("ERROR: FrameInfo LineAlignMent(%d)", layer.m_LineAlignment);
                usable = false;
            }
            if (!CheckFont(layer.m_Font))
                usable = false;
        }
    }
    // Clip images are tested for existence alone, so without checkFiles the whole list can be
    // skipped.
    if (checkFiles && info->m_Clips) {
        for (UINT i = 0; i < info->m_Clips->m_Count; ++i) {
            const ClipArtRec& clip = *info->m_Clips->m_Items[i];
            if (!fieldFileExists(clip.m_Image)) {
                PRINTF("ERROR: ClipList Image(%ls)", clip.m_Image);
                usable = false;
            }
        }
    }
    return usable ? 1 : 0;
}

// A menu needs at least one button, so a missing or empty list gives 0, whereas the other list
// checks here let a missing list pass. menuCount serves the log line and limits nothing.
int CheckButtons(ButtonList* buttons, int menuCount, int slideCount)
{
    if (!buttons || buttons->m_Count == 0) {
        PRINTF("No Button Defined !!");
        return 0;
    }
    bool usable = true;
    for (UINT i = 0; i < buttons->m_Count; ++i) {
        const ButtonRec& button = *buttons->m_Items[i];
        // Types 1, 10 and 11 are accepted without a look at the ID. Type 0 leads to an album: with
        // five albums the IDs 0 to 4 are valid. Other types stay unknown and are refused.
        bool known = button.m_Type == 1 || button.m_Type == 10 || button.m_Type == 11;
        // Title IDs count from 0, so slideCount itself names no title.
        if (button.m_Type == 0)
            known = button.m_ID >= 0 && button.m_ID < slideCount;
        if (!known) {
            PRINTF("ERROR Button Type=%d, ID=%d, Menu Count=%d, Slide Count=%d !!", button.m_Type, button.m_ID,
                   menuCount, slideCount);
            usable = false;
        }
        // The corners are fractions of the menu's size. The right and bottom edges may lie at 1,
        // but the left and top must be above 0, and comparing the corners rules out an empty or
        // mirrored area. X from 0.1 to 0.3 passes, from 0 to 0.3 does not.
        const bool inside = button.m_X1 > 0 && button.m_X1 < button.m_X2 && button.m_X2 <= 1 && button.m_Y1 > 0 &&
                            button.m_Y1 < button.m_Y2 && button.m_Y2 <= 1;
        if (!inside) {
            PRINTF("ERROR Button Area: X1=%f, Y1=%f, X2=%f, Y2=%f !!", static_cast<double>(button.m_X1),
                   static_cast<double>(button.m_Y1), static_cast<double>(button.m_X2),
                   static_cast<double>(button.m_Y2));
            usable = false;
        }
    }
    return usable ? 1 : 0;
}

// ownerLength is the length of what the effects belong to: a clip's sound, a music, a track or the
// whole audio. A missing list passes, but a null entry in a list fails.
int CheckVolEffectList(VolEffectList* effects, INT64 ownerLength)
{
    if (!effects)
        return 1;
    bool usable = true;
    for (UINT i = 0; i < effects->m_Count; ++i) {
        if (!CheckVolEffect(effects->m_Items[i], ownerLength))
            usable = false;
    }
    return usable ? 1 : 0;
}

int CheckVolEffect(VolEffectRec* effect, INT64 ownerLength)
{
    if (!effect)
        return 0;
    bool usable = true;
    checkTime(effect->m_Start, "Effect->m_Start");
    // Reaching past the owner's end is just a warning and does not change the result.
    if (effect->m_Start > ownerLength || effect->m_Stop > ownerLength)
        PRINTF("WARN: Start VolEffect Time is Too Large !!");
    // Start and stop both at 0 count as no time given and pass. Otherwise the stop has to lie
    // after the start, and this is the one finding on an existing effect that makes the result 0.
    if (effect->m_Start == 0 && effect->m_Stop == 0) {
        PRINTF("WARN: VolEffect No Defined Time !");
    } else if (effect->m_Start >= effect->m_Stop) {
        PRINTF("ERROR: VolEffect StartTime(%I64d) >= StopTime(%I64d) !!!", effect->m_Start, effect->m_Stop);
        usable = false;
    }
    checkVolume(effect->m_StartVol, "Effect->m_StartVol");
    checkVolume(effect->m_StopVol, "Effect->m_StopVol");
    return usable ? 1 : 0;
}

// Fails for a null colour and for a style outside 0 to 11. The alpha tests that follow are
// warnings and leave the result at 1.
int CheckColor(ColorRec* color)
{
    if (!color)
        return 0;
    if (static_cast<UINT>(color->m_Style) > 11) {
        PRINTF("ERROR: Color Type=%d", color->m_Style);
        return 0;
    }
    // The shift leaves the alpha byte: 0x00336699 gives 0 and is reported, 0xFF336699 gives 255.
    if ((color->m_Color1 >> 24) == 0)
        PRINTF("WARNING: Color->m_Color1=\"%u\"", color->m_Color1);
    if ((color->m_Color2 >> 24) == 0)
        PRINTF("WARNING: Color->m_Color2=\"%u\"", color->m_Color2);
    if ((color->m_Color3 >> 24) == 0)
        PRINTF("WARNING: Color->m_Color3=\"%u\"", color->m_Color3);
    return 1;
}
