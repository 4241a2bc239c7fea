// The music preview: one media item's sound (a clip's own sound and the item's music) or a whole album's
// sound played on the audio output through Tunewick alone, without the frame source. The end of play comes
// back as CM_AUDIO_PLAYER_GRAPHNOTIFY and reaches the GUI as CM_PLAY_END. GUI thread.
#pragma once

#include <platform/win32/Types.h>

extern "C" {
// Plays the sound of media item `media` of album or menu `index` (type 0 album, 1 menu). 1 when it plays; 0
// after a logged failure: no such item, no sound, a file that cannot be loaded, no audio output.
TOVARI_EXPORT int AudioPlayerBeginMedia(int type, int index, int media);
// Plays the sound of album or menu `index` as the output would mix it, unfitted to the album's length. 1 when
// it plays, 0 otherwise (logged).
TOVARI_EXPORT int AudioPlayerBeginMpeg(int type, int index);
}
