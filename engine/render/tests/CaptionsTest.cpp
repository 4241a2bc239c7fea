// Caption phases through a recording caption effect library, the plain caption's pixels, item and album
// caption timing.
#include <engine/render/Captions.h>

#include <engine/effects/EffectCatalogue.h>
#include <engine/records/FrameTime.h>
#include <engine/records/ProjectRecordOps.h>
#include <engine/render/GlobalParam.h>

#include <engine/tests/CatalogueFolder.h>
#include <engine/tests/LogCapture.h>
#include <engine/tests/PictureFixtures.h>
#include <engine/tests/fakes/FakeGlyphwashCalls.h>

#include <outside/quorrel/Quorrel.h>
#include <platform/win32/Modules.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Draws captions through an effect library that records its calls, then checks which effect ran
// with which counter, or which pixels changed. The fixture puts the library into a catalogue
// folder, has the engine load it, and loads it again itself to reach the functions that read and
// clear the record. Tests clear the record before a draw they want to count and read it
// afterwards. Text scale, player rate and the frame bitmaps are global state, so the fixture sets
// them up or puts them back around each test.
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kMagenta = 0xFFFF00FFu;

// The frame, the recording caption effect library in the catalogue (entrance 1 "Slide in", exit 1 "Slide out",
// emphasis 1 "Box") and a caption in the frame's top half.
class CaptionsTest : public ::testing::Test {
protected:
    CaptionsTest() : m_frame(160, 120, kBlack)
    {
        // The file has to be in the folder before either load. The second load must reach the
        // module the engine calls, or the record read by the tests would stay empty.
        m_folder.add(FakeLibrary("drawing", "libGlyphwash.so"), "libGlyphwash.so");
        LoadCaptionEffectLibrary();
        m_library = LoadLibraryW(u"Glyphwash.dll");
        m_calls = reinterpret_cast<FakeGlyphwashCallsFn>(GetProcAddress(m_library, "FakeGlyphwashCalls"));
        m_reset = reinterpret_cast<FakeGlyphwashResetFn>(GetProcAddress(m_library, "FakeGlyphwashReset"));
        g_TextScale = 1.0f;
        m_text = MakeText(u"Hi");
        EXPECT_TRUE(InitGdiPlusFunctions());
    }
    ~CaptionsTest() override
    {
        UnInitGdiPlusFunctions();
        FreeLibrary(m_library);
        // Restored here and not at the end of the test that sets them, because a failed ASSERT
        // leaves the test body early while the destructor still runs.
        PLAYER_RATE_A = 10;
        PLAYER_RATE_B = 10000000;
    }

    static TextRec MakeText(const std::u16string& caption)
    {
        TextRec text{};
        CopyText(text.m_Caption, caption);
        text.m_CaptionLength = int(caption.size());
        // The rectangle is in fractions of the frame: on 160 x 120 it covers 80 x 60 pixels, the
        // limits the tests compare with.
        text.m_Rect = {0.0f, 0.0f, 0.5f, 0.5f};
        CopyText(text.m_Font.m_Name, u"DejaVu Sans");
        text.m_Font.m_Size = 20.0f;
        // White on the black frame, so a search for white finds the plain caption; the recorded
        // effects show in other colours.
        text.m_Font.m_Color = kWhite;
        return text;
    }

    std::vector<FakeCaptionCall> Calls() const
    {
        int32_t count = 0;
        const FakeCaptionCall* calls = m_calls(&count);
        // Copies the calls out, so a later m_reset cannot change what a test already holds.
        return {calls, calls + count};
    }

    WorkFrame m_frame;
    CatalogueFolder m_folder;
    HMODULE m_library = nullptr;
    FakeGlyphwashCallsFn m_calls = nullptr;
    FakeGlyphwashResetFn m_reset = nullptr;
    TextRec m_text;
};

} // namespace

