// An owned KX_ImageProc picture.
#pragma once

#include <outside/kximageproc/KX_ImageProc.h>

#include <memory>

// Frees through DIDestroy, since deleting a plain DIImageRec would miss the members DIImage adds.
struct PictureDeleter {
    void operator()(DIImageRec* image) const { DIDestroy(image); }
};
using Picture = std::unique_ptr<DIImageRec, PictureDeleter>;

inline Picture NewPicture()
{
    return Picture(DICreate());
}
