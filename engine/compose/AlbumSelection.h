// Selecting the album (a slide or a menu of the current project) that the frame callback streams, and the
// look-ups of an album's records by type and index.
//
// Types: 0 a slide, 1 a menu; the look-ups take 2 as a menu too. Every refused look-up is logged and gives 0.
// Called on the GUI thread (previews) and the output run's thread, never while a frame is being composed.
#pragma once

#include <engine/records/ProjectRecords.h>

// Selects slide `index` (type 0) or menu `index` (type 1) of the current project and resets the stream state
// to it. 1 = selected; 0 = out of range (logged) or another type (not logged).
int SlelectMpeg(int type, int index);

// The album's holder record (the SlideRec, or the MenusRec for a menu; each begins with its OptionRec) and
// body. 1 / 0; the outputs are written only on success.
int GetMpegInfoFormDisk(int type, OptionRec** holder, int index, MpegRec** mpeg);

// Media item `iMedia` of album `index`, with the album's body in *album. 1 / 0; the outputs are written only on
// success.
int GetMediaFromDisk(int type, MpegRec** album, int iMedia, int index, MediaRec** media);
