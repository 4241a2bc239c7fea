/*
 * Stores colours and keeps the owning control's tabs in step: a setter goes through set, which
 * ignores an equal value, stores a new one and invalidates the owner's tabs. Assign uses those
 * same setters.
 */
#include <gui/widgets/TRzTabColors.h>

#include <gui/widgets/TRzCustomTabControl.h>

namespace {

void repaintOwner(TRzCustomTabControl* owner)
{
    if (owner)
        owner->InvalidateTabs();
}

} // namespace

void TRzTabColors::set(TColor& field, TColor value)
{
    if (field == value)
        return;
    field = value;
    repaintOwner(m_owner);
}

void TRzTabColors::Assign(TPersistent* Source)
{
    // A null source or one of another class gives null here and is left to TPersistent::Assign.
    auto* other = dynamic_cast<TRzTabColors*>(Source);
    if (!other) {
        TPersistent::Assign(Source);
        return;
    }
    SetHighlightBar(other->m_highlightBar);
    SetShadow(other->m_shadow);
    SetUnselected(other->m_unselected);
}

void TRzTextColors::set(TColor& field, TColor value)
{
    if (field == value)
        return;
    field = value;
    repaintOwner(m_owner);
}

void TRzTextColors::Assign(TPersistent* Source)
{
    auto* other = dynamic_cast<TRzTextColors*>(Source);
    if (!other) {
        TPersistent::Assign(Source);
        return;
    }
    SetDisabledHighlight(other->m_disabledHighlight);
    SetDisabledShadow(other->m_disabledShadow);
    SetSelected(other->m_selected);
    SetUnselected(other->m_unselected);
}
