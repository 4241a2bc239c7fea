/*
 * Holds the working state of items on the designer page: their selection frames, their pictures
 * and, for text, the style they are drawn from. A layer keeps two bitmaps, the shown one and a
 * clean one, which loading and rendering fill with the same content. Picture layers get theirs
 * from files, while text layers draw theirs from a text block. Changing that block alters nothing
 * on screen until Render is called, and Render also resets the layer's size. ApplyStyle and Record
 * convert between the block and the record exchanged with the host and the template files.
 */
#include <menudesigner/MenuLayer.h>

#include <platform/gdiplus/Gdiplus.h>
#include <platform/win32/DebugOutput.h>
#include <platform/win32/Files.h>
#include <platform/win32/Format.h>
#include <platform/win32/Numeric.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdlib>

namespace {

constexpr int kHandleReach = 6;

// The reach is inclusive both ways, so a handle at 100 answers from 94 to 106.
bool Near(int a, int b)
{
    return std::abs(a - b) <= kHandleReach;
}

// An image that loads but has no width or height counts as a failure, so callers can use its
// dimensions without checking them.
bool LoadFile(HDIIMAGE image, const std::u16string& file)
{
    return !file.empty() && DILoadImage32B(image, file.c_str()) && DIGetWidth(image) > 0 && DIGetHeight(image) > 0;
}

} // namespace

