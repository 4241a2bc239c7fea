/*
 * Keeps the tree of owned components, the links between components that want to hear of each
 * other's end, and the list of components being loaded. A constructor joins the current load, if
 * there is one, and then the owner's list; the destructor undoes both, tells the linked components
 * and frees the owned ones. Notification carries each insertion and removal down the tree.
 * LoadComponents opens a load on this thread, runs the build and then has ComponentLoading::finish
 * call Loaded on what was collected.
 */
#include <platform/vcl/TComponent.h>

#include <platform/vcl/Exception.h>
#include <platform/vcl/SysUtils.h>

#include <algorithm>

// The components of this thread's loads, in the order they were made; the outermost load calls Loaded.
class ComponentLoading {
public:
    static thread_local std::vector<TComponent*>* s_loading;
    // The list whose Loaded calls are under way: components freed meanwhile leave it too.
    static thread_local std::vector<TComponent*>* s_finishing;

    static void join(TComponent* component)
    {
        // Outside a load there is nothing to join. The search stops a second entry when the root
        // of a nested load was itself made during the outer one.
        if (!s_loading || std::find(s_loading->begin(), s_loading->end(), component) != s_loading->end())
            return;
        component->m_state += TComponentState{csLoading, csReading};
        s_loading->push_back(component);
    }
    static void leave(TComponent* component)
    {
        if (s_loading)
            std::erase(*s_loading, component);
        if (s_finishing)
            std::erase(*s_finishing, component);
    }
    static void finish(std::vector<TComponent*>& loaded, bool call_loaded)
    {
        s_finishing = &loaded;
        // Cleared on all of them before the first Loaded, so no Loaded meets a component of this
        // load that still counts as being read.
        for (TComponent* component : loaded)
            component->m_state.Exclude(csReading);
        // Loaded may free components still in the list (leave() takes them out), so the list is consumed from
        // the front rather than iterated.
        while (!loaded.empty()) {
            TComponent* component = loaded.front();
            loaded.erase(loaded.begin());
            if (!call_loaded) {
                component->m_state.Exclude(csLoading);
                continue;
            }
            try {
                component->Loaded();
            } catch (...) {
                // The components still in the list lose csLoading without a call to Loaded.
                finish(loaded, false);
                throw;
            }
        }
        s_finishing = nullptr;
    }
};

thread_local std::vector<TComponent*>* ComponentLoading::s_loading = nullptr;
thread_local std::vector<TComponent*>* ComponentLoading::s_finishing = nullptr;

TComponent::TComponent(TComponent* AOwner)
{
    // Joined before the insertion, so the owner's Notification already sees csLoading. At that
    // point only the TComponent part is built, and a cast to the derived class fails.
    ComponentLoading::join(this);
    if (AOwner)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    // A plain delete skips BeforeDestruction, so the state is set here as well.
    m_state.Include(csDestroying);
    ComponentLoading::leave(this);
    while (!m_freeNotifies.empty()) {
        TComponent* other = m_freeNotifies.back();
        m_freeNotifies.pop_back();
        // Both ends of the link are gone before the call. The loop reads the list afresh each
        // time, because Notification may change it.
        std::erase(other->m_freeNotifies, this);
        other->Notification(this, opRemove);
    }
    DestroyComponents();
    if (m_owner)
        m_owner->RemoveComponent(this);
}

TComponent* TComponent::Components(int index) const
{
    if (index < 0 || index >= ComponentCount())
        throw EListError(Format(u"List index out of bounds (%d)", {index}));
    return m_components[size_t(index)];
}

int TComponent::ComponentIndex() const
{
    if (!m_owner)
        return -1;
    const auto& siblings = m_owner->m_components;
    const auto found = std::find(siblings.begin(), siblings.end(), this);
    return found == siblings.end() ? -1 : int(found - siblings.begin());
}

