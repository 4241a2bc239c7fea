// The storyboard in a host window on the offscreen platform: the user's clicks, drags, keys and drops become
// the notifications the host relies on, with the view's clips and times as the host then reads them.
#include <outside/vistrand/StoryboardLabels.h>
#include <outside/vistrand/StoryboardLayout.h>
#include <outside/vistrand/Vistrand.h>

#include <platform/gdi/Gdi.h>
#include <platform/gdi/Paint.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/testing/TempFolder.h>
#include <platform/testing/WindowFixture.h>
#include <platform/win32/DragDrop.h>
#include <platform/win32/Input.h>
#include <platform/win32/ScrollBars.h>
#include <platform/win32/Text.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <thread>
#include <tuple>
#include <vector>

using namespace storyboard;

namespace {

// One notification as the host received it. The default comparison lets a test compare the whole
// sequence, so a message too many, missing or out of order fails it.
struct Note {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Note&) const = default;
};

// wParam is unsigned; printed as signed, an index of -1 reads as -1 in a failure message and not
// as a huge number.
std::ostream& operator<<(std::ostream& out, const Note& note)
{
    return out << "{" << note.message << ", " << LONG_PTR(note.wParam) << ", " << note.lParam << "}";
}

// Pixels per second at the zoom step a new view starts with; the tests turn times into x positions
// with it.
constexpr int kPps = kZoomSteps[kDefaultZoomStep];

// A host window that notes every notification of the view and may react to one inside its handler.
class Storyboard : public ::testing::Test {
protected:
    // Makes a host whose handler records the notifications and a view slightly smaller than it.
    // All of this runs inside SendMessageW on the one thread, so the notes are complete as soon as
    // a simulated input returns.
    void SetUp() override
    {
        testkit::EnsureGuiApplication();
        ScriptedWindow::Options options;
        options.style = WS_POPUP | WS_VISIBLE;
        options.rect = {0, 0, 800, 260};
        m_host = std::make_unique<ScriptedWindow>(options, [this](HWND hwnd, UINT message, WPARAM w, LPARAM l) {
            // The range spans the lowest and the highest VM_* value; everything else goes to the
            // default handling.
            if (message >= VM_CLIPSELECTED && message <= VM_CLIPKEYDOWN) {
                // Noted before the reaction runs, so the note is there even if the reaction
                // destroys the view.
                m_notes.push_back({message, w, l});
                if (m_react)
                    return m_react(message, w, l);
                // Without a reaction the host agrees to moves. A test that sets m_react takes over
                // this answer too and has to return nonzero for VM_CLIPMOVING if its clips are to
                // move.
                return LRESULT(message == VM_CLIPMOVING ? 1 : 0);
            }
            return DefWindowProcW(hwnd, message, w, l);
        });
        CreateStoryBoardView(m_host->hwnd(), 0, 0, 780, 240);
        ASSERT_NE(view(), nullptr);
    }
    // The view has to go before the members do: m_react and m_notes are destroyed before m_host,
    // whose handler uses both.
    void TearDown() override { DestroyStoryBoardView(); }

