/*
 * Checks the Win32 module calls on top of Linux shared objects: a DLL name is mapped to a lib*.so
 * file and looked up in the program folder, which the fixture sets through the environment before
 * each test body. The tests then go back from handles and code addresses to file names. Failures
 * are checked by their Windows error code and in part by the text of LastModuleError. Each
 * successful load is matched by one FreeLibrary.
 */
#include <platform/testing/ScopedEnvironment.h>

#include <platform/win32/Errors.h>
#include <platform/win32/Modules.h>
#include <platform/win32/Path.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using ProbeAnswerFunction = int (*)(int);

// Builds the string from the returned length, so a failed call, which returns 0, gives an empty
// string.
std::u16string ModuleFileName(HMODULE module)
{
    WCHAR buffer[MAX_PATH];
    const DWORD length = GetModuleFileNameW(module, buffer, MAX_PATH);
    return std::u16string(buffer, length);
}

class Modules : public ::testing::Test {
protected:
    ScopedEnvironment m_program{"TOVARI_PROGRAM_DIR", TOVARI_PROBE_PROGRAM_DIR};
    const std::u16string m_program_folder = ToUtf16(TOVARI_PROBE_PROGRAM_DIR);
};

TEST_F(Modules, DllNamesFindTheirLibrariesInTheProgramFolder)
{
    struct LoadCase {
        const char16_t* name;
        const char* file; // relative to the program folder
    };
    // The extension is optional, both separators work and case is ignored in folder and file
    // names: "plugins/probe.dll" finds Plugins/libProbe.so.
    constexpr LoadCase kCases[] = {
        {u"Probe.dll", "libProbe.so"},
        {u"PROBE.DLL", "libProbe.so"},
        {u"Probe", "libProbe.so"},
        {u"Plugins\\Probe.dll", "Plugins/libProbe.so"},
        {u"plugins/probe.dll", "Plugins/libProbe.so"},
    };
    for (const LoadCase& c : kCases) {
        SCOPED_TRACE(ToUtf8(c.name));
        HMODULE module = LoadLibraryW(c.name);
        ASSERT_NE(module, nullptr) << LastModuleError();
        auto answer = reinterpret_cast<ProbeAnswerFunction>(GetProcAddress(module, "ProbeAnswer"));
        ASSERT_NE(answer, nullptr);
        // Calling the export proves that the address is the real function and not merely non-null.
        EXPECT_EQ(answer(20), 41);
        // The reported name is the file on disk with its true case, not the spelling that was
        // asked for.
        EXPECT_EQ(ModuleFileName(module), path::Join(m_program_folder, ToUtf16(c.file)));
        EXPECT_TRUE(FreeLibrary(module));
    }
}

TEST_F(Modules, AbsoluteNamesMapTheirFileName)
{
    const std::u16string absolute = path::Join(m_program_folder, u"Probe.dll");
    HMODULE module = LoadLibraryW(absolute.c_str());
    ASSERT_NE(module, nullptr) << LastModuleError();
    EXPECT_EQ(ModuleFileName(module), path::Join(m_program_folder, u"libProbe.so"));
    // Looking up a loaded module by full or bare name adds no reference, so the single FreeLibrary
    // below is enough.
    EXPECT_EQ(GetModuleHandleW(absolute.c_str()), module);
    EXPECT_EQ(GetModuleHandleW(u"Probe.dll"), module);
    EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(Modules, MissingLibrariesAndExportsGiveTheWindowsCodes)
{
    // Cleared first, so the code checked below must come from the failing load.
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(u"l3codecx.ax"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_NE(LastModuleError().find("l3codecx.ax"), std::string::npos) << LastModuleError();

    EXPECT_EQ(LoadLibraryW(u"Encoders\\NoSuchEncoder.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    // Here the message names the mapped .so file, whereas for the .ax name above it holds the name
    // as requested.
    EXPECT_NE(LastModuleError().find("libNoSuchEncoder.so"), std::string::npos) << LastModuleError();
    EXPECT_EQ(GetModuleHandleW(u"NoSuchEncoder.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);

    HMODULE module = LoadLibraryW(u"Probe.dll");
    ASSERT_NE(module, nullptr) << LastModuleError();
    // The module itself is loaded, so the failure concerns the export alone and has its own code.
    EXPECT_EQ(GetProcAddress(module, "NoSuchExport"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_FALSE(LastModuleError().empty());
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_FALSE(FreeLibrary(nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(Modules, LibrariesFromTheSystemPathLoadByTheirBareName)
{
    // libm is on every system's library path and never in our program folder.
    HMODULE module = LoadLibraryW(u"libm.so.6");
    ASSERT_NE(module, nullptr) << LastModuleError();
    // Looking up a known function shows that the handle refers to the real maths library.
    EXPECT_NE(GetProcAddress(module, "cos"), nullptr);
    EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(Modules, ModuleFileNamesOfTheExecutableAndOfAnAddress)
{
    const std::u16string executable = ModuleFileName(nullptr);
    EXPECT_EQ(path::FileName(executable), u"win32_tests");
    // A function of this test program lies in the executable, whose handle is the one for a null
    // name.
    EXPECT_EQ(ModuleOfAddress(reinterpret_cast<const void*>(&ModuleFileName)), GetModuleHandleW(nullptr));

    HMODULE module = LoadLibraryW(u"Probe.dll");
    ASSERT_NE(module, nullptr) << LastModuleError();
    const void* function = reinterpret_cast<const void*>(GetProcAddress(module, "ProbeAnswer"));
    EXPECT_EQ(ModuleOfAddress(function), module);
    // LoadLibraryW itself lives in a shared library, so its address must lead there and not to the
    // executable that calls it.
    const std::u16string library_file =
        path::FileName(ModuleFileName(ModuleOfAddress(reinterpret_cast<const void*>(&LoadLibraryW))));
    EXPECT_EQ(library_file, u"libtovari_win32.so");
    EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(Modules, ModuleFileNameCutsALongNameAsWindowsDoes)
{
    const std::u16string executable = ModuleFileName(nullptr);
    WCHAR small[6];
    SetLastError(0);
    // The buffer takes five characters and the terminator. The call returns the buffer size, 6,
    // rather than the 5 characters copied, and the error code marks the cut.
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, 6), 6u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::u16string(small), executable.substr(0, 5));
}

} // namespace
