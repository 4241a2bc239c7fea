// Image lists of the framework over the platform's: same-sized pictures added from bitmaps, drawn by index in
// their own colours or greyed (the look of a disabled button), and change links through which the controls
// that show a list hear of its changes.
//
// The list itself is locked by the platform, so a worker thread may add to Handle() directly; the methods
// here fire OnChange and the links on the calling thread, so they belong to the GUI thread.
#pragma once

#include <platform/gdi/ImageList.h>
#include <platform/vcl/Colors.h>
#include <platform/vcl/TComponent.h>

#include <vector>

class TBitmap;
class TCanvas;
class TCustomImageList;

// A control's subscription to an image list: OnChange runs on every change of the list it is registered
// with. Freeing the link unregisters it; freeing the list leaves the link with no sender.
class TOVARI_EXPORT TChangeLink : public TObject {
public:
    ~TChangeLink() override;
    TCustomImageList* Sender() const { return m_sender; }
    void SetSender(TCustomImageList* sender) { m_sender = sender; }
    virtual void Change();

    TNotifyEvent OnChange;

private:
    TCustomImageList* m_sender = nullptr;
};

class TOVARI_EXPORT TCustomImageList : public TComponent {
public:
    explicit TCustomImageList(TComponent* AOwner);
    TCustomImageList(int width, int height);
    ~TCustomImageList() override;

    // Changing the size empties the list. The default is 16 x 16.
    int Width() const { return m_width; }
    void SetWidth(int width);
    int Height() const { return m_height; }
    void SetHeight(int height);
    // Whether images keep their masks (and draw transparently); changing it empties the list. Default true.
    bool Masked() const { return m_masked; }
    void SetMasked(bool value);
    int Count() const;
    HIMAGELIST Handle() const { return m_handle; }

    // Each adds every image-sized cell of `image` and returns the index of the first; EInvalidOperation
    // ("Failed to add image") when the bitmap is not a row of cells of the list's size. `mask` may be null
    // (every pixel opaque); AddMasked makes the pixels of `mask_color` transparent.
    int Add(TBitmap* image, TBitmap* mask);
    int AddMasked(TBitmap* image, TColor mask_color);
    // EInvalidOperation ("Invalid image list index (n)") for an index out of range.
    void Replace(int index, TBitmap* image, TBitmap* mask);
    void Delete(int index);
    void Clear();
    // Draws image `index` at (x, y) through its mask; greyed (`enabled` false), its non-white opaque pixels are
    // drawn in clBtnHighlight one pixel down and right, then in clBtnShadow in place. An index out of range
    // draws nothing.
    void Draw(TCanvas* canvas, int x, int y, int index, bool enabled = true);

    void RegisterChanges(TChangeLink* link);
    void UnRegisterChanges(TChangeLink* link);

    TNotifyEvent OnChange;

protected:
    virtual void Change();

private:
    void recreate();
    void resize(int width, int height);
    void checkIndex(int index) const;
    void drawGreyed(TCanvas* canvas, int x, int y, int index);

    HIMAGELIST m_handle = nullptr;
    int m_width = 16;
    int m_height = 16;
    bool m_masked = true;
    std::vector<TChangeLink*> m_links;
};

class TOVARI_EXPORT TImageList : public TCustomImageList {
public:
    using TCustomImageList::TCustomImageList;
};
