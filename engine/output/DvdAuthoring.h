// DVD authoring: the dvdauthor document of the current project, handed to DvdAuthor2 through the authoring
// shared memory. Disc-image thread.
#pragma once

#include <engine/output/XmlNode.h>
#include <engine/records/ProjectRecords.h>

#include <string>

// The document being built and the sizes of the streams it names.
struct DvdAuthorXml {
    XmlHeap& m_Heap;
    const DiskRec& m_Disk;
    XmlNode* m_Root;
    UINT64 m_TotalMpegSize;
};

// The authoring step of a DVD run: builds the document, runs the tool into an AuthoringFolder of the output
// folder. 1 when the tool ended with 0, the DVD folder is whole (AuthoredOutputs.h) and it replaced the earlier
// disc; else 0, the missing part noted as the job's failure, and the earlier disc as it was.
BOOL PictrelleDvdauthor();
// Builds the whole document into xml.m_Root, its dest `dest` (the project's output folder when empty). 0 when a
// stream is missing, an aspect or a button type is unknown (each logged); the document is then unfinished. Throws
// std::bad_alloc when the heap runs out.
BOOL BuildDvdAuthorXml(DvdAuthorXml& xml, const std::u16string& dest = {});
BOOL CreateDvdAuthorXml_Vmgm(DvdAuthorXml& xml, XmlNode* menus);
BOOL CreateDvdAuthorXml_Titleset(DvdAuthorXml& xml);
BOOL CreateDvdAuthorXml_Menus(DvdAuthorXml& xml, XmlNode* menus);
BOOL CreateDvdAuthorXml_MainMenu(DvdAuthorXml& xml, XmlNode* pgc, const MenuRec& menu, int index, int count);
BOOL CreateDvdAuthorXml_Titles(DvdAuthorXml& xml, XmlNode* titles);
BOOL CreateDvdAuthorXml_Title(DvdAuthorXml& xml, XmlNode* pgc, const SlideRec& album, int index);
// The video and audio elements of `parent`. 0 for an aspect other than 1, 2 or 3 (logged).
BOOL AddVideoAudioFormat(DvdAuthorXml& xml, XmlNode* parent, int norm, int aspect);
// Adds the stream's size to the total: the path, or null when the file is missing (logged).
const WCHAR* AddMpegFile(DvdAuthorXml& xml, const WCHAR* path);
// Writes the document into the shared memory and runs DvdAuthor2: its exit code, -1 when it did not start.
int RunDvdAuthor(const DvdAuthorXml& xml);

// The heap limit of the next authoring step's document (0: none); for tests of a heap that runs out.
void SetDvdAuthorHeapLimit(SIZE_T maximum_bytes);
