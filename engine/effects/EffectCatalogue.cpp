// The effect catalogue: the lists copied from the effect libraries, and the identifiers over them and over the
// designed-effect tables.
#include <engine/effects/CustomEffects.h>
#include <engine/effects/EffectCatalogue.h>
#include <engine/records/ProjectRecordOps.h>

#include <platform/win32/Format.h>
#include <platform/win32/Modules.h>

#include <algorithm>
#include <array>
#include <new>
#include <vector>

namespace {

// A library of the catalogue: loaded by name with its two exports bound, or nothing at all.
class EffectLibrary {
public:
    // Loads `name`, binds the count and row exports and returns the row count. A library that is missing,
    // lacks an export or has no rows is released again and gives 0.
    int open(const WCHAR* name, const char* count_export, const char* row_export)
    {
        // The handle is overwritten without a look at its old value, so an earlier library has to
        // be unloaded before this runs; InitEffect sees to that by starting with UnInitEffect.
        m_module = LoadLibraryW(name);
        if (!m_module)
            return 0;
        // The casts have to match the signatures the library was built with; the compiler cannot
        // check them.
        m_count = reinterpret_cast<int (*)()>(GetProcAddress(m_module, count_export));
        m_row = reinterpret_cast<const void* (*)(UINT)>(GetProcAddress(m_module, row_export));
        const int rows = m_count && m_row ? m_count() : 0;
        // A count of -1 ends like 0: the module is released and the result is 0. A positive result
        // therefore means that both exports are bound and row() may be called.
        if (rows <= 0)
            unload();
        return std::max(rows, 0);
    }
    // Another export of the loaded library, or null.
    template<typename Function>
    Function bound(const char* name) const
    {
        return m_module ? reinterpret_cast<Function>(GetProcAddress(m_module, name)) : nullptr;
    }
    // The row at `index`, or null when the library does not give it.
    template<typename Row>
    const Row* row(int index) const
    {
        // Calls through m_row without a test, so it is valid only after open returned a positive
        // count. The loading loops keep to this, as they run zero times for 0 rows.
        return static_cast<const Row*>(m_row(static_cast<UINT>(index)));
    }
    // May be called again at any time: the first call clears the handle, so a second one returns
    // FALSE and frees nothing. The export pointers go with the module because they point into its
    // code.
    BOOL unload()
    {
        const BOOL freed = m_module ? FreeLibrary(m_module) : FALSE;
        m_module = nullptr;
        m_count = nullptr;
        m_row = nullptr;
        return freed;
    }

private:
    // Once open has returned, this and the two pointers below are either all set or all null.
    HMODULE m_module = nullptr;
    int (*m_count)() = nullptr;
    const void* (*m_row)(UINT) = nullptr;
};

// EffectLibrary has no destructor, so a loaded module stays until its Unload function runs.
EffectLibrary s_wipewerk;
// The transition library's optional PrepareWipewerkFrames, bound with the catalogue.
void (*s_prepareFrames)(uint32_t, int32_t, int32_t) = nullptr;
EffectLibrary s_tintmill;
EffectLibrary s_glyphwash;
// The entries of these lists hold function pointers taken from the library rows, so a list must
// not be used after its module is freed.
std::vector<TransitionEntry> s_transitions;
std::vector<PictureFilterEntry> s_filters;
// The caption effect lists by kind.
enum CaptionList { kEntrance, kExit, kEmphasis, kCaptionLists };
std::array<std::vector<CaptionEffectEntry>, kCaptionLists> s_captions;

// The "Out" names of the custom tables share this buffer.
WCHAR s_outName[64];

// At most 63 units and a zero, whether or not the source is terminated within its 64.
void copyName(WCHAR (&destination)[64], const char16_t* source)
{
    // The search stops after 64 units, so a source without a zero is not read past its field. It
    // then gives a view of 64 units, which the copy cuts to 63.
    CopyText(destination, std::u16string_view(source, std::find(source, source + 64, u'\0') - source));
}

// Returns the shared buffer, so the text lasts only until the next call, whichever of the two
// "Out" names that asks for.
const WCHAR* formatOutName(const WCHAR* format, const WCHAR* name)
{
    _snwprintf(s_outName, std::size(s_outName), format, name);
    // _snwprintf writes no zero when the text fills the buffer. The suffix " (Fade Out)" takes 11
    // units, so a name of up to 52 units keeps it whole and a longer one loses its end.
    s_outName[std::size(s_outName) - 1] = u'\0';
    return s_outName;
}

// The result points into the table itself, so it shows whatever is saved into that slot later.
template<typename Rec, UINT Slots>
const WCHAR* slotName(const CustomTable<Rec, Slots>& table, UINT index)
{
    return index < table.m_Count ? table.m_Slots[index].m_szName : nullptr;
}

template<typename Rec, UINT Slots>
Rec* copySlot(const CustomTable<Rec, Slots>& table, UINT base, Rec* destination, UINT id)
{
    // The test against base comes first, so the unsigned difference cannot wrap. With three fades,
    // 4002 copies slot 2 and 4003 gives null with the destination untouched.
    if (!destination || id < base || id - base >= table.m_Count)
        return nullptr;
    *destination = table.m_Slots[id - base];
    return destination;
}

template<typename Rec, UINT Slots>
int newId(const CustomTable<Rec, Slots>& table, UINT base)
{
    // The count doubles as the next free slot: three fades give 4003. Nothing is reserved, so two
    // calls without a save between them return the same identifier.
    return table.m_Count < Slots ? static_cast<int>(base + table.m_Count) : -1;
}

// The identifier blocks in flat-index order: base, how many identifiers it holds now.
struct IdBlock {
    UINT base;
    UINT count;
};

// Built anew on each call because a save can raise the counts. Both converters walk the blocks in
// this order, so a change of order moves the flat indexes. A reversed block takes the count of its
// forward table, as the reversed form has no table of its own.
std::array<IdBlock, 5> customBlocks()
{
    const CustomEffectTables& tables = CustomEffects();
    return {{{kPathTransitionBase, tables.m_Path.m_Count},
             {kPathTransitionReversedBase, tables.m_Path.m_Count},
             {kCombineTransitionBase, tables.m_Combine.m_Count},
             {kCustomFadeBase, tables.m_Fade.m_Count},
             {kCustomFadeReversedBase, tables.m_Fade.m_Count}}};
}

int captionListOf(CaptionEffectKind kind)
{
    switch (kind) {
    case CaptionEffectKind::Entrance:
        return kEntrance;
    case CaptionEffectKind::Exit:
        return kExit;
    case CaptionEffectKind::Emphasis:
        return kEmphasis;
    default:
        // One past the last list stands for "no list"; the loader counts such rows in a spare cell
        // and then skips them.
        return kCaptionLists;
    }
}

// A list whose index is the library's row number plus one: "None" first, then one entry per row. A row the
// library does not give keeps an empty entry, so the entries after it keep their identifiers.
template<typename Row, typename Entry>
void copyIndexedRows(EffectLibrary& library, int rows, std::vector<Entry>& list, void (*copy)(const Row&, Entry&))
{
    // The whole list is allocated here, before any row is copied. Three rows make four entries,
    // with row 2 at index 3.
    list.assign(static_cast<size_t>(rows) + 1, Entry{});
    copyName(list[0].Name, u"None");
    for (int i = 0; i < rows; ++i) {
        if (const Row* row = library.row<Row>(i))
            copy(*row, list[static_cast<size_t>(i) + 1]);
    }
}

// The name and values are copied out of the row, but Callback still leads into the library.
void copyTransition(const EffectInfo& row, TransitionEntry& entry)
{
    copyName(entry.Name, row.name);
    entry.Kind = row.kind;
    entry.Callback = row.callback;
    entry.DefaultFade = row.defaultFade;
}

void copyFilter(const PictureFilterInfo& row, PictureFilterEntry& entry)
{
    copyName(entry.Name, row.Name);
    entry.ParamInfo = row.ParamInfo;
    entry.Apply = row.Apply;
}

// Runs one loading step; a list that cannot be allocated leaves that step's lists empty and its library
// unloaded, and the start-up goes on.
template<typename Load, typename Unload>
void guarded(Load load, Unload unload)
{
    // Only a failed allocation is caught; any other exception passes through. The unload step also
    // clears a list that was partly filled.
    try {
        load();
    } catch (const std::bad_alloc&) {
        unload();
    }
}

} // namespace

