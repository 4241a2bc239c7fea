// The single-file player: one plain video or audio file played with a trim range and a volume, for the GUI's
// trim dialogs, on a graph of its own that RenderFile builds. Its end of play reaches the GUI as CM_PLAY_END.
//
// GUI thread only. Every export but the two begins answers 0 (logged "没有初始化") while no file is open.
#pragma once

#include <platform/win32/Types.h>

extern "C" {
// Opens the file in a video window over the parent's client area (or its sound alone), positioned at start
// (100 ns units, 0 = its beginning) and ending at stop (0 = its end). 1, or 0 / an error HRESULT (logged).
TOVARI_EXPORT int SinglePlayerBeginVideo(HWND parent, const WCHAR* file, INT64 start, INT64 stop);
TOVARI_EXPORT int SinglePlayerBeginAudio(const WCHAR* file, INT64 start, INT64 stop);
TOVARI_EXPORT int SinglePlayerPlay();
TOVARI_EXPORT int SinglePlayerPause();
// Times are counted from the start given to the begin.
TOVARI_EXPORT int SinglePlayerSeekTo(INT64 time);
TOVARI_EXPORT int SinglePlayerGetTime(INT64* time);
// Volume 0 .. 100: 100 full, 0 silent (-10000 hundredths of a decibel).
TOVARI_EXPORT int SinglePlayerSetVolume(int volume);
TOVARI_EXPORT int SinglePlayerGetVolume(int* volume);
// Stops and releases the player.
TOVARI_EXPORT void SinglePlayerEnd();
}

// The volume mapping: 0 .. 100 to hundredths of a decibel and back.
LONG SinglePlayerVolumeToDecibels(int volume);
int SinglePlayerVolumeFromDecibels(LONG decibels);
