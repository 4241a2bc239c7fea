// SaveDiskToXmlFile: one element per line, tab-indented, CR LF, UTF-16LE with a byte-order mark.
//
// Every text is escaped (XmlEscape.h) and written whole; numbers are formatted in the C locale. The file is
// built in memory, written to "<path>.saving" beside the target and renamed over it only when every byte is
// on disk, so a failed save never costs the previous file.
#include <engine/project/ProjectFile.h>

#include <engine/project/OutputKinds.h>
#include <engine/project/Timeline.h>
#include <engine/project/XmlEscape.h>
#include <engine/records/ProjectRecordOps.h>
#include <outside/kxlog/KxLog.h>
#include <platform/win32/Errors.h>
#include <platform/win32/Files.h>
#include <platform/win32/Format.h>
#include <platform/win32/Handles.h>
#include <platform/win32/Path.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Escaped text of a W[n] field.
template<size_t N>
std::u16string esc(const WCHAR (&field)[N])
{
    // Binding by array reference means only a real fixed-size field compiles here; a pointer,
    // whose length would be unknown, is rejected.
    return EscapeXmlText(FieldText(field));
}

// "%d[%4.4hs]": the number, then its four letters (escaped: a FourCC read from a file may hold any byte).
std::u16string fourCC(UINT value)
{
    // The lowest byte is the first letter, and the final 0 ends the string: 0x34363248 gives 48 32
    // 36 34, so the result reads "875967048[H264]".
    const char letters[5] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                             static_cast<char>((value >> 16) & 0xFF), static_cast<char>((value >> 24) & 0xFF), 0};
    // The cut to four letters comes before the escape, because an escaped letter can take more
    // than one character and a cut after it could split it. A zero byte ends the letters early and
    // the width pads with spaces on the left, so value 0 still yields four characters between the
    // brackets.
    const std::u16string text = EscapeXmlText(FormatW(u"%4.4hs", letters));
    // The cast makes the decimal signed: a value with its top bit set prints as a negative number
    // with the same bits.
    return FormatW(u"%d[%ls]", static_cast<int>(value), text.c_str());
}

// Two signed 64-bit little-endian halves of a SYSTEMTIME.
struct TimeHalves {
    // Year, month, day of week and day, 16 bits each from the lowest up.
    INT64 first;
    // Hour, minute, second and milliseconds in the same layout: 10:30:00.000 is 10 + 30 * 65536 =
    // 1966090.
    INT64 last;
};

TimeHalves halvesOf(const SYSTEMTIME& time)
{
    // The bytes are copied rather than read through a cast pointer, since SYSTEMTIME is only
    // aligned for 16-bit words. The assertion stops the build if the two sizes ever differ, which
    // would make the copy overrun or leave part of the halves unset.
    TimeHalves halves;
    static_assert(sizeof(halves) == sizeof(time));
    std::memcpy(&halves, &time, sizeof(time));
    return halves;
}

// Gives %f the double it reads. Widening a float is exact, so any rounding in the file comes from
// the six decimals of %f alone.
double d(FLOAT value)
{
    return static_cast<double>(value);
}

// Walks the record tree in document order, each method appending its own element to m_text, so the
// order of calls is the order in the file. Methods with a level parameter serve elements that
// occur at several depths; the others have their depth fixed and rely on their callers opening the
// parent one level above. List items are dereferenced unchecked, so a list must not hold null
// entries.
class ProjectWriter {
public:
    // Moves the text out instead of copying it, so it is called once, after disk(); the writer's
    // own text can't be relied on afterwards.
    std::u16string take() { return std::move(m_text); }

    // `text` goes in as it is, so callers escape field values before formatting them. The level
    // must not be negative: the cast to size_t would turn it into a huge tab count.
    void line(int level, const std::u16string& text)
    {
        m_text.append(static_cast<size_t>(level), u'\t');
        m_text += text;
        m_text += u"\r\n";
    }

