/*
 * Runs the project checks on small hand-built records and compares the return value, where 1
 * accepts and 0 refuses, the fields corrected in place and the lines logged. A LogCapture is set
 * up before the check it watches. Tests that need effects fill a CatalogueFolder and call
 * InitEffect before checking, while MediaCorrections counts on an empty catalogue. Records from
 * NewRec go back through FreeRec; lists filled on the stack are emptied with DestroyRec.
 */
#include <engine/effects/CustomEffects.h>
#include <engine/effects/EffectCatalogue.h>
#include <engine/project/ProjectCheck.h>

#include <engine/project/OutputFormats.h>
#include <engine/records/ProjectRecordOps.h>

#include <engine/tests/CatalogueFolder.h>
#include <engine/tests/LogCapture.h>

#include <gtest/gtest.h>

#include <cmath>

// In the DVD cases the sizes come from the format, norm and aspect. Output format 3 with format 0
// keeps its own size and takes just the rate from the norm, and the movies keep both size and
// rate.
TEST(ProjectCheck, SettingsGiveSizesAndFrameRates)
{
    struct Case {
        const char* name;
        int out_format, format, norm, aspect, width, height, frame_rate_a, frame_rate_b;
        // An ERROR line alone does not mean 0: the movie 322 wide logs one and still gives 1,
        // while the one 321 wide gives 0.
        int result;
        const char* line; // a line the log must hold, or ""
        // Compared for refused settings too: the DVD with an SVCD format is refused and yet gets
        // 640 * 480 and an encoded size of 480 * 480.
        int expected_width, expected_height, encode_width, encode_height, menu_width, menu_encode_width;
        int expected_rate_a, expected_rate_b;
    };
    // Norm 1 gives 25/1 and norm 2 gives 30000/1001; norm 7 is unknown and leaves 0/0. The limits
    // themselves pass, 4096 * 4096 as well as 120/1 and 1/1, while 8192 * 4096 and 1/2 are
    // refused.
    const Case cases[] = {
        {"DVD NTSC 4:3", 0, 8, 2, 2, 0, 0, 0, 0, 1, "", 640, 480, 720, 480, 640, 720, 30000, 1001},
        {"DVD PAL 16:9", 0, 8, 1, 3, 0, 0, 0, 0, 1, "", 1024, 576, 720, 576, 768, 720, 25, 1},
        {"DVD with an SVCD format", 0, 4, 2, 2, 0, 0, 0, 0, 0, "ERROR Setting:OutFormat=0, Mpeg Format=4", 640, 480,
         480, 480, 0, 0, 30000, 1001},
        {"no such row", 0, 11, 1, 2, 320, 240, 0, 0, 0, "Not support format, Format:11, Norm:1, Aspect:2", 320, 240, 0,
         0, 768, 720, 25, 1},
        {"movie of a width no multiple of 8", 7, 0, 0, 0, 322, 240, 25, 1, 1, "ERROR Video SIZE:322 * 240", 322, 240,
         322, 240, 0, 0, 25, 1},
        {"movie of odd width, which no encoder takes", 7, 0, 0, 0, 321, 240, 25, 1, 0,
         "ERROR: Encode SIZE:321 * 240, the encoder takes even sizes up to 4096 * 4096", 321, 240, 321, 240, 0, 0, 25,
         1},
        {"movie larger than the encoder takes", 5, 0, 0, 0, 16384, 8192, 25, 1, 0,
         "ERROR: Encode SIZE:16384 * 8192, the encoder takes even sizes up to 4096 * 4096", 16384, 8192, 16384, 8192, 0,
         0, 25, 1},
        {"movie at the largest size", 5, 0, 0, 0, 4096, 4096, 25, 1, 1, "", 4096, 4096, 4096, 4096, 0, 0, 25, 1},
        {"movie of 2147483647 frames a second", 5, 0, 0, 0, 320, 240, 2147483647, 1, 0,
         "ERROR: FrameRate=2147483647/1 is not 1 to 120 frames per second", 320, 240, 320, 240, 0, 0, 2147483647, 1},
        {"movie of half a frame a second", 5, 0, 0, 0, 320, 240, 1, 2, 0,
         "ERROR: FrameRate=1/2 is not 1 to 120 frames per second", 320, 240, 320, 240, 0, 0, 1, 2},
        {"movie at the fastest rate", 5, 0, 0, 0, 320, 240, 120, 1, 1, "", 320, 240, 320, 240, 0, 0, 120, 1},
        {"movie at the slowest rate", 5, 0, 0, 0, 320, 240, 1, 1, 1, "", 320, 240, 320, 240, 0, 0, 1, 1},
        {"movie of width 0", 7, 0, 0, 0, 0, 240, 25, 1, 0, "ERROR Video SIZE:0 * 240", 0, 240, 0, 240, 0, 0, 25, 1},
        {"movie of frame rate 25/0", 5, 0, 0, 0, 320, 240, 25, 0, 0, "ERROR: FrameRate=25/0", 320, 240, 320, 240, 0, 0,
         25, 0},
        {"free size of 0", 3, 0, 1, 2, 0, 0, 0, 0, 0, "ERROR MPEG SIZE:0 * 0", 0, 0, 0, 0, 0, 0, 25, 1},
        {"free size, bad norm", 3, 0, 7, 2, 320, 240, 0, 0, 0, "ERROR NORM:7", 320, 240, 320, 240, 0, 0, 0, 0},
        {"free size larger than the encoder takes", 3, 0, 1, 2, 8192, 4096, 0, 0, 0,
         "ERROR: Encode SIZE:8192 * 4096, the encoder takes even sizes up to 4096 * 4096", 8192, 4096, 8192, 4096, 0, 0,
         25, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiskRec* disk = NewRec<DiskRec>();
        SettingRec& s = disk->m_Setting;
        s.m_OutFormat = c.out_format;
        s.m_DefaultFormat = c.format;
        s.m_DefaultNorm = c.norm;
        s.m_DefaultAspect = c.aspect;
        s.m_Width = c.width;
        s.m_Height = c.height;
        s.m_FrameRateA = c.frame_rate_a;
        s.m_FrameRateB = c.frame_rate_b;
        // These globals outlive a case, so they are cleared first; the zeros expected for the
        // format without a row then show that the check set no encoded size.
        g_MpegEncWidth = g_MpegEncHeight = g_MenuEncWidth = 0;
        LogCapture log;
        EXPECT_EQ(CheckSetting(disk), c.result);
        // With an empty line nothing is asked of the log.
        if (*c.line) {
            EXPECT_TRUE(log.has(c.line));
        }
        EXPECT_EQ(s.m_Width, c.expected_width);
        EXPECT_EQ(s.m_Height, c.expected_height);
        EXPECT_EQ(g_MpegEncWidth, c.encode_width);
        EXPECT_EQ(g_MpegEncHeight, c.encode_height);
        EXPECT_EQ(s.m_MenuWidth, c.menu_width);
        EXPECT_EQ(g_MenuEncWidth, c.menu_encode_width);
        EXPECT_EQ(s.m_FrameRateA, c.expected_rate_a);
        EXPECT_EQ(s.m_FrameRateB, c.expected_rate_b);
        FreeRec(disk);
    }
}

// Looks each row up by its own key; the answer must be the table entry itself, at the lowest
// matching index.
TEST(ProjectCheck, OutputFormatLookupFindsTheFirstMatchingRow)
{
    const auto table = OutputFormatTable();
    ASSERT_EQ(table.size(), 36u);
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const OutputFormatRow& row = table[i];
        const OutputFormatRow* found = FindOutputFormat(row.m_Format, row.m_Norm, row.m_Aspect);
        // Rows 25 to 27 repeat 22 to 24 and are never reached.
        const size_t expected = i >= 25 && i <= 27 ? i - 3 : i;
        EXPECT_EQ(found, &table[expected]);
        // Norm 3 is answered with the rows of norm 1.
        if (row.m_Norm == 1) {
            EXPECT_EQ(FindOutputFormat(row.m_Format, 3, row.m_Aspect), found);
        }
    }
    EXPECT_EQ(FindOutputFormat(11, 1, 2), nullptr);
    // MPEG codes whole macroblocks of 16 lines: 1080 is 67.5 of them, so 1088, which is 68, is
    // encoded for a display height of 1080.
    EXPECT_EQ(table[32].m_EncodedHeight, 1088);
    EXPECT_EQ(table[32].m_DisplayHeight, 1080);
}

