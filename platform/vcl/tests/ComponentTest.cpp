// Components: ownership, names, free notifications, the loading protocol and properties by name.
#include <platform/vcl/Exception.h>
#include <platform/vcl/TComponent.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what it hears and keeps a reference that it clears when the referenced component goes.
class TWatcher : public TComponent {
public:
    using TComponent::TComponent;
    // A plain pointer that owns nothing. Notification sets it back to nullptr when the component
    // it points to is removed.
    TComponent* Watched = nullptr;
    // Belongs to the test and must outlive the watcher's loading. While it is null, Loaded records
    // nothing.
    std::vector<std::string>* Journal = nullptr;
    bool SawLoadingInSetter = false;

    // FreeNotification asks value to report its end to this watcher, which matters when the two
    // have different owners. A subscription to an earlier value stays in place; the comparison
    // with Watched in Notification then ignores that component's removal.
    void SetWatched(TComponent* value)
    {
        Watched = value;
        if (value)
            value->FreeNotification(this);
        // The state is sampled during the call, because csLoading is gone again by the time a test
        // can look.
        SawLoadingInSetter = ComponentState().Contains(csLoading);
    }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        TComponent::Notification(AComponent, Operation);
        // Removals of unrelated components can arrive here too, so the component is compared as
        // well as the operation.
        if (Operation == opRemove && AComponent == Watched)
            Watched = nullptr;
    }
    void Loaded() override
    {
        TComponent::Loaded();
        // Each UTF-16 unit is narrowed to one char, which is enough for the ASCII names used in
        // these tests.
        if (Journal)
            Journal->push_back("Loaded " + std::string(Name().begin(), Name().end()));
    }
};

// Writes its journal entry from the destructor, so the order of the entries is the order of
// destruction. The journal is held by reference and has to outlive the probe.
class TDestructionProbe : public TComponent {
public:
    TDestructionProbe(TComponent* owner, std::vector<std::string>& journal, std::string name)
        : TComponent(owner), m_journal(journal), m_name(std::move(name))
    {
    }
    ~TDestructionProbe() override { m_journal.push_back("destroyed " + m_name); }

private:
    std::vector<std::string>& m_journal;
    std::string m_name;
};

// The list starts as a, b, c. Taking b out by hand leaves a and c, and the owner then works from
// the end: c goes before a.
TEST(Component, OwnerFreesWhatItOwnsLastMadeFirst)
{
    std::vector<std::string> journal;
    auto* owner = New<TComponent>(nullptr);
    New<TDestructionProbe>(owner, journal, "a");
    auto* b = New<TDestructionProbe>(owner, journal, "b");
    New<TDestructionProbe>(owner, journal, "c");
    EXPECT_EQ(owner->ComponentCount(), 3);
    EXPECT_EQ(b->Owner(), owner);
    EXPECT_EQ(b->ComponentIndex(), 1);

    // If b stayed in the list after this, the owner's own Free below would destroy it a second
    // time.
    b->Free();
    EXPECT_EQ(owner->ComponentCount(), 2) << "a freed component leaves its owner's list";
    owner->Free();
    EXPECT_EQ(journal, (std::vector<std::string>{"destroyed b", "destroyed c", "destroyed a"}));
}

TEST(Component, NamesAreFoundWithoutCaseAndMustBeUnique)
{
    auto* owner = New<TComponent>(nullptr);
    auto* button = New<TComponent>(owner);
    button->SetName(u"btnOk");
    EXPECT_EQ(owner->FindComponent(u"BTNOK"), button);
    EXPECT_EQ(owner->FindComponent(u"missing"), nullptr);
    EXPECT_EQ(owner->FindComponent(u""), nullptr);
    auto* other = New<TComponent>(owner);
    // The uniqueness check ignores case just as FindComponent does, so BtnOk collides with btnOk
    // under the same owner. The refused name is not stored: Name stays empty.
    EXPECT_THROW(other->SetName(u"BtnOk"), EComponentError);
    EXPECT_TRUE(other->Name().empty());
    // Two components are owned, at indexes 0 and 1, so 2 is the first index past the end.
    EXPECT_THROW(owner->Components(2), EListError);
    owner->Free();
}