    // Entry point, meant for one call per writer: a second call would append another byte-order
    // mark and another root element behind the first.
    void disk(DiskRec& disk, std::u16string_view file_path)
    {
        // The mark has to be the very first unit of the file, so it is appended directly, ahead of
        // the first line(). In little-endian order it lands on disk as the bytes FF FE.
        m_text += u'\xFEFF';
        const std::u16string folder = EscapeXmlText(path::Folder(file_path));
        // The temporaries made by esc() live until the end of the full expression, so their
        // c_str() pointers stay valid while FormatW runs. Storing such a pointer in a variable
        // first would leave it dangling; the same holds for the calls below.
        line(0, FormatW(u"<PHOTOVIDEO vision=\"%d\" Path=\"%ls\" Name=\"%ls\">", 3, folder.c_str(),
                        esc(disk.m_Setting.m_Name).c_str()));
        setting(disk.m_Setting);
        menus(disk.m_Menus);
        line(1, u"<Slides>");
        if (disk.m_Slides.m_Count == 0)
            line(2, u"<!-- No defined Slide -->");
        for (UINT i = 0; i < disk.m_Slides.m_Count; ++i)
            slide(*disk.m_Slides.m_Items[i]);
        line(1, u"</Slides>");
        line(0, u"</PHOTOVIDEO>");
    }

private:
    void setting(const SettingRec& s)
    {
        line(1, u"<Setting>");
        line(2, FormatW(u"<ProjectPath>%ls</ProjectPath>", esc(s.m_ProjectPath).c_str()));
        // The number comes with its name from OutFormatName in brackets, the same
        // number-then-readable-form pattern as fourCC().
        line(2, FormatW(u"<OutFormat>%d[%ls]</OutFormat>", s.m_OutFormat, OutFormatName(s.m_OutFormat)));
        line(2, FormatW(u"<OutPath>%ls</OutPath>", esc(s.m_OutPath).c_str()));
        line(2, FormatW(u"<CreateImage>%d</CreateImage>", s.m_CreateImage));
        line(2, FormatW(u"<BurnToDisk>%d</BurnToDisk>", s.m_BurnToDisk));
        line(2, FormatW(u"<Burn>%d</Burn>", s.m_Burn));
        line(2, FormatW(u"<Burner>%d</Burner>", s.m_Burner));
        line(2, FormatW(u"<Volume>%ls</Volume>", esc(s.m_Volume).c_str()));
        line(2, FormatW(u"<Language>%ls</Language>", esc(s.m_Language).c_str()));
        line(2, FormatW(u"<ImageFile>%ls</ImageFile>", esc(s.m_ImageFile).c_str()));
        line(2, FormatW(u"<DefaultFormat>%d</DefaultFormat>", s.m_DefaultFormat));
        line(2, FormatW(u"<DefaultNorm>%d</DefaultNorm>", s.m_DefaultNorm));
        line(2, FormatW(u"<DefaultAspect>%d</DefaultAspect>", s.m_DefaultAspect));
        line(2, FormatW(u"<DefaultAudioSamples>%d</DefaultAudioSamples>", s.m_DefaultAudioSamples));
        line(2, FormatW(u"<NoMenu>%d</NoMenu>", s.m_NoMenu));
        line(2, FormatW(u"<NoLoop>%d</NoLoop>", s.m_NoLoop));
        line(2, FormatW(u"<Progressive>%d</Progressive>", s.m_Progressive));
        line(2, FormatW(u"<DeviceMode>%d</DeviceMode>", s.m_DeviceMode));
        line(2, FormatW(u"<SaveToDevice>%d</SaveToDevice>", s.m_SaveToDevice));
        // FourCC, Quality and IsCBR occur under both MovieVideo and MovieAudio and are told apart
        // only by their parent, so each must stay inside its own group.
        line(2, u"<MovieVideo>");
        line(3, FormatW(u"<FourCC>%ls</FourCC>", fourCC(s.m_VideoFourCC).c_str()));
        line(3, FormatW(u"<Width>%d</Width>", s.m_Width));
        line(3, FormatW(u"<Height>%d</Height>", s.m_Height));
        line(3, FormatW(u"<FrameRateA>%d</FrameRateA>", s.m_FrameRateA));
        line(3, FormatW(u"<FrameRateB>%d</FrameRateB>", s.m_FrameRateB));
        line(3, FormatW(u"<Quality>%d</Quality>", s.m_Quality));
        line(3, FormatW(u"<IsCBR>%d</IsCBR>", s.m_IsCBR));
        line(2, u"</MovieVideo>");
        line(2, u"<MovieAudio>");
        line(3, FormatW(u"<FourCC>%ls</FourCC>", fourCC(s.m_AudioFourCC).c_str()));
        line(3, FormatW(u"<Fidelity>%d</Fidelity>", s.m_Fidelity));
        line(3, FormatW(u"<Quality>%d</Quality>", s.m_AudioQuality));
        line(3, FormatW(u"<IsCBR>%d</IsCBR>", s.m_AudioIsCBR));
        line(2, u"</MovieAudio>");
        line(2, FormatW(u"<RandTranstion>%d</RandTranstion>", s.m_RandTranstion));
        line(2, FormatW(u"<RandMotion>%d</RandMotion>", s.m_RandMotion));
        line(2, FormatW(u"<FileCounter>%d</FileCounter>", s.m_FileCounter));
        line(2, FormatW(u"<PlayMode>%d</PlayMode>", s.m_PlayMode));
        line(1, u"</Setting>");
    }

