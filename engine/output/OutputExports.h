// The output layer's exports: the output run and its cancel, the iPod and the disc drives; with the run's job
// state.
//
// Unless a function says otherwise it runs on the GUI thread, the thread that called InitPictrelle, and reports
// its failures in the engine's log.
#pragma once

#include <engine/base/JobState.h>
#include <platform/base/Export.h>
#include <platform/win32/Types.h>

extern "C" {

// ---- The output run ----

// Starts a run of the current project: 1 when started; 0 without a project, while a run is under way, or
// when the thread cannot start (each logged). GUI thread.
TOVARI_EXPORT int CreateDiskImage();
// The program keeps no record of the files it made, so any file (or link) already at one of the current
// project's movie names is one a run would replace without having made it. 1 with the first such path (in album
// order) in `path`, of `size` characters with its NUL; 0 when there is none, for a disc (whose album streams are
// the run's own intermediates), without a project, or when the path does not fit. GUI thread.
TOVARI_EXPORT int FindFileToReplace(WCHAR* path, int size);
// Cancels the run under way and keeps delivering the messages the run sends until the run has stopped its
// work (at most about three seconds); the result of the final SetEvent. GUI thread.
TOVARI_EXPORT BOOL CancelProgress();

// ---- The iPod ----

// 1 when an iPod is connected and its database opens for reading; otherwise 0, with the reason logged.
TOVARI_EXPORT int iPodIsReady();

// ---- Disc drives ----

// The drive list comes from the burner tool that start-up asks (it arrives as the tool reports it). The drive's
// name, NUL-terminated and whole (up to 259 characters: a pseudo-drive's file path), or NULL for an index outside
// the drive list.
TOVARI_EXPORT const WCHAR* GetBurnDriveName(int index);
// Starts the burner tool that reads the drive's disc into the log: 1 when it started, 0 for an index outside the
// drive list or a tool that did not start.
TOVARI_EXPORT int GetDiskInfo(int index);
// 1 once the Nero tool has reported a major version above 5, else 0.
TOVARI_EXPORT int NeroIsVaild();

} // extern "C"
