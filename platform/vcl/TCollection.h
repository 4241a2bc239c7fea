// Collections of items of one class that a component publishes as one property (a list view's columns, its
// work areas): TCollection owns its items, TCollectionItem knows its collection and its place in it, and
// TOwnedCollection names the persistent it belongs to.
//
// An item made with New<T>(collection) joins the collection once it is fully built (AfterConstruction), so the
// collection's Notify sees the whole item; an item freed with Free() leaves its collection first. Every change
// of content or order reaches Update (null: all items; else the one item that changed) unless an update is
// open (BeginUpdate), whose last EndUpdate sends one Update(null). A collection that overrides Notify and must
// hear of the items still held when it is freed calls Clear in its own destructor.
//
// Not locked: one thread at a time (in practice the GUI thread).
#pragma once

#include <platform/vcl/TPersistent.h>

#include <functional>
#include <vector>

class TCollection;

enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

class TOVARI_EXPORT TCollectionItem : public TPersistent {
public:
    // `collection` may be null: the item then belongs to no collection until SetCollection.
    explicit TCollectionItem(TCollection* collection);
    ~TCollectionItem() override;

    void AfterConstruction() override;
    void BeforeDestruction() override;

    TCollection* Collection() const { return m_collection; }
    // Moves the item from its collection (if any) to `collection` (null: out of every collection, not freed).
    void SetCollection(TCollection* collection);
    // Unique within its collection, never reused there; -1 before the item has joined one.
    int ID() const { return m_id; }
    // -1 when the item belongs to no collection.
    int Index() const;
    // Moves the item to `index` in its collection and sends Update(null); EListError ("List index out of
    // bounds (n)") for a place outside the collection.
    void SetIndex(int index);

protected:
    // Tells the collection that this item (or, with `all_items`, the whole collection) changed, unless an
    // update is open.
    void Changed(bool all_items);
    // The collection.
    TPersistent* GetOwner() const override;

private:
    friend class TCollection;
    TCollection* m_collection = nullptr;
    TCollection* m_joining = nullptr;
    int m_id = -1;
};

class TOVARI_EXPORT TCollection : public TPersistent {
public:
    // Makes an item of the collection's class, already in the collection (see New<T>).
    using TCollectionItemClass = std::function<TCollectionItem*(TCollection*)>;
    template<class Item>
    static TCollectionItemClass ItemClassOf()
    {
        return [](TCollection* collection) -> TCollectionItem* { return New<Item>(collection); };
    }

    explicit TCollection(TCollectionItemClass item_class);
    // Frees the items without Update or Notify.
    ~TCollection() override;

    int Count() const { return int(m_items.size()); }
    // EListError ("List index out of bounds (n)") outside the collection.
    TCollectionItem* Items(int index) const;
    // A new item of the collection's class at the end, or at `index` (0 to Count; EListError outside, and no
    // item is made).
    TCollectionItem* Add();
    TCollectionItem* Insert(int index);
    // Notifies cnDeleting, then frees the item; EListError outside the collection.
    void Delete(int index);
    // Deletes every item, the last first, inside one update.
    void Clear();
    // The item with this ID, or null.
    TCollectionItem* FindItemID(int id) const;

    void BeginUpdate();
    // The last EndUpdate sends Update(null); an EndUpdate without a BeginUpdate does nothing.
    void EndUpdate();
    int UpdateCount() const { return m_updateCount; }

    // The persistent the collection belongs to (see TOwnedCollection); null for a plain collection.
    TPersistent* Owner() const { return GetOwner(); }

    // From another collection: its items are copied, one new item per source item through the new item's
    // Assign, inside one update. Anything else: as TPersistent.
    void Assign(TPersistent* source) override;

protected:
    // Hears an item join (cnAdded, in its place), be about to leave (cnExtracting, still in its place) and be
    // about to be freed by Delete or Clear (cnDeleting, before cnExtracting).
    virtual void Notify(TCollectionItem* item, TCollectionNotification action);
    // What changed: one item, or null for the whole collection (content or order). The base does nothing; a
    // collection passes it on to its owner.
    virtual void Update(TCollectionItem* item);
    void Changed();

private:
    friend class TCollectionItem;
    void insertItem(TCollectionItem* item);
    void removeItem(TCollectionItem* item);
    void checkIndex(int index) const;

    TCollectionItemClass m_itemClass;
    std::vector<TCollectionItem*> m_items;
    int m_updateCount = 0;
    int m_nextId = 0;
    // Where the item Insert is making joins; -1: at the end.
    int m_insertAt = -1;
};

class TOVARI_EXPORT TOwnedCollection : public TCollection {
public:
    // `owner` is not owned and must outlive the collection (it usually owns the collection).
    TOwnedCollection(TPersistent* owner, TCollectionItemClass item_class)
        : TCollection(std::move(item_class)), m_owner(owner)
    {
    }

protected:
    TPersistent* GetOwner() const override { return m_owner; }

private:
    TPersistent* m_owner;
};
