// The language library over pugixml.
#include <outside/tarnix/Tarnix.h>
#include <platform/base/Diagnostics.h>

#include "FormatArguments.h"

#include <platform/win32/Path.h>
#include <platform/win32/Text.h>

#include <pugixml.hpp>

#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>

// Each slot points to "" or to a text held by the HintStore, for ids below kHintSlots.
const WCHAR* g_hints[kHintSlots];

namespace {

struct HintText {
    const WCHAR* m_wide;
    const char* m_narrow;
};

// Texts are never freed: a caller may still hold a pointer from an earlier load.
struct HintStore {
    std::mutex m_lock;
    std::u16string m_language;
    // A deque leaves its elements in place when it grows at the end, so the pointers in m_byId and
    // g_hints stay valid. A vector could move the strings, and short ones carry their characters
    // inside them.
    std::deque<std::u16string> m_wideTexts;
    std::deque<std::string> m_narrowTexts;
    std::unordered_map<int, HintText> m_byId;
    // Ids whose text was refused as a format, so each is reported once.
    std::set<int> m_refusedFormats;

    HintStore()
    {
        for (const WCHAR*& slot : g_hints)
            slot = u"";
    }
};

// Built on the first call, so it is ready even when another static initialiser asks for it.
HintStore& store()
{
    static HintStore instance;
    return instance;
}

// Forces the slots to "" before any caller can read them, whichever library initialises first.
[[maybe_unused]] const bool s_slotsReady = (store(), true);

// Returns the <language> whose name matches exactly, else the first one, else an empty node when
// there is none.
pugi::xml_node chooseLanguage(const pugi::xml_node& root, const std::string& wanted)
{
    pugi::xml_node first;
    for (pugi::xml_node language : root.children("language")) {
        if (!first)
            first = language;
        if (!wanted.empty() && wanted == language.attribute("name").value())
            return language;
    }
    return first;
}

// Returns 0, LoadHintFile's failure result, so callers can log and return in one step.
int fail(const std::string& path, const std::string& reason)
{
    Diagnose(DiagnosticLevel::Warning, "tarnix", "cannot load the language file '%s': %s", path.c_str(),
             reason.c_str());
    return 0;
}

} // namespace

int SelectHintLanguage(const WCHAR* name)
{
    HintStore& hints = store();
    std::lock_guard lock(hints.m_lock);
    // A null name clears the choice, and the next load takes the file's first language. Texts
    // already loaded do not change.
    hints.m_language = name ? name : u"";
    return 1;
}

int LoadHintFile(const WCHAR* path, const WCHAR* root)
{
    if (!path || !*path)
        return fail("", "no file name");
    const std::string native = path::ToNative(path);
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(native.c_str(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed)
        return fail(native, parsed.description());
    // A null root becomes an empty name, which no element has, so the file is refused.
    const std::string rootName = root ? ToUtf8(root) : std::string();
    const pugi::xml_node top = document.document_element();
    if (rootName != top.name())
        return fail(native, "the root element is <" + std::string(top.name()) + ">, not <" + rootName + ">");

    HintStore& hints = store();
    // Taken after the parsing, so reading the file does not hold up lookups from other threads.
    std::lock_guard lock(hints.m_lock);
    const pugi::xml_node language = chooseLanguage(top, ToUtf8(hints.m_language));
    if (!language)
        return fail(native, "no <language> element");
    int loaded = 0;
    for (pugi::xml_node text : language.children("s")) {
        const pugi::xml_attribute id = text.attribute("id");
        // Texts with a missing or negative id are skipped, which also keeps the g_hints index
        // below from going under 0.
        if (!id || id.as_int(-1) < 0)
            continue;
        const std::string value = text.child_value();
        const std::u16string& wide = hints.m_wideTexts.emplace_back(ToUtf16(value));
        const std::string& narrow = hints.m_narrowTexts.emplace_back(value);
        const int number = id.as_int();
        // A repeated id, in this file or a later one, takes the newer text. Ids that the new file
        // lacks keep their old one.
        hints.m_byId[number] = HintText{wide.c_str(), narrow.c_str()};
        // Higher ids have no slot and are reached through GetHintString and GetHintStringW.
        if (number < kHintSlots)
            g_hints[number] = wide.c_str();
        ++loaded;
    }
    if (loaded == 0)
        return fail(native, "the language has no texts");
    return 1;
}

const char* GetHintString(int id)
{
    HintStore& hints = store();
    std::lock_guard lock(hints.m_lock);
    const auto found = hints.m_byId.find(id);
    // The pointer may be used after the lock is released, because stored texts are neither changed
    // nor freed.
    return found == hints.m_byId.end() ? "" : found->second.m_narrow;
}

const WCHAR* GetHintStringW(int id)
{
    HintStore& hints = store();
    std::lock_guard lock(hints.m_lock);
    const auto found = hints.m_byId.find(id);
    return found == hints.m_byId.end() ? u"" : found->second.m_wide;
}

namespace {

// Whether the loaded text of `id` may be used as a format in place of `fallback`; reports a refusal once.
bool formatMatches(int id, std::u16string_view text, std::u16string_view fallback, bool wide)
{
    const std::string found = FormatArguments(text, wide);
    const std::string wanted = FormatArguments(fallback, wide);
    // The order counts as well as the kinds: "%d of %s" gives "iW" and "%s: %d" gives "Wi" in
    // UTF-16, so one cannot replace the other.
    if (found == wanted)
        return true;
    HintStore& hints = store();
    // std::mutex is not recursive, so callers must not hold this lock; the lookup before this call
    // has already released it.
    std::lock_guard lock(hints.m_lock);
    // insert() reports true the first time an id is added. The UTF-16 and 8-bit variants share the
    // set, so an id refused in both is logged once.
    if (hints.m_refusedFormats.insert(id).second)
        Diagnose(DiagnosticLevel::Warning, "tarnix",
                 "text %d of the language file takes other arguments than the program passes (\"%s\" for \"%s\"); "
                 "the built-in English text is used",
                 id, ToUtf8(text).c_str(), ToUtf8(fallback).c_str());
    return false;
}

} // namespace

const WCHAR* GetHintFormatW(int id, const WCHAR* fallback)
{
    const WCHAR* text = GetHintStringW(id);
    // A null fallback is compared as an empty format, which takes no arguments; if the text takes
    // some, the null itself is returned.
    const std::u16string_view wanted = fallback ? fallback : u"";
    return formatMatches(id, text, wanted, true) ? text : fallback;
}

const char* GetHintFormat(int id, const char* fallback)
{
    const char* text = GetHintString(id);
    const std::string_view wanted = fallback ? fallback : "";
    // The UTF-16 copies serve the comparison and last until the call ends. Passing false makes %s
    // count as an 8-bit string, and the pointer returned is still one of the 8-bit texts.
    return formatMatches(id, ToUtf16(text), ToUtf16(wanted), false) ? text : fallback;
}
