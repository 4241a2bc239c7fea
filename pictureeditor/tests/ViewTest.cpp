/*
 * Checks the mapping between window and document: the fitting zoom, the centring of a small
 * document and the scrolling of a large one. Both tests set the sizes and the zoom, then call
 * Update before they read the axes.
 */
#include <pictureeditor/View.h>

#include <gtest/gtest.h>

TEST(View, FitsAndPlacesTheDocument)
{
    View view;
    view.SetWindowSize(800, 600);
    view.SetDocumentSize(400, 300);
    EXPECT_DOUBLE_EQ(view.FitZoom(), 1) << "a small document is shown at its size";
    ASSERT_TRUE(view.SetZoom(view.FitZoom()));
    view.Update();
    EXPECT_FALSE(view.Horizontal().barShown);
    // Half the free space: (800 - 400) / 2 is 200 across and (600 - 300) / 2 is 150 down.
    EXPECT_DOUBLE_EQ(view.Horizontal().origin, 200);
    EXPECT_DOUBLE_EQ(view.Vertical().origin, 150);
    EXPECT_EQ(view.ToWindow(0, 0).x, 200);
    EXPECT_EQ(view.ToDocument(POINT{600, 450}).x, 400);

    // The tighter axis decides: 800 / 1600 is 0.5 here, and 600 / 1200 is 0.5 for the next size.
    view.SetDocumentSize(1600, 900);
    EXPECT_DOUBLE_EQ(view.FitZoom(), 0.5);
    view.SetDocumentSize(1000, 1200);
    EXPECT_DOUBLE_EQ(view.FitZoom(), 0.5);

    for (const double ignored : {0.0, -1.0}) {
        EXPECT_FALSE(view.SetZoom(ignored));
        EXPECT_DOUBLE_EQ(view.Zoom(), 1);
    }
}

TEST(View, ScrollsALargeDocument)
{
    View view;
    view.SetWindowSize(800, 600);
    view.SetDocumentSize(1000, 500);
    ASSERT_TRUE(view.SetZoom(2));
    view.Update();
    ASSERT_TRUE(view.Horizontal().barShown);
    ASSERT_TRUE(view.Vertical().barShown);
    EXPECT_EQ(view.Horizontal().range, 2000);
    EXPECT_EQ(view.Horizontal().page, 800 - 16) << "less the other bar";
    view.ScrollTo(true, 300);
    // The bar counts window pixels, the offset document units: 300 / 2 is 150. Document 151 then
    // lands at (151 - 150) * 2, window 2.
    EXPECT_DOUBLE_EQ(view.Horizontal().offset, 150);
    EXPECT_EQ(view.ToDocument(POINT{0, 0}).x, 150);
    EXPECT_EQ(view.ToWindow(151, 0).x, 2);
    // Rounding is half away from zero: document 150.25 at zoom 2 is window 0.5, which rounds to 1.
    EXPECT_EQ(view.ToWindow(150.25, 0).x, 1);
    view.ScrollTo(true, 5000);
    EXPECT_EQ(view.Horizontal().position, 2000 - 784) << "clamped to the range";
}