TEST(ProjectCheck, MediaCorrections)
{
    auto* video = NewRec<VideoRec>();
    // Pairs of the given and the corrected tile: the odd values come out one lower, 3 as 2 and 5
    // as 4, and 40 is cut to 8.
    const int tiles[][2] = {{0, 0}, {1, 0}, {3, 2}, {5, 4}, {8, 8}, {40, 8}};
    for (const auto& tile : tiles) {
        MediaRec* media = AddItem(video->m_Media);
        media->m_Type = kMediaBlank;
        media->m_Transition.m_Tile = tile[0];
    }
    MediaRec* odd = AddItem(video->m_Media);
    odd->m_Type = kMediaBlank;
    // One above 22, which the catalogue test accepts as built in; with no custom motion saved, 23
    // is unknown.
    odd->m_Motion = 23;
    odd->m_Transition.m_ID = 7; // no transition is known while the catalogue is empty
    odd->m_Transition.m_Time = 10000000;
    odd->m_Stretch.m_Mode = 4;
    LogCapture log;
    // Still 1: the unknown motion and transition and the missing stretch area are corrected in the
    // record and do not make the video fail.
    EXPECT_EQ(CheckVideo(video, 0, 0), 1);
    for (size_t i = 0; i < std::size(tiles); ++i)
        EXPECT_EQ(video->m_Media.m_Items[i]->m_Transition.m_Tile, tiles[i][1]) << "tile " << tiles[i][0];
    EXPECT_EQ(odd->m_Motion, 0);
    EXPECT_TRUE(log.has("WARN: Motion ID=\"23\", Custom Motion Count=0"));
    EXPECT_EQ(odd->m_Transition.m_ID, 0);
    EXPECT_TRUE(log.has("ERROR: Transition ID=7"));
    EXPECT_FLOAT_EQ(odd->m_Stretch.m_Width, 1.0f);
    EXPECT_TRUE(log.has("WARING: The Stretch Not SET, Use FullScreen"));
    FreeRec(video);
}

