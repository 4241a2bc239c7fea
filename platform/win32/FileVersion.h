// Version records: a program or library carries its file version as a record that the build embeds, and
// anyone may read it from the file, as from a Windows version resource.
#pragma once

#include <platform/win32/Types.h>

#include <string>
#include <string_view>

// Embeds the version record "<version>" (a string literal such as "1.1.0.2") in the module built from the
// file that uses it. Use it once per module, at namespace scope in one .cpp.
#define TOVARI_FILE_VERSION(version)                                                                 \
    extern "C" __attribute__((used, visibility("hidden"))) const char tovari_file_version_record[] = \
        "TovariVersionRecord:FileVersion=" version

// The file version text of the file at `path`: the record's version, at most 256 characters; empty when the
// file has no record or cannot be read. Reads the file up to the record; any thread.
TOVARI_EXPORT std::u16string FileVersionText(std::u16string_view path);