BOOL InitEffect()
{
    UnInitEffect(); // a second start-up would otherwise keep the first one's libraries loaded
    // Each library has its own guard, so a failure in one leaves the next to load as usual.
    guarded(LoadTransitionLibrary, UnloadTransitionLibrary);
    guarded(LoadFilterLibrary, UnloadFilterLibrary);
    guarded(LoadCaptionEffectLibrary, UnloadCaptionEffectLibrary);
    LoadCustomMotions();
    LoadCustomTransitions();
    return TRUE;
}

void UnInitEffect()
{
    UnloadFilterLibrary();
    UnloadCaptionEffectLibrary();
    UnloadTransitionLibrary();
}

void LoadTransitionLibrary()
{
    const int rows = s_wipewerk.open(u"Wipewerk.dll", "GetWipewerkCount", "GetWipewerkInfo");
    // Without rows the list stays empty and does not even hold "None", so GetTransitionCount gives
    // 0.
    if (rows > 0)
        copyIndexedRows(s_wipewerk, rows, s_transitions, copyTransition);
    // After a failed open there is no module and this becomes null, which turns
    // PrepareTransitionFrames into a no-op.
    s_prepareFrames = s_wipewerk.bound<void (*)(uint32_t, int32_t, int32_t)>("PrepareWipewerkFrames");
}