    static HWND view() { return VistrandViewWindow(); }
    // Clips lasting 1, 2, 3 ... seconds, so their order shows in their durations.
    static void addClips(int count, const std::u16string& picture = u"")
    {
        for (int k = 0; k < count; ++k) {
            VistrandClipRec record{};
            std::copy(picture.begin(), picture.end(), record.Path);
            const std::u16string name = u"clip " + ToUtf16(std::to_string(k));
            std::copy(name.begin(), name.end(), record.Name);
            record.ImageDuration = (k + 1) * kSecond;
            record.TransitionDuration = 2 * kSecond;
            // A new clip is appended, so its index is the count before the call. The durations
            // start again at 1 second with each call of this helper.
            const int expected = GetVideoClipCount();
            ASSERT_EQ(AddVideoClip(&record), expected);
        }
    }
    // Whole seconds, with any fraction cut off. As addClips gives clip k a length of k + 1
    // seconds, {1, 2, 4, 3, 5} means the order 0, 1, 3, 2, 4.
    static std::vector<int64_t> durations()
    {
        std::vector<int64_t> seconds;
        for (int i = 0; i < GetVideoClipCount(); ++i)
            seconds.push_back(GetVideoImageDuration(i) / kSecond);
        return seconds;
    }
    static std::vector<int> selection()
    {
        std::vector<int> indexes;
        for (int k = 0; k < GetSelectedVideoImageCount(); ++k)
            indexes.push_back(GetSelectedVideoImageIndex(k));
        return indexes;
    }
    static LPARAM at(int x, int y) { return LPARAM(DWORD(WORD(x)) | DWORD(WORD(y)) << 16); }
    static int middleX(const Box& box) { return box.x + box.width / 2; }
    static int middleY(const Box& box) { return box.y + box.height / 2; }
    // The modifier keys travel in wParam beside the button, so Ctrl and Shift need no real key to
    // be held.
    static void press(int x, int y, WPARAM keys = 0)
    {
        SendMessageW(view(), WM_LBUTTONDOWN, MK_LBUTTON | keys, at(x, y));
    }
    static void move(int x, int y) { SendMessageW(view(), WM_MOUSEMOVE, MK_LBUTTON, at(x, y)); }
    static void release(int x, int y) { SendMessageW(view(), WM_LBUTTONUP, 0, at(x, y)); }
    static void click(int x, int y, WPARAM keys = 0)
    {
        press(x, y, keys);
        release(x, y);
    }
    // A press, a move past the drag threshold, a move to the end point and the release there.
    static void drag(int from_x, int from_y, int to_x, int to_y)
    {
        press(from_x, from_y);
        // The first step goes 8 pixels towards the target, so it never leads away from the
        // direction of the drag.
        move(from_x + (to_x >= from_x ? 8 : -8), from_y);
        move(to_x, to_y);
        release(to_x, to_y);
    }
    // The client height is smaller than the window's where a scroll bar takes its part, and the
    // layout functions expect the client's.
    static int clientHeight()
    {
        RECT client{};
        GetClientRect(view(), &client);
        return client.bottom;
    }
    static int laneY() { return musicLaneTop(clientHeight()) + kMusicLaneHeight / 2; }
    // Clears the notes because the click on the button itself sends VM_VIDEOHEADERCLICK, which the
    // tests that follow do not want to list.
    void switchToTimeline()
    {
        click(middleX(kTimelineButton), middleY(kTimelineButton));
        ASSERT_EQ(GetStoryBoardViewMode(), FALSE);
        m_notes.clear();
    }

    std::unique_ptr<ScriptedWindow> m_host;
    std::vector<Note> m_notes;
    // While this is empty the fixture answers by itself; setting it to nullptr goes back to that.
    std::function<LRESULT(UINT, WPARAM, LPARAM)> m_react;
};

TEST_F(Storyboard, AClickOnAPictureOrItsTransitionMarkSelectsTheClip)
{
    addClips(5);
    click(middleX(pictureBox(1, 0)), middleY(pictureBox(1, 0)));
    EXPECT_EQ(m_notes, (std::vector<Note>{{VM_CLIPSELECTED, 1, 1}}));
    EXPECT_EQ(selection(), (std::vector<int>{1}));

    m_notes.clear();
    // The mark leads into clip 1, so the index is the same as for the picture and only wParam
    // tells the two apart.
    click(middleX(transitionMarkBox(1, 0)), middleY(transitionMarkBox(1, 0)));
    EXPECT_EQ(m_notes, (std::vector<Note>{{VM_CLIPSELECTED, 2, 1}}));

    m_notes.clear();
    // Ctrl makes the selection 1 and 3 and moves the anchor to 3. Shift then replaces it with the
    // run from 3 to 4, so clip 1 drops out.
    click(middleX(pictureBox(3, 0)), middleY(pictureBox(3, 0)), MK_CONTROL);
    click(middleX(pictureBox(4, 0)), middleY(pictureBox(4, 0)), MK_SHIFT);
    EXPECT_EQ(selection(), (std::vector<int>{3, 4})) << "Ctrl adds clip 3, Shift selects the run from it";
}

