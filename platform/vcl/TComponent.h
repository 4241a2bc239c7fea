// Components: objects with an owner that frees them, a name, a tag, the state of loading and destruction, and
// notifications when components come and go.
//
// Ownership: a component made with an owner is inserted into the owner's list and freed by the owner (last
// made, first freed); freeing it first removes it from the list. Every component of an owner hears of each
// component inserted into or removed from that owner (Notification); components of different owners that
// hold references to each other ask FreeNotification to hear of the other's end.
//
// Loading: the components made inside LoadComponents are in csLoading (and csReading while they are being
// made); once all of them exist each gets Loaded, in the order they were made, the root first.
//
// GUI-thread objects in practice; nothing here locks.
#pragma once

#include <platform/vcl/TPersistent.h>

#include <functional>
#include <vector>

enum TComponentStateItem {
    csLoading,
    csReading,
    csWriting,
    csDestroying,
    // Never set: the program is never designed; the flag is here for the code that tests it.
    csDesigning,
    csAncestor,
    csUpdating,
    csFixups,
    csFreeNotification,
    csInline,
    csDesignInstance,
};
using TComponentState = Set<TComponentStateItem>;

enum TOperation { opInsert, opRemove };

class TOVARI_EXPORT TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    TComponent* Owner() const { return m_owner; }
    const String& Name() const { return m_name; }
    // EComponentError ("A component named <name> already exists") when another component of the owner has
    // the name (compared without case); the empty name is always allowed.
    virtual void SetName(const String& name);
    intptr_t Tag() const { return m_tag; }
    void SetTag(intptr_t tag) { m_tag = tag; }

    int ComponentCount() const { return int(m_components.size()); }
    TComponent* Components(int index) const;
    int ComponentIndex() const;
    // The owned component of that name (without case), or null.
    TComponent* FindComponent(const String& name) const;
    TComponentState ComponentState() const { return m_state; }

    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    // Frees every owned component, the last made first.
    void DestroyComponents();
    // `component` hears of this one's end through Notification(this, opRemove), and this one of its end.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    // csDestroying on this component and the ones it owns.
    void Destroying();
    void BeforeDestruction() override;

protected:
    // Clears csLoading; a class that defers work while loading does it here.
    virtual void Loaded();
    // `component` was inserted into or is being removed from this component's owner (or this component), or a
    // component this one asked for free notification of is ending. The base passes it on to every owned
    // component.
    virtual void Notification(TComponent* AComponent, TOperation Operation);
    TPersistent* GetOwner() const override { return m_owner; }
    void SetComponentStateItem(TComponentStateItem item, bool on);

private:
    friend class ComponentLoading;
    void insert(TComponent* component);
    void remove(TComponent* component);

    TComponent* m_owner = nullptr;
    String m_name;
    intptr_t m_tag = 0;
    TComponentState m_state;
    std::vector<TComponent*> m_components;
    std::vector<TComponent*> m_freeNotifies;
};

// Makes a group of components as a form file would load them: `root` and every component made during `build`
// (on this thread) are in csLoading meanwhile; then each gets Loaded in the order it was made, the root first.
// Calls nest (a frame made while its form loads joins the outer load). An exception from `build` or `Loaded`
// passes through after the loading state has been cleared.
TOVARI_EXPORT void LoadComponents(TComponent* root, const std::function<void()>& build);
