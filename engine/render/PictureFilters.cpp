// Filter lists over bitmaps, the clip-frame callback and the filter workbench.
#include <engine/render/PictureFilters.h>

#include <engine/effects/EffectCatalogue.h>
#include <outside/kxlog/KxLog.h>
#include <outside/quorrel/Quorrel.h>

#include <algorithm>
#include <initializer_list>

using namespace Gdiplus;

namespace {

// Runs filter lists over bitmaps, for clip frames, saved files and an interactive workbench. The
// workbench keeps its state in three bitmaps of one size and the rectangle where they are shown. A
// load must come first: it fits the rectangle, creates the bitmaps and fills them all. Applying
// and undoing start again from the loaded picture and end in the shown bitmap, which drawing
// reads. The clip callback and saving to a file leave this state alone.
CBitMapEx s_BitmapSource;  // the picture as loaded and fitted
CBitMapEx s_BitmapPicture; // the picture with the applied filters
CBitMapEx s_BitmapFilter;  // what is shown
INT s_X = 0;
INT s_Y = 0;
INT s_Width = 0;
INT s_Height = 0;

// An exact copy: drawn onto cleared pixels, every source pixel lands as it is.
Status CopyPixels(CBitMapEx& destination, CBitMapEx& source)
{
    if (const Status status = destination.ClearImage(); status != Ok)
        return status;
    return destination.Blt(source);
}

// The view fitted to the picture, and the three bitmaps of that size; 0 with the failure logged.
int MakeWorkbench(INT picture_width, INT picture_height, int view_width, int view_height)
{
    s_X = 0;
    s_Y = 0;
    s_Width = view_width;
    s_Height = view_height;
    // The rectangle goes in as the whole view and comes back fitted, so the bitmaps below must be
    // created after this call.
    AdjustPhotoScale(&s_X, &s_Y, &s_Width, &s_Height, picture_width, picture_height);
    const struct {
        CBitMapEx* bitmap;
        const char* name;
    } bitmaps[] = {{&s_BitmapSource, "s_BitmapSource"},
                   {&s_BitmapPicture, "s_BitmapPicture"},
                   {&s_BitmapFilter, "s_BitmapFilter"}};
    for (const auto& [bitmap, name] : bitmaps) {
        if (const Status status = bitmap->Instance(s_Width, s_Height, PixelFormat32bppARGB); status != Ok) {
            PRINTF("FAILED on %s.Instance(s_Width, s_Height, PixelFormat32bppARGB) (Status=%d) FILE:%s, LINE:%d", name,
                   status, __FILE__, __LINE__);
            return 0;
        }
    }
    return 1;
}

// Copies the loaded picture into the other two bitmaps; 0 with the failure logged.
int CopySourceOnward()
{
    if (const Status status = s_BitmapPicture.Blt(s_BitmapSource); status != Ok) {
        PRINTF("FAILED on s_BitmapPicture.Blt(s_BitmapSource) (Status=%d) FILE:%s, LINE:%d", status, __FILE__,
               __LINE__);
        return 0;
    }
    if (const Status status = s_BitmapFilter.Blt(s_BitmapSource); status != Ok) {
        PRINTF("FAILED on s_BitmapFilter.Blt(s_BitmapSource) (Status=%d) FILE:%s, LINE:%d", status, __FILE__, __LINE__);
        return 0;
    }
    return 1;
}

} // namespace

// Filters work on the bitmap in place, so each one sees the result of those before it and the list
// order matters.
void RunFilterList(CBitMapEx* bitmap, const FilterList* list)
{
    if (!bitmap || !list)
        return;
    // The stored count is capped so that the loop never indexes past the list's capacity.
    const UINT count = std::min(list->m_Count, FilterList::kCapacity);
    // A negative count becomes 0 before the cast; otherwise it would turn into a huge unsigned
    // limit and let every positive ID through.
    const UINT filters = UINT(std::max(GetFilterCount(), 0));
    for (UINT i = 0; i < count; ++i) {
        const FilterRec* rec = list->m_Items[i];
        // 0 is "None", which has nothing to apply; an ID beyond the list names no filter.
        if (!rec || rec->m_ID <= 0 || UINT(rec->m_ID) >= filters)
            continue;
        const PictureFilterEntry* entry = GetFilterName(UINT(rec->m_ID));
        if (!entry || !entry->Apply)
            continue;
        const FilterParams params{4, {rec->m_Param[0], rec->m_Param[1], rec->m_Param[2], rec->m_Param[3]}};
        entry->Apply(bitmap, &params);
    }
}

// The two integers carry pointers, and 0 means no filter list or no mask picture. The mask picture
// is drawn after the filters, scaled to the frame, so the filters do not alter it.
int ClipFilterCallback(CBitMapEx* frame, intptr_t mask, intptr_t filters)
{
    if (!frame)
        return 0;
    RunFilterList(frame, reinterpret_cast<const FilterList*>(filters));
    if (auto* picture = reinterpret_cast<Image*>(mask)) {
        if (Gdiplus::Graphics* graphics = frame->GetGraphics())
            graphics->DrawImage(picture, 0, 0, frame->Width(), frame->Height());
    }
    return 0;
}

