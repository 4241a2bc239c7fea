#include <platform/vcl/TBasicAction.h>

#include <algorithm>

TBasicAction::~TBasicAction()
{
    while (!m_clients.empty())
        m_clients.back()->SetAction(nullptr);
}

void TBasicAction::SetOnExecute(const TNotifyEvent& handler)
{
    for (TBasicActionLink* link : std::vector<TBasicActionLink*>(m_clients))
        link->SetOnExecute(handler);
    m_onExecute = handler;
    Change();
}

bool TBasicAction::Execute()
{
    if (!m_onExecute)
        return false;
    // A copy: the command may replace itself or free the action.
    const TNotifyEvent handler = m_onExecute;
    handler(this);
    return true;
}

void TBasicAction::RegisterChanges(TBasicActionLink* link)
{
    if (std::find(m_clients.begin(), m_clients.end(), link) == m_clients.end())
        m_clients.push_back(link);
}

void TBasicAction::UnRegisterChanges(TBasicActionLink* link)
{
    std::erase(m_clients, link);
}

void TBasicAction::Change()
{
    // A client may drop its link while it hears of the change.
    for (TBasicActionLink* link : std::vector<TBasicActionLink*>(m_clients)) {
        if (std::find(m_clients.begin(), m_clients.end(), link) != m_clients.end())
            link->Change();
    }
}

TBasicActionLink::~TBasicActionLink()
{
    *m_alive = false;
    if (m_action)
        m_action->UnRegisterChanges(this);
}

void TBasicActionLink::SetAction(TBasicAction* action)
{
    if (action == m_action)
        return;
    if (m_action)
        m_action->UnRegisterChanges(this);
    m_action = action;
    if (m_action)
        m_action->RegisterChanges(this);
}

bool TBasicActionLink::Execute(TComponent* component)
{
    TBasicAction* action = m_action;
    if (!action)
        return false;
    // The command may free the action (which then leaves this link) or the client with this link.
    const std::shared_ptr<bool> alive = m_alive;
    auto finish = [&] {
        if (*alive && m_action == action)
            action->SetActionComponent(nullptr);
    };
    action->SetActionComponent(component);
    try {
        const bool done = action->Execute();
        finish();
        return done;
    } catch (...) {
        finish();
        throw;
    }
}

void TBasicActionLink::Change()
{
    if (OnChange)
        OnChange(m_action);
}
