// Image lists: each image is a 32-bit bitmap with, in a masked list, a 1-bit mask of its own, so replacing or
// removing one never moves the pixels of the others. An opaque list keeps no masks: its mask is all opaque, and
// a thousand thumbnails would otherwise carry as many bitmaps again. The registry keeps each list alive while a call on
// another thread uses it.
#include <platform/gdi/ImageList.h>

#include <platform/gdi/Gdi.h>
#include <platform/gdi/GdiInternal.h>
#include <platform/win32/Errors.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <vector>

struct ImageListObject {
    struct Image {
        HBITMAP color = nullptr;
        HBITMAP mask = nullptr; // none in an opaque list
    };

    ImageListObject(int cell_width, int cell_height, bool with_mask)
        : width(cell_width), height(cell_height), masked(with_mask)
    {
    }
    ~ImageListObject()
    {
        for (const Image& image : images)
            deleteImage(image);
    }
    ImageListObject(const ImageListObject&) = delete;
    ImageListObject& operator=(const ImageListObject&) = delete;

    static void deleteImage(const Image& image)
    {
        if (image.color)
            DeleteObject(image.color);
        if (image.mask)
            DeleteObject(image.mask);
    }

    std::mutex lock;
    const int width;
    const int height;
    const bool masked;
    std::vector<Image> images;
};

