// Bad handles, NULL pointers, huge and negative sizes: each gives the Windows failure, never a crash.
#include <platform/gdi/Gdi.h>
#include <platform/testing/CanvasFixture.h>

#include <platform/win32/Errors.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Checks how the GDI calls fail and when an object may be deleted. The first test runs a table of
// calls that must fail, comparing each one's result and last error with the expected ones, and
// then confirms that the canvas is unchanged. The second follows one pen through being selected,
// held by a saved state and finally released, trying to delete it at each stage.
TEST(BadCalls, GiveTheWindowsFailures)
{
    CanvasFixture canvas(4, 4);
    const HDC dc = canvas.dc();
    // The gone handles were real ones, deleted at once, so they test stale values; bogus below
    // tests a value that no call returned.
    const HDC gone_dc = CreateCompatibleDC(nullptr);
    DeleteDC(gone_dc);
    const HBRUSH gone_brush = CreateSolidBrush(0);
    DeleteObject(gone_brush);
    const HRGN gone_region = CreateRectRgn(0, 0, 1, 1);
    DeleteObject(gone_region);
    // One made-up value serves both as a DC and as an object, since an HDC can be passed where any
    // GDI handle is expected.
    const auto bogus = reinterpret_cast<HDC>(static_cast<uintptr_t>(0xBAD0BAD));
    // A valid rectangle, so that the deleted brush is the only reason for FillRect to fail.
    const RECT rect{0, 0, 2, 2};
    SIZE size{};
    struct Case {
        const char* name;
        std::function<bool()> call; // true when the call failed as it should
        DWORD error;
    };
    // The lambdas capture by reference, so the handles, rect and size must stay in scope until the
    // loop below has run them.
    const Case cases[] = {
        {"DeleteDC of a deleted DC", [&] { return !DeleteDC(gone_dc); }, ERROR_INVALID_HANDLE},
        {"LineTo on a deleted DC", [&] { return !LineTo(gone_dc, 1, 1); }, ERROR_INVALID_HANDLE},
        {"SelectObject of a made-up handle", [&] { return !SelectObject(dc, bogus); }, ERROR_INVALID_HANDLE},
        {"SelectObject into a made-up DC", [&] { return !SelectObject(bogus, GetStockObject(BLACK_PEN)); },
         ERROR_INVALID_HANDLE},
        {"FillRect with a deleted brush", [&] { return !FillRect(dc, &rect, gone_brush); }, ERROR_INVALID_HANDLE},
        {"FillRect without a rectangle", [&] { return !FillRect(dc, nullptr, GetSysColorBrush(5)); },
         ERROR_INVALID_PARAMETER},
        {"BitBlt from a made-up DC", [&] { return !BitBlt(dc, 0, 0, 2, 2, bogus, 0, 0, SRCCOPY); },
         ERROR_INVALID_HANDLE},
        {"PtInRegion of a deleted region", [&] { return !PtInRegion(gone_region, 0, 0); }, ERROR_INVALID_HANDLE},
        {"CombineRgn into a deleted region",
         [&] { return CombineRgn(gone_region, gone_region, gone_region, RGN_OR) == ERROR; }, ERROR_INVALID_HANDLE},
        {"GetObjectW of a made-up handle", [&] { return GetObjectW(bogus, 4, &size) == 0; }, ERROR_INVALID_HANDLE},
        {"DeleteObject of a deleted brush", [&] { return !DeleteObject(gone_brush); }, ERROR_INVALID_HANDLE},
        {"a bitmap too large for memory", [&] { return !CreateCompatibleBitmap(dc, 100000, 100000); },
         ERROR_NOT_ENOUGH_MEMORY},
        {"a bitmap of negative size", [&] { return !CreateCompatibleBitmap(dc, -4, 4); }, ERROR_INVALID_PARAMETER},
        {"CreateBitmap of 24 bits", [&] { return !CreateBitmap(2, 2, 1, 24, nullptr); }, ERROR_INVALID_PARAMETER},
        {"GetTextExtentPoint32W without a size", [&] { return !GetTextExtentPoint32W(dc, u"ab", 2, nullptr); },
         ERROR_INVALID_PARAMETER},
        {"DrawTextW without a rectangle", [&] { return DrawTextW(dc, u"ab", -1, nullptr, 0) == 0; },
         ERROR_INVALID_PARAMETER},
        {"TextOutW of NULL text", [&] { return !TextOutW(dc, 0, 0, nullptr, 3); }, ERROR_INVALID_PARAMETER},
        {"Polygon of NULL points", [&] { return !Polygon(dc, nullptr, 3); }, ERROR_INVALID_PARAMETER},
        {"CreatePolygonRgn with a bad mode",
         [&] {
             // Three proper points, which leaves the mode 7 as the only bad argument; the valid
             // modes are ALTERNATE (1) and WINDING (2).
             const POINT points[3] = {{0, 0}, {1, 0}, {0, 1}};
             return !CreatePolygonRgn(points, 3, 7);
         },
         ERROR_INVALID_PARAMETER},
        {"RestoreDC with nothing saved", [&] { return !RestoreDC(dc, -1); }, ERROR_INVALID_PARAMETER},
        {"SetROP2 out of range", [&] { return SetROP2(dc, 17) == 0; }, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the error first keeps a code left by the previous row from passing for this
        // one's.
        SetLastError(ERROR_SUCCESS);
        EXPECT_TRUE(c.call());
        EXPECT_EQ(GetLastError(), c.error);
    }
    // An empty rectangle excludes nothing, so the whole canvas is checked.
    EXPECT_TRUE(canvas.untouchedOutside(RECT{0, 0, 0, 0})) << "nothing was drawn by the failed calls";
}

TEST(BadCalls, SelectedObjectsAreNotDeleted)
{
    CanvasFixture canvas(2, 2);
    const HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    // Keeps the DC's original pen, which has to go back in before the new one can be deleted.
    const HGDIOBJ previous = SelectObject(canvas.dc(), pen);
    EXPECT_FALSE(DeleteObject(pen));
    // The first save returns level 1, and the saved state now refers to the pen as well as the DC
    // itself.
    EXPECT_EQ(SaveDC(canvas.dc()), 1);
    SelectObject(canvas.dc(), previous);
    EXPECT_FALSE(DeleteObject(pen)) << "a saved state still holds it";
    // Restoring drops the saved state but selects the pen again, so it must be replaced once more
    // before the deletion can succeed.
    RestoreDC(canvas.dc(), 1);
    SelectObject(canvas.dc(), previous);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN))) << "stock objects stay and answer TRUE";
    // TRUE from DeleteObject does not show that the stock pen survived; a nonzero type for its
    // handle does.
    EXPECT_NE(GetObjectType(GetStockObject(BLACK_PEN)), 0u);
}

} // namespace
