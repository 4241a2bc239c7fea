/*
 * Keeps raw pointers in a vector and calls Notify once the vector has already been altered, so an
 * override never finds a deleted item in its old slot. Delete is the usual way out: SetCount,
 * Remove and Clear go through it, and TObjectList hangs its freeing on the lnDeleted it sends.
 * Exchange, Move, Sort and Pack send nothing. TQueue is separate, with a deque of its own and no
 * notifications.
 */
#include <platform/vcl/TList.h>

#include <platform/vcl/Exception.h>
#include <platform/vcl/SysUtils.h>

#include <algorithm>

TList::~TList()
{
    Clear();
}

void TList::checkIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(Format(u"List index out of bounds (%d)", {index}));
}

void TList::Notify(void*, TListNotification) {}

void TList::SetCount(int count)
{
    if (count < 0)
        throw EListError(Format(u"List count out of bounds (%d)", {count}));
    // Goes from the end, one item at a time, so that each non-null item is notified: from 5 to 3
    // it deletes index 4, then 3.
    while (Count() > count)
        Delete(Count() - 1);
    m_items.resize(size_t(count), nullptr);
}

void TList::SetCapacity(int capacity)
{
    if (capacity < Count())
        throw EListError(Format(u"List capacity out of bounds (%d)", {capacity}));
    m_items.reserve(size_t(capacity));
}

void* TList::Items(int index) const
{
    checkIndex(index);
    return m_items[size_t(index)];
}

void TList::SetItems(int index, void* item)
{
    checkIndex(index);
    void* old = m_items[size_t(index)];
    // Storing the same pointer again must stop here, or an owning list would free the object it
    // still holds.
    if (old == item)
        return;
    m_items[size_t(index)] = item;
    if (old)
        Notify(old, lnDeleted);
    if (item)
        Notify(item, lnAdded);
}

int TList::Add(void* item)
{
    Insert(Count(), item);
    return Count() - 1;
}

void TList::Insert(int index, void* item)
{
    if (index < 0 || index > Count())
        throw EListError(Format(u"List index out of bounds (%d)", {index}));
    m_items.insert(m_items.begin() + index, item);
    if (item)
        Notify(item, lnAdded);
}

void TList::Delete(int index)
{
    checkIndex(index);
    void* item = m_items[size_t(index)];
    m_items.erase(m_items.begin() + index);
    if (item)
        Notify(item, lnDeleted);
}

int TList::Remove(void* item)
{
    const int index = IndexOf(item);
    if (index >= 0)
        Delete(index);
    return index;
}

void* TList::Extract(void* item)
{
    const int index = IndexOf(item);
    if (index < 0)
        return nullptr;
    // Erases directly rather than through Delete, whose lnDeleted would make an owning list free
    // the item.
    m_items.erase(m_items.begin() + index);
    if (item)
        Notify(item, lnExtracted);
    return item;
}

int TList::IndexOf(void* item) const
{
    const auto found = std::find(m_items.begin(), m_items.end(), item);
    return found == m_items.end() ? -1 : int(found - m_items.begin());
}

void TList::Clear()
{
    SetCount(0);
    m_items.shrink_to_fit();
}

void TList::Exchange(int index1, int index2)
{
    checkIndex(index1);
    checkIndex(index2);
    std::swap(m_items[size_t(index1)], m_items[size_t(index2)]);
}

void TList::Move(int current_index, int new_index)
{
    if (current_index == new_index)
        return;
    checkIndex(current_index);
    checkIndex(new_index);
    void* item = m_items[size_t(current_index)];
    m_items.erase(m_items.begin() + current_index);
    // The new index counts in the list without the item: moving 0 to 2 in A B C gives B C A.
    m_items.insert(m_items.begin() + new_index, item);
}

void TList::Pack()
{
    std::erase(m_items, nullptr);
}

void TList::Sort(const std::function<int(void*, void*)>& compare)
{
    std::stable_sort(m_items.begin(), m_items.end(), [&](void* a, void* b) { return compare(a, b) < 0; });
}

TObjectList::~TObjectList()
{
    // Must run here, while this class's Notify is still in force; by ~TList only the base version
    // is left and owned objects would leak.
    Clear();
}

void TObjectList::Notify(void* item, TListNotification action)
{
    if (m_ownsObjects && action == lnDeleted)
        static_cast<TObject*>(item)->Free();
    TList::Notify(item, action);
}

void* TQueue::Push(void* item)
{
    m_items.push_back(item);
    return item;
}

void* TQueue::Pop()
{
    // A queued null looks the same as an empty queue; Count tells them apart.
    if (m_items.empty())
        return nullptr;
    void* item = m_items.front();
    m_items.pop_front();
    return item;
}

void* TQueue::Peek() const
{
    return m_items.empty() ? nullptr : m_items.front();
}