TEST_F(CaptionsTest, PhaseTables)
{
    ASSERT_NE(m_calls, nullptr);
    struct Expected {
        char kind; // 0: drawn plainly
        int k;
        int frames;
    };
    struct Case {
        const char* name;
        UINT total;
        Expected (*at)(int k);
    };
    const Case kCases[] = {
        {"N = 100", 100,
         [](int k) -> Expected {
             // With N = 100 the entrance takes frames 0 to 20, the exit 80 to 100, and the
             // emphasis of 30 frames sits in the middle, from (100 - 30) / 2 = 35 to 65. The gaps
             // between them are drawn plainly, without a library call.
             if (k <= 20)
                 return {'E', k, 20};
             if (k >= 35 && k <= 65)
                 return {'M', k - 35, 30};
             // The exit counter runs down: 20 at frame 80 and 0 at frame 100.
             if (k >= 80)
                 return {'X', 100 - k, 20};
             return {0, 0, 0};
         }},
        {"N = 30", 30,
         [](int k) -> Expected {
             // Entrance and exit need 40 frames but only 30 exist. The entrance runs in full, the
             // exit takes over at frame 21 with counter 40 - 21 = 19 and stops at 10 on the last
             // frame, and the emphasis gets no frame at all.
             return k <= 20 ? Expected{'E', k, 20} : Expected{'X', 40 - k, 20};
         }},
    };
    m_text.m_Entrance = 1;
    m_text.m_Exit = 1;
    m_text.m_Emphasis = 1;
    m_text.m_EntranceFrames = 20;
    m_text.m_ExitFrames = 20;
    m_text.m_EmphasisFrames = 30;
    // Different rotations for the two phases, so a mix-up of entrance and exit shows in the
    // recorded call.
    m_text.m_EntranceRotation = 1;
    m_text.m_ExitRotation = 3;
    for (const Case& c : kCases) {
        for (UINT k = 0; k <= c.total; ++k) {
            SCOPED_TRACE(std::string(c.name) + ", k = " + std::to_string(k));
            // Cleared for each frame, so the count of one call below belongs to this frame alone.
            m_reset();
            EXPECT_EQ(DrawEffectText(&m_text, &g_para.m_Target, k, c.total), 0);
            const Expected expected = c.at(int(k));
            const std::vector<FakeCaptionCall> calls = Calls();
            if (expected.kind == 0) {
                EXPECT_TRUE(calls.empty());
                continue;
            }
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].kind, expected.kind);
            EXPECT_EQ(calls[0].k, expected.k);
            EXPECT_EQ(calls[0].frames, expected.frames);
            if (expected.kind != 'M') {
                EXPECT_EQ(calls[0].rotation, expected.kind == 'E' ? 1 : 3);
            }
        }
    }
}

TEST_F(CaptionsTest, GeometryEffectMovesAndRecoloursThePlainCaption)
{
    DrawEffectText(&m_text, &g_para.m_Target, 5, 100);
    const Box plain = BoundingBox(g_para.m_Target, kWhite);
    ASSERT_GT(plain.right, 0);
    EXPECT_GE(plain.left, 0);
    EXPECT_LE(plain.right, 80);
    EXPECT_LE(plain.bottom, 60);

    m_frame.Reset(kBlack);
    m_text.m_Entrance = 1;
    m_text.m_EntranceFrames = 10;
    DrawEffectText(&m_text, &g_para.m_Target, 5, 100);
    // A right edge of 0 means that no white pixel was found: the effect replaces the plain caption
    // and does not draw beside it.
    EXPECT_EQ(BoundingBox(g_para.m_Target, kWhite).right, 0);
    const Box moved = BoundingBox(g_para.m_Target, 0xFF00FF00u);
    // The recording library's entrance moves the caption 40 pixels to the right at frame 5 of 10
    // and turns it green, so the plain box from the first draw gives the expected place.
    EXPECT_EQ(moved.left, plain.left + 40);
    EXPECT_EQ(moved.top, plain.top);
}