    // Shared by the menus as a whole (level 2) and by each slide (level 3), which is why the depth
    // is passed in.
    void option(int level, const OptionRec& option)
    {
        line(level, u"<Option>");
        line(level + 1, FormatW(u"<CutAudio>%d</CutAudio>", option.m_CutAudio));
        line(level + 1, FormatW(u"<LoopAudio>%d</LoopAudio>", option.m_LoopAudio));
        line(level, u"</Option>");
    }

    // Tells two cases apart: with no record there is no Menus element at all, only a comment,
    // while a record without any menu still writes Menus with its Option and puts the comment
    // inside.
    void menus(MenusRec* menus)
    {
        if (!menus) {
            line(1, u"<!-- No Menus -->");
            return;
        }
        line(1, u"<Menus>");
        option(2, menus->m_Option);
        if (!menus->m_Menus || menus->m_Menus->m_Count == 0)
            line(2, u"<!-- No Menu -->");
        // The pointer is tested again in the condition because the loop is also reached after the
        // comment above; a null list ends it before m_Count is read.
        for (UINT i = 0; menus->m_Menus && i < menus->m_Menus->m_Count; ++i)
            menu(*menus->m_Menus->m_Items[i]);
        line(1, u"</Menus>");
    }

    // Menu and Slide both open at level 2, as body() needs: it writes its MPEG element at a fixed
    // level 3.
    void menu(MenuRec& menu)
    {
        line(2, FormatW(u"<Menu Name=\"%ls\" Loop=\"%d\">", esc(menu.m_Name).c_str(), menu.m_Loop));
        line(3, FormatW(u"<Template>%ls</Template>", esc(menu.m_Template).c_str()));
        body(menu.m_Body);
        if (menu.m_Buttons.m_Count == 0)
            line(2, u"<!-- No Button -->");
        for (UINT i = 0; i < menu.m_Buttons.m_Count; ++i) {
            const ButtonRec& button = *menu.m_Buttons.m_Items[i];
            line(3, FormatW(u"<Button X1=\"%f\" Y1=\"%f\" X2=\"%f\" Y2=\"%f\">", d(button.m_X1), d(button.m_Y1),
                            d(button.m_X2), d(button.m_Y2)));
            // The attribute holds the button's ID and the element's content its type.
            line(4, FormatW(u"<Type ID=\"%d\">%d</Type>", button.m_ID, button.m_Type));
            line(3, u"</Button>");
        }
        line(2, u"</Menu>");
    }

    // The Sample attribute is filled from m_Thumbnail; the attribute name and the field name
    // differ.
    void slide(SlideRec& slide)
    {
        line(2, FormatW(u"<Slide Name=\"%ls\" OutPut=\"%ls\" Sample=\"%ls\">", esc(slide.m_Name).c_str(),
                        esc(slide.m_OutPut).c_str(), esc(slide.m_Thumbnail).c_str()));
        option(3, slide.m_Option);
        body(slide.m_Body);
        line(2, u"</Slide>");
    }

    // Writes the part that menus and slides have in common: the video with its grounds, media and
    // frames, then the audio, then the texts that belong to the whole body rather than to one
    // medium.
    void body(MpegRec& body)
    {
        line(3, u"<MPEG>");
        line(4, u"<Video>");
        VideoRec& video = body.m_Video;
        // Grounds and frames are optional lists held by pointer, and only a null one gets a
        // comment; a list that exists but is empty writes nothing. The media list is part of the
        // record, so its count alone decides.
        if (!video.m_Grounds)
            line(5, u"<!-- No Ground -->");
        for (UINT i = 0; video.m_Grounds && i < video.m_Grounds->m_Count; ++i)
            ground(*video.m_Grounds->m_Items[i]);
        if (video.m_Media.m_Count == 0)
            line(5, u"<!-- No Media -->");
        for (UINT i = 0; i < video.m_Media.m_Count; ++i)
            media(*video.m_Media.m_Items[i]);
        if (!video.m_Frames)
            line(5, u"<!-- No Frame -->");
        for (UINT i = 0; video.m_Frames && i < video.m_Frames->m_Count; ++i)
            frame(*video.m_Frames->m_Items[i]);
        line(4, u"</Video>");
        // The audio record must both exist and have a time above 0 from TimeAudio. Otherwise it is
        // left out whole, its volume, tracks and effects included, and the file says there is no
        // audio. The null test has to come first because TimeAudio gets the dereferenced record.
        if (body.m_Audio && TimeAudio(*body.m_Audio) > 0)
            audio(*body.m_Audio);
        else
            line(4, u"<!-- No Audio -->");
        texts(4, body.m_Texts);
        line(3, u"</MPEG>");
    }

