// Inside the GDI layer only: the object table, device contexts and the pixel target drawing works on.
#pragma once

#include <platform/gdi/Gdi.h>
#include <platform/gdi/GdiTesting.h>
#include <platform/win32/Region.h>
#include <platform/win32/Window.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace gdi {

using win32::Region;

struct FreeDeleter {
    void operator()(void* memory) const { std::free(memory); }
};

// A bitmap's pixels: 32-bit 0xAARRGGBB words. A monochrome bitmap keeps only 0xFF000000 and 0xFFFFFFFF.
struct BitmapData {
    int width = 0;
    int height = 0;
    bool monochrome = false;
    bool dibSection = false;
    bool topDown = true; // DIB sections may run bottom-up
    std::unique_ptr<uint32_t[], FreeDeleter> pixels;
    HDC selectedInto = nullptr;

    uint32_t* row(int y) { return pixels.get() + size_t(topDown ? y : height - 1 - y) * size_t(width); }
};

struct PenData {
    UINT style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};

struct BrushData {
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    // A pattern brush keeps its own copy of the pattern.
    std::shared_ptr<BitmapData> pattern;
};

struct FontData {
    LOGFONTW logfont{};
};

struct RegionData {
    Region region;
};

class DeviceContext;

enum class ObjectKind { Invalid, Pen, Brush, Font, Bitmap, Region, DeviceContext };

struct GdiObject {
    ObjectKind kind = ObjectKind::Invalid;
    bool stock = false;
    std::variant<std::monostate, PenData, BrushData, FontData, std::shared_ptr<BitmapData>, RegionData,
                 std::shared_ptr<DeviceContext>>
        data;
};

// Where a device context draws: the pixels, their size, and the rows' step in pixels (negative for
// bottom-up). `origin` is where device (0, 0) lies in the pixels (a window DC's client area).
struct Target {
    uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;
    ptrdiff_t stride = 0;
    bool monochrome = false;
    uint32_t* row(int y) const { return bits + stride * y; }
};

// Screen: GetDC(NULL), for measuring; it has no pixels.
enum class DcKind { Invalid, Memory, Surface, Window, Screen };

// What SaveDC keeps.
struct DcState {
    HGDIOBJ pen = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ font = nullptr;
    HGDIOBJ bitmap = nullptr;
    POINT viewportOrg{0, 0};
    POINT windowOrg{0, 0};
    POINT brushOrg{0, 0};
    POINT position{0, 0};
    int bkMode = OPAQUE;
    COLORREF bkColor = RGB(255, 255, 255);
    COLORREF textColor = RGB(0, 0, 0);
    UINT textAlign = TA_LEFT | TA_TOP;
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    // The application's clip region in device coordinates; none: no clipping beyond the surface.
    std::optional<Region> clip;
};

class DeviceContext {
public:
    DcKind kind = DcKind::Invalid;
    DcState state;
    std::vector<DcState> saved;
    // DcKind::Surface: pixels another layer owns.
    DeviceSurface surface{};
    // DcKind::Window: the window and whether the DC covers it whole (GetWindowDC) or only its client area.
    HWND window = nullptr;
    bool wholeWindow = false;
    // The system's clip in device coordinates (BeginPaint's update region); none: the whole surface.
    std::optional<Region> systemClip;
    // The line style's position, carried from one LineTo to the next and restarted by MoveToEx.
    int styleStep = 0;
};

// The process's GDI objects. Handles are numbers never given twice, so a stale handle fails cleanly.
HGDIOBJ AddObject(GdiObject object);
std::shared_ptr<GdiObject> FindObject(HGDIOBJ handle);
bool RemoveObject(HGDIOBJ handle);
// Guards which bitmap is selected where (BitmapData::selectedInto).
std::mutex& ObjectLock();
// Guards the selected objects of every DC (state and saved states), which DeleteObject reads on any thread
// while the DC's own thread selects, saves and restores.
std::mutex& SelectionLock();
// Whether a DC holds the object selected, now or in a saved state.
bool IsSelectedAnywhere(HGDIOBJ handle);

