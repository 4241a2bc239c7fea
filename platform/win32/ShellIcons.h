// The shell's system image lists: one icon per file type, small (16 x 16) and large (32 x 32) at the same
// index. The type is the file's MIME type (by name, then content); its picture comes from the icon theme, and a
// plain page stands in where the theme has none (Qt names no theme when it reads no desktop settings: then the
// first installed of the usual desktop themes). Lists and indices live as long as the process.
//
// Backed by the Qt bridge (platform/qt, tovari_win32_qt); GUI thread only (icons become pixmaps).
#pragma once

#include <platform/win32/Types.h>

#include <string>
#include <vector>

constexpr UINT SHGFI_LARGEICON = 0x0000;
constexpr UINT SHGFI_SMALLICON = 0x0001;
constexpr UINT SHGFI_USEFILEATTRIBUTES = 0x0010;
constexpr UINT SHGFI_TYPENAME = 0x0400;
constexpr UINT SHGFI_SYSICONINDEX = 0x4000;

struct SHFILEINFOW {
    HICON hIcon;
    int iIcon;
    DWORD dwAttributes;
    WCHAR szDisplayName[MAX_PATH];
    WCHAR szTypeName[80];
};

extern "C" {
// With SHGFI_SYSICONINDEX: the system image list (small with SHGFI_SMALLICON, else large) as the result, and in
// `info->iIcon` the index of `path`'s type (an empty or null path: the list only). SHGFI_USEFILEATTRIBUTES
// takes the type from the name alone, for a file that need not exist. SHGFI_TYPENAME: the type's description
// in `info->szTypeName`. 0 when `info` is null or no flag is served.
TOVARI_EXPORT DWORD_PTR SHGetFileInfoW(LPCWSTR path, DWORD attributes, SHFILEINFOW* info, UINT info_size, UINT flags);
}

// The picture of a theme icon name at `size` pixels as 0xAARRGGBB rows, or the plain page when the theme has
// no such icon.
struct FileTypePicture {
    int size = 0;
    bool fromTheme = false;
    std::vector<uint32_t> pixels;
};
TOVARI_EXPORT FileTypePicture FileTypeIcon(const std::u16string& icon_name, int size);
