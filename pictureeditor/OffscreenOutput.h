// The two exports that need no editor: rendering an item's picture off screen, and rotating a picture file.
// Any thread; they touch no window.
#pragma once

#include <engine/records/ProjectRecords.h>

// Renders the media as the editor would and saves it to `output_file`: 1 when written; 0 when there is nothing
// to do (no frame, mask, layer list, crop or filter would change the picture) or when the picture could not be
// loaded or written, and then no file is written.
int OutputPictureFile(MediaRec* media, const WCHAR* picture_file, const WCHAR* output_file, int frame_index);
// Writes frame `frame_index` of `source` rotated or flipped by the GDI+ rotate-flip type (0 to 7) as a JPEG:
// 1 when written, 0 for a type above 7 (the file is not even opened) or any failure.
int RotatePictureFile(const WCHAR* source, const WCHAR* output, int frame_index, int type);
