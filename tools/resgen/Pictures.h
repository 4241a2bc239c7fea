// The pictures the generator draws, each with the place it goes in the program folder.
#pragma once

#include <QImage>
#include <QString>

#include <vector>

struct GeneratedPicture {
    QString path; // relative to the program folder
    QImage image; // written in the format its extension names; a grey image as one channel
};

using Pictures = std::vector<GeneratedPicture>;

// Resource/lose.bmp and Resource/Album.jpg.
Pictures emblemPictures();
// Resource/Art Clips/<category>/: PNG with alpha, transparent corners.
Pictures clipArtPictures();
// Resource/Mask/<category>/: 8-bit grey PNG, white kept and black cut.
Pictures maskPictures();
// Resource/Frame/<category>/: 4:3 PNG, transparent centre and opaque border.
Pictures framePictures();
// The menu templates' own pictures, for each template.ini under `templates` (one folder per template, as they
// are shipped), and the shared library of Resource/Templates/Items/. Empty when a template file cannot be read.
Pictures templatePictures(const QString& templates, QString& error);
