// The effect catalogue: the lists copied from the effect libraries, and the identifiers over them and over the
// designed-effect tables.
#include <engine/CustomEffects.h>
#include <engine/EffectCatalogue.h>
#include <engine/ProjectRecordOps.h>

#include <platform/win32/Format.h>
#include <platform/win32/Modules.h>

#include <algorithm>
#include <array>
#include <new>
#include <vector>

namespace {

// A library of the catalogue: loaded by name, its two exports bound; nothing when any of it is missing.
class EffectLibrary {
public:
    // Loads `name` and binds the count and row exports; on any failure nothing stays loaded.
    bool load(const WCHAR* name, const char* count_export, const char* row_export)
    {
        m_module = LoadLibraryW(name);
        if (!m_module)
            return false;
        m_count = reinterpret_cast<int (*)()>(GetProcAddress(m_module, count_export));
        m_row = reinterpret_cast<const void* (*)(UINT)>(GetProcAddress(m_module, row_export));
        // Either export missing gives the module back, so the module and both pointers are set
        // together or are all null.
        if (!m_count || !m_row) {
            unload();
            return false;
        }
        return true;
    }
    // Neither this nor row() checks its pointer, so both may be called only after load() has
    // succeeded and before unload().
    int count() const { return m_count(); }
    template<typename Row> const Row* row(UINT index) const { return static_cast<const Row*>(m_row(index)); }
    BOOL unload()
    {
        // With nothing loaded this returns FALSE and changes nothing, so it can be called again at
        // any time.
        const BOOL freed = m_module ? FreeLibrary(m_module) : FALSE;
        m_module = nullptr;
        m_count = nullptr;
        m_row = nullptr;
        return freed;
    }

private:
    HMODULE m_module = nullptr;
    int (*m_count)() = nullptr;
    const void* (*m_row)(UINT) = nullptr;
};

EffectLibrary s_wipewerk;
std::vector<TransitionEntry> s_transitions;

// The "Out" names of the custom tables share this buffer.
WCHAR s_outName[64];

// At most 63 units and a zero, whether or not the source is terminated within its 64.
void copyName(WCHAR (&destination)[64], const char16_t* source)
{
    // The search stops at the first zero or after 64 units, so a short literal such as "None" is
    // not read past its end.
    CopyText(destination, std::u16string_view(source, std::find(source, source + 64, u'\0') - source));
}

const WCHAR* formatOutName(const WCHAR* format, const WCHAR* name)
{
    // _snwprintf writes no zero when the text fills the buffer, so the last unit is set by hand
    // and a long name is cut to 63 units. The next call overwrites the buffer, so a caller must
    // copy the name before asking for another "Out" name, be it a fade or a path.
    _snwprintf(s_outName, std::size(s_outName), format, name);
    s_outName[std::size(s_outName) - 1] = u'\0';
    return s_outName;
}

template<typename Rec, UINT Slots> const WCHAR* slotName(const CustomTable<Rec, Slots>& table, UINT index)
{
    return index < table.m_Count ? table.m_Slots[index].m_szName : nullptr;
}

template<typename Rec, UINT Slots>
Rec* copySlot(const CustomTable<Rec, Slots>& table, UINT base, Rec* destination, UINT id)
{
    // The test against base comes first because the subtraction is unsigned: a smaller id would
    // wrap to a huge number. The destination stays untouched when NULL is returned.
    if (!destination || id < base || id - base >= table.m_Count)
        return nullptr;
    *destination = table.m_Slots[id - base];
    return destination;
}

template<typename Rec, UINT Slots> int newId(const CustomTable<Rec, Slots>& table, UINT base)
{
    // Gives the identifier the next appended record would have, or -1 when all slots are taken.
    // Nothing is reserved: until m_Count grows, each call returns the same value.
    return table.m_Count < Slots ? static_cast<int>(base + table.m_Count) : -1;
}

// The identifier blocks in flat-index order: base, how many identifiers it holds now.
struct IdBlock {
    UINT base;
    UINT count;
};

// The counts are read afresh on each call, so a changed table shows at once. Path and fade records
// appear in two blocks each, forward and reversed, with the same count. The order here fixes the
// flat indices that both conversion functions use, so changing it renumbers them.
std::array<IdBlock, 5> customBlocks()
{
    const CustomEffectTables& tables = CustomEffects();
    return { { { kPathTransitionBase, tables.m_Path.m_Count }, { kPathTransitionReversedBase, tables.m_Path.m_Count },
        { kCombineTransitionBase, tables.m_Combine.m_Count }, { kCustomFadeBase, tables.m_Fade.m_Count },
        { kCustomFadeReversedBase, tables.m_Fade.m_Count } } };
}

void buildTransitionList()
{
    if (!s_wipewerk.load(u"Wipewerk.dll", "GetWipewerkCount", "GetWipewerkInfo"))
        return;
    const int rows = s_wipewerk.count();
    // A library without rows leaves the list wholly empty, without even the "None" entry.
    if (rows <= 0) {
        s_wipewerk.unload();
        return;
    }
    // Entry 0 is "None" and library row i goes to entry i + 1: 3 rows make 4 entries, with row 2
    // at entry 3.
    s_transitions.assign(static_cast<size_t>(rows) + 1, TransitionEntry {});
    copyName(s_transitions[0].Name, u"None");
    for (int i = 0; i < rows; ++i) {
        // A row the library does not give keeps an empty entry, so the later identifiers stay where they are.
        const EffectInfo* row = s_wipewerk.row<EffectInfo>(static_cast<UINT>(i));
        if (!row)
            continue;
        TransitionEntry& entry = s_transitions[static_cast<size_t>(i) + 1];
        copyName(entry.Name, row->name);
        entry.Kind = row->kind;
        entry.Callback = row->callback;
        entry.DefaultFade = row->defaultFade;
    }
}

// Runs one loading step; a list that cannot be allocated leaves that step's lists empty and its library
// unloaded, and the start-up goes on.
template<typename Load, typename Unload> void guarded(Load load, Unload unload)
{
    // Only a failed allocation is caught; any other exception goes on to the caller. The unload
    // step must cope with a half-built list.
    try {
        load();
    } catch (const std::bad_alloc&) {
        unload();
    }
}

} // namespace

