// Filter libraries as the program meets them: registered by their DllRegisterServer into the registry, found
// by the mapper there, created through CoCreateInstance from the library the registry names.
#include "TempRegistry.h"
#include <platform/testing/GraphFixture.h>
#include <platform/testing/TemplateTableCheck.h>

#include <platform/dshow/CFilterMapper.h>
#include <platform/dshow/DllSetup.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Modules.h>
#include <platform/win32/Registry.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

namespace {

// Kept as UTF-16 because it is both passed to LoadLibraryW and compared with the text read from
// the registry.
const std::u16string kServerFile = ToUtf16(TEST_SERVER_FILE);

// Calls one export of the test server library, as the registration tool does.
HRESULT callServer(const char* export_name)
{
    // The library is loaded and freed within one call, so what a test finds afterwards comes from
    // the registry or from a load made by COM, not from a handle kept here. A failed load and a
    // missing export both give E_FAIL.
    HMODULE module = LoadLibraryW(kServerFile.c_str());
    if (!module)
        return E_FAIL;
    // DllRegisterServer and DllUnregisterServer share one signature, no arguments and an HRESULT
    // result, so one pointer type serves for both.
    auto entry = reinterpret_cast<LPFNREGISTERSERVER>(GetProcAddress(module, export_name));
    const HRESULT hr = entry ? entry() : E_FAIL;
    FreeLibrary(module);
    return hr;
}

class ServerRegistration : public GraphFixture {
protected:
    static std::u16string classKey(REFCLSID clsid) { return u"CLSID\\" + GuidString(clsid); }

    // As a member of the fixture object it is in place before SetUp runs and goes after TearDown.
    // GoogleTest makes a new fixture object for each test, so registrations are not carried from
    // one test to the next.
    TempRegistry m_registry;
};

TEST_F(ServerRegistration, WritesTheClassKeysWithTheLibraryAndThreadingModel)
{
    ASSERT_EQ(callServer("DllRegisterServer"), S_OK);
    for (const CLSID& clsid : {CLSID_TestRenderer, CLSID_TestFileSource}) {
        SCOPED_TRACE(ToUtf8(GuidString(clsid)));
        // A null value name reads the key's default value, which is where COM looks for the
        // library path.
        EXPECT_EQ(ReadClassesRootText(classKey(clsid) + u"\\InprocServer32", nullptr), kServerFile);
        EXPECT_EQ(ReadClassesRootText(classKey(clsid) + u"\\InprocServer32", u"ThreadingModel"), u"Both");
    }
    EXPECT_EQ(ReadClassesRootText(classKey(CLSID_TestRenderer), nullptr), u"Served Renderer");
}

// A library inside the program folder is registered by its path relative to that folder, so a copied program
// folder creates its classes from its own libraries; the class is still created from that name.
TEST_F(ServerRegistration, ALibraryOfTheProgramFolderIsRegisteredRelativeToIt)
{
    // The registry's own folder serves as the program folder here, so the expected name is what
    // follows its root: Filters/libCopied.so.
    const std::filesystem::path copy = std::filesystem::path(m_registry.folder().root()) / "Filters" / "libCopied.so";
    std::filesystem::create_directories(copy.parent_path());
    std::filesystem::copy_file(TEST_SERVER_FILE, copy);
    // callServer would load the original file. The copy has to be the library that runs
    // DllRegisterServer, since the path under test is the copy's own.
    HMODULE module = LoadLibraryW(ToUtf16(copy.string()).c_str());
    ASSERT_TRUE(module);
    auto entry = reinterpret_cast<LPFNREGISTERSERVER>(GetProcAddress(module, "DllRegisterServer"));
    ASSERT_TRUE(entry);
    ASSERT_EQ(entry(), S_OK);
    EXPECT_EQ(ReadClassesRootText(classKey(CLSID_TestRenderer) + u"\\InprocServer32", nullptr),
              u"Filters/libCopied.so");

    IBaseFilter* filter = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_TestRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                               reinterpret_cast<void**>(&filter)),
              S_OK);
    // The filter is released before the library handle is given up, because its Release runs code
    // from a library.
    filter->Release();
    FreeLibrary(module);
}

