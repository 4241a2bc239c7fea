// The table of output kinds and what a project's kind means.
#include <engine/project/OutputKinds.h>

namespace {

// Describes the output kinds as rows of a constant table and answers questions about a project
// from its row. The lookups for class, extension and name go through FindOutputKind, and each has
// its own fallback for a number without a row. IsDisk rests on the class and HasMenus on IsDisk.
// FitToAspect is the one calculation: it shrinks a box to the ratio the project asks for.
constexpr OutputKind kKinds[] = {
    {kOutDvd, u"DVD", nullptr, OutputClass::DvdDisc, false, kOutDvd, SoundRate::DefaultSamples},
    {kOutSvcd, u"SVCD", u"MPG", OutputClass::VcdDisc, false, kOutSvcd, SoundRate::Cd},
    {kOutVcd, u"VCD", u"MPG", OutputClass::VcdDisc, false, kOutVcd, SoundRate::Cd},
    {kOutMpeg1, u"MPEG1", u"MPG", OutputClass::MpegFile, false, kOutMpeg1, SoundRate::Cd},
    {kOutMpeg2, u"MPEG2", u"MPG", OutputClass::MpegFile, false, kOutMpeg2, SoundRate::DefaultSamples},
    {kOutMp4, u"MPEG4", u"MP4", OutputClass::Movie, true, kOutMp4, SoundRate::MovieSettings},
    {kOutWmv, u"WMV", u"WMV", OutputClass::Movie, false, kOutWmv, SoundRate::MovieSettings},
    {kOutAvi, u"AVI", u"AVI", OutputClass::Movie, false, kOutAvi, SoundRate::MovieSettings},
    {kOut3gp, u"3GP", u"3GP", OutputClass::Movie, false, kOut3gp, SoundRate::MovieSettings},
    // The encoder has no HD-DVD of its own: HD-DVD streams are DVD streams at the HD sizes.
    {kOutHdDvd, u"HD-DVD", nullptr, OutputClass::DvdDisc, false, kOutDvd, SoundRate::DefaultSamples},
};

} // namespace

std::span<const OutputKind> OutputKinds()
{
    return kKinds;
}

const OutputKind* FindOutputKind(int number)
{
    for (const OutputKind& kind : kKinds) {
        if (kind.m_Number == number)
            return &kind;
    }
    return nullptr;
}

OutputClass OutputClassOf(int number)
{
    const OutputKind* kind = FindOutputKind(number);
    return kind ? kind->m_Class : OutputClass::Invalid;
}

bool IsMovieKind(int number)
{
    return OutputClassOf(number) == OutputClass::Movie;
}

const WCHAR* AlbumFileExtension(int number)
{
    // A number without a kind makes plain MPEG files.
    const OutputKind* kind = FindOutputKind(number);
    // The DVD kinds have a row but a null extension, so they end up with "MPG" too.
    return kind && kind->m_Extension ? kind->m_Extension : u"MPG";
}

bool IsDisk(const SettingRec& setting)
{
    const OutputClass output_class = OutputClassOf(setting.m_OutFormat);
    return output_class == OutputClass::DvdDisc || output_class == OutputClass::VcdDisc;
}

bool HasMenus(const DiskRec& disk)
{
    // The menu block and its list may both be null, so they are tested before the count is read.
    return IsDisk(disk.m_Setting) && disk.m_Setting.m_NoMenu == 0 && disk.m_Menus && disk.m_Menus->m_Menus &&
           disk.m_Menus->m_Menus->m_Count > 0;
}

const WCHAR* FormatName(const SettingRec& setting)
{
    // IsDisk is true only for a number that has a row, so this lookup cannot give null.
    return IsDisk(setting) ? FindOutputKind(setting.m_OutFormat)->m_Name : u"???";
}

const WCHAR* OutFormatName(int out_format)
{
    const OutputKind* kind = FindOutputKind(out_format);
    return kind ? kind->m_Name : u"????";
}

void FitToAspect(const SettingRec& setting, int& width, int& height, bool force_4_3)
{
    // For a movie, aspect 1 means the ratio of its own width and height, and force_4_3 has no
    // effect.
    int aspect = setting.m_DefaultAspect;
    if (IsMovieKind(setting.m_OutFormat))
        aspect = 1;
    else if (force_4_3)
        aspect = 2;
    int ratio_height = setting.m_Height;
    int ratio_width = setting.m_Width;
    if (aspect == 2) {
        ratio_height = 3;
        ratio_width = 4;
    } else if (aspect == 3) {
        ratio_height = 9;
        ratio_width = 16;
    }
    // A free-size output whose own size is not set yet has no ratio to fit to.
    if (ratio_height <= 0 || ratio_width <= 0)
        return;
    // Compares the ratios by cross-multiplying in 64 bits, without rounding. An 800 x 480 box at
    // 4:3 gives 1920 < 2400, so it is too wide and becomes 640 x 480.
    if (static_cast<INT64>(ratio_width) * height < static_cast<INT64>(ratio_height) * width) {
        width = static_cast<int>(static_cast<INT64>(ratio_width) * height / ratio_height);
    } else {
        // The width is cut to a multiple of 16 before the height is derived from it: 650 x 600 at
        // 4:3 becomes 640 x 480.
        width -= width % 16;
        height = static_cast<int>(static_cast<INT64>(width) * ratio_height / ratio_width);
    }
}
