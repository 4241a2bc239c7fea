#include "EffectsFixture.h"

#include <gui/app/effects/EffectCatalogue.h>
#include <gui/app/effects/TransitionEdit.h>
#include <gui/components/FSPhotoView.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCustomComboBox.h>
#include <gui/widgets/TRzSpinEdit.h>
#include <platform/vcl/TCustomForm.h>
#include <platform/win32/Messages.h>

namespace {

constexpr INT64 kSecond = 10'000'000;

// What the window asked of its host.
struct Mark {
    int index;
    int id;
    String thumbnail;
    bool operator==(const Mark&) const = default;
};

class TransitionEditTest : public EffectsTest {
protected:
    void SetUp() override
    {
        EffectsTest::SetUp();
        m_disk = MakeProject({kMediaPicture, kMediaVideo, kMediaColor, kMediaPicture});
        m_album = m_disk->Slides(0);
        m_main = New<TForm>(nullptr);
        m_window = New<TfrmTransitionEdit>(nullptr);
        TransitionEditHost host;
        host.UpdateVideoTransition = [this](int index, int id, const String& thumbnail) {
            m_marks.push_back({index, id, thumbnail});
        };
        host.SetVideoTransitionDuration = [this](int index, INT64 time) { m_durations.emplace_back(index, time); };
        host.RefreshClip = [this](int index, TMedia* item) { m_refreshed.emplace_back(index, item); };
        host.MarkChanged = [this] { ++m_changes; };
        host.MainWindow = m_main->Handle();
        m_window->SetHost(std::move(host));
        EffectCatalogue catalogue;
        catalogue.LoadTransitions();
        catalogue.FillTransitionView(m_window->FsTransEffect);
    }
    void TearDown() override
    {
        DirectShowStop();
        m_window->Free();
        m_main->Free();
        EffectsTest::TearDown();
    }

    TTransition* transition(int index) { return m_album->Medias(index)->Transition(); }
    void setTransition(int index, int id, int tile, int rotation, INT64 time)
    {
        transition(index)->SetID(id);
        transition(index)->SetTile(tile);
        transition(index)->SetRotation(rotation);
        transition(index)->SetTime(time);
    }
    // The play bar messages the window posted to the main window, in order.
    std::vector<UINT> postedToMain()
    {
        std::vector<UINT> messages;
        MSG message{};
        while (PeekMessageW(&message, m_main->Handle(), kPlayBarAllowedMessage, kPlayBarShowMessage, PM_REMOVE))
            messages.push_back(message.message);
        return messages;
    }

    std::unique_ptr<TDisk> m_disk;
    TSlide* m_album = nullptr;
    TForm* m_main = nullptr;
    TfrmTransitionEdit* m_window = nullptr;
    std::vector<Mark> m_marks;
    std::vector<std::pair<int, INT64>> m_durations;
    std::vector<std::pair<int, TMedia*>> m_refreshed;
    int m_changes = 0;
};

} // namespace

// An item with a transition fills the controls; one without keeps what they showed; an identifier the catalogue
// does not hold selects no entry.
TEST_F(TransitionEditTest, LoadItemShowsTheItemsTransition)
{
    setTransition(1, 7, 4, 2, 5 * kSecond + kSecond / 2);
    m_window->LoadItem(m_album, 1);
    EXPECT_EQ(m_window->FMedia, m_album->Medias(1));
    EXPECT_EQ(m_window->FIndex, 1);
    EXPECT_EQ(m_window->Entry(), 6);
    EXPECT_EQ(m_window->seDuration->IntValue(), 5);
    EXPECT_EQ(m_window->cmbDirection->ItemIndex(), 2);
    EXPECT_EQ(m_window->cmbDivision->Text(), u"4");

    m_window->LoadItem(m_album, 0);
    EXPECT_EQ(m_window->FMedia, m_album->Medias(0));
    EXPECT_EQ(m_window->Entry(), 6) << "an item without a transition keeps the controls";
    EXPECT_EQ(m_window->cmbDivision->Text(), u"4");

    setTransition(2, GetTransitionCount() + 40, 3, 1, 2 * kSecond);
    m_window->LoadItem(m_album, 2);
    EXPECT_EQ(m_window->Entry(), -1);
    EXPECT_EQ(m_window->cmbDivision->Text(), u"1") << "a tile the list does not hold shows the first";

    m_window->LoadItem(m_album, 9);
    EXPECT_EQ(m_window->FMedia, nullptr);
    m_window->LoadItem(nullptr, 0);
    EXPECT_EQ(m_window->FMedia, nullptr);
}

