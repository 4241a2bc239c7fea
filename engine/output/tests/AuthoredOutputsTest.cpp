// The checks of what the authoring and image tools made, on small planted files: each whole output passes, and
// each missing, empty, foreign or cut file fails naming the tool and the file.
#include <engine/output/AuthoredOutputs.h>
#include <platform/testing/TempFolder.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Checks the verdicts on finished tool output against a table of small planted file sets. Each
// case gets a new temporary folder, its files are written there, one of the small wrappers calls
// the check under test, and the error message is compared as a whole. Most sets are a complete
// output with one file changed or removed through `with` and `without`, so a failure points at one
// rule. The length 4 is passed here because the string begins with zero bytes and would otherwise
// end at once.
const std::string kPack("\0\0\1\xBA", 4);

// A planted file below the test's folder: its first bytes, then zeros up to `bytes`; `bytes` 0 leaves it empty.
struct Planted {
    const char* path;
    std::string head;
    // Size of the whole file, the head included; a head longer than this is kept whole.
    size_t bytes;
};

// One row of the table: the files to plant, the check to run on the test's folder, and the exact
// message it must give.
struct Case {
    const char* name;
    std::vector<Planted> files;
    std::function<Result<void>(const std::string& root)> check;
    std::string expected; // "@" for the test's folder; empty when the check passes
};

// The folder is passed with its closing separator, while the expected messages show '@/out'
// without it.
Result<void> dvdWithTitles(const std::string& root)
{
    return CheckDvdFolder(ToUtf16(root + "/out/"), true);
}

Result<void> dvdWithoutTitles(const std::string& root)
{
    return CheckDvdFolder(ToUtf16(root + "/out"), false);
}

// The image is named without an extension; the check itself looks for show.cue and show.bin.
Result<void> videoCd(const std::string& root)
{
    return CheckVideoCdImage(ToUtf16(root + "/out/show"));
}

// With 0 as the stamp, the planted image does not count as an earlier one. earlierDvdImage passes
// the file's real stamp instead.
Result<void> dvdImage(const std::string& root)
{
    return CheckDvdImage(ToUtf16(root + "/show.iso"), ToUtf16(root + "/out/"), 0);
}

// The planted image stands for one an earlier run left, which the tool did not write again.
Result<void> earlierDvdImage(const std::string& root)
{
    // The stamp is taken just before the check and nothing writes the file in between, so the
    // check must find it unchanged.
    const std::u16string iso = ToUtf16(root + "/show.iso");
    return CheckDvdImage(iso, ToUtf16(root + "/out/"), WriteStamp(iso));
}

Result<void> menuStream(const std::string& root)
{
    return CheckMenuStream(ToUtf16(root + "/menu1.mpg"));
}

// The sizes add up to 2048 + 2048 + 4096 = 8192 bytes, the figure in the message about an image
// smaller than the DVD's files. Changing a size here changes that message.
const std::vector<Planted> kWholeDvd = {
    {"out/VIDEO_TS/VIDEO_TS.IFO", "DVDVIDEO-VMG", 2048},
    {"out/VIDEO_TS/VTS_01_0.IFO", "DVDVIDEO-VTS", 2048},
    {"out/VIDEO_TS/VTS_01_1.VOB", kPack, 4096},
};

// Takes the list by value, so the shared set stays as it is. The entry is found by its path; a
// path that is not in the list changes nothing, and the case would then test the whole set.
std::vector<Planted> with(std::vector<Planted> files, const Planted& changed)
{
    for (Planted& file : files)
        if (std::string(file.path) == changed.path)
            file = changed;
    return files;
}

std::vector<Planted> without(std::vector<Planted> files, const char* path)
{
    std::erase_if(files, [&](const Planted& file) { return std::string(file.path) == path; });
    return files;
}

