// Properties read and written by name: each class that publishes properties to callers that know only their
// names (the frame controller pushing "Color" or "FrameStyle" into whatever control names it, reading its
// "FrameControllerNotifications"; "Transparent") lists them in a table that chains to its base class's table.
#pragma once

#include <platform/vcl/VclTypes.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

class TObject;
class TPersistent;

// Ordinal values (integers, colours, booleans, enumerations, sets as their bits) or text.
using TPropValue = std::variant<int64_t, String>;

class TOVARI_EXPORT TPropertyTable {
public:
    struct Entry {
        String name;
        std::function<TPropValue(const TPersistent&)> get;
        std::function<void(TPersistent&, const TPropValue&)> set;
        // Whether the value goes into a form file now; null: always.
        std::function<bool(const TPersistent&)> stored = nullptr;
    };
    // `inherited` is the base class's table (null for none) and must outlive this one (tables are statics).
    TPropertyTable(const TPropertyTable* inherited, std::initializer_list<Entry> entries);
    // Names compare without case; a class's own entry hides an inherited one of the same name.
    const Entry* Find(const String& name) const;
    // Every entry a Find can reach, once each: the inherited ones first, in the order written.
    std::vector<const Entry*> Entries() const;

private:
    const TPropertyTable* m_inherited;
    std::vector<Entry> m_entries;
};

TOVARI_EXPORT bool IsPublishedProp(const TPersistent& object, const String& name);
// Nothing when the object has no such property (or it cannot be read).
TOVARI_EXPORT std::optional<TPropValue> GetPropValue(const TPersistent& object, const String& name);
// False when the object has no such property (or it cannot be written); the setter's exceptions pass through.
TOVARI_EXPORT bool SetPropValue(TPersistent& object, const String& name, const TPropValue& value);
// Whether a form file gets the property's value now; false when the object has no such property.
TOVARI_EXPORT bool IsStoredProp(const TPersistent& object, const String& name);

// An entry for an ordinal property read and written through a class's accessors; `stored` as in Entry.
template<typename Class, typename T>
TPropertyTable::Entry OrdinalProperty(const char16_t* name, T (Class::*get)() const, void (Class::*set)(T),
                                      std::function<bool(const TPersistent&)> stored = nullptr)
{
    return {name, [get](const TPersistent& o) -> TPropValue { return int64_t((static_cast<const Class&>(o).*get)()); },
            [set](TPersistent& o, const TPropValue& v) { (static_cast<Class&>(o).*set)(T(std::get<int64_t>(v))); },
            std::move(stored)};
}
