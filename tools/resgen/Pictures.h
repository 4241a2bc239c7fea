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
// The skin's pictures that code loads by name (Res_iPod/: splash and About pictures, the output window's start
// and cancel faces, the message box's icons, the empty preview, the play bar and its buttons).
Pictures namedSkinPictures();
// The large ones of them as the windows show them, for a person to judge: the splash with sample labels in
// their places and colours, the play bar over a picture with its buttons in several looks.
Pictures skinPicturesAsShown();
// The icon set on the skin's faces, every glyph in the four states, for a person to judge.
Pictures skinFaceSamples();