TEST(Component, AFreedComponentIsClearedFromEverySubscriber)
{
    // One watcher shares the owner of what it watches, the other lives under another owner.
    auto* form = New<TComponent>(nullptr);
    // The stranger is not in the list of the form that owns the watched component, so it depends
    // on its FreeNotification subscription to hear of the removal.
    auto* other_form = New<TComponent>(nullptr);
    auto* watched = New<TComponent>(form);
    auto* sibling = New<TWatcher>(form);
    auto* stranger = New<TWatcher>(other_form);
    sibling->SetWatched(watched);
    stranger->SetWatched(watched);

    watched->Free();
    EXPECT_EQ(sibling->Watched, nullptr);
    EXPECT_EQ(stranger->Watched, nullptr);

    // The other way round: the subscriber ends first, and the watched one must not call it later.
    auto* second = New<TComponent>(form);
    stranger->SetWatched(second);
    // This frees the stranger too, which must withdraw its subscription to second. Otherwise the
    // next line would call Notification on a destroyed object.
    other_form->Free();
    second->Free();
    form->Free();
}

TEST(Component, DestroyingMarksOwnedComponentsBeforeAnyDestructorRuns)
{
    // The destructor follows both pointers unchecked, so they must be set before the owner is
    // freed.
    struct TProbe : TComponent {
        using TComponent::TComponent;
        bool* sawDestroying = nullptr;
        TComponent* sibling = nullptr;
        ~TProbe() override { *sawDestroying = sibling->ComponentState().Contains(csDestroying); }
    };
    bool saw = false;
    auto* owner = New<TComponent>(nullptr);
    // The order of creation matters: first is made before the probe and so is freed after it,
    // which keeps it alive while the probe's destructor reads its state. Finding csDestroying
    // there shows that the mark was set in a pass before the first destructor.
    auto* first = New<TComponent>(owner);
    auto* probe = New<TProbe>(owner);
    probe->sawDestroying = &saw;
    probe->sibling = first;
    owner->Free();
    EXPECT_TRUE(saw);
}

TEST(Component, LoadingSetsTheStateAndCallsLoadedInCreationOrder)
{
    std::vector<std::string> journal;
    // The root passed to LoadComponents takes part in the protocol itself: its Loaded is the first
    // entry, ahead of those it owns.
    auto* form = New<TWatcher>(nullptr);
    form->Journal = &journal;
    form->SetName(u"form");
    TWatcher* second = nullptr;
    LoadComponents(form, [&] {
        auto* first = New<TWatcher>(form);
        first->Journal = &journal;
        first->SetName(u"first");
        // The state is already there inside the callback, right after construction, without the
        // component having to ask for it.
        EXPECT_TRUE(first->ComponentState().Contains(csReading));
        second = New<TWatcher>(form);
        second->Journal = &journal;
        second->SetName(u"second");
        second->SetWatched(first);
        // A component made and freed while loading gets no Loaded.
        New<TWatcher>(form)->Free();
    });
    EXPECT_TRUE(second->SawLoadingInSetter);
    EXPECT_EQ(journal, (std::vector<std::string>{"Loaded form", "Loaded first", "Loaded second"}));
    EXPECT_FALSE(second->ComponentState().Contains(csLoading));
    EXPECT_FALSE(second->ComponentState().Contains(csReading));
    EXPECT_FALSE(New<TWatcher>(form)->ComponentState().Contains(csLoading)) << "only inside the load";
    form->Free();
}