    // Each colour is written twice, as unsigned decimal and as hex of the same bits, so it fills
    // two arguments: 0xFF0000FF becomes "4278190335[0xff0000ff]". Adding a colour to the format
    // means adding both.
    void color(int level, const ColorRec& c)
    {
        line(level, FormatW(u"<Color Color1=\"%u[0x%x]\" Color2=\"%u[0x%x]\" Color3=\"%u[0x%x]\">%d</Color>",
                            c.m_Color1, c.m_Color1, c.m_Color2, c.m_Color2, c.m_Color3, c.m_Color3, c.m_Style));
    }

    // `name` goes unescaped into the opening and the closing tag, so it must be a valid element
    // name; the callers pass literals.
    void rect(int level, const char16_t* name, const RectRec& r)
    {
        line(level, FormatW(u"<%ls X=\"%f\" Y=\"%f\" Width=\"%f\" Height=\"%f\"></%ls>", name, d(r.m_X), d(r.m_Y),
                            d(r.m_Width), d(r.m_Height), name));
    }

    // Has the same four numbers as rect(), but carries the mode as its content.
    void stretch(int level, const StretchRec& s)
    {
        line(level, FormatW(u"<Stretch X=\"%f\" Y=\"%f\" Width=\"%f\" Height=\"%f\">%d</Stretch>", d(s.m_X), d(s.m_Y),
                            d(s.m_Width), d(s.m_Height), s.m_Mode));
    }

    void ground(const GroundRec& g)
    {
        line(5, u"<Ground>");
        line(6, FormatW(u"<Start>%I64d</Start>", g.m_Start));
        line(6, FormatW(u"<Type>%d</Type>", g.m_Type));
        line(6, FormatW(u"<Width>%d</Width>", g.m_Width));
        line(6, FormatW(u"<Height>%d</Height>", g.m_Height));
        // Only the mode of a ground's stretch is written, as plain content, without the position
        // and size that stretch() adds for media and frames.
        line(6, FormatW(u"<Stretch>%d</Stretch>", g.m_Stretch.m_Mode));
        line(6, FormatW(u"<File>%ls</File>", esc(g.m_File).c_str()));
        color(6, g.m_Color);
        line(5, u"</Ground>");
    }

    // What is written depends on m_Type: it selects how m_Parameter is read and whether stretch,
    // motion and filters appear. Music, transition and texts are handled for every type.
    void media(const MediaRec& m)
    {
        const TimeHalves exif = halvesOf(m.m_ExifTime);
        const TimeHalves modify = halvesOf(m.m_ModifyTime);
        // Each time is stored as its two raw halves. ExifTime separates them with a bare comma,
        // ModifyTime with a comma and a space.
        line(5, FormatW(u"<Media Length=\"%I64d\" Caption=\"%ls\" ExifTime=\"%I64d,%I64d\" "
                        u"ModifyTime=\"%I64d, %I64d\">",
                        m.m_Length, esc(m.m_Caption).c_str(), exif.first, exif.last, modify.first, modify.last));
        line(6, FormatW(u"<Type>%d</Type>", m.m_Type));
        // TempFile holds the medium's own m_File; the parameter records written further down have
        // file names of their own, OldFile for a picture and File for a video.
        line(6, FormatW(u"<TempFile>%ls</TempFile>", esc(m.m_File).c_str()));
        line(6, FormatW(u"<Width>%d</Width>", m.m_Width));
        line(6, FormatW(u"<Height>%d</Height>", m.m_Height));
        if (m.m_FrameInfo)
            frameInfo(*m.m_FrameInfo);
        else
            line(6, u"<!--No Frame information -->");
        if (m.m_Parameter) {
            // m_Type is the only thing that tells which record m_Parameter points to, so the two
            // must be changed together; a mismatch would read one record as another. The last
            // branch is a range and needs every type from kMediaColor to kMediaGradient3 to carry
            // a ColorRec. For any other type the parameter is not written.
            if (m.m_Type == kMediaPicture)
                pictureParameter(*static_cast<const PictureParameterRec*>(m.m_Parameter));
            else if (m.m_Type == kMediaVideo)
                videoParameter(*static_cast<const VideoParameterRec*>(m.m_Parameter));
            else if (m.m_Type >= kMediaColor && m.m_Type <= kMediaGradient3)
                color(6, *static_cast<const ColorRec*>(m.m_Parameter));
        }
        if (m.m_Music)
            music(*m.m_Music);
        else
            line(6, u"<!--No Music-->");
        // Other types, the colour ones among them, get no Stretch, Motion or Filter element and no
        // comment in their place.
        if (m.m_Type == kMediaPicture || m.m_Type == kMediaVideo) {
            stretch(6, m.m_Stretch);
            line(6, FormatW(u"<Motion ID=\"%d\" ></Motion>", m.m_Motion));
            if (!m.m_Filters)
                line(6, u"<!-- No Filter -->");
            for (UINT i = 0; m.m_Filters && i < m.m_Filters->m_Count; ++i)
                filter(*m.m_Filters->m_Items[i]);
        }
        // Both conditions count for the SubID: with the flag set, 1 is written as 0 but 3 stays 3,
        // and with the flag clear a 1 stays 1.
        const TransitionRec& t = m.m_Transition;
        // The fade the check gave in place of a 0 is the check's again at the next read: the file keeps its 0.
        const int sub_id = t.m_DefaultFadeSubID && t.m_SubID == 1 ? 0 : t.m_SubID;
        line(6, FormatW(u"<Transition ID=\"%d\" SubID=\"%d\" Time=\"%I64d\">", t.m_ID, sub_id, t.m_Time));
        line(7, FormatW(u"<Tile>%d</Tile>", t.m_Tile));
        line(7, FormatW(u"<Rotation>%d</Rotation>", t.m_Rotation));
        line(6, u"</Transition>");
        texts(6, m.m_Texts);
        line(5, u"</Media>");
    }

