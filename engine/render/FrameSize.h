// The size of the frame the renderer composes: the output stream's size in a run, the preview window's
// (fitted to the project's aspect) in a preview.
//
// Set by the run and the previews while no frame is being drawn; read by every renderer step on the
// streaming thread. The work bitmaps of g_para that hold whole frames have exactly this size.
#pragma once

extern int g_image_width;
extern int g_image_height;
