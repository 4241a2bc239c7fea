// Panels and group boxes on the offscreen form: borders, gradients, alignment, children's states, repaint strips,
// the six group looks and their client areas.
#include "WidgetForm.h"

#include <gui/widgets/TRzCustomGroupBox.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzLabel.h>
#include <gui/widgets/TRzPanelDockManager.h>
#include <gui/widgets/drawing/ColorArithmetic.h>
#include <gui/widgets/drawing/ParentImage.h>

namespace {

constexpr COLORREF kPanel = RGB(0xC0, 0xE0, 0xA0);
// Flat frames are painted in this colour. It is derived from a system colour at run time and so
// cannot be a compile-time constant.
const COLORREF kFlat = ColorToRGB(AdjustColor(clBtnShadow, 30));

class Panel : public WidgetForm {
protected:
    // The template parameter lets group boxes share the setup. The panel colour differs from the
    // form's, so a pixel tells which of the two was painted.
    template<typename T = TRzPanel>
    T* make(const TRect& bounds)
    {
        auto* panel = New<T>(form);
        panel->SetParent(form);
        panel->SetBoundsRect(bounds);
        panel->SetColor(TColor(kPanel));
        return panel;
    }
};

TEST_F(Panel, RoundedCornersShowTheParent)
{
    auto* panel = make(Bounds(10, 10, 60, 40));
    panel->SetBorderOuter(fsFlatRounded);
    // From here pixel() counts from the panel's own corner and not the form's, so (59, 39) is the
    // last pixel of a 60 x 40 panel.
    surface = panel;
    EXPECT_EQ(pixel(0, 0), kFormColor);
    // The corner is cut by two pixels along the edge: (0, 0) and (1, 0) show the form, and the
    // frame passes through (1, 1) to (2, 0).
    EXPECT_EQ(pixel(1, 0), kFormColor);
    EXPECT_EQ(pixel(1, 1), kFlat);
    EXPECT_EQ(pixel(2, 0), kFlat);
    EXPECT_EQ(pixel(59, 39), kFormColor);
    EXPECT_EQ(pixel(20, 20), kPanel);
}

TEST_F(Panel, VerticalEndGradientRunsFromTheLeftEdgeInsideTheBorder)
{
    auto* panel = make(Bounds(10, 10, 60, 40));
    panel->SetBorderOuter(fsFlat);
    panel->SetVisualStyle(vsGradient);
    panel->SetGradientColorStyle(gcsCustom);
    panel->SetGradientColorStart(clRed);
    panel->SetGradientColorStop(clBlue);
    panel->SetGradientDirection(gdVerticalEnd);
    surface = panel;
    // The flat frame takes columns 0 and 59. The gradient spans what is left, with the exact start
    // colour in column 1 and the exact stop colour in column 58.
    EXPECT_EQ(pixel(0, 10), kFlat);
    EXPECT_EQ(pixel(1, 10), RGB(0xFF, 0, 0));
    EXPECT_EQ(pixel(58, 10), RGB(0, 0, 0xFF));
    EXPECT_EQ(pixel(59, 10), kFlat);

    // The custom red and blue stay stored but must no longer be used once the system style is
    // chosen.
    panel->SetGradientColorStyle(gcsSystem);
    EXPECT_EQ(pixel(1, 10), ColorToRGB(clWindow)) << "the system colours without visual styles";
    EXPECT_EQ(pixel(58, 10), ColorToRGB(DarkerColor(clBtnFace, 10)));
}

TEST_F(Panel, AlignedPanelsKeepTheirFarEdge)
{
    auto* bottom = make(Bounds(0, 0, 100, 50));
    bottom->SetAlign(alBottom);
    // The form's client area is 200 pixels high: 200 - 50 = 150. At a height of 80 the top has to
    // move to 120 to keep the bottom edge in place.
    EXPECT_EQ(bottom->Top(), 150);
    bottom->SetHeight(80);
    EXPECT_EQ(bottom->BoundsRect(), Bounds(0, 120, 300, 80)) << "made taller, it grows upwards";

    auto* right = make(Bounds(0, 0, 60, 50));
    right->SetAlign(alRight);
    // The right edge is taken before the width changes. A plain resize would keep the left edge
    // and push the right one outwards.
    const int rightEdge = right->Left() + right->Width();
    right->SetWidth(90);
    EXPECT_EQ(right->Left() + right->Width(), rightEdge);
    EXPECT_EQ(right->Width(), 90);

    auto* inner = make(Bounds(0, 0, 80, 60));
    inner->SetAlign(alNone);
    // The bold flat frame takes 2 pixels and the inner flat one 1, so an aligned child starts at 3
    // and ends at 80 - 3 = 77 and 60 - 3 = 57.
    inner->SetBorderOuter(fsFlatBold);
    inner->SetBorderInner(fsFlat);
    auto* child = New<TRzPanel>(inner);
    child->SetParent(inner);
    child->SetAlign(alClient);
    EXPECT_EQ(child->BoundsRect(), Rect(3, 3, 77, 57)) << "aligned children stay inside the borders";
}

TEST_F(Panel, DisabledPanelGivesBackItsChildrensStates)
{
    auto* panel = make(Bounds(0, 0, 100, 100));
    auto* first = New<TRzPanel>(panel);
    first->SetParent(panel);
    auto* second = New<TRzPanel>(panel);
    second->SetParent(panel);
    // This child is disabled before its parent. The panel has to remember each child's state,
    // since enabling all of them again would wrongly switch this one on.
    second->SetEnabled(false);
    panel->SetEnabled(false);
    EXPECT_FALSE(first->Enabled());
    EXPECT_FALSE(second->Enabled());
    panel->SetEnabled(true);
    EXPECT_TRUE(first->Enabled());
    EXPECT_FALSE(second->Enabled()) << "a child already disabled stays disabled";
}

TEST_F(Panel, ResizingWithoutFullRepaintRepaintsOnlyTheOldBorderStrips)
{
    struct Case {
        bool fullRepaint;
        const char16_t* caption;
        TRect update;
    };
    // Growing from 100 to 120 repaints from column 98, just inside the old right border, to the
    // new edge. A caption makes the whole panel repaint, as does FullRepaint.
    const Case cases[] = {
        {false, u"", {98, 0, 120, 50}},
        {true, u"", {0, 0, 120, 50}},
        {false, u"x", {0, 0, 120, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fullRepaint << " caption " << (c.caption[0] != 0));
        auto* panel = make(Bounds(0, 0, 100, 50));
        panel->SetBorderOuter(fsFlat);
        panel->SetFullRepaint(c.fullRepaint);
        panel->SetCaption(c.caption);
        // Painting first empties the update region, so what is pending afterwards comes from the
        // width change alone.
        refresh();
        panel->SetWidth(120);
        RECT update{};
        // The region is read before anything paints it. The last argument FALSE keeps the query
        // from erasing the background.
        GetUpdateRect(panel->Handle(), &update, FALSE);
        EXPECT_EQ(TRect(update), TRect(c.update));
        panel->Free();
    }
}

TEST_F(Panel, GroupBoxClientAreas)
{
    struct Case {
        TRzGroupBoxStyle style;
        const char16_t* caption;
        TRect client;
    };
    // "Yy" is 10 pixels high in the fixed face.
    const Case cases[] = {
        {gsStandard, u"Group", Rect(2, 12, 98, 78)},   {gsFlat, u"Group", Rect(1, 11, 99, 79)},
        {gsCustom, u"Group", Rect(2, 12, 98, 78)},     {gsCustom, u"", Rect(2, 2, 98, 78)},
        {gsTopLine, u"Group", Rect(0, 10, 100, 80)},   {gsBanner, u"Group", Rect(0, 18, 100, 80)},
        {gsUnderline, u"Group", Rect(0, 14, 100, 80)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        auto* box = make<TRzGroupBox>(Bounds(0, 0, 100, 80));
        box->SetGroupStyle(c.style);
        box->SetCaption(c.caption);
        // A child aligned to the client area takes exactly the space the style leaves. For
        // gsStandard that is a frame of 2 with the text height above it, 10 + 2 = 12 at the top.
        // The banner reserves 18 and the underline 14 there, with nothing at the sides.
        auto* child = New<TRzPanel>(box);
        child->SetParent(box);
        child->SetAlign(alClient);
        EXPECT_EQ(child->BoundsRect(), c.client);
        box->Free();
    }
}

TEST_F(Panel, GroupBoxLooks)
{
    const COLORREF shadow = RGB(0x80, 0x80, 0x80);
    const COLORREF highlight = RGB(0xFF, 0xFF, 0xFF);
    auto* box = make<TRzGroupBox>(Bounds(0, 0, 100, 60));
    box->SetCaption(u"Hi");
    surface = box;
    EXPECT_EQ(box->GroupStyle(), gsFlat);
    EXPECT_EQ(box->Height(), 60);
    // The frame's top is half the text height less one: row 4.
    EXPECT_EQ(pixel(0, 6), kFlat);
    EXPECT_EQ(pixel(1, 5), kFlat);
    EXPECT_EQ(pixel(0, 5), kPanel) << "cut corners";
    EXPECT_EQ(pixel(50, 4), kFlat);
    // Column 19 lies on the frame's row but behind the caption, where the box's own colour
    // interrupts the line.
    EXPECT_EQ(pixel(19, 4), kPanel) << "the caption's rectangle is filled";
    // Leaving out the panel and frame colours keeps just the caption's ink, so the left edge of
    // the box is where the text begins.
    EXPECT_EQ(inkBoxExcept(Rect(0, 0, 100, 12), {kPanel, kFlat}).Left, 8) << "the caption at 8";

    box->SetGroupStyle(gsStandard);
    // An etched line is a shadow row with a highlight row directly below it, which is why rows 4
    // and 5 are checked as a pair.
    EXPECT_EQ(pixel(50, 4), shadow) << "an etched frame";
    EXPECT_EQ(pixel(50, 5), highlight);
    EXPECT_EQ(pixel(0, 59), highlight);

    box->SetGroupStyle(gsTopLine);
    EXPECT_EQ(pixel(50, 4), shadow);
    EXPECT_EQ(pixel(50, 5), highlight);
    EXPECT_EQ(pixel(0, 30), kPanel) << "only the top line";

    box->SetGroupStyle(gsUnderline);
    EXPECT_EQ(inkBox(Rect(0, 0, 100, 60), kFlat), Rect(0, 12, 100, 13)) << "one line under the caption";

    box->SetGroupStyle(gsBanner);
    const COLORREF line = ColorToRGB(DarkerColor(clBtnFace, 40));
    EXPECT_EQ(pixel(1, 0), line);
    EXPECT_EQ(pixel(0, 0), kPanel) << "the banner's frame has cut corners";
    EXPECT_EQ(pixel(50, 1), ColorToRGB(clWindow)) << "a gradient from the light colour";
    EXPECT_EQ(pixel(50, 14), ColorToRGB(DarkerColor(clBtnFace, 20)));

    box->SetGroupStyle(gsCustom);
    box->SetBorderOuter(fsFlat);
    // The flat border reaches into the corner pixel that the banner leaves open, so the same point
    // tells the two looks apart.
    EXPECT_EQ(pixel(0, 0), kFlat) << "the custom look paints like a panel";
    EXPECT_EQ(pixel(50, 30), kPanel);

    // The box returns to the flat look before it is disabled. Highlight pixels near the caption
    // then come from the embossed text and not from an etched frame.
    box->SetGroupStyle(gsFlat);
    box->SetEnabled(false);
    EXPECT_FALSE(inkBox(Rect(0, 0, 100, 14), highlight).IsEmpty()) << "a disabled caption is embossed";
}

TEST_F(Panel, TransparentGroupBoxOverAPicture)
{
    auto* back = make(Bounds(0, 0, 200, 100));
    back->SetBorderOuter(fsNone);
    back->SetVisualStyle(vsGradient);
    back->SetGradientColorStyle(gcsCustom);
    back->SetGradientColorStart(clRed);
    back->SetGradientColorStop(clBlue);
    back->SetGradientDirection(gdVerticalEnd);
    auto* box = New<TRzGroupBox>(back);
    box->SetParent(back);
    box->SetBoundsRect(Bounds(50, 20, 100, 60));
    box->SetCaption(u"Over");
    box->SetTransparent(true);
    surface = back;
    // The box stands at (50, 20), so point (100, 50) of the back panel is point (50, 30) of the
    // box. Both samples must give the same gradient colour.
    const COLORREF under = pixel(100, 50);
    surface = box;
    EXPECT_EQ(pixel(50, 30), under) << "the parent's gradient shows through";
    EXPECT_NE(pixel(10, 2), kPanel) << "under the caption too";
    box->SetTransparent(false);
    // This box was created without the helper, so its fill is clBtnFace and not the panel colour
    // used elsewhere.
    EXPECT_EQ(pixel(50, 30), ColorToRGB(clBtnFace));
}

TEST_F(Panel, OnlyTransparentChildrenRepaintForANewBackground)
{
    auto* panel = make(Bounds(0, 0, 200, 60));
    auto* seeThrough = New<TRzLabel>(panel);
    seeThrough->SetParent(panel);
    seeThrough->SetBounds(10, 10, 40, 12);
    seeThrough->SetTransparent(true);
    auto* opaque = New<TRzLabel>(panel);
    opaque->SetParent(panel);
    opaque->SetBounds(100, 10, 40, 12);
    // Labels have no window of their own, so their repaint requests collect in the panel's update
    // region, which has to be empty before the call under test.
    refresh();
    InvalidateTransparentChildren(panel);
    RECT update{};
    ASSERT_TRUE(GetUpdateRect(panel->Handle(), &update, FALSE));
    // The update rectangle is the bounding box of everything pending. If the opaque label at x =
    // 100 were included, it would reach far past the first label.
    EXPECT_EQ(TRect(update), seeThrough->BoundsRect());

    auto* orphan = New<TRzPanel>(nullptr);
    // The device context passed is null, so the call has to return before it draws when there is
    // no parent.
    DrawParentImage(orphan, nullptr, true); // nothing to draw without a parent
    orphan->Free();
}

// The skin applier sets a panel's flat colour, its colour and, for gradient panels, the gradient colours.
TEST_F(Panel, SkinColoursRepaint)
{
    auto* panel = make(Bounds(0, 0, 100, 60));
    // Paints everything pending, applies the change and returns the area it left to repaint, or an
    // empty rectangle if there is none.
    auto updated = [&](auto&& change) {
        refresh();
        change();
        RECT update{};
        return GetUpdateRect(panel->Handle(), &update, FALSE) ? TRect(update) : TRect();
    };
    EXPECT_EQ(updated([&] { panel->SetFlatColor(clRed); }), Rect(0, 0, 100, 60));
    EXPECT_EQ(updated([&] { panel->SetFlatColor(clRed); }), TRect()) << "an unchanged value repaints nothing";
    EXPECT_EQ(updated([&] { panel->SetColor(clYellow); }), Rect(0, 0, 100, 60));
    // The panel is not in gradient style yet, but the new start colour already asks for a full
    // repaint.
    EXPECT_EQ(updated([&] { panel->SetGradientColorStart(clRed); }), Rect(0, 0, 100, 60));
    panel->SetVisualStyle(vsGradient);
    panel->SetGradientColorStyle(gcsCustom);
    panel->SetGradientColorStop(clBlue);
    // Without a border the gradient reaches the last row, 59, where the stop colour must appear
    // unmixed.
    panel->SetBorderOuter(fsNone);
    surface = panel;
    EXPECT_EQ(pixel(1, 59), RGB(0, 0, 0xFF)) << "the skin's gradient colours";
}

} // namespace

TEST_F(Panel, ADockedClientShowsItsCaptionBandBesideIt)
{
    const COLORREF band = ColorToRGB(clInactiveCaption);
    const COLORREF ink = ColorToRGB(clInactiveCaptionText);
    // A site aligned to the top or bottom has its bands down the left of the clients, any other along the top.
    for (const TAlign align : {alNone, alBottom}) {
        SCOPED_TRACE(align);
        auto* site = make(Bounds(10, 10, 120, 80));
        site->SetBorderOuter(fsNone);
        site->SetAlign(align);
        site->SetDockSite(true);
        ASSERT_NE(dynamic_cast<TRzPanelDockManager*>(site->DockManager()), nullptr);
        auto* client = New<TRzPanel>(form);
        client->SetCaption(u"Tools");
        // Inserting through the dock manager moves the client from no parent to the site and sets
        // its bounds beside the band.
        site->DockManager()->InsertControl(client);
        EXPECT_EQ(client->Parent(), site);
        surface = site;
        // The size is read back from the site because alBottom stretches it across the form, so
        // the 120 given above does not hold in both rounds.
        const int w = site->Width();
        const int h = site->Height();
        if (align == alNone) {
            EXPECT_EQ(client->BoundsRect(), TRect(0, 14, w, h));
            EXPECT_EQ(pixel(w - 20, 1), band);
            // The text is smoothed: its ink is whatever is not the band.
            const TRect text = inkBoxExcept(TRect(0, 0, w - 15, 14), {band});
            ASSERT_FALSE(text.IsEmpty()) << "the caption";
            EXPECT_GE(text.Left, 1) << "the caption starts 2 pixels in, its first stroke smoothed";
            EXPECT_LE(text.Left, 3);
            EXPECT_EQ(inkBox(TRect(w - 15, 1, w - 2, 12), ink), TRect(w - 12, 3, w - 4, 10)) << "the close mark";
        } else {
            EXPECT_EQ(client->BoundsRect(), TRect(14, 0, w, h));
            EXPECT_EQ(pixel(6, 20), band);
            // The close mark sits at the top of this band, so the search for the turned text
            // starts 14 pixels down.
            const TRect text = inkBoxExcept(TRect(0, 14, 14, h), {band});
            ASSERT_FALSE(text.IsEmpty()) << "the caption";
            EXPECT_LE(text.Bottom, h - 2) << "the turned text stands on the band's foot";
            EXPECT_GT(text.Height(), text.Width()) << "and runs up the band";
            EXPECT_EQ(inkBox(TRect(1, 1, 12, 12), ink), TRect(3, 3, 11, 10)) << "the close mark";
        }
        // The fixture's surface pointer is cleared before the site is freed, so later drawing does
        // not go through a destroyed control.
        surface = nullptr;
        site->Free();
    }
}

TEST_F(Panel, TheDockBandFollowsTheFocusAndTheCaptionSwitch)
{
    auto* site = make(Bounds(10, 10, 120, 80));
    site->SetBorderOuter(fsNone);
    site->SetDockSite(true);
    auto* client = New<TRzPanel>(form);
    client->SetCaption(u"Tools");
    site->DockManager()->InsertControl(client);
    surface = site;
    EXPECT_EQ(pixel(100, 1), ColorToRGB(clInactiveCaption));

    client->SetFocus();
    // The active band colour depends on the client really having the focus, so the test stops here
    // if it did not get it.
    ASSERT_TRUE(client->Focused());
    // The test asks for the repaint itself, so the colour check does not depend on the focus
    // change causing one.
    site->Invalidate();
    EXPECT_EQ(pixel(100, 1), ColorToRGB(clActiveCaption));
    EXPECT_FALSE(inkBox(TRect(105, 1, 118, 12), ColorToRGB(clCaptionText)).IsEmpty());

    // The panel repaints on a command or a mouse activation, which may move the focus; not on other messages.
    struct Message {
        UINT msg;
        bool repaints;
    };
    for (const Message m : {Message{WM_COMMAND, true}, Message{WM_MOUSEACTIVATE, true}, Message{WM_SETCURSOR, false}}) {
        // Each round starts with nothing left to paint. A nonzero result from GetUpdateRect then
        // means that this very message requested the repaint.
        refresh();
        site->Perform(m.msg, 0, 0);
        RECT update{};
        EXPECT_EQ(GetUpdateRect(site->Handle(), &update, FALSE) != FALSE, m.repaints) << m.msg;
    }

    // Without client captions the band is the plain grabber: two raised bars.
    site->SetShowDockClientCaptions(false);
    EXPECT_EQ(pixel(10, 3), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(pixel(10, 5), ColorToRGB(clBtnShadow));
    // The client still has the focus, so a caption band would be in the active colour. Finding
    // none of it shows that the grabber has replaced the band.
    EXPECT_TRUE(inkBox(TRect(0, 0, 120, 14), ColorToRGB(clActiveCaption)).IsEmpty());
}
