// Lists of pointers: TList, whose Notify hears of every item added, extracted or deleted; TObjectList, which
// frees the objects it deletes while it owns them; and TQueue, first in first out.
//
// A class that overrides Notify and must hear of the items still held when it is freed calls Clear in its own
// destructor (the base class's destructor no longer reaches the override). Not locked: one thread at a time.
#pragma once

#include <platform/vcl/TObject.h>

#include <deque>
#include <functional>
#include <vector>

enum TListNotification { lnAdded, lnExtracted, lnDeleted };

class TOVARI_EXPORT TList : public TObject {
public:
    ~TList() override;

    int Count() const { return int(m_items.size()); }
    // Growing adds null items; shrinking deletes the last ones.
    void SetCount(int count);
    int Capacity() const { return int(m_items.capacity()); }
    void SetCapacity(int capacity);
    // Out-of-range indexes raise EListError ("List index out of bounds (n)").
    void* Items(int index) const;
    void SetItems(int index, void* item);
    void* operator[](int index) const { return Items(index); }
    void* First() const { return Items(0); }
    void* Last() const { return Items(Count() - 1); }

    int Add(void* item);
    void Insert(int index, void* item);
    void Delete(int index);
    // The index the item had, or -1 when it was not in the list.
    int Remove(void* item);
    // Takes the item out without deleting it (lnExtracted); null when it was not in the list.
    void* Extract(void* item);
    int IndexOf(void* item) const;
    void Clear();
    void Exchange(int index1, int index2);
    void Move(int current_index, int new_index);
    // Removes the null items.
    void Pack();
    // `compare` answers below, at or above 0 as the first item sorts before, with or after the second; the
    // order of items that compare equal is kept.
    void Sort(const std::function<int(void*, void*)>& compare);

protected:
    // Non-null items only, after the list has changed.
    virtual void Notify(void* item, TListNotification action);

private:
    void checkIndex(int index) const;

    std::vector<void*> m_items;
};

class TOVARI_EXPORT TObjectList : public TList {
public:
    explicit TObjectList(bool owns_objects = true) : m_ownsObjects(owns_objects) {}
    ~TObjectList() override;

    bool OwnsObjects() const { return m_ownsObjects; }
    void SetOwnsObjects(bool value) { m_ownsObjects = value; }
    TObject* Items(int index) const { return static_cast<TObject*>(TList::Items(index)); }
    TObject* operator[](int index) const { return Items(index); }
    int Add(TObject* object) { return TList::Add(object); }
    void Insert(int index, TObject* object) { TList::Insert(index, object); }
    int Remove(TObject* object) { return TList::Remove(object); }
    TObject* Extract(TObject* object) { return static_cast<TObject*>(TList::Extract(object)); }
    int IndexOf(TObject* object) const { return TList::IndexOf(object); }

protected:
    void Notify(void* item, TListNotification action) override;

private:
    bool m_ownsObjects;
};

class TOVARI_EXPORT TQueue : public TObject {
public:
    int Count() const { return int(m_items.size()); }
    bool AtLeast(int count) const { return Count() >= count; }
    void* Push(void* item);
    // The oldest item, taken out or left in; null when the queue is empty.
    void* Pop();
    void* Peek() const;

private:
    std::deque<void*> m_items;
};
