// The checks of what the authoring and image tools made.
#include <engine/output/AuthoredOutputs.h>

#include <engine/base/EngineLog.h>
#include <engine/base/JobFailure.h>
#include <platform/win32/Files.h>
#include <platform/win32/Handles.h>
#include <platform/win32/Path.h>
#include <platform/win32/Processes.h>
#include <platform/win32/Text.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>

namespace {

constexpr uint64_t kDvdSectorBytes = 2048;
// vcdxbuild writes whole raw sectors, each with its sync, header and error codes.
constexpr uint64_t kRawSectorBytes = 2352;
constexpr size_t kHeadBytes = 12;

// What a made file is on the disk: its size and first bytes, or nothing when it is not a file.
struct MadeFile {
    uint64_t m_Bytes = 0;
    uint64_t m_WriteStamp = 0;
    std::string m_Head;
};

std::optional<MadeFile> madeFile(const std::u16string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA facts{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &facts) ||
        (facts.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    MadeFile made;
    made.m_Bytes = (uint64_t(facts.nFileSizeHigh) << 32) | facts.nFileSizeLow;
    made.m_WriteStamp = (uint64_t(facts.ftLastWriteTime.dwHighDateTime) << 32) | facts.ftLastWriteTime.dwLowDateTime;
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        char head[kHeadBytes] = {};
        DWORD read = 0;
        if (ReadFile(file, head, sizeof head, &read, nullptr))
            made.m_Head.assign(head, read);
        CloseHandle(file);
    }
    return made;
}

bool isFolder(const std::u16string& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The failure of a tool that ended without an error but left `what` wanting.
Error notMade(const char* operation, const std::u16string& subject, const std::string& what)
{
    return Error(operation, ToUtf8(subject), "it ended without an error, but " + what);
}

// Why `made` (named `name`) is no whole file of its kind: missing, empty, without the header `head`, or ending
// inside a sector of `sector_bytes`. Empty when it is whole.
std::string wanting(const std::optional<MadeFile>& made, const std::string& name, std::string_view head,
                    uint64_t sector_bytes)
{
    if (!made)
        return name + " is missing";
    if (made->m_Bytes == 0)
        return name + " is empty";
    if (made->m_Head.compare(0, head.size(), head) != 0)
        return name + " does not begin as its kind of file does";
    if (sector_bytes && made->m_Bytes % sector_bytes != 0)
        return name + " ends inside a sector (" + std::to_string(made->m_Bytes) + " bytes)";
    return {};
}

// The bytes of the files right inside `folder`.
uint64_t filesBytes(const std::u16string& folder)
{
    uint64_t bytes = 0;
    WIN32_FIND_DATAW entry{};
    const HANDLE find = FindFirstFileW(path::Join(folder, u"*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    do
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            bytes += (uint64_t(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
    while (FindNextFileW(find, &entry));
    FindClose(find);
    return bytes;
}

} // namespace

Result<void> CheckDvdFolder(const std::u16string& dest, bool has_titles, const std::u16string& named_as)
{
    constexpr const char* kOperation = "author the DVD with dvdauthor in";
    const std::u16string folder = path::WithoutTrailingSeparator(named_as.empty() ? dest : named_as);
    const std::u16string videoTs = path::Join(path::WithoutTrailingSeparator(dest), u"VIDEO_TS");
    if (!isFolder(videoTs))
        return notMade(kOperation, folder, "it holds no VIDEO_TS folder");
    const struct {
        const char16_t* name;
        std::string_view head;
        bool needed;
    } kFiles[] = {
        {u"VIDEO_TS.IFO", "DVDVIDEO-VMG", true},
        {u"VTS_01_0.IFO", "DVDVIDEO-VTS", true},
        {u"VTS_01_1.VOB", std::string_view("\0\0\1\xBA", 4), has_titles},
    };
    for (const auto& file : kFiles) {
        if (!file.needed)
            continue;
        const std::string why = wanting(madeFile(path::Join(videoTs, file.name)), "VIDEO_TS/" + ToUtf8(file.name),
                                        file.head, kDvdSectorBytes);
        if (!why.empty())
            return notMade(kOperation, folder, why);
    }
    return {};
}

Result<void> CheckVideoCdImage(const std::u16string& base, const std::u16string& named_as)
{
    constexpr const char* kOperation = "make the video CD image with vcdxbuild at";
    const std::u16string cue = base + u".cue";
    const std::string cueName = ToUtf8(path::FileName(cue));
    const std::string binName = ToUtf8(path::FileName(base)) + ".bin";
    std::string why = wanting(madeFile(cue), cueName, "", 0);
    if (why.empty() && madeFile(cue)->m_Head.rfind("FILE", 0) != 0)
        why = cueName + " names no data file";
    if (why.empty())
        why = wanting(madeFile(base + u".bin"), binName, "", kRawSectorBytes);
    if (!why.empty())
        return notMade(kOperation, named_as.empty() ? base : named_as, why);
    return {};
}

uint64_t WriteStamp(const std::u16string& path)
{
    const std::optional<MadeFile> made = madeFile(path);
    return made ? made->m_WriteStamp : 0;
}

Result<void> CheckDvdImage(const std::u16string& iso, const std::u16string& dvd_folder, uint64_t earlier_stamp)
{
    constexpr const char* kOperation = "make the disc image with genisoimage";
    const std::optional<MadeFile> made = madeFile(iso);
    const std::string why = wanting(made, "the image", "", kDvdSectorBytes);
    if (!why.empty())
        return notMade(kOperation, iso, why);
    if (earlier_stamp != 0 && made->m_WriteStamp == earlier_stamp)
        return notMade(kOperation, iso, "the image is the earlier one, unchanged");
    const uint64_t content =
        filesBytes(path::Join(dvd_folder, u"VIDEO_TS")) + filesBytes(path::Join(dvd_folder, u"AUDIO_TS"));
    if (made->m_Bytes < content)
        return notMade(kOperation, iso,
                       "the image holds " + std::to_string(made->m_Bytes) + " bytes, fewer than the " +
                           std::to_string(content) + " bytes of the DVD's files");
    return {};
}

Result<void> CheckMenuStream(const std::u16string& stream)
{
    const std::string why = wanting(madeFile(stream), "the stream", std::string_view("\0\0\1\xBA", 4), 0);
    if (!why.empty())
        return notMade("add the menu's buttons with spumux to", stream, why);
    return {};
}

namespace {

namespace fs = std::filesystem;

fs::path fsPath(const std::u16string& path)
{
    return fs::path(ToUtf8(path));
}

// The failure of a swap of a made disc into its final place.
Error notSwapped(const std::u16string& subject, const std::string& what)
{
    return Error("put the new disc in place at", ToUtf8(subject), what);
}

Result<void> renameInto(const fs::path& from, const fs::path& to, const std::u16string& subject)
{
    std::error_code failed;
    fs::rename(from, to, failed);
    if (failed)
        return notSwapped(subject, "cannot move " + from.filename().string() + " there: " + failed.message());
    return {};
}

// A disc's folder under `dest` (VIDEO_TS or AUDIO_TS): refused when it is a link, since what it points at is
// outside what the run may replace.
Result<void> refuseLink(const fs::path& folder, const std::u16string& dest)
{
    std::error_code failed;
    if (fs::is_symlink(fs::symlink_status(folder, failed)))
        return notSwapped(dest, folder.filename().string() +
                                    " is a symbolic link; the disc is not written through it to another folder");
    return {};
}

// The files of `authored`'s VIDEO_TS moved into `videoTs`, IFOs last: a reader of the folder never finds an IFO
// naming a VOB not yet there.
Result<void> moveDiscFiles(const fs::path& authored, const fs::path& videoTs, const std::u16string& dest,
                           std::set<std::string>& made)
{
    std::vector<fs::path> files;
    std::error_code failed;
    for (const auto& entry : fs::directory_iterator(authored, failed))
        files.push_back(entry.path());
    std::stable_partition(files.begin(), files.end(), [](const fs::path& file) { return file.extension() != ".IFO"; });
    for (const fs::path& file : files) {
        made.insert(file.filename().string());
        if (Result<void> moved = renameInto(file, videoTs / file.filename(), dest); !moved)
            return moved;
    }
    return {};
}

// Files of the earlier disc of the same title set the new one no longer has go; the files of another disc stay,
// named in the log, as they are not the run's to delete.
void settleEarlierFiles(const fs::path& videoTs, const std::set<std::string>& made)
{
    static const std::regex kAuthored(R"((VIDEO_TS|VTS_\d\d_\d)\.(IFO|BUP|VOB))");
    static const std::regex kOwnTitleSet(R"(VTS_01_\d\.(IFO|BUP|VOB))");
    std::string kept;
    std::error_code failed;
    for (const auto& entry : fs::directory_iterator(videoTs, failed)) {
        const std::string name = entry.path().filename().string();
        if (made.count(name) || !std::regex_match(name, kAuthored))
            continue;
        if (std::regex_match(name, kOwnTitleSet) && !fs::is_symlink(entry.symlink_status()))
            fs::remove(entry.path(), failed);
        else
            kept += (kept.empty() ? "" : ", ") + name;
    }
    if (!kept.empty())
        PRINTF("%s holds files of another disc, kept as they were: %s", videoTs.string().c_str(), kept.c_str());
}

} // namespace

AuthoringFolder::AuthoringFolder(const std::u16string& beside)
{
    static std::atomic<unsigned> s_made{0};
    const fs::path folder = fsPath(path::WithoutTrailingSeparator(beside));
    std::error_code failed;
    fs::create_directories(folder, failed);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path made =
            folder / (".authoring." + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(s_made++) + ".part");
        // create_directory says false, or fails, for a name already there, a link included: only a folder of its
        // own is used. A folder that cannot be made at all fails at once.
        if (fs::create_directory(made, failed)) {
            m_Path = ToUtf16(made.string());
            return;
        }
        if (failed && failed != std::errc::file_exists)
            break;
    }
    m_Error = Error("make a folder to author the disc in", folder.string(),
                    failed ? failed.message() : "every name tried is taken");
}

AuthoringFolder::~AuthoringFolder()
{
    std::error_code failed;
    if (!m_Path.empty())
        fs::remove_all(fsPath(m_Path), failed);
}

Result<void> SwapInDvdFolder(const std::u16string& authored, const std::u16string& dest)
{
    const fs::path target = fsPath(path::WithoutTrailingSeparator(dest));
    const fs::path videoTs = target / "VIDEO_TS";
    for (const char* name : {"VIDEO_TS", "AUDIO_TS"})
        if (Result<void> link = refuseLink(target / name, dest); !link)
            return link;
    std::error_code failed;
    const fs::path source = fsPath(authored);
    if (fs::exists(source / "AUDIO_TS", failed) && !fs::exists(target / "AUDIO_TS", failed))
        if (Result<void> moved = renameInto(source / "AUDIO_TS", target / "AUDIO_TS", dest); !moved)
            return moved;
    if (!fs::exists(videoTs, failed))
        return renameInto(source / "VIDEO_TS", videoTs, dest);
    if (!fs::is_directory(videoTs, failed))
        return notSwapped(dest, "VIDEO_TS is there and is no folder");
    std::set<std::string> made;
    if (Result<void> moved = moveDiscFiles(source / "VIDEO_TS", videoTs, dest, made); !moved)
        return moved;
    settleEarlierFiles(videoTs, made);
    return {};
}

Result<void> SwapInVideoCdImage(const std::u16string& authored_base, const std::u16string& base)
{
    for (const char16_t* extension : {u".bin", u".cue"})
        if (Result<void> moved = renameInto(fsPath(authored_base + extension), fsPath(base + extension), base); !moved)
            return moved;
    return {};
}

bool MadeAsAsked(const Result<void>& made)
{
    if (!made)
        NoteJobFailure(made.error().message());
    return made.ok();
}
