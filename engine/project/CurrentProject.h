// The engine's current project: the tree every render and output step reads, and who owns it.
//
// GUI thread only (the output run reads the tree on its thread while the GUI leaves it alone).
#pragma once

#include <engine/project/ProjectExports.h>
#include <engine/records/ProjectRecords.h>

// The current-project block. The output run keeps its own state apart, in the output layer (OutputRun.h).
struct ProjectBlock {
    DiskRec* m_Disk;       // the current tree
    SettingRec* m_Setting; // the same tree again, as the settings that paths are taken from
    BOOL m_Owned;          // 1: the engine allocated the tree (a loaded file) and frees it
};

extern ProjectBlock g_Project;
extern WCHAR g_ProjectPath[MAX_PATH]; // the project folder, with a trailing separator
extern WCHAR g_TempPath[MAX_PATH];    // the project's temporary folder, with a trailing separator

// Frees the current tree when the engine owns it, then clears the whole block.
void ReleaseCurrentProject();
