// Data compiled into a binary: the files it compiles in as Qt resources under ":/<folder>/<name>" (as its cursors,
// see EmbeddedCursors.h) are the module's data resources (RT_RCDATA), found by module and name. A binary
// registers its folder once, under its own module.
#pragma once

#include <platform/win32/Types.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// Makes the files of ":/<folder>/" the data of `module`; a later call for the same module replaces the folder.
// Any thread.
TOVARI_EXPORT void RegisterEmbeddedData(HINSTANCE module, const char16_t* folder);
// The bytes of the module's data `name` (the file's exact name); nothing when the module registered no folder
// or its folder holds no such file. Any thread.
TOVARI_EXPORT std::optional<std::vector<uint8_t>> FindEmbeddedData(HINSTANCE module, std::u16string_view name);
