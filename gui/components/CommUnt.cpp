/*
 * Wraps file-system, shell, GDI+ and shared-memory calls in free functions. The folder functions
 * turn UTF-16 paths into native ones with NativePath, and the copy and delete walks recurse over
 * listings that SortedEntries takes in full beforehand. Those walks carry on past a failed entry
 * and return one bool for the whole tree, while the picture functions and CheckFileMajorVersion
 * report failure by exception. CheckDirectX relies on OpenDirectXInfoMapping and has to hold the
 * block until the probe process has ended.
 */
#include "CommUnt.h"

#include "GDIPOBJ.h"

#include <outside/probewell/ProbeBlock.h>
#include <platform/com/Com.h>
#include <platform/com/Guid.h>
#include <platform/vcl/SysUtils.h>
#include <platform/vcl/TStrings.h>
#include <platform/win32/Desktop.h>
#include <platform/win32/Drives.h>
#include <platform/win32/Errors.h>
#include <platform/win32/FileMapping.h>
#include <platform/win32/FileVersion.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Handles.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Path.h>
#include <platform/win32/Processes.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr DWORD kDirectXBlockBytes = 0x10080;
constexpr size_t kClearedProbeBytes = 256;
constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
constexpr UINT BIF_NEWDIALOGSTYLE = 0x0040;

fs::path NativePath(const std::u16string& path)
{
    return fs::path(path::ToNative(path));
}

// Entries of a folder sorted by name; empty when it cannot be listed (`listed` false then).
std::vector<fs::directory_entry> SortedEntries(const fs::path& folder, bool& listed)
{
    // The listing is finished before the caller acts on it, so deleting entries cannot disturb an
    // open iterator. If the walk breaks off midway, the entries read so far are still returned.
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    fs::directory_iterator walk(folder, error);
    listed = !error;
    for (; !error && walk != fs::directory_iterator(); walk.increment(error))
        entries.push_back(*walk);
    if (error)
        listed = false;
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    return entries;
}

bool CopyTree(const fs::path& source, const fs::path& destination)
{
    std::error_code error;
    // An existing destination folder raises no error, so the copy merges into it and replaces
    // files of the same name.
    fs::create_directory(destination, error);
    bool listed = false;
    bool complete = true;
    for (const fs::directory_entry& entry : SortedEntries(source, listed)) {
        const fs::path target = destination / entry.path().filename();
        const fs::file_status status = entry.symlink_status(error);
        if (fs::is_symlink(status)) {
            // copy_symlink fails on an existing target, so an earlier one goes first; the error
            // tested below is the copy's, not this removal's.
            fs::remove(target, error);
            fs::copy_symlink(entry.path(), target, error);
        } else if (fs::is_directory(status)) {
            complete = CopyTree(entry.path(), target) && complete;
            continue;
        } else {
            fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing, error);
        }
        complete = complete && !error;
    }
    return listed && complete;
}

bool DeleteTree(const fs::path& folder)
{
    bool listed = false;
    bool complete = true;
    std::error_code error;
    for (const fs::directory_entry& entry : SortedEntries(folder, listed)) {
        // The status is that of the entry itself, so a link to a folder counts as a link and is
        // removed, not entered.
        if (fs::is_directory(entry.symlink_status(error))) {
            complete = DeleteTree(entry.path()) && complete;
            continue;
        }
        complete = fs::remove(entry.path(), error) && complete;
    }
    // fs::remove takes only an empty folder, hence it comes last; anything left inside makes it
    // fail too.
    return fs::remove(folder, error) && listed && complete;
}

bool IsSkippedExtension(const std::u16string& name)
{
    static constexpr std::array<std::u16string_view, 4> kSkipped = {u".db", u".scc", u".alp", u".msk"};
    const size_t dot = name.rfind(u'.');
    if (dot == std::u16string::npos)
        return false;
    // The extension keeps its dot and starts at the last one: "Thumbs.db" gives ".db" and is
    // skipped, "a.db.jpg" gives ".jpg" and is not.
    const std::u16string_view extension = std::u16string_view(name).substr(dot);
    return std::find(kSkipped.begin(), kSkipped.end(), extension) != kSkipped.end();
}

} // namespace

