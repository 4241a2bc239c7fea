// The designer's item operations behind the exports: adding, restyling, copying, deleting, layouts, aligning
// and sizing, picture changes, backgrounds and frame names.
#include <menudesigner/CMenuDesignerWnd.h>

#include <menudesigner/TemplateFile.h>

#include <platform/win32/Files.h>
#include <platform/win32/Format.h>
#include <platform/win32/Input.h>
#include <platform/win32/Path.h>
#include <platform/win32/Window.h>

#include <algorithm>

namespace {

// AddNewFrame refuses only above this count, so with 28 frames a 29th still goes in and with 29
// the next is refused.
constexpr int kMaxFramesBeforeAdd = 28;
constexpr int kButtonRowY = 516;

} // namespace

CLayer* CMenuDesignerWnd::FindItem(int kind, int frame_number) const
{
    // The first match in list order wins, so code that must clear every match has to call this
    // again until it gives null.
    for (const auto& item : m_items)
        if (item->kind == kind && item->frameNumber == frame_number)
            return item.get();
    return nullptr;
}

CLayer* CMenuDesignerWnd::FrameLabel(int frame_number) const
{
    return FindItem(kKindFrameLabel, frame_number);
}

bool CMenuDesignerWnd::Holds(const CLayer* item) const
{
    // Compares addresses only and does not read through the pointer, so it can be asked about an
    // item that may already be deleted.
    return item && std::any_of(m_items.begin(), m_items.end(), [&](const auto& entry) { return entry.get() == item; });
}

int CMenuDesignerWnd::FrameCount() const
{
    return int(
        std::count_if(m_items.begin(), m_items.end(), [](const auto& item) { return item->kind == kKindFrame; }));
}

bool CMenuDesignerWnd::OverlapsAnother(const CLayer& item, const Box& box) const
{
    // Only frames and buttons keep clear of one another. Texts, labels and frame names may lie
    // over anything, and nothing is refused for lying over them.
    const auto tested = [](int kind) { return kind == kKindFrame || IsButtonKind(kind); };
    if (!tested(item.kind))
        return false;
    for (const auto& other : m_items)
        if (other.get() != &item && tested(other->kind) && Overlaps(box, other->Bounds()))
            return true;
    return false;
}

MenuItemRec CMenuDesignerWnd::ItemRecord(const CLayer& item) const
{
    MenuItemRec record{};
    record.ContentType = item.contentType;
    record.Kind = item.kind;
    record.SecondKind = item.secondKind;
    record.FrameNumber = item.frameNumber;
    record.Width = item.width;
    record.Height = item.height;
    record.X = item.x;
    record.Y = item.y;
    // For a text item the Path field carries the text itself, not a file name.
    if (item.IsText())
        CopyWide(record.Path, static_cast<const CTextLayer&>(item).Text());
    else
        CopyWide(record.Path, item.path);
    return record;
}

void CMenuDesignerWnd::RemoveItem(CLayer* item)
{
    if (!item)
        return;
    // The content stays pasteable. Only the address goes, since a later item could be allocated at
    // the same place and be taken for the copied one.
    if (m_copied && m_copied->original == item)
        m_copied->original = nullptr;
    std::erase(m_selection, item);
    if (m_current == item)
        m_current = nullptr;
    if (m_hovered == item)
        m_hovered = nullptr;
    // The editor is closed with its item, so a later commit has no deleted layer to write to.
    if (m_edited == item) {
        m_edited = nullptr;
        m_editor.reset();
    }
    // This destroys the layer, so it comes last, after every other member has let go of the
    // pointer.
    std::erase_if(m_items, [&](const auto& entry) { return entry.get() == item; });
}

