// Actions with the state their clients show: caption, checked, enabled, hint, image index and visible. Each
// change goes to every link that carries that value to its client (TActionLink), then every link hears that
// the action changed.
#pragma once

#include <platform/vcl/TBasicAction.h>

class TOVARI_EXPORT TCustomAction : public TBasicAction {
public:
    using TBasicAction::TBasicAction;

    const String& Caption() const { return m_caption; }
    void SetCaption(const String& value);
    bool Checked() const { return m_checked; }
    void SetChecked(bool value);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool value);
    const String& Hint() const { return m_hint; }
    void SetHint(const String& value);
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int value);
    bool Visible() const { return m_visible; }
    void SetVisible(bool value);

    // A disabled action does not run.
    bool Execute() override;

private:
    template<typename T, typename Tell>
    void setValue(T& field, const T& value, Tell tell);

    String m_caption;
    bool m_checked = false;
    bool m_enabled = true;
    String m_hint;
    int m_imageIndex = -1;
    bool m_visible = true;
};

// A link that carries a TCustomAction's state to its client. The IsXLinked tests say whether the client's
// value follows the action's (here: whenever the action is a TCustomAction); SetX is called with the action's
// new value before the action stores it, and a client class writes it where it is linked.
class TOVARI_EXPORT TActionLink : public TBasicActionLink {
public:
    virtual bool IsCaptionLinked();
    virtual bool IsCheckedLinked();
    virtual bool IsEnabledLinked();
    virtual bool IsHintLinked();
    virtual bool IsImageIndexLinked();
    virtual bool IsVisibleLinked();

    virtual void SetCaption(const String&) {}
    virtual void SetChecked(bool) {}
    virtual void SetEnabled(bool) {}
    virtual void SetHint(const String&) {}
    virtual void SetImageIndex(int) {}
    virtual void SetVisible(bool) {}

protected:
    // The action as a TCustomAction, or null.
    TCustomAction* CustomAction() const;
};
