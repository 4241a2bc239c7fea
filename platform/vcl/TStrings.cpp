/*
 * Holds the list logic shared by string lists and the stored list built on it. The base class
 * reaches its lines through the virtual Count, Strings, Insert, Delete and their kin, so searches,
 * name=value access and Text work for a list kept anywhere. TStringList calls Changing before and
 * Changed after it alters its items; between BeginUpdate and EndUpdate both stay silent, and a
 * single OnChange follows. Comparison goes through SameStrings, which TStringList bases on the
 * same compare that orders a sorted list.
 */
#include <platform/vcl/TStrings.h>

#include <platform/vcl/Exception.h>
#include <platform/vcl/SysUtils.h>

#include <algorithm>

void TStrings::IndexError(int index)
{
    throw EListError(Format(u"List index out of bounds (%d)", {index}));
}

bool TStrings::SameStrings(const String& a, const String& b) const
{
    return SameText(a, b);
}

// Silent inside an update block: OnChanging fires only for changes made while the update count is
// 0.
void TStrings::Changing()
{
    if (m_updateCount == 0 && OnChanging)
        OnChanging(this);
}

void TStrings::Changed()
{
    if (m_updateCount > 0) {
        m_changedWhileUpdating = true;
        return;
    }
    if (OnChange)
        OnChange(this);
}

void TStrings::SetUpdateState(bool) {}

void TStrings::BeginUpdate()
{
    if (m_updateCount++ == 0) {
        m_changedWhileUpdating = false;
        SetUpdateState(true);
    }
}

void TStrings::EndUpdate()
{
    // An EndUpdate without a BeginUpdate is ignored, so the count cannot go negative.
    if (m_updateCount == 0)
        return;
    if (--m_updateCount != 0)
        return;
    SetUpdateState(false);
    if (m_changedWhileUpdating) {
        // The count is already 0 here, so Changed reaches OnChange instead of setting the flag
        // again.
        m_changedWhileUpdating = false;
        Changed();
    }
}

int TStrings::Add(const String& text)
{
    const int index = Count();
    Insert(index, text);
    return index;
}

int TStrings::AddObject(const String& text, TObject* object)
{
    // The object goes to the index Add returns, as a sorted list chooses its own place. Where Add
    // ignores a duplicate, that is the line already there, whose object is replaced.
    const int index = Add(text);
    SetObjects(index, object);
    return index;
}

void TStrings::InsertObject(int index, const String& text, TObject* object)
{
    Insert(index, text);
    SetObjects(index, object);
}

void TStrings::AddStrings(const TStrings& strings)
{
    BeginUpdate();
    for (int i = 0; i < strings.Count(); ++i)
        AddObject(strings.Strings(i), strings.Objects(i));
    EndUpdate();
}

void TStrings::Assign(TPersistent* source)
{
    if (auto* strings = dynamic_cast<TStrings*>(source)) {
        // The outer block spans Clear and the nested block of AddStrings, so the whole replacement
        // fires one OnChange.
        BeginUpdate();
        Clear();
        AddStrings(*strings);
        EndUpdate();
        return;
    }
    TPersistent::Assign(source);
}

int TStrings::IndexOf(const String& text) const
{
    for (int i = 0; i < Count(); ++i) {
        if (SameStrings(Strings(i), text))
            return i;
    }
    return -1;
}

// The name ends at the first equals sign, so "a=b=c" has the name "a" and the value "b=c". Lines
// without the sign are skipped.
int TStrings::IndexOfName(const String& name) const
{
    for (int i = 0; i < Count(); ++i) {
        const String line = Strings(i);
        const size_t equals = line.find(u'=');
        if (equals != String::npos && SameStrings(line.substr(0, equals), name))
            return i;
    }
    return -1;
}

int TStrings::IndexOfObject(const TObject* object) const
{
    for (int i = 0; i < Count(); ++i) {
        if (Objects(i) == object)
            return i;
    }
    return -1;
}

String TStrings::Names(int index) const
{
    const String line = Strings(index);
    const size_t equals = line.find(u'=');
    return equals == String::npos ? String() : line.substr(0, equals);
}

String TStrings::ValueFromIndex(int index) const
{
    const String line = Strings(index);
    const size_t equals = line.find(u'=');
    return equals == String::npos ? String() : line.substr(equals + 1);
}

String TStrings::Values(const String& name) const
{
    const int index = IndexOfName(name);
    return index < 0 ? String() : ValueFromIndex(index);
}

void TStrings::SetValues(const String& name, const String& value)
{
    const int index = IndexOfName(name);
    if (value.empty()) {
        if (index >= 0)
            Delete(index);
        return;
    }
    if (index < 0)
        Add(name + u"=" + value);
    else
        SetStrings(index, name + u"=" + value);
}