void CMenuDesignerWnd::RemoveFrame(int frame_number, bool renumber)
{
    // The inner loop runs until no match is left, so duplicate labels or names with this number go
    // too.
    for (int kind : {kKindFrame, kKindFrameLabel, kKindFrameName})
        while (CLayer* item = FindItem(kind, frame_number))
            RemoveItem(item);
    if (!renumber)
        return;
    // Closes the gap in the numbering. With frames 0 to 3 and frame 1 removed, frame 2 becomes 1,
    // its label reads "2" and its name "SlideShow2". Buttons and other kinds keep their numbers.
    for (const auto& item : m_items) {
        if (item->frameNumber <= frame_number ||
            (item->kind != kKindFrame && item->kind != kKindFrameLabel && item->kind != kKindFrameName))
            continue;
        --item->frameNumber;
        if (item->kind == kKindFrameLabel || item->kind == kKindFrameName) {
            auto* text = static_cast<CTextLayer*>(item.get());
            text->SetText(item->kind == kKindFrameLabel ? FormatW(u"%d", item->frameNumber + 1)
                                                        : FormatW(u"SlideShow%d", item->frameNumber + 1));
            const int width = text->width, height = text->height;
            text->Render();
            // A frame name keeps the box it had, whatever size Render gives the new text. A label
            // takes the size from Render.
            if (item->kind == kKindFrameName) {
                text->width = width;
                text->height = height;
            }
        }
    }
}

CLayer* CMenuDesignerWnd::AddTextItem(const MenuTextRec& record)
{
    auto item = std::make_unique<CTextLayer>();
    item->x = record.X;
    item->y = record.Y;
    item->SetText(WideText(record.Text));
    item->block.Size = record.FontSize;
    item->block.Color = record.Color;
    item->frameNumber = record.FrameNumber;
    item->Render();
    // A width of 0 means the record has no size of its own, and the item keeps the one it has
    // after Render. This must follow Render, or the record's size could be overwritten.
    if (record.Width != 0) {
        item->width = record.Width;
        item->height = record.Height;
    }
    item->kind = record.Kind;
    item->secondKind = record.SecondKind;
    item->contentType = kContentText;
    m_items.push_back(std::move(item));
    // The local pointer is empty after the move, so the layer is reached through the list.
    TakeCurrent(m_items.back().get());
    return m_current;
}

// With add_new it creates an item from the record; otherwise it restyles the current text item and
// does nothing if there is none. Only an addition notifies the host.
void CMenuDesignerWnd::EditText(const MenuTextRec& record, bool add_new)
{
    if (add_new) {
        m_curX = record.X;
        m_curY = record.Y;
        AddTextItem(record);
        if (!m_pending) {
            Redraw();
            // The host gets the record as read back from the item. It lives on this stack frame,
            // so its address is good only during the call.
            MenuTextRec sent = static_cast<CTextLayer*>(m_current)->Record();
            Notify(MDN_ITEMCHANGED, kContentText, reinterpret_cast<LPARAM>(&sent));
        }
        return;
    }
    if (!m_current || !m_current->IsText())
        return;
    auto* text = static_cast<CTextLayer*>(m_current);
    text->ApplyStyle(record);
    text->Render();
    // The item goes back to the current box, so a style change alters neither its place nor its
    // size.
    text->x = m_curX;
    text->y = m_curY;
    text->width = m_curWidth;
    text->height = m_curHeight;
    Redraw();
}

void CMenuDesignerWnd::SetFontSize(int size)
{
    if (!m_current || !m_current->IsText())
        return;
    auto* text = static_cast<CTextLayer*>(m_current);
    text->block.Size = size;
    // Unlike a change of style or text, a new font size resizes the box: the measured size goes to
    // both the item and the current box, which keeps them equal.
    const SIZE measured = text->Measure();
    text->Render();
    m_curWidth = text->width = int(measured.cx);
    m_curHeight = text->height = int(measured.cy);
    Redraw();
}

bool CMenuDesignerWnd::ChangeTextContent(const std::u16string& text)
{
    // Refused while a picture change is open or a layout is being built, as well as when the
    // current item is not a text.
    if (!m_current || !m_current->IsText() || m_imageChange || m_pending)
        return false;
    auto* item = static_cast<CTextLayer*>(m_current);
    item->SetText(text);
    item->Render();
    // The box stays as it was, so a longer text does not widen the item.
    item->width = m_curWidth;
    item->height = m_curHeight;
    Redraw();
    return true;
}

