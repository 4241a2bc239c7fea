// Project trees made at test time and a record comparison; tests take their folders from TempFolder.
#pragma once

#include <engine/records/ProjectBuilder.h>
#include <platform/testing/TempFolder.h>

#include <filesystem>
#include <string>

// A DVD project with one menu and one album of `media_count` items of every kind, names and captions holding
// "& < > \" '", line breaks, tabs, characters outside the BMP and a 511-character caption; every list kind
// and every number format is used; the transitions are the transition library's. Every file it names is made
// under `root`. The caller frees it with FreeRec.
DiskRec* MakeRichProject(int media_count, const std::u16string& root);

// A menu of one second of plain colour whose two buttons, side by side, play the project's first and second
// album. It is the project's menu list's last; the caller's project holds the two albums.
MenuRec* AddTwoButtonMenu(DiskRec& disk);

// Expects every saved field of the two trees to be equal (floats within 1e-6); computed fields are not
// compared.
void ExpectSameProject(const DiskRec& expected, const DiskRec& actual);

// Bytes of a file.
std::string ReadBytes(const std::filesystem::path& file);
// UTF-16 text as the little-endian bytes a project file holds.
std::string Utf16Bytes(std::u16string_view text);
