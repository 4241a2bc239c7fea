/*
 * Finds a published property by name and runs the getter, setter or stored test kept in its entry.
 * The free functions ask the object for its table through PublishedProperties and let Find walk
 * from there towards the base classes. An object without a table, an unknown name and a missing
 * accessor are all reported through the return value. Entry pointers point into the tables
 * themselves, so they last only as long as those do.
 */
#include <platform/vcl/PropertyTable.h>

#include <platform/vcl/SysUtils.h>
#include <platform/vcl/TPersistent.h>

#include <algorithm>

TPropertyTable::TPropertyTable(const TPropertyTable* inherited, std::initializer_list<Entry> entries)
    : m_inherited(inherited), m_entries(entries)
{
}

const TPropertyTable::Entry* TPropertyTable::Find(const String& name) const
{
    // Derived tables come first, so the nearest entry wins.
    for (const TPropertyTable* table = this; table; table = table->m_inherited) {
        for (const Entry& entry : table->m_entries) {
            if (SameText(entry.name, name))
                return &entry;
        }
    }
    return nullptr;
}

std::vector<const TPropertyTable::Entry*> TPropertyTable::Entries() const
{
    std::vector<const Entry*> entries = m_inherited ? m_inherited->Entries() : std::vector<const Entry*>{};
    for (const Entry& entry : m_entries) {
        // An overriding entry takes the inherited one's place, so the order holds: base A, B with
        // own b, C gives A, b, C.
        const auto hidden = std::find_if(entries.begin(), entries.end(),
                                         [&](const Entry* inherited) { return SameText(inherited->name, entry.name); });
        if (hidden != entries.end())
            *hidden = &entry;
        else
            entries.push_back(&entry);
    }
    return entries;
}

namespace {

const TPropertyTable::Entry* FindEntry(const TPersistent& object, const String& name)
{
    const TPropertyTable* table = object.PublishedProperties();
    return table ? table->Find(name) : nullptr;
}

} // namespace

bool IsPublishedProp(const TPersistent& object, const String& name)
{
    return FindEntry(object, name) != nullptr;
}

std::optional<TPropValue> GetPropValue(const TPersistent& object, const String& name)
{
    const TPropertyTable::Entry* entry = FindEntry(object, name);
    if (!entry || !entry->get)
        return std::nullopt;
    return entry->get(object);
}

bool SetPropValue(TPersistent& object, const String& name, const TPropValue& value)
{
    const TPropertyTable::Entry* entry = FindEntry(object, name);
    if (!entry || !entry->set)
        return false;
    // The value goes in unconverted; an OrdinalProperty setter given text throws
    // std::bad_variant_access.
    entry->set(object, value);
    return true;
}

bool IsStoredProp(const TPersistent& object, const String& name)
{
    const TPropertyTable::Entry* entry = FindEntry(object, name);
    return entry && (!entry->stored || entry->stored(object));
}
