// The trim bar offscreen: accessor events, value and pixel mappings, drags, guards and the painted parts.
#include "PlayLineFixture.h"

#include <cstdlib>

namespace {

using namespace playline_testing;
using Events = std::vector<std::string>;

bool Near(COLORREF actual, int red, int green, int blue)
{
    return std::abs(int(GetRValue(actual)) - red) <= 1 && std::abs(int(GetGValue(actual)) - green) <= 1 &&
           std::abs(int(GetBValue(actual)) - blue) <= 1;
}

TEST_F(PlayLineTest, DefaultsAreThoseOfTheControl)
{
    TPlayLine fresh(nullptr);
    EXPECT_EQ(fresh.Width(), 400);
    EXPECT_EQ(fresh.Height(), 40);
    EXPECT_EQ(fresh.Min(), 1);
    EXPECT_EQ(fresh.Max(), 1000);
    EXPECT_EQ(fresh.Position(), 0);
    EXPECT_EQ(fresh.SegStartPos(), 1);
    EXPECT_EQ(fresh.SegEndPos(), 1000);
    EXPECT_EQ(fresh.LeftBrushColor(), 1698559789u);
    EXPECT_EQ(fresh.RightBrushColor(), 1710603482u);
    EXPECT_EQ(fresh.StartCutTransparency(), TColor(15198183));
    EXPECT_EQ(fresh.TickTransparency(), clBlack);
    EXPECT_EQ(fresh.TickOffsetY(), 20);
    EXPECT_TRUE(fresh.ShowSegment());
    EXPECT_TRUE(fresh.ShowCut());
    EXPECT_TRUE(fresh.CanDragTick());
    // A transparency colour comes back as it was given.
    fresh.SetTickTransparency(TColor(8287851));
    EXPECT_EQ(fresh.TickTransparency(), TColor(8287851));
}

TEST_F(PlayLineTest, AccessorsRaiseTheirEventsInOrder)
{
    struct Step {
        const char* what;
        std::function<void(TPlayLine&)> act;
        Events events;
        int64_t position;
        int64_t start;
        int64_t end;
    };
    const Step steps[] = {
        {"segment end inside", [](TPlayLine& b) { b.SetSegEndPos(800); }, {"end", "change"}, 0, 1, 800},
        {"position beyond the segment end", [](TPlayLine& b) { b.SetPosition(5000); }, {"tick", "change"}, 800, 1, 800},
        {"the same position again", [](TPlayLine& b) { b.SetPosition(800); }, {}, 800, 1, 800},
        {"position below the segment start", [](TPlayLine& b) { b.SetPosition(100); }, {"tick", "change"}, 100, 1, 800},
        {"segment start above the position",
         [](TPlayLine& b) { b.SetSegStartPos(300); },
         {"tick", "change", "start", "change"},
         300,
         300,
         800},
        {"the same segment start again",
         [](TPlayLine& b) { b.SetSegStartPos(300); },
         {"start", "change"},
         300,
         300,
         800},
        {"segment start beyond the end",
         [](TPlayLine& b) { b.SetSegStartPos(900); },
         {"tick", "change", "start", "change"},
         800,
         800,
         800},
        {"segment end beyond Max", [](TPlayLine& b) { b.SetSegEndPos(2000); }, {"end", "change"}, 800, 800, 1000},
        {"segment end below the start", [](TPlayLine& b) { b.SetSegEndPos(5); }, {"end", "change"}, 800, 800, 800},
        {"segment hidden",
         [](TPlayLine& b) { b.SetShowSegment(false); },
         {"start", "change", "end", "change"},
         800,
         1,
         1000},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Record();
        step.act(*bar);
        EXPECT_EQ(events, step.events);
        EXPECT_EQ(bar->Position(), step.position);
        EXPECT_EQ(bar->SegStartPos(), step.start);
        EXPECT_EQ(bar->SegEndPos(), step.end);
    }
    // Min pulls the position up silently; Max leaves it.
    Record();
    bar->SetMin(850);
    EXPECT_EQ(bar->Position(), 850);
    bar->SetMax(600);
    EXPECT_EQ(bar->Position(), 850);
    EXPECT_TRUE(events.empty());
}

TEST_F(PlayLineTest, ValuesAndPixelsMapOntoTheTrack)
{
    // A 316-pixel bar with 8-pixel markers: the track runs from 8 to 308.
    EXPECT_EQ(bar->TrackRect().X, 8);
    EXPECT_EQ(bar->TrackRect().Width, 300);
    EXPECT_EQ(bar->ValueToPixel(1000), 308);
    EXPECT_EQ(bar->PixelToValue(308), 1000);
    EXPECT_EQ(bar->ValueToPixel(1), 8);
    EXPECT_EQ(bar->PixelToValue(8), 1);

    // Exact halves go to the even neighbour: 0..600 over 300 pixels puts value 1 at 8.5 and 3 at 9.5.
    bar->SetMin(0);
    bar->SetMax(600);
    EXPECT_EQ(bar->ValueToPixel(1), 8);
    EXPECT_EQ(bar->ValueToPixel(3), 10);
    EXPECT_EQ(bar->PixelToValue(9), 2);

    // Inner offsets narrow the usable track.
    bar->SetTrackLeftOffset(10);
    bar->SetTrackRightOffset(20);
    EXPECT_EQ(bar->ValueToPixel(0), 18);
    EXPECT_EQ(bar->ValueToPixel(600), 288);
    EXPECT_EQ(bar->PixelToValue(288), 600);
}

TEST_F(PlayLineTest, EmptyRangesAndNarrowBarsNeverDivideByZero)
{
    bar->SetMax(1);
    EXPECT_EQ(bar->ValueToPixel(1), 8);
    EXPECT_EQ(bar->ValueToPixel(500), 8);
    EXPECT_EQ(bar->PixelToValue(200), 1);
    bar->SetPosition(7);
    bar->SetSegEndPos(1);

    bar->SetMax(1000);
    bar->SetBounds(10, 5, 10, 40);
    testkit::Pump();
    EXPECT_EQ(bar->TrackRect().Width, 0);
    EXPECT_EQ(bar->PixelToValue(5), bar->Min());
    EXPECT_EQ(bar->ValueToPixel(1000), bar->TrackRect().X);
    Press(5, 25);
    Drag(9, 25);
    Release(9, 25);
    UpdateWindow(Hwnd());
}

TEST_F(PlayLineTest, DraggingTheSegmentStartPushesTheTickAndStopsAtTheEnd)
{
    bar->SetPosition(200);
    Record();
    // The start marker stands at its home place, 0..7.
    Press(4, 25);
    EXPECT_EQ(bar->SegStartX(), 4);
    Drag(150, 25);
    EXPECT_EQ(events, (Events{"start", "change"}));
    EXPECT_EQ(bar->SegStartPos(), bar->PixelToValue(150));
    EXPECT_EQ(bar->Position(), bar->SegStartPos());
    Drag(400, 25);
    EXPECT_EQ(bar->SegStartX(), 308);
    EXPECT_EQ(bar->SegStartPos(), 1000);
    EXPECT_EQ(bar->Position(), 1000);
    int ups = 0;
    bar->OnSegStartMouseUp = [&ups](TObject*, TMouseButton, TShiftState, int, int) { ++ups; };
    Release(400, 25);
    EXPECT_EQ(ups, 1);
}

TEST_F(PlayLineTest, DraggingTheTickMovesThePositionWithinTheSegment)
{
    bar->SetPosition(500);
    int downs = 0;
    bar->OnTickMouseDown = [&downs](TObject*, TMouseButton, TShiftState, int, int) { ++downs; };
    Record();
    const int tick_x = bar->TickX();
    Press(tick_x, 25);
    EXPECT_EQ(downs, 1);
    Drag(100, 25);
    EXPECT_EQ(events, (Events{"tick", "change"}));
    EXPECT_EQ(bar->Position(), bar->PixelToValue(100));
    Drag(-50, 25);
    EXPECT_EQ(bar->Position(), 1);
    Release(-50, 25);
}

TEST_F(PlayLineTest, APressOnTheTrackRaisesChangeOnEveryMove)
{
    bar->SetPosition(200);
    Record();
    Press(200, 22);
    Drag(210, 22);
    Drag(220, 22);
    Drag(230, 40);
    EXPECT_EQ(events, (Events{"change", "change", "change"}));
    EXPECT_EQ(bar->Position(), 200);
    EXPECT_EQ(bar->SegStartPos(), 1);
    Release(230, 40);
    Hover(240, 22);
    EXPECT_EQ(events.size(), 3u) << "moves without a button raise nothing";
}

TEST_F(PlayLineTest, PaintsMarkersCutsLinesAndShades)
{
    bar->SetSegStartPos(200);
    bar->SetSegEndPos(800);
    bar->SetPosition(500);
    testkit::Pump();
    UpdateWindow(Hwnd());
    const int start_x = bar->SegStartX();
    const int end_x = bar->SegEndX();
    ASSERT_EQ(start_x, 68);
    ASSERT_EQ(end_x, 248);
    const int tick_x = bar->TickX();
    ASSERT_EQ(tick_x, 158);

    // The tick is opaque, its key pixel shows the track.
    EXPECT_EQ(PixelAt(tick_x, 28), kTickColor);
    EXPECT_EQ(PixelAt(tick_x - 4, 20), kTrackColor);
    // Markers and cuts at alpha 0.8 over white (0.2 of 255 is 51).
    EXPECT_TRUE(Near(PixelAt(start_x - 4, 30), 51, 51, 211));
    EXPECT_TRUE(Near(PixelAt(end_x + 4, 30), 51, 179, 51));
    EXPECT_TRUE(Near(PixelAt(start_x - 3, 8), 227, 211, 51));
    EXPECT_TRUE(Near(PixelAt(end_x + 3, 8), 211, 51, 211));
    // Key pixels of markers and cuts let what lies beneath through.
    EXPECT_EQ(PixelAt(start_x - kMarkerWidth, 20), kTrackColor);
    EXPECT_EQ(PixelAt(start_x - kCutWidth, 5), RGB(255, 255, 255));
    // The cut lines on rows 15 to 20, just left of the segment start and at the segment end.
    for (int y = 15; y <= 19; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(PixelAt(start_x - 1, y), RGB(50, 101, 76));
        EXPECT_EQ(PixelAt(end_x, y), RGB(101, 50, 75));
    }
    EXPECT_EQ(PixelAt(start_x - 1, 14), RGB(255, 255, 255));
    // The shades: alpha 101 over the grey track, outside the segment only.
    EXPECT_TRUE(Near(PixelAt(30, 22), 101, 175, 95));
    EXPECT_TRUE(Near(PixelAt(280, 22), 174, 151, 164));
    EXPECT_EQ(PixelAt(start_x - kMarkerWidth - 1, 24) == kTrackColor, false);
    EXPECT_EQ(PixelAt(200, 22), kTrackColor);
    EXPECT_EQ(PixelAt(end_x + kMarkerWidth - 1, 22) == kTrackColor, false);

    // Without the cut parts only the markers stay.
    bar->SetShowCut(false);
    EXPECT_EQ(PixelAt(30, 22), kTrackColor);
    EXPECT_EQ(PixelAt(start_x - 3, 8), RGB(255, 255, 255));
}

TEST_F(PlayLineTest, HoverMakesOnePartHot)
{
    // Distinct hot tick, so the state shows on the bar.
    TPicture hot;
    SetPicture(&hot, kTickWidth, 12, RGB(255, 128, 0), RGB(0, 0, 0));
    bar->SetTickHot(&hot);
    bar->SetPosition(500);
    const int tick_x = bar->TickX();
    Hover(tick_x, 28);
    EXPECT_EQ(PixelAt(tick_x, 28), RGB(255, 128, 0));
    Hover(200, 10);
    EXPECT_EQ(PixelAt(tick_x, 28), kTickColor);
}

} // namespace