    // Width and Height here come from the picture's parameter record and are separate from the
    // medium's own pair, which media() writes one level higher.
    void pictureParameter(const PictureParameterRec& p)
    {
        line(6, u"<PictureParameter>");
        line(7, FormatW(u"<OldFile>%ls</OldFile>", esc(p.m_OldFile).c_str()));
        line(7, FormatW(u"<IndexFrame>%d</IndexFrame>", p.m_IndexFrame));
        line(7, FormatW(u"<Rotation>%d</Rotation>", p.m_Rotation));
        line(7, FormatW(u"<Width>%d</Width>", p.m_Width));
        line(7, FormatW(u"<Height>%d</Height>", p.m_Height));
        rect(7, u"Cut", p.m_Cut);
        line(6, u"</PictureParameter>");
    }

    void videoParameter(const VideoParameterRec& v)
    {
        line(6, u"<VideoParameter>");
        line(7, FormatW(u"<File>%ls</File>", esc(v.m_File).c_str()));
        line(7, FormatW(u"<Length>%I64d</Length>", v.m_Length));
        // The casts give %u an argument of exactly the size it reads, whatever the type of the
        // field.
        line(7, FormatW(u"<SourceWidth>%u</SourceWidth>", static_cast<UINT>(v.m_SourceWidth)));
        line(7, FormatW(u"<SourceHeight>%u</SourceHeight>", static_cast<UINT>(v.m_SourceHeight)));
        line(7, FormatW(u"<OverLap>%ls</OverLap>", esc(v.m_Overlap).c_str()));
        line(7, FormatW(u"<MediaTime Start=\"%I64d\" Stop=\"%I64d\"></MediaTime>", v.m_MediaStart, v.m_MediaStop));
        // The audio record of a video is optional. Its effects go through effects() like those of
        // tracks and music, one level deeper because they sit inside VideoAudio.
        if (v.m_Audio) {
            line(7, u"<VideoAudio>");
            line(8, FormatW(u"<Use>%d</Use>", v.m_Audio->m_Use));
            line(8, FormatW(u"<Length>%I64d</Length>", v.m_Audio->m_Length));
            line(8, FormatW(u"<Volume>%d</Volume>", v.m_Audio->m_Volume));
            effects(8, v.m_Audio->m_Effects);
            line(7, u"</VideoAudio>");
        } else {
            line(7, u"<!--No Audio-->");
        }
        line(6, u"</VideoParameter>");
    }

    // Always writes four parameters, with the index as part of the element name: for i = 2 and a
    // value of 7 the line is <Param2>7</Param2>.
    void filter(const FilterRec& f)
    {
        line(6, FormatW(u"<Filter ID=\"%d\">", f.m_ID));
        for (int i = 0; i < 4; ++i)
            line(7, FormatW(u"<Param%d>%d</Param%d>", i, f.m_Param[i], i));
        line(6, u"</Filter>");
    }