TEST_F(TransitionEditTest, ApplyWritesTheChoiceIntoTheClipAndItsMark)
{
    m_window->LoadItem(m_album, 3);
    m_window->FsTransEffect->SetItemIndex(11);
    m_window->seDuration->SetValue(3);
    m_window->cmbDirection->SetItemIndex(1);
    m_window->cmbDivision->SetItemIndex(1);
    m_window->ApplyClick(m_window->Apply);

    EXPECT_EQ(transition(3)->ID(), 12);
    EXPECT_EQ(transition(3)->Time(), 3 * kSecond);
    EXPECT_EQ(transition(3)->Tile(), 2);
    EXPECT_EQ(transition(3)->Rotation(), 1);
    EXPECT_EQ(m_marks, (std::vector<Mark>{{3, 12, ToUtf16(EffectsEnvironment::TransitionFile(12))}}));
    EXPECT_EQ(m_durations, (std::vector<std::pair<int, INT64>>{{3, 3 * kSecond}}));
    EXPECT_EQ(m_changes, 1);
    for (int other : {0, 1, 2})
        EXPECT_EQ(transition(other)->ID(), 0) << other;
}

// OK without an entry changes nothing and leaves the window up; with one it applies, hides the window and lets
// the play bar show again.
TEST_F(TransitionEditTest, OkNeedsAnEntryAndThenHidesTheWindow)
{
    m_window->LoadItem(m_album, 0);
    m_window->FsTransEffect->SetItemIndex(-1);
    m_window->Show();
    m_window->btnOKClick(m_window->btnOK);
    EXPECT_TRUE(m_window->Visible());
    EXPECT_EQ(transition(0)->ID(), 0);
    EXPECT_EQ(m_changes, 0);
    EXPECT_TRUE(postedToMain().empty());

    m_window->FsTransEffect->SetItemIndex(4);
    m_window->btnOKClick(m_window->btnOK);
    EXPECT_FALSE(m_window->Visible());
    EXPECT_EQ(transition(0)->ID(), 5);
    EXPECT_EQ(postedToMain(), (std::vector<UINT>{kPlayBarAllowedMessage, kPlayBarShowMessage}));
}

TEST_F(TransitionEditTest, LosingTheFocusHidesTheWindowAndLetsThePlayBarShow)
{
    m_window->Show();
    m_window->FormDeactivate(m_window);
    EXPECT_FALSE(m_window->Visible());
    EXPECT_EQ(postedToMain(), (std::vector<UINT>{kPlayBarAllowedMessage, kPlayBarShowMessage}));
}

TEST_F(TransitionEditTest, ApplyingWithoutAnItemLogsAndChangesNothing)
{
    m_window->LoadItem(m_album, 17);
    m_window->FsTransEffect->SetItemIndex(2);
    m_window->ApplyToItem(m_window->FMedia);
    EXPECT_TRUE(logged("ERROR!!!\tFMedia is null"));
    for (int i = 0; i < m_album->MediaCount(); ++i)
        EXPECT_EQ(transition(i)->ID(), 0) << i;
}

// Randomize keeps the division one the list holds and hands the storyboard the identifier the item received.
TEST_F(TransitionEditTest, RandomizeDrawsWithinTheCatalogueAndRefreshesTheClip)
{
    const int count = GetTransitionCount();
    m_window->LoadItem(m_album, 2);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        m_refreshed.clear();
        m_window->BtnRandomizeClick(m_window->BtnRandomize);
        const String division = m_window->cmbDivision->Text();
        EXPECT_TRUE(division == u"1" || division == u"2" || division == u"4") << ToUtf8(division);
        const int id = transition(2)->ID();
        EXPECT_GE(id, 1);
        EXPECT_LE(id, count - 2);
        EXPECT_EQ(m_window->Entry(), id - 1);
        EXPECT_EQ(transition(2)->Tile(), std::stoi(ToUtf8(division)));
        EXPECT_EQ(transition(2)->Rotation(), m_window->cmbDirection->ItemIndex());
        ASSERT_EQ(m_refreshed.size(), 1u);
        EXPECT_EQ(m_refreshed[0].first, 2);
        EXPECT_EQ(m_refreshed[0].second->Transition()->ID(), id);
    }
}

TEST_F(TransitionEditTest, TheBatchCommandsChangeEveryItem)
{
    m_window->LoadItem(m_album, 0);
    m_window->FsTransEffect->SetItemIndex(8);
    m_window->cmbDirection->SetItemIndex(m_window->cmbDirection->Items()->IndexOf(u"270"));
    m_window->cmbDivision->SetItemIndex(2);
    m_window->seDuration->SetValue(4);

    m_window->miApplyAllDirectionClick(nullptr);
    m_window->miApplyAllDivisionClick(nullptr);
    m_window->ApplyDurationtoAllClips1Click(nullptr);
    m_window->miApplyAllTransTypeClick(nullptr);
    for (int i = 0; i < m_album->MediaCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(transition(i)->Rotation(), 3);
        EXPECT_EQ(transition(i)->Tile(), 4);
        EXPECT_EQ(transition(i)->Time(), 4 * kSecond);
        EXPECT_EQ(transition(i)->ID(), 9);
    }
    ASSERT_EQ(m_marks.size(), 4u);
    EXPECT_EQ(m_marks[3], (Mark{3, 9, ToUtf16(EffectsEnvironment::TransitionFile(9))}));
    ASSERT_EQ(m_durations.size(), 4u);

    m_marks.clear();
    m_window->miRandomizeTransitionClick(nullptr);
    ASSERT_EQ(m_marks.size(), 4u);
    for (int i = 0; i < m_album->MediaCount(); ++i) {
        EXPECT_EQ(m_marks[size_t(i)].id, transition(i)->ID()) << i;
        EXPECT_GE(transition(i)->ID(), 1);
        EXPECT_LE(transition(i)->ID(), GetTransitionCount() - 2);
    }
}

