// The colour sets of the tab control: the tabs' own colours and the caption colours. A change repaints the
// owning control.
#pragma once

#include <platform/vcl/Colors.h>
#include <platform/vcl/TPersistent.h>

class TRzCustomTabControl;

// Each setter hands its own field by reference to set, so the compare, store and repaint logic
// exists once. A new colour needs a field, a getter, a setter that goes through set and a line in
// Assign.
class TRzTabColors : public TPersistent {
public:
    explicit TRzTabColors(TRzCustomTabControl* Owner) : m_owner(Owner) {}
    void Assign(TPersistent* Source) override;

    TColor HighlightBar() const { return m_highlightBar; }
    void SetHighlightBar(TColor Value) { set(m_highlightBar, Value); }
    TColor Shadow() const { return m_shadow; }
    void SetShadow(TColor Value) { set(m_shadow, Value); }
    TColor Unselected() const { return m_unselected; }
    void SetUnselected(TColor Value) { set(m_unselected, Value); }

private:
    void set(TColor& field, TColor value);

    // Back pointer, not owned. Null is accepted: a change is then stored without a repaint.
    TRzCustomTabControl* m_owner;
    // The initial colours are stored directly, not through set, so constructing the object asks
    // for no repaint.
    TColor m_highlightBar = clHighlight;
    TColor m_shadow = clBtnFace;
    TColor m_unselected = clWindow;
};

// Same pattern as TRzTabColors, with a set of its own because the two classes share no base beyond
// TPersistent.
class TRzTextColors : public TPersistent {
public:
    explicit TRzTextColors(TRzCustomTabControl* Owner) : m_owner(Owner) {}
    void Assign(TPersistent* Source) override;

    TColor DisabledHighlight() const { return m_disabledHighlight; }
    void SetDisabledHighlight(TColor Value) { set(m_disabledHighlight, Value); }
    TColor DisabledShadow() const { return m_disabledShadow; }
    void SetDisabledShadow(TColor Value) { set(m_disabledShadow, Value); }
    TColor Selected() const { return m_selected; }
    void SetSelected(TColor Value) { set(m_selected, Value); }
    TColor Unselected() const { return m_unselected; }
    void SetUnselected(TColor Value) { set(m_unselected, Value); }

private:
    void set(TColor& field, TColor value);

    TRzCustomTabControl* m_owner;
    TColor m_disabledHighlight = clBtnHighlight;
    TColor m_disabledShadow = clBtnShadow;
    TColor m_selected = clBtnText;
    TColor m_unselected = clBtnText;
};
