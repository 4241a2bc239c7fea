// The list family of the project model: a list record the engine reads (a count and a fixed array of record
// pointers) and, beside it, an array of the wrapper objects that own those records, slot for slot.
//
// After every operation item pointer i of the list record is the Rec() of item object i for each i below the
// count, and both arrays hold null from the count on. The engine sees only the list record; the objects own the
// item records (a borrowing object, made over a record the model did not create, never frees it).
//
// A full list writes its message to the log at level 3 and raises it as an Exception; nothing is added then.
// GUI thread only: the engine reads the same records on that thread.
#pragma once

#include <engine/Pictrelle.h>
#include <platform/vcl/Exception.h>

#include <array>
#include <memory>
#include <string_view>

// The holding of a record by pointer: owned (made zero-filled with the object and freed with it) or borrowed
// (made by someone else, who frees it).
template<typename TRec>
class TRecordHolder {
public:
    TRecordHolder(const TRecordHolder&) = delete;
    TRecordHolder& operator=(const TRecordHolder&) = delete;

    TRec* Rec() const { return m_rec; }
    bool Owns() const { return m_owned != nullptr; }

protected:
    TRecordHolder() : m_owned(std::make_unique<TRec>()), m_rec(m_owned.get()) {}
    explicit TRecordHolder(TRec* borrowed) : m_rec(borrowed) {}
    ~TRecordHolder() = default;

    std::unique_ptr<TRec> m_owned;
    TRec* m_rec;
};

// Writes `message` to the log at level 3, then raises it.
[[noreturn]] void RaiseListFull(std::string_view message);
// Raises "Out of range!".
[[noreturn]] void RaiseOutOfRange();

template<typename TItem, typename TRec, unsigned Capacity>
class TModelList {
public:
    using ListRec = RecList<TRec, Capacity>;
    static constexpr int kCapacity = static_cast<int>(Capacity);

    TModelList(const TModelList&) = delete;
    TModelList& operator=(const TModelList&) = delete;
    // Frees the item objects; the list record is left as it is (it dies with its holder, or it is a borrowed
    // record whose items were borrowed too).
    ~TModelList() = default;

    int Count() const { return static_cast<int>(m_list->m_Count); }
    // The item object for 0 <= i < Count(), else null.
    TItem* Items(int i) const { return i >= 0 && i < Count() ? m_items[i].get() : nullptr; }
    // The list record the engine reads.
    ListRec* Rec() const { return m_list; }

    // Frees every item object from the first slot to the last, then empties the list.
    void Clear()
    {
        for (int i = 0; i < Count(); ++i) {
            m_items[i].reset();
            m_list->m_Items[i] = nullptr;
        }
        m_list->m_Count = 0;
    }

protected:
    // Over a list record the owner keeps (an inline list of a parent record).
    TModelList(ListRec* list, std::string_view fullMessage) : m_list(list), m_fullMessage(fullMessage) {}
    // Over a zero-filled list record of its own.
    explicit TModelList(std::string_view fullMessage)
        : m_owned(std::make_unique<ListRec>()), m_list(m_owned.get()), m_fullMessage(fullMessage)
    {
    }

    // Logs and raises the list's message when no item fits any more.
    void CheckRoom() const
    {
        if (Count() >= kCapacity)
            RaiseListFull(m_fullMessage);
    }

    // A new owning item at the end (the list has room).
    TItem* Append(std::unique_ptr<TItem> item) { return Place(Count(), std::move(item)); }

    // Moves the entries from `slot` on one slot up and puts `item` into `slot` (0 <= slot <= Count(), room
    // checked by the caller).
    TItem* Place(int slot, std::unique_ptr<TItem> item)
    {
        const int count = Count();
        for (int i = count; i > slot; --i)
            m_items[i] = std::move(m_items[i - 1]);
        m_items[slot] = std::move(item);
        m_list->m_Count = static_cast<unsigned>(count + 1);
        Relink(slot, count + 1);
        return m_items[slot].get();
    }

