/*
 * Turns a library's template table into registry entries, or takes them out again.
 * RegisterTemplates first checks the whole table, then works out which library holds it, and last
 * walks the entries through registerClass or unregisterClass with one shared filter mapper. The
 * walk stops at the first failing entry, and the entries handled before it stay as they are.
 */
#include <platform/base/Diagnostics.h>
#include <platform/com/Com.h>
#include <platform/com/ComPtr.h>
#include <platform/dshow/DllSetup.h>
#include <platform/dshow/Uuids.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Modules.h>
#include <platform/win32/Path.h>
#include <platform/win32/Text.h>

#include <string>

namespace {

// Why `templates[index]` cannot be registered, or empty when it can.
std::string tableFault(const CFactoryTemplate* templates, int index)
{
    const CFactoryTemplate& entry = templates[index];
    if (!entry.m_Name || !*entry.m_Name)
        return "it has no name";
    if (!entry.m_ClsID)
        return "it has no class id";
    if (!entry.m_lpfnNew)
        return "it has no creation function";
    const AMOVIESETUP_FILTER* setup = entry.m_pAMovieSetup_Filter;
    // Compares the ids by value, since the record and the entry may point at separate copies of
    // the same GUID.
    if (setup && (!setup->clsID || *setup->clsID != *entry.m_ClsID))
        return "its setup record is of another class";
    if (setup && setup->nPins > 0 && !setup->lpPin)
        return "its setup record has no pins";
    // Looks only at earlier entries, so of two equal ids the later one is reported: with entries 0
    // and 2 alike, the fault is raised at 2 and names 0.
    for (int earlier = 0; earlier < index; ++earlier) {
        if (templates[earlier].m_ClsID && *templates[earlier].m_ClsID == *entry.m_ClsID)
            return "its class id is already taken by entry " + std::to_string(earlier);
    }
    return {};
}

// The library as the registry names it: one inside the program folder by its path relative to that folder,
// where the loader looks first, so a copied or moved program folder uses its own libraries, never those of the
// folder it came from; any other by its full path.
std::u16string libraryFile(const CFactoryTemplate* templates)
{
    WCHAR file[4096];
    const DWORD length = GetModuleFileNameW(ModuleOfAddress(templates), file, 4096);
    // A path too long for the buffer comes back cut with a length of 4096, so that counts as
    // failure rather than registering a truncated name.
    if (length == 0 || length >= 4096)
        return {};
    const std::u16string library = path::Canonical(std::u16string(file, length));
    const std::u16string folder = path::WithTrailingSeparator(path::Canonical(ProgramFolder()));
    // The trailing separator keeps a sibling folder from matching: with /opt/app/ as the folder,
    // /opt/app/lib/x.so becomes lib/x.so, while /opt/app2/x.so keeps its full path. A folder of
    // one character, a bare separator, is not used as a prefix.
    if (folder.size() > 1 && library.size() > folder.size() && library.compare(0, folder.size(), folder) == 0)
        return library.substr(folder.size());
    return library;
}

HRESULT registerClass(IFilterMapper2* mapper, const CFactoryTemplate& entry, const std::u16string& file)
{
    HRESULT hr = RegisterInprocServer(*entry.m_ClsID, entry.m_Name, file, u"Both");
    const AMOVIESETUP_FILTER* setup = entry.m_pAMovieSetup_Filter;
    // Without a setup record the class is only a COM server, and the mapper is not told of it.
    if (FAILED(hr) || !setup)
        return hr;
    const REGFILTER2 record = {1, setup->dwMerit, setup->nPins, setup->lpPin};
    return mapper->RegisterFilter(*entry.m_ClsID, setup->strName ? setup->strName : entry.m_Name, nullptr,
                                  &CLSID_LegacyAmFilterCategory, nullptr, &record);
}

HRESULT unregisterClass(IFilterMapper2* mapper, const CFactoryTemplate& entry)
{
    // The mapper's entry goes first; if removing it fails, the server keys stay, so the mapper
    // does not list a class that can no longer be created. An entry that was already absent does
    // not stop the removal.
    if (entry.m_pAMovieSetup_Filter) {
        const HRESULT hr = mapper->UnregisterFilter(&CLSID_LegacyAmFilterCategory, nullptr, *entry.m_ClsID);
        if (FAILED(hr) && hr != HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND))
            return hr;
    }
    return UnregisterInprocServer(*entry.m_ClsID);
}

} // namespace

HRESULT RegisterTemplates(const CFactoryTemplate* templates, int count, BOOL do_register)
{
    if (!templates || count < 0)
        return E_INVALIDARG;
    for (int i = 0; i < count; ++i) {
        const std::string fault = tableFault(templates, i);
        if (!fault.empty()) {
            Diagnose(DiagnosticLevel::Error, "dshow", "cannot register template %d (%s): %s", i,
                     templates[i].m_Name ? ToUtf8(templates[i].m_Name).c_str() : "unnamed", fault.c_str());
            return E_INVALIDARG;
        }
    }
    const std::u16string file = libraryFile(templates);
    if (file.empty()) {
        Diagnose(DiagnosticLevel::Error, "dshow",
                 "cannot register: the library that holds the template table is unknown");
        return E_FAIL;
    }
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    HRESULT hr = S_OK;
    {
        // The inner scope releases the mapper before CoUninitialize, as COM requires of interface
        // pointers. If creating it fails, the loop body does not run and that error is returned.
        ComPtr<IFilterMapper2> mapper;
        hr = CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper2, mapper.putVoid());
        for (int i = 0; SUCCEEDED(hr) && i < count; ++i)
            hr = do_register ? registerClass(mapper.get(), templates[i], file)
                             : unregisterClass(mapper.get(), templates[i]);
    }
    CoUninitialize();
    return hr;
}