TEST_F(CaptionsTest, EffectIndexesBeyondTheListsDrawThePlainCaption)
{
    DrawEffectText(&m_text, &g_para.m_Target, 5, 100);
    const Box plain = BoundingBox(g_para.m_Target, kWhite);
    ASSERT_GT(plain.right, 0);
    // Each list holds "None" and one effect; a project may name any index.
    struct Case {
        const char* name;
        int entrance;
        int exit;
        int emphasis;
    };
    const Case cases[] = {
        {"entrance past the list", 2, 0, 0},
        {"negative entrance", -1, 0, 0},
        {"exit past the list", 0, 7, 0},
        {"emphasis past the list", 0, 0, 0x7FFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_text.m_Entrance = c.entrance;
        m_text.m_Exit = c.exit;
        m_text.m_Emphasis = c.emphasis;
        // With phases as long as the caption, frame 5 lies inside each of them, so the bad index
        // is really looked up and not passed over by the timing.
        m_text.m_EntranceFrames = m_text.m_ExitFrames = m_text.m_EmphasisFrames = 100;
        m_reset();
        m_frame.Reset(kBlack);
        EXPECT_EQ(DrawEffectText(&m_text, &g_para.m_Target, 5, 100), 0);
        EXPECT_TRUE(Calls().empty());
        ExpectBox(BoundingBox(g_para.m_Target, kWhite), plain, 0);
    }
}

TEST_F(CaptionsTest, RenderEffectGetsTheBoundedRecordAndDrawsAlone)
{
    // The length claims far more than the two letters stored; the effect must get 2.
    m_text.m_CaptionLength = 600;
    // The effect gets whole font sizes, cut and not rounded: 12.9 arrives as 12.
    m_text.m_Font.m_Size = 12.9f;
    m_text.m_Emphasis = 1;
    m_text.m_EmphasisFrames = 10;
    g_TextScale = 0.5f;
    DrawEffectText(&m_text, &g_para.m_Target, 0, 10);
    const std::vector<FakeCaptionCall> calls = Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].length, 2);
    EXPECT_EQ(calls[0].fontSize, 12);
    EXPECT_EQ(calls[0].reserved, 0u);
    EXPECT_EQ(calls[0].scale, 0.5f);
    ExpectBox(BoundingBox(g_para.m_Target, kMagenta), {0, 0, 80, 60}, 0);
    // The emphasis paints its own magenta box over the whole caption area, and no white may be
    // left from a plain caption drawn as well.
    EXPECT_EQ(BoundingBox(g_para.m_Target, kWhite).right, 0);

    const CaptionEffectText record = MakeCaptionEffectText(m_text);
    // Building the string from the array reads up to the terminator, so this also shows that the
    // text in the record is ended properly.
    EXPECT_EQ(std::u16string(record.Text), u"Hi");
    EXPECT_EQ(std::u16string(record.FontName), u"DejaVu Sans");
}

TEST_F(CaptionsTest, PlainCaptionFollowsAlignmentAndScale)
{
    // On the frame of 120 rows this is a band from row 30 to row 90, the limits checked below.
    m_text.m_Rect = {0.0f, 0.25f, 1.0f, 0.5f};
    m_text.m_LineAlignment = 1;
    int lefts[3] = {};
    for (int alignment = 0; alignment < 3; ++alignment) {
        SCOPED_TRACE(alignment);
        m_frame.Reset(kBlack);
        m_text.m_Alignment = alignment;
        DrawEffectText(&m_text, &g_para.m_Target, 0, 10);
        const Box box = BoundingBox(g_para.m_Target, kWhite);
        EXPECT_GE(box.top, 30);
        EXPECT_LE(box.bottom, 90);
        lefts[alignment] = box.left;
    }
    // Only the order of the left edges is compared, since their exact places depend on the font's
    // glyphs.
    EXPECT_LT(lefts[0], lefts[1]);
    EXPECT_LT(lefts[1], lefts[2]);

    m_frame.Reset(kBlack);
    m_text.m_Alignment = 0;
    DrawEffectText(&m_text, &g_para.m_Target, 0, 10);
    const Box single = BoundingBox(g_para.m_Target, kWhite);
    m_frame.Reset(kBlack);
    g_TextScale = 2.0f;
    DrawEffectText(&m_text, &g_para.m_Target, 0, 10);
    const Box doubled = BoundingBox(g_para.m_Target, kWhite);
    // Glyph edges fall on whole pixels, so the doubled height is compared with some room.
    EXPECT_NEAR(double(doubled.bottom - doubled.top) / double(single.bottom - single.top), 2.0, 0.3);
}

TEST_F(CaptionsTest, FailedDrawIsLogged)
{
    // A font size of 0 makes the text drawing fail. The caller still gets 0, so the log line is
    // the only sign of it.
    m_text.m_Font.m_Size = 0.0f;
    LogCapture log;
    EXPECT_EQ(DrawEffectText(&m_text, &g_para.m_Target, 0, 10), 0);
    ASSERT_EQ(log.lines().size(), 1u);
    // rfind with position 0 can match only at the start, so this checks the beginning of the line.
    EXPECT_EQ(log.lines()[0].rfind("ERROR: DrawString, s=", 0), 0u) << log.lines()[0];
}

