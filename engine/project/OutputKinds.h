// What the output kind of a project's settings means for the rest of the project.
#pragma once

#include <engine/records/ProjectRecords.h>

// A disc output: DVD, SVCD, VCD or HD-DVD.
bool IsDisk(const SettingRec& setting);
// A disc with menus switched on and at least one menu.
bool HasMenus(const DiskRec& disk);
// The disc-authoring name: "DVD", "SVCD", "VCD", "HD-DVD", else "???".
const WCHAR* FormatName(const SettingRec& setting);
// The output type's name the project file writes beside OutFormat: ... "3GP", "HD-DVD", else "????".
const WCHAR* OutFormatName(int out_format);
// Fits the box (width, height) to the output aspect in place (see the aspect rules of the settings).
void FitToAspect(const SettingRec& setting, int& width, int& height, bool force_4_3);