TEST_F(ServerRegistration, CreatesARegisteredClassWithOneReferenceUntilItIsUnregistered)
{
    ASSERT_EQ(callServer("DllRegisterServer"), S_OK);
    IBaseFilter* filter = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_TestRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                               reinterpret_cast<void**>(&filter)),
              S_OK);
    CLSID clsid{};
    EXPECT_EQ(filter->GetClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_TestRenderer);
    // A count of 2 here shows that CoCreateInstance handed over exactly one reference. The Release
    // below restores that count, so the later one reaches zero and destroys the filter.
    EXPECT_EQ(filter->AddRef(), 2u);
    EXPECT_EQ(filter->Release(), 1u);

    // GetModuleHandleW finds only a library that is already loaded and adds no reference to it.
    // callServer has freed its own handle by now, so there is nothing to free here either.
    HMODULE module = GetModuleHandleW(kServerFile.c_str());
    ASSERT_NE(module, nullptr) << "the library stays loaded while COM uses it";
    auto can_unload = reinterpret_cast<LPFNCANUNLOADNOW>(GetProcAddress(module, "DllCanUnloadNow"));
    ASSERT_NE(can_unload, nullptr);
    EXPECT_EQ(can_unload(), S_FALSE) << "one of its objects is alive";
    EXPECT_EQ(filter->Release(), 0u);
    EXPECT_EQ(can_unload(), S_OK);

    ASSERT_EQ(callServer("DllUnregisterServer"), S_OK);
    // Starting from a non-null value proves that a failed CoCreateInstance clears the caller's
    // pointer; with nullptr the check below would pass even if nothing were written.
    void* refused = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(CLSID_TestRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, &refused),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(ReadClassesRootText(classKey(CLSID_TestRenderer), nullptr), u"(no key)");
    EXPECT_TRUE(CFilterMapper::Registered(0).empty()) << "the mapper's entries go with the classes";
}

TEST_F(ServerRegistration, AServerThatCannotBeLoadedOrHasNoEntryFailsWithTheWindowsCodes)
{
    struct Case {
        const char* name;
        std::u16string file;
        HRESULT expected;
    };
    WCHAR own_library[4096];
    // The library that holds CoCreateInstance itself serves as one that loads but has no
    // DllGetClassObject. That separates CO_E_ERRORINDLL, where the entry is missing, from
    // CO_E_DLLNOTFOUND, where the load fails.
    const DWORD length =
        GetModuleFileNameW(ModuleOfAddress(reinterpret_cast<const void*>(&CoCreateInstance)), own_library, 4096);
    const Case cases[] = {
        {"missing library", m_registry.folder().path("libNowhere.so"), CO_E_DLLNOTFOUND},
        {"library without DllGetClassObject", std::u16string(own_library, length), CO_E_ERRORINDLL},
        {"empty server entry", u"", REGDB_E_CLASSNOTREG},
    };
    constexpr CLSID kBroken = {0x6A1D0E01, 0x1111, 0x4A4A, {0x80, 0, 0, 0, 0, 0, 0, 0x7F}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Registration succeeds in all three cases, even for a file that does not exist; the error
        // appears when the class is created.
        ASSERT_EQ(RegisterInprocServer(kBroken, u"Broken", c.file, u"Both"), S_OK);
        void* object = reinterpret_cast<void*>(1);
        EXPECT_EQ(CoCreateInstance(kBroken, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), c.expected);
        EXPECT_EQ(object, nullptr);
    }
}

// Each start of the program registers its classes again while other programs create them: a reader never finds
// the class missing, and the last registration's library and model are what stands.
TEST_F(ServerRegistration, RegisteringAClassAgainNeverLeavesItMissing)
{
    constexpr CLSID kClass = {0x6A1D0E01, 0x1111, 0x4A4A, {0x80, 0, 0, 0, 0, 0, 0, 0x7E}};
    const std::u16string server_key = classKey(kClass) + u"\\InprocServer32";
    // The class is registered once before the thread starts, so the key already exists when the
    // reader begins. The old path and model differ from the new ones, which lets the final checks
    // tell which registration stands.
    ASSERT_EQ(RegisterInprocServer(kClass, u"Again", u"/old/libAgain.so", u"Apartment"), S_OK);
    std::atomic<bool> registering{true};
    std::thread registrar([&] {
        for (int round = 0; round < 200; ++round)
            RegisterInprocServer(kClass, u"Again", u"/new/libAgain.so", u"Both");
        registering = false;
    });
    // Misses are counted and judged after the join. An ASSERT that left the loop early would
    // destroy a thread that is still joinable, which ends the process through std::terminate.
    int missing = 0;
    while (registering) {
        // Either the old or the new path is a valid answer while the rounds run; what counts as
        // missing is the key or its default value being absent.
        const std::u16string library = ReadClassesRootText(server_key, nullptr);
        if (library == u"(no key)" || library == u"(no value)")
            ++missing;
    }
    registrar.join();
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(ReadClassesRootText(server_key, nullptr), u"/new/libAgain.so");
    EXPECT_EQ(ReadClassesRootText(server_key, u"ThreadingModel"), u"Both");
}

