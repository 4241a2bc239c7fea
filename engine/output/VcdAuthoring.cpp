// VCD and SVCD authoring through vcdximager.
#include <engine/output/VcdAuthoring.h>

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
#include <outside/common/OutputKindNumbers.h>
#include <platform/win32/Format.h>
#include <platform/win32/Path.h>
#include <platform/win32/Text.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <vector>

namespace {

// Turns the current project into the XML document that vcdximager reads, and runs that tool on it.
// PictrelleVcdImager drives the step: CreateVcdXml appends the head, the menu streams, the movie
// streams and the playback control part to one string, RunVcdImager copies it into the shared
// block and returns the tool's exit code, and the cue and bin are then checked and swapped in. The
// parts are tied together by ids alone, numbered from 1 (menu-001, movie-001, selection-001,
// playlist-001), so an id must be spelled alike where it is defined and where it is referred to.
constexpr unsigned kVcdImagerVersion = 16777988;
// Characters kept of one formatted line; the buffer in WriteVcdLine has one more unit for the
// terminator.
constexpr size_t kLineUnits = 511;
constexpr int kAreaScale = 255;

// These numbers are compared with ButtonRec::m_Type, so they cannot be renumbered here alone.
// Another value makes writeSelection fail.
enum ButtonType { kPlayAlbum = 0, kPlayAll = 1, kPreviousMenu = 10, kNextMenu = 11 };

// Paths go through the one escaper: an album named "A&B" must not break the document.
std::u16string escaped(std::u16string_view text)
{
    return EscapeXmlText(text);
}

int area(FLOAT fraction)
{
    return static_cast<int>(fraction * kAreaScale);
}

// Movies count from 1. With 0 the play-item is left out, which lets playlist-all add its own list
// of movies after these lines.
void writePlaylistTail(std::u16string& out, int movie)
{
    WriteVcdLine(out, 3, u"<playtime>0</playtime>");
    WriteVcdLine(out, 3, u"<wait>0</wait>");
    WriteVcdLine(out, 3, u"<autowait>0</autowait>");
    if (movie > 0)
        WriteVcdLine(out, 3, u"<play-item ref=\"movie-%03d\"/>", movie);
}

// One menu's selection; `returns` learns which menu each album's playlist goes back to.
BOOL writeSelection(const MenuRec& menu, int index, int count, std::vector<int>& returns, std::u16string& out)
{
    const int number = index + 1;
    // Both wrap around and count from 1, so the menu before is `index` itself. With three menus,
    // index 0 gives previous 3 and next 2, index 1 gives 1 and 3, index 2 gives 2 and 1. A single
    // menu leads to itself both ways.
    const int previous = index == 0 ? count : index;
    const int next = index == count - 1 ? 1 : index + 2;
    WriteVcdLine(out, 2, u"<selection id=\"selection-%03d\">", number);
    WriteVcdLine(out, 3, u"<bsn>1</bsn>");
    WriteVcdLine(out, 3, u"<return ref=\"selection-001\" />");
    WriteVcdLine(out, 3, u"<default ref=\"playlist-all\" />");
    WriteVcdLine(out, 3, u"<wait>-1</wait>");
    WriteVcdLine(out, 3, u"<loop jump-timing=\"immediate\">1</loop>");
    WriteVcdLine(out, 3, u"<play-item ref=\"menu-%03d\" />", number);
    bool hasPrevious = false;
    bool hasNext = false;
    // The select elements keep the order of the button list.
    for (UINT b = 0; b < menu.m_Buttons.m_Count; ++b) {
        const ButtonRec& button = *menu.m_Buttons.m_Items[b];
        const int x1 = area(button.m_X1), y1 = area(button.m_Y1), x2 = area(button.m_X2), y2 = area(button.m_Y2);
        switch (button.m_Type) {
        case kPlayAlbum:
            // m_ID counts albums from 0 and playlists count from 1, so m_ID 1 selects
            // playlist-002.
            WriteVcdLine(out, 3, u"<select ref=\"playlist-%03d\" x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" />",
                         button.m_ID + 1, x1, y1, x2, y2);
            // The check keeps an id outside the album list from writing beyond the vector. When
            // several menus hold a button for one album, the last of them becomes the menu its
            // playlist returns to.
            if (button.m_ID >= 0 && static_cast<size_t>(button.m_ID) < returns.size())
                returns[static_cast<size_t>(button.m_ID)] = number;
            break;
        case kPlayAll:
            WriteVcdLine(out, 3, u"<select ref=\"playlist-all\" x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" />", x1, y1, x2,
                         y2);
            break;
        case kPreviousMenu:
            hasPrevious = true;
            // A page button is written twice with the same area: as a select in its place among
            // the buttons, and as the prev element of the menu.
            WriteVcdLine(out, 3, u"<select ref=\"selection-%03d\" x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" />", previous,
                         x1, y1, x2, y2);
            WriteVcdLine(out, 3, u"<prev ref=\"selection-%03d\" x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" />", previous,
                         x1, y1, x2, y2);
            break;
        case kNextMenu:
            hasNext = true;
            WriteVcdLine(out, 3, u"<select ref=\"selection-%03d\" x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" />", next, x1,
                         y1, x2, y2);
            WriteVcdLine(out, 3, u"<next ref=\"selection-%03d\" x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" />", next, x1,
                         y1, x2, y2);
            break;
        default:
            // `out` keeps the lines written up to here, so after FALSE its text is an unfinished
            // document that must not go to the tool.
            PRINTF("ERROR !! Button Type=%d", button.m_Type);
            return FALSE;
        }
    }
    // A menu without a page button still gets its prev and next, with an area of zeros, so the
    // links between the menus stay complete.
    if (!hasPrevious)
        WriteVcdLine(out, 3, u"<prev ref=\"selection-%03d\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"0\" />", previous);
    if (!hasNext)
        WriteVcdLine(out, 3, u"<next ref=\"selection-%03d\" x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" />", next, 0, 0, 0,
                     0);
    WriteVcdLine(out, 2, u"</selection>");
    return TRUE;
}

} // namespace