namespace {

// A skin applied to a form whose windows already exist gives the bar its pictures after its window is made: the
// parts must take their sizes from them then, or the bar shows no track and no markers to take hold of.
TEST(PlayLineSkin, PicturesSetAfterTheWindowIsMadeLayTheBarOut)
{
    using namespace playline_testing;
    testkit::EnsureGuiApplication();
    THost* host = New<THost>(nullptr);
    TPlayLine* bar = New<TPlayLine>(host);
    bar->SetBounds(10, 5, 316, 40);
    host->HandleNeeded();
    bar->SetParent(host);
    bar->HandleNeeded();
    TPicture picture;
    SetPicture(&picture, 1, 6, kTrackColor, kTrackColor);
    bar->SetTrack(&picture);
    SetPicture(&picture, kMarkerWidth, 14, kStartColor, RGB(0, 0, 0));
    bar->SetSegmentStart(&picture);
    SetPicture(&picture, kMarkerWidth, 14, kEndColor, RGB(0, 0, 0));
    bar->SetSegmentEnd(&picture);
    EXPECT_EQ(bar->TrackRect().X, 8);
    EXPECT_EQ(bar->TrackRect().Width, 300);
    EXPECT_EQ(bar->TrackRect().Height, 6);
    EXPECT_EQ(bar->SegStartRect().Width, kMarkerWidth);
    EXPECT_EQ(bar->SegEndRect().X, 308);
    EXPECT_EQ(bar->SegEndX(), 308);
    FreeAndNil(host);
    testkit::Pump();
}

} // namespace
