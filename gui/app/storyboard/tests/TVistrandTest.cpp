// The storyboard control on the offscreen platform with the real storyboard library: its records, the decoding
// of every notification into its event, and the wrappers as the view then answers them.
#include <gui/app/storyboard/StoryboardClasses.h>
#include <gui/app/storyboard/TVistrand.h>

#include <outside/vistrand/Vistrand.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/vcl/TCustomForm.h>
#include <platform/win32/Window.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The library's time values count ten million to the second.
constexpr int64_t kSecond = 10000000;

// Gives each test a shown form with one storyboard control and a live view. Tests send
// notifications to the control's window as the view would and compare the text lines that the
// recording handlers leave in notes.
class Storyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        testkit::EnsureGuiApplication();
        // Without an owner the form belongs to the fixture, and TearDown deletes it.
        form = New<TForm>(nullptr);
        form->SetBorderStyle(bsNone);
        form->SetBounds(10, 10, 800, 300);
        form->Show();
        control = New<TVistrand>(form);
        control->SetParent(form);
        control->SetBounds(0, 28, 737, 177);
        // Forces the window into being, and CreateWnd makes the view along with it; the assertion
        // below stops a test that would otherwise run without a view.
        control->HandleNeeded();
        ASSERT_NE(VistrandViewWindow(), nullptr);
    }
    // The form owns the control, so both go here. The library keeps one view per process, so this
    // one has to be gone before the next SetUp makes another.
    void TearDown() override { delete form; }

    // Every event as one line of text, so a table compares what fired in one go.
    void record()
    {
        // OnClipMoving is left out of these handlers because its answer travels back through the
        // message result; it has a test of its own.
        control->OnClipSelected = [this](TObject*, int i, TClipType t) { note("selected", i, int(t)); };
        control->OnClipMoved = [this](TObject*, int n, int d) { note("moved", n, d); };
        control->OnClipDBClk = [this](TObject*, int i, TClipType t) { note("dblclk", i, int(t)); };
        control->OnClipRBtnClick = [this](TObject*, int i, const TPoint& p) { note("rclick", i, p.X, p.Y); };
        // A set is written as its bit mask, in which bit n stands for the enumerator with value n,
        // so it compares directly with what the Bits helper computes.
        control->OnClipChanged = [this](TObject*, int i, TClipChangedTypes s) { note("changed", i, int(s.Bits())); };
        control->OnVideoHeaderClick = [this](TObject*) { note("videoheader"); };
        control->OnClipMotionClk = [this](TObject*, int i) { note("motion", i); };
        control->OnMusicSelected = [this](TObject*, int i, int t) { note("musicselected", i, t); };
        control->OnMusicDBClk = [this](TObject*, int i, int t) { note("musicdblclk", i, t); };
        control->OnMusicRBtnClk = [this](TObject*, int i, const TPoint& p, int t) {
            note("musicrclick", i, p.X, p.Y, t);
        };
        control->OnMusicChanged = [this](TObject*, int i, TMusicChangedTypes s, int t) {
            note("musicchanged", i, int(s.Bits()), t);
        };
        control->OnMusicHeaderClick = [this](TObject*, int t) { note("musicheader", t); };
        control->OnTextRBtnClk = [this](TObject*, int i, const TPoint& p, int t) {
            note("textrclick", i, p.X, p.Y, t);
        };
        control->OnDropFiles = [this](TObject*, const String& f, int i) {
            // Narrowing each unit to a char is enough here because the test's file name is plain
            // ASCII.
            notes.push_back("drop " + std::string(f.begin(), f.end()) + " " + std::to_string(i));
        };
        control->OnClipKeyDown = [this](TObject*, unsigned k, TShiftState s) { note("key", int(k), int(s.Bits())); };
    }
    // Joins the values with single spaces, so note("selected", 3, 1) stores "selected 3 1".
    template<typename... Values>
    void note(const char* what, Values... values)
    {
        std::ostringstream line;
        line << what;
        ((line << ' ' << values), ...);
        notes.push_back(line.str());
    }
    // SendMessageW returns only after the control has handled the message, so notes and the result
    // can be checked right away.
    LRESULT send(UINT message, WPARAM w, LPARAM l) { return SendMessageW(control->Handle(), message, w, l); }

    TForm* form = nullptr;
    TVistrand* control = nullptr;
    std::vector<std::string> notes;
};

// Builds the mask of a set from its enumerators: cctNone, cctImageTime and cctTransitionTime are
// 0, 4 and 1, which gives 1 + 16 + 2 = 19.
int Bits(std::initializer_list<int> values)
{
    int bits = 0;
    for (int value : values)
        bits |= 1 << value;
    return bits;
}