// Formats into a fixed buffer and appends the result. Paths and labels must come in as arguments
// and not as part of `format`, where a percent sign in a file name would be read as a conversion.
void WriteVcdLine(std::u16string& out, int level, const WCHAR* format, ...)
{
    WCHAR text[kLineUnits + 1] = {};
    va_list args;
    va_start(args, format);
    // When the text fills the limit, _vsnwprintf writes no terminator; the spare unit and the zero
    // stored after the call end the string in that case too.
    _vsnwprintf(text, kLineUnits, format, args);
    va_end(args);
    text[kLineUnits] = 0;
    out.append(static_cast<size_t>(level), u'\t');
    out += text;
    out += u"\r\n";
}

void CreateVcdXml_Head(const DiskRec& disk, std::u16string& out, std::u16string_view image)
{
    const SettingRec& setting = disk.m_Setting;
    // Any format other than kOutVcd is written as SVCD, with version 1.0 and the four options
    // below.
    const bool vcd = setting.m_OutFormat == kOutVcd;
    WriteVcdLine(out, 0, u"<videocd class=\"%ls\" version=\"%ls\">", vcd ? u"vcd" : u"svcd", vcd ? u"2.0" : u"1.0");
    // The escaped copy is a temporary that lives until the end of this statement, so its c_str()
    // is valid during the call.
    WriteVcdLine(out, 1, u"<output format=\"cue\">%ls</output>",
                 escaped(image.empty() ? FieldText(setting.m_ImageFile) : image).c_str());
    if (!vcd) {
        WriteVcdLine(out, 1, u"<option name=\"update scan offsets\" value=\"true\"/>");
        WriteVcdLine(out, 1, u"<option name=\"svcd vcd30 mpegav\" value=\"false\"/>");
        WriteVcdLine(out, 1, u"<option name=\"svcd vcd30 entrysvd\" value=\"false\"/>");
        WriteVcdLine(out, 1, u"<option name=\"svcd vcd30 tracksvd\" value=\"false\"/>");
    }
    WriteVcdLine(out, 1, u"<info>");
    WriteVcdLine(out, 2, u"<album-id>CORVELLAN</album-id>");
    WriteVcdLine(out, 2, u"<volume-count>1</volume-count>");
    WriteVcdLine(out, 2, u"<volume-number>1</volume-number>");
    WriteVcdLine(out, 2, u"<restriction>0</restriction>");
    WriteVcdLine(out, 1, u"</info>");
    WriteVcdLine(out, 1, u"<pvd>");
    WriteVcdLine(out, 2, u"<volume-id>PICTREVCD</volume-id>");
    WriteVcdLine(out, 2, u"<system-id>CD-RTOS CD-BRIDGE</system-id>");
    WriteVcdLine(out, 2, u"<application-id>PICTRELLE.APP;1</application-id>");
    WriteVcdLine(out, 2, u"<preparer-id>CORVELLAN</preparer-id>");
    WriteVcdLine(out, 2, u"<publisher-id>CORVELLAN</publisher-id>");
    WriteVcdLine(out, 1, u"</pvd>");
}