namespace {

std::mutex registryLock;
std::unordered_map<HIMAGELIST, std::shared_ptr<ImageListObject>>& Registry()
{
    static std::unordered_map<HIMAGELIST, std::shared_ptr<ImageListObject>> lists;
    return lists;
}

std::shared_ptr<ImageListObject> Find(HIMAGELIST handle)
{
    std::lock_guard guard(registryLock);
    auto found = Registry().find(handle);
    if (found == Registry().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return found->second;
}

// A memory DC with one bitmap selected for the length of a scope.
class SelectedBitmap {
public:
    explicit SelectedBitmap(HBITMAP bitmap) : m_dc(CreateCompatibleDC(nullptr))
    {
        if (m_dc)
            m_previous = SelectObject(m_dc, bitmap);
    }
    ~SelectedBitmap()
    {
        if (!m_dc)
            return;
        SelectObject(m_dc, m_previous);
        DeleteDC(m_dc);
    }
    SelectedBitmap(const SelectedBitmap&) = delete;
    SelectedBitmap& operator=(const SelectedBitmap&) = delete;
    HDC dc() const { return m_dc; }

private:
    HDC m_dc;
    HGDIOBJ m_previous = nullptr;
};

struct BitmapDeleter {
    void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
};
using OwnedBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDeleter>;

// A private copy of a bitmap: the caller's may stay selected into a DC of its own (a canvas) while it is
// added, and a bitmap lives in one DC at a time.
OwnedBitmap Snapshot(HBITMAP source)
{
    if (!source)
        return nullptr;
    const std::shared_ptr<gdi::BitmapData> data = gdi::FindBitmap(source);
    if (!data)
        return nullptr;
    const std::shared_ptr<gdi::BitmapData> copy = gdi::NewBitmap(data->width, data->height, data->monochrome, 0);
    if (!copy)
        return nullptr;
    for (int y = 0; y < data->height; ++y)
        std::copy_n(data->row(y), data->width, copy->row(y));
    return OwnedBitmap(static_cast<HBITMAP>(gdi::AddBitmap(copy)));
}

// Copies of the caller's image and optional mask; invalid (with the error set) when one cannot be read.
struct Sources {
    Sources(HBITMAP given_image, HBITMAP given_mask)
        : image(Snapshot(given_image)), mask(Snapshot(given_mask)), m_maskMissing(given_mask && !mask)
    {
        if (!valid())
            SetLastError(ERROR_INVALID_PARAMETER);
    }
    bool valid() const { return image && !m_maskMissing; }

    const OwnedBitmap image;
    const OwnedBitmap mask;

private:
    const bool m_maskMissing;
};

SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP info{};
    if (!bitmap || GetObjectW(bitmap, sizeof info, &info) == 0)
        return {0, 0};
    return {info.bmWidth, info.bmHeight};
}

// How many list cells the bitmap holds, or 0 (with the error set) when it does not fit the list.
int CellCount(const ImageListObject& list, HBITMAP image, HBITMAP mask)
{
    const SIZE size = BitmapSize(image);
    const SIZE maskSize = mask ? BitmapSize(mask) : size;
    if (size.cx < list.width || size.cy != list.height || maskSize.cx != size.cx || maskSize.cy != size.cy) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return size.cx / list.width;
}

// Copies cell `cell` of the source into a new image: in a masked list the mask from `mask` or from the pixels of
// `mask_color`, the colour blacked out under the mask so that drawing can "and" then "or".
ImageListObject::Image MakeImage(const ImageListObject& list, HBITMAP source, int cell, HBITMAP mask,
                                 std::optional<COLORREF> mask_color)
{
    const int x = cell * list.width;
    ImageListObject::Image image{CreateBitmap(list.width, list.height, 1, 32, nullptr),
                                 list.masked ? CreateBitmap(list.width, list.height, 1, 1, nullptr) : nullptr};
    if (!image.color || (list.masked && !image.mask)) {
        ImageListObject::deleteImage(image);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return {};
    }
    SelectedBitmap color(image.color);
    SelectedBitmap from(source);
    BitBlt(color.dc(), 0, 0, list.width, list.height, from.dc(), x, 0, SRCCOPY);
    if (!list.masked)
        return image;
    SelectedBitmap bits(image.mask);
    PatBlt(bits.dc(), 0, 0, list.width, list.height, BLACKNESS);
    if (mask) {
        SelectedBitmap fromMask(mask);
        BitBlt(bits.dc(), 0, 0, list.width, list.height, fromMask.dc(), x, 0, SRCCOPY);
    } else if (mask_color) {
        SetBkColor(from.dc(), *mask_color);
        BitBlt(bits.dc(), 0, 0, list.width, list.height, from.dc(), x, 0, SRCCOPY);
    }
    // The mask's 1 bits come out black, its 0 bits white: "and" keeps the opaque pixels only.
    SetTextColor(color.dc(), RGB(255, 255, 255));
    SetBkColor(color.dc(), RGB(0, 0, 0));
    BitBlt(color.dc(), 0, 0, list.width, list.height, bits.dc(), 0, 0, SRCAND);
    return image;
}

int Add(HIMAGELIST handle, HBITMAP given_image, HBITMAP given_mask, std::optional<COLORREF> mask_color)
{
    const std::shared_ptr<ImageListObject> list = Find(handle);
    if (!list)
        return -1;
    const Sources sources(given_image, given_mask);
    if (!sources.valid())
        return -1;
    const HBITMAP image = sources.image.get();
    const HBITMAP mask = sources.mask.get();
    std::lock_guard guard(list->lock);
    const int cells = CellCount(*list, image, mask);
    if (cells == 0)
        return -1;
    std::vector<ImageListObject::Image> added;
    for (int cell = 0; cell < cells; ++cell) {
        added.push_back(MakeImage(*list, image, cell, mask, mask_color));
        if (!added.back().color) {
            for (const auto& made : added)
                ImageListObject::deleteImage(made);
            return -1;
        }
    }
    const int first = static_cast<int>(list->images.size());
    list->images.insert(list->images.end(), added.begin(), added.end());
    return first;
}

} // namespace

