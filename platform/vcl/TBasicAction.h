// Actions: a command (OnExecute) that controls link to, taking their caption, state and click from it.
// TBasicAction holds the command and its links; TBasicActionLink is one client's link, which hears of every
// change of the action (OnChange) and runs it for the client.
//
// Links and actions end in either order: a freed action leaves its links without an action, a freed link
// leaves its action. GUI-thread objects; nothing here locks.
#pragma once

#include <platform/vcl/TComponent.h>

#include <memory>
#include <vector>

class TBasicActionLink;

class TOVARI_EXPORT TBasicAction : public TComponent {
public:
    explicit TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}
    ~TBasicAction() override;

    const TNotifyEvent& OnExecute() const { return m_onExecute; }
    // Each link that carries the handler to its client (IsOnExecuteLinked) gets the new one first.
    void SetOnExecute(const TNotifyEvent& handler);
    // The component the action runs for while it runs through a link; null otherwise.
    TComponent* ActionComponent() const { return m_actionComponent; }
    void SetActionComponent(TComponent* component) { m_actionComponent = component; }

    // Runs OnExecute with the action as the sender; false when there is none.
    virtual bool Execute();

    // Links are not owned; a link registers itself when given the action.
    void RegisterChanges(TBasicActionLink* link);
    void UnRegisterChanges(TBasicActionLink* link);

protected:
    // Every link hears of a change (TBasicActionLink::Change).
    void Change();
    const std::vector<TBasicActionLink*>& Clients() const { return m_clients; }

private:
    TNotifyEvent m_onExecute;
    TComponent* m_actionComponent = nullptr;
    std::vector<TBasicActionLink*> m_clients;
};

class TOVARI_EXPORT TBasicActionLink : public TObject {
public:
    TBasicActionLink() = default;
    ~TBasicActionLink() override;

    TBasicAction* Action() const { return m_action; }
    // Leaves the old action (if any) and registers with the new one (null: none).
    virtual void SetAction(TBasicAction* action);
    // Runs the action for `component` (its ActionComponent meanwhile); false without an action.
    virtual bool Execute(TComponent* component = nullptr);
    // Whether the client's click is the action's command.
    virtual bool IsOnExecuteLinked() { return true; }
    // The action's command changes: the client takes the new one where it is linked.
    virtual void SetOnExecute(const TNotifyEvent&) {}

    // Hears each change of the action, with the action as the sender.
    TNotifyEvent OnChange;

protected:
    friend class TBasicAction;
    virtual void Change();

private:
    TBasicAction* m_action = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