TEST_F(Storyboard, EveryNotificationFiresItsEventWithItsArguments)
{
    record();
    // Its address travels in WParam as the view's own name would; the space shows that the path
    // arrives in one piece.
    static const char kFile[] = "/tmp/a b.jpg";
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        const char* expected; // empty: no event
    };
    // Negative and packed values are the interesting rows: WPARAM(-1) must come back as -1 for a
    // clip, while the music index is cut to a word and arrives as 65535. The points are packed as
    // well, so 0x00200040 reads as 64, 32.
    const std::vector<Case> cases = {
        {"picture part", VM_CLIPSELECTED, 1, 3, "selected 3 1"},
        {"transition part", VM_CLIPSELECTED, 2, 0, "selected 0 2"},
        {"no part selects nothing", VM_CLIPSELECTED, 0, 3, ""},
        {"moved", VM_CLIPMOVED, 2, 1, "moved 2 1"},
        {"double click on a picture", VM_CLIPDBLCLK, 1, 4, "dblclk 4 1"},
        {"double click on empty space", VM_CLIPDBLCLK, 0, -1, "dblclk -1 0"},
        {"right click", VM_CLIPRBTNCLICK, 2, 0x00500120, "rclick 2 288 80"},
        {"right click on empty space", VM_CLIPRBTNCLICK, WPARAM(-1), 0x00100010, "rclick -1 16 16"},
        {"video header", VM_VIDEOHEADERCLICK, 0, 0, "videoheader"},
        {"motion mark", VM_CLIPMOTIONCLICK, 0, 5, "motion 5"},
        {"music selected", VM_MUSICSELECTED, 0, 2, "musicselected 2 0"},
        {"music double click", VM_MUSICDBLCLK, 0, 1, "musicdblclk 1 0"},
        {"music right click", VM_MUSICRBTNCLICK, 3u << 16, 0x00200040, "musicrclick 3 64 32 0"},
        {"music right click on the lane", VM_MUSICRBTNCLICK, 0xFFFFu << 16, 0, "musicrclick 65535 0 0 0"},
        {"music header", VM_MUSICHEADERCLICK, 0, 0, "musicheader 0"},
        {"text track", 1187, 1, 1, ""},
        {"text right click", 1188, 4, 0x00030002, "textrclick 4 2 3 0"},
        {"drop", VM_DROPFILES, WPARAM(kFile), 2, "drop /tmp/a b.jpg 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notes.clear();
        send(c.message, c.wParam, c.lParam);
        // An empty expected text means that nothing may fire. The message in the other branch is
        // evaluated only on failure, so front() is not called on an empty list.
        if (*c.expected)
            EXPECT_EQ(notes, std::vector<std::string>{c.expected});
        else
            EXPECT_TRUE(notes.empty()) << notes.front();
    }
}

TEST_F(Storyboard, ChangeBitsAndKeyStatesBecomeSets)
{
    record();
    struct Case {
        UINT message;
        WPARAM bits;
        int expected;
    };
    // The None member is expected in every row, also beside real changes. Music bits 3 set
    // mctCropBegin and mctCropEnd, so the mask is 1 + 2 + 4 = 7 and the line reads "musicchanged 2
    // 7 0".
    const Case cases[] = {
        {VM_CLIPCHANGED, 0, Bits({cctNone})},
        {VM_CLIPCHANGED, 5, Bits({cctNone, cctImageTime, cctTransitionTime})},
        {VM_CLIPCHANGED, 0xA, Bits({cctNone, cctImage, cctTransitionID})},
        {VM_MUSICCHANGED, 0, Bits({mctNone})},
        {VM_MUSICCHANGED, 3, Bits({mctNone, mctCropBegin, mctCropEnd})},
        {VM_MUSICCHANGED, 4, Bits({mctNone, mctStartTime})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.message << " bits " << c.bits);
        notes.clear();
        // Music: track 0 in the low word, item 2 in the high word.
        send(c.message, c.bits, c.message == VM_MUSICCHANGED ? LPARAM(2) << 16 : 6);
        const std::string expected = c.message == VM_MUSICCHANGED
                                         ? "musicchanged 2 " + std::to_string(c.expected) + " 0"
                                         : "changed 6 " + std::to_string(c.expected);
        EXPECT_EQ(notes, std::vector<std::string>{expected});
    }
    struct Key {
        LPARAM state;
        int expected;
    };
    // These rows pin the overlapping masks of ClipKeyShiftState, so one state bit may add several
    // members; narrowing a mask there changes the expected sets here.
    const Key keys[] = {
        {0, 0},
        {kKeyStateCtrl, Bits({ssCtrl, ssLeft})},
        {kKeyStateShift, Bits({ssShift, ssCtrl, ssAlt})},
        {kKeyStateAlt, Bits({ssAlt, ssRight})},
        {0x04, Bits({ssMiddle})},
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(::testing::Message() << "state " << k.state);
        notes.clear();
        // 46 is the virtual key code of Delete; only its unchanged passage to the handler matters.
        send(VM_CLIPKEYDOWN, 46, k.state);
        EXPECT_EQ(notes, std::vector<std::string>{"key 46 " + std::to_string(k.expected)});
    }
}