TEST(ProjectCheck, TransitionsAndMotionsAskTheCatalogue)
{
    // Catalogue entries 1 to 3 (3 with the default-fade flag), one path transition, one designed motion.
    CatalogueFolder catalogue;
    catalogue.add(FakeLibrary("odd-rows", "libWipewerk.so"), "libWipewerk.so");
    InitEffect();
    const PathTransitionRec path{};
    // Only 1000 is saved. 2000 passes as its reversed form, while 1001 has nothing saved behind it
    // and falls to 0.
    ASSERT_TRUE(SavePathTransitionData(1000, &path));
    MotionRec motion{};
    motion.m_ID = 100;
    ASSERT_TRUE(SaveMotionInfomation(100, &motion));

    struct Case {
        const char* name;
        int id;
        int sub_id;
        int rotation;
        int motion;
        int expected_id;
        int expected_sub_id;
        int expected_motion;
        const char* line;
    };
    // Sub-identifier 0 on entry 3 becomes 1, but a 2 that was set is kept. An unknown transition
    // or motion becomes 0; for rotation 4 a line is logged and the transition stays.
    const Case cases[] = {
        {"default fade", 3, 0, 0, 0, 3, 1, 0, ""},
        {"default fade with its own sub-identifier", 3, 2, 0, 0, 3, 2, 0, ""},
        {"no default fade", 1, 0, 0, 0, 1, 0, 0, ""},
        {"beyond the catalogue", 4, 0, 0, 0, 0, 0, 0, "ERROR: Transition ID=4"},
        {"path transition", 1000, 0, 0, 0, 1000, 0, 0, ""},
        {"reversed path transition", 2000, 0, 0, 0, 2000, 0, 0, ""},
        {"unsaved path transition", 1001, 0, 0, 0, 0, 0, 0, "ERROR: Transition ID=1001"},
        {"no custom fade", 4000, 0, 0, 0, 0, 0, 0, "ERROR: Transition ID=4000"},
        {"odd rotation", 1, 0, 4, 0, 1, 0, 0, "WANING: Transition Rotation=4"},
        {"built-in motion", 0, 0, 0, 22, 0, 0, 22, ""},
        {"designed motion", 0, 0, 0, 100, 0, 0, 100, ""},
        {"unsaved motion", 0, 0, 0, 101, 0, 0, 0, "WARN: Motion ID=\"101\", Custom Motion Count=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* video = NewRec<VideoRec>();
        MediaRec* media = AddItem(video->m_Media);
        media->m_Type = kMediaBlank;
        media->m_Transition.m_ID = c.id;
        media->m_Transition.m_SubID = c.sub_id;
        media->m_Transition.m_Rotation = c.rotation;
        media->m_Transition.m_Time = 10000000;
        media->m_Motion = c.motion;
        LogCapture log;
        EXPECT_EQ(CheckVideo(video, 0, 0), 1);
        EXPECT_EQ(media->m_Transition.m_ID, c.expected_id);
        EXPECT_EQ(media->m_Transition.m_SubID, c.expected_sub_id);
        // Looks at the given identifier, not the corrected one: a transition that was 0 from the
        // start loses its time, but 4, 1001 and 4000 end as 0 and keep 10000000. Code that uses
        // the time must therefore test m_ID first, as TimeVideo does when it places the items.
        EXPECT_EQ(media->m_Transition.m_Time, c.id == 0 ? 0 : 10000000);
        EXPECT_EQ(media->m_Motion, c.expected_motion);
        if (*c.line) {
            EXPECT_TRUE(log.has(c.line)) << c.line;
        }
        FreeRec(video);
    }
}

TEST(ProjectCheck, TextEffectsAskTheCatalogue)
{
    // Two entrance effects ("None" included), no exit list, three emphasis effects.
    CatalogueFolder catalogue;
    catalogue.addLibrariesFrom(FakeLibraryFolder("odd-rows"));
    InitEffect();
    struct Case {
        const char* name;
        int entrance;
        int exit;
        int emphasis;
        int result;
        const char* line;
    };
    // Effect numbers index their list: with two entrances 1 passes and 2 is refused, with three
    // emphases 2 passes and 3 is refused. 0 passes even against an empty list, and -1 is refused
    // with the same wording although it is not >= 2.
    const Case cases[] = {
        {"no effects, though there is no exit list", 0, 0, 0, 1, ""},
        {"the last of each list", 1, 0, 2, 1, ""},
        {"beyond the entrances", 2, 0, 0, 0, "Invaild Entrance Effect(2>=2) !!"},
        {"an exit of an empty list", 0, 1, 0, 0, "Invaild Exit Effect(1>=0) !!"},
        {"beyond the emphases", 0, 0, 3, 0, "Invaild Emphasis Effect(3>=3) !!"},
        {"a negative entrance", -1, 0, 0, 0, "Invaild Entrance Effect(-1>=2) !!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextList texts{};
        TextRec* text = AddItem(texts);
        // Stop time, caption and font are filled in so that the effect numbers alone decide the
        // result.
        text->m_Stop = 10000000;
        CopyText(text->m_Caption, u"Caption");
        CopyText(text->m_Font.m_Name, u"DejaVu Sans");
        text->m_Font.m_Size = 20.0f;
        text->m_Font.m_Color = 0xFF000000u;
        text->m_Entrance = c.entrance;
        text->m_Exit = c.exit;
        text->m_Emphasis = c.emphasis;
        LogCapture log;
        EXPECT_EQ(CheckText(&texts), c.result);
        if (*c.line) {
            // Compares the whole log, so an extra line fails the case as well.
            EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
        } else {
            EXPECT_EQ(log.lines(), std::vector<std::string>{});
        }
        DestroyRec(texts);
    }
}

TEST(ProjectCheck, Buttons)
{
    struct Case {
        const char* name;
        // Filled in the order X1, Y1, X2, Y2, type, ID, as the logged lines show.
        ButtonRec button;
        int result;
        const char* line;
    };
    // With two slides a title ID must be 0 or 1, so 2 and -1 are refused. Type 10 passes with ID
    // 99 although there is one menu, so its ID is not held to that count. An X1 of exactly 0
    // already lies outside the allowed area.
    const Case cases[] = {
        {"a title button", {0.1f, 0.1f, 0.5f, 0.5f, 0, 1}, 1, ""},
        {"a title that does not exist",
         {0.1f, 0.1f, 0.5f, 0.5f, 0, 2},
         0,
         "ERROR Button Type=0, ID=2, Menu Count=1, Slide Count=2 !!"},
        {"a negative title",
         {0.1f, 0.1f, 0.5f, 0.5f, 0, -1},
         0,
         "ERROR Button Type=0, ID=-1, Menu Count=1, Slide Count=2 !!"},
        {"a menu button", {0.1f, 0.1f, 0.5f, 0.5f, 10, 99}, 1, ""},
        {"X1 at the edge",
         {0.0f, 0.1f, 0.5f, 0.5f, 1, 0},
         0,
         "ERROR Button Area: X1=0.000000, Y1=0.100000, X2=0.500000, Y2=0.500000 !!"},
        {"an unknown type",
         {0.1f, 0.1f, 0.5f, 0.5f, 5, 0},
         0,
         "ERROR Button Type=5, ID=0, Menu Count=1, Slide Count=2 !!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonList buttons{};
        *AddItem(buttons) = c.button;
        LogCapture log;
        EXPECT_EQ(CheckButtons(&buttons, 1, 2), c.result);
        if (*c.line) {
            EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
        }
        DestroyRec(buttons);
    }
    ButtonList empty{};
    LogCapture log;
    // An empty button list fails, unlike the null effect list in SmallChecks, which passes.
    EXPECT_EQ(CheckButtons(&empty, 1, 2), 0);
    EXPECT_TRUE(log.has("No Button Defined !!"));
}

TEST(ProjectCheck, UntimedMusicFollowsThePreviousItem)
{
    auto* audio = NewRec<AudioRec>();
    TrackRec* track = AddItem(audio->m_Tracks);
    MusicRec* first = AddItem(track->m_Music);
    MusicRec* second = AddItem(track->m_Music);
    // Both items have a length but start and stop at 0, which counts as untimed. The first is put
    // at 0 to 30000000, the second from there to 30000000 + 45000000 = 75000000, and that end
    // becomes the length of the track and of the audio.
    first->m_Length = 30000000;
    second->m_Length = 45000000;
    first->m_Volume = second->m_Volume = 100;
    LogCapture log;
    EXPECT_EQ(CheckAudio(audio), 1);
    EXPECT_EQ(first->m_TimeStart, 0);
    EXPECT_EQ(first->m_TimeStop, 30000000);
    EXPECT_EQ(second->m_TimeStart, 30000000);
    EXPECT_EQ(second->m_TimeStop, 75000000);
    EXPECT_EQ(track->m_Length, 75000000);
    EXPECT_EQ(audio->m_Length, 75000000);
    EXPECT_EQ(log.count("WARN: No Define Time !!,  In Audio!!"), 2u);

    second->m_TimeStart = 10000000; // overlaps the first: the first is cut
    second->m_TimeStop = 20000000;
    // The first run left the first item at 0 to 30000000, and that stop is now compared with the
    // new start. Clearing the log makes sure the overlap line comes from the second run.
    log.clear();
    EXPECT_EQ(CheckAudio(audio), 1);
    EXPECT_TRUE(log.has("Music Is Overload (30000000 > 10000000)!!"));
    EXPECT_EQ(first->m_TimeStop, 10000000);
    FreeRec(audio);
}

// One disk goes through three states: without an album it is refused, with one empty album it
// passes, and with an output format that is no kind it is refused again.
TEST(ProjectCheck, DiskResult)
{
    DiskRec* disk = NewRec<DiskRec>();
    disk->m_Setting.m_OutFormat = kOutDvd;
    disk->m_Setting.m_DefaultFormat = 8;
    disk->m_Setting.m_DefaultNorm = 1;
    disk->m_Setting.m_DefaultAspect = 2;
    {
        LogCapture log;
        EXPECT_EQ(CheckDisk(disk, 0), 0);
        EXPECT_TRUE(log.has("ERROR: No Defined Slide"));
    }
    AddItem(disk->m_Slides);
    {
        LogCapture log;
        EXPECT_EQ(CheckDisk(disk, 0), 1);
        EXPECT_TRUE(log.has("Succeed to check slide 0 mpeg"));
    }
    disk->m_Setting.m_OutFormat = 9;
    {
        LogCapture log;
        EXPECT_EQ(CheckDisk(disk, 0), 0);
        EXPECT_TRUE(log.has("ERROR OutFormat Type, OutFormat=9 !!!"));
        EXPECT_TRUE(log.has("FAILED: Error Setting !!"));
    }
    FreeRec(disk);
}

// A caption whose font size is 0, below 0 or not a number fails the font check, and an album holding one makes the
// project unusable: the caption could not be drawn on any of its frames.
TEST(ProjectCheck, CaptionFontSizesThatCannotBeDrawnAreRefused)
{
    struct Case {
        const char* name;
        float size;
        int result;
    };
    // A comparison such as size <= 0 is false for a NaN and for infinity, so that test alone would
    // let both through; each has its own case.
    const Case cases[] = {
        {"usable", 12.5f, 1},      {"zero", 0.0f, 0}, {"negative", -3.0f, 0}, {"not a number", std::nanf(""), 0},
        {"infinite", INFINITY, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FontRec font{};
        CopyText(font.m_Name, u"DejaVu Sans");
        font.m_Color = 0xFF000000u;
        font.m_Size = c.size;
        {
            LogCapture log;
            EXPECT_EQ(CheckFont(font), c.result);
            if (c.size == 0.0f) {
                EXPECT_TRUE(log.has("ERROR: Font Size=\"0.000000\""));
            }
        }

        // The movie setting is valid, 320 * 240 at 25/1, and the item has a length, so the font
        // size alone decides what CheckDisk returns.
        DiskRec* disk = NewRec<DiskRec>();
        disk->m_Setting.m_OutFormat = kOutMp4;
        disk->m_Setting.m_Width = 320;
        disk->m_Setting.m_Height = 240;
        disk->m_Setting.m_FrameRateA = 25;
        disk->m_Setting.m_FrameRateB = 1;
        SlideRec* slide = AddItem(disk->m_Slides);
        MediaRec* item = AddItem(slide->m_Body.m_Video.m_Media);
        item->m_Type = kMediaBlank;
        item->m_Length = 10000000;
        TextRec* text = AddItem(EnsureList(item->m_Texts));
        text->m_Stop = 10000000;
        CopyText(text->m_Caption, u"Caption");
        text->m_Font = font;
        LogCapture log;
        EXPECT_EQ(CheckDisk(disk, 0), c.result);
        // Checks both ways: the line must be there for a refused size and absent for the usable
        // one.
        EXPECT_EQ(log.has("ERROR: Caption Font Size in Slide0"), c.result == 0);
        FreeRec(disk);
    }
}

TEST(ProjectCheck, SmallChecks)
{
    LogCapture log;
    FontRec font{};
    // The alpha byte is 0, and the log prints the value in decimal: 0x00FFFFFF is 16777215. Name
    // and colour are both reported, so the check goes on after its first error.
    font.m_Color = 0x00FFFFFFu;
    EXPECT_EQ(CheckFont(font), 0);
    EXPECT_TRUE(log.has("ERROR: Font Name could not be empty"));
    EXPECT_TRUE(log.has("ERROR: Font Color=\"16777215\""));
    // Style 12 is refused and 11 accepted. The second colour, 1, is logged as a warning and does
    // not fail the check.
    ColorRec color{0xFF000000u, 0x00000001u, 0xFF000000u, 12};
    EXPECT_EQ(CheckColor(&color), 0);
    color.m_Style = 11;
    EXPECT_EQ(CheckColor(&color), 1);
    EXPECT_TRUE(log.has("WARNING: Color->m_Color2=\"1\""));
    // Starts at 20000000 and stops at 10000000, so the order is wrong even though both lie within
    // the 50000000 passed along.
    VolEffectRec effect{10, 100, 20000000, 10000000};
    EXPECT_EQ(CheckVolEffect(&effect, 50000000), 0);
    EXPECT_TRUE(log.has("ERROR: VolEffect StartTime(20000000) >= StopTime(10000000) !!!"));
    // No list means no effects, and that is valid.
    EXPECT_EQ(CheckVolEffectList(nullptr, 0), 1);
    TextList texts{};
    TextRec* text = AddItem(texts);
    text->m_Stop = 1;
    EXPECT_EQ(CheckText(&texts), 0);
    EXPECT_TRUE(log.has("ERROR : Empty in TEXT !!"));
    DestroyRec(texts);
}