TEST_F(Storyboard, HeaderClicksSwitchModesAndZoomStepsTheTimeScale)
{
    // Forty clips of 1 to 40 seconds last 820 seconds, long enough for the time scale to decide
    // the scroll range.
    addClips(40);
    ASSERT_EQ(GetStoryBoardViewMode(), TRUE);
    click(middleX(kTimelineButton), middleY(kTimelineButton));
    EXPECT_EQ(GetStoryBoardViewMode(), FALSE);
    // A spot in the header beside the two mode buttons; it reports the header click and leaves the
    // mode alone.
    click(400, 10);
    const Box music = musicHeaderBox(clientHeight());
    click(middleX(music), middleY(music));
    // The first note comes from the mode button, which reports a header click like the rest of the
    // header does.
    EXPECT_EQ(m_notes, (std::vector<Note>{
                           {VM_VIDEOHEADERCLICK, 0, 0}, {VM_VIDEOHEADERCLICK, 0, 0}, {VM_MUSICHEADERCLICK, 0, 0}}));

    auto range = [] {
        SCROLLINFO info{sizeof info, SIF_RANGE, 0, 0, 0, 0, 0};
        GetScrollInfo(view(), SB_HORZ, &info);
        // nMax is the last position and not the size, so the width is one more.
        return info.nMax + 1;
    };
    const int normal = range();
    ZoomInOrZoomOut(TRUE);
    const int zoomed_in = range();
    ZoomInOrZoomOut(FALSE);
    // The first step out undoes the step in, and the second goes to half the normal scale.
    ZoomInOrZoomOut(FALSE);
    const int zoomed_out = range();
    // A fixed kLaneLeft * 2 of the range does not grow with the scale, so it is taken off before
    // comparing: 2L + W becomes 2L + 2W, not twice the whole.
    EXPECT_EQ(zoomed_in - kLaneLeft * 2, (normal - kLaneLeft * 2) * 2) << "one step doubles the scale";
    EXPECT_EQ(zoomed_out - kLaneLeft * 2, (normal - kLaneLeft * 2) / 2);
    // Far more steps than the scale has; the extra ones must leave it at its smallest value.
    for (int i = 0; i < 20; ++i)
        ZoomInOrZoomOut(FALSE);
    EXPECT_GT(range(), 0) << "the steps end at the smallest scale";
}

TEST_F(Storyboard, KeysDoubleClicksAndRightClicksReachTheHost)
{
    addClips(3);
    // Gives clip 2 a motion mark, as any identifier above 0 does, so that there is something to
    // click further down.
    SetVideoClipMotionID(2, 4);
    SendMessageW(view(), WM_KEYDOWN, VK_DELETE, 0);
    const Box picture = pictureBox(2, 0);
    SendMessageW(view(), WM_LBUTTONDBLCLK, MK_LBUTTON, at(middleX(picture), picture.bottom() - 4));
    // Three clips do not reach as far as x = 700, so this is empty space: kind 0 and index -1.
    SendMessageW(view(), WM_LBUTTONDBLCLK, MK_LBUTTON, at(700, 100));
    SendMessageW(view(), WM_RBUTTONDOWN, MK_RBUTTON, at(middleX(picture), 60));
    SendMessageW(view(), WM_RBUTTONDOWN, MK_RBUTTON, at(700, 100));
    const Box motion = motionMarkBox(picture);
    click(middleX(motion), middleY(motion));
    // Neither the double clicks, the right clicks nor the click on the motion mark send
    // VM_CLIPSELECTED; each input gives just its own note.
    EXPECT_EQ(m_notes, (std::vector<Note>{
                           {VM_CLIPKEYDOWN, VK_DELETE, 0},
                           {VM_CLIPDBLCLK, 1, 2},
                           {VM_CLIPDBLCLK, 0, -1},
                           {VM_CLIPRBTNCLICK, 2, at(middleX(picture), 60)},
                           {VM_CLIPRBTNCLICK, WPARAM(-1), at(700, 100)},
                           {VM_CLIPMOTIONCLICK, 0, 2},
                       }));
}