int FilterPictureLoad(const WCHAR* path, int frame, int view_width, int view_height)
{
    if (!path)
        return 0;
    Image image(path);
    if (image.GetLastStatus() != Ok || image.GetType() == ImageTypeUnknown)
        return 0;
    // Page 0 is already active after loading, so only later pages are selected; a negative number
    // also gives the first page.
    if (frame > 0 && image.SelectActiveFrame(&FrameDimensionPage, UINT(frame)) != Ok)
        return 0;
    // Creates the bitmap and sets the fitted size that the drawing below uses. The checks above
    // return before it, so a file that cannot be read leaves the previous picture in place.
    if (!MakeWorkbench(INT(image.GetWidth()), INT(image.GetHeight()), view_width, view_height))
        return 0;
    if (const Status status = s_BitmapSource.GetGraphics()->DrawImage(&image, 0, 0, s_Width, s_Height); status != Ok) {
        PRINTF("FAILED on s_BitmapSource.GetGraphics()->DrawImage(&image, 0, 0, s_Width, s_Height) (Status=%d) "
               "FILE:%s, LINE:%d",
               status, __FILE__, __LINE__);
        return 0;
    }
    return CopySourceOnward();
}

int FilterPictureLoadEx(CBitMapEx* picture, int view_width, int view_height)
{
    // An empty picture is refused before the workbench is rebuilt, since its size is what the view
    // is fitted to.
    if (!picture || picture->Width() <= 0 || picture->Height() <= 0)
        return 0;
    if (!MakeWorkbench(picture->Width(), picture->Height(), view_width, view_height))
        return 0;
    if (const Status status = s_BitmapSource.Stretch(*picture, 0, 0, REAL(s_Width), REAL(s_Height)); status != Ok) {
        PRINTF("FAILED on s_BitmapSource.Stretch(*pBitmap, 0, 0, s_Width, s_Height) (Status=%d) FILE:%s, LINE:%d",
               status, __FILE__, __LINE__);
        return 0;
    }
    return CopySourceOnward();
}

void FilterPictureUse(CBitMapEx* bitmap, FilterList* list)
{
    RunFilterList(bitmap, list);
}

Status FilterPictureApply(FilterList* list)
{
    // Starts from the loaded picture each time, so applying list A and then list B shows B alone,
    // not B on top of A.
    if (const Status status = CopyPixels(s_BitmapPicture, s_BitmapSource); status != Ok)
        return status;
    RunFilterList(&s_BitmapPicture, list);
    return CopyPixels(s_BitmapFilter, list ? s_BitmapPicture : s_BitmapSource);
}

// Goes back to the picture as loaded, dropping every applied filter rather than just the latest.
Status FilterPictureUndo()
{
    if (const Status status = CopyPixels(s_BitmapPicture, s_BitmapSource); status != Ok)
        return status;
    return CopyPixels(s_BitmapFilter, s_BitmapSource);
}

Status FilterPictureDraw(HDC hdc)
{
    Gdiplus::Bitmap* shown = s_BitmapFilter.GetBitmap();
    if (!shown)
        return WrongState;
    Gdiplus::Graphics graphics(hdc);
    if (const Status status = graphics.GetLastStatus(); status != Ok)
        return status;
    if (const Status status = graphics.DrawImage(shown, s_X, s_Y, s_Width, s_Height); status != Ok)
        return status;
    const Pen red(Color(0xFFFF0000u), 1);
    // GDI+ draws the right and bottom edges at x + width and y + height, so 1 is taken off to keep
    // the frame on the picture: at x = 10 and width 100 the last column is 109.
    return graphics.DrawRectangle(&red, s_X, s_Y, s_Width - 1, s_Height - 1);
}

void FilterPictureGetDrawPosition(RECT* rect)
{
    // Right and bottom are exclusive, as usual for a RECT.
    if (!rect)
        return;
    *rect = RECT{s_X, s_Y, s_X + s_Width, s_Y + s_Height};
}

// The bitmap stays the engine's own, and its pixels change with the next load, apply or undo.
CBitMapEx* FilterPictureGetBitmap()
{
    return &s_BitmapFilter;
}

// Loads the file afresh and filters it without fitting it to a view, so the saved copy does not
// depend on the workbench's size. A negative frame number counts as 0.
int FilterPictureSaveAs(const WCHAR* path, int frame, const WCHAR* destination, FilterList* list)
{
    if (!path || !destination)
        return 0;
    CBitMapEx picture;
    if (picture.LoadFile(path, UINT(std::max(frame, 0))) != Ok)
        return 0;
    RunFilterList(&picture, list);
    return picture.SaveToJpegFile(destination) == Ok ? 1 : 0;
}

// Only the bitmaps are released; the rectangle keeps its last values, so
// FilterPictureGetDrawPosition still reports them.
void FilterPictureFree()
{
    for (CBitMapEx* bitmap : {&s_BitmapSource, &s_BitmapPicture, &s_BitmapFilter})
        bitmap->UnInstance();
}
