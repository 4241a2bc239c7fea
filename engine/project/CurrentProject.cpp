// The current-project block, SetDisk and SetTempPath.
#include <engine/project/CurrentProject.h>

#include <engine/base/CreatePath.h>
#include <engine/records/ProjectRecordOps.h>
#include <platform/win32/Path.h>

ProjectBlock g_Project = {};
WCHAR g_ProjectPath[MAX_PATH] = {};
WCHAR g_TempPath[MAX_PATH] = {};

void ReleaseCurrentProject()
{
    if (g_Project.m_Owned)
        FreeRec(g_Project.m_Disk);
    g_Project = ProjectBlock{};
}

void SetDisk(DiskRec* disk)
{
    // The tree that is current already (a file just read) stays, and stays the engine's to free.
    if (g_Project.m_Owned && disk != g_Project.m_Disk)
        ReleaseCurrentProject();
    g_Project.m_Disk = disk;
    g_Project.m_Setting = disk ? &disk->m_Setting : nullptr;
    if (!disk)
        return;
    CopyText(g_ProjectPath, FieldText(disk->m_Setting.m_ProjectPath));
    CopyText(g_TempPath, path::Join(FieldText(g_ProjectPath), u"Temp"));
    CreatePath(g_TempPath);
}

void SetTempPath(const WCHAR* path)
{
    if (!path)
        return;
    CopyTextTo(g_TempPath, MAX_PATH, path);
    CreatePath(g_TempPath);
}