TEST_F(Storyboard, TwoClipsDraggedToIndexOneMoveByTheMarkedRule)
{
    addClips(5);
    std::vector<int> during;
    // The reaction reads the selection while VM_CLIPMOVED is being handled, and it has to agree to
    // the move itself, since it replaces the fixture's answer.
    m_react = [&](UINT message, WPARAM, LPARAM) -> LRESULT {
        if (message == VM_CLIPMOVED)
            during = selection();
        return message == VM_CLIPMOVING ? 1 : 0;
    };
    click(middleX(pictureBox(1, 0)), middleY(pictureBox(1, 0)));
    click(middleX(pictureBox(3, 0)), middleY(pictureBox(3, 0)), MK_CONTROL);
    m_notes.clear();
    // The press lands on clip 3, which is already selected, and must not reduce the selection to
    // it alone: both clips travel.
    drag(middleX(pictureBox(3, 0)), middleY(pictureBox(3, 0)), storyboardGapX(1, 0), middleY(pictureBox(1, 0)));

    EXPECT_EQ(durations(), (std::vector<int64_t>{1, 2, 4, 3, 5})) << "clips 0, 1, 3, 2, 4";
    // Checked first because the next line counts back two from the end, which would run out of a
    // shorter list.
    ASSERT_GE(m_notes.size(), 2u);
    EXPECT_EQ(m_notes[m_notes.size() - 2], (Note{VM_CLIPMOVING, 0, 0}));
    // Two clips, and the gap as it was numbered before the move.
    EXPECT_EQ(m_notes.back(), (Note{VM_CLIPMOVED, 2, 1}));
    // The host can thus repeat the move on its own list from 1 and 3. Only after the handler
    // returns does the selection follow the clips to 1 and 2.
    EXPECT_EQ(during, (std::vector<int>{1, 3})) << "the handler reads the indexes from before the move";
    EXPECT_EQ(selection(), (std::vector<int>{1, 2})) << "afterwards the moved clips stay selected";
}

TEST_F(Storyboard, AVetoedMoveChangesNothing)
{
    addClips(4);
    // Answers 0 to everything, which refuses the move at VM_CLIPMOVING.
    m_react = [](UINT, WPARAM, LPARAM) -> LRESULT { return 0; };
    click(middleX(pictureBox(0, 0)), middleY(pictureBox(0, 0)));
    m_notes.clear();
    drag(middleX(pictureBox(0, 0)), middleY(pictureBox(0, 0)), storyboardGapX(3, 0), middleY(pictureBox(0, 0)));
    EXPECT_EQ(durations(), (std::vector<int64_t>{1, 2, 3, 4}));
    // The question is the last thing sent: after a refusal no VM_CLIPMOVED follows, and the order
    // stays as it was.
    EXPECT_EQ(m_notes.back(), (Note{VM_CLIPMOVING, 0, 0}));
    for (const Note& note : m_notes)
        EXPECT_NE(note.message, VM_CLIPMOVED);

    // A drop where the clip already is offers nothing to the host.
    m_notes.clear();
    // Gap 1 is the right-hand side of clip 0, so the drop would change nothing. The host sees the
    // press select the clip but is never asked about a move.
    drag(middleX(pictureBox(0, 0)), middleY(pictureBox(0, 0)), storyboardGapX(1, 0), middleY(pictureBox(0, 0)));
    EXPECT_EQ(m_notes, (std::vector<Note>{{VM_CLIPSELECTED, 1, 0}}));
}

