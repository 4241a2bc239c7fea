// The bitmap library behind the project reader.
#include <engine/project/BitmapBridge.h>

#include <outside/quorrel/Quorrel.h>

#include <string>

// Passes the stretch mode on to the bitmap library's global and converts pictures by loading a
// file and saving it again.
void SetBitmapInterpolation(int mode)
{
    g_interpolationMode = mode;
}

bool ConvertPictureToPng(std::u16string_view source, std::u16string_view target)
{
    CBitMapEx bitmap;
    // A view need not end in a null character, which c_str() guarantees.
    const std::u16string from(source);
    const std::u16string to(target);
    return bitmap.LoadFile(from.c_str()) == Gdiplus::Ok && bitmap.SaveToPngFile(to.c_str()) == Gdiplus::Ok;
}
