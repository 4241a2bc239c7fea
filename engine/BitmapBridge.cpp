// FIXME: the bitmap library is not there yet. Until it is, the interpolation mode is kept here and a picture
// cannot be converted (the reader then keeps the original file name).
#include <engine/BitmapBridge.h>

namespace {
int s_interpolationMode = 1;
}

void SetBitmapInterpolation(int mode)
{
    s_interpolationMode = mode;
}

int BitmapInterpolation()
{
    return s_interpolationMode;
}

bool ConvertPictureToPng(std::u16string_view, std::u16string_view)
{
    return false;
}