// Registering a filter again replaces its entry: what the earlier registration had beyond the new one (a pin,
// a media type) is gone, and the same registration again leaves the entry as it was.
TEST_F(ServerRegistration, RegisteringAgainReplacesTheEntry)
{
    // Static storage lets the captureless lambda below compare against it by reference.
    static constexpr CLSID kFilter = {0x6A1D0E01, 0x1111, 0x4A4A, {0x80, 0, 0, 0, 0, 0, 0, 0x7D}};
    static const REGPINTYPES kTypes[] = {{&MEDIATYPE_Video, &GUID_NULL}, {&MEDIATYPE_Audio, &GUID_NULL}};
    const REGFILTERPINS two_pins[] = {{u"In", TRUE, FALSE, FALSE, FALSE, &CLSID_NULL, nullptr, 2, kTypes},
                                      {u"Out", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, kTypes}};
    // It points at the second type, so the new entry has audio alone. A leftover from the first
    // registration would show as a second pin, a second type or video in first place.
    const REGFILTERPINS one_pin = {u"In", TRUE, FALSE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, &kTypes[1]};
    const REGFILTER2 first = {1, MERIT_PREFERRED, 2, two_pins};
    const REGFILTER2 second = {1, MERIT_NORMAL, 1, &one_pin};
    ComPtr<IFilterMapper2> mapper;
    ASSERT_EQ(CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC, IID_IFilterMapper2, mapper.putVoid()),
              S_OK);
    // If the filter is not listed, a default MapperFilter comes back, so the size checks fail
    // before an element is read.
    const auto entry = [] {
        for (const MapperFilter& filter : CFilterMapper::Registered(0)) {
            if (filter.clsid == kFilter)
                return filter;
        }
        return MapperFilter{};
    };
    ASSERT_EQ(mapper->RegisterFilter(kFilter, u"Twice", nullptr, nullptr, nullptr, &first), S_OK);
    ASSERT_EQ(entry().pins.size(), 2u);
    // Round 0 replaces the two-pin entry, and round 1 repeats the same registration over its own
    // result; both must end in the same state.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(mapper->RegisterFilter(kFilter, u"Twice", nullptr, nullptr, nullptr, &second), S_OK);
        const MapperFilter filter = entry();
        EXPECT_EQ(filter.merit, MERIT_NORMAL);
        ASSERT_EQ(filter.pins.size(), 1u);
        ASSERT_EQ(filter.pins[0].types.size(), 1u);
        EXPECT_EQ(filter.pins[0].types[0].first, MEDIATYPE_Audio);
    }
}

TEST_F(ServerRegistration, TheMapperFindsRegisteredFiltersByMeritForRenderAndRenderFile)
{
    ASSERT_EQ(callServer("DllRegisterServer"), S_OK);
    // A better filter that cannot be made is tried first and passed over.
    constexpr CLSID kUnmakeable = {0x6A1D0E01, 0x1111, 0x4A4A, {0x80, 0, 0, 0, 0, 0, 0, 0x7E}};
    static const REGPINTYPES kVideo = {&MEDIATYPE_Video, &GUID_NULL};
    const REGFILTERPINS pin = {u"In", TRUE, FALSE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, &kVideo};
    const REGFILTER2 record = {1, MERIT_PREFERRED, 1, &pin};
    ComPtr<IFilterMapper2> mapper;
    ASSERT_EQ(CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC, IID_IFilterMapper2, mapper.putVoid()),
              S_OK);
    ASSERT_EQ(mapper->RegisterFilter(kUnmakeable, u"Unmakeable", nullptr, nullptr, nullptr, &record), S_OK);

    // The argument is the lowest merit to list, so filters marked MERIT_DO_NOT_USE stay out. The
    // three expected are the unmakeable one and two from the test server, and the highest merit
    // comes first: MERIT_PREFERRED ahead of MERIT_NORMAL.
    const std::vector<MapperFilter> registered = CFilterMapper::Registered(MERIT_DO_NOT_USE + 1);
    ASSERT_EQ(registered.size(), 3u);
    EXPECT_EQ(registered[0].clsid, kUnmakeable);
    EXPECT_EQ(registered[1].merit, MERIT_NORMAL);
    ASSERT_EQ(registered[0].pins.size(), 1u);
    EXPECT_FALSE(registered[0].pins[0].output);
    EXPECT_TRUE(registered[0].pins[0].rendered);
    ASSERT_EQ(registered[0].pins[0].types.size(), 1u);
    EXPECT_EQ(registered[0].pins[0].types[0].first, MEDIATYPE_Video);

    TestSource* source = add(new TestSource, u"Source");
    // S_OK here means the graph went on past the first candidate, which cannot be created, and
    // connected a later one. The renderer is then found under the name it was registered with.
    ASSERT_EQ(m_graph->Render(pinOf(source)), S_OK);
    ComPtr<IBaseFilter> renderer;
    EXPECT_EQ(m_graph->FindFilterByName(u"Served Renderer", renderer.put()), S_OK);

    ASSERT_EQ(m_graph->RenderFile(u"clip.test", nullptr), S_OK);
    ComPtr<IBaseFilter> file_source;
    EXPECT_EQ(m_graph->FindFilterByName(u"clip.test", file_source.put()), S_OK);
    ComPtr<IBaseFilter> second_renderer;
    // The renderer from Render still holds the plain name, so the one added by RenderFile gets a
    // numbered one. The file source is named after the file.
    EXPECT_EQ(m_graph->FindFilterByName(u"Served Renderer 0001", second_renderer.put()), S_OK);
}

