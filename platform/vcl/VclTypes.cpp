/*
 * Packs a virtual key and its modifiers into one word, unpacks it, and converts it to and from
 * menu text. Both text directions go through KeyName and kShiftNames, so a name added there is
 * shown and read alike. ShortCut also packs keys that have no name; those have no text.
 */
#include <platform/vcl/VclTypes.h>

#include <platform/vcl/SysUtils.h>
#include <platform/win32/Input.h>

#include <array>
#include <utility>

TShortCut ShortCut(WORD key, TShiftState shift)
{
    // The modifiers occupy the high byte, so a key that reaches into it is refused. Ctrl with F4
    // (0x73) gives 0x4073.
    if ((key & 0xFF00) != 0)
        return scNone;
    TShortCut result = key;
    if (shift.Contains(ssShift))
        result |= scShift;
    if (shift.Contains(ssCtrl))
        result |= scCtrl;
    if (shift.Contains(ssAlt))
        result |= scAlt;
    return result;
}

void ShortCutToKey(TShortCut shortcut, WORD& key, TShiftState& shift)
{
    key = shortcut & 0xFF;
    shift = TShiftState();
    if (shortcut & scShift)
        shift.Include(ssShift);
    if (shortcut & scCtrl)
        shift.Include(ssCtrl);
    if (shortcut & scAlt)
        shift.Include(ssAlt);
}

namespace {

constexpr std::array<std::pair<UINT, const char16_t*>, 15> kKeyNames{{
    {VK_BACK, u"BkSp"},
    {VK_TAB, u"Tab"},
    {VK_RETURN, u"Enter"},
    {VK_ESCAPE, u"Esc"},
    {VK_SPACE, u"Space"},
    {VK_PRIOR, u"PgUp"},
    {VK_NEXT, u"PgDn"},
    {VK_END, u"End"},
    {VK_HOME, u"Home"},
    {VK_LEFT, u"Left"},
    {VK_UP, u"Up"},
    {VK_RIGHT, u"Right"},
    {VK_DOWN, u"Down"},
    {VK_INSERT, u"Ins"},
    {VK_DELETE, u"Del"},
}};

// The order here is the order shown: Shift, then Ctrl, then Alt.
constexpr std::array<std::pair<TShortCut, const char16_t*>, 3> kShiftNames{{
    {scShift, u"Shift+"},
    {scCtrl, u"Ctrl+"},
    {scAlt, u"Alt+"},
}};

String KeyName(WORD key)
{
    for (const auto& [code, name] : kKeyNames) {
        if (code == key)
            return name;
    }
    // Digit and letter keys have virtual-key codes equal to their characters.
    if ((key >= u'0' && key <= u'9') || (key >= u'A' && key <= u'Z'))
        return String(1, char16_t(key));
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9)
        return u"Num " + String(1, char16_t(u'0' + key - VK_NUMPAD0));
    if (key >= VK_F1 && key < VK_F1 + 24)
        return u"F" + IntToStr(key - VK_F1 + 1);
    return {};
}

bool StartsWithText(const String& text, const String& start)
{
    return text.size() >= start.size() && CompareText(text.substr(0, start.size()), start) == 0;
}

} // namespace

String ShortCutToText(TShortCut shortcut)
{
    const String name = KeyName(shortcut & 0xFF);
    if (name.empty())
        return {};
    String text;
    for (const auto& [bit, prefix] : kShiftNames) {
        if (shortcut & bit)
            text += prefix;
    }
    return text + name;
}

TShortCut TextToShortCut(const String& text)
{
    TShortCut shift = scNone;
    String rest = text;
    // Passes repeat until one finds no prefix, so modifiers may come in any order: "Alt+Ctrl+F4"
    // loses "Alt+" in the first pass and "Ctrl+" in the second, and gives 0xC073.
    for (bool found = true; found;) {
        found = false;
        for (const auto& [bit, prefix] : kShiftNames) {
            if (StartsWithText(rest, prefix)) {
                shift |= bit;
                rest.erase(0, String(prefix).size());
                found = true;
            }
        }
    }
    // Modifiers without a key make no shortcut.
    if (rest.empty())
        return scNone;
    // Asks KeyName for each code in turn, so whatever ShortCutToText can show is found again.
    for (WORD key = 1; key <= 0xFF; ++key) {
        const String name = KeyName(key);
        if (!name.empty() && CompareText(name, rest) == 0)
            return TShortCut(shift | key);
    }
    return scNone;
}
