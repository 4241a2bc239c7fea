// The shared library's dynamic symbols, and its binding: this program defines a function of the same name as
// one of the library's exports, and the library's own name still leads to the library.
#include <platform/win32/Modules.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

// Looks at the built library from outside: which functions it exports, how it is linked, and what
// a caller reaches through it. The first two are read from the text that nm and readelf print, the
// third by loading the library at run time. This function takes part in the last test: it has the
// name of an export and default visibility, so the two could be mixed up, and its 777 tells which
// one was called.
extern "C" __attribute__((visibility("default"))) int DeleteLayer()
{
    return 777;
}

namespace {

// Runs the command through the shell and returns what it prints to standard output. If it cannot
// be started the result is empty, which then fails the caller's comparison. The pipe's deleter is
// pclose, so it is closed on each way out.
std::string Output(const std::string& command)
{
    std::string output;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
    if (!pipe)
        return output;
    std::array<char, 4096> buffer{};
    // A read of 0 ends the loop. The length is passed on because the buffer has no terminating
    // zero.
    while (const std::size_t read = fread(buffer.data(), 1, buffer.size(), pipe.get()))
        output.append(buffer.data(), read);
    return output;
}

} // namespace

TEST(MenuvaneSymbols, ExportsExactlyItsFortyTwoFunctions)
{
    // Lists only the dynamic symbols the library defines itself, leaving out those it takes from
    // other libraries.
    const std::string listing = Output("nm -D --defined-only '" MENUVANE_LIBRARY "'");
    std::set<std::string> names;
    std::size_t start = 0;
    while (start < listing.size()) {
        // The last line may lack a newline; find then gives npos, which is cut to the length of
        // the text, and the next start lies past the end and stops the loop.
        const std::size_t end = std::min(listing.find('\n', start), listing.size());
        const std::string line = listing.substr(start, end - start);
        // A line holds an address, a type letter and the name, so the name is what follows the
        // last space.
        if (const std::size_t space = line.rfind(' '); space != std::string::npos)
            names.insert(line.substr(space + 1));
        start = end + 1;
    }
    const std::set<std::string> expected{"AddNewFrame",
                                         "AddSlideThumbnail",
                                         "AddTemplate",
                                         "ApplyLayOut",
                                         "ArrangeItems",
                                         "CancelItemChanged",
                                         "ChangeBackgndPix",
                                         "ChangeItemImage",
                                         "ChangeTextContent",
                                         "CopyItems",
                                         "CreateMenuDesigner",
                                         "DeleteLayer",
                                         "DestroyMenuDesigner",
                                         "EditImage",
                                         "EditText",
                                         "FillBackgndColor",
                                         "GetBaseFontSize",
                                         "GetFontCount",
                                         "GetFontNameW",
                                         "GetFrameNumber",
                                         "GetFrameRect",
                                         "GetMenuPageBMP",
                                         "GetMenuPageNumber",
                                         "GetNextButtonRect",
                                         "GetPalyButtonRect",
                                         "GetPreviousButtonRect",
                                         "HideFramNames",
                                         "LoadNewPix",
                                         "PDAddPreviewImage",
                                         "PDAddShowFrame",
                                         "PDClearPreviewImage",
                                         "PDGetCurrentLayerType",
                                         "PDGetDefaultTemplate",
                                         "PDRefreshFrameName",
                                         "PDSetDefaultTemplate",
                                         "PDSetFontSize",
                                         "PDShowPreviewImage",
                                         "PasteItems",
                                         "ResizeMenuDesigner",
                                         "SaveTemplate",
                                         "ShowSlideName",
                                         "SizeItems"};
    // A set drops duplicates, so a name typed twice in the list above would show here as a smaller
    // count.
    EXPECT_EQ(expected.size(), 42u);
    // Compares both ways: a missing export fails, and so does an additional one that slipped out.
    EXPECT_EQ(names, expected);
}

TEST(MenuvaneSymbols, BindsItsOwnCallsToItself)
{
    const std::string dynamic = Output("readelf -d '" MENUVANE_LIBRARY "'");
    // This mark in the dynamic section makes the loader resolve the library's references to its
    // own symbols within the library first. Without it, a call inside the library to DeleteLayer
    // could land in the function of that name in this program.
    EXPECT_NE(dynamic.find("SYMBOLIC"), std::string::npos) << dynamic;
}

TEST(MenuvaneSymbols, ItsExportIsReachedBesideASameNamedFunction)
{
    // As a host loads it, from the program folder.
    HMODULE library = LoadLibraryW(u"Menuvane.dll");
    ASSERT_NE(library, nullptr);
    using Function = int (*)();
    const auto own = reinterpret_cast<Function>(GetProcAddress(library, "DeleteLayer"));
    ASSERT_NE(own, nullptr);
    // The lookup goes through the library's handle, so it must not find this program's function.
    EXPECT_NE(own, &DeleteLayer);
    // Without a designer the library's DeleteLayer answers 0; ours answers 777.
    EXPECT_EQ(own(), 0);
    EXPECT_EQ(DeleteLayer(), 777);
    const auto show = reinterpret_cast<Function>(GetProcAddress(library, "ShowSlideName"));
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show(), 0);
    // Comes last, since the function pointers are not to be used once the library is released.
    FreeLibrary(library);
}