    // Used for media and for frames, whose children both sit at level 6. Texts and clip arts are
    // optional lists; null and empty give the same comment.
    void frameInfo(const FrameInfoRec& info)
    {
        line(6, u"<FrameInfo>");
        line(7, FormatW(u"<MaskPath>%ls</MaskPath>", esc(info.m_MaskPath).c_str()));
        rect(7, u"MaskRect", info.m_MaskRect);
        line(7, FormatW(u"<FramePath>%ls</FramePath>", esc(info.m_FramePath).c_str()));
        rect(7, u"FrameRect", info.m_FrameRect);
        if (!info.m_Texts || info.m_Texts->m_Count == 0)
            line(7, u"<!--No Text-->");
        for (UINT i = 0; info.m_Texts && i < info.m_Texts->m_Count; ++i)
            pictureText(*info.m_Texts->m_Items[i]);
        if (!info.m_Clips || info.m_Clips->m_Count == 0)
            line(7, u"<!-- No Clip Art -->");
        for (UINT i = 0; info.m_Clips && i < info.m_Clips->m_Count; ++i)
            clipArt(*info.m_Clips->m_Items[i]);
        line(6, u"</FrameInfo>");
    }

    void pictureText(const PictureTextRec& p)
    {
        line(7, u"<PictureText>");
        line(8, FormatW(u"<Caption>%ls</Caption>", esc(p.m_Caption).c_str()));
        line(8, FormatW(u"<Alignment>%d</Alignment>", p.m_Alignment));
        line(8, FormatW(u"<LineAlignment>%d</LineAlignment>", p.m_LineAlignment));
        rect(8, u"Rect", p.m_Rect);
        rect(8, u"RectEx", p.m_RectEx);
        font(8, p.m_Font);
        line(8, FormatW(u"<IsShadow>%d</IsShadow>", p.m_IsShadow));
        // The decimal is signed here, unlike in color() and font(): 0xFF000000 is written as
        // "-16777216[0xff000000]". The halation colour below follows the same form.
        line(8, FormatW(u"<ShadowColor>%d[0x%x]</ShadowColor>", static_cast<int>(p.m_ShadowColor), p.m_ShadowColor));
        line(8, FormatW(u"<ShadowOpacity>%d</ShadowOpacity>", p.m_ShadowOpacity));
        line(8, FormatW(u"<ShadowFaintness>%d</ShadowFaintness>", p.m_ShadowFaintness));
        line(8, FormatW(u"<ShadowOffsetX>%d</ShadowOffsetX>", p.m_ShadowOffsetX));
        line(8, FormatW(u"<ShadowOffsetY>%d</ShadowOffsetY>", p.m_ShadowOffsetY));
        line(8, FormatW(u"<IsHalation>%d</IsHalation>", p.m_IsHalation));
        line(8, FormatW(u"<HalationColor>%d[0x%x]</HalationColor>", static_cast<int>(p.m_HalationColor),
                        p.m_HalationColor));
        line(8, FormatW(u"<Halation>%d</Halation>", p.m_Halation));
        line(8, FormatW(u"<TextType>%d</TextType>", p.m_TextType));
        line(8, FormatW(u"<Id>%ls</Id>", esc(p.m_Id).c_str()));
        line(7, u"</PictureText>");
    }

    void clipArt(const ClipArtRec& c)
    {
        line(7, u"<ClipArt>");
        line(8, FormatW(u"<Image>%ls</Image>", esc(c.m_Image).c_str()));
        rect(8, u"Rect", c.m_Rect);
        rect(8, u"RectEx", c.m_RectEx);
        line(8, FormatW(u"<Alpha>%d</Alpha>", c.m_Alpha));
        line(7, u"</ClipArt>");
    }

    void frame(const FrameRec& f)
    {
        line(5, u"<Frame>");
        // The type is a constant, not a field of the record.
        line(6, u"<Type>1</Type>");
        line(6, FormatW(u"<Width>%d</Width>", f.m_Width));
        line(6, FormatW(u"<Height>%d</Height>", f.m_Height));
        stretch(6, f.m_Stretch);
        line(6, FormatW(u"<File>%ls</File>", esc(f.m_File).c_str()));
        line(6, FormatW(u"<Start>%I64d</Start>", f.m_Start));
        line(6, FormatW(u"<Stop>%I64d</Stop>", f.m_Stop));
        // A frame without frame information writes nothing at this place, whereas media() leaves a
        // comment.
        if (f.m_FrameInfo)
            frameInfo(*f.m_FrameInfo);
        line(5, u"</Frame>");
    }