    // Frees item i and closes the gap; nothing for an index outside the list.
    void Remove(int i)
    {
        const int count = Count();
        if (i < 0 || i >= count)
            return;
        m_items[i].reset();
        for (int j = i; j + 1 < count; ++j)
            m_items[j] = std::move(m_items[j + 1]);
        m_list->m_Items[count - 1] = nullptr;
        m_list->m_Count = static_cast<unsigned>(count - 1);
        Relink(i, count - 1);
    }

    // Moves the entry at `from` to `to`, shifting the ones between; raises "Out of range!" for an index outside
    // the list.
    void MoveEntry(int from, int to)
    {
        if (from == to)
            return;
        const int count = Count();
        if (from < 0 || from >= count || to < 0 || to >= count)
            RaiseOutOfRange();
        std::unique_ptr<TItem> kept = std::move(m_items[from]);
        if (to < from) {
            for (int i = from; i > to; --i)
                m_items[i] = std::move(m_items[i - 1]);
        } else {
            for (int i = from; i < to; ++i)
                m_items[i] = std::move(m_items[i + 1]);
        }
        m_items[to] = std::move(kept);
        Relink(0, count);
    }

    // Writes the records of the item objects in slots first .. last-1 into the list record.
    void Relink(int first, int last)
    {
        for (int i = first; i < last; ++i)
            m_list->m_Items[i] = m_items[i]->Rec();
    }

    // Wraps every item already in the list record with a borrowing object in the same slot.
    template<typename Make>
    void WrapExisting(Make make)
    {
        for (int i = 0; i < Count(); ++i)
            m_items[i] = make(m_list->m_Items[i]);
    }

    // Clear, then one new item per source item, each given the source item's record. Nothing for null or for the
    // list's own record.
    template<typename Make>
    void AssignWith(const ListRec* source, Make make)
    {
        if (!source || source == m_list)
            return;
        Clear();
        for (unsigned i = 0; i < source->m_Count && i < Capacity; ++i) {
            CheckRoom();
            Append(make(*source->m_Items[i]))->Assign(source->m_Items[i]);
        }
    }

    std::unique_ptr<ListRec> m_owned;
    ListRec* m_list;
    std::array<std::unique_ptr<TItem>, Capacity> m_items{};
    std::string_view m_fullMessage;
};

// A list whose items are all made alike (every list but the media list): Add, Assign.
template<typename TItem, typename TRec, unsigned Capacity>
class TPlainList : public TModelList<TItem, TRec, Capacity> {
    using Base = TModelList<TItem, TRec, Capacity>;

public:
    // A new owning item at the end.
    TItem* Add()
    {
        this->CheckRoom();
        return this->Append(std::make_unique<TItem>());
    }
    // Clear, then a copy of every item of `source` in order; nothing for null.
    void Assign(const typename Base::ListRec* source)
    {
        this->AssignWith(source, [](const TRec&) { return std::make_unique<TItem>(); });
    }

protected:
    using Base::Base;
};

// A child the model makes on demand is linked into its parent record's pointer field at once, and unlinked
// before it is freed, so the engine never reads a freed child.

// Unlinks and frees the child.
template<typename TChild, typename TRecord>
void Unlink(std::unique_ptr<TChild>& child, TRecord*& link)
{
    link = nullptr;
    child.reset();
}

// The child, made and linked when there is none.
template<typename TChild, typename TRecord>
TChild& LinkNew(std::unique_ptr<TChild>& child, TRecord*& link)
{
    if (!child) {
        child = std::make_unique<TChild>();
        link = child->Rec();
    }
    return *child;
}

// Unlinks and frees the child, then, when `source` is not null, makes a copy of it and links that.
template<typename TChild, typename TRecord, typename TSource>
void LinkCopy(std::unique_ptr<TChild>& child, TRecord*& link, const TSource* source)
{
    Unlink(child, link);
    if (source)
        LinkNew(child, link).Assign(source);
}
