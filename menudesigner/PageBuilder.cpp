/*
 * Composes menu pages off screen: a template's pictures and texts over its background, with slide
 * thumbnails set into the frames, saved one page per call. LoadTemplate fills the item list,
 * AddSlideThumbnail grows the thumbnail and name lists in step, and RenderPage pairs a run of
 * thumbnails with the frames in list order. The item list is also the drawing order, so later
 * items lie on top. RenderPage rewrites the name texts in place and reuses one page picture, so
 * calls must not overlap.
 */
#include <menudesigner/PageBuilder.h>

#include <menudesigner/TemplateFile.h>

#include <platform/gdiplus/Gdiplus.h>
#include <platform/win32/Files.h>

#include <algorithm>

namespace {

// PageGeometry.cpp has its own constant of this value; the black area filled here and the
// thumbnail box computed there line up only while the two agree.
constexpr int kFrameInset = 14;
constexpr int kNameLayoutWidth = 50;
// Both lengths count a terminating zero, so a name keeps at most 63 characters and a path 259.
constexpr std::size_t kNameLength = 64;
constexpr std::size_t kPathLength = 260;
constexpr DWORD kOpaqueBlack = 0xFF000000;

RECT RectOf(const CLayer& item)
{
    return RECT{item.x, item.y, item.x + item.width, item.y + item.height};
}

} // namespace

CMenuPageBuilder::CMenuPageBuilder() : m_background(NewPicture()), m_page(NewPicture())
{
    DISetContent(m_background.get(), kPageWidth, kPageHeight, 32);
    DISetContent(m_page.get(), kPageWidth, kPageHeight, 32);
}

