/*
 * Checks the effect catalogue against the running engine: how transitions are grouped, what the
 * transition and motion lists hold, and which thumbnail file an identifier yields. The list tests
 * load a catalogue, fill the fixture's photo view and compare its items with the engine's own
 * names and types. Drawing is asynchronous, so the test that looks at image indexes pumps messages
 * until the pictures arrive. The missing and broken thumbnail cases rest on the test environment,
 * which removes the file of transition 1 and writes plain text into that of transition 2.
 */
#include "EffectsFixture.h"

#include <gui/app/effects/EffectCatalogue.h>
#include <gui/components/FSPhotoView.h>
#include <platform/vcl/TCustomForm.h>
#include <platform/win32/Window.h>
#include <resources/TextIds.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

// Serves the thumbnail worker's messages until `done` holds (a safety bound ends a hang; no time is measured).
bool PumpUntil(const std::function<bool()>& done)
{
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < give_up) {
        testkit::Pump();
        std::this_thread::yield();
    }
    // Asked once more, so a condition met during the last pass still counts, and running out of
    // time returns false for the caller to assert on.
    return done();
}

// Gives each test an empty photo view on a shown form. The form is 3000 high, so many rows lie
// inside the client area at once without scrolling.
class EffectCatalogueTest : public EffectsTest {
protected:
    void SetUp() override
    {
        EffectsTest::SetUp();
        m_form = New<TForm>(nullptr);
        m_form->SetBounds(0, 0, 600, 3000);
        m_view = new TFSPhotoView(m_form);
        m_view->SetParent(m_form);
        m_view->SetBounds(0, 0, 600, 3000);
        m_form->Show();
    }
    void TearDown() override
    {
        // The form owns the view and takes it along. It goes before the base class puts the log
        // sink back, so lines logged while it closes still reach this test's log.
        m_form->Free();
        EffectsTest::TearDown();
    }

    TForm* m_form = nullptr;
    TFSPhotoView* m_view = nullptr;
};

} // namespace