bool CopyFolder(const std::u16string& source, const std::u16string& destination)
{
    std::error_code error;
    const fs::path from = NativePath(source);
    // is_directory follows links, so a source that is itself a link to a folder is copied by its
    // contents.
    if (!fs::is_directory(from, error))
        return false;
    return CopyTree(from, NativePath(destination));
}

bool DeleteFolder(const std::u16string& folder)
{
    std::error_code error;
    // With a trailing separator the path can resolve to the link's target, and the status would
    // then not show the link.
    const fs::path native = NativePath(path::WithoutTrailingSeparator(folder));
    const fs::file_status status = fs::symlink_status(native, error);
    if (fs::is_symlink(status) && fs::is_directory(native, error))
        return fs::remove(native, error);
    if (!fs::is_directory(status))
        return false;
    return DeleteTree(native);
}

void CreateFolder(const std::u16string& folder)
{
    std::error_code error;
    fs::create_directory(NativePath(folder), error);
}

bool GetFileList(const std::u16string& folder, TStrings* list, bool folders_only)
{
    if (!list)
        return false;
    bool listed = false;
    std::error_code error;
    // `listed` is not passed on: a folder that cannot be opened gives true and adds nothing.
    for (const fs::directory_entry& entry : SortedEntries(NativePath(folder), listed)) {
        const std::u16string name = entry.path().filename().u16string();
        const bool is_folder = entry.is_directory(error);
        // The skip list applies to files alone: a folder named "x.db" is still listed when folders
        // are asked for.
        if (folders_only ? is_folder : !is_folder && !IsSkippedExtension(name))
            list->Add(name);
    }
    return true;
}

bool IsNotCDRomDrive(const std::u16string& root)
{
    return GetDriveTypeW(root.c_str()) != DRIVE_CDROM;
}

std::u16string GetMyDocumentsPath()
{
    return path::WithTrailingSeparator(DocumentsFolder());
}

std::u16string GetGuidFileName(std::u16string_view suffix)
{
    GUID guid{};
    CoCreateGuid(&guid);
    std::array<WCHAR, CHARS_IN_GUID> text{};
    StringFromGUID2(guid, text.data(), CHARS_IN_GUID);
    return std::u16string(text.data()) + std::u16string(suffix);
}

namespace {

// Opens the picker at the folder the caller passed in, rather than wherever the process happens to stand.
int CALLBACK SelectStartFolder(HWND picker, UINT message, LPARAM, LPARAM data)
{
    const auto* folder = reinterpret_cast<const std::u16string*>(data);
    // The selection can be set only once the dialog reports itself ready; TRUE marks the last
    // argument as a path text, not an item list.
    if (message == BFFM_INITIALIZED && !folder->empty())
        SendMessageW(picker, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(folder->c_str()));
    return 0;
}

} // namespace

bool BrowseForFolder(HWND owner, const std::u16string& title, std::u16string& path)
{
    // The callback reads this copy through lParam, so it has to live until the picker returns.
    const std::u16string start = path;
    BROWSEINFOW request{};
    request.hwndOwner = owner;
    request.lpszTitle = title.c_str();
    request.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    request.lpfn = SelectStartFolder;
    request.lParam = reinterpret_cast<LPARAM>(&start);
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&request);
    if (!chosen)
        return false;
    std::array<WCHAR, MAX_PATH> buffer{};
    const bool converted = SHGetPathFromIDListW(chosen, buffer.data());
    CoTaskMemFree(chosen);
    if (converted)
        path = buffer.data();
    return converted;
}

std::u16string GetFileVersionText(const std::u16string& file)
{
    // The record holds four numbers; the build number, the fourth, is not shown.
    const std::u16string record = FileVersionText(file);
    std::u16string text;
    size_t begin = 0;
    for (int part = 0; part < 3; ++part) {
        if (begin > record.size())
            return {};
        const size_t end = std::min(record.find(u'.', begin), record.size());
        const std::u16string_view digits = std::u16string_view(record).substr(begin, end - begin);
        int value = 0;
        // Five digits are enough for the largest 16-bit part, 65535, and cannot overflow an int.
        if (digits.empty() || digits.size() > 5 || !TryStrToInt(std::u16string(digits), value) || value < 0)
            return {};
        text += (part ? u"." : u"") + IntToStr(value);
        begin = end + 1;
    }
    return text;
}