TEST(AuthoredOutputs, PassWholeOutputsAndNameWhatIsMissingOrCut)
{
    // The messages' common beginnings, one for each tool; a case adds the reason that follows
    // "but".
    const std::string dvd = "Cannot author the DVD with dvdauthor in '@/out': it ended without an error, but ";
    const std::string vcd = "Cannot make the video CD image with vcdxbuild at '@/out/show': it ended without an "
                            "error, but ";
    const std::string iso = "Cannot make the disc image with genisoimage '@/show.iso': it ended without an error, "
                            "but ";
    const std::string menu = "Cannot add the menu's buttons with spumux to '@/menu1.mpg': it ended without an "
                             "error, but ";
    // The cue's text is 23 bytes long, so a size of 24 adds one zero byte. The bin holds two
    // sectors of 2352 bytes.
    const std::vector<Planted> wholeVcd = {{"out/show.cue", "FILE \"show.bin\" BINARY\n", 24},
                                           {"out/show.bin", "", 2 * 2352}};
    // A copy of the DVD set with an image of 8 * 2048 = 16384 bytes beside it, more than the 8192
    // bytes of the files it must hold.
    std::vector<Planted> wholeImage = kWholeDvd;
    wholeImage.push_back({"show.iso", "", 8 * 2048});
    // The cut files miss a sector boundary by a little: 2148 = 2048 + 100, 2452 = 2352 + 100 and
    // 16385 = 8 * 2048 + 1. The image that is too small has 4096 bytes, two whole sectors, so that
    // the size comparison is what fails.
    const Case cases[] = {
        {"whole DVD", kWholeDvd, dvdWithTitles, ""},
        {"DVD without titles needs no title VOB", without(kWholeDvd, "out/VIDEO_TS/VTS_01_1.VOB"), dvdWithoutTitles,
         ""},
        {"no VIDEO_TS", {}, dvdWithTitles, dvd + "it holds no VIDEO_TS folder"},
        {"VIDEO_TS elsewhere",
         {{"VIDEO_TS/VIDEO_TS.IFO", "DVDVIDEO-VMG", 2048}},
         dvdWithTitles,
         dvd + "it holds no VIDEO_TS folder"},
        {"no manager IFO", without(kWholeDvd, "out/VIDEO_TS/VIDEO_TS.IFO"), dvdWithTitles,
         dvd + "VIDEO_TS/VIDEO_TS.IFO is missing"},
        {"empty manager IFO", with(kWholeDvd, {"out/VIDEO_TS/VIDEO_TS.IFO", "", 0}), dvdWithTitles,
         dvd + "VIDEO_TS/VIDEO_TS.IFO is empty"},
        {"foreign manager IFO", with(kWholeDvd, {"out/VIDEO_TS/VIDEO_TS.IFO", "DVDVIDEO-VTS", 2048}), dvdWithTitles,
         dvd + "VIDEO_TS/VIDEO_TS.IFO does not begin as its kind of file does"},
        {"no title set IFO", without(kWholeDvd, "out/VIDEO_TS/VTS_01_0.IFO"), dvdWithTitles,
         dvd + "VIDEO_TS/VTS_01_0.IFO is missing"},
        {"no title VOB", without(kWholeDvd, "out/VIDEO_TS/VTS_01_1.VOB"), dvdWithTitles,
         dvd + "VIDEO_TS/VTS_01_1.VOB is missing"},
        {"cut title VOB", with(kWholeDvd, {"out/VIDEO_TS/VTS_01_1.VOB", kPack, 2148}), dvdWithTitles,
         dvd + "VIDEO_TS/VTS_01_1.VOB ends inside a sector (2148 bytes)"},
        {"whole video CD", wholeVcd, videoCd, ""},
        {"no cue", without(wholeVcd, "out/show.cue"), videoCd, vcd + "show.cue is missing"},
        {"cue without its file", with(wholeVcd, {"out/show.cue", "TRACK 01", 24}), videoCd,
         vcd + "show.cue names no data file"},
        {"no bin", without(wholeVcd, "out/show.bin"), videoCd, vcd + "show.bin is missing"},
        {"cut bin", with(wholeVcd, {"out/show.bin", "", 2352 + 100}), videoCd,
         vcd + "show.bin ends inside a sector (2452 bytes)"},
        {"whole image", wholeImage, dvdImage, ""},
        {"no image", kWholeDvd, dvdImage, iso + "the image is missing"},
        {"an earlier image not written again", wholeImage, earlierDvdImage,
         iso + "the image is the earlier one, unchanged"},
        {"empty image", with(wholeImage, {"show.iso", "", 0}), dvdImage, iso + "the image is empty"},
        {"cut image", with(wholeImage, {"show.iso", "", 8 * 2048 + 1}), dvdImage,
         iso + "the image ends inside a sector (16385 bytes)"},
        {"image smaller than the DVD's files", with(wholeImage, {"show.iso", "", 2 * 2048}), dvdImage,
         iso + "the image holds 4096 bytes, fewer than the 8192 bytes of the DVD's files"},
        {"whole menu stream", {{"menu1.mpg", kPack, 4096}}, menuStream, ""},
        {"no menu stream", {}, menuStream, menu + "the stream is missing"},
        {"empty menu stream", {{"menu1.mpg", "", 0}}, menuStream, menu + "the stream is empty"},
        {"foreign menu stream",
         {{"menu1.mpg", "no stream", 4096}},
         menuStream,
         menu + "the stream does not begin as its kind of file does"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so no file of an earlier case can satisfy a check.
        const TempFolder folder;
        for (const Planted& file : c.files) {
            const std::filesystem::path path = folder.root() + "/" + file.path;
            // Folders come into being with their files; a case without files has no out folder
            // either.
            std::filesystem::create_directories(path.parent_path());
            std::string bytes = file.head;
            // The larger size is used so that padding cannot cut the head.
            bytes.resize(std::max(bytes.size(), file.bytes), '\0');
            if (file.bytes == 0)
                bytes.clear();
            // The stream is a temporary, closed at the end of this statement, so the bytes are on
            // disk before the check reads them.
            std::ofstream(path, std::ios::binary) << bytes;
        }
        std::string expected = c.expected;
        // Replaces the first "@" alone; each expected message names the folder once.
        if (const size_t at = expected.find('@'); at != std::string::npos)
            expected.replace(at, 1, folder.root());
        const Result<void> made = c.check(folder.root());
        // A passed check is turned into an empty string, so one comparison covers both outcomes
        // and a failure prints the message.
        EXPECT_EQ(made.ok() ? std::string() : made.error().message(), expected);
    }
}

} // namespace