// An empty album and a window that never loaded one: the batch commands and Randomize find nothing to change.
TEST_F(TransitionEditTest, AnEmptyAlbumLeavesTheWindowWhole)
{
    auto empty = MakeProject({});
    m_window->FsTransEffect->SetItemIndex(3);
    for (TSlide* album : {empty->Slides(0), static_cast<TSlide*>(nullptr)}) {
        m_window->LoadItem(album, 0);
        m_window->miRandomizeTransitionClick(nullptr);
        m_window->miApplyAllTransTypeClick(nullptr);
        m_window->ApplyDurationtoAllClips1Click(nullptr);
        m_window->miApplyAllDirectionClick(nullptr);
        m_window->miApplyAllDivisionClick(nullptr);
        m_window->BtnRandomizeClick(nullptr);
        m_window->ApplyClick(nullptr);
    }
    // Apply marks the loaded index whatever it holds; the storyboard has no clip there to change.
    EXPECT_EQ(m_marks.size(), 2u);
    EXPECT_TRUE(m_refreshed.empty());
    EXPECT_TRUE(logged("FMedia is null"));
}

// The engine plays a transition of the catalogue in the preview panel and refuses one beyond it; either way the
// engine event component's end handler is the one it was once the preview is over.
TEST_F(TransitionEditTest, APreviewHoldsTheEndHandlerOnlyWhileItPlays)
{
    TPictrelleEvent events(nullptr);
    int ends = 0;
    events.OnPlayEnd = [&](uint32_t) { ++ends; };

    EXPECT_FALSE(m_window->PreviewTransition(GetTransitionCount() + 3));
    events.Dispatch(CM_PLAY_END, 0, 0);
    EXPECT_EQ(ends, 1) << "a refused preview puts the handler back at once";

    ASSERT_TRUE(m_window->PreviewTransition(5));
    events.Dispatch(CM_PLAY_END, 0, 0);
    EXPECT_EQ(ends, 1) << "the preview's own end only restores";
    events.Dispatch(CM_PLAY_END, 0, 0);
    EXPECT_EQ(ends, 2);

    // Hidden while a preview plays, the window stops it and hands the slot back at once.
    ASSERT_TRUE(m_window->PreviewTransition(5));
    m_window->FormDeactivate(m_window);
    events.Dispatch(CM_PLAY_END, 0, 0);
    EXPECT_EQ(ends, 3);
}

// Each command on every clip changes the project: closing must ask whether to save it.
TEST_F(TransitionEditTest, TheBatchCommandsMarkTheProjectChanged)
{
    struct Case {
        const char* name;
        void (TfrmTransitionEdit::*command)(TObject*);
    };
    const Case cases[] = {
        {"randomize transitions", &TfrmTransitionEdit::miRandomizeTransitionClick},
        {"apply the transition", &TfrmTransitionEdit::miApplyAllTransTypeClick},
        {"apply the duration", &TfrmTransitionEdit::ApplyDurationtoAllClips1Click},
        {"apply the rotation", &TfrmTransitionEdit::miApplyAllDirectionClick},
        {"apply the division", &TfrmTransitionEdit::miApplyAllDivisionClick},
    };
    m_window->LoadItem(m_album, 0);
    m_window->FsTransEffect->SetItemIndex(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_changes = 0;
        (m_window->*c.command)(nullptr);
        EXPECT_EQ(m_changes, 1);
    }
}

// Picking an entry, and changing the rotation or the division with an entry picked, previews the transition; a
// change without an entry previews nothing.
TEST_F(TransitionEditTest, PickingAndChangingPreviewTheTransition)
{
    TPictrelleEvent events(nullptr);
    int ends = 0;
    events.OnPlayEnd = [&](uint32_t) { ++ends; };
    struct Case {
        const char* name;
        std::function<void()> act;
        bool previews;
    };
    const Case cases[] = {
        {"no entry, rotation changed", [&] { m_window->cmbDirectionChange(m_window->cmbDirection); }, false},
        {"an entry picked", [&] { m_window->FsTransEffect->SetItemIndex(6); }, true},
        {"rotation changed", [&] { m_window->cmbDirectionChange(m_window->cmbDirection); }, true},
        {"division changed", [&] { m_window->cmbDirectionChange(m_window->cmbDivision); }, true},
    };
    m_window->FsTransEffect->SetItemIndex(-1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ends = 0;
        c.act();
        // A preview holds the end slot: its end only hands the slot back.
        events.Dispatch(CM_PLAY_END, 0, 0);
        events.Dispatch(CM_PLAY_END, 0, 0);
        EXPECT_EQ(ends, c.previews ? 1 : 2);
    }
}
