/*
 * Both measures walk the first picture's width and height and read the second at the same
 * positions, so the second must be at least as large; alpha is ignored.
 */
#include "PictureDifference.h"

#include <cstdlib>

double MeanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    // Starting from 3.0 keeps the product out of int arithmetic; one pixel differing by 30, 0 and
    // 0 gives 10.
    return sum / (3.0 * a.width() * a.height());
}

double PictureShare(const QImage& frame, const QImage& empty, int tolerance)
{
    long covered = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb p = frame.pixel(x, y);
            const QRgb q = empty.pixel(x, y);
            // The comparison adds 1 or 0, and strictly: differences of 20, 20 and 20 at tolerance
            // 60 do not count.
            covered += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) >
                       tolerance;
        }
    return double(covered) / (double(frame.width()) * frame.height());
}