// A bitmap of the size with zeroed pixels (0xFF000000 for monochrome ones); null with ERROR_NOT_ENOUGH_MEMORY
// when it cannot be had, ERROR_INVALID_PARAMETER for a negative size.
std::shared_ptr<BitmapData> NewBitmap(int width, int height, bool monochrome, uint32_t fill);
HGDIOBJ AddBitmap(std::shared_ptr<BitmapData> bitmap);
// The stock 1 x 1 monochrome bitmap every memory DC starts with.
HGDIOBJ DefaultBitmap();
// A DC with the stock pen, brush and font selected.
std::shared_ptr<DeviceContext> NewDc(DcKind kind);
// Frees what a DC that goes away holds selected.
void ReleaseSelections(HDC hdc, DeviceContext& dc);
// A DC over a window's surface (for GetDC, GetWindowDC and BeginPaint); `system_clip` in the DC's device
// coordinates.
HDC CreateWindowDc(HWND hwnd, bool whole_window, std::optional<Region> system_clip);
HDC AddScreenDc();

// Region objects: the region behind a handle (kept alive by `keep`), or null with ERROR_INVALID_HANDLE.
Region* RegionOf(HGDIOBJ handle, std::shared_ptr<GdiObject>* keep);
int RegionType(const Region& region);
HRGN AddRegion(Region region);

// Looks the handle up as a device context; sets ERROR_INVALID_HANDLE when it is none.
std::shared_ptr<DeviceContext> FindDc(HDC hdc);
std::shared_ptr<BitmapData> FindBitmap(HGDIOBJ handle);
// The data of the objects a DC has selected (never null: stock objects stand in).
PenData SelectedPen(const DeviceContext& dc);
BrushData SelectedBrush(const DeviceContext& dc);
LOGFONTW SelectedFont(const DeviceContext& dc);

// The DC's pixels now (a window's surface may have been replaced since the last call), and the clip that
// drawing obeys, in device coordinates: the surface, the system clip and the application's clip together.
// False when there is nothing to draw on.
bool AcquireTarget(DeviceContext& dc, Target* target, Region* clip);
// Drawing through a window DC has changed the window's pixels: its surface shows them.
void TargetChanged(DeviceContext& dc, const RECT& device_rect);

// One drawing call's view of a DC: looked up, its pixels and clip acquired, and what it changed shown when it
// ends. `valid` is false for a bad handle (ERROR_INVALID_HANDLE set); `drawable` also needs pixels to draw on.
class Canvas {
public:
    explicit Canvas(HDC hdc);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool valid() const { return m_dc != nullptr; }
    bool drawable() const { return m_drawable; }
    DeviceContext& dc() { return *m_dc; }
    HDC hdc() const { return m_hdc; }
    const Target& target() const { return m_target; }
    const Region& clip() const { return m_clip; }
    // Marks device pixels as changed.
    void touched(const RECT& rect);

private:
    HDC m_hdc;
    std::shared_ptr<DeviceContext> m_dc;
    Target m_target;
    Region m_clip;
    bool m_drawable = false;
    RECT m_changed{0, 0, 0, 0};
};