TEST(BuildRegistration, PutsTheTestServerInTheTestProgramFolderAndNeverInTheProgramsOwn)
{
    // This test has no graph fixture, so it starts COM itself and ends it with CoUninitialize.
    // Demanding S_OK also means that COM was not yet initialised on this thread, as that would
    // give S_FALSE.
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    {
        // The inner block ends both the changed environment and the filter's lifetime, so the
        // second lookup runs without the override and the filter is gone before CoUninitialize.
        ScopedEnvironment test_program_folder("TOVARI_PROGRAM_DIR", TOVARI_TEST_PROGRAM_DIR);
        ComPtr<IBaseFilter> filter;
        EXPECT_EQ(
            CoCreateInstance(CLSID_TestRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, filter.putVoid()),
            S_OK);
    }
    // The tests run with the program folder, build/bin, as theirs.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(CLSID_TestRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, &object),
              REGDB_E_CLASSNOTREG);
    const std::vector<MapperFilter> listed = CFilterMapper::Registered(0);
    EXPECT_TRUE(std::none_of(listed.begin(), listed.end(),
                             [](const MapperFilter& filter) { return filter.clsid == CLSID_TestRenderer; }));
    CoUninitialize();
}

TEST(RegisterTemplates, RefusesABadTableBeforeWritingAnything)
{
    TempRegistry registry;
    // Its class id is CLSID_TestSource, while the template that uses it in the last case names
    // CLSID_TestFileSource; that mismatch is what must be refused.
    const AMOVIESETUP_FILTER other_setup = {&CLSID_TestSource, u"Other", MERIT_NORMAL, 0, nullptr};
    struct Case {
        const char* name;
        CFactoryTemplate second;
    };
    // Each case breaks one rule in the second template. The duplicate is one only in relation to
    // the table's first entry, which has the same class id.
    const Case cases[] = {
        {"no name", {nullptr, &CLSID_TestSource, TestSource::CreateInstance, nullptr, nullptr}},
        {"no class id", {u"Source", nullptr, TestSource::CreateInstance, nullptr, nullptr}},
        {"no creation function", {u"Source", &CLSID_TestSource, nullptr, nullptr, nullptr}},
        {"duplicate class id", {u"Again", &CLSID_TestRenderer, TestRenderer::CreateInstance, nullptr, nullptr}},
        {"setup of another class",
         {u"Renderer", &CLSID_TestFileSource, TestRenderer::CreateInstance, nullptr, &other_setup}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The valid template comes first on purpose. If RegisterTemplates wrote entries while
        // still checking the table, the renderer's key would exist by the time the second template
        // is refused, and the "(no key)" check would fail.
        const CFactoryTemplate table[] = {
            {u"Renderer", &CLSID_TestRenderer, TestRenderer::CreateInstance, nullptr, nullptr}, c.second};
        EXPECT_EQ(RegisterTemplates(table, 2, TRUE), E_INVALIDARG);
        EXPECT_EQ(ReadClassesRootText(u"CLSID\\" + GuidString(CLSID_TestRenderer), nullptr), u"(no key)");
    }
}

} // namespace
