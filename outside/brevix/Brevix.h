// kx_tarnix: reads an XML file and hands every element and attribute to the handlers of two tables.
//
// Each row names an element by its grandparent, parent and own name: "*" matches any name, a null pointer
// leaves that level untested, names compare without regard to ASCII case (the root's parent and grandparent
// are ""). For every element, in document order: the first matching element row's start handler runs; then
// each attribute, in document order, goes to the first matching attribute row's handler; then the children;
// then, when the row's text flag is set, the element's own text (its character data, untrimmed, at most
// kParserBodyUnits - 1 units) is left in parser_body and the end handler runs. Elements that match no row are
// passed through: their attributes and children are still matched. Line ends inside texts are kept as
// written (no CR LF folding); character references are decoded.
//
// Input: UTF-16 with a byte-order mark or UTF-8; no XML declaration needed; comments are skipped.
// The reader runs on the caller's thread, one read at a time (the globals below are its state).
#pragma once

#include <platform/win32/Types.h>

#include <cstddef>

typedef void (*XmlElementHandler)();
typedef void (*XmlAttributeHandler)(const WCHAR* value);

// One element row; a table ends with an all-zero row.
struct elemdesc {
    const WCHAR* grandparent;
    const WCHAR* parent;
    const WCHAR* name;
    XmlElementHandler start; // when the element opens, before its attributes; may be null
    XmlElementHandler end;   // when the element closes; may be null
    int text;                // 1: parser_body holds the element's text when `end` runs
};

// One attribute row; a table ends with an all-zero row.
struct elemattr {
    const WCHAR* grandparent;
    const WCHAR* parent;
    const WCHAR* element;
    const WCHAR* attribute;
    XmlAttributeHandler handler; // receives the decoded value
};

// parser_body must hold this many bytes (kParserBodyUnits UTF-16 units).
constexpr size_t kParserBodyBytes = 32768;
constexpr size_t kParserBodyUnits = kParserBodyBytes / sizeof(WCHAR);

// Elements nested deeper than this end the read (no project file comes close).
constexpr int kMaxXmlDepth = 64;

extern "C" {
TOVARI_EXPORT extern const WCHAR* g_xmlfile;    // the file to read
TOVARI_EXPORT extern const WCHAR* g_xmlscripts; // unused; callers set it to null
TOVARI_EXPORT extern WCHAR* parser_body;        // the caller's text buffer of kParserBodyBytes

// Reads g_xmlfile, whose root element must be `root`. Nonzero when the whole file was read. A file that
// cannot be read, malformed XML, another root, too deep a nesting or a code raised by a handler returns 0;
// each reason is logged with the file's name.
TOVARI_EXPORT int kx_tarnix(const WCHAR* root, const elemdesc* elements, const elemattr* attributes);

// Why the last kx_tarnix of the calling thread returned 0, without the file's name ("File was not found", "Start-end
// tags mismatch at offset 12", "element <stop> refused with code 5"); "" after a whole read. Valid until the
// thread's next kx_tarnix.
TOVARI_EXPORT const char* GetXmlReadFailure();

// Called from a handler: ends the read after the handler returns, and kx_tarnix returns 0.
TOVARI_EXPORT void kx_raise(int code);
}