bool CMenuDesignerWnd::SetBackground(const std::u16string& file)
{
    // Loads into a separate picture first, so a missing, unreadable or empty file leaves the old
    // background untouched. Redrawing is left to the caller.
    Picture loaded = NewPicture();
    if (file.empty() || !DILoadImage32B(loaded.get(), file.c_str()) || DIGetWidth(loaded.get()) <= 0 ||
        DIGetHeight(loaded.get()) <= 0)
        return false;
    // The background is held at page size whatever the size of the file, so page coordinates do
    // not depend on the picture.
    DISetContent(m_background.get(), kPageWidth, kPageHeight, 32);
    DIImageResize(m_background.get(), loaded.get(), 1);
    m_backgroundPath = file;
    m_filled = false;
    m_pageWidth = kPageWidth;
    m_pageHeight = kPageHeight;
    LayoutDisplay();
    return true;
}

CLayer* CMenuDesignerWnd::AddPictureItem(const MenuImageRec& record)
{
    auto item = std::make_unique<CLayer>();
    // Nothing has been added yet, so a picture that fails to load leaves the list and the current
    // item alone.
    if (!item->LoadPicture(WideText(record.Path)))
        return nullptr;
    item->x = record.X;
    item->y = record.Y;
    item->kind = record.Kind;
    item->secondKind = record.SecondKind;
    item->frameNumber = record.FrameNumber;
    // Both sides must be positive for the record's size to be used, whatever the kind. With 200 by
    // 0 the item keeps the size it has after LoadPicture.
    if ((record.Kind == kKindFrame || record.Width > 0) && record.Width > 0 && record.Height > 0) {
        item->width = record.Width;
        item->height = record.Height;
    }
    item->contentType = kContentPicture;
    m_items.push_back(std::move(item));
    TakeCurrent(m_items.back().get());
    return m_current;
}

bool CMenuDesignerWnd::EditImage(const MenuImageRec& record, bool add_new)
{
    // Only additions do any work here; a call for an existing picture simply succeeds.
    if (!add_new)
        return true;
    // A background does not become an item: it replaces the picture under the page, and the
    // current item stays as it is.
    if (record.Kind == kKindBackground) {
        if (!SetBackground(WideText(record.Path)))
            return false;
    } else if (!AddPictureItem(record)) {
        return false;
    }
    if (!m_pending) {
        Redraw();
        Notify(MDN_ITEMCHANGED, kContentPicture, 0);
    }
    return true;
}

void CMenuDesignerWnd::AddShowFrame(const MenuImageRec& record)
{
    MenuImageRec frame = record;
    // The kind is forced, so the item counts as a frame whatever kind the host filled in.
    frame.Kind = kKindFrame;
    if (!AddPictureItem(frame))
        return;
    // A frame added through the host follows the pointer until a release drops it.
    m_placing = true;
    Redraw();
    if (!m_pending)
        Notify(MDN_ITEMCHANGED, kContentPicture, 0);
}

bool CMenuDesignerWnd::CopyItems()
{
    // Frame names and buttons cannot be copied.
    if (!m_current || m_current->kind == kKindFrameName || IsButtonKind(m_current->kind))
        return false;
    CopiedItem copy{
        m_current,       m_current->kind,  m_current->secondKind, m_current->frameNumber, m_current->contentType,
        m_current->path, m_current->width, m_current->height,     MenuTextRec{}};
    if (m_current->IsText())
        copy.text = static_cast<CTextLayer*>(m_current)->Record();
    m_copied = copy;
    return true;
}

