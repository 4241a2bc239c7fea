// The engine's messages: what its hidden window receives and what it passes on to the GUI.
//
// The numbers are a contract with the GUI and with the outside tools, which send some of them from their own
// processes. See MainWindowProc.h for how each is handled.
#pragma once

#include <platform/win32/Types.h>

// The GUI's message procedure. wParam and lParam are pointer-sized because 1045 and 1055 carry text pointers.
// Called only on the thread that started the engine.
typedef int (*PictrelleMessageProc)(UINT message, WPARAM wParam, LPARAM lParam);

// Passed on to the GUI.
constexpr UINT CM_PLAY_END = 1034;     // wParam: the graph event code that ended play
constexpr UINT CM_SET_PROGRESS = 1044; // wParam: percent done (at most 100 reaches the GUI)
constexpr UINT CM_JOB_MESSAGE = 1045;  // wParam: 8-bit text of at most 255 characters; lParam 1
constexpr UINT CM_JOB_ADD_BEGIN = 1054;
constexpr UINT CM_JOB_ADD = 1055;      // wParam: UTF-16 job title; lParam: estimated seconds
constexpr UINT CM_JOB_ADD_END = 1056;  // wParam: number of jobs added
constexpr UINT CM_JOB_BEGIN = 1057;    // wParam: job index
constexpr UINT CM_JOB_OK = 1058;       // wParam: job index
constexpr UINT CM_JOB_FAIL = 1059;     // wParam: job index; lParam: error value
constexpr UINT CM_ERASE_DISC = 1060;   // wParam: 1 erasing starts, 0 it ended
constexpr UINT CM_JOB_COMPLETE = 1064; // wParam: job mask; lParam: result bits
constexpr LPARAM kJobCompleteCancelled = 0x100;

// Handled by the engine itself.
constexpr UINT CM_TOOL_LOG = 1074;         // an authoring tool's log line waits in the authoring shared memory
constexpr UINT CM_VIDEOMAKER_EVENT = 1224; // lParam: the clip whose decoding graph signals
constexpr UINT CM_GRAPHNOTIFY = 1324;      // the main filter graph has events
constexpr UINT CM_AUDIO_PLAYER_GRAPHNOTIFY = 1325;
constexpr UINT CM_VIDEO_PLAYER_GRAPHNOTIFY = 1326;
constexpr UINT CM_SINGLE_PLAYER_GRAPHNOTIFY = 1327;
