// The designed effects in the registry and their tables.
#include <engine/effects/CustomEffects.h>

#include <outside/kxlog/KxLog.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Format.h>
#include <platform/win32/Registry.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <string>

namespace {

// Path, combine and fade transitions share this one key format. Only their identifier ranges
// (1000, 3000 and 4000 upwards, 256 slots each) keep their records apart, so the ranges must not
// overlap. Identifier 3005 is stored under ...\Transition\3005.
const WCHAR kTransitionKey[] = u"SOFTWARE\\Corvellan\\mvq\\Transition\\%d";
const WCHAR kMotionKey[] = u"SOFTWARE\\Corvellan\\mvq\\Motion\\%d";

// The type decides both the byte size of a value and how it is saved: texts as REG_SZ, Number as
// REG_DWORD.
enum class ValueType {
    Invalid,
    Name,     // WCHAR[64]
    Thunbail, // WCHAR[260]
    Number,   // 4 bytes: u32 or the bit pattern of a float
};

// One registry value of a record: its name, the field it fills (as the log lines name it) and where.
struct ValueField {
    const WCHAR* value;
    const char* field;
    // Byte distance from the start of the record. Reads and writes add it to a plain BYTE pointer,
    // so an entry is valid only for the record type it was built from, or for one with the same
    // layout up to that field.
    size_t offset;
    ValueType type;
    // The log line of a failed write of the to, ctrl, center, m and m2 groups has no blank after "0,".
    bool tight;
};

// The fields shared by every record, at the same offsets in each.
constexpr ValueField kId{u"ID", "m_ID", offsetof(CustomFadeRec, m_ID), ValueType::Number, false};
constexpr ValueField kName{u"Name", "m_szName", offsetof(CustomFadeRec, m_szName), ValueType::Name, false};
constexpr ValueField kThunbail{u"Thunbail", "m_szThunbail", offsetof(CustomFadeRec, m_szThunbail), ValueType::Thunbail,
                               false};
// kId, kName and kThunbail take their offsets from CustomFadeRec but are applied to the other
// record kinds too. These checks stop the build if a changed struct would make those accesses land
// in the wrong field.
static_assert(offsetof(CombineTransitionRec, m_szThunbail) == offsetof(CustomFadeRec, m_szThunbail));
static_assert(offsetof(PathTransitionRec, m_szThunbail) == offsetof(CustomFadeRec, m_szThunbail));
static_assert(offsetof(MotionRec, m_szName) == offsetof(CustomFadeRec, m_szName));

#define NUMBER(Rec, value, field, tight)                              \
    {                                                                 \
        value, #field, offsetof(Rec, field), ValueType::Number, tight \
    }
// Expands to four entries. With suffix "From" and group from, the values are xFrom, yFrom, wFrom
// and hFrom, and the log names are from.x to from.h.
#define RECT(Rec, suffix, group, tight)                                                 \
    NUMBER(Rec, u"x" suffix, group.x, tight), NUMBER(Rec, u"y" suffix, group.y, tight), \
        NUMBER(Rec, u"w" suffix, group.w, tight), NUMBER(Rec, u"h" suffix, group.h, tight)

// The order of entries is the order of registry access in both directions, and the first failing
// entry ends the run.
const ValueField kFadeFields[] = {
    NUMBER(CustomFadeRec, u"Mixed", m_Mixed, false),
    NUMBER(CustomFadeRec, u"Blackness", m_Blackness, false),
    NUMBER(CustomFadeRec, u"FillScreen", m_FillScreen, false),
};
const ValueField kCombineFields[] = {
    NUMBER(CombineTransitionRec, u"Slide", m_SlideID, false),
    NUMBER(CombineTransitionRec, u"Fade", m_FadeID, false),
};
// clang-format off
const ValueField kPathFields[] = {
    NUMBER(PathTransitionRec, u"Fade", m_FadeID, false),
    RECT(PathTransitionRec, "From", from, false),
    RECT(PathTransitionRec, "Center", center, true),
    NUMBER(PathTransitionRec, u"x1m", m.x11, true),
    NUMBER(PathTransitionRec, u"x2m", m.x12, true),
    NUMBER(PathTransitionRec, u"x3m", m.x13, true),
    NUMBER(PathTransitionRec, u"x1m2", m2.x11, true),
    NUMBER(PathTransitionRec, u"x2m2", m2.x12, true),
    NUMBER(PathTransitionRec, u"x3m2", m2.x13, true),
};
const ValueField kMotionFields[] = {
    NUMBER(MotionRec, u"Type", m_Type, false),
    RECT(MotionRec, "From", from, false),
    RECT(MotionRec, "To", to, true),
    RECT(MotionRec, "Ctrl1", ctrl1, true),
    RECT(MotionRec, "Ctrl2", ctrl2, true),
    RECT(MotionRec, "Ctrl3", ctrl3, true),
};
// clang-format on

#undef RECT
#undef NUMBER

// How one kind of record lies in the registry. Transitions read "ID", "Name", "Thunbail" and write them in the
// opposite order; motions have no "Thunbail". The record's own values follow in both directions.
struct RecordLayout {
    // Takes the identifier as its single argument.
    const WCHAR* keyFormat;
    // Also guards terminateTexts, which would otherwise write a zero into a record that has no
    // such field at that offset.
    bool hasThunbail;
    std::span<const ValueField> own;
    // Number of bytes loadRecord clears, so it must be the size of the very type the caller
    // passes.
    size_t size;
};

const RecordLayout kFadeLayout{kTransitionKey, true, kFadeFields, sizeof(CustomFadeRec)};
const RecordLayout kCombineLayout{kTransitionKey, true, kCombineFields, sizeof(CombineTransitionRec)};
const RecordLayout kPathLayout{kTransitionKey, true, kPathFields, sizeof(PathTransitionRec)};
const RecordLayout kMotionLayout{kMotionKey, false, kMotionFields, sizeof(MotionRec)};

// The caller passes its own __LINE__, so the log points at the failing call and not at this
// helper. The status is the registry function's return value.
void logFailedCall(const std::string& call, LSTATUS status, int line)
{
    PRINTF("FAILED on %s, LastError=%d, FILE:%s, LINE:%d", call.c_str(), static_cast<int>(status), __FILE__, line);
}

// Units of a text field, its terminator included.
size_t textCapacity(ValueType type)
{
    // Meant for the two text types only, since any type other than Name yields 260.
    return type == ValueType::Name ? 64 : 260;
}

// Texts come back terminated whatever the registry held: a value that fills the field has no zero of its own.
void terminateTexts(const RecordLayout& layout, BYTE* record)
{
    reinterpret_cast<WCHAR*>(record + kName.offset)[textCapacity(ValueType::Name) - 1] = 0;
    if (layout.hasThunbail)
        reinterpret_cast<WCHAR*>(record + kThunbail.offset)[textCapacity(ValueType::Thunbail) - 1] = 0;
}

bool readValue(HKEY key, const ValueField& field, BYTE* record)
{
    const int length_name = field.type == ValueType::Name ? 1 : field.type == ValueType::Thunbail ? 3 : 2;
    // In: the room in the field, 128 bytes for Name and 520 for Thunbail. A longer value makes the
    // query fail with ERROR_MORE_DATA instead of running over the next field.
    DWORD length = field.type == ValueType::Number ? 4 : static_cast<DWORD>(textCapacity(field.type) * 2);
    const LSTATUS status = RegQueryValueExW(key, field.value, nullptr, nullptr, record + field.offset, &length);
    if (status == ERROR_SUCCESS)
        return true;
    logFailedCall(FormatA("RegQueryValueEx(hKey, L\"%ls\", NULL, NULL, (BYTE *)(&info->%s), &len%d)", field.value,
                          field.field, length_name),
                  status, __LINE__);
    return false;
}

bool writeValue(HKEY key, const ValueField& field, const BYTE* record)
{
    LSTATUS status;
    std::string call;
    if (field.type == ValueType::Number) {
        // The four bytes go out as they lie in the record, so a float keeps its exact bit pattern.
        status = RegSetValueExW(key, field.value, 0, REG_DWORD, record + field.offset, 4);
        call = FormatA("RegSetValueEx(hKey, L\"%ls\", 0,%sREG_DWORD, (BYTE *)(&info->%s), 4)", field.value,
                       field.tight ? "" : " ", field.field);
    } else {
        // Saved with its terminator, and cut to fit with it, so it reads back as the table holds it.
        const auto* text = reinterpret_cast<const WCHAR*>(record + field.offset);
        // The search leaves out the last unit, so a Name without a zero is cut to 63 units. "abc"
        // gives 3 units and is saved as 8 bytes, terminator included.
        const size_t units = std::find(text, text + textCapacity(field.type) - 1, u'\0') - text;
        // The copy supplies the terminator at the cut, where the source may still hold a
        // character; the source itself is const.
        std::u16string saved(text, units);
        status = RegSetValueExW(key, field.value, 0, REG_SZ, reinterpret_cast<const BYTE*>(saved.c_str()),
                                static_cast<DWORD>((units + 1) * sizeof(WCHAR)));
        call = FormatA("RegSetValueEx(hKey, L\"%ls\", 0, REG_SZ, (BYTE *)info->%s, lstrlen(info->%s) * 2)", field.value,
                       field.field, field.field);
    }
    if (status == ERROR_SUCCESS)
        return true;
    logFailedCall(call, status, __LINE__);
    return false;
}

// Reads ID, Name, Thunbail if present, then the record's own values, and stops at the first
// failure. The destination must offer layout.size writable bytes.
BOOL loadRecord(const RecordLayout& layout, UINT id, void* destination)
{
    auto* record = static_cast<BYTE*>(destination);
    // Clearing comes before the key is opened, so a missing key leaves an all-zero record, which
    // needs no further termination on the early return.
    std::memset(record, 0, layout.size);
    const std::u16string path = FormatW(layout.keyFormat, id);
    HKEY key = nullptr;
    const LSTATUS status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_QUERY_VALUE, &key);
    if (status != ERROR_SUCCESS) {
        logFailedCall("RegOpenKeyEx(HKEY_LOCAL_MACHINE, t, 0, KEY_QUERY_VALUE, &hKey)", status, __LINE__);
        return FALSE;
    }
    bool read = readValue(key, kId, record) && readValue(key, kName, record) &&
                (!layout.hasThunbail || readValue(key, kThunbail, record));
    for (const ValueField& field : layout.own) {
        if (!read)
            break;
        read = readValue(key, field, record);
    }
    RegCloseKey(key);
    // Runs after a failed read as well, because texts read before the failure stay in the
    // destination.
    terminateTexts(layout, record);
    return read ? TRUE : FALSE;
}

