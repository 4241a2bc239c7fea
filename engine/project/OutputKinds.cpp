// What the output kind of a project's settings means for the rest of the project.
#include <engine/project/OutputKinds.h>

bool IsDisk(const SettingRec& setting)
{
    return setting.m_OutFormat < 3 || setting.m_OutFormat == kOutHdDvd;
}

bool HasMenus(const DiskRec& disk)
{
    return IsDisk(disk.m_Setting) && disk.m_Setting.m_NoMenu == 0 && disk.m_Menus && disk.m_Menus->m_Menus &&
           disk.m_Menus->m_Menus->m_Count > 0;
}

const WCHAR* FormatName(const SettingRec& setting)
{
    switch (setting.m_OutFormat) {
    case kOutDvd:
        return u"DVD";
    case kOutSvcd:
        return u"SVCD";
    case kOutVcd:
        return u"VCD";
    case kOutHdDvd:
        return u"HD-DVD";
    default:
        return u"???";
    }
}

const WCHAR* OutFormatName(int out_format)
{
    static const WCHAR* const kNames[] = {u"DVD",  u"SVCD", u"VCD", u"MPEG1", u"MPEG2", u"MPEG4",
                                          u"WMV",  u"AVI",  u"3GP", u"????",  u"HD-DVD"};
    if (out_format < 0 || out_format > kOutHdDvd)
        return u"????";
    return kNames[out_format];
}

void FitToAspect(const SettingRec& setting, int& width, int& height, bool force_4_3)
{
    int aspect = setting.m_DefaultAspect;
    if (setting.m_OutFormat >= 5 && setting.m_OutFormat <= 8)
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
    if (static_cast<INT64>(ratio_width) * height < static_cast<INT64>(ratio_height) * width) {
        width = static_cast<int>(static_cast<INT64>(ratio_width) * height / ratio_height);
    } else {
        width -= width % 16;
        height = static_cast<int>(static_cast<INT64>(width) * ratio_height / ratio_width);
    }
}
