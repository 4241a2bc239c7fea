// Forms as data: a form is a table of rows, one per component, read by one builder (BuildForm).
//
// A row gives the component's name, class, parent, bounds, align or anchors, caption, the further properties it
// sets by name, the events it binds to handlers by name, and the member of the form that points at it. The class
// is made by name from a class table: each floor of the GUI lists the classes it owns in a table that chains to
// the table of the floor below (VclClasses here, WidgetClasses, ComponentClasses above). A class's entry says how
// its components are made, where they may be placed, and which properties and events a row may set: the
// properties in a TPropertyTable of its own, apart from the published one, so that the frame controller and the
// streams see no new names. The handlers are the form's member functions, each named once in the form's handler
// table.
//
// Every failure is an EComponentError that names the form, the row (its number, from 1, and its name) and what
// was wrong: an unknown class, parent, property, event or handler, a parent that cannot hold the component, a
// handler whose signature does not fit the event; a handler table that names a handler twice, or one no row
// binds, fails naming the form and the handler. GUI thread only, like the components.
#pragma once

#include <platform/vcl/Exception.h>
#include <platform/vcl/PropertyTable.h>
#include <platform/vcl/TControl.h>

#include <any>
#include <functional>
#include <initializer_list>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

class TComponent;

// The events a row may bind on a class: a name and how a handler is stored into a component's event.
class TOVARI_EXPORT TEventTable {
public:
    struct Entry {
        String name;
        // Stores the handler (a std::function of the event's own type, inside the std::any) into the component's
        // event; false when the handler has another type.
        std::function<bool(TComponent&, const std::any& handler)> bind;
    };
    // `inherited` is the base class's table (null for none) and must outlive this one (tables are statics).
    TEventTable(const TEventTable* inherited, std::initializer_list<Entry> entries);
    // Names compare without case; a class's own entry hides an inherited one of the same name.
    const Entry* Find(const String& name) const;

private:
    const TEventTable* m_inherited;
    std::vector<Entry> m_entries;
};

// An event that is a public std::function field of the class (OnClick).
template<typename Class, typename Event>
TEventTable::Entry EventField(const char16_t* name, Event Class::*field)
{
    return {name, [field](TComponent& component, const std::any& handler) {
                const Event* event = std::any_cast<Event>(&handler);
                if (event)
                    static_cast<Class&>(component).*field = *event;
                return event != nullptr;
            }};
}

// An event the class sets through a setter (TTimer's OnTimer).
template<typename Class, typename Event>
TEventTable::Entry EventSetter(const char16_t* name, void (Class::*set)(Event))
{
    using Stored = std::remove_cvref_t<Event>;
    return {name, [set](TComponent& component, const std::any& handler) {
                const Stored* event = std::any_cast<Stored>(&handler);
                if (event)
                    (static_cast<Class&>(component).*set)(*event);
                return event != nullptr;
            }};
}

// Reading a property value into the type a setter takes: booleans and enumerations from the ordinal, sets from
// their bits, text as it is. A value of the other kind raises std::bad_variant_access, which the builder reports
// with its row.
template<typename T>
struct FormValueOf {
    static T from(const TPropValue& value)
    {
        if constexpr (std::is_same_v<T, String>)
            return std::get<String>(value);
        else if constexpr (std::is_same_v<T, bool>)
            return std::get<int64_t>(value) != 0;
        else
            return static_cast<T>(std::get<int64_t>(value));
    }
};

template<typename Enum>
struct FormValueOf<Set<Enum>> {
    static Set<Enum> from(const TPropValue& value)
    {
        const auto bits = uint64_t(std::get<int64_t>(value));
        Set<Enum> set;
        for (unsigned bit = 0; bit < 64; ++bit) {
            if (bits & (uint64_t{1} << bit))
                set.Include(static_cast<Enum>(bit));
        }
        return set;
    }
};

