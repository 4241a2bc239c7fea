// The picture filters a document runs: the filter library's catalogue, copied when the document loads it.
#pragma once

#include <engine/records/ProjectRecords.h>
#include <outside/kximageproc/KX_ImageProc.h>
#include <outside/tintmill/Tintmill.h>

#include <vector>

// One filter as the host reads it: the name first. The callbacks are native pointers, so the row takes its
// natural size; the host reads only the name through the pointer it is given.
struct PEFilterRow {
    WCHAR Name[64];
    FilterParamInfoFn ParamInfo;
    FilterApplyFn Apply;
};

// The block the editor passes a filter: count 4, lowered once for each parameter of 100 or more (compared
// unsigned, so negative ones too), whose slot becomes 0; then the first `count` slots take Param0 onwards.
FilterParams ParameterBlock(const FilterRec& record);

class FilterTable {
public:
    FilterTable() = default;
    ~FilterTable();
    FilterTable(const FilterTable&) = delete;
    FilterTable& operator=(const FilterTable&) = delete;

    // Loads "Tintmill.dll" from the program folder and copies its rows; without the library, its two exports
    // or any row, the table stays empty and the library is not kept.
    void Load();
    void Unload();

    int Count() const { return int(m_rows.size()); }
    // The row, or null when the index is not below the count.
    const PEFilterRow* Row(unsigned index) const;
    // Runs the records in order over the picture; a record whose identifier has no row is skipped.
    void Run(HDIIMAGE picture, const std::vector<FilterRec>& records) const;

private:
    HMODULE m_library = nullptr;
    std::vector<PEFilterRow> m_rows;
};