TEST_F(Storyboard, StretchingAPictureSelectsItThenReportsItsNewDuration)
{
    addClips(3);
    // Locks clip 1 only; the clips on either side can still be stretched.
    SetCanEditVideoImageTime(1, FALSE);
    switchToTimeline();
    const int y = kClipLaneTop + 10;

    // Clip 0 (1 s) stretched by one second.
    drag(timeToX(1 * kSecond, kPps, 0), y, timeToX(2 * kSecond, kPps, 0), y);
    EXPECT_EQ(m_notes, (std::vector<Note>{{VM_CLIPSELECTED, 1, 0}, {VM_CLIPCHANGED, kClipChangedImageTime, 0}}));
    EXPECT_EQ(GetVideoImageDuration(0), 2 * kSecond);

    // The host puts its own value back from inside the handler.
    m_react = [](UINT message, WPARAM, LPARAM) -> LRESULT {
        // The drag alone would give 3 seconds. The handler's 5 has to win, so the view must not
        // write its own value again after the notification.
        if (message == VM_CLIPCHANGED)
            SetVideoImageDuration(0, 5 * kSecond);
        return 0;
    };
    drag(timeToX(2 * kSecond, kPps, 0), y, timeToX(3 * kSecond, kPps, 0), y);
    EXPECT_EQ(GetVideoImageDuration(0), 5 * kSecond);

    // Clip 1 (2 s, from 5 s to 7 s) is locked: a press on its end is an ordinary press, whose drag the host
    // refuses here.
    m_react = [](UINT, WPARAM, LPARAM) -> LRESULT { return 0; };
    m_notes.clear();
    // One pixel left of 7 s is still clip 1; at 7 s itself clip 2 begins.
    drag(timeToX(7 * kSecond, kPps, 0) - 1, y, timeToX(9 * kSecond, kPps, 0), y);
    EXPECT_EQ(GetVideoImageDuration(1), 2 * kSecond);
    for (const Note& note : m_notes)
        EXPECT_NE(note.message, VM_CLIPCHANGED);
    // Returns to the fixture's own answers for the last part.
    m_react = nullptr;

    // The transition into clip 2 (2 s long, ending where clip 2 starts at 7 s) lengthened by one second.
    m_notes.clear();
    // Clip 2 starts at 5 + 2 = 7 s and its transition lasts 2 seconds, so the band's left edge
    // stands at 5 s.
    const int band_left = timeToX(5 * kSecond, kPps, 0);
    const int row = kTransitionRowTop + kTransitionRowHeight / 2;
    // The band's right end is fixed at the start of the clip, so pulling the left edge one second
    // to the left makes it longer, from 2 to 3 seconds.
    drag(band_left, row, band_left - kPps, row);
    // Taking hold of the band selects with kind 1, the picture, although a click on the mark in
    // storyboard mode gives kind 2.
    EXPECT_EQ(m_notes, (std::vector<Note>{{VM_CLIPSELECTED, 1, 2}, {VM_CLIPCHANGED, kClipChangedTransitionTime, 2}}));
    EXPECT_EQ(GetVideoTransitionDuration(2), 3 * kSecond);
}