bool saveRecord(const RecordLayout& layout, UINT id, const void* source)
{
    const auto* record = static_cast<const BYTE*>(source);
    const std::u16string path = FormatW(layout.keyFormat, id);
    HKEY key = nullptr;
    // Opens the key if it exists and creates it otherwise, so the same path serves new and changed
    // records.
    const LSTATUS status = RegCreateKeyW(HKEY_LOCAL_MACHINE, path.c_str(), &key);
    if (status != ERROR_SUCCESS) {
        logFailedCall("RegCreateKey(HKEY_LOCAL_MACHINE, t, &hKey)", status, __LINE__);
        return false;
    }
    // Short-circuiting ends the sequence at the first failed write, which is the one that gets
    // logged.
    bool written = (!layout.hasThunbail || writeValue(key, kThunbail, record)) && writeValue(key, kName, record) &&
                   writeValue(key, kId, record);
    for (const ValueField& field : layout.own) {
        if (!written)
            break;
        written = writeValue(key, field, record);
    }
    RegCloseKey(key);
    return written;
}

template<typename Rec, UINT Slots>
void loadTable(CustomTable<Rec, Slots>& table, UINT base, BOOL (*load)(UINT, Rec*))
{
    table.m_Count = 0;
    // The slot limit is tested first, so no address past the table is passed to load. With 3000,
    // 3001 and 3003 stored, the count ends at 2 and 3003 is not reached. Unless the table fills
    // up, the failed call that marks the end of the list also leaves a line in the log.
    while (table.m_Count < Slots && load(base + table.m_Count, &table.m_Slots[table.m_Count]))
        ++table.m_Count;
}