void CreateVcdXml_MenuItems(const DiskRec& disk, std::u16string& out)
{
    // HasMenus guards the two pointers followed below; without menus the document gets no menu
    // items at all.
    if (!HasMenus(disk))
        return;
    WriteVcdLine(out, 1, u"<sequence-items>");
    for (UINT k = 1; k <= disk.m_Menus->m_Menus->m_Count; ++k) {
        WCHAR stream[MAX_PATH];
        // The menu number k counts from 1 and names both the stream file and the id, which
        // writeSelection refers to as its play-item.
        GetMenuFileName(stream, k);
        WriteVcdLine(out, 2, u"<sequence-item src=\"%ls\" id=\"menu-%03d\"/>", escaped(stream).c_str(),
                     static_cast<int>(k));
    }
    WriteVcdLine(out, 1, u"</sequence-items>");
}

void CreateVcdXml_MovieItems(const DiskRec& disk, std::u16string& out)
{
    WriteVcdLine(out, 1, u"<sequence-items>>");
    // Album k, from 1, becomes movie-00k, the id that the playlists name; the array itself counts
    // from 0, hence k - 1.
    for (UINT k = 1; k <= disk.m_Slides.m_Count; ++k)
        WriteVcdLine(out, 2, u"<sequence-item src=\"%ls\" id=\"movie-%03d\"/>",
                     escaped(FieldText(disk.m_Slides.m_Items[k - 1]->m_OutPut)).c_str(), static_cast<int>(k));
    WriteVcdLine(out, 1, u"</sequence-items>");
}

// Writes the playback control part in one of two shapes. With menus there is a selection for each
// menu, a playlist for each album and playlist-all for the whole disc. Without menus the album
// playlists are chained to each other, and m_NoLoop decides what follows the last one.
BOOL CreateMenuButton(const DiskRec& disk, std::u16string& out)
{
    const int albums = static_cast<int>(disk.m_Slides.m_Count);
    WriteVcdLine(out, 1, u"<pbc>");
    if (HasMenus(disk)) {
        const MenuList& menus = *disk.m_Menus->m_Menus;
        const int count = static_cast<int>(menus.m_Count);
        // Starts at 1, so an album that no menu button plays returns to the first menu.
        std::vector<int> returns(static_cast<size_t>(albums), 1);
        // The selections must be written before the playlists: writeSelection fills `returns`,
        // which the playlists below read.
        for (int i = 0; i < count; ++i)
            if (!writeSelection(*menus.m_Items[i], i, count, returns, out))
                return FALSE;
        for (int k = 1; k <= albums; ++k) {
            WriteVcdLine(out, 2, u"<playlist id=\"playlist-%03d\">", k);
            // The albums form a ring: with three of them, the first has previous 3 and the last
            // has next 1.
            WriteVcdLine(out, 3, u"<prev ref=\"playlist-%03d\"/>", k == 1 ? albums : k - 1);
            WriteVcdLine(out, 3, u"<next ref=\"playlist-%03d\"/>", k == albums ? 1 : k + 1);
            WriteVcdLine(out, 3, u"<return ref=\"selection-%03d\"/>", returns[static_cast<size_t>(k - 1)]);
            writePlaylistTail(out, k);
            WriteVcdLine(out, 2, u"</playlist>");
        }
        WriteVcdLine(out, 2, u"<playlist id=\"playlist-all\">");
        WriteVcdLine(out, 3, u"<prev ref=\"selection-001\"/>");
        WriteVcdLine(out, 3, u"<next ref=\"selection-001\"/>");
        WriteVcdLine(out, 3, u"<return ref=\"selection-001\"/>");
        // Passing 0 writes the timing lines without a play-item; the loop below then lists every
        // movie in album order.
        writePlaylistTail(out, 0);
        for (int k = 1; k <= albums; ++k)
            WriteVcdLine(out, 3, u"<play-item ref=\"movie-%03d\"/>", k);
        WriteVcdLine(out, 2, u"</playlist>");
    } else {
        const bool noLoop = disk.m_Setting.m_NoLoop != 0;
        for (int k = 1; k <= albums; ++k) {
            WriteVcdLine(out, 2, u"<playlist id=\"playlist-%03d\">", k);
            WriteVcdLine(out, 3, u"<prev ref=\"playlist-%03d\"/>", k == 1 ? albums : k - 1);
            // The last album leads to the end list when looping is off, else back to the first.
            // With one album and looping on, the playlist follows itself.
            if (k < albums)
                WriteVcdLine(out, 3, u"<next ref=\"playlist-%03d\"/>", k + 1);
            else if (noLoop)
                WriteVcdLine(out, 3, u"<next ref=\"endlist\"/>");
            else
                WriteVcdLine(out, 3, u"<next ref=\"playlist-001\"/>");
            WriteVcdLine(out, 3, u"<return ref=\"playlist-001\"/>");
            writePlaylistTail(out, k);
            WriteVcdLine(out, 2, u"</playlist>");
        }
        // Defines the target that the last playlist's next element refers to; both depend on the
        // same flag.
        if (noLoop)
            WriteVcdLine(out, 2, u"<endlist id=\"endlist\" rejected=\"true\"/>");
    }
    WriteVcdLine(out, 1, u"</pbc>");
    return TRUE;
}

