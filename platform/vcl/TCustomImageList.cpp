/*
 * Wraps a platform image list handle, adds and draws its pictures and tells subscribers of
 * changes. The size and the masked flag are fixed when a handle is made, so a new value goes
 * through recreate, which puts an empty list in place of the old one. The methods that alter the
 * pictures end by calling Change, which runs the registered links first and the list's own
 * OnChange last. Links and lists point at each other without ownership, and the destructor of
 * either side clears the other's pointer.
 */
#include <platform/vcl/TCustomImageList.h>

#include <platform/gdi/Gdi.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/GraphicInternal.h>
#include <platform/vcl/SysUtils.h>
#include <platform/vcl/TBitmap.h>
#include <platform/vcl/TCanvas.h>

#include <algorithm>

namespace {

// PSDPxax: the pattern where the source is 0 (black), the target unchanged where it is 1 (white).
constexpr DWORD kPaintWhereSourceIsBlack = 0x00B8074A;

void PaintBlackPixels(HDC target, int x, int y, int width, int height, HDC mono, TColor color)
{
    const HBRUSH brush = CreateSolidBrush(ColorToRGB(color));
    const HGDIOBJ previous_brush = SelectObject(target, brush);
    // A monochrome source is blitted with the target's text colour for 0 bits and its background
    // colour for 1 bits, hence black and white here. The raster operation computes P ^ (S & (D ^
    // P)): S all 0 gives P, the brush, and S all 1 gives D, the target as it was.
    const COLORREF text = SetTextColor(target, RGB(0, 0, 0));
    const COLORREF background = SetBkColor(target, RGB(255, 255, 255));
    BitBlt(target, x, y, width, height, mono, 0, 0, kPaintWhereSourceIsBlack);
    SetTextColor(target, text);
    SetBkColor(target, background);
    SelectObject(target, previous_brush);
    DeleteObject(brush);
}

} // namespace

TChangeLink::~TChangeLink()
{
    if (m_sender)
        m_sender->UnRegisterChanges(this);
}

void TChangeLink::Change()
{
    if (OnChange)
        OnChange(m_sender);
}

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner)
{
    recreate();
}

TCustomImageList::TCustomImageList(int width, int height) : TComponent(nullptr), m_width(width), m_height(height)
{
    recreate();
}

TCustomImageList::~TCustomImageList()
{
    for (TChangeLink* link : m_links)
        link->SetSender(nullptr);
    ImageList_Destroy(m_handle);
}

void TCustomImageList::recreate()
{
    if (m_width < 1 || m_height < 1)
        throw EInvalidOperation(Format(u"Invalid image size (%d x %d)", {m_width, m_height}));
    // The new handle is made before the old one is destroyed, so a failed creation leaves the
    // existing list in use.
    const HIMAGELIST handle = ImageList_Create(m_width, m_height, ILC_COLOR32 | (m_masked ? ILC_MASK : 0), 0, 4);
    if (!handle)
        throw EOutOfResources(u"Failed to create image list");
    if (m_handle)
        ImageList_Destroy(m_handle);
    m_handle = handle;
}

void TCustomImageList::SetWidth(int width)
{
    resize(width, m_height);
}

void TCustomImageList::SetHeight(int height)
{
    resize(m_width, height);
}

void TCustomImageList::resize(int width, int height)
{
    if (width == m_width && height == m_height)
        return;
    const int old_width = m_width;
    const int old_height = m_height;
    // recreate reads these fields, so they are set first; if it throws they are put back to match
    // the handle that was kept.
    m_width = width;
    m_height = height;
    try {
        recreate();
    } catch (...) {
        m_width = old_width;
        m_height = old_height;
        throw;
    }
    Change();
}

void TCustomImageList::SetMasked(bool value)
{
    if (value == m_masked)
        return;
    m_masked = value;
    recreate();
    Change();
}

