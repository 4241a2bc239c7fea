// DVD authoring through DvdAuthor2.
#include <engine/output/DvdAuthoring.h>

#include <engine/base/EngineLog.h>
#include <engine/base/ProcessFacts.h>
#include <engine/base/TextFields.h>
#include <engine/output/AuthoredOutputs.h>
#include <engine/output/AuthoringTool.h>
#include <engine/output/OutputRun.h>
#include <engine/output/ShareBuffer.h>
#include <engine/project/CurrentProject.h>
#include <engine/project/OutputKinds.h>
#include <engine/project/XmlEscape.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Files.h>
#include <platform/win32/Format.h>
#include <platform/win32/Text.h>

#include <cstring>
#include <new>

namespace {

// Describes the current project as a dvdauthor XML tree, hands it to DvdAuthor2.exe through the
// shared buffer and puts the finished folder in the output's place. PictrelleDvdauthor runs these
// steps in order, and the swap comes only after the written folder has passed its check. The
// builders nest as the XML does: the vmgm menu, then one titleset with its menus and titles. A
// FALSE from a builder ends the run before the tool starts. The tree's strings live in a heap made
// for one run, and m_TotalMpegSize grows as streams are named.
constexpr unsigned kDvdAuthorVersion = 33554439;
constexpr int kMenuAspect = 2;
// "MP2 " with its first letter in the low byte.
constexpr UINT kMp2FourCC = 'M' | ('P' << 8) | ('2' << 16) | (' ' << 24);
constexpr size_t kDestUnits = 259;

// Read when PictrelleDvdauthor creates its heap, so a new limit applies from the next run on.
SIZE_T s_heapLimit = 0;

// These are compared with ButtonRec::m_Type, so the numbers must match the project's data and
// cannot be freely renumbered.
enum ButtonType { kPlayAlbum = 0, kPlayAll = 1, kPreviousMenu = 10, kNextMenu = 11 };

// Attribute values name paths and a language: they go through the one escaper.
const WCHAR* escaped(DvdAuthorXml& xml, std::u16string_view text)
{
    // The copy in the heap lets the attribute's pointer stay valid as long as the tree; the
    // escaped string itself is gone after this statement.
    return xml.m_Heap.copy(EscapeXmlText(text).c_str());
}

void addText(DvdAuthorXml& xml, XmlNode* parent, const WCHAR* name, const std::u16string& text)
{
    // Callers pass navigation commands made of fixed words and numbers, none with a character that
    // XML reserves, so `escaped` is not used here.
    SetXmlText(xml.m_Heap, text.c_str(), AddXmlChild(xml.m_Heap, parent, name));
}

// A `vob` element naming an existing stream; 0 when it is missing.
BOOL addVob(DvdAuthorXml& xml, XmlNode* pgc, const WCHAR* path)
{
    // Checked first, so a missing stream leaves no `vob` element in the tree.
    if (!AddMpegFile(xml, path))
        return FALSE;
    AddXmlAttribute(xml.m_Heap, AddXmlChild(xml.m_Heap, pgc, u"vob"), u"file", escaped(xml, path));
    return TRUE;
}

// Chooses what happens when title `index` ends. The index counts from 0 and the disc's titles from
// 1, so the next title is index + 2: after index 0 comes "jump title 2;". The register g0 is set
// by the menu buttons, 1 for playing everything and 0 for a single album.
std::u16string postCommand(const SettingRec& setting, bool menus, int index, int count)
{
    const bool last = index == count - 1;
    if (!menus) {
        if (!last)
            return FormatW(u"jump title %d;\n", index + 2);
        return setting.m_NoLoop ? u"exit;\n" : u"jump title 1;\n";
    }
    // When looping, the titles follow one another whatever g0 says, and the last leads back to the
    // first.
    if (!setting.m_NoLoop)
        return last ? u"jump title 1;\n" : FormatW(u"jump title %d;\n", index + 2);
    // Before the last title, g0 decides: index 1 of 4 gives "if(g0==1){jump title 3;}call menu;",
    // so playing everything goes on while a single album returns to the menu.
    return last ? u"if(g0==1){call menu;}exit; \n" : FormatW(u"if(g0==1){jump title %d;}call menu;\n", index + 2);
}

} // namespace

void SetDvdAuthorHeapLimit(SIZE_T maximum_bytes)
{
    s_heapLimit = maximum_bytes;
}

