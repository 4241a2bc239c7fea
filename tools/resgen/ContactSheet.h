// Contact sheets: every picture of a group side by side on the background it is usually seen on, with its
// name under it, for a person to judge the look. Nothing compares them.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <vector>

struct SheetEntry {
    QString name;
    QImage image;
};

// Writes `entries` as one PNG file `file` (folders made as needed): cells of at most `cell` pixels, pictures
// scaled down to fit, on `background`; a picture with alpha is laid over a light and dark checker first.
// False, with the reason on standard error, when the file cannot be written.
bool WriteContactSheet(const QString& file, const std::vector<SheetEntry>& entries, int cell, const QColor& background);