// A property a row sets through the class's setter; it is never read back.
template<typename Class, typename T>
TPropertyTable::Entry FormProperty(const char16_t* name, void (Class::*set)(T))
{
    return {name, nullptr, [set](TPersistent& object, const TPropValue& value) {
                (static_cast<Class&>(object).*set)(FormValueOf<std::remove_cvref_t<T>>::from(value));
            }};
}

// A property of an object the class holds ("Font.Color": the class's Font(), then the font's SetColor).
template<typename Class, typename Getter, typename Part, typename T>
TPropertyTable::Entry FormPartProperty(const char16_t* name, Getter get, void (Part::*set)(T))
{
    return {name, nullptr, [get, set](TPersistent& object, const TPropValue& value) {
                (((static_cast<Class&>(object).*get)())->*set)(FormValueOf<std::remove_cvref_t<T>>::from(value));
            }};
}

// The component of the form (the owner of `object`) that a reference property names; EComponentError when the
// form has none of that name and class `T`.
TOVARI_EXPORT TComponent* FindFormComponent(const TPersistent& object, const String& name);
template<typename T>
T* ReferencedComponent(const TPersistent& object, const TPropValue& value)
{
    const String& name = std::get<String>(value);
    T* component = dynamic_cast<T*>(FindFormComponent(object, name));
    if (!component)
        throw EComponentError(u"component " + name + u" is not of the class the property takes");
    return component;
}

// A property whose value names another component of the form (PopupMenu, ActivePage); rows give it with Ref.
template<typename Class, typename T>
TPropertyTable::Entry FormReference(const char16_t* name, void (Class::*set)(T*))
{
    return {name, nullptr, [set](TPersistent& object, const TPropValue& value) {
                (static_cast<Class&>(object).*set)(ReferencedComponent<T>(object, value));
            }};
}

// The classes a form may name: each class's name, how it is made, where it goes and what a row may set on it.
class TOVARI_EXPORT TClassTable {
public:
    struct Entry {
        String name;
        // A new component of the class owned by `owner` (New<T>).
        std::function<TComponent*(TComponent* owner)> make;
        // Whether a component is of the class (or derives from it); the form's own row checks the form with it.
        std::function<bool(const TComponent&)> isInstance;
        // Puts the component into the one its row names as parent; false when that one cannot hold it. Null for
        // classes without a place (timers, menus): their rows name no parent.
        std::function<bool(TComponent& component, TComponent& parent)> place;
        // What a row may set and bind; both must outlive the table (statics).
        const TPropertyTable* properties = nullptr;
        const TEventTable* events = nullptr;
    };
    // `below` is the table of the floor below (null for none) and must outlive this one.
    TClassTable(const TClassTable* below, std::initializer_list<Entry> entries);
    // The class of that exact name (with case) in this table or below; null when there is none.
    const Entry* Find(const String& name) const;

private:
    const TClassTable* m_below;
    std::vector<Entry> m_entries;
};

// A control goes into a windowed control (SetParent).
TOVARI_EXPORT bool PlaceControl(TComponent& component, TComponent& parent);

// The entry of class T: made with New<T>(owner); controls are placed with PlaceControl unless `place` says
// otherwise, other components have no place.
template<typename T>
TClassTable::Entry ComponentClass(const char16_t* name, const TPropertyTable* properties, const TEventTable* events,
                                  std::function<bool(TComponent&, TComponent&)> place = nullptr)
{
    if (!place && std::is_base_of_v<TControl, T>)
        place = PlaceControl;
    return {name,
            [](TComponent* owner) -> TComponent* { return New<T>(owner); },
            [](const TComponent& component) { return dynamic_cast<const T*>(&component) != nullptr; },
            std::move(place),
            properties,
            events};
}

