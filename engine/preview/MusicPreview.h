// The music preview: one media item's sound (a clip's own sound and the item's music) or a whole album's
// sound played on the audio output through Tunewick alone, without the frame source. The end of play comes
// back as CM_AUDIO_PLAYER_GRAPHNOTIFY and reaches the GUI as CM_PLAY_END. GUI thread.
#pragma once

#include <engine/preview/PreviewExports.h>
#include <platform/win32/Types.h>
