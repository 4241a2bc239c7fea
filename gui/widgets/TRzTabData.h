// One tab of the tab control, and the owned list of them the control lays out and paints.
#pragma once

#include <platform/vcl/Colors.h>
#include <platform/vcl/TPersistent.h>
#include <platform/vcl/VclTypes.h>

#include <memory>
#include <vector>

class TRzTabData : public TPersistent {
public:
    // Copies what the user set (caption, images, colour, state, hint); the layout's TabRect and Row stay.
    void Assign(TPersistent* Source) override;

    String Caption;
    TColor Color = clBtnFace;
    int DisabledIndex = -1;
    bool Enabled = true;
    String Hint;
    int ImageIndex = -1;
    // Layout coordinates: along the row on x, rows stacked upwards on y (see TRzCustomTabControl).
    TRect TabRect;
    bool Visible = true;
    // 0 is the row next to the card.
    int Row = 0;
};

class TRzTabDataList : public TPersistent {
public:
    // Takes ownership.
    void Add(std::unique_ptr<TRzTabData> Item);
    void Clear() { m_items.clear(); }
    // Clears, then appends a copy of every item of a TRzTabDataList source.
    void Assign(TPersistent* Source) override;
    int Count() const { return int(m_items.size()); }
    TRzTabData* Items(int Index) const { return m_items.at(size_t(Index)).get(); }
    // Frees the item held at Index and stores the new one.
    void SetItems(int Index, std::unique_ptr<TRzTabData> Item);
    // Moves the item at FromIndex to ToIndex, shifting those between.
    void Move(int FromIndex, int ToIndex);
    void Delete(int Index);

private:
    std::vector<std::unique_ptr<TRzTabData>> m_items;
};
