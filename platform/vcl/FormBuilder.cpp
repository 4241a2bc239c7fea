/*
 * Turns a table of rows into the components of a form. Builder goes over the rows three times: it
 * makes, places and fills the components, then sets the properties that refer to other components,
 * then binds events to handlers. m_made links the passes, its entry n holding the component and
 * class of row n. The work on a row runs inside `guarded`, which adds the form, row number and
 * name to a fault that lacks them.
 */
#include <platform/vcl/FormBuilder.h>

#include <platform/vcl/SysUtils.h>
#include <platform/vcl/TComponent.h>
#include <platform/vcl/TWinControl.h>
#include <platform/win32/Text.h>

#include <string>
#include <variant>

TEventTable::TEventTable(const TEventTable* inherited, std::initializer_list<Entry> entries)
    : m_inherited(inherited), m_entries(entries)
{
}

const TEventTable::Entry* TEventTable::Find(const String& name) const
{
    // Goes from the class's own table to the inherited ones and stops at the first match, which is
    // how an own entry hides an inherited one.
    for (const TEventTable* table = this; table; table = table->m_inherited) {
        for (const Entry& entry : table->m_entries) {
            if (SameText(entry.name, name))
                return &entry;
        }
    }
    return nullptr;
}

TClassTable::TClassTable(const TClassTable* below, std::initializer_list<Entry> entries)
    : m_below(below), m_entries(entries)
{
}

const TClassTable::Entry* TClassTable::Find(const String& name) const
{
    // This table is searched before those below it, so an entry here hides one of the same name
    // further down.
    for (const TClassTable* table = this; table; table = table->m_below) {
        for (const Entry& entry : table->m_entries) {
            if (entry.name == name)
                return &entry;
        }
    }
    return nullptr;
}

bool PlaceControl(TComponent& component, TComponent& parent)
{
    auto* control = dynamic_cast<TControl*>(&component);
    auto* container = dynamic_cast<TWinControl*>(&parent);
    // Both types are checked before SetParent, so a refused pair is left as it was; makeRow turns
    // the false into a fault of the row.
    if (!control || !container)
        return false;
    control->SetParent(container);
    return true;
}

TComponent* FindFormComponent(const TPersistent& object, const String& name)
{
    const auto* component = dynamic_cast<const TComponent*>(&object);
    // The owner is taken as the form, since the builder makes its components with the form as
    // owner. An object that is no component, or has no owner, ends in the same error as an unknown
    // name.
    TComponent* form = component ? component->Owner() : nullptr;
    TComponent* found = form ? form->FindComponent(name) : nullptr;
    if (!found)
        throw EComponentError(u"the form has no component " + name);
    return found;
}

namespace {

// A fault of one row: the form, the row's number and name, and what was wrong.
class RowError {
public:
    // Keeps references to the form's name and the row, so it must not outlive them; the builder
    // uses it as a local or a temporary.
    RowError(const String& form, size_t index, const TFormRow& row) : m_form(form), m_index(index), m_row(row) {}

    [[noreturn]] void raise(const String& fault) const
    {
        // Index 2 of form Main with the name Ok reads "Form Main, row 3 (Ok): " and then the
        // fault. A null or empty name is shown as unnamed.
        const String name = m_row.name && *m_row.name ? String(m_row.name) : String(u"unnamed");
        throw EComponentError(u"Form " + m_form + u", row " + ToUtf16(std::to_string(m_index + 1)) + u" (" + name +
                              u"): " + fault);
    }

private:
    const String& m_form;
    size_t m_index;
    const TFormRow& m_row;
};

// `type` points into the class table, whose entries must stay where they are while the form is
// built.
struct Made {
    TComponent* component;
    const TClassTable::Entry* type;
};

class Builder {
public:
    Builder(TComponent& form, const TClassTable& classes, std::span<const TFormRow> rows,
            std::span<const TFormHandler> handlers)
        : m_form(form),
          m_classes(classes),
          m_rows(rows),
          m_handlers(handlers),
          m_formName(rows.empty() || !rows[0].name ? String(u"(no rows)") : String(rows[0].name))
    {
    }