void PrepareTransitionFrames(UINT id, int width, int height)
{
    // Entry 0 is the "None" added by copyIndexedRows, which has no row in the library.
    if (s_prepareFrames && id > 0 && id < s_transitions.size())
        s_prepareFrames(id, width, height);
}

void LoadFilterLibrary()
{
    const int rows = s_tintmill.open(u"Tintmill.dll", "GetTintmillCount", "GetTintmillInfo");
    if (rows > 0)
        copyIndexedRows(s_tintmill, rows, s_filters, copyFilter);
}

// Goes over the rows twice, first to count each kind and then to fill the lists. Rows of the kinds
// Entrance, Exit, Entrance give an entrance list of "None", row 0, row 2 and an exit list of
// "None", row 1, so an index here is not the row number plus one.
void LoadCaptionEffectLibrary()
{
    const int rows = s_glyphwash.open(u"Glyphwash.dll", "GetGlyphwashCount", "GetGlyphwashInfo");
    // The additional cell takes the rows of unknown kinds, which keeps the increment below within
    // the array.
    std::array<size_t, kCaptionLists + 1> counts{};
    for (int i = 0; i < rows; ++i) {
        if (const CaptionEffectInfo* row = s_glyphwash.row<CaptionEffectInfo>(i))
            ++counts[captionListOf(row->Kind)];
    }
    // A kind without rows has no list at all, not even "None".
    for (int list = 0; list < kCaptionLists; ++list) {
        if (counts[list] == 0)
            continue;
        // Room for "None" and every counted row, so the second pass does not reallocate.
        s_captions[list].reserve(counts[list] + 1);
        s_captions[list].push_back(CaptionEffectEntry{});
        copyName(s_captions[list].back().Name, u"None");
    }
    for (int i = 0; i < rows; ++i) {
        const CaptionEffectInfo* row = s_glyphwash.row<CaptionEffectInfo>(i);
        // A missing row is treated like an unknown kind and leaves no gap, unlike in
        // copyIndexedRows.
        const int list = row ? captionListOf(row->Kind) : kCaptionLists;
        if (list == kCaptionLists)
            continue;
        CaptionEffectEntry entry{};
        copyName(entry.Name, row->Name);
        entry.Mode = row->Mode;
        entry.Callback = row->Callback;
        s_captions[list].push_back(entry);
    }
}

BOOL UnloadTransitionLibrary()
{
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    // The list goes before the module its callbacks point into.
    std::vector<TransitionEntry>().swap(s_transitions);
    s_prepareFrames = nullptr;
    return s_wipewerk.unload();
}

