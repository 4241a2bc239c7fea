/*
 * Passes an action's new value to its links, then stores it and calls Change. The setters share
 * setValue and differ in the field and the link method they name. The link tests here ask only
 * whether the action is a TCustomAction; overrides can narrow that.
 */
#include <platform/vcl/TCustomAction.h>

#include <vector>

// Each link that carries values to its client gets the new one before the action stores it; the list is
// copied since a client may drop its link meanwhile.
template<typename T, typename Tell>
void TCustomAction::setValue(T& field, const T& value, Tell tell)
{
    if (value == field)
        return;
    for (TBasicActionLink* link : std::vector<TBasicActionLink*>(Clients())) {
        if (auto* action_link = dynamic_cast<TActionLink*>(link))
            tell(*action_link, value);
    }
    // Stored after the links are told, as a link may compare its client with the old value: from
    // "Open" to "Save", a control showing "Open" takes "Save" and one showing "Load" keeps it.
    // Stored first, the "Open" control would no longer match.
    field = value;
    Change();
}

void TCustomAction::SetCaption(const String& value)
{
    setValue(m_caption, value, [](TActionLink& link, const String& v) { link.SetCaption(v); });
}

void TCustomAction::SetChecked(bool value)
{
    setValue(m_checked, value, [](TActionLink& link, bool v) { link.SetChecked(v); });
}

void TCustomAction::SetEnabled(bool value)
{
    setValue(m_enabled, value, [](TActionLink& link, bool v) { link.SetEnabled(v); });
}

void TCustomAction::SetHint(const String& value)
{
    setValue(m_hint, value, [](TActionLink& link, const String& v) { link.SetHint(v); });
}

void TCustomAction::SetImageIndex(int value)
{
    setValue(m_imageIndex, value, [](TActionLink& link, int v) { link.SetImageIndex(v); });
}

void TCustomAction::SetVisible(bool value)
{
    setValue(m_visible, value, [](TActionLink& link, bool v) { link.SetVisible(v); });
}

bool TCustomAction::Execute()
{
    // A disabled action returns false without reaching the base's Execute.
    return m_enabled && TBasicAction::Execute();
}

TCustomAction* TActionLink::CustomAction() const
{
    return dynamic_cast<TCustomAction*>(Action());
}

bool TActionLink::IsCaptionLinked()
{
    // True also promises that CustomAction() is not null, which overrides rely on before reading
    // the action's value.
    return CustomAction() != nullptr;
}

bool TActionLink::IsCheckedLinked()
{
    return CustomAction() != nullptr;
}

bool TActionLink::IsEnabledLinked()
{
    return CustomAction() != nullptr;
}

bool TActionLink::IsHintLinked()
{
    return CustomAction() != nullptr;
}

bool TActionLink::IsImageIndexLinked()
{
    return CustomAction() != nullptr;
}

bool TActionLink::IsVisibleLinked()
{
    return CustomAction() != nullptr;
}