TEST(TransitionGroups, FollowTheEngineTypeWithEverythingElseInOther)
{
    struct Case {
        int type;
        TransitionGroup group;
        const char16_t* header;
    };
    // Besides the four known types, the values just outside them, 0 and 5, and a negative one must
    // all fall into Other.
    const Case cases[] = {
        {1, TransitionGroup::Fade, u"Fade"},
        {2, TransitionGroup::Slide, u"Slide"},
        {3, TransitionGroup::SlideExtend, u"Slide Extend"},
        {4, TransitionGroup::Advanced, u"Advanced"},
        {-1, TransitionGroup::Other, u"Other"},
        {0, TransitionGroup::Other, u"Other"},
        {5, TransitionGroup::Other, u"Other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(TransitionGroupOf(c.type), c.group);
        EXPECT_EQ(TransitionGroupName(TransitionGroupOf(c.type)), c.header);
    }
}

// Row 0 ("None") is left out: entry k is identifier k + 1, in the group of its type, showing its thumbnail.
TEST_F(EffectCatalogueTest, TheTransitionListHoldsEveryTransitionGroupedByItsKind)
{
    EffectCatalogue catalogue;
    catalogue.LoadTransitions();
    const int count = GetTransitionCount();
    ASSERT_GT(count, 2);
    // The engine's count includes row 0, so a count of 130 would give 129 names.
    ASSERT_EQ(int(catalogue.TransitionNames().size()), count - 1);
    catalogue.FillTransitionView(m_view);

    ASSERT_EQ(m_view->Groups()->Count(), kTransitionGroupCount);
    const char16_t* headers[] = {u"Fade", u"Slide", u"Slide Extend", u"Advanced", u"Other"};
    for (int g = 0; g < kTransitionGroupCount; ++g) {
        EXPECT_EQ(m_view->Groups()->GetGroupID(g), g);
        EXPECT_EQ(m_view->Groups()->Items(g)->Header, headers[g]);
    }
    EXPECT_TRUE(m_view->GroupView());
    EXPECT_EQ(m_view->ThumbWidth(), 70);
    EXPECT_EQ(m_view->ThumbHeight(), 70);
    ASSERT_EQ(m_view->Items()->Count(), count - 1);
    int used_groups[kTransitionGroupCount] = {};
    for (int k = 0; k < count - 1; ++k) {
        SCOPED_TRACE(k);
        const TFSPhotoItem* item = m_view->Items()->GetItem(k);
        EXPECT_EQ(item->Caption(), String(GetTransitionName(UINT(k + 1))->Name));
        EXPECT_EQ(item->GroupID(), int(TransitionGroupOf(GetTransitionType(UINT(k + 1)))));
        // Only the path is compared, so entry 0 passes although the file of transition 1 is gone:
        // the item keeps the name of a file that is missing.
        EXPECT_EQ(ToUtf8(item->FileName), EffectsEnvironment::TransitionFile(k + 1));
        ++used_groups[item->GroupID()];
    }
    // The engine's catalogue has transitions of every kind the list groups.
    for (int g = 0; g < 4; ++g)
        EXPECT_GT(used_groups[g], 0) << ToUtf8(headers[g]);

    // Filling again replaces the items and keeps one set of groups.
    catalogue.FillTransitionView(m_view);
    EXPECT_EQ(m_view->Items()->Count(), count - 1);
    EXPECT_EQ(m_view->Groups()->Count(), kTransitionGroupCount);
}

// A thumbnail that is missing or no picture is drawn as the missing-file picture; the list stays whole.
TEST_F(EffectCatalogueTest, AMissingOrBrokenThumbnailShowsTheMissingFilePicture)
{
    EffectCatalogue catalogue;
    catalogue.LoadTransitions();
    catalogue.FillTransitionView(m_view);
    // Without groups the entries lie in list order, which puts the six checked below at the top of
    // the view.
    m_view->SetGroupView(false);
    UpdateWindow(m_view->Handle());
    ASSERT_TRUE(PumpUntil([&] {
        for (int k = 0; k < 6; ++k) {
            // An index of -1 means the worker has not delivered this entry's picture yet.
            if (m_view->Items()->GetItem(k)->ImageIndex() == -1)
                return false;
        }
        return true;
    }));
    // Entry 0 is transition 1 and entry 1 is transition 2, the two files the environment spoils;
    // both end on the same image, index 0.
    EXPECT_EQ(m_view->Items()->GetItem(0)->ImageIndex(), 0) << "missing";
    EXPECT_EQ(m_view->Items()->GetItem(1)->ImageIndex(), 0) << "not a picture";
    for (int k = 2; k < 6; ++k)
        EXPECT_GE(m_view->Items()->GetItem(k)->ImageIndex(), 2) << k;
}

// The storyboard's mark takes a thumbnail only when its file is there.
TEST_F(EffectCatalogueTest, TheMarkThumbnailIsEmptyAndLoggedWhenItsFileIsMissing)
{
    struct Case {
        const char* name;
        int id;
        bool exists;
        bool logs;
    };
    // Identifier 0 means no transition and gives an empty name silently, while a file that should
    // exist and does not is logged. Transition 2 counts as present because only the file's
    // existence matters here, not its contents.
    const Case cases[] = {
        {"none", 0, false, false},
        {"missing file", 1, false, true},
        {"file that is no picture", 2, true, false},
        {"present", 3, true, false},
        {"beyond the catalogue", GetTransitionCount() + 4, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the message logged for transition 1 would still be found in the next case,
        // which expects none.
        clearLog();
        const String file = ExistingTransitionThumbnail(c.id);
        EXPECT_EQ(!file.empty(), c.exists);
        if (c.exists) {
            EXPECT_EQ(ToUtf8(file), EffectsEnvironment::TransitionFile(c.id));
        }
        EXPECT_EQ(logged("ERROR!!!\tThumel is not exists!"), c.logs);
    }
}

TEST_F(EffectCatalogueTest, TheMotionListShowsTheLanguagesCaptionsOverTheEnginesThumbnails)
{
    EffectCatalogue catalogue;
    catalogue.LoadMotions();
    catalogue.FillMotionView(m_view);
    ASSERT_EQ(m_view->Items()->Count(), kMotionEntryCount);
    EXPECT_EQ(m_view->ThumbWidth(), 80);
    EXPECT_FALSE(m_view->GroupView());
    // A literal caption proves that the language file was really loaded; the loop below reads both
    // sides through the same text table and could not tell.
    EXPECT_EQ(m_view->Items()->GetItem(0)->Caption(), u"Zoom In");
    for (int i = 0; i < kMotionEntryCount; ++i) {
        SCOPED_TRACE(i);
        const TFSPhotoItem* item = m_view->Items()->GetItem(i);
        // The captions' text identifiers run without a gap from the first one, in list order:
        // entry 3 uses kTextMotionZoomIn + 3. The engine counts motions from 1, so the same entry
        // is motion 4.
        EXPECT_EQ(item->Caption(), String(GetHintStringW(kTextMotionZoomIn + i)));
        EXPECT_TRUE(std::filesystem::exists(ToUtf8(item->FileName))) << ToUtf8(item->FileName);
        EXPECT_NE(ToUtf8(item->FileName).find(ToUtf8(GetMotionName(UINT(i + 1)))), std::string::npos);
    }
    EXPECT_EQ(catalogue.MotionThumbnailFile(0), u"");
    EXPECT_EQ(catalogue.MotionThumbnailFile(150), u"") << "an empty slot has no thumbnail";
}