// A property value in a row: an ordinal (number, colour, boolean, enumeration, a set as its bits) or a text; Ref
// makes one that names another component of the form, set once every row is built.
struct TOVARI_EXPORT TFormValue {
    TFormValue(bool value) : value(int64_t{value}) {}
    TFormValue(int value) : value(int64_t{value}) {}
    TFormValue(int64_t value) : value(value) {}
    template<typename Enum, typename = std::enable_if_t<std::is_enum_v<Enum>>>
    TFormValue(Enum value) : value(int64_t(value))
    {
    }
    template<typename Enum>
    TFormValue(Set<Enum> value) : value(int64_t(value.Bits()))
    {
    }
    TFormValue(const char16_t* text) : value(String(text)) {}

    TPropValue value;
    bool reference = false;
};

inline TFormValue Ref(const char16_t* name)
{
    TFormValue value(name);
    value.reference = true;
    return value;
}

struct TFormProperty {
    const char16_t* name;
    TFormValue value;
};

struct TFormEvent {
    const char16_t* event;
    const char16_t* handler;
};

// Left, top, width and height in the parent's client area; a negative width or height keeps the class's own.
struct TFormBounds {
    TFormBounds() = default;
    TFormBounds(int left, int top, int width = -1, int height = -1)
        : set(true), left(left), top(top), width(width), height(height)
    {
    }
    bool set = false;
    int left = 0;
    int top = 0;
    int width = -1;
    int height = -1;
};

// A control's align or its anchors (a control that aligns does not need anchors); none leaves both as they are.
struct TFormLayout {
    TFormLayout() = default;
    TFormLayout(TAlign align) : hasAlign(true), align(align) {}
    TFormLayout(TAnchors anchors) : hasAnchors(true), anchors(anchors) {}
    bool hasAlign = false;
    TAlign align = alNone;
    bool hasAnchors = false;
    TAnchors anchors;
};

// The member of form class Form that keeps the component of a row: `&Form::member`. The builder fills it once
// the component is made; a component of another class than the member's is an error.
struct TFormMember {
    TFormMember() = default;
    template<typename Form, typename T>
    TFormMember(T* Form::*member)
        : assign([member](TComponent& form, TComponent* component) {
              T* typed = dynamic_cast<T*>(component);
              Form* owner = dynamic_cast<Form*>(&form);
              if (!typed || !owner)
                  return false;
              owner->*member = typed;
              return true;
          })
    {
    }
    std::function<bool(TComponent& form, TComponent* component)> assign;
};

// One component. The first row of a form is the form itself: its class (TForm) is checked, not made, and its
// parent is empty. Every other row's parent is the name of an earlier row; empty means the form (and is the only
// parent a component without a place may name). Properties are set in their order after name, place, bounds,
// layout and caption; references and events are set once every row is built, when every member is filled, so a
// handler never runs on a half-built form.
struct TFormRow {
    TFormMember member;
    const char16_t* name;
    const char16_t* className;
    const char16_t* parent = u"";
    TFormBounds bounds = {};
    TFormLayout layout = {};
    // Null leaves the caption as the class makes it.
    const char16_t* caption = nullptr;
    std::vector<TFormProperty> properties = {};
    std::vector<TFormEvent> events = {};
};

// A handler a row may name: the form's member function, bound to the form being built.
struct TFormHandler {
    const char16_t* name;
    // The handler as a std::function of the member function's signature inside a std::any; empty when the form
    // is not of the member function's class.
    std::function<std::any(TComponent& form)> bind;
};

template<typename Form, typename... Args>
std::function<std::any(TComponent&)> Handler(void (Form::*method)(Args...))
{
    return [method](TComponent& form) -> std::any {
        Form* self = dynamic_cast<Form*>(&form);
        if (!self)
            return {};
        return std::function<void(Args...)>(
            [self, method](Args... args) { (self->*method)(std::forward<Args>(args)...); });
    };
}

// Makes the components of `rows` owned by `form`, with the classes of `classes` and the handlers of `handlers`.
// Call it inside LoadComponents (a form's constructor does). EComponentError names the form, the row and the
// fault (see above); the components made before the fault stay owned by the form and go with it.
TOVARI_EXPORT void BuildForm(TComponent& form, const TClassTable& classes, std::span<const TFormRow> rows,
                             std::span<const TFormHandler> handlers);