TEST(Component, AFailedLoadLeavesNoComponentLoading)
{
    auto* form = New<TComponent>(nullptr);
    // Declared outside the callback so that the component can still be examined after the
    // exception. It stays owned by the form and is freed with it.
    TComponent* made = nullptr;
    EXPECT_THROW(LoadComponents(form,
                                [&] {
                                    made = New<TComponent>(form);
                                    throw EInvalidOperation(u"bad form");
                                }),
                 EInvalidOperation);
    EXPECT_FALSE(made->ComponentState().Contains(csLoading));
    EXPECT_FALSE(form->ComponentState().Contains(csLoading));
    // A component made after the failure shows that the load itself was ended, and not just the
    // flags of those already made cleared.
    EXPECT_FALSE(New<TComponent>(form)->ComponentState().Contains(csLoading));
    form->Free();
}

// Publishes Color for reading and writing. Transparent is a plain field at this level and gets its
// published name in the derived class.
class TFramed : public TComponent {
public:
    using TComponent::TComponent;
    int64_t Color = 0;
    bool Transparent = false;
    const TPropertyTable* PublishedProperties() const override
    {
        // Built once, on the first call, and shared by all instances. That is why the accessors
        // take the object as a parameter. The null first argument means there is no inherited
        // table to search.
        static const TPropertyTable table(
            nullptr,
            {
                {u"Color", [](const TPersistent& o) -> TPropValue { return static_cast<const TFramed&>(o).Color; },
                 [](TPersistent& o, const TPropValue& v) { static_cast<TFramed&>(o).Color = std::get<int64_t>(v); }},
            });
        return &table;
    }
};

class TFramedLabel : public TFramed {
public:
    using TFramed::TFramed;
    const TPropertyTable* PublishedProperties() const override
    {
        // The base's table is passed as the parent, which is how Color is found on a label. The
        // call must stay qualified: a virtual call would enter this function again while its own
        // static is being initialised.
        static const TPropertyTable table(TFramed::PublishedProperties(),
                                          {
                                              {u"Transparent",
                                               [](const TPersistent& o) -> TPropValue {
                                                   // The bool is widened to int64_t, the alternative
                                                   // that the test takes out of the value. The null
                                                   // setter after it makes the property read-only.
                                                   return int64_t{static_cast<const TFramedLabel&>(o).Transparent};
                                               },
                                               nullptr},
                                          });
        return &table;
    }
};

TEST(PropertyTable, ReadsAndWritesByNameThroughTheClassChain)
{
    auto* label = New<TFramedLabel>(nullptr);
    EXPECT_TRUE(IsPublishedProp(*label, u"color")) << "inherited, found without case";
    // The value has to be an int64_t, since the setter uses std::get<int64_t>, which throws for
    // another alternative.
    EXPECT_TRUE(SetPropValue(*label, u"Color", int64_t{0xFF}));
    EXPECT_EQ(label->Color, 0xFF);
    EXPECT_EQ(std::get<int64_t>(*GetPropValue(*label, u"Transparent")), 0);
    EXPECT_FALSE(SetPropValue(*label, u"Transparent", int64_t{1})) << "read-only";
    // An unknown name gives false here and an empty optional below, not an exception.
    EXPECT_FALSE(IsPublishedProp(*label, u"FrameControllerNotifications"));
    EXPECT_FALSE(GetPropValue(*label, u"FrameControllerNotifications").has_value());
    auto* plain = New<TComponent>(nullptr);
    EXPECT_FALSE(IsPublishedProp(*plain, u"Color"));
    plain->Free();
    label->Free();
}

TEST(Persistent, AssignWithoutAKnownKindRaises)
{
    auto* a = New<TFramed>(nullptr);
    auto* b = New<TComponent>(nullptr);
    // A try block instead of EXPECT_THROW, because the text is checked too. It names the classes
    // bare, without the unnamed namespace around TFramed.
    try {
        b->Assign(a);
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot assign a TFramed to a TComponent");
    }
    try {
        // A null source takes the same path and is reported as nil instead of being asked for its
        // class name.
        b->Assign(nullptr);
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot assign a nil to a TComponent");
    }
    a->Free();
    b->Free();
}

} // namespace