TEST_F(Storyboard, MusicMovesAndTrimsReportTheirBitsAndNewTimes)
{
    VistrandMusicRec first{};
    // Copies the 8 characters without a terminator; the zeroed record provides it.
    std::copy_n(u"/m/a.mp3", 8, first.Path);
    first.Length = 10 * kSecond;
    first.TrimStop = 10 * kSecond;
    first.StartTime = 0;
    VistrandMusicRec second = first;
    second.Length = 8 * kSecond;
    second.TrimStop = 8 * kSecond;
    // An unplaced item follows the one before it, which plays 10 seconds from 0, so it starts at
    // 10 s and ends at 18 s.
    second.StartTime = -1;
    AudioTrackAddMusic(&first, 0);
    AudioTrackAddMusic(&second, 0);
    AudioTrackAddMusic(&second, 3); // only track 0 exists
    ASSERT_EQ(AudioTrackGetMusicStartTime(1, 0), 10 * kSecond) << "placed after the item before it";
    const int y = laneY();

    // At 10 s the first item ends and the second begins, and the press takes the second one's
    // start. Trimming a second moves trim start and start time together from 0 and 10 to 1 and 11,
    // so the end stays at 11 + 7 = 18 s.
    drag(timeToX(10 * kSecond, kPps, 0), y, timeToX(11 * kSecond, kPps, 0), y);
    EXPECT_EQ(AudioTrackGetMusicTrimStart(1, 0), 1 * kSecond);
    EXPECT_EQ(AudioTrackGetMusicStartTime(1, 0), 11 * kSecond) << "the item's end stays where it was";

    // Takes the end at 18 s back to 17 s. Only the trim stop changes, from 8 to 7, because the
    // start stays at 11 s.
    drag(timeToX(18 * kSecond, kPps, 0), y, timeToX(17 * kSecond, kPps, 0), y);
    EXPECT_EQ(AudioTrackGetMusicTrimStop(1, 0), 7 * kSecond);

    // 4 s lies well inside the first item, so this moves the whole item by half a second and
    // leaves both trims alone.
    drag(timeToX(4 * kSecond, kPps, 0), y, timeToX(4 * kSecond, kPps, 0) + kPps / 2, y);
    EXPECT_EQ(AudioTrackGetMusicStartTime(0, 0), kSecond / 2);

    // Past the last item, which now ends at 17 s: a click there clears the music selection and
    // reports index -1.
    click(timeToX(30 * kSecond, kPps, 0), y);
    SendMessageW(view(), WM_LBUTTONDBLCLK, MK_LBUTTON, at(timeToX(30 * kSecond, kPps, 0), y));
    SendMessageW(view(), WM_RBUTTONDOWN, MK_RBUTTON, at(timeToX(14 * kSecond, kPps, 0), y));

    // The index sits in the high word and the track, here 0, in the low one, so item 1 gives
    // 0x10000.
    const LPARAM second_item = LPARAM(1) << 16;
    EXPECT_EQ(m_notes, (std::vector<Note>{
                           {VM_MUSICSELECTED, 0, 1},
                           {VM_MUSICCHANGED, kMusicChangedTrimStart | kMusicChangedStartTime, second_item},
                           {VM_MUSICSELECTED, 0, 1},
                           {VM_MUSICCHANGED, kMusicChangedTrimStop, second_item},
                           {VM_MUSICSELECTED, 0, 0},
                           {VM_MUSICCHANGED, kMusicChangedStartTime, 0},
                           {VM_MUSICSELECTED, 0, -1},
                           {VM_MUSICDBLCLK, 0, -1},
                           {VM_MUSICRBTNCLICK, WPARAM(second_item), at(timeToX(14 * kSecond, kPps, 0), y)},
                       }));
    // The first item goes to index 1, and the trimmed one, known by its trim stop of 7 seconds,
    // moves up to index 0.
    AudioTrackMoveMusic(0, 1, 0);
    EXPECT_EQ(AudioTrackGetMusicTrimStop(0, 0), 7 * kSecond);
}