bool FileExists(const std::u16string& file)
{
    const DWORD attributes = GetFileAttributesW(file.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void MenuTrace(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string line = VFormatA(format, args);
    va_end(args);
    line += "\r\n";
    OutputDebugStringA(line.c_str());
}

// Text drawing goes through this one shared table. It is returned by reference, so replacing the
// entry redirects every later Render.
MenuTextCalls& MenuText()
{
    static MenuTextCalls calls{&DrawTextImage};
    return calls;
}

// The corners are stored as given, without sorting. Left must not exceed right, nor top exceed
// bottom, or Contains rejects every point.
void CDrawFrame::Set(int left, int top, int right, int bottom)
{
    m_topLeft = POINT{left, top};
    m_bottomLeft = POINT{left, bottom};
    m_topRight = POINT{right, top};
    m_bottomRight = POINT{right, bottom};
}

// Returns 1 to 4 for the corners clockwise from top left, 5 and 6 for the middles of the top and
// bottom edges, 7 and 8 for those of the left and right, 0 for the inside and -1 for a miss.
// Handles are tested before the inside because they reach across the border.
int CDrawFrame::HitTest(POINT point) const
{
    const int left = m_topLeft.x, top = m_topLeft.y, right = m_bottomRight.x, bottom = m_bottomRight.y;
    const int middle_x = (left + right) / 2, middle_y = (top + bottom) / 2;
    const auto at = [&](int x, int y) { return Near(point.x, x) && Near(point.y, y); };
    // Corners come before edge middles, which decides small frames: in one from 0, 0 to 10, 10 the
    // point 5, 0 is within reach of both and gives 1.
    if (at(left, top))
        return 1;
    if (at(left, bottom))
        return 4;
    if (at(right, top))
        return 2;
    if (at(right, bottom))
        return 3;
    if (at(middle_x, top))
        return 5;
    if (at(left, middle_y))
        return 7;
    if (at(right, middle_y))
        return 8;
    if (at(middle_x, bottom))
        return 6;
    return Contains(point) ? 0 : -1;
}

// All four edges belong to the frame, unlike the Win32 PtInRect, which leaves out the right and
// bottom ones.
bool CDrawFrame::Contains(POINT point) const
{
    return point.x >= m_topLeft.x && point.x <= m_bottomRight.x && point.y >= m_topLeft.y && point.y <= m_bottomRight.y;
}

// Touching is enough: a frame ending at x 100 meets a rectangle starting at x 100 if they also
// meet vertically.
bool CDrawFrame::Intersects(const RECT& rect) const
{
    return m_topLeft.x <= rect.right && rect.left <= m_bottomRight.x && m_topLeft.y <= rect.bottom &&
           rect.top <= m_bottomRight.y;
}

CLayer::CLayer() : frame(std::make_unique<CDrawFrame>()), picture(NewPicture()), clean(NewPicture()) {}

// Loads into a temporary picture first, so a file that fails leaves the layer's bitmaps, path and
// size as they were.
bool CLayer::LoadPicture(const std::u16string& file)
{
    Picture loaded = NewPicture();
    if (!LoadFile(loaded.get(), file))
        return false;
    OutputDebugStringW((u"MenuDesigner picture " + file + u"\r\n").c_str());
    const int loaded_width = DIGetWidth(loaded.get());
    const int loaded_height = DIGetHeight(loaded.get());
    const Box size = PictureItemSize(loaded_width, loaded_height);
    // A zero width marks a layer that has not been sized yet, and only then is the picture fitted
    // to the item size. A layer that already has a width takes the file at its full dimensions.
    if (width == 0 && (size.width != loaded_width || size.height != loaded_height)) {
        DISetContent(picture.get(), size.width, size.height, 32);
        DIImageResize(picture.get(), loaded.get(), 1);
    } else {
        DICopyImage(picture.get(), loaded.get());
    }
    DICopyImage(clean.get(), picture.get());
    path = file;
    width = DIGetWidth(picture.get());
    height = DIGetHeight(picture.get());
    return true;
}

// Both files must load before anything changes. The layer's width and height are not touched, so
// the item keeps its box on the page.
bool CLayer::LoadFrameWithThumbnail(const std::u16string& frame_file, const std::u16string& thumbnail_file)
{
    Picture frame_picture = NewPicture();
    Picture thumbnail = NewPicture();
    if (!LoadFile(frame_picture.get(), frame_file) || !LoadFile(thumbnail.get(), thumbnail_file))
        return false;
    const int frame_width = DIGetWidth(frame_picture.get());
    const int frame_height = DIGetHeight(frame_picture.get());
    const Box box =
        DesignerThumbnailBox(frame_width, frame_height, DIGetWidth(thumbnail.get()), DIGetHeight(thumbnail.get()));
    DISetContent(picture.get(), frame_width, frame_height, 32);
    // The thumbnail is drawn first and the frame over it, so it shows through the frame's
    // transparent parts. In the reverse order it would cover the frame.
    DIImageAlphaResize(picture.get(), thumbnail.get(), box.x, box.y, box.width, box.height, 0, 0, -1, -1);
    DIImageAlphaResize(picture.get(), frame_picture.get(), 0, 0, frame_width, frame_height, 0, 0, -1, -1);
    DICopyImage(clean.get(), picture.get());
    // The path names the frame, not the thumbnail, so saving a template records the frame picture.
    path = frame_file;
    return true;
}

CTextLayer::CTextLayer()
{
    contentType = kContentText;
    CopyWide(block.Text, u"Pictrelle");
    CopyWide(block.FontName, u"Times New Roman");
    block.Size = 30;
    block.Color = 0xFFFFFF;
    block.ShadowOffsetX = 10;
    block.ShadowOffsetY = 10;
    block.ShadowOpacity = 20;
    block.ShadowSoftness = 10;
}

// Draws the text twice, clearing the text quad before each call, instead of copying one bitmap to
// the other. The new picture size replaces width and height, so a caller that wants another box
// must set it afterwards.
void CTextLayer::Render()
{
    SetTextQuad(nullptr);
    MenuText().DrawTextImage(picture.get(), &block, nullptr);
    SetTextQuad(nullptr);
    MenuText().DrawTextImage(clean.get(), &block, nullptr);
    width = DIGetWidth(picture.get());
    height = DIGetHeight(picture.get());
}

SIZE CTextLayer::Measure(int layout_width) const
{
    // A bitmap of the screen's 96 dots per inch measures as the screen does, on any thread.
    Gdiplus::Bitmap surface(1, 1);
    Gdiplus::Graphics graphics(&surface);
    const std::u16string family_name = WideText(block.FontName);
    const Gdiplus::FontFamily family(family_name.c_str());
    // Converts points to pixels at 96 per inch: size 30 gives 40 pixels. The absolute value lets a
    // negative size measure like a positive one.
    const Gdiplus::Font font(&family, Gdiplus::REAL(std::abs(MulDiv(block.Size, 96, 72))), block.Style,
                             Gdiplus::UnitPixel);
    const std::u16string text = WideText(block.Text);
    Gdiplus::RectF bounds;
    // A layout width wraps the text at it, without a height limit; none measures the text on one line.
    const Gdiplus::RectF layout(0, 0, Gdiplus::REAL(layout_width), layout_width > 0 ? 1.0e6f : 0.0f);
    // A failed or non-finite measurement becomes 0 by 0, because converting such a value to an
    // integer is undefined.
    if (graphics.MeasureString(text.c_str(), -1, &font, layout, nullptr, &bounds) != Gdiplus::Ok ||
        !std::isfinite(bounds.Width) || !std::isfinite(bounds.Height))
        bounds = Gdiplus::RectF();
    return SIZE{LONG(bounds.Width), LONG(bounds.Height)};
}

void CTextLayer::SetText(const std::u16string& text)
{
    CopyWide(block.Text, text);
}

std::u16string CTextLayer::Text() const
{
    return WideText(block.Text);
}

// Takes over the text and its look only. Kind, frame number and box stay as they are, so
// AddTemplate sets the position itself.
void CTextLayer::ApplyStyle(const MenuTextRec& record)
{
    CopyWide(block.Text, WideText(record.Text));
    CopyWide(block.FontName, WideText(record.FontName));
    block.Size = record.FontSize;
    block.Color = record.Color;
    bold = record.Bold;
    italic = record.Italic;
    underline = record.Underline;
    strikeout = record.Strikeout;
    // Packs the four flags into the GDI+ font style bits: bold with underline gives 1 + 4 = 5. The
    // separate flags are kept too, since Record reports them one by one.
    block.Style = (bold ? 1 : 0) | (italic ? 2 : 0) | (underline ? 4 : 0) | (strikeout ? 8 : 0);
    block.ShadowOn = record.ShadowOn;
    block.ShadowColor = record.ShadowColor;
    block.ShadowSoftness = record.ShadowSoftness;
    block.ShadowOpacity = record.ShadowOpacity;
    block.ShadowOffsetX = record.ShadowOffsetX;
    block.ShadowOffsetY = record.ShadowOffsetY;
    // One strength serves both glow fields: the later one wins.
    block.GlowStrength = record.GlowOn;
    block.GlowColor = record.GlowColor;
    block.GlowStrength = record.GlowStrength;
}

// The reverse of ApplyStyle, with the layer's kinds, frame number and box added.
MenuTextRec CTextLayer::Record() const
{
    MenuTextRec record{};
    CopyWide(record.Text, WideText(block.Text));
    CopyWide(record.FontName, WideText(block.FontName));
    record.FontSize = block.Size;
    record.Color = block.Color;
    record.Bold = bold;
    record.Italic = italic;
    record.Underline = underline;
    record.Strikeout = strikeout;
    record.ShadowOn = block.ShadowOn;
    record.ShadowColor = block.ShadowColor;
    record.ShadowOpacity = block.ShadowOpacity;
    record.ShadowSoftness = block.ShadowSoftness;
    record.ShadowOffsetX = block.ShadowOffsetX;
    record.ShadowOffsetY = block.ShadowOffsetY;
    // Both glow fields come from the single strength, so a record applied with GlowOn 1 and
    // GlowStrength 5 is returned with 5 in both.
    record.GlowOn = block.GlowStrength;
    record.GlowColor = block.GlowColor;
    record.GlowStrength = block.GlowStrength;
    record.Kind = kind;
    record.SecondKind = secondKind;
    record.FrameNumber = frameNumber;
    record.Width = width;
    record.Height = height;
    record.X = x;
    record.Y = y;
    return record;
}
