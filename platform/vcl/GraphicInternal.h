// Inside the framework only: reading a picture file for the graphics that load one.
#pragma once

#include <platform/vcl/VclTypes.h>

#include <QImage>

// The file's picture. EOSError when it cannot be opened; EInvalidGraphic with `invalid_message` when no image
// reader knows it.
QImage ReadPictureFile(const String& file_name, const String& invalid_message);
