// The GUI's common tools: folders and file lists, the documents folder, unique names, version and error
// texts, time texts, colour conversions and the start-up check of the renderers. Stateless; any thread except
// BrowseForFolder (GUI thread).
#pragma once

#include <platform/win32/Types.h>

#include <cstdint>
#include <string>
#include <string_view>

class TStrings;

// Copies the tree under `source` into `destination`, whose own folder is made when missing (one level).
// Folders are recursed into; symbolic links are copied as links, never followed. False when the source
// folder does not exist or when any entry could not be copied; the walk goes on past a failed entry.
TOVARI_EXPORT bool CopyFolder(const std::u16string& source, const std::u16string& destination);
// Deletes the tree and the folder itself; a symbolic link is removed, never what it points to. False when the
// folder does not exist or anything could not be deleted.
TOVARI_EXPORT bool DeleteFolder(const std::u16string& folder);
// Makes one folder; the outcome is not reported.
TOVARI_EXPORT void CreateFolder(const std::u16string& folder);
// Appends the bare names in `folder`, sorted by name, to `list` (not cleared first): with `folders_only` the
// folders, otherwise the other entries except names ending ".db", ".scc", ".alp" or ".msk" (case-sensitive).
// False when `list` is null.
TOVARI_EXPORT bool GetFileList(const std::u16string& folder, TStrings* list, bool folders_only);
// True unless the folder lies on an optical disc.
TOVARI_EXPORT bool IsNotCDRomDrive(const std::u16string& root);
// The user's documents folder with a trailing separator.
TOVARI_EXPORT std::u16string GetMyDocumentsPath();
// A fresh GUID in its braced upper-case form followed by `suffix` (such as ".jpg").
TOVARI_EXPORT std::u16string GetGuidFileName(std::u16string_view suffix);
// Asks for a folder with the desktop's folder picker, opened at `path` when it names one; true with `path`
// replaced when one was chosen, false with `path` unchanged when the picker was cancelled. GUI thread; blocks,
// delivering messages.
TOVARI_EXPORT bool BrowseForFolder(HWND owner, const std::u16string& title, std::u16string& path);

// "major.minor.release" of the file's version record; empty when it has none.
TOVARI_EXPORT std::u16string GetFileVersionText(const std::u16string& file);
// True when the number before the first "." of the version text is at least `minimum`; raises EConvertError
// when the file has no version or that part is not a number.
TOVARI_EXPORT bool CheckFileMajorVersion(const std::u16string& file, int minimum);
// The text of the calling thread's last error.
TOVARI_EXPORT std::u16string GetLastErrorText();

// "h:mm:ss.hh" of a time in 100-ns units (hours unbounded; each part below 10 gets one leading "0").
TOVARI_EXPORT std::u16string FormatDuration(int64_t time_100ns);
// Exchanges the low and third bytes and clears the top byte: COLORREF to RGB order and back.
TOVARI_EXPORT uint32_t SwapRedBlue(uint32_t color);
// The opaque ARGB colour of a COLORREF.
TOVARI_EXPORT uint32_t ColorToARGB(COLORREF color);

// Frames of a picture file, opened for the call: the count in the time dimension for a ".gif" (any case),
// pages otherwise; the size of a frame or page; a frame or page saved as JPEG. A failure raises the GDI+
// exception of its status.
TOVARI_EXPORT UINT GetImageFrameCount(const std::u16string& file);
TOVARI_EXPORT void GetImageFrameSize(UINT& width, UINT& height, const std::u16string& file, UINT frame);
TOVARI_EXPORT void SaveImageFrame(const std::u16string& source, const std::u16string& destination, UINT frame,
                                  bool time_dimension);

// Creates (or opens) this process's 0x10080-byte shared block "GetDirectxInfomation" (named after the process,
// outside/probewell/ProbeBlock.h) and maps it; false when either step fails (nothing is left open then).
TOVARI_EXPORT bool OpenDirectXInfoMapping(HANDLE& mapping, void*& view);
// Clears the first 256 bytes of the block, runs "Probewell" from the program folder, waits for it without a
// time limit and releases the block; true exactly when the probe exits with 0.
TOVARI_EXPORT bool CheckDirectX();
