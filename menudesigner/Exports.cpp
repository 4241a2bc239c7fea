// The library's exports over the process's designer and page builder.
#include <menudesigner/Menuvane.h>

#include <menudesigner/CMenuDesignerWnd.h>
#include <menudesigner/PageBuilder.h>
#include <menudesigner/TemplateFile.h>

#include <outside/kxtext/KX_Text.h>

#include <platform/gdiplus/GdiplusFlat.h>

#include <memory>
#include <mutex>
#include <string>

namespace {

// The process has at most one of each, and the two live independently. Either may be null, so the
// exports test the pointer before using it.
std::unique_ptr<CMenuDesignerWnd> s_designer;
std::unique_ptr<CMenuPageBuilder> s_builder;

// The library measures and draws text with GDI+; a host may load it without anything that started GDI+.
void StartGdiplus()
{
    // Runs once per process, even when several threads create designers together. The token is not
    // kept, as nothing here shuts GDI+ down.
    static std::once_flag once;
    std::call_once(once, [] {
        ULONG_PTR token = 0;
        const Gdiplus::GdiplusStartupInput input;
        GdiplusStartup(&token, &input, nullptr);
    });
}

// Turns a null pointer from the host into an empty string, since building a string from null is
// undefined.
std::u16string Text(const WCHAR* text)
{
    return text ? std::u16string(text) : std::u16string();
}

} // namespace

// The pointer is borrowed: it is null before creation and dangles once the designer is destroyed
// or created anew, so callers should fetch it each time.
CMenuDesignerWnd* MenuDesigner()
{
    return s_designer.get();
}

CMenuPageBuilder* MenuPageBuilder()
{
    return s_builder.get();
}