TEST_F(CaptionsTest, TrimmedClipCaptionsFollowTheClipsTimeLine)
{
    PLAYER_RATE_A = 10;
    PLAYER_RATE_B = 10000000;
    MediaRec* media = NewRec<MediaRec>();
    TextRec* text = AddItem(EnsureList(media->m_Texts));
    *text = m_text;
    text->m_Entrance = 1;
    // Longer than the caption's 40 frames, so each drawn frame falls into the entrance and the
    // recorded counter tells the caption's own frame.
    text->m_EntranceFrames = 100;
    text->m_StartFrame = 20;
    text->m_StopFrame = 60;
    auto* clip = NewRec<VideoParameterRec>();
    // At these rates a frame is 10000000 / 10 = 1000000 units, so the clip starts 20 frames in.
    // Its frame 0 is then frame 20 of the source, where the caption begins with k = 0, and its
    // frame 41 is 61, past the stop at 60. A picture has no trim and reaches k = 5 only at frame
    // 25.
    clip->m_MediaStart = 2 * 10000000LL;

    struct Case {
        const char* name;
        int type;
        UINT n;
        int k; // -1: not drawn
    };
    const Case kCases[] = {
        {"trimmed clip, first frame", kMediaVideo, 0, 0},
        {"trimmed clip, frame 5", kMediaVideo, 5, 5},
        {"trimmed clip, past the caption", kMediaVideo, 41, -1},
        {"picture, first frame", kMediaPicture, 0, -1},
        {"picture, frame 25", kMediaPicture, 25, 5},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        media->m_Type = c.type;
        media->m_Parameter = c.type == kMediaVideo ? clip : nullptr;
        m_reset();
        EXPECT_EQ(MediaText(media, c.n, &g_para.m_Target), 0);
        const std::vector<FakeCaptionCall> calls = Calls();
        if (c.k < 0) {
            EXPECT_TRUE(calls.empty());
        } else {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].k, c.k);
        }
    }
    // The clip is freed by itself, so the media record must no longer point to it when it is
    // freed.
    media->m_Parameter = nullptr;
    FreeRec(clip);
    FreeRec(media);
}

TEST_F(CaptionsTest, AlbumCaptionIndexPassesFinishedCaptions)
{
    MpegRec* body = NewRec<MpegRec>();
    TextList& texts = EnsureList(body->m_Texts);
    // The third caption ends with the first, but the second keeps the index in front of it.
    const int spans[4][2] = {{0, 10}, {5, 20}, {8, 10}, {30, 40}};
    for (int i = 0; i < 4; ++i) {
        TextRec* text = AddItem(texts);
        *text = m_text;
        text->m_Entrance = 1;
        text->m_EntranceFrames = 100;
        // The rotation carries the caption's place in the list, so a recorded call tells which
        // caption was drawn.
        text->m_EntranceRotation = i;
        text->m_StartFrame = spans[i][0];
        text->m_StopFrame = spans[i][1];
    }
    int text_index = 0;

    struct Case {
        UINT n;
        std::vector<int> drawn; // rotations of the captions drawn
        int index;
    };
    // The index is carried from case to case, so the frames must stay in rising order. At 10 it
    // passes caption 0, while caption 2, with the same stop frame, waits behind caption 1 and is
    // still drawn. At 21 both are finished and the index moves on to 3; at 41 it is 4, past the
    // whole list.
    const Case kCases[] = {
        {4, {0}, 0}, {9, {0, 1, 2}, 0}, {10, {1, 2}, 1}, {21, {}, 3}, {35, {3}, 3}, {41, {}, 4},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE("n = " + std::to_string(c.n));
        m_reset();
        EXPECT_EQ(StreamText(&texts, &text_index, c.n), 0);
        const std::vector<FakeCaptionCall> calls = Calls();
        std::vector<int> drawn(calls.size());
        std::transform(calls.begin(), calls.end(), drawn.begin(),
                       [](const FakeCaptionCall& call) { return call.rotation; });
        EXPECT_EQ(drawn, c.drawn);
        EXPECT_EQ(text_index, c.index);
    }
    FreeRec(body);
}
