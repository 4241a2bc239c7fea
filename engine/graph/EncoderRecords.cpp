// Encoder records and the wave format, from the output settings.
#include <engine/graph/EncoderRecords.h>

#include <engine/base/EngineLog.h>
#include <engine/project/CurrentProject.h>
#include <engine/project/OutputFormats.h>
#include <engine/project/OutputKinds.h>

namespace {

// Without a project every record is built from an empty setting.
const SettingRec& Setting()
{
    static const SettingRec kNone{};
    return g_Project.m_Disk ? g_Project.m_Disk->m_Setting : kNone;
}

WAVEFORMATEX Pcm16(DWORD rate, WORD channels)
{
    WAVEFORMATEX wave{};
    wave.wFormatTag = WAVE_FORMAT_PCM;
    wave.nChannels = channels;
    wave.nSamplesPerSec = rate;
    wave.wBitsPerSample = 16;
    wave.nBlockAlign = static_cast<WORD>(channels * 2);
    wave.nAvgBytesPerSec = rate * channels * 2;
    wave.cbSize = 0;
    return wave;
}

} // namespace

const FileOptionRec* GetDefaultFileOption()
{
    static FileOptionRec option;
    const SettingRec& setting = Setting();
    const OutputKind* kind = FindOutputKind(setting.m_OutFormat);
    option.m_Format = kind ? kind->m_FileFormat : setting.m_OutFormat;
    option.m_DeviceMode = setting.m_DeviceMode;
    return &option;
}

const MovieVideoRec* GetDefaultMovieVideo(BOOL menu)
{
    static MovieVideoRec video;
    const SettingRec& setting = Setting();
    video.m_FourCC = setting.m_VideoFourCC;
    video.m_Width = setting.m_Width;
    video.m_Height = setting.m_Height;
    video.m_FrameRateA = setting.m_FrameRateA;
    video.m_FrameRateB = setting.m_FrameRateB;
    video.m_Quality = setting.m_Quality;
    video.m_IsCBR = setting.m_IsCBR;
    // The disc fields mean nothing to a movie file; they are cleared rather than left from an earlier disc or
    // menu stream, which the encoder would otherwise be handed.
    video.m_Format = 0;
    video.m_Norm = 0;
    video.m_Aspect = 0;
    video.m_Progressive = 0;
    // A movie takes its stream settings from the project as they are; discs and MPEG files derive them from
    // the output format table.
    if (IsMovieKind(setting.m_OutFormat))
        return &video;

    const int format = setting.m_DefaultFormat;
    video.m_FourCC = (format <= 1 || format == 101) ? MakeFourCC('M', 'P', 'G', '1') : MakeFourCC('M', 'P', 'G', '2');
    video.m_Width = menu ? g_MenuEncWidth : g_MpegEncWidth;
    video.m_Height = menu ? g_MenuEncHeight : g_MpegEncHeight;
    video.m_Format = menu ? g_MenuFormat : format;
    video.m_Norm = setting.m_DefaultNorm;
    video.m_Aspect = menu ? 2 : setting.m_DefaultAspect;
    video.m_Progressive = setting.m_Progressive;
    return &video;
}

const MovieAudioRec* GetDefaultMovieAudio(BOOL flag)
{
    static MovieAudioRec audio;
    const SettingRec& setting = Setting();
    audio.m_FourCC = setting.m_AudioFourCC;
    audio.m_Fidelity = setting.m_Fidelity;
    audio.m_Quality = setting.m_AudioQuality;
    audio.m_IsCBR = setting.m_AudioIsCBR;

    const OutputKind* kind = FindOutputKind(setting.m_OutFormat);
    if (!kind)
        return &audio; // with the settings' own fidelity
    if (kind->m_Class == OutputClass::Movie)
        return flag ? &audio : nullptr;
    if (kind->m_Class == OutputClass::MpegFile && !flag)
        return nullptr;
    if (kind->m_Sound == SoundRate::DefaultSamples)
        audio.m_Fidelity = setting.m_DefaultAudioSamples == 44100 ? 1 : 2;
    else if (kind->m_Sound == SoundRate::Cd)
        audio.m_Fidelity = 1;
    return &audio;
}

// A movie kind with a fidelity the table does not know (neither 0 nor 1) is still logged as unknown, but gets
// the movie kinds' usual 44100 Hz stereo instead of no format at all, which the frame source cannot use.
const WAVEFORMATEX* GetDefaultSampleRate()
{
    static WAVEFORMATEX wave;
    const SettingRec& setting = Setting();
    const OutputKind* kind = FindOutputKind(setting.m_OutFormat);
    const SoundRate rate = kind ? kind->m_Sound : SoundRate::Cd; // a number without a kind makes an MPEG file
    if (rate == SoundRate::DefaultSamples) {
        wave = Pcm16(setting.m_DefaultAudioSamples == 44100 ? 44100 : 48000, 2);
    } else if (rate != SoundRate::MovieSettings) {
        wave = Pcm16(44100, 2);
    } else if (setting.m_AudioFourCC == MakeFourCC('A', 'M', 'R', 'N')) {
        wave = Pcm16(8000, 1);
    } else if (setting.m_AudioFourCC == MakeFourCC('A', 'M', 'R', 'W')) {
        wave = Pcm16(16000, 1);
    } else if (setting.m_Fidelity == 0) {
        wave = Pcm16(22050, 2);
    } else {
        if (setting.m_Fidelity != 1)
            PRINTF("ERROR : Unkow WAVE format !!!");
        wave = Pcm16(44100, 2);
    }
    return &wave;
}

const WCHAR* GetFormatName(int format)
{
    return OutFormatName(format);
}