// Saves into the registry, then into the slot the identifier names; the count grows to cover that slot.
template<typename Rec, UINT Slots>
BOOL saveToTable(CustomTable<Rec, Slots>& table, const RecordLayout& layout, UINT base, UINT id, const Rec* record)
{
    // Testing id < base first keeps the unsigned subtraction from wrapping. For fades, 4000 to
    // 4255 pass and 4256 is refused.
    if (id < base || id - base >= Slots || !record) {
        PRINTF("ERROR: Custom Transition ID=%u is not in %u..%u, or no record !!!", id, base, base + Slots - 1);
        return FALSE;
    }
    // The registry goes first: when it fails, the slot and the count stay as they were.
    if (!saveRecord(layout, id, record))
        return FALSE;
    const UINT slot = id - base;
    table.m_Slots[slot] = *record;
    // The caller's record may fill a text field completely, so the table's copy is cut just as the
    // saved value was.
    terminateTexts(layout, reinterpret_cast<BYTE*>(&table.m_Slots[slot]));
    // Saving slot 1 again in a table of 6 keeps the count at 6, while saving slot 6 raises it to
    // 7.
    table.m_Count = std::max(table.m_Count, slot + 1);
    return TRUE;
}

CustomEffectTables makeTables()
{
    // Value-initialisation zeroes every slot and count; the copy below then fills only motion
    // slots 0 to 22.
    CustomEffectTables tables{};
    std::copy(std::begin(BuiltInMotions()), std::end(BuiltInMotions()), tables.m_Motions);
    return tables;
}

} // namespace

