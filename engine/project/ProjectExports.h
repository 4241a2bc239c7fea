// The project layer's exports: the current project, its file, its checks and the XML escaper; with the project
// records and the helpers for their fixed-capacity text fields.
//
// Unless a function says otherwise it runs on the GUI thread, the thread that called InitPictrelle, and reports
// its failures in the engine's log.
#pragma once

#include <engine/base/TextFields.h>
#include <engine/records/ProjectRecords.h>
#include <platform/base/Export.h>
#include <platform/win32/Types.h>

extern "C" {

// ---- The current project ----

// Makes the caller's tree the current project without taking it over: the engine never frees it. The
// project folder and the temporary folder ("<ProjectPath>/Temp/", created) follow its ProjectPath.
TOVARI_EXPORT void SetDisk(DiskRec* disk);
// Sets the temporary folder (at most 259 characters) and creates it; null is ignored.
TOVARI_EXPORT void SetTempPath(const WCHAR* path);

// ---- The project file ----

// Reads a project file into a new tree that the engine owns (it becomes the current project), checks and
// times it, and returns it; the tree is returned also when the check fails. Null when the file could not be
// read: missing, malformed, hostile or with a refused duplicate element; the reason is logged with the file. A
// relative `path` is taken from the working folder once, here: the project's folder is absolute from then on.
// Reading changes the disk only inside the project's folders: the project's Temp folder (moved from its old
// place when the project was moved), the output folder and PNG copies of GIF pictures.
TOVARI_EXPORT DiskRec* LoadDiskFromXmlFile(const WCHAR* path);
// Why the last read refused its project, as a sentence without the file's name: a list beyond its fixed capacity
// ("The project has 40 albums; at most 32 can be made"), a file that is no project ("It cannot be read as a
// project: ..."), a path too long, a file that is not a regular file. Empty after a read that succeeded. Valid
// until the next read.
TOVARI_EXPORT const char* GetProjectReadRefusal();
// The "vision" of the last file read that had one; 0 before.
TOVARI_EXPORT int GetCurrentVersion();
// Writes the tree as a project file. 1 when the whole file was written. On any failure (the folder is
// missing, the disk is full) the log says why, 0 is returned with GetLastError the Windows code of the step
// that failed, and a file already at `path` is left as it was: the new file is written beside it and renamed
// over it only when complete.
TOVARI_EXPORT int SaveDiskToXmlFile(DiskRec* disk, const WCHAR* path);

// ---- Checks of a project ----

// Derives the frame size, the encode sizes (OutputFormats.h) and the frame rate from the output settings.
// 0 when the settings cannot be made: an unknown output kind or format, or a size or frame rate of 0 or
// below.
TOVARI_EXPORT int CheckSetting(DiskRec* disk);
// Checks and corrects the whole project; with checkFiles, the files it names are looked for, and missing
// temporary and output folders are created. 0 for a project without albums, and when the output kind, the
// settings, a menu body or a menu's buttons failed.
TOVARI_EXPORT int CheckDisk(DiskRec* disk, int checkFiles);
// Always 1: the findings are logged.
TOVARI_EXPORT int CheckMpeg(MpegRec* body, int isMenu, int checkFiles);
// 0 when a picture's OldFile is missing while checkFiles is set.
TOVARI_EXPORT int CheckVideo(VideoRec* video, int isMenu, int checkFiles);
// 0 on a music time or volume-effect error.
TOVARI_EXPORT int CheckAudio(AudioRec* audio);
// 0 on any text error; 1 for an absent or empty list.
TOVARI_EXPORT int CheckText(TextList* texts);
// 0 on a caption-layer or clip-art error.
TOVARI_EXPORT int CheckFrameInfo(FrameInfoRec* info, int checkFiles);
// 0 when there is no button or a button is wrong; a title button needs 0 <= ID < slideCount.
TOVARI_EXPORT int CheckButtons(ButtonList* buttons, int menuCount, int slideCount);
// 0 when one effect fails; 1 for an absent list.
TOVARI_EXPORT int CheckVolEffectList(VolEffectList* effects, INT64 ownerLength);
// 0 when start >= stop.
TOVARI_EXPORT int CheckVolEffect(VolEffectRec* effect, INT64 ownerLength);
// 0 when the style is outside 0 to 11.
TOVARI_EXPORT int CheckColor(ColorRec* color);
// 0 when the name is empty or the colour has no alpha.
TOVARI_EXPORT int CheckFont(FontRec font);

// ---- Text for XML ----

// Writes the escaped copy of `source` into `destination`, zero-terminated; `destination` must hold
// 5 x (source length) + 1 units. Null arguments do nothing.
TOVARI_EXPORT void EscapeXml(WCHAR* destination, const WCHAR* source);

} // extern "C"