TEST_F(Storyboard, AHostMayEmptyOrDestroyTheViewInsideANotification)
{
    addClips(5);
    // The press sends VM_CLIPSELECTED, and the handler empties the list while the view is still
    // handling that press. The moves and the release that follow must not start a drag of a clip
    // that is gone, so this one note is all there is.
    m_react = [](UINT message, WPARAM, LPARAM) -> LRESULT {
        if (message == VM_CLIPSELECTED)
            ClearVideoClip();
        return 1;
    };
    drag(middleX(pictureBox(2, 0)), middleY(pictureBox(2, 0)), storyboardGapX(0, 0), middleY(pictureBox(0, 0)));
    EXPECT_EQ(GetVideoClipCount(), 0);
    EXPECT_EQ(m_notes, (std::vector<Note>{{VM_CLIPSELECTED, 1, 2}}));
    // An empty view still has to be able to paint.
    SendMessageW(view(), WM_PAINT, 0, 0);

    addClips(3);
    m_react = [](UINT message, WPARAM, LPARAM) -> LRESULT {
        if (message == VM_CLIPSELECTED)
            DestroyStoryBoardView();
        return 1;
    };
    // Kept here because VistrandViewWindow answers NULL once the view is gone, and the test wants
    // to ask about the old handle.
    const HWND window = view();
    // Only a press: the view is destroyed inside it, so there is no window left to send a release
    // to.
    press(middleX(pictureBox(1, 0)), middleY(pictureBox(1, 0)));
    EXPECT_EQ(view(), nullptr);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(GetVideoClipCount(), 0);
    // Without a view the call returns -1 before it needs the record.
    EXPECT_EQ(AddVideoClip(nullptr), -1);
}