bool CMenuDesignerWnd::PasteItems()
{
    if (!m_copied)
        return false;
    // Taken by value, because AddNewFrame gets the path by reference and calls the host, which may
    // copy something else before it returns.
    const CopiedItem copy = *m_copied;
    // A frame needs a new number and a label, so it goes through AddNewFrame instead of being
    // added directly.
    if (copy.kind == kKindFrame)
        return AddNewFrame(copy.path, false) != 0;
    if (copy.contentType == kContentPicture) {
        MenuImageRec record{};
        CopyWide(record.Path, copy.path);
        record.Kind = copy.kind;
        record.SecondKind = copy.secondKind;
        record.FrameNumber = copy.frameNumber;
        record.Width = copy.width;
        record.Height = copy.height;
        record.X = 30;
        record.Y = 30;
        CLayer* item = AddPictureItem(record);
        if (item) {
            // Both sizes are set again because AddPictureItem ignores a size with a side that is
            // not positive. The current box then has to follow.
            item->width = copy.width;
            item->height = copy.height;
            StoreCurrentBox();
        }
        Redraw();
        return item != nullptr;
    }
    MenuTextRec record = copy.text;
    record.X = 30;
    record.Y = 30;
    m_curX = 30;
    m_curY = 30;
    AddTextItem(record);
    // AddTextItem takes only the text, size and colour from the record's styling. This second pass
    // hands the whole record to ApplyStyle, on the item that has just become current.
    EditText(record, false);
    return true;
}

// Removes the current item, and for a frame its label and name as well. Buttons and the last
// remaining frame are refused with a notification, so the page keeps at least one frame.
bool CMenuDesignerWnd::DeleteCurrent(bool from_export)
{
    if (!m_current)
        return false;
    if (IsButtonKind(m_current->kind)) {
        Notify(MDN_REFUSED, 0, kRefuseButtonDelete);
        return false;
    }
    if (m_current->kind == kKindFrame && FrameCount() <= 1) {
        Notify(MDN_REFUSED, 0, kRefuseLastFrame);
        return false;
    }
    // Must be read before the removal, since RemoveItem clears the pointer compared here.
    const bool was_copied = m_copied && m_copied->original == m_current;
    if (m_current->kind == kKindFrame)
        RemoveFrame(m_current->frameNumber, true);
    else
        RemoveItem(m_current);
    // The host is told only after the item is gone and nothing is current, so a call it makes in
    // answer meets the finished state.
    m_current = nullptr;
    Redraw();
    Notify(MDN_ITEMDELETED, 0, 0);
    if (was_copied)
        Notify(MDN_COPYSTATE, 1, 0);
    if (from_export)
        Notify(MDN_LAYERDELETED, 0, 0);
    return true;
}

int CMenuDesignerWnd::AddNewFrame(const std::u16string& picture, bool at_pointer)
{
    if (FrameCount() > kMaxFramesBeforeAdd)
        return 0;
    // The new number follows that of the last frame in list order. Starting from -1 gives the
    // first frame on an empty page number 0.
    int number = -1;
    for (const auto& item : m_items)
        if (item->kind == kKindFrame)
            number = item->frameNumber;
    ++number;
    POINT pointer{50, 50};
    if (at_pointer && m_window) {
        GetCursorPos(&pointer);
        ScreenToClient(m_window, &pointer);
        // The pointer goes from screen to window to display to page coordinates, since items are
        // placed in page pixels.
        pointer = ToPage(ToDisplay(pointer));
    }
    MenuItemRec label{};
    label.ContentType = kContentText;
    label.Kind = kKindFrameLabel;
    label.SecondKind = kKindFrameLabel;
    label.FrameNumber = number;
    CopyWide(label.Path, FormatW(u"%d", number + 1));
    label.X = at_pointer ? pointer.x : 50;
    label.Y = at_pointer ? pointer.y : 50;
    Notify(MDN_ADDITEM, 0, reinterpret_cast<LPARAM>(&label));
    // The label has already been announced, so whatever the host added for this number is taken
    // out again before giving up.
    if (!FileExists(picture)) {
        while (CLayer* item = FindItem(kKindFrameLabel, number))
            RemoveItem(item);
        while (CLayer* item = FindItem(kKindFrameName, number))
            RemoveItem(item);
        return 0;
    }
    MenuItemRec frame{};
    frame.ContentType = kContentPicture;
    frame.Kind = kKindFrame;
    frame.SecondKind = kKindPreviousButton;
    frame.FrameNumber = number;
    // A pasted frame keeps the copied size. For another picture the size stays 0, which
    // AddPictureItem takes as no size given.
    if (m_copied && m_copied->kind == kKindFrame && m_copied->path == picture) {
        frame.Width = m_copied->width;
        frame.Height = m_copied->height;
    }
    CopyWide(frame.Path, picture);
    frame.X = at_pointer ? pointer.x : 30;
    frame.Y = at_pointer ? pointer.y : 30;
    Notify(MDN_ADDFRAME, 0, reinterpret_cast<LPARAM>(&frame));
    // The host adds the frame while it handles the notification, so it is looked up only now and
    // may be missing.
    CLayer* added = FindItem(kKindFrame, number);
    if (added) {
        TakeCurrent(added);
        // The drag starts at the frame's corner, scaled from page to display. With a page 720 wide
        // shown 360 wide, x = 30 gives 15. The 64-bit product keeps the multiplication from
        // overflowing.
        m_last = POINT{int(int64_t(added->x) * m_display.right / m_pageWidth),
                       int(int64_t(added->y) * m_display.bottom / m_pageHeight)};
        m_drag = true;
        m_placing = true;
    }
    return 1;
}