// Returns 1 even when the transition library is missing; the list is then just empty.
int InitEffect()
{
    UnInitEffect(); // a second start-up would otherwise keep the first one's libraries loaded
    guarded(LoadTransitionLibrary, UnloadTransitionLibrary);
    LoadCustomMotions();
    LoadCustomTransitions();
    return 1;
}

void UnInitEffect()
{
    UnloadTransitionLibrary();
}

void LoadTransitionLibrary()
{
    buildTransitionList();
}

BOOL UnloadTransitionLibrary()
{
    // clear() alone would keep the storage, so shrink_to_fit() asks for it to be given back.
    // Pointers handed out by GetTransitionName are invalid from here on.
    s_transitions.clear();
    s_transitions.shrink_to_fit();
    return s_wipewerk.unload();
}

int GetTransitionCount()
{
    return static_cast<int>(s_transitions.size());
}

const TransitionEntry* GetTransitionName(UINT index)
{
    return index < s_transitions.size() ? &s_transitions[index] : nullptr;
}

const TransitionEntry* GetTransitionNameEx(UINT index, int* kind)
{
    const TransitionEntry* entry = GetTransitionName(index);
    // *kind is written only when the entry exists, so a caller must not read it after a NULL
    // return.
    if (entry && kind)
        *kind = static_cast<int>(entry->Kind);
    return entry;
}

int GetTransitionType(UINT index)
{
    const TransitionEntry* entry = GetTransitionName(index);
    return entry ? static_cast<int>(entry->Kind) : -1;
}

UINT CheckTransitionId(UINT id)
{
    if (id < kPathTransitionBase)
        return id < s_transitions.size() ? id : 0;
    // The 1000-wide range picks the block, then the count decides whether the identifier is in
    // use. With two path records, kPathTransitionBase + 1 comes back unchanged and
    // kPathTransitionBase + 2 gives 0.
    for (const IdBlock& block : customBlocks()) {
        if (id >= block.base && id < block.base + 1000)
            return id - block.base < block.count ? id : 0;
    }
    return 0;
}