TComponent* TComponent::FindComponent(const String& name) const
{
    // Unnamed components share the empty name, so it identifies none of them.
    if (name.empty())
        return nullptr;
    for (TComponent* component : m_components) {
        if (SameText(component->m_name, name))
            return component;
    }
    return nullptr;
}

void TComponent::SetName(const String& name)
{
    if (name == m_name)
        return;
    if (m_owner && !name.empty()) {
        TComponent* other = m_owner->FindComponent(name);
        // A change of case alone, such as edit1 to Edit1, finds this component itself and is
        // allowed.
        if (other && other != this)
            throw EComponentError(u"A component named " + name + u" already exists");
    }
    m_name = name;
}

void TComponent::InsertComponent(TComponent* component)
{
    if (component->m_owner)
        component->m_owner->RemoveComponent(component);
    insert(component);
    // The component is in the list by now, so it hears of its own insertion too.
    Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component)
{
    // Sent while the component is still listed and still has its owner, so it and its siblings all
    // hear of the removal.
    Notification(component, opRemove);
    remove(component);
}

void TComponent::insert(TComponent* component)
{
    m_components.push_back(component);
    component->m_owner = this;
}

void TComponent::remove(TComponent* component)
{
    std::erase(m_components, component);
    component->m_owner = nullptr;
}

void TComponent::DestroyComponents()
{
    while (!m_components.empty()) {
        TComponent* component = m_components.back();
        // Taken off the list before Free, so its destructor finds no owner and does not announce
        // the removal again.
        RemoveComponent(component);
        component->Free();
    }
}

void TComponent::FreeNotification(TComponent* component)
{
    if (!component || component == this)
        return;
    // Components of one owner hear of each other through the owner already.
    if (m_owner && component->m_owner == m_owner) {
        m_state.Include(csFreeNotification);
        return;
    }
    if (std::find(m_freeNotifies.begin(), m_freeNotifies.end(), component) == m_freeNotifies.end()) {
        m_freeNotifies.push_back(component);
        // Makes the link two-way. The call comes back here once more, finds the entry just added
        // and stops, so the recursion ends.
        component->FreeNotification(this);
    }
    m_state.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* component)
{
    std::erase(m_freeNotifies, component);
    std::erase(component->m_freeNotifies, this);
}

void TComponent::Destroying()
{
    if (m_state.Contains(csDestroying))
        return;
    // Set before going down, so the owned components find their owner already marked; the test
    // above ends a repeated call.
    m_state.Include(csDestroying);
    for (TComponent* component : m_components)
        component->Destroying();
}

void TComponent::BeforeDestruction()
{
    Destroying();
}

void TComponent::Loaded()
{
    m_state.Exclude(csLoading);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation)
{
    if (Operation == opRemove && AComponent)
        RemoveFreeNotification(AComponent);
    // A component may free others while it hears of one, so the list is walked by index from the end.
    for (size_t i = m_components.size(); i > 0; --i) {
        // With 5 components, if the last one frees three on hearing the news, 2 remain: places 4
        // and 3 are skipped and the walk goes on at 2.
        if (i <= m_components.size())
            m_components[i - 1]->Notification(AComponent, Operation);
    }
}

void TComponent::SetComponentStateItem(TComponentStateItem item, bool on)
{
    if (on)
        m_state.Include(item);
    else
        m_state.Exclude(item);
}

void LoadComponents(TComponent* root, const std::function<void()>& build)
{
    if (ComponentLoading::s_loading) {
        // A nested load adds to the outer list, and its components wait for the outer load to call
        // Loaded.
        ComponentLoading::join(root);
        build();
        return;
    }
    std::vector<TComponent*> loaded;
    ComponentLoading::s_loading = &loaded;
    ComponentLoading::join(root);
    try {
        build();
    } catch (...) {
        ComponentLoading::s_loading = nullptr;
        ComponentLoading::finish(loaded, false);
        throw;
    }
    // Closed before finish, so components that a Loaded makes do not enter this load.
    ComponentLoading::s_loading = nullptr;
    ComponentLoading::finish(loaded, true);
}
