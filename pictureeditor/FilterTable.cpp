/*
 * Copies the catalogue of a filter library into rows and runs chosen filters over a picture in
 * place. Load fills the table, a record's identifier is the index of its row, and Run calls that
 * row's Apply with a block made by ParameterBlock. The rows hold function pointers into the
 * library, so they may be used only while it stays loaded.
 */
#include <pictureeditor/FilterTable.h>

#include <outside/quorrel/CBitMapEx.h>
#include <platform/win32/Modules.h>

#include <algorithm>

FilterParams ParameterBlock(const FilterRec& record)
{
    FilterParams block{4, {0, 0, 0, 0}};
    for (const int parameter : record.m_Param) {
        // The unsigned compare turns -1 into 4294967295, so it counts as unused. Parameters 50,
        // 20, -1, -1 lower the count to 2 and give the values 50, 20, 0, 0.
        if (uint32_t(parameter) >= 100)
            --block.Count;
    }
    for (int slot = 0; slot < block.Count; ++slot)
        block.Value[slot] = record.m_Param[slot];
    return block;
}

FilterTable::~FilterTable()
{
    Unload();
}

void FilterTable::Load()
{
    // Dropping the old rows and library first keeps a second Load from doubling the rows or
    // leaking a library reference.
    Unload();
    m_library = LoadLibraryW(u"Tintmill.dll");
    if (!m_library)
        return;
    const auto count = reinterpret_cast<decltype(&GetTintmillCount)>(GetProcAddress(m_library, "GetTintmillCount"));
    const auto info = reinterpret_cast<decltype(&GetTintmillInfo)>(GetProcAddress(m_library, "GetTintmillInfo"));
    const int rows = count && info ? count() : 0;
    for (int index = 0; index < rows; ++index) {
        const PictureFilterInfo* row = info(uint32_t(index));
        PEFilterRow copy{};
        if (row) {
            std::copy(std::begin(row->Name), std::end(row->Name), copy.Name);
            copy.ParamInfo = row->ParamInfo;
            copy.Apply = row->Apply;
        }
        // A row the library does not supply is still added, zeroed, so that later rows keep the
        // index their identifiers refer to.
        m_rows.push_back(copy);
    }
    if (m_rows.empty())
        Unload();
}

void FilterTable::Unload()
{
    // The rows go before the library because their callbacks would point into unloaded code.
    m_rows.clear();
    if (m_library)
        FreeLibrary(m_library);
    m_library = nullptr;
}

const PEFilterRow* FilterTable::Row(unsigned index) const
{
    return index < m_rows.size() ? &m_rows[index] : nullptr;
}

void FilterTable::Run(HDIIMAGE picture, const std::vector<FilterRec>& records) const
{
    const int width = DIGetWidth(picture);
    const int height = DIGetHeight(picture);
    if (width == 0 || height == 0 || records.empty() || m_rows.empty())
        return;
    Gdiplus::BitmapData locked{};
    const Gdiplus::Rect area(0, 0, width, height);
    if (picture->Bitmap->LockBits(&area, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite,
                                  Gdiplus::PixelFormat32bppARGB, &locked) != Gdiplus::Ok)
        return;
    // The filters work on the picture's own pixels through a view that does not own them.
    CBitMapEx view;
    if (view.Instance(width, height, Gdiplus::PixelFormat32bppARGB, locked.Stride, static_cast<BYTE*>(locked.Scan0)) ==
        Gdiplus::Ok) {
        for (const FilterRec& record : records) {
            // Identifiers come from project files: one without a row is skipped, never called through.
            const PEFilterRow* row = Row(unsigned(record.m_ID));
            if (!row || !row->Apply)
                continue;
            const FilterParams block = ParameterBlock(record);
            // Each filter works on the pixels the previous one left, so the order of the records
            // matters.
            row->Apply(&view, &block);
        }
    }
    // Reached even when the view could not be set up; a bitmap left locked would refuse later
    // drawing.
    picture->Bitmap->UnlockBits(&locked);
}
