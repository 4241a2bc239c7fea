// The output run: the current project becomes its outputs on the disc-image thread, one stream per album,
// for a DVD a blank stream and the menus, then the authored disc, image and burn; for a movie kind one file
// per album and, when asked, the copy into an iPod.
//
// The GUI starts it with CreateDiskImage and follows it through the job messages that the hidden window
// passes on (CM_JOB_ADD_BEGIN .. CM_JOB_COMPLETE, CM_SET_PROGRESS); CancelProgress stops it. The run ends
// with CM_JOB_COMPLETE in every case.
#pragma once

#include <engine/base/JobState.h>
#include <engine/output/OutputExports.h>
#include <engine/records/ProjectRecords.h>

// A menu's button rectangles in menu-encode pixels, filled per menu for its subpicture.
struct ButtonRect {
    int m_X1;
    int m_Y1;
    int m_X2;
    int m_Y2;
};
constexpr int kMaxButtonRects = 32;
extern ButtonRect g_ButtonRect[kMaxButtonRects];
extern int g_ButtonRectCount;

// The blank stream of this run, empty until EncodeBlank made it.
extern WCHAR g_BlankMpeg[MAX_PATH];

// The menu stream of menu `number` (from 1) in the temporary folder.
void GetMenuFileName(WCHAR (&path)[MAX_PATH], UINT number);
// The language file's text of a job title or job message hint of the run, as a format.
const WCHAR* OutputJobHint(int number);

// The run's steps, on the disc-image thread. 1 on success, 0 on failure or cancel (logged).
int CreateDvdImage();
// Announces every job of the run to the GUI.
void ListJobs();
// Encodes the selected album (type 0) or menu (type 1), whose body and options are given, into `path`; `note`,
// when given, goes into the job's messages after the path. Refused, with the reason in the log and the job's
// message, while another run writes `path`.
int Encode(int type, const OptionRec& option, const MpegRec& body, const WCHAR* path, const WCHAR* note = nullptr);
int EncodeBlank();
// After a successful disc run: the blank, menu (with and without its buttons) and album streams go.
void DeleteTempFiles();
// Blocks until the last run's disc-image thread is gone entirely (after CM_JOB_COMPLETE it still ends); at
// once when there was no run or while a run is still under way (it may be waiting for the caller's thread).
// Shut-down calls it, so no engine thread outlives the engine.
void WaitForOutputRunEnd();