CustomEffectTables& CustomEffects()
{
    // Built on the first call, once even if threads race for it. Later changes to the contents are
    // not synchronised here.
    static CustomEffectTables tables = makeTables();
    return tables;
}

// This and the three loaders below tie a record type to its layout. loadRecord takes a void
// pointer, so this pairing is the only type check.
BOOL LoadCustomFadeRecord(UINT id, CustomFadeRec* destination)
{
    return loadRecord(kFadeLayout, id, destination);
}

BOOL LoadCombineRecord(UINT id, CombineTransitionRec* destination)
{
    return loadRecord(kCombineLayout, id, destination);
}

BOOL LoadPathRecord(UINT id, PathTransitionRec* destination)
{
    return loadRecord(kPathLayout, id, destination);
}

BOOL LoadMotionRecord(UINT id, MotionRec* destination)
{
    return loadRecord(kMotionLayout, id, destination);
}

void LoadCustomMotions()
{
    CustomEffectTables& tables = CustomEffects();
    tables.m_MotionCount = 0;
    // Motions are indexed by the identifier itself, not by an offset from a base, so the built-in
    // slots stay untouched. At most 200 are read, 100 to 299.
    for (UINT id = kCustomMotionBase; id < kMotionSlots && LoadMotionRecord(id, &tables.m_Motions[id]); ++id)
        ++tables.m_MotionCount;
}

void LoadCustomTransitions()
{
    CustomEffectTables& tables = CustomEffects();
    // Each base must match the one its save function passes, or saved records would not be found
    // again at the next load.
    loadTable(tables.m_Path, kPathTransitionBase, LoadPathRecord);
    loadTable(tables.m_Combine, kCombineTransitionBase, LoadCombineRecord);
    loadTable(tables.m_Fade, kCustomFadeBase, LoadCustomFadeRecord);
}

BOOL SaveCustomFadeTransitionData(UINT id, const CustomFadeRec* record)
{
    return saveToTable(CustomEffects().m_Fade, kFadeLayout, kCustomFadeBase, id, record);
}

BOOL SaveCombineTransitionData(UINT id, const CombineTransitionRec* record)
{
    return saveToTable(CustomEffects().m_Combine, kCombineLayout, kCombineTransitionBase, id, record);
}

BOOL SavePathTransitionData(UINT id, const PathTransitionRec* record)
{
    return saveToTable(CustomEffects().m_Path, kPathLayout, kPathTransitionBase, id, record);
}

BOOL SaveMotionInfomation(UINT id, const MotionRec* record)
{
    if (id < kCustomMotionBase) {
        PRINTF("Can't Chang Intramural Motion !!!");
        return FALSE;
    }
    if (id >= kMotionSlots) {
        PRINTF("ERROR Motion Index !!!");
        return FALSE;
    }
    // The null test must precede the access to m_ID. The match keeps the stored "ID" value equal
    // to the number in the key name and to the slot index.
    if (!record || record->m_ID != id) {
        PRINTF("Index NOT equ ID !!!");
        return FALSE;
    }
    if (!saveRecord(kMotionLayout, id, record))
        return FALSE;
    CustomEffectTables& tables = CustomEffects();
    tables.m_Motions[id] = *record;
    terminateTexts(kMotionLayout, reinterpret_cast<BYTE*>(&tables.m_Motions[id]));
    // The lower bound checked above keeps this subtraction from wrapping. Identifier 104 gives a
    // count of at least 5, covering slots 100 to 104.
    tables.m_MotionCount = std::max(tables.m_MotionCount, id - kCustomMotionBase + 1);
    return TRUE;
}
