// Project validation: checks record by record, corrects some fields in place and logs every finding.
//
// Each check is exported so the GUI can check one part; CheckDisk runs them all. A nonzero result means the
// part is usable. GUI thread only (the output run calls CheckDisk on its thread while the GUI waits).
#pragma once

#include <engine/records/ProjectRecords.h>

extern "C" {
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
}
