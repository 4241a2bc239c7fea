/*
 * Checks a filter library's template table from two sides. On the COM side, an entry's class is
 * created, compared with its setup record and passed to the pin walk, which compares one pin at a
 * time. On the registry side, the library is loaded, its two registration exports are called, and
 * the keys are read back as text after each call. An ASSERT leaves only the function it stands in,
 * so a caller carries on after a helper's fatal failure.
 */
#include <platform/testing/TemplateTableCheck.h>

#include <platform/com/Guid.h>
#include <platform/dshow/DllSetup.h>
#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Modules.h>
#include <platform/win32/Registry.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

namespace {

std::u16string classKey(REFCLSID clsid)
{
    return u"CLSID\\" + GuidString(clsid);
}

// Both registration exports take no arguments and return an HRESULT, so one function type fits
// either. A missing export becomes E_FAIL, which fails the caller's assertion instead of calling
// through a null pointer.
HRESULT callServer(HMODULE module, const char* export_name)
{
    auto entry = reinterpret_cast<LPFNREGISTERSERVER>(GetProcAddress(module, export_name));
    return entry ? entry() : E_FAIL;
}

void expectPinAsRecorded(IPin* pin, const AMOVIESETUP_PIN& declared)
{
    PIN_INFO info{};
    ASSERT_EQ(pin->QueryPinInfo(&info), S_OK);
    // QueryPinInfo hands out pFilter with a reference that the caller must give back.
    SafeRelease(info.pFilter);
    EXPECT_EQ(std::u16string(info.achName), std::u16string(declared.strName));
    EXPECT_EQ(info.dir, declared.bOutput ? PINDIR_OUTPUT : PINDIR_INPUT);
    ComPtr<IEnumMediaTypes> types;
    ASSERT_EQ(pin->EnumMediaTypes(types.put()), S_OK);
    AM_MEDIA_TYPE* type = nullptr;
    // A pin that offers no type of its own has nothing to compare, so it passes on name and
    // direction.
    if (types->Next(1, &type, nullptr) != S_OK)
        return;
    // The comparisons below read only the first declared type, so the record must hold exactly
    // one.
    ASSERT_EQ(declared.nMediaTypes, 1u);
    EXPECT_EQ(type->majortype, *declared.lpMediaType->clsMajorType);
    if (*declared.lpMediaType->clsMinorType != GUID_NULL) {
        EXPECT_EQ(type->subtype, *declared.lpMediaType->clsMinorType);
    }
    DeleteMediaType(type);
}

} // namespace

std::u16string ReadClassesRootText(const std::u16string& path, LPCWSTR name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return u"(no key)";
    WCHAR text[1024] = {};
    // Holding back one WCHAR of the zeroed buffer keeps the text terminated even if the stored
    // value is not. A value longer than that fails the query and reads as "(no value)".
    DWORD size = sizeof text - sizeof(WCHAR);
    const LSTATUS status = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? std::u16string(text) : u"(no value)";
}

void ExpectCreatedAsRecorded(const CFactoryTemplate& entry, REFIID marker)
{
    const AMOVIESETUP_FILTER* record = entry.m_pAMovieSetup_Filter;
    ASSERT_TRUE(record);
    EXPECT_EQ(*record->clsID, *entry.m_ClsID);
    EXPECT_EQ(std::u16string(record->strName), std::u16string(entry.m_Name));
    // Intelligent connect must never pick one of these filters on its own: only their callers place them.
    EXPECT_LE(record->dwMerit, MERIT_DO_NOT_USE);
    ComPtr<IBaseFilter> filter;
    ASSERT_EQ(CoCreateInstance(*entry.m_ClsID, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, filter.putVoid()), S_OK);
    CLSID reported{};
    ASSERT_EQ(filter->GetClassID(&reported), S_OK);
    EXPECT_EQ(reported, *entry.m_ClsID);
    // A marker value that is compared but never dereferenced: had QueryInterface written anything,
    // null included, the second check would show it.
    void* untouched = reinterpret_cast<void*>(0x5A5A);
    EXPECT_EQ(filter->QueryInterface(marker, &untouched), S_OK);
    EXPECT_EQ(untouched, reinterpret_cast<void*>(0x5A5A));

    ExpectPinsAsRecorded(filter.get(), *record);
}

void ExpectPinsAsRecorded(IBaseFilter* filter, const AMOVIESETUP_FILTER& record)
{
    ComPtr<IEnumPins> pins;
    ASSERT_EQ(filter->EnumPins(pins.put()), S_OK);
    // The enumerator keeps its own position, so it moves in step with i. With nPins at 2, Next
    // runs three times and the third call must find nothing.
    for (UINT i = 0; i < record.nPins; ++i) {
        SCOPED_TRACE(ToUtf8(record.lpPin[i].strName));
        ComPtr<IPin> pin;
        ASSERT_EQ(pins->Next(1, pin.put(), nullptr), S_OK);
        expectPinAsRecorded(pin.get(), record.lpPin[i]);
    }
    ComPtr<IPin> beyond;
    EXPECT_EQ(pins->Next(1, beyond.put(), nullptr), S_FALSE);
}

void ExpectRegistersAndUnregisters(const std::string& library_file, const CFactoryTemplate* table, int count)
{
    TempFolder folder;
    // The variable is set before the library is loaded and called. Being declared after the
    // folder, this object is destroyed before the folder is removed.
    ScopedEnvironment program_folder("TOVARI_PROGRAM_DIR", folder.root());
    const std::u16string library = ToUtf16(library_file);
    HMODULE module = LoadLibraryW(library.c_str());
    ASSERT_TRUE(module) << library_file;
    ASSERT_EQ(callServer(module, "DllRegisterServer"), S_OK);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(ToUtf8(table[i].m_Name));
        const std::u16string key = classKey(*table[i].m_ClsID);
        EXPECT_EQ(ReadClassesRootText(key, nullptr), std::u16string(table[i].m_Name));
        // This compares text, so library_file must be spelled the way the library writes its own
        // path.
        EXPECT_EQ(ReadClassesRootText(key + u"\\InprocServer32", nullptr), library);
        EXPECT_EQ(ReadClassesRootText(key + u"\\InprocServer32", u"ThreadingModel"), u"Both");
    }
    ASSERT_EQ(callServer(module, "DllUnregisterServer"), S_OK);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(ToUtf8(table[i].m_Name));
        // The key itself must be gone: one left behind without a default value would read "(no
        // value)" and fail here.
        EXPECT_EQ(ReadClassesRootText(classKey(*table[i].m_ClsID), nullptr), u"(no key)");
    }
    FreeLibrary(module);
}
