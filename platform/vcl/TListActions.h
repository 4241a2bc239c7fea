// Actions that carry a list to list controls: their items (caption, image index, data), the image list for
// them and the selected index. A list control links through a TListActionLink, which hears of each item
// added, of the images and of the index.
#pragma once

#include <platform/vcl/TControlActionLink.h>

#include <vector>

class TCustomImageList;

struct TListControlItem {
    String Caption;
    int ImageIndex = -1;
    void* Data = nullptr;
};

class TOVARI_EXPORT TCustomListAction : public TCustomAction {
public:
    using TCustomAction::TCustomAction;

    TCustomImageList* Images() const { return m_images; }
    void SetImages(TCustomImageList* value);
    int ItemIndex() const { return m_itemIndex; }
    void SetItemIndex(int value);

protected:
    // The links to list controls among the action's links.
    std::vector<class TListActionLink*> ListLinks() const;

private:
    TCustomImageList* m_images = nullptr;
    int m_itemIndex = -1;
};

class TOVARI_EXPORT TStaticListAction : public TCustomListAction {
public:
    using TCustomListAction::TCustomListAction;

    const std::vector<TListControlItem>& Items() const { return m_items; }
    // The item joins the action's list and every linked control's.
    void AddItem(const String& Caption, int ImageIndex, void* Data);

private:
    std::vector<TListControlItem> m_items;
};

class TOVARI_EXPORT TListActionLink : public TControlActionLink {
public:
    using TControlActionLink::TControlActionLink;

    // A list control adds the item to its own list.
    virtual void AddItem(const String& /*Caption*/, int /*ImageIndex*/, void* /*Data*/) {}
    virtual void AddItem(const TListControlItem& Item) { AddItem(Item.Caption, Item.ImageIndex, Item.Data); }
    virtual void SetImages(TCustomImageList* /*Images*/) {}
    // The client selects that item (-1: none).
    virtual void SetItemIndex(int value);
};
