// The project's output settings as a view on their record.
#include <gui/app/model/TSetting.h>

#include <gui/app/model/ModelText.h>

namespace {

// The settings lead the project record, and the engine's check reads them through it.
DiskRec* diskOf(SettingRec* setting)
{
    // The cast holds only while m_Setting sits at offset 0; a layout change stops the build here.
    // `setting` must lie inside a real DiskRec, since the check is handed the whole project
    // record.
    static_assert(offsetof(DiskRec, m_Setting) == 0);
    return reinterpret_cast<DiskRec*>(setting);
}

} // namespace

std::u16string TSetting::Name() const
{
    return ReadText(m_rec->m_Name);
}

void TSetting::SetName(std::u16string_view value)
{
    StoreText(m_rec->m_Name, value);
}

std::u16string TSetting::ProjectPath() const
{
    return ReadText(m_rec->m_ProjectPath);
}

void TSetting::SetProjectPath(std::u16string_view value)
{
    StoreText(m_rec->m_ProjectPath, value);
}

std::u16string TSetting::OutPath() const
{
    return ReadText(m_rec->m_OutPath);
}

void TSetting::SetOutPath(std::u16string_view value)
{
    StoreText(m_rec->m_OutPath, value);
}

void TSetting::SetOutFormat(int value)
{
    m_rec->m_OutFormat = value;
    // Runs after the store so that the check sees the new kind; DefaultAspect() may read
    // differently afterwards.
    CheckSetting(diskOf(m_rec));
}

void TSetting::SetDefaultAspect(int value)
{
    m_rec->m_DefaultAspect = value;
    CheckSetting(diskOf(m_rec));
}

void TSetting::SetImageFile(std::u16string_view value)
{
    StoreText(m_rec->m_ImageFile, value);
}

TMovieVideo TSetting::MovieVideo() const
{
    // The fields bind by position to the references in TMovieVideo, so their order must match its
    // members. Writes through the result land in the record at once, without CheckSetting.
    return {m_rec->m_VideoFourCC, m_rec->m_Width,   m_rec->m_Height, m_rec->m_FrameRateA,
            m_rec->m_FrameRateB,  m_rec->m_Quality, m_rec->m_IsCBR};
}

TMovieAudio TSetting::MovieAudio() const
{
    return {m_rec->m_AudioFourCC, m_rec->m_Fidelity, m_rec->m_AudioQuality, m_rec->m_AudioIsCBR};
}