extern "C" {

HIMAGELIST ImageList_Create(int width, int height, UINT flags, int initial, int grow)
{
    (void)grow;
    if (width < 1 || height < 1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto list = std::make_shared<ImageListObject>(width, height, (flags & ILC_MASK) != 0);
    list->images.reserve(static_cast<size_t>(std::max(initial, 0)));
    std::lock_guard guard(registryLock);
    Registry().emplace(list.get(), list);
    return list.get();
}

BOOL ImageList_Destroy(HIMAGELIST handle)
{
    std::lock_guard guard(registryLock);
    if (Registry().erase(handle) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST handle)
{
    const std::shared_ptr<ImageListObject> list = Find(handle);
    if (!list)
        return 0;
    std::lock_guard guard(list->lock);
    return static_cast<int>(list->images.size());
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* width, int* height)
{
    const std::shared_ptr<ImageListObject> list = Find(handle);
    if (!list)
        return FALSE;
    if (!width || !height) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *width = list->width;
    *height = list->height;
    return TRUE;
}

int ImageList_Add(HIMAGELIST handle, HBITMAP image, HBITMAP mask)
{
    return Add(handle, image, mask, std::nullopt);
}

int ImageList_AddMasked(HIMAGELIST handle, HBITMAP image, COLORREF mask_color)
{
    return Add(handle, image, nullptr, mask_color);
}

BOOL ImageList_Replace(HIMAGELIST handle, int index, HBITMAP given_image, HBITMAP given_mask)
{
    const std::shared_ptr<ImageListObject> list = Find(handle);
    if (!list)
        return FALSE;
    const Sources sources(given_image, given_mask);
    if (!sources.valid())
        return FALSE;
    const HBITMAP image = sources.image.get();
    const HBITMAP mask = sources.mask.get();
    std::lock_guard guard(list->lock);
    if (index < 0 || index >= static_cast<int>(list->images.size())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (CellCount(*list, image, mask) == 0)
        return FALSE;
    const ImageListObject::Image made = MakeImage(*list, image, 0, mask, std::nullopt);
    if (!made.color)
        return FALSE;
    ImageListObject::deleteImage(list->images[static_cast<size_t>(index)]);
    list->images[static_cast<size_t>(index)] = made;
    return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST handle, int index)
{
    const std::shared_ptr<ImageListObject> list = Find(handle);
    if (!list)
        return FALSE;
    std::lock_guard guard(list->lock);
    if (index == -1) {
        for (const auto& image : list->images)
            ImageListObject::deleteImage(image);
        list->images.clear();
        return TRUE;
    }
    if (index < 0 || index >= static_cast<int>(list->images.size())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ImageListObject::deleteImage(list->images[static_cast<size_t>(index)]);
    list->images.erase(list->images.begin() + index);
    return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST handle, int index, HDC hdc, int x, int y, UINT style)
{
    const std::shared_ptr<ImageListObject> list = Find(handle);
    if (!list)
        return FALSE;
    std::lock_guard guard(list->lock);
    if (index < 0 || index >= static_cast<int>(list->images.size())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const ImageListObject::Image& image = list->images[static_cast<size_t>(index)];
    if ((style & ILD_IMAGE) || (!list->masked && !(style & ILD_MASK))) {
        SelectedBitmap color(image.color);
        return BitBlt(hdc, x, y, list->width, list->height, color.dc(), 0, 0, SRCCOPY);
    }
    if (!image.mask) // an opaque list's mask: every pixel opaque, drawn black
        return PatBlt(hdc, x, y, list->width, list->height, BLACKNESS);
    // A 1-bit source paints its 0 bits (opaque) in the text colour and its 1 bits in the background colour.
    const COLORREF text = SetTextColor(hdc, RGB(0, 0, 0));
    const COLORREF background = SetBkColor(hdc, RGB(255, 255, 255));
    BOOL drawn = FALSE;
    {
        SelectedBitmap mask(image.mask);
        if (style & ILD_MASK) {
            drawn = BitBlt(hdc, x, y, list->width, list->height, mask.dc(), 0, 0, SRCCOPY);
        } else {
            SelectedBitmap color(image.color);
            drawn = BitBlt(hdc, x, y, list->width, list->height, mask.dc(), 0, 0, SRCAND) &&
                    BitBlt(hdc, x, y, list->width, list->height, color.dc(), 0, 0, SRCPAINT);
        }
    }
    SetTextColor(hdc, text);
    SetBkColor(hdc, background);
    return drawn;
}
}
