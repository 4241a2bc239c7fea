/*
 * Lets a control follow its action only while the two agree. Each setter first asks its matching
 * test, which compares the control's present value with the action's, so a value set on the
 * control itself stays. The click is matched by the action recorded in OnClick.
 */
#include <platform/vcl/TControlActionLink.h>

#include <platform/vcl/TControl.h>

bool TControlActionLink::IsCaptionLinked()
{
    return TActionLink::IsCaptionLinked() && m_client->Caption() == CustomAction()->Caption();
}

bool TControlActionLink::IsEnabledLinked()
{
    return TActionLink::IsEnabledLinked() && m_client->Enabled() == CustomAction()->Enabled();
}

bool TControlActionLink::IsHintLinked()
{
    return TActionLink::IsHintLinked() && m_client->Hint() == CustomAction()->Hint();
}

bool TControlActionLink::IsVisibleLinked()
{
    return TActionLink::IsVisibleLinked() && m_client->Visible() == CustomAction()->Visible();
}

bool TControlActionLink::IsOnExecuteLinked()
{
    // target() gives null for an empty OnClick or another kind of callable, so the control's own
    // handler counts as not linked.
    const auto* click = m_client->OnClick.target<TActionClick>();
    return Action() && click && click->action == Action();
}

void TControlActionLink::SetCaption(const String& value)
{
    if (IsCaptionLinked())
        m_client->SetCaption(value);
}

void TControlActionLink::SetEnabled(bool value)
{
    if (IsEnabledLinked())
        m_client->SetEnabled(value);
}

void TControlActionLink::SetHint(const String& value)
{
    if (IsHintLinked())
        m_client->SetHint(value);
}

void TControlActionLink::SetVisible(bool value)
{
    if (IsVisibleLinked())
        m_client->SetVisible(value);
}

void TControlActionLink::SetOnExecute(const TNotifyEvent& handler)
{
    // An empty handler empties OnClick and the record in it, so a later handler is no longer taken
    // here.
    if (IsOnExecuteLinked())
        m_client->OnClick = handler ? TNotifyEvent(TActionClick{Action(), handler}) : TNotifyEvent();
}
