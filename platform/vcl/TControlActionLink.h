// The link of a control to its action (TControl::SetAction): the control's caption, enabled, hint, visible
// and click follow the action's while they equal them.
#pragma once

#include <platform/vcl/TCustomAction.h>

class TControl;

// What a control's OnClick holds when it came from an action: the action's command, and which action it came
// from, so that a click can tell its own handler from the action's (the action is never reached through it).
struct TActionClick {
    const TBasicAction* action;
    TNotifyEvent execute;
    void operator()(TObject* Sender) const
    {
        if (execute)
            execute(Sender);
    }
};

class TOVARI_EXPORT TControlActionLink : public TActionLink {
public:
    // `client` is not owned; it owns the link.
    explicit TControlActionLink(TControl* client) : m_client(client) {}

    bool IsCaptionLinked() override;
    bool IsEnabledLinked() override;
    bool IsHintLinked() override;
    bool IsVisibleLinked() override;
    // The client's OnClick is the one this link's action gave it.
    bool IsOnExecuteLinked() override;

    void SetCaption(const String& value) override;
    void SetEnabled(bool value) override;
    void SetHint(const String& value) override;
    void SetVisible(bool value) override;
    void SetOnExecute(const TNotifyEvent& handler) override;

protected:
    TControl* Client() const { return m_client; }

private:
    TControl* m_client;
};