int TCustomImageList::Count() const
{
    return ImageList_GetImageCount(m_handle);
}

int TCustomImageList::Add(TBitmap* image, TBitmap* mask)
{
    const int index = image ? ImageList_Add(m_handle, image->Handle(), mask ? mask->Handle() : nullptr) : -1;
    if (index < 0)
        throw EInvalidOperation(u"Failed to add image");
    Change();
    return index;
}

int TCustomImageList::AddMasked(TBitmap* image, TColor mask_color)
{
    const int index = image ? ImageList_AddMasked(m_handle, image->Handle(), ColorToRGB(mask_color)) : -1;
    if (index < 0)
        throw EInvalidOperation(u"Failed to add image");
    Change();
    return index;
}

void TCustomImageList::checkIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw EInvalidOperation(Format(u"Invalid image list index (%d)", {index}));
}

void TCustomImageList::Replace(int index, TBitmap* image, TBitmap* mask)
{
    checkIndex(index);
    if (!image || !ImageList_Replace(m_handle, index, image->Handle(), mask ? mask->Handle() : nullptr))
        throw EInvalidOperation(u"Failed to replace image");
    Change();
}

void TCustomImageList::Delete(int index)
{
    // ImageList_Remove takes -1 to mean every image, so without this check Delete(-1) would empty
    // the list.
    checkIndex(index);
    ImageList_Remove(m_handle, index);
    Change();
}

void TCustomImageList::Clear()
{
    ImageList_Remove(m_handle, -1);
    Change();
}

void TCustomImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled)
{
    if (!canvas || index < 0 || index >= Count())
        return;
    if (enabled)
        ImageList_Draw(m_handle, index, canvas->Handle(), x, y, ILD_NORMAL);
    else
        drawGreyed(canvas, x, y, index);
}

void TCustomImageList::drawGreyed(TCanvas* canvas, int x, int y, int index)
{
    // Drawn into white 1-bit pixels, the transparent and the white pixels stay 1 and the others become 0.
    MemoryBitmap mono(CreateBitmap(m_width, m_height, 1, 1, nullptr));
    // The image's transparent pixels are not drawn, so they stay white only if the bitmap starts
    // out white.
    PatBlt(mono.dc(), 0, 0, m_width, m_height, WHITENESS);
    ImageList_Draw(m_handle, index, mono.dc(), 0, 0, ILD_NORMAL);
    const HDC target = canvas->Handle();
    // The highlight goes first so that the shadow covers it where they overlap. For a draw at (10,
    // 20), a black pixel at (3, 5) of the image gives highlight at (14, 26) and shadow at (13,
    // 25).
    PaintBlackPixels(target, x + 1, y + 1, m_width, m_height, mono.dc(), clBtnHighlight);
    PaintBlackPixels(target, x, y, m_width, m_height, mono.dc(), clBtnShadow);
}

void TCustomImageList::RegisterChanges(TChangeLink* link)
{
    if (!link || std::find(m_links.begin(), m_links.end(), link) != m_links.end())
        return;
    // A link has a single sender, so it leaves its former list before joining this one.
    if (link->Sender() && link->Sender() != this)
        link->Sender()->UnRegisterChanges(link);
    link->SetSender(this);
    m_links.push_back(link);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* link)
{
    const auto found = std::find(m_links.begin(), m_links.end(), link);
    if (found == m_links.end())
        return;
    m_links.erase(found);
    link->SetSender(nullptr);
}

void TCustomImageList::Change()
{
    // A link's handler may unregister links: walk a copy.
    const std::vector<TChangeLink*> links = m_links;
    // Each link is looked up again before its call, since an earlier handler may have unregistered
    // or freed it. One registered meanwhile is not in the copy and waits for the next change.
    for (TChangeLink* link : links)
        if (std::find(m_links.begin(), m_links.end(), link) != m_links.end())
            link->Change();
    if (OnChange)
        OnChange(this);
}