// Replaces all frames, labels and frame names with those of a preset and lines up the buttons of
// frame number 0. Other items stay. A preset without boxes leaves the page without frames.
void CMenuDesignerWnd::ApplyLayOut(const std::u16string& frame_picture, int index)
{
    const std::vector<Box> boxes = PresetBoxes(index);
    // The items are collected first, because RemoveItem erases from m_items and would upset a loop
    // running over it.
    std::vector<CLayer*> doomed;
    for (const auto& item : m_items)
        if (item->kind == kKindFrame || item->kind == kKindFrameLabel || item->kind == kKindFrameName)
            doomed.push_back(item.get());
    for (CLayer* item : doomed)
        RemoveItem(item);
    // Holds back the redraw and the change notification for each item the host adds, so the layout
    // ends with a single one of each.
    m_pending = true;
    const bool picture_exists = FileExists(frame_picture);
    for (std::size_t number = 0; number < boxes.size(); ++number) {
        const Box& box = boxes[number];
        MenuItemRec label{};
        label.ContentType = kContentText;
        label.Kind = kKindFrameLabel;
        label.SecondKind = kKindFrameLabel;
        label.FrameNumber = int(number);
        CopyWide(label.Path, FormatW(u"%d", int(number) + 1));
        label.X = box.x + 20;
        label.Y = box.y + 20;
        Notify(MDN_ADDITEM, 0, reinterpret_cast<LPARAM>(&label));
        // Without the frame picture the labels are still announced, but no frames.
        if (!picture_exists)
            continue;
        MenuItemRec frame{};
        frame.ContentType = kContentPicture;
        frame.Kind = kKindFrame;
        frame.SecondKind = kKindPreviousButton;
        frame.FrameNumber = int(number);
        CopyWide(frame.Path, frame_picture);
        frame.X = box.x;
        frame.Y = box.y;
        frame.Width = box.width;
        frame.Height = box.height;
        Notify(MDN_ADDFRAME, 0, reinterpret_cast<LPARAM>(&frame));
    }
    CLayer* previous = FindItem(kKindPreviousButton, 0);
    CLayer* play = FindItem(kKindPlayButton, 0);
    CLayer* next = FindItem(kKindNextButton, 0);
    // A missing button counts as width 0. With previous 60 and play 50 wide, the buttons start at
    // 521, 601 and 671, which leaves 20 pixels between neighbours.
    const int previous_width = previous ? previous->width : 0;
    const int play_width = play ? play->width : 0;
    if (previous) {
        previous->x = 521;
        previous->y = kButtonRowY;
    }
    if (play) {
        play->x = 541 + previous_width;
        play->y = kButtonRowY;
    }
    if (next) {
        next->x = 561 + previous_width + play_width;
        next->y = kButtonRowY;
    }
    if (m_current)
        StoreCurrentBox();
    // Cleared before the final redraw and notification, so calls the host makes in answer behave
    // normally again.
    m_pending = false;
    Redraw();
    Notify(MDN_ITEMCHANGED, kContentPicture, 0);
}

