// The single-file player: one plain video or audio file played with a trim range and a volume, for the GUI's
// trim dialogs, on a graph of its own that RenderFile builds. Its end of play reaches the GUI as CM_PLAY_END.
//
// GUI thread only. Every export but the two begins answers 0 (logged "没有初始化") while no file is open.
#pragma once

#include <engine/preview/PreviewExports.h>
#include <platform/win32/Types.h>

// The volume mapping: 0 .. 100 to hundredths of a decibel and back.
LONG SinglePlayerVolumeToDecibels(int volume);
int SinglePlayerVolumeFromDecibels(LONG decibels);
