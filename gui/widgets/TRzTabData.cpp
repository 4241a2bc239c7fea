/*
 * Copies tab data and edits the list that owns it. List positions are the indices passed in, and a
 * replaced or removed item is freed with its unique_ptr.
 */
#include <gui/widgets/TRzTabData.h>

#include <algorithm>

void TRzTabData::Assign(TPersistent* Source)
{
    auto* other = dynamic_cast<TRzTabData*>(Source);
    if (!other) {
        TPersistent::Assign(Source);
        return;
    }
    Caption = other->Caption;
    DisabledIndex = other->DisabledIndex;
    ImageIndex = other->ImageIndex;
    Color = other->Color;
    Enabled = other->Enabled;
    Visible = other->Visible;
    Hint = other->Hint;
}

void TRzTabDataList::Add(std::unique_ptr<TRzTabData> Item)
{
    m_items.push_back(std::move(Item));
}

void TRzTabDataList::Assign(TPersistent* Source)
{
    auto* other = dynamic_cast<TRzTabDataList*>(Source);
    if (!other) {
        TPersistent::Assign(Source);
        return;
    }
    // Clear would destroy the source's own items before they could be copied.
    if (other == this)
        return;
    Clear();
    for (const auto& item : other->m_items) {
        auto copy = std::make_unique<TRzTabData>();
        copy->Assign(item.get());
        Add(std::move(copy));
    }
}

void TRzTabDataList::SetItems(int Index, std::unique_ptr<TRzTabData> Item)
{
    m_items.at(size_t(Index)) = std::move(Item);
}

void TRzTabDataList::Move(int FromIndex, int ToIndex)
{
    // An invalid FromIndex throws here, before the list changes. ToIndex counts after the removal:
    // Move(0, 2) on A B C D gives B C A D, and a ToIndex past the end appends.
    auto item = std::move(m_items.at(size_t(FromIndex)));
    m_items.erase(m_items.begin() + FromIndex);
    m_items.insert(m_items.begin() + std::min<int>(ToIndex, int(m_items.size())), std::move(item));
}

void TRzTabDataList::Delete(int Index)
{
    m_items.erase(m_items.begin() + Index);
}