extern "C" {

// Creates either the page builder or the designer window, replacing an earlier one of the same
// sort. The builder has no window, so null is its normal result and means failure only for a
// designer.
HWND CreateMenuDesigner(MenuDesignerCreateRec create)
{
    StartGdiplus();
    if (create.PageBuilder) {
        s_builder.reset();
        s_builder = std::make_unique<CMenuPageBuilder>();
        return nullptr;
    }
    // The old designer is destroyed before the new one is constructed; assigning directly would
    // let both exist for a moment.
    s_designer.reset();
    s_designer = std::make_unique<CMenuDesignerWnd>(create.NotifyWindow, create.ParentWindow);
    // The designer is already stored at this point, so code that runs during window creation can
    // reach it through MenuDesigner.
    HWND window = s_designer->CreateDesignerWindow(RECT{create.Left, create.Top, create.Right, create.Bottom});
    if (!window) {
        MenuTrace("MenuDesigner CreateMenuDesigner: the window cannot be made");
        // Without its window the designer is dropped, and later calls behave as if none had been
        // made.
        s_designer.reset();
    }
    return window;
}

int DestroyMenuDesigner(int page_builder)
{
    if (page_builder)
        s_builder.reset();
    else
        s_designer.reset();
    return 1;
}

int ResizeMenuDesigner(RECT placement)
{
    return s_designer && s_designer->Resize(placement) ? 1 : 0;
}

// The page builder gets the template only when it is asked for and exists; otherwise the call goes
// to the designer.
int AddTemplate(const WCHAR* folder, int to_page_builder, int)
{
    if (to_page_builder && s_builder)
        return s_builder->LoadTemplate(Text(folder)) ? 1 : 0;
    return s_designer && s_designer->AddTemplate(Text(folder)) ? 1 : 0;
}

int SaveTemplate(const WCHAR* folder)
{
    return s_designer && s_designer->SaveTemplate(Text(folder)) ? 1 : 0;
}

// Works on the ini file alone, so it needs neither a designer nor a builder.
int PDGetDefaultTemplate(const WCHAR* ini, WCHAR* buffer)
{
    return ReadDefaultTemplate(Text(ini), buffer) ? 1 : 0;
}

int PDSetDefaultTemplate(const WCHAR* ini, const WCHAR* name)
{
    return WriteDefaultTemplate(Text(ini), Text(name)) ? 1 : 0;
}

// Returns 1 with or without a designer, so the result does not tell whether a layout was applied.
// Several exports below follow the same pattern.
int ApplyLayOut(const WCHAR* frame_picture, int preset)
{
    if (s_designer)
        s_designer->ApplyLayOut(Text(frame_picture), preset);
    return 1;
}

int ArrangeItems(int mode)
{
    if (s_designer)
        s_designer->ArrangeItems(mode);
    return 1;
}

int SizeItems(int mode)
{
    if (s_designer)
        s_designer->SizeItems(mode);
    return 1;
}

int CopyItems()
{
    return s_designer && s_designer->CopyItems() ? 1 : 0;
}

int PasteItems()
{
    return s_designer && s_designer->PasteItems() ? 1 : 0;
}

int DeleteLayer()
{
    return s_designer && s_designer->DeleteCurrent(true) ? 1 : 0;
}

int CancelItemChanged()
{
    if (s_designer)
        s_designer->CancelItemChanged();
    return 1;
}

int EditText(MenuTextRec record, int add_new)
{
    if (s_designer)
        s_designer->EditText(record, add_new != 0);
    return 1;
}

int ChangeTextContent(const WCHAR* text)
{
    return s_designer && s_designer->ChangeTextContent(Text(text)) ? 1 : 0;
}

int PDSetFontSize(int size)
{
    if (s_designer)
        s_designer->SetFontSize(size);
    return 1;
}

int GetFontCount()
{
    return GetTextFontCount();
}

// Returns the caller's own buffer on success, so the name lives as long as that buffer does.
WCHAR* GetFontNameW(int index, WCHAR* buffer)
{
    return buffer && GetTextFontName(index, buffer) ? buffer : nullptr;
}

// Scales the font size with the page height, and uses the default page when there is no designer.
// Either output pointer may be null.
int GetBaseFontSize(int* width, int* height)
{
    const SIZE page = s_designer ? s_designer->PageSize() : SIZE{kPageWidth, kPageHeight};
    if (width)
        *width = int(page.cx);
    if (height)
        *height = int(page.cy);
    // Multiplying first keeps the precision: a height of 768 gives 46080 / 1536 = 30, while
    // dividing first would give 0. The result is rounded down, so 480 gives 18.
    return int(page.cy) * 60 / 1536;
}

// Without a designer the answer is 1, so 0 means that a designer turned the image down.
int EditImage(MenuImageRec record, int add_new, int)
{
    if (!s_designer)
        return 1;
    return s_designer->EditImage(record, add_new != 0) ? 1 : 0;
}

int ChangeItemImage(MenuItemRec record, int, int load_mode, int check)
{
    if (s_designer)
        s_designer->ChangeItemImage(record, load_mode, check);
    return 0;
}

int LoadNewPix(const WCHAR* path)
{
    return s_designer && s_designer->LoadNewPix(Text(path), true) ? 1 : 0;
}

// Shares LoadNewPix with the export above but passes false for its flag and does not report the
// outcome.
int ChangeBackgndPix(const WCHAR* path)
{
    if (s_designer)
        s_designer->LoadNewPix(Text(path), false);
    return 1;
}

int FillBackgndColor(COLORREF color)
{
    if (!s_designer)
        return 0;
    s_designer->FillBackgndColor(color);
    return 1;
}

int AddNewFrame(const WCHAR* path, int at_pointer)
{
    return s_designer ? s_designer->AddNewFrame(Text(path), at_pointer != 0) : 0;
}

int PDAddShowFrame(MenuImageRec record, int, int)
{
    if (s_designer)
        s_designer->AddShowFrame(record);
    return 1;
}

int PDRefreshFrameName()
{
    if (!s_designer)
        return 0;
    s_designer->RefreshFrameNames();
    return 1;
}

int HideFramNames()
{
    if (!s_designer)
        return 0;
    s_designer->HideFrameNames();
    return 1;
}

int ShowSlideName()
{
    return 0;
}

int PDAddPreviewImage(const WCHAR* path, const WCHAR* name)
{
    if (s_designer)
        s_designer->AddPreviewImage(Text(path), Text(name));
    return 1;
}

int PDClearPreviewImage()
{
    if (s_designer)
        s_designer->ClearPreviewImages();
    return 1;
}

int PDShowPreviewImage(int, int)
{
    if (s_designer)
        s_designer->ShowPreviewImages();
    return 1;
}

// Returns -1 without a designer, and the record is then left as the caller passed it.
int PDGetCurrentLayerType(MenuItemRec* record)
{
    return s_designer ? s_designer->CurrentLayerType(record) : -1;
}

int AddSlideThumbnail(const WCHAR* path, const WCHAR* name)
{
    return s_builder && s_builder->AddSlideThumbnail(Text(path), Text(name)) ? 1 : 0;
}

int GetFrameNumber()
{
    return s_builder ? s_builder->FrameNumber() : 0;
}

int GetFrameRect(int index, RECT* rect)
{
    return s_builder && s_builder->FrameRect(index, rect) ? 1 : 0;
}

int GetMenuPageNumber()
{
    return s_builder ? s_builder->PageNumber() : 0;
}

int GetMenuPageBMP(int first, const WCHAR* file)
{
    return s_builder && s_builder->RenderPage(first, Text(file)) ? 1 : 0;
}

// The three button exports differ only in the kind they look up. Without a builder they return 0
// and leave the rectangle untouched, so check the result before reading it.
int GetPalyButtonRect(RECT* rect)
{
    return s_builder && s_builder->ButtonRect(kKindPlayButton, rect) ? 1 : 0;
}

int GetNextButtonRect(RECT* rect)
{
    return s_builder && s_builder->ButtonRect(kKindNextButton, rect) ? 1 : 0;
}

int GetPreviousButtonRect(RECT* rect)
{
    return s_builder && s_builder->ButtonRect(kKindPreviousButton, rect) ? 1 : 0;
}

} // extern "C"
