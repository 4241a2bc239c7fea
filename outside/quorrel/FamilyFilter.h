// The marker of the filter family: the filter libraries, the encoder filter and the engine's graphs know one
// another by it.
//
// An object of the family answers QueryInterface(IID_IFamilyFilter, &p) with S_OK and leaves p exactly as the
// caller set it: nothing is written and no reference is added, so the caller releases nothing. Output pins of
// the family ask their downstream pin this question before they hand it their own allocator.
#pragma once

#include <platform/com/Unknown.h>

#include <cstdarg>

inline constexpr IID IID_IFamilyFilter = {0xFBAF19E3, 0xC79A, 0x4FA9, {0xB5, 0xDC, 0xEE, 0x4C, 0xA3, 0xEE, 0xCC, 0xBE}};

// The marker has no methods; the name exists so code can say what it asks for.
struct IFamilyFilter : IUnknown {};

// TRUE when `object` answers the marker; NULL is FALSE. An object that answers the usual COM way instead,
// writing an interface with a reference, still knows the marker: that reference is released here.
inline BOOL AnswersFamilyMarker(IUnknown* object)
{
    if (!object)
        return FALSE;
    IUnknown* written = nullptr;
    if (object->QueryInterface(IID_IFamilyFilter, reinterpret_cast<void**>(&written)) != S_OK)
        return FALSE;
    if (written)
        written->Release();
    return TRUE;
}

// The log hook of every library of the family: the library's fixed prefix, a printf-style 8-bit format (the
// Windows rules) and its arguments. May be called from any thread of the library, several at once.
typedef void (*LogCallback)(const char* prefix, const char* format, va_list args);
