// The items of a menu page: pictures (background, buttons, frames, free pictures) and texts, each with its
// selection frame.
#pragma once

#include <menudesigner/MenuRecords.h>
#include <menudesigner/PageGeometry.h>

#include <outside/kximageproc/Picture.h>
#include <outside/kxtext/KX_Text.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

// An item's selection frame in display pixels (the window less the display origin), with its eight handles.
class CDrawFrame {
public:
    virtual ~CDrawFrame() = default;
    void Set(int left, int top, int right, int bottom);
    // 1 top-left, 4 bottom-left, 2 top-right, 3 bottom-right, 5 top, 7 left, 8 right, 6 bottom (within 6 pixels),
    // 0 elsewhere inside, -1 outside.
    int HitTest(POINT point) const;
    bool Contains(POINT point) const;
    bool Intersects(const RECT& rect) const;
    RECT Rect() const { return RECT{m_topLeft.x, m_topLeft.y, m_bottomRight.x, m_bottomRight.y}; }

    bool hovered = false;

private:
    POINT m_topLeft{};
    POINT m_bottomLeft{};
    POINT m_topRight{};
    POINT m_bottomRight{};
};

class CLayer {
public:
    CLayer();
    virtual ~CLayer() = default;

    // Loads a picture item: without a size yet, a picture wider than 384 or at least 289 high is resampled to
    // 384 x 288; the item takes the picture's size. False for a missing, unreadable or empty picture.
    bool LoadPicture(const std::u16string& file);
    // Loads a frame picture with a thumbnail stretched into it as the designer previews it.
    bool LoadFrameWithThumbnail(const std::u16string& frame_file, const std::u16string& thumbnail_file);
    Box Bounds() const { return Box{x, y, width, height}; }
    bool IsText() const { return contentType == kContentText; }

    int width = 0;
    int height = 0;
    std::unique_ptr<CDrawFrame> frame;
    int kind = 0;
    int secondKind = 0;
    int frameNumber = 0;
    int contentType = kContentPicture;
    Picture picture;
    Picture clean;
    std::u16string path;
    int x = 0;
    int y = 0;
};

class CTextLayer : public CLayer {
public:
    CTextLayer();

    // Draws the text unrotated into both pictures; the item takes the drawn size.
    void Render();
    // The text's measured size in pixels (GDI+ measuring; a layout width of 0 means no wrapping).
    SIZE Measure(int layout_width = 0) const;
    void SetText(const std::u16string& text);
    std::u16string Text() const;
    // Every style field of the record (a restyle): the glow strength comes from 1276, then from 1284.
    void ApplyStyle(const MenuTextRec& record);
    MenuTextRec Record() const;

    TextDrawRec block{};
    int bold = 0;
    int italic = 0;
    int underline = 0;
    int strikeout = 0;
};

// The drawing calls the items make, replaceable by tests that count them.
struct MenuTextCalls {
    BOOL (*DrawTextImage)(HDIIMAGE image, const TextDrawRec* block, HDIIMAGE reserved);
};
MenuTextCalls& MenuText();

// Copies a text into a fixed field, cut to leave its terminating zero.
template<std::size_t N>
void CopyWide(WCHAR (&target)[N], std::u16string_view text)
{
    std::fill(std::begin(target), std::end(target), 0);
    std::copy_n(text.begin(), std::min(text.size(), N - 1), target);
}

// A fixed field's text, up to its zero or its end.
template<std::size_t N>
std::u16string WideText(const WCHAR (&source)[N])
{
    return std::u16string(source, std::find(std::begin(source), std::end(source), 0));
}

// Whether a file (not a folder) exists.
bool FileExists(const std::u16string& file);

// A trace line for a developer (never for the user).
void MenuTrace(const char* format, ...);