// Lines the selected items up with the first: modes 0 and 5 by left edges, 1 by right edges, 2 and
// 4 by top edges, 3 by bottom edges. Each item is judged alone, so a refused one stays where it is
// while the others move.
void CMenuDesignerWnd::ArrangeItems(int mode)
{
    if (m_selection.empty())
        return;
    const CLayer& first = *m_selection.front();
    for (CLayer* item : m_selection) {
        Box box = item->Bounds();
        switch (mode) {
        case 0:
        case 5:
            box.x = first.x;
            break;
        case 1:
            // With the first item at x = 100 and 200 wide, an item 50 wide goes to x = 250, so
            // both end at 300.
            box.x = first.x + first.width - box.width;
            break;
        case 2:
        case 4:
            box.y = first.y;
            break;
        case 3:
            box.y = first.y + first.height - box.height;
            break;
        default:
            break;
        }
        // Tested against the places the others have now, so items moved earlier in this loop count
        // at their new positions.
        if (OverlapsAnother(*item, box)) {
            Notify(MDN_REFUSED, 0, kRefuseOverlap);
            continue;
        }
        if (box.x < 0 || box.y < 0 || box.x + box.width > m_pageWidth || box.y + box.height > m_pageHeight) {
            Notify(MDN_REFUSED, 0, kRefuseOutside);
            continue;
        }
        item->x = box.x;
        item->y = box.y;
    }
    if (m_current)
        StoreCurrentBox();
    Redraw();
    Notify(MDN_ITEMMOVED, WPARAM(m_curX), m_curY);
}

// Gives the selected items one common size: mode 0 the smallest width, 1 the largest width, 2 the
// smallest height, and any higher mode the largest height. The other side of each item stays.
void CMenuDesignerWnd::SizeItems(int mode)
{
    if (m_selection.empty())
        return;
    // Starts beyond the expected sizes, so the first item replaces it. For heights 80 and 120,
    // mode 2 gives 80 and mode 3 gives 120.
    int reference = mode == 0 || mode == 2 ? 100000 : 0;
    for (const CLayer* item : m_selection) {
        const int value = mode < 2 ? item->width : item->height;
        reference = mode == 0 || mode == 2 ? std::min(reference, value) : std::max(reference, value);
    }
    for (CLayer* item : m_selection) {
        Box box = item->Bounds();
        (mode < 2 ? box.width : box.height) = reference;
        if (OverlapsAnother(*item, box)) {
            Notify(MDN_REFUSED, 0, kRefuseOverlap);
            continue;
        }
        // Only the right and bottom edges are tested, because x and y do not change here.
        if (box.x + box.width > m_pageWidth || box.y + box.height > m_pageHeight) {
            Notify(MDN_REFUSED, 0, kRefuseOutside);
            continue;
        }
        item->width = box.width;
        item->height = box.height;
    }
    if (m_current)
        StoreCurrentBox();
    Redraw();
    Notify(MDN_ITEMMOVED, WPARAM(m_curX), m_curY);
}

bool CMenuDesignerWnd::InTemplateFolder(const std::u16string& file) const
{
    // Only files directly in the template folder count, not those in its subfolders. With no
    // template loaded the answer is false.
    return !m_templateFolder.empty() &&
           path::Equal(path::Folder(file), path::WithoutTrailingSeparator(m_templateFolder));
}

// Expects m_current to be set and m_savedPath to hold the path from before the change. If the copy
// fails, the item simply keeps its present picture.
void CMenuDesignerWnd::MakeImageChangeFinal()
{
    // The new picture replaces the previous one only inside the template's own folder: a picture of the
    // shared library is read by every template, so the item keeps the new picture's path instead.
    if (InTemplateFolder(m_savedPath) && m_current->path != m_savedPath &&
        CopyFileW(m_current->path.c_str(), m_savedPath.c_str(), FALSE)) {
        // The box is put back after the reload, so the item does not take on the size of the
        // picture file.
        const Box box = m_current->Bounds();
        m_current->LoadPicture(m_savedPath);
        m_current->x = box.x;
        m_current->y = box.y;
        m_current->width = box.width;
        m_current->height = box.height;
    }
    m_imageChange = false;
}