    void build()
    {
        if (m_rows.empty())
            throw EComponentError(u"Form " + m_form.ClassName() + u": no rows");
        m_made.reserve(m_rows.size());
        for (size_t index = 0; index < m_rows.size(); ++index)
            guarded(index, [&] { makeRow(index); });
        // A pass of its own, because a reference may name a component from a later row, which has
        // to exist and have its name by now.
        for (size_t index = 0; index < m_rows.size(); ++index)
            guarded(index, [&] { setProperties(index, true); });
        // Must come before the binding: bindEvents lets the last of two equal names win and marks
        // both as bound, so the check for unbound handlers would not notice the duplicate.
        checkHandlerTable();
        m_bound.assign(m_handlers.size(), false);
        for (size_t index = 0; index < m_rows.size(); ++index)
            guarded(index, [&] { bindEvents(index); });
        for (size_t index = 0; index < m_handlers.size(); ++index) {
            // A handler no row names is a stale entry: the one place that says what is bound would mislead.
            if (!m_bound[index])
                throw EComponentError(u"Form " + m_formName + u": handler " + String(m_handlers[index].name) +
                                      u" is named by no row");
        }
    }

private:
    void checkHandlerTable() const
    {
        for (size_t index = 0; index < m_handlers.size(); ++index) {
            for (size_t other = 0; other < index; ++other) {
                if (String(m_handlers[other].name) == m_handlers[index].name)
                    throw EComponentError(u"Form " + m_formName + u": handler " + String(m_handlers[index].name) +
                                          u" is in the handler table twice");
            }
        }
    }

    // A row's own faults are raised with their context already; anything a setter throws gets it here.
    template<typename Step>
    void guarded(size_t index, const Step& step)
    {
        try {
            step();
        } catch (const EComponentError& error) {
            // The prefix alone decides whether a message already has its context, so the texts
            // raised by this builder have to keep starting with "Form ".
            if (error.Message.rfind(u"Form ", 0) == 0)
                throw;
            RowError(m_formName, index, m_rows[index]).raise(error.Message);
        } catch (const std::exception& error) {
            // Other standard exceptions, EAbort among them, also leave as EComponentError, so a
            // setter cannot end the building silently.
            RowError(m_formName, index, m_rows[index]).raise(ToUtf16(error.what()));
        }
    }

    const TClassTable::Entry& findClass(const RowError& fail, const TFormRow& row) const
    {
        const TClassTable::Entry* type = row.className ? m_classes.Find(row.className) : nullptr;
        if (!type)
            fail.raise(u"no class " + String(row.className ? row.className : u"(none)"));
        return *type;
    }

    TComponent& findParent(const RowError& fail, const TFormRow& row) const
    {
        const String parent = row.parent ? row.parent : u"";
        // The form's name is compared with case here, while the names of the other rows are
        // compared without it below.
        if (parent.empty() || parent == m_formName)
            return m_form;
        // Holds the rows made so far, so a row that names itself or a later row as its parent
        // fails.
        for (const Made& made : m_made) {
            if (made.component != &m_form && SameText(made.component->Name(), parent))
                return *made.component;
        }
        fail.raise(u"no parent " + parent + u" among the rows before it");
    }

    void makeRow(size_t index)
    {
        const TFormRow& row = m_rows[index];
        const RowError fail(m_formName, index, row);
        const TClassTable::Entry& type = findClass(fail, row);
        TComponent* component = nullptr;
        if (index == 0) {
            // The first row describes a form that exists already: its class is checked and its
            // name is set, but no component is made.
            if (row.parent && *row.parent)
                fail.raise(u"the form's own row names a parent");
            if (!type.isInstance(m_form))
                fail.raise(u"the form is not a " + type.name);
            component = &m_form;
            m_made.push_back({component, &type});
            if (row.name)
                component->SetName(row.name);
        } else {
            TComponent& parent = findParent(fail, row);
            component = type.make(&m_form);
            // Recorded before the row is finished, because setProperties at the end of this method
            // reads m_made[index].
            m_made.push_back({component, &type});
            if (row.name)
                component->SetName(row.name);
            // A class without a place function is left unplaced, and its row may name no parent
            // but the form.
            if (!type.place) {
                if (&parent != &m_form)
                    fail.raise(type.name + u" has no place in " + parent.Name());
            } else if (!type.place(*component, parent)) {
                fail.raise(type.name + u" cannot be placed in " + parent.Name());
            }
        }
        placeInParent(fail, row, *component);
        // A row without a member has an empty `assign` and skips this. Otherwise false means that
        // the component or the form has the wrong class for the member.
        if (row.member.assign && !row.member.assign(m_form, component))
            fail.raise(u"the member does not take a " + type.name);
        // The plain values come last, so their setters run on a component that has its name,
        // parent and bounds.
        setProperties(index, false);
    }

