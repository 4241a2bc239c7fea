// The run-time helpers the framework's callers use: formatting and parsing numbers, rounding, text and file
// names. Numbers are always written and read in the C locale ('.' as the decimal point, ',' between
// thousands), whatever locale the process has set. Pure functions; any thread.
#pragma once

#include <platform/vcl/VclTypes.h>

#include <cstdint>
#include <initializer_list>
#include <variant>

// One argument of Format: an integer, a floating-point number, a text or a pointer.
class TOVARI_EXPORT TVarRec {
public:
    TVarRec(int value) : m_value(int64_t{value}) {}
    TVarRec(unsigned value) : m_value(int64_t{value}) {}
    TVarRec(long value) : m_value(int64_t{value}) {}
    TVarRec(long long value) : m_value(int64_t{value}) {}
    TVarRec(unsigned long value) : m_value(static_cast<int64_t>(value)) {}
    TVarRec(double value) : m_value(value) {}
    TVarRec(const char16_t* value) : m_value(String(value ? value : u"")) {}
    TVarRec(String value) : m_value(std::move(value)) {}
    TVarRec(const void* value) : m_value(value) {}

    const int64_t* integer() const { return std::get_if<int64_t>(&m_value); }
    const double* floating() const { return std::get_if<double>(&m_value); }
    const String* text() const { return std::get_if<String>(&m_value); }
    const void* const* pointer() const { return std::get_if<const void*>(&m_value); }

private:
    std::variant<int64_t, double, String, const void*> m_value;
};

// "%[index:][-][width][.precision]type" with the types d, u, x (upper-case hex), e, f, g, n, p and s; width
// and precision may be '*' (taken from the arguments). d, u and x take integers, e, f, g and n numbers, s
// text, p pointers. "%%" writes '%'. A directive without its argument, or with one of another kind, raises
// EConvertError.
TOVARI_EXPORT String Format(const String& format, std::initializer_list<TVarRec> args);

TOVARI_EXPORT String IntToStr(int64_t value);
// Upper-case hex digits, at least `digits` of them.
TOVARI_EXPORT String IntToHex(int64_t value, int digits);
// Decimal with an optional sign and blanks before it, or hex after '$' or "0x"; EConvertError
// ("'<text>' is not a valid integer value") for anything else or a number beyond 32 bits.
TOVARI_EXPORT int StrToInt(const String& text);
TOVARI_EXPORT int StrToIntDef(const String& text, int fallback);
TOVARI_EXPORT bool TryStrToInt(const String& text, int& value);
// The same rules for 64-bit numbers.
TOVARI_EXPORT bool TryStrToInt64(const String& text, int64_t& value);
TOVARI_EXPORT int64_t StrToInt64Def(const String& text, int64_t fallback);

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber };
// ffGeneral: the shortest form with `precision` significant digits, scientific when the exponent reaches the
//   precision or the value is under 0.00001, `digits` being the least number of exponent digits;
// ffExponent: "d.ddd...E+dddd" with `precision` digits in all and at least `digits` exponent digits;
// ffFixed: `digits` decimals (scientific, as ffGeneral, when the value has more integer digits than
//   `precision`); ffNumber: as ffFixed with thousands separated.
TOVARI_EXPORT String FloatToStrF(double value, TFloatFormat format, int precision, int digits);
// ffGeneral with 15 digits.
TOVARI_EXPORT String FloatToStr(double value);
// Blanks around the number are allowed; EConvertError ("'<text>' is not a valid floating point value") for
// anything else.
TOVARI_EXPORT double StrToFloat(const String& text);
TOVARI_EXPORT bool TryStrToFloat(const String& text, double& value);

// To the nearest integer, halves to the even one (2.5 -> 2, 3.5 -> 4).
TOVARI_EXPORT int64_t Round(double value);
TOVARI_EXPORT int64_t Trunc(double value);

// Without the control characters and blanks (every unit up to ' ') at either end.
TOVARI_EXPORT String Trim(const String& text);
TOVARI_EXPORT String TrimLeft(const String& text);
TOVARI_EXPORT String TrimRight(const String& text);
// ASCII letters only, as the callers expect of identifiers and extensions.
TOVARI_EXPORT String UpperCase(const String& text);
TOVARI_EXPORT String LowerCase(const String& text);
TOVARI_EXPORT int CompareText(const String& a, const String& b);
TOVARI_EXPORT bool SameText(const String& a, const String& b);

// File names; '/' and '\' both separate. ExtractFilePath keeps the separator ("a/b.jpg" -> "a/"),
// ExtractFileDir drops it ("a"); ExtractFileExt gives the extension with its dot.
TOVARI_EXPORT String ExtractFileName(const String& path);
TOVARI_EXPORT String ExtractFilePath(const String& path);
TOVARI_EXPORT String ExtractFileDir(const String& path);
TOVARI_EXPORT String ExtractFileExt(const String& path);
TOVARI_EXPORT String ChangeFileExt(const String& path, const String& extension);
TOVARI_EXPORT String IncludeTrailingPathDelimiter(const String& path);
TOVARI_EXPORT String ExcludeTrailingPathDelimiter(const String& path);
TOVARI_EXPORT bool FileExists(const String& path);
TOVARI_EXPORT bool DirectoryExists(const String& path);

// A sentence on a Windows error code as this layer's file functions set them ("The file does not exist.");
// "System error <code>." for a code without one.
TOVARI_EXPORT String SysErrorMessage(DWORD error_code);
