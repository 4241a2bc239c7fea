// The program's icon: two slides, the front one amber with a play sign, drawn for any square size (the title
// strip's 17 pixels up to the desktop's 256).
#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>

// The icon filling the square `box`, over whatever `painter` already holds.
void drawProgramIcon(QPainter& painter, const QRectF& box);

// The icon alone on a transparent square of `side` pixels, 32-bit with alpha.
QImage programIcon(int side);
