// The designer's template folders: loading a template through the host, and saving the page as one.
#include <menudesigner/CMenuDesignerWnd.h>

#include <menudesigner/TemplateFile.h>

#include <platform/win32/Files.h>
#include <platform/win32/Format.h>
#include <platform/win32/Path.h>
#include <platform/win32/PrivateProfile.h>

#include <algorithm>

namespace {

// AddTemplate strips this from the front of its folder argument, so the rest must be a complete
// path by itself.
constexpr std::u16string_view kReloadPrefix = u"RELOADTMP";
constexpr int kPreviewWidth = 160;
constexpr int kPreviewHeight = 120;

// A missing path comes back with every attribute bit set, so the directory bit alone would accept
// it; the first comparison rules that out.
bool IsFolder(const std::u16string& folder)
{
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Creates the folder and its missing parents.
bool MakeFolders(const std::u16string& folder)
{
    // The separator goes first so that the parent taken below is really one level up.
    const std::u16string plain = path::WithoutTrailingSeparator(folder);
    // An empty path counts as done, so a caller that needs a real folder tests for emptiness
    // itself, as SaveTemplate does.
    if (plain.empty() || IsFolder(plain))
        return true;
    const std::u16string parent = path::Folder(plain);
    // Parents are made first because CreateDirectoryW adds only the last level of a path.
    // Comparing the parent with the path ends the recursion where a path is its own parent.
    if (!parent.empty() && parent != plain && !MakeFolders(parent))
        return false;
    // Creation fails if the folder already exists, so the second look accepts one that appeared
    // since the first check.
    return CreateDirectoryW(plain.c_str(), nullptr) || IsFolder(plain);
}

// Builds the record for an MDN_ADDITEM notification. The second kind is a parameter because it
// follows the group the picture comes from: background and buttons repeat their own kind, frames
// pass kKindPreviousButton and free pictures pass 0.
MenuItemRec PictureRequest(const TemplatePicture& picture, int second_kind)
{
    MenuItemRec record{};
    record.ContentType = kContentPicture;
    record.Kind = picture.kind;
    record.SecondKind = second_kind;
    record.FrameNumber = picture.frameNumber;
    CopyWide(record.Path, picture.file);
    record.X = picture.box.x;
    record.Y = picture.box.y;
    record.Width = picture.box.width;
    record.Height = picture.box.height;
    return record;
}

// A text request carries its words in the Path field. Font, colour and effects have no place in
// the record, so AddTemplate applies them once the item exists.
MenuItemRec TextRequest(const MenuTextRec& text)
{
    MenuItemRec record{};
    record.ContentType = kContentText;
    record.Kind = text.Kind;
    record.SecondKind = text.SecondKind;
    record.FrameNumber = text.FrameNumber;
    std::copy(std::begin(text.Text), std::begin(text.Text) + 259, record.Path);
    record.X = text.X;
    record.Y = text.Y;
    record.Width = text.Width;
    record.Height = text.Height;
    return record;
}

// Gives the order x, y, width, height used in the template file: a 300 by 200 box at 10, 20
// becomes "10,20,300,200".
std::u16string BoxText(const Box& box)
{
    return FormatW(u"%d,%d,%d,%d", box.x, box.y, box.width, box.height);
}

} // namespace

// Reads the template first, then drops the present items and asks the host for each new one
// through MDN_ADDITEM. The designer makes no items itself here, so what appears on the page
// depends on how the host answers.
bool CMenuDesignerWnd::AddTemplate(const std::u16string& folder_argument)
{
    std::u16string folder = folder_argument;
    // "RELOADTMPC:\Menus\Blue" loads C:\Menus\Blue. An argument shorter than the prefix simply
    // fails the comparison.
    if (std::u16string_view(folder).substr(0, kReloadPrefix.size()) == kReloadPrefix)
        folder.erase(0, kReloadPrefix.size());
    TemplateContent content;
    const TemplateRead read = ReadTemplate(folder, content);
    // SetBackground runs inside this test, before any item is dropped, so a refusal leaves the
    // items and the selection in place. A background that fails to load is forgiven when the
    // template also has a fill colour.
    if (read != TemplateRead::Ok ||
        (!content.background.empty() && !SetBackground(content.background) && !content.fill)) {
        MenuTrace("MenuDesigner AddTemplate %ls: cannot open the template", folder.c_str());
        Notify(MDN_REFUSED, 0, kRefuseTemplateOpen);
        return false;
    }
    m_templateFolder = path::WithTrailingSeparator(folder);
    // Kept for SaveTemplate, which later hands this path to the host along with the preview it has
    // just written.
    m_previewPath = m_templateFolder + u"preview.jpg";

    // A new template replaces every item; nothing keeps pointing at them.
    m_editor.reset();
    m_edited = nullptr;
    m_selection.clear();
    m_current = nullptr;
    m_hovered = nullptr;
    // The copied record outlives the items, so only its link back to the source item is cut.
    if (m_copied)
        m_copied->original = nullptr;
    m_items.clear();
    m_placing = false;
    m_imageChange = false;
    // Stays set while the items arrive one by one and is cleared just before the single Redraw at
    // the end.
    m_pending = true;

    if (!content.background.empty()) {
        TemplatePicture background{kKindBackground, 0, content.background, Box{}};
        MenuItemRec request = PictureRequest(background, kKindBackground);
        Notify(MDN_ADDITEM, 0, reinterpret_cast<LPARAM>(&request));
    }
    // The fill follows the background request, so a template with both has its colour applied
    // last.
    if (content.fill)
        FillBackgndColor(content.fillColor);
    // Relies on the host adding the item before Notify returns: a larger item count means the last
    // item is the one just asked for. If the host adds nothing, the style is dropped and no other
    // item is touched.
    const auto ask_text = [&](const MenuTextRec& text) {
        const std::size_t before = m_items.size();
        MenuItemRec request = TextRequest(text);
        Notify(MDN_ADDITEM, 0, reinterpret_cast<LPARAM>(&request));
        // The item record carries no style: the new item takes the template's whole text record.
        if (m_items.size() > before && m_items.back()->IsText()) {
            auto* item = static_cast<CTextLayer*>(m_items.back().get());
            item->ApplyStyle(text);
            item->Render();
            // Position and size are set after Render because Render overwrites width and height
            // with those of the drawn picture.
            item->x = text.X;
            item->y = text.Y;
            // A text without a stored size keeps the size it was drawn at.
            if (text.Width > 0 && text.Height > 0) {
                item->width = text.Width;
                item->height = text.Height;
            }
            if (m_current == item)
                StoreCurrentBox();
        }
    };
    for (const TemplatePicture& button : content.buttons) {
        MenuItemRec request = PictureRequest(button, button.kind);
        Notify(MDN_ADDITEM, 0, reinterpret_cast<LPARAM>(&request));
    }
    for (const TemplateFrame& frame : content.frames) {
        MenuItemRec request = PictureRequest(frame.picture, kKindPreviousButton);
        Notify(MDN_ADDITEM, 0, reinterpret_cast<LPARAM>(&request));
        // Each frame also gets a number label, counted from 1 and set 20 units in from the frame's
        // corner. Frame number 2 at 100, 80 gets the label "3" at 120, 100.
        MenuItemRec label{};
        label.ContentType = kContentText;
        label.Kind = kKindFrameLabel;
        label.SecondKind = kKindFrameLabel;
        label.FrameNumber = frame.picture.frameNumber;
        CopyWide(label.Path, FormatW(u"%d", frame.picture.frameNumber + 1));
        label.X = frame.picture.box.x + 20;
        label.Y = frame.picture.box.y + 20;
        Notify(MDN_ADDITEM, 0, reinterpret_cast<LPARAM>(&label));
        if (frame.name)
            ask_text(*frame.name);
    }
    for (const TemplatePicture& picture : content.pictures) {
        MenuItemRec request = PictureRequest(picture, 0);
        Notify(MDN_ADDITEM, 0, reinterpret_cast<LPARAM>(&request));
    }
    for (const MenuTextRec& text : content.texts)
        ask_text(text);

    m_pending = false;
    m_drag = false;
    Redraw();
    NotifyItemChanged();
    Notify(MDN_ITEMCHANGED, kContentPicture, 0);
    ReportSelection();
    return true;
}

// Writes template.ini, a background in the shared library folder and a preview picture. Item
// pictures are recorded by file name only and are not copied into the folder.
bool CMenuDesignerWnd::SaveTemplate(const std::u16string& folder_argument)
{
    const std::u16string folder = path::WithTrailingSeparator(folder_argument);
    if (folder.empty() || !MakeFolders(folder)) {
        MenuTrace("MenuDesigner SaveTemplate %ls: cannot create the folder", folder.c_str());
        return false;
    }
    const std::u16string file = folder + u"template.ini";
    // Profile writes merge into an existing file. Without this, saving two frames over an older
    // template of four would leave the keys of the last two behind.
    DeleteFileW(file.c_str());
    const auto write = [&](const char16_t* section, const std::u16string& key, const std::u16string& value) {
        return WritePrivateProfileStringW(section, key.c_str(), value.c_str(), file.c_str()) != FALSE;
    };

    const std::u16string library = ProgramBackgroundFolder();
    if (!MakeFolders(library)) {
        MenuTrace("MenuDesigner SaveTemplate: cannot create %ls", library.c_str());
        return false;
    }
    std::u16string background_name;
    // A background already in the library is referred to by name; any other is written there as a
    // new JPEG.
    if (!m_backgroundPath.empty() && path::Equal(path::Folder(m_backgroundPath), library)) {
        background_name = path::FileName(m_backgroundPath);
    } else {
        // Takes the first free number: with midbackgnd1.jpg and midbackgnd2.jpg present, the new
        // file is midbackgnd3.jpg.
        for (int number = 1; background_name.empty(); ++number) {
            const std::u16string name = FormatW(u"midbackgnd%d.jpg", number);
            if (GetFileAttributesW(path::Join(library, name).c_str()) == INVALID_FILE_ATTRIBUTES)
                background_name = name;
        }
        if (!DISaveEx(m_background.get(), path::Join(library, background_name).c_str(), u"image/jpeg")) {
            MenuTrace("MenuDesigner SaveTemplate: cannot write %ls", background_name.c_str());
            return false;
        }
    }
    // This first write also shows whether the template file can be written at all.
    if (!write(u"main", u"bkgnd", background_name)) {
        MenuTrace("MenuDesigner SaveTemplate %ls: cannot write the template file", file.c_str());
        return false;
    }
    write(u"main", u"bkgnd_color", FormatW(u"%u", m_filled ? unsigned(m_fillColor) : 16777215u));
    write(u"main", u"fill_color", m_filled ? u"true" : u"false");
    write(u"main", u"preview", u"preview.jpg");

    // For C:\Pics\a.jpg this deletes C:\Pics\temp_a.jpg and leaves the picture itself alone.
    const auto delete_working_copy = [](const std::u16string& picture) {
        const std::u16string copy = path::Join(path::Folder(picture), u"temp_" + path::FileName(picture));
        DeleteFileW(copy.c_str());
    };
    int frames = 0;
    int texts = 0;
    std::vector<int> frame_numbers;
    for (const auto& item : m_items) {
        const std::u16string name = path::FileName(item->path);
        const char16_t* button = item->kind == kKindPreviousButton ? u"prevbtn"
                                 : item->kind == kKindNextButton   ? u"nextbtn"
                                 : item->kind == kKindPlayButton   ? u"playbtn"
                                                                   : nullptr;
        if (button) {
            write(u"buttons", std::u16string(button) + u"_parm", BoxText(item->Bounds()));
            write(u"buttons", button, name);
            delete_working_copy(item->path);
        } else if (item->kind == kKindFrame) {
            write(u"main", FormatW(u"frame%d", frames), BoxText(item->Bounds()));
            write(u"main", FormatW(u"%s%d_image", u"frame", frames), name);
            // Frames are numbered in the file by their order among the items, so the original
            // frame number is remembered to find the matching name layer afterwards.
            frame_numbers.push_back(item->frameNumber);
            ++frames;
            delete_working_copy(item->path);
        } else if (item->IsText() && item->kind == 0) {
            WriteTextKeys(file, u"items", texts++, static_cast<CTextLayer*>(item.get())->Record());
        }
    }
    write(u"items", u"image_num", u"0");
    write(u"items", u"text_num", FormatW(u"%d", texts));
    write(u"main", u"frame_num", FormatW(u"%d", frames));
    // If the saved frames carry numbers 4 and 7, they are frame0 and frame1 in the file. The name
    // for frame1 is looked up under 7, and its text is replaced by "SlideShow2".
    for (int number = 0; number < frames; ++number) {
        const CLayer* name = FindItem(kKindFrameName, frame_numbers[std::size_t(number)]);
        if (name) {
            MenuTextRec record = static_cast<const CTextLayer*>(name)->Record();
            CopyWide(record.Text, FormatW(u"SlideShow%d", number + 1));
            WriteTextKeys(file, u"main", number, record);
        }
        write(u"main", FormatW(u"%s%d_name_visible", u"frame", number), name ? u"true" : u"false");
    }
    write(u"version", u"ver", u"2");

    // The page must be composed with the pending flag clear for the preview, and the caller's
    // state is put back afterwards.
    const bool pending = m_pending;
    m_pending = false;
    Compose();
    m_pending = pending;
    Picture preview = NewPicture();
    DISetContent(preview.get(), kPreviewWidth, kPreviewHeight, 32);
    DIImageResize(preview.get(), m_page.get(), 1);
    const std::u16string preview_file = folder + u"preview.jpg";
    DISaveEx(preview.get(), preview_file.c_str(), u"image/jpeg");
    // Sends the preview path of the last loaded template with the new one. Both point into strings
    // owned here, so the host must copy them if it needs them after the call.
    Notify(MDN_TEMPLATESAVED, reinterpret_cast<WPARAM>(m_previewPath.c_str()),
           reinterpret_cast<LPARAM>(preview_file.c_str()));
    return true;
}
