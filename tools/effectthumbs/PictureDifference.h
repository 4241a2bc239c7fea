// How far apart two pictures are, to tell a thumbnail that shows a transition from one that shows only one of
// its two pictures (or nothing).
#pragma once

#include <QImage>

// The mean absolute difference per colour channel, 0 to 255, of two pictures of one size.
double MeanDifference(const QImage& a, const QImage& b);

// Below this a thumbnail shows no transition: a frame left blank, or only the first or last picture.
constexpr double kShowsTheTransition = 4.0;

// The share, 0 to 1, of a frame's pixels that differ from the empty frame (the background a transition is drawn
// over) by more than `tolerance` (the sum over the three channels), of one size: how much of the frame the
// transition's pictures and solids cover.
double PictureShare(const QImage& frame, const QImage& empty, int tolerance = 0);

// A thumbnail shows a frame where the pictures cover more than this share.
constexpr double kThumbnailPictureShare = 1.0 / 3.0;
