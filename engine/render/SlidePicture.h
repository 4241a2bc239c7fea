// Slide pictures: a media item's picture loaded into a work bitmap (fitted to the frame, or at its own size
// for a picture that moves), the part of it that the item's stretch selects, the blank-item placeholder, and
// the stretch rectangles.
//
// Every failed load or draw writes its log line and gives 0 (a picture file that cannot be read is also named); the
// bitmap keeps what the failed call left. LoadMedia runs on the loader thread and on the streaming thread, each on its
// own target; the exports on the caller's thread.
#pragma once

#include <engine/records/ProjectRecords.h>
#include <engine/render/RenderExports.h>
#include <outside/quorrel/CBitMapEx.h>

#include <string>

// A picture of width x height fitted into bound_width x bound_height at its aspect, never enlarged (integer
// arithmetic, divisions truncating; a side never drops below 1).
struct FittedSize {
    int width;
    int height;
};
FittedSize FitIntoBound(int width, int height, int bound_width, int bound_height);

// The item's picture file: the temporary folder joined with File, or, with an empty File, a picture's first
// file (OldFile) and its page in *frame. Empty when the item names none (also for a picture without its
// parameter record).
std::u16string MediaPictureFile(const MediaRec& media, UINT* frame);

// Names a picture file that cannot be read, with the reason `status` gives, in the log and as the running job's
// failure (JobFailure.h): the fixed failure lines say only which call failed. Any thread.
void ReportUnreadablePicture(const WCHAR* path, Gdiplus::Status status);

// Prepares the item's picture in `target` by its type: blank and colour items without a file release the
// target's pixels (they are drawn later); pictures, clips and colour items with a file are loaded fitted to
// the frame, or, moving at video quality 0 and stretch mode other than 1, to 9/8 of it, or else at their own
// size; a moving picture that its motion shows at less than 2/3 of its size at most is loaded at that scale
// (MotionSourceScale) and a pixel more. 1 = ready, 0 = failed or not a media type.
int LoadMedia(MediaRec* media, CBitMapEx* target);
// The picture (or the clip's current frame) fitted into bound_width x bound_height, decoded at that size.
// 1 also when the item names no file; 0 when a load failed.
int LoadSourceBitmapEx(MediaRec* media, CBitMapEx* target, int bound_width, int bound_height);
// As LoadSourceBitmapEx, from the temporary-folder file only.
int LoadSourceVideoBitmapEx(MediaRec* media, CBitMapEx* target, int bound_width, int bound_height);
// The picture (or the clip's current frame) at its own size; 0 when the item names no file or it failed.
int LoadSourceBitmap(MediaRec* media, CBitMapEx* target);
// Draws the part of the item's picture that its stretch selects over the whole bitmap, or at its own size
// centred when it fits; colour items without a file are drawn from their colour record. 1 / 0.
int LoadMediaImage(MediaRec* media, CBitMapEx* bitmap);
// Draws the whole picture file stretched over the whole bitmap. 1 / 0.
int DrawPictureFile(const WCHAR* path, CBitMapEx* bitmap);
// The blank item's placeholder in g_para.m_Target: "BLANK" in white on black. 1 / 0.
int LoadBlank();
// Releases the pixels of the eleven work bitmaps of g_para.
void FreeWorkBitmaps();