// The old items go only after the new template has been read, so an unreadable folder leaves the
// builder as it was.
bool CMenuPageBuilder::LoadTemplate(const std::u16string& folder)
{
    TemplateContent content;
    if (ReadTemplate(folder, content) != TemplateRead::Ok) {
        MenuTrace("MenuPageBuilder AddTemplate %ls: cannot open the template", folder.c_str());
        return false;
    }
    m_items.clear();
    m_frames = 0;
    DISetContent(m_background.get(), kPageWidth, kPageHeight, 32);
    if (content.fill) {
        const COLORREF color = content.fillColor;
        // COLORREF keeps red in the low byte, while here it belongs in bits 16 to 23 below an
        // opaque alpha: 0x000080FF becomes 0xFFFF8000.
        const DWORD argb = 0xFF000000u | (DWORD(color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
        DIFillColor32Ex(m_background.get(), argb, 0, 0, -1, -1);
    } else {
        Picture loaded = NewPicture();
        if (!DILoadImage32B(loaded.get(), content.background.c_str()) || DIGetWidth(loaded.get()) <= 0) {
            MenuTrace("MenuPageBuilder AddTemplate %ls: cannot open the background", folder.c_str());
            return false;
        }
        DIImageResize(m_background.get(), loaded.get(), 1);
    }
    const auto add_picture = [&](const TemplatePicture& picture) {
        auto item = std::make_unique<CLayer>();
        // A width set before loading marks the item as sized, which keeps LoadPicture from
        // reducing a large picture to 384 x 288.
        item->width = picture.box.width;
        if (!item->LoadPicture(picture.file))
            return;
        item->kind = picture.kind;
        item->secondKind = picture.kind;
        item->frameNumber = picture.frameNumber;
        item->x = picture.box.x;
        item->y = picture.box.y;
        // Loading put the picture's own size into the item; the template's box has to replace it
        // afterwards.
        item->width = picture.box.width;
        item->height = picture.box.height;
        m_items.push_back(std::move(item));
    };
    const auto add_text = [&](const MenuTextRec& record) {
        auto item = std::make_unique<CTextLayer>();
        item->ApplyStyle(record);
        item->Render();
        item->kind = record.Kind;
        item->secondKind = record.SecondKind;
        item->frameNumber = record.FrameNumber;
        item->x = record.X;
        item->y = record.Y;
        if (record.Width > 0 && record.Height > 0) {
            item->width = record.Width;
            item->height = record.Height;
        }
        m_items.push_back(std::move(item));
    };
    // Only version 2 templates bring buttons, and these go in first so that frames and texts are
    // drawn over them.
    if (content.version == 2)
        for (const TemplatePicture& button : content.buttons)
            add_picture(button);
    for (const TemplateFrame& frame : content.frames) {
        add_picture(frame.picture);
        if (frame.name)
            add_text(*frame.name);
    }
    for (const MenuTextRec& text : content.texts)
        add_text(text);
    m_frames = FrameNumber();
    return true;
}

bool CMenuPageBuilder::AddSlideThumbnail(const std::u16string& file, const std::u16string& name)
{
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (file.empty() || attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    // Both lists take one entry per call, even for an empty name, so one index serves for a
    // thumbnail and its name.
    m_thumbnails.push_back(file.substr(0, kPathLength - 1));
    m_names.push_back(name.substr(0, kNameLength - 1));
    return true;
}

int CMenuPageBuilder::FrameNumber() const
{
    return int(
        std::count_if(m_items.begin(), m_items.end(), [](const auto& item) { return item->kind == kKindFrame; }));
}

// The index counts frames in list order from 0, regardless of frameNumber. The rectangle is
// written only when the result is true.
bool CMenuPageBuilder::FrameRect(int index, RECT* rect) const
{
    if (index < 0 || !rect)
        return false;
    int seen = 0;
    for (const auto& item : m_items) {
        if (item->kind != kKindFrame)
            continue;
        if (seen++ == index) {
            *rect = RectOf(*item);
            return true;
        }
    }
    return false;
}

bool CMenuPageBuilder::ButtonRect(int kind, RECT* rect) const
{
    if (!rect)
        return false;
    for (const auto& item : m_items)
        if (item->kind == kind) {
            *rect = RectOf(*item);
            return true;
        }
    return false;
}

int CMenuPageBuilder::PageNumber() const
{
    const int frames = FrameNumber();
    // A template without frames holds no page.
    if (m_thumbnails.empty() || frames == 0)
        return 0;
    // Rounds up: 7 thumbnails on 3 frames give (7 + 3 - 1) / 3 = 3 pages.
    return (int(m_thumbnails.size()) + frames - 1) / frames;
}

// Decides by how many thumbnails remain. With 10 thumbnails on 4 frames, a start at 0 gives First,
// 4 gives Middle (10 - 4 - 1 = 5, not below 4) and 8 gives Last (1).
CMenuPageBuilder::PageType CMenuPageBuilder::TypeOf(int first, int frames) const
{
    const int count = int(m_thumbnails.size());
    if (count + first <= frames)
        return PageType::Single;
    if (first == 0)
        return PageType::First;
    if (count - first - 1 < frames)
        return PageType::Last;
    return PageType::Middle;
}

// The start is a thumbnail index, not a page number: with 4 frames the second page starts at 4.
// Names and thumbnails are prepared before anything is drawn, so each text has its new content and
// box when its turn comes.
bool CMenuPageBuilder::RenderPage(int first, const std::u16string& file)
{
    const int count = int(m_thumbnails.size());
    if (first < 0 || first >= count)
        return false;
    m_frames = FrameNumber();
    const PageType type = TypeOf(first, m_frames);
    // Previous and next buttons are hidden where there is no page to go to; the play button shows
    // only on a first or single page.
    const auto hidden = [&](int kind) {
        switch (type) {
        case PageType::Single:
            return kind == kKindPreviousButton || kind == kKindNextButton;
        case PageType::First:
            return kind == kKindPreviousButton;
        case PageType::Middle:
            return kind == kKindPlayButton;
        case PageType::Last:
            return kind == kKindNextButton || kind == kKindPlayButton;
        }
        return false;
    };

    // Each frame's thumbnail and the name under it, by the frame's place among the frames.
    struct Shown {
        const CLayer* frame;
        int thumbnail;
        Picture picture;
        Box box;
    };
    std::vector<Shown> shown;
    std::vector<const CLayer*> empty_frames;
    int position = 0;
    for (const auto& item : m_items) {
        if (item->kind != kKindFrame)
            continue;
        // The position advances for frames without a thumbnail too: with 7 thumbnails, 3 frames
        // and a start at 6, the first frame gets thumbnail 6 and the other two are empty.
        const int thumbnail = first + position++;
        if (thumbnail >= count) {
            empty_frames.push_back(item.get());
            continue;
        }
        // The fit follows the thumbnail's own size, read from its header; its pixels are then decoded only as
        // large as its place on the page (a photo's JPEG at a reduced scale).
        const std::u16string& thumbnail_file = m_thumbnails[std::size_t(thumbnail)];
        UINT thumb_width = 0, thumb_height = 0;
        {
            // GDI+ holds the file open as long as the image lives, so this block releases it
            // before the picture is loaded below.
            const Gdiplus::Image header(thumbnail_file.c_str());
            if (header.GetLastStatus() == Gdiplus::Ok) {
                thumb_width = header.GetWidth();
                thumb_height = header.GetHeight();
            }
        }
        Picture picture = NewPicture();
        // An unreadable header leaves zero sizes; the empty box spares the fit a division by zero
        // and stops the load below.
        const Box box = thumb_width && thumb_height
                            ? BuilderThumbnailBox(item->Bounds(), uint32_t(thumb_width), uint32_t(thumb_height))
                            : Box{};
        if (box.width <= 0 || box.height <= 0 ||
            !DILoadImage32BFit(picture.get(), thumbnail_file.c_str(), box.width, box.height) ||
            DIGetWidth(picture.get()) <= 0) {
            MenuTrace("MenuPageBuilder GetMenuPageBMP: cannot read %ls", thumbnail_file.c_str());
            // The entry without a picture keeps the frame on the page with a black inside; frames
            // beyond the last thumbnail are not drawn.
            shown.push_back(Shown{item.get(), thumbnail, nullptr, Box{}});
            continue;
        }
        shown.push_back(Shown{item.get(), thumbnail, std::move(picture), box});
        for (const auto& name : m_items) {
            if (name->kind != kKindFrameName || name->frameNumber != item->frameNumber)
                continue;
            // The cast holds only while no picture item carries this kind.
            auto* text = static_cast<CTextLayer*>(name.get());
            text->SetText(m_names[std::size_t(thumbnail)]);
            const SIZE measured = text->Measure(kNameLayoutWidth);
            // Placing needs the box from before Render, which overwrites the size; for the same
            // reason the placed box is stored only after Render.
            const Box placed =
                PlaceFrameName(text->Bounds(), item->Bounds(), int(measured.cx), int(measured.cy), kPageWidth);
            text->Render();
            text->x = placed.x;
            text->y = placed.y;
            text->width = placed.width;
            text->height = placed.height;
        }
    }

    DICopyImage(m_page.get(), m_background.get());
    const auto frame_is_empty = [&](int frame_number) {
        return std::any_of(empty_frames.begin(), empty_frames.end(),
                           [&](const CLayer* frame) { return frame->frameNumber == frame_number; });
    };
    for (const auto& item : m_items) {
        if (hidden(item->kind))
            continue;
        if ((item->kind == kKindFrame || item->kind == kKindFrameName) && frame_is_empty(item->frameNumber))
            continue;
        DIImageAlphaResize(m_page.get(), item->picture.get(), item->x, item->y, item->width, item->height, 0, 0, -1,
                           -1);
        if (item->kind != kKindFrame)
            continue;
        const auto entry = std::find_if(shown.begin(), shown.end(),
                                        [&](const Shown& candidate) { return candidate.frame == item.get(); });
        if (entry == shown.end())
            continue;
        const int inner_width = item->width - 2 * kFrameInset;
        const int inner_height = item->height - 2 * kFrameInset;
        if (inner_width <= 0 || inner_height <= 0)
            continue;
        // Black covers the frame's middle first, so a thumbnail of other proportions shows bars
        // there instead of the frame picture.
        DIFillColor32Ex(m_page.get(), kOpaqueBlack, item->x + kFrameInset, item->y + kFrameInset, inner_width,
                        inner_height);
        if (entry->picture && entry->box.width > 0 && entry->box.height > 0)
            DIImageAlphaResize(m_page.get(), entry->picture.get(), entry->box.x, entry->box.y, entry->box.width,
                               entry->box.height, 0, 0, -1, -1);
    }
    if (!DISave(m_page.get(), file.c_str())) {
        MenuTrace("MenuPageBuilder GetMenuPageBMP: cannot write %ls", file.c_str());
        return false;
    }
    return true;
}