// Appends to `out` without clearing it, so the caller passes an empty string. The pieces must come
// in this order: the head opens the videocd element that the last line closes.
BOOL CreateVcdXml(const DiskRec& disk, std::u16string& out, std::u16string_view image)
{
    CreateVcdXml_Head(disk, out, image);
    CreateVcdXml_MenuItems(disk, out);
    CreateVcdXml_MovieItems(disk, out);
    if (!CreateMenuButton(disk, out)) {
        PRINTF_FAILED_ON("CreateMenuButton()");
        return FALSE;
    }
    WriteVcdLine(out, 0, u"</videocd>");
    return TRUE;
}

// Needs a mapped block: g_pShareBuffer is not checked here but by PictrelleVcdImager. Besides a
// tool that did not start, a document too large for the block also gives -1.
int RunVcdImager(const std::u16string& document, std::u16string_view volume)
{
    // The terminator counts too. The input area is 0x1FE040 - 64 = 2088960 bytes, which holds
    // 1044479 two-byte characters and the terminator.
    if ((document.size() + 1) * sizeof(WCHAR) > kShareDataBytes) {
        PRINTF("The vcd imager xml (%u characters) does not fit the shared memory",
               static_cast<unsigned>(document.size()));
        return -1;
    }
    std::memcpy(g_pShareBuffer + kShareDataOffset, document.c_str(), (document.size() + 1) * sizeof(WCHAR));
    // The tool learns the block's name and the two offsets from this command line. The blank at
    // the end separates it from the label option that may follow.
    std::u16string command =
        FormatW(u"\"%ls/vcdximager.exe\" -v %u -W %d -P %d -u %d -x \"%ls\" -1 %d -2 %d ", g_AppPath, kVcdImagerVersion,
                MainWindowNumber(), static_cast<int>(CM_SET_PROGRESS), static_cast<int>(CM_TOOL_LOG), ShareBufferName(),
                static_cast<int>(kShareDataOffset), static_cast<int>(kToolLogOffset));
    if (!volume.empty()) {
        // A quote would end the label's argument early.
        std::u16string label(volume);
        std::replace(label.begin(), label.end(), u'"', u'\'');
        command += u"-l \"" + label + u"\" ";
    }
    const ToolRun run = RunAuthoringTool(command);
    if (!run.m_Started) {
        PRINTF("FAILED(%d) to CreateProcess:%ls !!!", static_cast<int>(run.m_StartError), command.c_str());
        return -1;
    }
    // A failed run leaves the whole document in the log, so that the input can be compared with
    // the tool's complaint.
    if (run.m_ExitCode != 0)
        PRINTF("%s", (ToUtf8(document) + "\r\n").c_str());
    return run.m_ExitCode;
}

// Runs the image step from start to end. The cue and bin are made under the authoring folder
// first; the swap is reached after an exit code of 0 and a passed check, so a failure before it
// leaves the earlier image alone.
BOOL PictrelleVcdImager()
{
    // InitDvdauthorShareMemory must have mapped the block before this step.
    if (!g_Project.m_Disk || !g_pShareBuffer)
        return FALSE;
    PRINTF("Begin to create vcd imager xml ...");
    const SettingRec& setting = g_Project.m_Disk->m_Setting;
    const std::u16string base(FieldText(setting.m_ImageFile));
    const AuthoringFolder authoring(path::Folder(base));
    if (authoring.path().empty())
        return MadeAsAsked(authoring.error()) ? TRUE : FALSE;
    // Named as the image is: the cue names its bin without a folder, so it names it rightly once moved.
    const std::u16string authored = path::Join(authoring.path(), path::FileName(base));
    std::u16string document;
    if (!CreateVcdXml(*g_Project.m_Disk, document, authored))
        return FALSE;
    PRINTF("Success create vcd imager xml .");
    if (RunVcdImager(document, FieldText(setting.m_Volume)) != 0)
        return FALSE;
    // vcdxbuild's exit code alone does not show that the cue and bin were written.
    return MadeAsAsked(CheckVideoCdImage(authored, base)) && MadeAsAsked(SwapInVideoCdImage(authored, base)) ? TRUE
                                                                                                             : FALSE;
}