    void placeInParent(const RowError& fail, const TFormRow& row, TComponent& component) const
    {
        // This test also protects the code below, which uses `control` without checking it for
        // null.
        const bool needs_control = row.bounds.set || row.layout.hasAlign || row.layout.hasAnchors;
        auto* control = dynamic_cast<TControl*>(&component);
        if (needs_control && !control)
            fail.raise(u"bounds, align or anchors on a component that is not a control");
        if (row.bounds.set) {
            // TFormBounds(8, 16) leaves width and height at -1, so the control goes to 8, 16 and
            // keeps the size it has.
            control->SetBounds(row.bounds.left, row.bounds.top,
                               row.bounds.width < 0 ? control->Width() : row.bounds.width,
                               row.bounds.height < 0 ? control->Height() : row.bounds.height);
        }
        if (row.layout.hasAlign)
            control->SetAlign(row.layout.align);
        if (row.layout.hasAnchors)
            control->SetAnchors(row.layout.anchors);
    }

    const TPropertyTable::Entry& findProperty(const RowError& fail, const TClassTable::Entry& type,
                                              const String& name) const
    {
        const TPropertyTable::Entry* entry = type.properties ? type.properties->Find(name) : nullptr;
        // An entry without a setter counts as missing, since a row could not set it.
        if (!entry || !entry->set)
            fail.raise(type.name + u" has no property " + name);
        return *entry;
    }

    // The caption and the plain values first (`references` false, while the row is made), the references once
    // every row is made.
    void setProperties(size_t index, bool references)
    {
        const TFormRow& row = m_rows[index];
        const RowError fail(m_formName, index, row);
        const Made& made = m_made[index];
        if (!references && row.caption)
            findProperty(fail, *made.type, u"Caption").set(*made.component, String(row.caption));
        for (const TFormProperty& property : row.properties) {
            // Looked up before the reference test, so an unknown name fails in the first pass even
            // when its value is a reference.
            const TPropertyTable::Entry& entry = findProperty(fail, *made.type, property.name);
            if (property.value.reference != references)
                continue;
            try {
                entry.set(*made.component, property.value.value);
            } catch (const std::bad_variant_access&) {
                // The setter asked for the other kind of value: a text given for a number reports
                // "takes no text", a number given for a text reports "takes a text".
                fail.raise(u"property " + String(property.name) + u" takes " +
                           (std::holds_alternative<String>(property.value.value) ? u"no text" : u"a text"));
            }
        }
    }

    void bindEvents(size_t index)
    {
        const TFormRow& row = m_rows[index];
        const RowError fail(m_formName, index, row);
        const Made& made = m_made[index];
        for (const TFormEvent& event : row.events) {
            const TEventTable::Entry* entry = made.type->events ? made.type->events->Find(event.event) : nullptr;
            if (!entry)
                fail.raise(made.type->name + u" has no event " + event.event);
            const TFormHandler* handler = nullptr;
            for (size_t candidate = 0; candidate < m_handlers.size(); ++candidate) {
                // Handler names are compared with case, unlike event names. Several events may
                // name the same handler.
                if (String(m_handlers[candidate].name) == event.handler) {
                    handler = &m_handlers[candidate];
                    m_bound[candidate] = true;
                }
            }
            if (!handler)
                fail.raise(u"no handler " + String(event.handler) + u" in the form's handler table");
            // Two checks follow: the result is empty when the form is not of the handler's class,
            // and the entry's `bind` returns false when the handler's signature is not the
            // event's.
            const std::any bound = handler->bind(m_form);
            if (!bound.has_value())
                fail.raise(u"handler " + String(event.handler) + u" belongs to another form class");
            if (!entry->bind(*made.component, bound))
                fail.raise(u"handler " + String(event.handler) + u" does not fit event " + event.event);
        }
    }

    TComponent& m_form;
    const TClassTable& m_classes;
    std::span<const TFormRow> m_rows;
    std::span<const TFormHandler> m_handlers;
    String m_formName;
    // One per row, in the rows' order (the form first).
    std::vector<Made> m_made;
    // Per handler: whether a row named it.
    std::vector<bool> m_bound;
};

} // namespace

void BuildForm(TComponent& form, const TClassTable& classes, std::span<const TFormRow> rows,
               std::span<const TFormHandler> handlers)
{
    // The builder keeps references and spans to these arguments and lives for this call alone, so
    // the rows and handlers need not last longer.
    Builder(form, classes, rows, handlers).build();
}
