/*
 * Drives the list wrappers of the project model to their limits: adding beyond capacity, wrapping
 * a record that already holds items, and clearing. The first two tests are tables of named cases,
 * so one loop runs the same check on many list types and the trace tells which one failed. The
 * capacity cases all go through one template helper, which needs only the list, a way to add an
 * item and the expected message. ExpectLinked is called after the changes to check the list again.
 */
#include <gui/app/model/ProjectModel.h>

#include <gui/app/model/tests/ModelTesting.h>

#include <functional>

namespace {

// Fills the list to its capacity, then expects one more item to be refused: logged at level 3 and raised with
// the list's message, the list unchanged.
template<typename TList, typename Add>
void expectFullListRefuses(TList& list, Add add, const std::string& message)
{
    for (int i = 0; i < TList::kCapacity; ++i)
        add(list);
    ExpectLinked(list);
    // Made after the fill, so the lines compared below come from the refused add alone.
    LogLines log;
    ExpectRaises([&] { add(list); }, message);
    EXPECT_EQ(list.Count(), TList::kCapacity);
    ExpectLinked(list);
    // Comparing the whole vector also proves that one line was written, not two.
    EXPECT_EQ(log.lines(), std::vector<std::string>{" ERROR!!!\t" + message});
}

} // namespace

TEST(TModelList, EveryFullListLogsAndRaisesItsMessage)
{
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    // Being generic, this one lambda serves each list whose Add takes no argument. The media lists
    // need a kind, so their cases bring their own.
    const auto add = [](auto& list) { list.Add(); };
    const Case cases[] = {
        {"slides",
         [&] {
             TDisk disk;
             expectFullListRefuses(*disk.Slides(), add, "No more slide can add.");
         }},
        {"menus",
         [&] {
             TMenuList list;
             expectFullListRefuses(list, add, "No more menu can add.");
         }},
        {"buttons",
         [&] {
             TMenu menu;
             expectFullListRefuses(*menu.Buttons(), add, "No more disk Button can add.");
         }},
        {"tracks",
         [&] {
             TAudio audio;
             expectFullListRefuses(*audio.Tracks(), add, "No more audio track can add.");
         }},
        {"music",
         [&] {
             TTrack track;
             expectFullListRefuses(*track.Musics(), add, "No more Music can add.");
         }},
        {"music inserted",
         [&] {
             TTrack track;
             // Index 0 is valid at any count, even in the empty list the loop starts from, so the
             // refusal can come only from the full list.
             expectFullListRefuses(
                 *track.Musics(), [](TMusicList& list) { list.Insert(0); }, "No more Music can add.");
         }},
        {"volume effects",
         [&] {
             TVolEffectList list;
             expectFullListRefuses(list, add, "No more audio effect can add.");
         }},
        {"media",
         [&] {
             TSlide slide;
             expectFullListRefuses(
                 *slide.MediaList(), [](TMediaList& list) { list.Add(kMediaBlank); }, "No more video Media can add.");
         }},
        {"media inserted",
         [&] {
             TSlide slide;
             expectFullListRefuses(
                 *slide.MediaList(), [](TMediaList& list) { list.Insert(0, kMediaPicture); },
                 "No more video Media can add.");
         }},
        {"grounds",
         [&] {
             TGroundList list;
             expectFullListRefuses(list, add, "No more Ground can add.");
         }},
        {"filters",
         [&] {
             TFilterList list;
             expectFullListRefuses(list, add, "No more Media Filter can add.");
         }},
        {"texts",
         [&] {
             TTextList list;
             expectFullListRefuses(list, add, "No more text can add.");
         }},
        {"frames",
         [&] {
             TFrameList list;
             expectFullListRefuses(list, add, "No more Video Frame can add.");
         }},
        {"picture texts",
         [&] {
             TPictureTextList list;
             expectFullListRefuses(list, add, "No more picture text can add.");
         }},
        {"clip art",
         [&] {
             TClipList list;
             expectFullListRefuses(list, add, "No more clip can add.");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
    }
}

TEST(TModelList, WrappingAListThatIsNotEmptyRaises)
{
    SlideRec slide{};
    SlideList slides{};
    // Count and item pointer are set together, so the record is a consistent list of one and the
    // raise is due to its not being empty.
    slides.m_Count = 1;
    slides.m_Items[0] = &slide;
    ButtonRec button{};
    ButtonList buttons{};
    buttons.m_Count = 1;
    buttons.m_Items[0] = &button;
    TrackRec track{};
    TrackList tracks{};
    tracks.m_Count = 1;
    tracks.m_Items[0] = &track;

    struct Case {
        const char* name;
        // The wrapper CreateOn returns is dropped, because the call is expected to raise before
        // there is one.
        std::function<void()> wrap;
        const char* message;
    };
    const Case cases[] = {
        {"slides", [&] { TSlideList::CreateOn(&slides); }, "Slide List should be zero.."},
        {"buttons", [&] { TButtonList::CreateOn(&buttons); }, "Button count should be zero..."},
        {"tracks", [&] { TTrackList::CreateOn(&tracks); }, "Music Track count should be zero.."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRaises(c.wrap, c.message);
    }
    // A refused wrap must leave the caller's record as it was.
    EXPECT_EQ(slides.m_Items[0], &slide);
}

TEST(TModelList, ClearFreesEveryItemAndEmptiesBothArrays)
{
    TTrack track;
    // Each item gets an effect list of its own, so the clear has a nested level to take down too.
    for (int i = 0; i < 3; ++i)
        track.AddMusic()->AddVolEffect();
    track.Musics()->Clear();
    EXPECT_EQ(track.MusicCount(), 0);
    ExpectLinked(*track.Musics());
    // The list takes items again after a clear.
    track.AddMusic();
    ExpectLinked(*track.Musics());
}