// Logical to device coordinates.
inline POINT ToDevice(const DeviceContext& dc, POINT point)
{
    return POINT{point.x - dc.state.windowOrg.x + dc.state.viewportOrg.x,
                 point.y - dc.state.windowOrg.y + dc.state.viewportOrg.y};
}
inline RECT ToDevice(const DeviceContext& dc, const RECT& rect)
{
    const int dx = dc.state.viewportOrg.x - dc.state.windowOrg.x;
    const int dy = dc.state.viewportOrg.y - dc.state.windowOrg.y;
    return RECT{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

// Colours: COLORREF to the 0xFFRRGGBB pixel, and a pixel as a monochrome bitmap keeps it.
inline uint32_t PixelOf(COLORREF color)
{
    return 0xFF000000u | (uint32_t(GetRValue(color)) << 16) | (uint32_t(GetGValue(color)) << 8) | GetBValue(color);
}
inline COLORREF ColorOfPixel(uint32_t pixel)
{
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}
inline uint32_t MonochromeOf(uint32_t pixel)
{
    const uint32_t sum = ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
    return sum >= 3 * 128 ? 0xFFFFFFFFu : 0xFF000000u;
}

// The binary raster operations (R2_*) on RGB words.
inline uint32_t Rop2(int mode, uint32_t pen, uint32_t destination)
{
    const unsigned op = static_cast<unsigned>(mode - 1) & 15u;
    uint32_t result = 0;
    if (op & 1)
        result |= ~pen & ~destination;
    if (op & 2)
        result |= ~pen & destination;
    if (op & 4)
        result |= pen & ~destination;
    if (op & 8)
        result |= pen & destination;
    return result | 0xFF000000u;
}

// The ternary raster operations by their index byte, on RGB words.
uint32_t Rop3(BYTE index, uint32_t pattern, uint32_t source, uint32_t destination);

// The colour of a brush at a device pixel, for the DC's brush origin, text and background colours.
class BrushPainter {
public:
    BrushPainter(const BrushData& brush, const DeviceContext& dc, bool monochrome_target);
    bool hollow() const { return m_hollow; }
    bool solid() const { return m_solid; }
    uint32_t solidPixel() const { return m_pixel; }
    // false where a hatch's gap is transparent.
    bool at(int x, int y, uint32_t* pixel) const;

private:
    bool m_hollow = false;
    bool m_solid = true;
    uint32_t m_pixel = 0;
    int m_hatch = -1;
    uint32_t m_background = 0;
    bool m_transparentGaps = false;
    std::shared_ptr<BitmapData> m_pattern;
    uint32_t m_text = 0;
    POINT m_origin{0, 0};
    bool m_monochrome = false;
};

// Fills the region's pixels with the brush through the DC's binary raster operation (or copying).
void FillRegionWithBrush(const Target& target, const Region& area, const BrushPainter& brush, int rop2);
// FillRect's and FrameRect's work: the area `shape` makes of the rectangle (device), filled with the brush.
int FillWithBrush(HDC hdc, const RECT* rect, HBRUSH brush, const std::function<Region(const RECT&)>& shape);
// InvertRect's and DrawFocusRect's work: inverts the area's pixels, or every other one.
BOOL InvertArea(HDC hdc, const RECT* rect, const std::function<Region(const RECT&)>& shape, bool every_other);
// Sets one pixel through the raster operation, if the clip holds it.
void PlotPixel(const Target& target, const Region& clip, int x, int y, uint32_t pixel, int rop2);

// Fonts: the Qt side (FontEngine.cpp).
struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int averageWidth = 0;
    int maxWidth = 0;
    int weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    bool struckOut = false;
    BYTE pitchAndFamily = 0;
    BYTE charSet = 0;
    std::u16string face;
};
FontMetrics MeasureFont(const LOGFONTW& font);
// The advance of the text in pixels, start to end.
int TextWidth(const LOGFONTW& font, std::u16string_view text);

// Draws text in `color` with greyscale antialiasing: its cell's top-left corner at `origin` (device), turned by
// the escapement about that corner, each character at the given advances from the start (none: the font's own,
// the text drawn whole). `underlined` marks
// one character to underline (-1: none). Clipped to `clip`; on a monochrome target the coverage decides.
void DrawTextRun(const Target& target, const Region& clip, const LOGFONTW& font, POINT origin, std::u16string_view text,
                 const std::vector<int>& advances, uint32_t color, int underlined, bool right_to_left);

// The installed families (and the test faces), sorted, each once; whether a face name is answered by one of
// them or by the substitution table.
std::vector<std::u16string> InstalledFamilies();
bool FaceIsAnswered(std::u16string_view face);

// The test seams (GdiTesting.h) as the drawing code sees them.
void TraceCall(DcTraceEntry entry);
const FixedMetricsFace* FindFixedMetricsFace(std::u16string_view face);

} // namespace gdi
