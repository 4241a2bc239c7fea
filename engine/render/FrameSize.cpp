/*
 * Holds the shared frame size, zero until one is set.
 */
#include <engine/render/FrameSize.h>

int g_image_width = 0;
int g_image_height = 0;
