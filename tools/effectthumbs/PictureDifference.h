// How far apart two pictures are, to tell a thumbnail that shows a transition from one that shows only one of
// its two pictures (or nothing).
#pragma once

#include <QImage>

// The mean absolute difference per colour channel, 0 to 255, of two pictures of one size.
double MeanDifference(const QImage& a, const QImage& b);

// Below this a thumbnail shows no transition: a frame left blank, or only the first or last picture.
constexpr double kShowsTheTransition = 4.0;