    // Serves the texts of a whole body (level 4) and those of a single medium (level 6). A null
    // list and an empty one look the same in the file.
    void texts(int level, const TextList* list)
    {
        if (!list || list->m_Count == 0) {
            line(level, u"<!-- No Text -->");
            return;
        }
        for (UINT i = 0; i < list->m_Count; ++i)
            text(level, *list->m_Items[i]);
    }

    void text(int level, const TextRec& t)
    {
        line(level, FormatW(u"<Text TrackId=\"%d\">", t.m_TrackId));
        const int inner = level + 1;
        line(inner, FormatW(u"<Start>%I64d</Start>", t.m_Start));
        line(inner, FormatW(u"<Stop>%I64d</Stop>", t.m_Stop));
        line(inner, FormatW(u"<Caption>%ls</Caption>", esc(t.m_Caption).c_str()));
        // For the three effects the content is the kind and the attributes hold its timing;
        // Emphasis has no rotation.
        line(inner, FormatW(u"<Entrance Time=\"%I64d\" Rotation=\"%d\">%d</Entrance>", t.m_EntranceTime,
                            t.m_EntranceRotation, t.m_Entrance));
        line(inner,
             FormatW(u"<Exit Time=\"%I64d\" Rotation=\"%d\">%d</Exit>", t.m_ExitTime, t.m_ExitRotation, t.m_Exit));
        line(inner, FormatW(u"<Emphasis Time=\"%I64d\">%d</Emphasis>", t.m_EmphasisTime, t.m_Emphasis));
        line(inner, FormatW(u"<Alignment>%d</Alignment>", t.m_Alignment));
        line(inner, FormatW(u"<LineAlignment>%d</LineAlignment>", t.m_LineAlignment));
        rect(inner, u"Rect", t.m_Rect);
        font(inner, t.m_Font);
        line(level, u"</Text>");
    }

    void font(int level, const FontRec& f)
    {
        line(level, u"<Font>");
        line(level + 1, FormatW(u"<Name>%ls</Name>", esc(f.m_Name).c_str()));
        line(level + 1, FormatW(u"<Size>%f</Size>", d(f.m_Size)));
        line(level + 1, FormatW(u"<Color>%u[0x%x]</Color>", f.m_Color, f.m_Color));
        // m_Style is signed, so the hex form needs the cast to match %x; the decimal keeps the
        // sign.
        line(level + 1, FormatW(u"<Style>%d[0x%x]</Style>", f.m_Style, static_cast<UINT>(f.m_Style)));
        line(level + 1, FormatW(u"<Color2>%u[0x%x]</Color2>", f.m_Color2, f.m_Color2));
        line(level, u"</Font>");
    }

    // Reached only through the test in body(), so the record has a time above 0. Effects exist on
    // three levels, for the whole audio, for a track and for a piece of music, and only the
    // enclosing element tells them apart.
    void audio(const AudioRec& a)
    {
        line(4, u"<Audio>");
        line(5, FormatW(u"<Volume>%d</Volume>", a.m_Volume));
        for (UINT i = 0; i < a.m_Tracks.m_Count; ++i) {
            const TrackRec& track = *a.m_Tracks.m_Items[i];
            line(5, u"<Track>");
            line(6, FormatW(u"<Volume>%d</Volume>", track.m_Volume));
            if (track.m_Music.m_Count == 0)
                line(5, u"<!-- No Music -->");
            for (UINT k = 0; k < track.m_Music.m_Count; ++k)
                music(*track.m_Music.m_Items[k]);
            effects(6, track.m_Effects);
            line(5, u"</Track>");
        }
        effects(5, a.m_Effects);
        line(4, u"</Audio>");
    }

    // The fixed level 6 fits both callers: music directly under a medium and music inside a track.
    void music(const MusicRec& m)
    {
        line(6, u"<Music>");
        line(7, FormatW(u"<Volume>%d</Volume>", m.m_Volume));
        line(7, FormatW(u"<File>%ls</File>", esc(m.m_File).c_str()));
        line(7, FormatW(u"<Length>%I64d</Length>", m.m_Length));
        line(7, FormatW(u"<Time Start=\"%I64d\" Stop=\"%I64d\"></Time>", m.m_TimeStart, m.m_TimeStop));
        line(7, FormatW(u"<MediaTime Start=\"%I64d\"></MediaTime>", m.m_MediaTimeStart));
        effects(7, m.m_Effects);
        line(6, u"</Music>");
    }

    // Null and empty lists give one comment; otherwise one line per effect at the caller's level,
    // with a volume at each end of its time span.
    void effects(int level, const VolEffectList* list)
    {
        if (!list || list->m_Count == 0) {
            line(level, u"<!-- No Effect -->");
            return;
        }
        for (UINT i = 0; i < list->m_Count; ++i) {
            const VolEffectRec& e = *list->m_Items[i];
            line(level, FormatW(u"<Effect StartVol=\"%d\" StopVol=\"%d\" Start=\"%I64d\" Stop=\"%I64d\"></Effect>",
                                e.m_StartVol, e.m_StopVol, e.m_Start, e.m_Stop));
        }
    }

