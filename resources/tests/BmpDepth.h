// The bits per pixel a BMP file stores, read from its header: Qt widens every depth to 32 bits on loading, so
// only the header tells what the file holds.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// -1 when the file cannot be read or is shorter than a BMP header.
inline int bmpDepth(const QString& file)
{
    QFile bmp(file);
    if (!bmp.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray header = bmp.read(30);
    return header.size() < 30 ? -1
                              : static_cast<unsigned char>(header[28]) | static_cast<unsigned char>(header[29]) << 8;
}