BOOL UnloadFilterLibrary()
{
    std::vector<PictureFilterEntry>().swap(s_filters);
    return s_tintmill.unload();
}

BOOL UnloadCaptionEffectLibrary()
{
    for (int list : {kEmphasis, kEntrance, kExit})
        std::vector<CaptionEffectEntry>().swap(s_captions[list]);
    return s_glyphwash.unload();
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
    for (const IdBlock& block : customBlocks()) {
        // 1000 is the distance between two bases, not the size of a table. With two fades, 5001 is
        // returned as it is, while 5002 falls in the same block but gives 0.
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
    for (const IdBlock& block : customBlocks()) {
        if (id >= block.base && id < block.base + 1000)
            return static_cast<int>(start + (id - block.base));
        // A block passed over adds its filled count, not 1000, so the flat index has no holes
        // between the blocks.
        start += block.count;
    }
    return -1;
}

int ConvertTransitionIndexToId(UINT index)
{
    UINT start = static_cast<UINT>(s_transitions.size());
    if (index < start)
        return static_cast<int>(index) + 1;
    for (const IdBlock& block : customBlocks()) {
        // The index is at or above start here, since smaller ones have already returned, so the
        // difference cannot wrap. With two paths and one combine, an index 4 past the first custom
        // one skips two paths and two reversed paths and gives 3000.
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
    // Both directions come from the same slots, so the counts cannot differ.
    return GetCustomFadeInTransitionCount();
}

const WCHAR* GetCustomFadeInTransitionName(UINT index)
{
    return slotName(CustomEffects().m_Fade, index);
}

const WCHAR* GetCustomFadeOutTransitionName(UINT index)
{
    const WCHAR* name = GetCustomFadeInTransitionName(index);
    return name ? formatOutName(u"%ls (Fade Out)", name) : nullptr;
}

CustomFadeRec* GetCustomFadeTransitionData(CustomFadeRec* destination, UINT id)
{
    // Only the forward identifiers have data: 5000 lies 1000 past the base, beyond the table's
    // count, and gives null.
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
    return static_cast<int>(s_captions[kEntrance].size());
}

int GetTextExitEffectCount()
{
    return static_cast<int>(s_captions[kExit].size());
}

int GetTextEmphasisEffectCount()
{
    return static_cast<int>(s_captions[kEmphasis].size());
}

const CaptionEffectEntry* GetTextEntranceEffectName(UINT index)
{
    return index < s_captions[kEntrance].size() ? &s_captions[kEntrance][index] : nullptr;
}

const CaptionEffectEntry* GetTextExitEffectName(UINT index)
{
    return index < s_captions[kExit].size() ? &s_captions[kExit][index] : nullptr;
}

const CaptionEffectEntry* GetTextEmphasisEffectName(UINT index)
{
    return index < s_captions[kEmphasis].size() ? &s_captions[kEmphasis][index] : nullptr;
}

int GetFilterCount()
{
    return static_cast<int>(s_filters.size());
}

const PictureFilterEntry* GetFilterName(UINT index)
{
    return index < s_filters.size() ? &s_filters[index] : nullptr;
}

int GetFilterParaInfo(UINT index, int* count, int32_t description[4], FilterRec* defaults)
{
    // The library writes into locals: a count it claims above 4 must not reach past the caller's record.
    int32_t parameters = 0;
    int32_t described[4] = {};
    int32_t values[5] = {};
    const PictureFilterEntry* entry = GetFilterName(index);
    if (entry && entry->ParamInfo)
        entry->ParamInfo(&parameters, described, values);
    // A negative count becomes 0 and one above 4 becomes 4, which bounds the loop over values
    // below.
    parameters = std::clamp(parameters, 0, 4);
    if (count)
        *count = parameters;
    if (description)
        std::copy(std::begin(described), std::end(described), description);
    if (defaults) {
        // Filled in for an unknown index too, with all parameters 0; the return value alone tells
        // that case apart.
        defaults->m_ID = static_cast<int>(index);
        for (int k = 0; k < 4; ++k)
            defaults->m_Param[k] = k < parameters ? values[k + 1] : 0;
    }
    return entry ? 1 : 0;
}