// Adds the size of an existing file to the total and returns `path` itself, or null when it is
// missing or a directory. The file is not opened, so its content is not checked.
const WCHAR* AddMpegFile(DvdAuthorXml& xml, const WCHAR* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        DWORD error = GetLastError();
        // For a directory the call above succeeded, so there may be no error code to log.
        if (error == 0)
            error = ERROR_FILE_NOT_FOUND;
        PRINTF("ERR:  Error opening file (%ls) for read. errorcode=%d\n", path, static_cast<int>(error));
        return nullptr;
    }
    // A stream counts each time it is named: without menus, the blank stream is named twice and
    // its size is added twice.
    xml.m_TotalMpegSize += (static_cast<UINT64>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return path;
}

BOOL AddVideoAudioFormat(DvdAuthorXml& xml, XmlNode* parent, int norm, int aspect)
{
    static constexpr const WCHAR* kAspects[] = {u"1:1", u"4:3", u"16:9"};
    // The table is indexed with aspect - 1, so 2 gives "4:3". The menus pass the fixed
    // kMenuAspect, so a bad project setting is noticed only when the titles are built.
    if (aspect < 1 || aspect > 3) {
        PRINTF("Error aspect:%d", aspect);
        return FALSE;
    }
    const SettingRec& setting = xml.m_Disk.m_Setting;
    XmlNode* video = AddXmlChild(xml.m_Heap, parent, u"video");
    // Norm 3 makes 25-frame, 576-line streams as norm 1 does: the disc is PAL.
    AddXmlAttribute(xml.m_Heap, video, u"format", norm == 1 || norm == 3 ? u"pal" : u"ntsc");
    AddXmlAttribute(xml.m_Heap, video, u"aspect", kAspects[aspect - 1]);
    XmlNode* audio = AddXmlChild(xml.m_Heap, parent, u"audio");
    AddXmlAttribute(xml.m_Heap, audio, u"format", setting.m_AudioFourCC == kMp2FourCC ? u"mp2" : u"ac3");
    AddXmlAttribute(xml.m_Heap, audio, u"channels", u"2");
    // Any rate other than exactly 48000 is declared as 44.1 kHz.
    AddXmlAttribute(xml.m_Heap, audio, u"samplerate", setting.m_DefaultAudioSamples == 48000 ? u"48khz" : u"44.1khz");
    if (setting.m_Language[0])
        AddXmlAttribute(xml.m_Heap, audio, u"lang", escaped(xml, FieldText(setting.m_Language)));
    return TRUE;
}

BOOL CreateDvdAuthorXml_Vmgm(DvdAuthorXml& xml, XmlNode* menus)
{
    PRINTF("Create vmgn Menu ...");
    XmlNode* pgc = AddXmlChild(xml.m_Heap, menus, u"pgc");
    // A `pre` command runs before the stream plays, so the disc goes straight to the titleset's
    // menu with g0 cleared. The blank stream only gives this pgc its `vob`.
    addText(xml, pgc, u"pre", u"g0=0;jump titleset 1 menu;");
    return addVob(xml, pgc, g_BlankMpeg);
}

// Builds one menu page that stays until a button is chosen. Its stream must already exist under
// the name GetMenuFileName gives for page index + 1. On FALSE the pgc is left partly filled, and
// the caller gives up the whole tree.
BOOL CreateDvdAuthorXml_MainMenu(DvdAuthorXml& xml, XmlNode* pgc, const MenuRec& menu, int index, int count)
{
    PRINTF("Create Main Menu ...");
    AddXmlAttribute(xml.m_Heap, pgc, u"pause", u"inf");
    WCHAR stream[MAX_PATH];
    GetMenuFileName(stream, static_cast<UINT>(index + 1));
    if (!addVob(xml, pgc, stream))
        return FALSE;
    for (UINT b = 0; b < menu.m_Buttons.m_Count; ++b) {
        const ButtonRec& button = *menu.m_Buttons.m_Items[b];
        std::u16string command;
        switch (button.m_Type) {
        case kPlayAlbum:
            // m_ID counts albums from 0, titles from 1. Clearing g0 marks this as playing a single
            // album, which the title's `post` command tests later.
            command = FormatW(u"g0=0;jump title %d;\n", button.m_ID + 1);
            break;
        case kPlayAll:
            command = u"g0=1;jump title 1;\n";
            break;
        case kPreviousMenu:
            // The pages form a ring, and `index` is already the number of the page before. Of 3
            // pages, the first leads back to menu 3 and the second to menu 1.
            command = FormatW(u"g0=0;jump menu %d;\n", index == 0 ? count : index);
            break;
        case kNextMenu:
            // In the same ring, the second of 3 pages leads to menu 3 and the third to menu 1.
            command = FormatW(u"g0=0;jump menu %d;\n", index == count - 1 ? 1 : index + 2);
            break;
        default:
            PRINTF("ERROR !! Button Type=%d", button.m_Type);
            return FALSE;
        }
        addText(xml, pgc, u"button", command);
    }
    return TRUE;
}