TEST_F(Storyboard, DroppedFilesKeepTheirOrderBeforeTheClipUnderThePoint)
{
    addClips(4);
    std::vector<std::pair<std::string, LPARAM>> dropped;
    m_react = [&](UINT message, WPARAM w, LPARAM l) -> LRESULT {
        if (message == VM_DROPFILES)
            dropped.emplace_back(reinterpret_cast<const char*>(w), l);
        return 0;
    };
    const std::vector<std::u16string> files = {u"/photos/b.jpg", u"/photos/é a.png", u"/films/c.mpg"};
    // The drop point lies at the gap before clip 2, so the first file gets index 2.
    HDROP drop = MakeDropHandle(files, POINT{storyboardGapX(2, 0), 60});
    SendMessageW(view(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    // Each file's index is one above the last, so a host that inserts every file where it is told
    // keeps their order. The accented name shows that the path arrives as UTF-8.
    EXPECT_EQ(dropped, (std::vector<std::pair<std::string, LPARAM>>{
                           {"/photos/b.jpg", 2}, {"/photos/é a.png", 3}, {"/films/c.mpg", 4}}));
}

TEST_F(Storyboard, ADisabledViewSendsNothingAndBadIndexesDoNothing)
{
    addClips(3);
    EnabledStoryBoardView(FALSE);
    click(middleX(pictureBox(1, 0)), middleY(pictureBox(1, 0)));
    SendMessageW(view(), WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_TRUE(m_notes.empty());
    EnabledStoryBoardView(TRUE);

    // Sets a known selection, so the end of the test can show that none of the bad calls changed
    // it.
    GotoVideoClip(1);
    // 3 is the clip count, the first index past the end.
    for (int bad : {-1, 3, 1000}) {
        SCOPED_TRACE(bad);
        GotoVideoClip(bad);
        DeleteVideoClip(bad);
        SetVideoImageDuration(bad, kSecond);
        UpdateVideoImage(bad, u"/x.png", 0);
        EXPECT_EQ(GetVideoImageDuration(bad), 0);
        // For an insert, 3 would be a valid place, at the end, so 4 takes over as the first bad
        // index.
        EXPECT_EQ(InsertVideoClip(bad == 3 ? 4 : bad, nullptr), -1);
    }
    EXPECT_EQ(durations(), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(selection(), (std::vector<int>{1}));
    EXPECT_EQ(GetSelectedVideoImageIndex(5), -1);
}

TEST_F(Storyboard, AMissingPictureShowsThePlaceholder)
{
    TempFolder folder;
    QImage red(320, 240, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    ASSERT_TRUE(red.save(QString::fromStdString(folder.root() + "/red.png")));
    // Two calls with one clip each, because all the clips of one call share the same picture.
    addClips(1, folder.path("red.png"));
    addClips(1, folder.path("missing.jpg"));
    // Painting before the decoding is over would show the empty well for both clips, so the test
    // waits for the count, handles what is queued and only then repaints.
    while (VistrandPendingPictureCount() > 0) {
        testkit::Pump();
        std::this_thread::yield();
    }
    testkit::Pump();
    InvalidateRect(view(), nullptr, FALSE);
    UpdateWindow(view());
    HDC hdc = GetDC(view());
    const Box shown = pictureBox(0, 0);
    const Box missing = pictureBox(1, 0);
    // The picture is a single colour saved without loss, so scaling leaves its centre exactly red.
    EXPECT_EQ(GetPixel(hdc, middleX(shown), middleY(shown)), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(hdc, middleX(missing), middleY(missing)), RGB(0x6A, 0x6F, 0x76))
        << "the cross of the placeholder";
    ReleaseDC(view(), hdc);
}

// The headers as drawn, pixel by pixel: what tells one label from another.
std::vector<COLORREF> HeaderPixels(HWND view, const Box& music)
{
    // Repaints at once, so the pixels show the language set just before the call.
    InvalidateRect(view, nullptr, FALSE);
    UpdateWindow(view);
    HDC hdc = GetDC(view);
    std::vector<COLORREF> pixels;
    // The order and the boxes are the same on each call, so two results can be compared position
    // by position.
    for (const Box& button : {kStoryboardButton, kTimelineButton, music}) {
        for (int y = button.y; y < button.bottom(); ++y) {
            for (int x = button.x; x < button.right(); ++x)
                pixels.push_back(GetPixel(hdc, x, y));
        }
    }
    ReleaseDC(view, hdc);
    return pixels;
}

// The headers' labels follow the language the host selects; a number the view does not know gives the English.
TEST_F(Storyboard, TheHeaderSpeaksTheHostsLanguage)
{
    std::map<int, std::vector<COLORREF>> drawn;
    for (int language : {0, 1, 2}) {
        SetVistrandLanguageName(language);
        drawn[language] = HeaderPixels(view(), musicHeaderBox(clientHeight()));
    }
    EXPECT_NE(drawn[1], drawn[0]) << "Chinese labels";
    EXPECT_NE(drawn[2], drawn[0]) << "ChineseBIG labels";
    EXPECT_NE(drawn[2], drawn[1]) << "Traditional characters of their own";
    for (int unknown : {-1, 3}) {
        // Each unknown number follows another language or another unknown one, and the pixels must
        // equal the English ones drawn at the start.
        SetVistrandLanguageName(unknown);
        EXPECT_EQ(HeaderPixels(view(), musicHeaderBox(clientHeight())), drawn[0]) << "language " << unknown;
    }
}

// A label wider than its header is cut at both ends; each language's words have to fit in the view's font.
TEST(StoryboardLabels, EachHeaderLabelFitsItsPlaceInEachLanguage)
{
    // Font metrics need a running GUI application, even though no window is made here.
    testkit::EnsureGuiApplication();
    QFont font(QString::fromUtf16(kLabelFamily));
    font.setPixelSize(kLabelPixelSize);
    const QFontMetrics metrics(font);
    constexpr int kMargin = 4; // the button's edge and the selection bar leave no room right at the border
    for (const HeaderLabels& labels : kHeaderLabels) {
        for (const auto& [label, button] :
             {std::pair{labels.storyboard, kStoryboardButton}, std::pair{labels.timeline, kTimelineButton},
              std::pair{labels.music, musicHeaderBox(0)}}) {
            const QString text = QString::fromUtf16(label);
            // The margin counts on both sides: a label 60 pixels wide needs a button of at least
            // 68.
            EXPECT_LE(metrics.horizontalAdvance(text) + 2 * kMargin, button.width) << text.toStdString();
            EXPECT_LE(metrics.height(), button.height) << text.toStdString();
        }
    }
}

} // namespace
