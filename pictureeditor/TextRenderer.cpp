/*
 * Returns one shared table by reference, so an assignment to it changes the calls for every
 * caller.
 */
#include <pictureeditor/TextRenderer.h>

TextRendererCalls& TextRenderer()
{
    static TextRendererCalls calls{&SetTextQuad, &DrawTextImage, &SetArtTextQuad, &DrawArtTextImage};
    return calls;
}