bool CheckFileMajorVersion(const std::u16string& file, int minimum)
{
    const std::u16string version = GetFileVersionText(file);
    return minimum <= StrToInt(version.substr(0, version.find(u'.')));
}

std::u16string GetLastErrorText()
{
    return SysErrorMessage(GetLastError());
}

std::u16string FormatDuration(int64_t time_100ns)
{
    // A hundredth of a second is 100000 units and an hour 360000 hundredths; anything finer is cut
    // off. For 37234500000 the total is 372345 and the rest within the hour 12345, which splits
    // into 2 minutes, 3 seconds and 45 hundredths: "01:02:03.45".
    const int64_t hundredths_total = time_100ns / 100000;
    const int64_t within_hour = hundredths_total % 360000;
    const auto part = [](int64_t value) { return (value < 10 ? u"0" : u"") + IntToStr(value); };
    return part(hundredths_total / 360000) + u":" + part(within_hour / 6000) + u":" + part(within_hour % 6000 / 100) +
           u"." + part(within_hour % 6000 % 100);
}

uint32_t SwapRedBlue(uint32_t color)
{
    // 0x123456 becomes 0x563412, and a second pass restores it.
    return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

uint32_t ColorToARGB(COLORREF color)
{
    // Pure red, 0x0000FF as a COLORREF, becomes 0xFFFF0000.
    return 0xFF000000u | SwapRedBlue(color);
}

bool OpenDirectXInfoMapping(HANDLE& mapping, void*& view)
{
    mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kDirectXBlockBytes,
                                 ProbeBlockName(GetCurrentProcessId()).c_str());
    view = nullptr;
    if (!mapping)
        return false;
    // A length of 0 maps the whole block. On success the caller owns both the view and the handle
    // and has to release them.
    view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
    if (!view) {
        CloseHandle(mapping);
        mapping = nullptr;
        return false;
    }
    return true;
}

bool CheckDirectX()
{
    HANDLE mapping = nullptr;
    void* view = nullptr;
    if (!OpenDirectXInfoMapping(mapping, view))
        return false;
    std::memset(view, 0, kClearedProbeBytes);
    // The probe is named alone, not through a command line, so a program folder with blanks still runs it.
    const std::u16string probe = path::Join(ProgramFolder(), u"Probewell.exe");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // Starts non-zero, so a probe that could not be launched counts as a failure.
    DWORD exit_code = 0xFFFFFFFFu;
    if (CreateProcessW(probe.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        CloseHandle(process.hThread);
        // The exit code is final only after the wait; the calling thread delivers no messages
        // meanwhile.
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &exit_code);
        CloseHandle(process.hProcess);
    }
    // The GUI keeps nothing from the block; an unreleased one would stay in shared memory.
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    return exit_code == 0;
}

UINT GetImageFrameCount(const std::u16string& file)
{
    const std::unique_ptr<GDIPOBJ::TGPImage> image = GDIPOBJ::TGPImage::FromFile(file);
    // The extension decides, not the content: a GIF under another name is counted in pages.
    const bool gif = LowerCase(ExtractFileExt(file)) == u".gif";
    return image->GetFrameCount(gif ? Gdiplus::FrameDimensionTime : Gdiplus::FrameDimensionPage);
}

void GetImageFrameSize(UINT& width, UINT& height, const std::u16string& file, UINT frame)
{
    const std::unique_ptr<GDIPOBJ::TGPImage> image = GDIPOBJ::TGPImage::FromFile(file);
    // The page dimension for every picture: the layer takes either dimension for any frame below the count.
    image->SelectActiveFrame(Gdiplus::FrameDimensionPage, frame);
    width = image->GetWidth();
    height = image->GetHeight();
}

void SaveImageFrame(const std::u16string& source, const std::u16string& destination, UINT frame, bool time_dimension)
{
    const std::unique_ptr<GDIPOBJ::TGPImage> image = GDIPOBJ::TGPImage::FromFile(source);
    // Save writes the active frame, so the selection comes first; frames count from 0.
    image->SelectActiveFrame(time_dimension ? Gdiplus::FrameDimensionTime : Gdiplus::FrameDimensionPage, frame);
    image->Save(destination, GetEncoderByFormat(Gdiplus::ImageFormatJPEG));
}