    // The whole document as UTF-16 units, byte-order mark first; it only grows until take() moves
    // it out.
    std::u16string m_text;
};

// Writes the whole text to `path` through a file beside it; false (logged) when any step failed, with
// GetLastError the code of that step.
bool writeWhole(const std::u16string& text, const std::u16string& path)
{
    // The temporary file lies in the target's folder and so on the same volume, which the final
    // move depends on: without MOVEFILE_COPY_ALLOWED it can't cross volumes.
    const std::u16string temporary = path + u".saving";
    // Whatever holds the name already (a save cut short, or a link planted to get another file overwritten) is
    // removed, never written through; the file is then made new, so a link planted again in between makes the
    // save fail instead of being followed.
    DeleteFileW(temporary.c_str());
    // Other processes may read the file while it is open but not write, rename or delete it.
    // CREATE_NEW fails when the name still exists, which also covers a deletion above that did not
    // succeed.
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                              FILE_FLAG_SEQUENTIAL_SCAN | FILE_ATTRIBUTE_NORMAL, nullptr);
    // Returns without deleting anything: no file was made here, so one under that name belongs to
    // somebody else.
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        PRINTF("Faild(%d) to CreateFile", static_cast<int>(error));
        SetLastError(error);
        return false;
    }
    // UTF-16LE on disk; char16_t is little-endian on every machine we build for.
    const auto* bytes = reinterpret_cast<const BYTE*>(text.data());
    // Counted in bytes, two per unit: a text of 10 units gives 20.
    size_t remaining = text.size() * sizeof(char16_t);
    bool written = true;
    // The code of the step that failed, taken before the log and the clean-up make calls of their own.
    DWORD error = ERROR_SUCCESS;
    while (written && remaining > 0) {
        // WriteFile takes a 32-bit count, so the text goes out in pieces of at most 1 GiB; 2.5 GiB
        // would take three calls of 1, 1 and 0.5 GiB.
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(remaining, 1u << 30));
        DWORD done = 0;
        if (!WriteFile(file, bytes, chunk, &done, nullptr))
            error = GetLastError();
        else if (done != chunk)
            error = ERROR_DISK_FULL; // the file system took only part of it: no room for the rest
        written = error == ERROR_SUCCESS;
        // Advanced even after a failure, which does no harm because the loop then ends and neither
        // value is used again.
        bytes += chunk;
        remaining -= chunk;
    }
    if (!written)
        PRINTF("Faild(%d) to WriteFile : %ls", static_cast<int>(error), temporary.c_str());
    // Forces the data out of the cache before the rename. Otherwise a power cut could leave the
    // new name in place with its content not yet written, after the old file is gone.
    if (written && !FlushFileBuffers(file)) {
        error = GetLastError();
        PRINTF("Faild(%d) to FlushFileBuffers : %ls", static_cast<int>(error), temporary.c_str());
        written = false;
    }
    // CloseHandle stands first so that it runs after a failed write too; with the operands swapped
    // the handle would leak. Its own failure counts only when nothing failed before, which keeps
    // the first error code. The handle must be closed before the move and the deletion below,
    // since it was opened without delete sharing.
    if (!CloseHandle(file) && written) {
        error = GetLastError();
        PRINTF("Faild(%d) to CloseHandle : %ls", static_cast<int>(error), temporary.c_str());
        written = false;
    }
    if (written && !MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        error = GetLastError();
        PRINTF("Faild(%d) to MoveFile : %ls", static_cast<int>(error), path.c_str());
        written = false;
    }
    // Removes the partial file after any failed step. The code is set last because DeleteFileW may
    // change it.
    if (!written) {
        DeleteFileW(temporary.c_str());
        SetLastError(error);
    }
    return written;
}

} // namespace

// Returns 1 when the file is in place and 0 otherwise. A null argument also gives 0 but leaves
// GetLastError untouched, so the code means something only after a failed write.
int SaveDiskToXmlFile(DiskRec* disk, const WCHAR* path)
{
    if (!disk || !path)
        return 0;
    // The same path serves twice: its folder goes into the root element's Path attribute, and the
    // file is written to it.
    const std::u16string file_path(path);
    ProjectWriter writer;
    writer.disk(*disk, file_path);
    return writeWhole(writer.take(), file_path) ? 1 : 0;
}