// The last line gets its CR LF too; SetText adds no empty line for it, so lines without breaks of
// their own survive the round trip.
String TStrings::Text() const
{
    String text;
    for (int i = 0; i < Count(); ++i)
        text += Strings(i) + u"\r\n";
    return text;
}

void TStrings::SetText(const String& text)
{
    BeginUpdate();
    Clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        Add(text.substr(start, end - start));
        // CR and then LF are each skipped once, so CR LF counts as one break: "a\r\n\r\nb" gives
        // "a", an empty line and "b".
        if (end < text.size() && text[end] == u'\r')
            ++end;
        if (end < text.size() && text[end] == u'\n')
            ++end;
        start = end;
    }
    EndUpdate();
}

// Compares exactly, case included, whatever SameStrings would say; the objects do not count.
bool TStrings::Equals(const TStrings& other) const
{
    if (Count() != other.Count())
        return false;
    for (int i = 0; i < Count(); ++i) {
        if (Strings(i) != other.Strings(i))
            return false;
    }
    return true;
}

void TStringList::check(int index) const
{
    if (index < 0 || index >= Count())
        IndexError(index);
}

int TStringList::compare(const String& a, const String& b) const
{
    return m_caseSensitive ? a.compare(b) : CompareText(a, b);
}

bool TStringList::SameStrings(const String& a, const String& b) const
{
    return compare(a, b) == 0;
}

String TStringList::Strings(int index) const
{
    check(index);
    return m_items[size_t(index)].text;
}

void TStringList::SetStrings(int index, const String& text)
{
    if (m_sorted)
        throw EListError(u"Operation not allowed on sorted list");
    check(index);
    Changing();
    m_items[size_t(index)].text = text;
    Changed();
}

TObject* TStringList::Objects(int index) const
{
    check(index);
    return m_items[size_t(index)].object;
}

void TStringList::SetObjects(int index, TObject* object)
{
    check(index);
    Changing();
    m_items[size_t(index)].object = object;
    Changed();
}

void TStringList::Insert(int index, const String& text)
{
    if (m_sorted)
        throw EListError(u"Operation not allowed on sorted list");
    // An index equal to Count is allowed and appends.
    if (index < 0 || index > Count())
        IndexError(index);
    Changing();
    m_items.insert(m_items.begin() + index, Item{text, nullptr});
    Changed();
}

int TStringList::Add(const String& text)
{
    if (!m_sorted)
        return TStrings::Add(text);
    int index = 0;
    if (Find(text, index)) {
        if (m_duplicates == dupIgnore)
            return index;
        if (m_duplicates == dupError)
            throw EListError(u"String list does not allow duplicates");
    }
    // Inserts directly, as Insert refuses a sorted list. With dupAccept a duplicate goes in front
    // of its equals, since Find gives the first of them.
    Changing();
    m_items.insert(m_items.begin() + index, Item{text, nullptr});
    Changed();
    return index;
}

void TStringList::Delete(int index)
{
    check(index);
    Changing();
    m_items.erase(m_items.begin() + index);
    Changed();
}

void TStringList::Clear()
{
    if (m_items.empty())
        return;
    Changing();
    m_items.clear();
    Changed();
}

int TStringList::IndexOf(const String& text) const
{
    if (!m_sorted)
        return TStrings::IndexOf(text);
    int index = 0;
    return Find(text, index) ? index : -1;
}

// Needs items ordered by compare. An equal item does not end the search but moves high below it:
// for "b" in a, b, b, c the middles are 1 (equal) and 0 (less), leaving low at 1.
bool TStringList::Find(const String& text, int& index) const
{
    // The first of equal strings, as duplicates sit together.
    int low = 0;
    int high = Count() - 1;
    bool found = false;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int order = compare(m_items[size_t(middle)].text, text);
        if (order < 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
            if (order == 0)
                found = true;
        }
    }
    index = low;
    return found;
}

void TStringList::Exchange(int a, int b)
{
    check(a);
    check(b);
    Changing();
    std::swap(m_items[size_t(a)], m_items[size_t(b)]);
    Changed();
}

void TStringList::Sort()
{
    Changing();
    // Stable, so equal strings keep their order; the objects move with their strings.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [this](const Item& a, const Item& b) { return compare(a.text, b.text) < 0; });
    Changed();
}

void TStringList::SetSorted(bool value)
{
    if (value == m_sorted)
        return;
    if (value)
        Sort();
    m_sorted = value;
}

void TStringList::SetCaseSensitive(bool value)
{
    if (value == m_caseSensitive)
        return;
    m_caseSensitive = value;
    // The order depends on compare, so a sorted list must be sorted again before Find can halve it
    // correctly.
    if (m_sorted)
        Sort();
}
