/*
 * Keeps an ordered list of items and the two-way link between each item and its collection.
 * Joining runs through insertItem and leaving through removeItem, whether the item starts it
 * (AfterConstruction, SetCollection, its destruction) or the collection does (Insert, Delete,
 * Clear, Assign). These two keep m_items and the item's m_collection in step, then call Changed,
 * which reaches Update while m_updateCount is 0. The collection's destructor goes round both and
 * unlinks the items itself.
 */
#include <platform/vcl/TCollection.h>

#include <platform/vcl/Exception.h>
#include <platform/vcl/SysUtils.h>

#include <algorithm>
#include <utility>

TCollectionItem::TCollectionItem(TCollection* collection) : m_joining(collection) {}

TCollectionItem::~TCollectionItem()
{
    // Reached by a plain delete, which skips BeforeDestruction: the collection must not keep a dangling item.
    if (m_collection)
        m_collection->removeItem(this);
}

void TCollectionItem::AfterConstruction()
{
    TPersistent::AfterConstruction();
    // Emptied as it is read, so a second call cannot make the item join again.
    TCollection* collection = std::exchange(m_joining, nullptr);
    if (collection)
        SetCollection(collection);
}

void TCollectionItem::BeforeDestruction()
{
    // Leaving here, while the derived item is still whole, lets Notify use it; removeItem clears
    // m_collection, so the destructor then finds nothing to do.
    if (m_collection)
        m_collection->removeItem(this);
    TPersistent::BeforeDestruction();
}

void TCollectionItem::SetCollection(TCollection* collection)
{
    if (collection == m_collection)
        return;
    if (m_collection)
        m_collection->removeItem(this);
    if (collection)
        collection->insertItem(this);
}

int TCollectionItem::Index() const
{
    if (!m_collection)
        return -1;
    const auto& items = m_collection->m_items;
    return int(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int index)
{
    const int current = Index();
    if (current < 0 || index == current)
        return;
    m_collection->checkIndex(index);
    auto& items = m_collection->m_items;
    items.erase(items.begin() + current);
    // `index` is the final place: in A B C D, moving A to 2 leaves B C D after the erase and gives
    // B C A D.
    items.insert(items.begin() + index, this);
    Changed(true);
}

void TCollectionItem::Changed(bool all_items)
{
    if (m_collection && m_collection->m_updateCount == 0)
        m_collection->Update(all_items ? nullptr : this);
}

TPersistent* TCollectionItem::GetOwner() const
{
    return m_collection;
}

TCollection::TCollection(TCollectionItemClass item_class) : m_itemClass(std::move(item_class)) {}

TCollection::~TCollection()
{
    // The derived collection is gone: neither Notify nor Update may reach it.
    m_updateCount = 1;
    while (!m_items.empty()) {
        TCollectionItem* item = m_items.back();
        m_items.pop_back();
        // Without a collection the item does not call removeItem as it is freed, so no Notify is
        // sent.
        item->m_collection = nullptr;
        item->Free();
    }
}

void TCollection::checkIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(Format(u"List index out of bounds (%d)", {index}));
}

TCollectionItem* TCollection::Items(int index) const
{
    checkIndex(index);
    return m_items[size_t(index)];
}

TCollectionItem* TCollection::Add()
{
    return Insert(Count());
}

TCollectionItem* TCollection::Insert(int index)
{
    // Unlike checkIndex this lets Count() through, which is the place after the last item.
    if (index < 0 || index > Count())
        throw EListError(Format(u"List index out of bounds (%d)", {index}));
    // The item class takes no index, so the place waits here until the new item's
    // AfterConstruction reaches insertItem.
    m_insertAt = index;
    try {
        TCollectionItem* item = m_itemClass(this);
        m_insertAt = -1;
        return item;
    } catch (...) {
        // A place left behind by a failed constructor would misplace the next item that joins.
        m_insertAt = -1;
        throw;
    }
}

void TCollection::Delete(int index)
{
    TCollectionItem* item = Items(index);
    Notify(item, cnDeleting);
    item->Free();
}

void TCollection::Clear()
{
    if (m_items.empty())
        return;
    BeginUpdate();
    try {
        while (!m_items.empty())
            Delete(Count() - 1);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

TCollectionItem* TCollection::FindItemID(int id) const
{
    const auto found = std::find_if(m_items.begin(), m_items.end(), [id](auto* item) { return item->m_id == id; });
    return found == m_items.end() ? nullptr : *found;
}

void TCollection::BeginUpdate()
{
    ++m_updateCount;
}

void TCollection::EndUpdate()
{
    if (m_updateCount == 0)
        return;
    --m_updateCount;
    Changed();
}

void TCollection::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TCollection*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    // Clear would empty the source before anything was copied.
    if (other == this)
        return;
    BeginUpdate();
    try {
        Clear();
        for (TCollectionItem* item : other->m_items)
            Add()->Assign(item);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TCollection::Notify(TCollectionItem*, TCollectionNotification) {}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Changed()
{
    if (m_updateCount == 0)
        Update(nullptr);
}

void TCollection::insertItem(TCollectionItem* item)
{
    const int index = m_insertAt >= 0 && m_insertAt <= Count() ? m_insertAt : Count();
    // Used up before Notify runs, so an item that Notify itself adds goes to the end.
    m_insertAt = -1;
    m_items.insert(m_items.begin() + index, item);
    item->m_collection = this;
    item->m_id = m_nextId++;
    Notify(item, cnAdded);
    Changed();
}

void TCollection::removeItem(TCollectionItem* item)
{
    // Sent before the erase, so Index() still gives the item's place.
    Notify(item, cnExtracting);
    std::erase(m_items, item);
    item->m_collection = nullptr;
    Changed();
}