// Checks the one notification whose result matters to the sender. The closing loop sends 1 where
// VM_DROPFILES carries a pointer; that works because filesDropped tests its unset event first and
// never reads the name.
TEST_F(Storyboard, AMoveIsAllowedUnlessTheHandlerRefusesIt)
{
    EXPECT_EQ(send(VM_CLIPMOVING, 0, 0), 1) << "without a handler";
    // The handler takes the flag by reference and leaves it alone, so the starting value of -1
    // comes back as 1.
    control->OnClipMoving = [](TObject*, LongBool&) {};
    EXPECT_EQ(send(VM_CLIPMOVING, 0, 0), 1) << "a handler that leaves it";
    control->OnClipMoving = [](TObject*, LongBool& allow) { allow = false; };
    EXPECT_EQ(send(VM_CLIPMOVING, 0, 0), 0);
    // Without handlers the notifications fire nothing and the control does not fail.
    for (UINT message : {VM_CLIPSELECTED, VM_CLIPMOVED, VM_CLIPDBLCLK, VM_CLIPRBTNCLICK, VM_CLIPCHANGED,
                         VM_MUSICCHANGED, VM_DROPFILES, VM_CLIPKEYDOWN})
        send(message, 1, 1);
}

TEST_F(Storyboard, RecordsCarryTheFixedFieldsAndCutTextTo259Units)
{
    // Left uninitialised on purpose of the check: the zeros expected in Reserved1 can only be
    // relied on if BuildClipRecord clears the record.
    VistrandClipRec clip;
    const String long_name(300, u'n');
    BuildClipRecord(clip, u"/p/a.jpg", long_name, 7);
    EXPECT_EQ(String(clip.Path), u"/p/a.jpg");
    EXPECT_EQ(String(clip.Name), String(259, u'n'));
    EXPECT_EQ(clip.Kind, 7);
    EXPECT_EQ(clip.Unused1, -1);
    EXPECT_EQ(clip.Unused2, -1);
    EXPECT_EQ(clip.Unused3, 0);
    EXPECT_EQ(clip.ImageDuration, 3 * kSecond);
    EXPECT_EQ(clip.TransitionDuration, 2 * kSecond);
    for (WCHAR unit : clip.Reserved1)
        EXPECT_EQ(unit, 0);

    // A pair that the cut would split is left out whole.
    String with_pair(258, u'x');
    // The emoji takes units 258 and 259, so a cut at 259 units would keep only its first half; the
    // expected text therefore ends after 258.
    with_pair += u"\U0001F600tail";
    BuildClipRecord(clip, with_pair, u"", 0);
    EXPECT_EQ(String(clip.Path), String(258, u'x'));

    VistrandMusicRec music;
    // The arguments run length, start time, trim start, trim stop; the distinct -1 shows that the
    // start time lands in its own field.
    BuildMusicRecord(music, u"/m.mp3", 9 * kSecond, -1, 0, 9 * kSecond);
    EXPECT_EQ(String(music.Path), u"/m.mp3");
    EXPECT_EQ(music.Length, 9 * kSecond);
    EXPECT_EQ(music.TrimStart, 0);
    EXPECT_EQ(music.TrimStop, 9 * kSecond);
    EXPECT_EQ(music.StartTime, -1);
}

