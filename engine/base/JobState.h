// The output run's state: the jobs announced to the GUI, what the run achieved, and its cancel and running
// marks.
//
// One run at a time. The disc-image thread writes the job counters; CancelProgress on the GUI thread sets the
// cancel flag and the cancelled bit; the hidden window and the graph wait read the cancel flag. The words
// shared between the threads are atomic.
#pragma once

#include <platform/win32/Types.h>

#include <atomic>

// Result bits of CM_JOB_COMPLETE's lParam, and the job mask of its wParam.
constexpr DWORD kResultMainOutput = 1; // authored DVD, VCD image, or every movie file
constexpr DWORD kResultImage = 2;      // ISO image made
constexpr DWORD kResultBurnOrCopy = 4; // disc burned, or movie copied into the iPod
constexpr DWORD kResultCancelled = 0x100;

struct JobState {
    int m_nJobCount = 0;              // jobs announced by CM_JOB_ADD in this run
    int m_nCurrentJob = 0;            // the job being worked on: +1 after each CM_JOB_OK or CM_JOB_FAIL
    DWORD m_dwJobMask = 1;            // 1, | 2 with an ISO image planned, | 4 with a burn or iPod copy planned
    std::atomic<DWORD> m_dwResult{0}; // kResult* bits
    HANDLE m_hCancelEvent = nullptr;  // manual reset; signalled except while CancelProgress works
    std::atomic<DWORD> m_bCancel{0};  // set by CancelProgress, cleared by CreateDiskImage
    std::atomic<DWORD> m_bRunning{0}; // 1 while the disc-image thread runs
};

extern JobState g_JobState;