// Swaps the picture of the item matching the record's kind and frame number, or of the current
// item if none matches. The item is made current for the duration, and the earlier one becomes
// current again at the end.
void CMenuDesignerWnd::ChangeItemImage(const MenuItemRec& record, int load_mode, int check)
{
    CLayer* remembered = m_current;
    if (CLayer* item = FindItem(record.Kind, record.FrameNumber))
        TakeCurrent(item);
    if (!m_current)
        return;
    CLayer* item = m_current;
    // Saved before the load, so that CancelItemChanged can undo the change if the host calls it
    // while answering a refusal.
    m_savedPath = item->path;
    m_savedBox = item->Bounds();
    m_imageChange = true;
    const int keep_width = m_curWidth, keep_height = m_curHeight;
    if (!item->LoadPicture(WideText(record.Path))) {
        m_imageChange = false;
        TakeCurrent(remembered);
        return;
    }
    // A frame keeps its size and the new picture has to fit it; any other kind takes the size it
    // has after the load.
    if (item->kind == kKindFrame) {
        item->width = keep_width;
        item->height = keep_height;
    }
    // The checks below use CurrentBox, so the new size has to be in place first.
    m_curWidth = item->width;
    m_curHeight = item->height;
    bool refused = false;
    if (check) {
        if (OverlapsAnother(*item, CurrentBox())) {
            m_drag = true;
            Notify(MDN_REFUSED, 1, kRefuseOverlapPlacing);
            refused = true;
        } else if (m_curX < 0 || m_curY < 0 || m_curX + m_curWidth > m_pageWidth ||
                   m_curY + m_curHeight > m_pageHeight) {
            m_drag = true;
            Notify(MDN_REFUSED, 1, kRefuseOutsidePlacing);
            refused = true;
        }
    }
    // The host may have deleted items while it answered the refusal.
    if (!Holds(item)) {
        m_imageChange = false;
        TakeCurrent(Holds(remembered) ? remembered : nullptr);
        return;
    }
    if (!refused) {
        // A negative sum turns into a huge unsigned value and fails the range test below, so one
        // comparison covers both ends.
        const std::size_t preview = std::size_t(item->frameNumber + m_previewOffset);
        if (item->kind == kKindFrame && item->frameNumber >= 0 && preview < m_previewFiles.size()) {
            const Box box = item->Bounds();
            if (load_mode)
                item->LoadFrameWithThumbnail(item->path, m_previewFiles[preview]);
            item->x = box.x;
            item->y = box.y;
            item->width = box.width;
            item->height = box.height;
            m_curWidth = item->width;
            m_curHeight = item->height;
        }
        Redraw();
    }
    TakeCurrent(Holds(remembered) ? remembered : nullptr);
    m_imageChange = false;
}

void CMenuDesignerWnd::CancelItemChanged()
{
    if (!m_imageChange || !m_current)
        return;
    // Loading comes first, because the load may change the size that is restored from m_savedBox
    // next.
    m_current->LoadPicture(m_savedPath);
    m_current->x = m_savedBox.x;
    m_current->y = m_savedBox.y;
    m_current->width = m_savedBox.width;
    m_current->height = m_savedBox.height;
    StoreCurrentBox();
    m_drag = false;
    m_imageChange = false;
    Redraw();
}

bool CMenuDesignerWnd::LoadNewPix(const std::u16string& file, bool rebuild)
{
    if (!SetBackground(file))
        return false;
    // Texts are rendered again on request, once the new background is in place.
    if (rebuild)
        for (const auto& item : m_items)
            if (item->IsText())
                static_cast<CTextLayer*>(item.get())->Render();
    Redraw();
    return true;
}