TEST_F(Storyboard, LanguageIndexesOutsideTheThreeSelectEnglish)
{
    // Each row is an input and the expected language, with 3 and -1 just outside the valid range
    // on either side.
    const int cases[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {7, 0}, {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(VistrandLanguage(c[0]), c[1]) << c[0];
}

TEST_F(Storyboard, WrappersReachTheView)
{
    EXPECT_EQ(control->AddVideoClip(u"", u"one", 0), 0);
    EXPECT_EQ(control->AddVideoClip(u"", u"two", 0), 1);
    // Inserting at 0 returns 0 and brings the count to three, so index 2 below is the last clip.
    EXPECT_EQ(control->InsertVideoClip(0, u"", u"zero", 0), 0);
    ASSERT_EQ(control->GetVideoClipCount(), 3);
    // Nobody has set this duration yet, so the 3 seconds come from the record that the wrapper
    // built.
    EXPECT_EQ(control->GetVideoImageDuration(2), 3 * kSecond);
    control->SetVideoImageDuration(2, 7 * kSecond);
    EXPECT_EQ(control->GetVideoImageDuration(2), 7 * kSecond);
    control->SetVideoTransitionDuration(1, kSecond);
    EXPECT_EQ(control->GetVideoTransitionDuration(1), kSecond);

    control->GotoVideoClip(1);
    ASSERT_EQ(control->GetSelectedVideoImageCount(), 1);
    EXPECT_EQ(control->GetSelectedVideoImageIndex(0), 1);
    // Indexes outside the clips leave the selection.
    control->GotoVideoClip(-1);
    // 3 equals the clip count and is the first index past the end.
    control->GotoVideoClip(3);
    ASSERT_EQ(control->GetSelectedVideoImageCount(), 1);
    EXPECT_EQ(control->GetSelectedVideoImageIndex(0), 1);

    // Clip 1 is still selected from the steps above, so exactly one of the three clips goes.
    control->DeleteSelectedVideoClip();
    EXPECT_EQ(control->GetVideoClipCount(), 2);

    control->AudioTrackAddMusic(u"/a.mp3", 0, 9 * kSecond);
    // The two calls cover both overloads: the first leaves its place to the view and is found at
    // 0, the second asks for 30 seconds and a trim from 2 to 12 and must read back the same.
    control->AudioTrackAddMusic(u"/b.mp3", 0, 20 * kSecond, 30 * kSecond, 2 * kSecond, 12 * kSecond);
    EXPECT_EQ(control->AudioTrackGetMusicStartTime(0, 0), 0);
    EXPECT_EQ(control->AudioTrackGetMusicTrimStop(0, 0), 9 * kSecond);
    EXPECT_EQ(control->AudioTrackGetMusicStartTime(1, 0), 30 * kSecond);
    EXPECT_EQ(control->AudioTrackGetMusicTrimStart(1, 0), 2 * kSecond);
    EXPECT_EQ(control->AudioTrackGetMusicTrimStop(1, 0), 12 * kSecond);
    control->AudioTrackSetMusicStartTime(kSecond, 0, 0);
    EXPECT_EQ(control->AudioTrackGetMusicStartTime(0, 0), kSecond);
    control->AudioTrackClearMusic(0);
    // The item is gone, and the getter answers 0 for it.
    EXPECT_EQ(control->AudioTrackGetMusicTrimStop(0, 0), 0);

    EXPECT_TRUE(control->GetStoryBoardViewMode());
    control->ClearVideoClip();
    EXPECT_EQ(control->GetVideoClipCount(), 0);
}

TEST_F(Storyboard, TheViewFollowsTheControlsWindowSizeAndState)
{
    RECT rect{};
    GetClientRect(VistrandViewWindow(), &rect);
    // A client rectangle starts at 0, 0, so right and bottom are the view's width and height.
    EXPECT_EQ(rect.right, 737);
    EXPECT_EQ(rect.bottom, 177);
    // No wrapper is called here: the new size has to reach the view through the control's Resize.
    control->SetBounds(0, 28, 600, 150);
    GetClientRect(VistrandViewWindow(), &rect);
    EXPECT_EQ(rect.right, 600);
    EXPECT_EQ(rect.bottom, 150);

    control->SetEnabled(false);
    EXPECT_FALSE(IsWindowEnabled(VistrandViewWindow()));
    control->SetEnabled(true);
    EXPECT_TRUE(IsWindowEnabled(VistrandViewWindow()));

    control->AddVideoClip(u"", u"one", 0);
    // Goes through DestroyWnd and CreateWnd, so the clip added above is lost with the old view.
    // HandleNeeded then makes sure that a window exists before the view is looked up.
    control->RecreateWnd();
    control->HandleNeeded();
    ASSERT_NE(VistrandViewWindow(), nullptr);
    EXPECT_EQ(control->GetVideoClipCount(), 0) << "a new window starts with an empty view";
}

// Needs no fixture, because the entry can be examined without a form or a control.
TEST(StoryboardClass, AFormRowNamesTheControlAndItsEvents)
{
    const TClassTable::Entry entry = VistrandClass();
    EXPECT_EQ(entry.name, u"TVistrand");
    // OnResize is the odd one out: it comes from the shared windowed-control events, so finding it
    // shows that both parts of the table were joined.
    for (const char16_t* event : {u"OnClipSelected", u"OnClipMoving", u"OnClipMoved", u"OnClipDBClk", u"OnClipChanged",
                                  u"OnClipRBtnClick", u"OnClipMotionClk", u"OnClipKeyDown", u"OnMusicSelected",
                                  u"OnMusicChanged", u"OnMusicDBClk", u"OnMusicRBtnClk", u"OnDropFiles", u"OnResize"})
        EXPECT_NE(entry.events->Find(event), nullptr)
            << std::string(event, event + std::char_traits<char16_t>::length(event));
}

} // namespace