BOOL CreateDvdAuthorXml_Menus(DvdAuthorXml& xml, XmlNode* menus)
{
    PRINTF("Create Main Menus ...");
    if (!HasMenus(xml.m_Disk)) {
        XmlNode* pgc = AddXmlChild(xml.m_Heap, menus, u"pgc");
        // Without menus this single pgc passes straight on to the first title, so the vmgm jump to
        // the titleset's menu still has a target.
        addText(xml, pgc, u"pre", u"g0=1;jump title 1;");
        return addVob(xml, pgc, g_BlankMpeg);
    }
    const MenuList& list = *xml.m_Disk.m_Menus->m_Menus;
    const int count = static_cast<int>(list.m_Count);
    for (int i = 0; i < count; ++i) {
        XmlNode* pgc = AddXmlChild(xml.m_Heap, menus, u"pgc");
        if (!CreateDvdAuthorXml_MainMenu(xml, pgc, *list.m_Items[i], i, count)) {
            PRINTF_FAILED_ON("CreateDvdAuthorXml_MainMenu(lpNodePgc, pMenu, i, c)");
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CreateDvdAuthorXml_Title(DvdAuthorXml& xml, XmlNode* pgc, const SlideRec& album, int index)
{
    if (!addVob(xml, pgc, album.m_OutPut))
        return FALSE;
    const int count = static_cast<int>(xml.m_Disk.m_Slides.m_Count);
    addText(xml, pgc, u"post", postCommand(xml.m_Disk.m_Setting, HasMenus(xml.m_Disk), index, count));
    return TRUE;
}

BOOL CreateDvdAuthorXml_Titles(DvdAuthorXml& xml, XmlNode* titles)
{
    const SettingRec& setting = xml.m_Disk.m_Setting;
    if (!AddVideoAudioFormat(xml, titles, setting.m_DefaultNorm, setting.m_DefaultAspect))
        return FALSE;
    const SlideList& albums = xml.m_Disk.m_Slides;
    // The order of the pgc elements gives the titles their numbers, and the jump commands of
    // buttons and titles count on album i being title i + 1.
    for (UINT i = 0; i < albums.m_Count; ++i)
        if (!CreateDvdAuthorXml_Title(xml, AddXmlChild(xml.m_Heap, titles, u"pgc"), *albums.m_Items[i],
                                      static_cast<int>(i)))
            return FALSE;
    return TRUE;
}

BOOL CreateDvdAuthorXml_Titleset(DvdAuthorXml& xml)
{
    PRINTF("Create Titleset...");
    XmlNode* titleset = AddXmlChild(xml.m_Heap, xml.m_Root, u"titleset");
    XmlNode* menus = AddXmlChild(xml.m_Heap, titleset, u"menus");
    if (!AddVideoAudioFormat(xml, menus, xml.m_Disk.m_Setting.m_DefaultNorm, kMenuAspect) ||
        !CreateDvdAuthorXml_Menus(xml, menus))
        return FALSE;
    // With no albums the `titles` element is left out altogether, not added empty.
    if (xml.m_Disk.m_Slides.m_Count > 0 &&
        !CreateDvdAuthorXml_Titles(xml, AddXmlChild(xml.m_Heap, titleset, u"titles")))
        return FALSE;
    return TRUE;
}

BOOL BuildDvdAuthorXml(DvdAuthorXml& xml, const std::u16string& authored_dest)
{
    PRINTF("Begin to create dvd author xml ...");
    // AddMpegFile only ever adds, so building again with the same object would otherwise start
    // from the old sum.
    xml.m_TotalMpegSize = 0;
    const SettingRec& setting = xml.m_Disk.m_Setting;
    std::u16string dest = authored_dest.empty() ? std::u16string(FieldText(setting.m_OutPath)) : authored_dest;
    // Cut before the separator test and before escaping: a cut that ends on a slash still loses
    // it, and no XML entity can be split.
    if (dest.size() > kDestUnits)
        dest.resize(kDestUnits);
    if (!dest.empty() && (dest.back() == u'/' || dest.back() == u'\\'))
        dest.pop_back();
    xml.m_Root = NewXmlRoot(xml.m_Heap, u"dvdauthor");
    AddXmlAttribute(xml.m_Heap, xml.m_Root, u"dest", escaped(xml, dest));
    XmlNode* vmgmMenus = AddXmlChild(xml.m_Heap, AddXmlChild(xml.m_Heap, xml.m_Root, u"vmgm"), u"menus");
    const bool built = AddVideoAudioFormat(xml, vmgmMenus, setting.m_DefaultNorm, kMenuAspect) &&
                       CreateDvdAuthorXml_Vmgm(xml, vmgmMenus) && CreateDvdAuthorXml_Titleset(xml);
    if (!built) {
        PRINTF_FAILED_ON("CreateDvdAuthorXml_Titleset(s_lpXml)");
        return FALSE;
    }
    PRINTF("Success to create dvd author .");
    return TRUE;
}

// Returns the tool's exit code, or -1 when the document is too large or the tool did not start.
// The tree must have been built successfully, and g_pShareBuffer must not be null.
int RunDvdAuthor(const DvdAuthorXml& xml)
{
    std::u16string document;
    WriteXmlNode(*xml.m_Root, document, 0);
    // The limit is in bytes and includes the terminating null, which is copied as well.
    if ((document.size() + 1) * sizeof(WCHAR) > kShareDataBytes) {
        PRINTF("The dvd author xml (%u characters) does not fit the shared memory",
               static_cast<unsigned>(document.size()));
        return -1;
    }
    WCHAR* text = reinterpret_cast<WCHAR*>(g_pShareBuffer + kShareDataOffset);
    // The document must be in place before the tool starts, since the command line carries only
    // the buffer's name and the offset where the text begins.
    std::memcpy(text, document.c_str(), (document.size() + 1) * sizeof(WCHAR));

    const std::u16string command =
        FormatW(u"\"%ls/DvdAuthor2.exe\" -v %u -W %d -P %d -u %d -x \"%ls\" -1 %u -2 %u -l %I64d", g_AppPath,
                kDvdAuthorVersion, MainWindowNumber(), static_cast<int>(CM_SET_PROGRESS), static_cast<int>(CM_TOOL_LOG),
                ShareBufferName(), static_cast<unsigned>(kShareDataOffset), static_cast<unsigned>(kToolLogOffset),
                static_cast<INT64>(xml.m_TotalMpegSize));
    const ToolRun run = RunAuthoringTool(command);
    if (!run.m_Started) {
        PRINTF("FAILED to CreateProcess !!!");
        return -1;
    }
    if (run.m_ExitCode == 0) {
        PRINTF("DVD Author OK");
    } else {
        PRINTF("DVD Author ERROR CODE =%d", run.m_ExitCode);
        // The document is passed as an argument, not as the format, so a percent sign in a path is
        // logged as it is.
        PRINTF("%s", (ToUtf8(document) + "\r\n").c_str());
    }
    return run.m_ExitCode;
}

BOOL PictrelleDvdauthor()
{
    if (!g_Project.m_Disk || !g_pShareBuffer)
        return FALSE;
    try {
        XmlHeap heap(s_heapLimit);
        DvdAuthorXml xml{heap, *g_Project.m_Disk, nullptr, 0};
        const std::u16string output(FieldText(xml.m_Disk.m_Setting.m_OutPath));
        const AuthoringFolder authoring(output);
        // An empty path must not go further: BuildDvdAuthorXml would take it as a request to use
        // m_OutPath, and the tool would write straight into the output folder.
        if (authoring.path().empty())
            return MadeAsAsked(authoring.error()) ? TRUE : FALSE;
        if (!BuildDvdAuthorXml(xml, authoring.path()))
            return FALSE;
        if (RunDvdAuthor(xml) != 0)
            return FALSE;
        // dvdauthor's exit code alone does not show that the folder was written where it was asked to be.
        return MadeAsAsked(CheckDvdFolder(authoring.path(), xml.m_Disk.m_Slides.m_Count > 0, output)) &&
                       MadeAsAsked(SwapInDvdFolder(authoring.path(), output))
                   ? TRUE
                   : FALSE;
    } catch (const std::bad_alloc&) {
        // Covers allocations made anywhere in the run, so callers see an ordinary FALSE and no
        // exception of this kind.
        PRINTF("FAILED: out of memory while building the dvd author xml");
        return FALSE;
    }
}