void CMenuDesignerWnd::FillBackgndColor(COLORREF color)
{
    // A COLORREF holds red in its lowest byte, while the fill wants alpha, red, green, blue from
    // the top. So 0x00112233 becomes 0xFF332211, fully opaque.
    const DWORD argb = 0xFF000000u | (DWORD(color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
    DIFillColor32Ex(m_background.get(), argb, 0, 0, -1, -1);
    m_filled = true;
    m_fillColor = color;
    Redraw();
}

// Rewrites each frame name from its frame number, counted from 1 for the reader, so frame 0 reads
// "SlideShow1". The boxes keep their sizes.
void CMenuDesignerWnd::RefreshFrameNames()
{
    for (const auto& item : m_items) {
        if (item->kind != kKindFrameName)
            continue;
        auto* text = static_cast<CTextLayer*>(item.get());
        const int width = text->width, height = text->height;
        text->SetText(FormatW(u"SlideShow%d", item->frameNumber + 1));
        text->Render();
        text->width = width;
        text->height = height;
    }
    if (m_current)
        StoreCurrentBox();
    Redraw();
}

void CMenuDesignerWnd::HideFrameNames()
{
    // The names are removed from the page, not just hidden, so RefreshFrameNames does not bring
    // them back.
    std::vector<CLayer*> names;
    for (const auto& item : m_items)
        if (item->kind == kKindFrameName)
            names.push_back(item.get());
    for (CLayer* item : names)
        RemoveItem(item);
    Redraw();
}

void CMenuDesignerWnd::AddPreviewImage(const std::u16string& file, const std::u16string& name)
{
    // Both lists grow together, so one index finds a file and its name.
    m_previewFiles.push_back(file);
    m_previewNames.push_back(name);
}

void CMenuDesignerWnd::ClearPreviewImages()
{
    // Frames already showing a thumbnail keep it, as only the lists are emptied here.
    m_previewFiles.clear();
    m_previewNames.clear();
}

void CMenuDesignerWnd::ShowPreviewImages()
{
    for (const auto& item : m_items) {
        if (item->kind != kKindFrame)
            continue;
        // With an offset of 4, frame 2 shows entry 6, so at least 7 files are needed. Frames
        // without an entry keep what they show.
        const std::size_t preview = std::size_t(item->frameNumber + m_previewOffset);
        if (item->frameNumber < 0 || preview >= m_previewFiles.size())
            continue;
        const Box box = item->Bounds();
        // A copy, because the item may rewrite its own path while it loads.
        const std::u16string frame_file = item->path;
        if (item->LoadFrameWithThumbnail(frame_file, m_previewFiles[preview])) {
            item->x = box.x;
            item->y = box.y;
            item->width = box.width;
            item->height = box.height;
        }
    }
    Redraw();
}

int CMenuDesignerWnd::CurrentLayerType(MenuItemRec* record) const
{
    if (!m_current)
        return -1;
    if (record) {
        record->ContentType = m_current->contentType;
        record->Kind = m_current->kind;
        record->SecondKind = m_current->secondKind;
        // The box comes from the current copy, not from the layer, so it gives the live position.
        record->Width = m_curWidth;
        record->Height = m_curHeight;
        record->X = m_curX;
        record->Y = m_curY;
        // For other kinds Path is left as the caller passed it, and FrameNumber is not written for
        // any kind.
        if (m_current->kind == kKindFrame || IsButtonKind(m_current->kind))
            CopyWide(record->Path, m_current->path);
    }
    return m_current->kind;
}

bool CMenuDesignerWnd::Resize(const RECT& placement)
{
    // Without a loaded template there is nothing to lay out again, so the window is not moved
    // either.
    if (m_templateFolder.empty())
        return false;
    if (m_window)
        SetWindowPos(m_window, nullptr, placement.left, placement.top, placement.right - placement.left,
                     placement.bottom - placement.top, SWP_NOZORDER);
    LayoutDisplay();
    // A copy, because AddTemplate takes a reference and may assign m_templateFolder while still
    // reading it.
    const std::u16string folder = m_templateFolder;
    AddTemplate(folder);
    // Comes after AddTemplate, so that the names are written for the items then on the page.
    RefreshFrameNames();
    return true;
}