int ConvertTransitionIdToIndex(UINT id)
{
    if (id < kPathTransitionBase)
        return static_cast<int>(id) - 1;
    UINT start = static_cast<UINT>(s_transitions.size());
    // start grows by the count of each block passed, so the used identifiers of all blocks lie end
    // to end without gaps. The offset is not checked against block.count: an unused identifier
    // would yield an index belonging to a later block.
    for (const IdBlock& block : customBlocks()) {
        if (id >= block.base && id < block.base + 1000)
            return static_cast<int>(start + (id - block.base));
        start += block.count;
    }
    return -1;
}

int ConvertTransitionIndexToId(UINT index)
{
    UINT start = static_cast<UINT>(s_transitions.size());
    if (index < start)
        return static_cast<int>(index) + 1;
    // index - start cannot wrap: index is at least start on entry, and a block is passed only when
    // the remainder is at least its count. With 10 list entries and 2 path records, index 13
    // leaves 3, passes the first block, then leaves 1 and gives kPathTransitionReversedBase + 1.
    for (const IdBlock& block : customBlocks()) {
        if (index - start < block.count)
            return static_cast<int>(block.base + (index - start));
        start += block.count;
    }
    return -1;
}

int GetCustomFadeInTransitionCount()
{
    return static_cast<int>(CustomEffects().m_Fade.m_Count);
}

int GetCustomFadeOutTransitionCount()
{
    // One fade record serves both directions, so the two counts must stay equal.
    return GetCustomFadeInTransitionCount();
}

const WCHAR* GetCustomFadeInTransitionName(UINT index)
{
    return slotName(CustomEffects().m_Fade, index);
}

const WCHAR* GetCustomFadeOutTransitionName(UINT index)
{
    const WCHAR* name = GetCustomFadeInTransitionName(index);
    // Unlike the fade-in name, which points into the table, this one lies in the shared buffer. An
    // index beyond the table gives NULL and leaves the buffer as it was.
    return name ? formatOutName(u"%ls (Fade Out)", name) : nullptr;
}

CustomFadeRec* GetCustomFadeTransitionData(CustomFadeRec* destination, UINT id)
{
    // Takes forward identifiers only: one from the reversed block lies beyond the table's count
    // when reckoned from this base, and gives NULL.
    return copySlot(CustomEffects().m_Fade, kCustomFadeBase, destination, id);
}

int GetNewCustomFadeTransitionDataId()
{
    return newId(CustomEffects().m_Fade, kCustomFadeBase);
}

int GetCombineTransitionCount()
{
    return static_cast<int>(CustomEffects().m_Combine.m_Count);
}

const WCHAR* GetCombineTransitionName(UINT index)
{
    return slotName(CustomEffects().m_Combine, index);
}

CombineTransitionRec* GetCombineTransitionData(CombineTransitionRec* destination, UINT id)
{
    return copySlot(CustomEffects().m_Combine, kCombineTransitionBase, destination, id);
}

int GetNewCombineTransitionDataId()
{
    return newId(CustomEffects().m_Combine, kCombineTransitionBase);
}

int GetPathInTransitionCount()
{
    return static_cast<int>(CustomEffects().m_Path.m_Count);
}

int GetPathOutTransitionCount()
{
    return GetPathInTransitionCount();
}

const WCHAR* GetPathInTransitionName(UINT index)
{
    return slotName(CustomEffects().m_Path, index);
}

const WCHAR* GetPathOutTransitionName(UINT index)
{
    const WCHAR* name = GetPathInTransitionName(index);
    // A path named "Arc" is listed as "Arc 2" for the way out, in the same buffer as the fade-out
    // names.
    return name ? formatOutName(u"%ls 2", name) : nullptr;
}

PathTransitionRec* GetPathTransitionData(PathTransitionRec* destination, UINT id)
{
    return copySlot(CustomEffects().m_Path, kPathTransitionBase, destination, id);
}

int GetNewPathTransitionDataId()
{
    return newId(CustomEffects().m_Path, kPathTransitionBase);
}

int GetTextEntranceEffectCount()
{
    return 0;
}

int GetTextExitEffectCount()
{
    return 0;
}

int GetTextEmphasisEffectCount()
{
    return 0;
}
