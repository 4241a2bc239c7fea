// The project's output settings and the audio options of an album or of the menus, as views on their records.
#pragma once

#include <engine/Pictrelle.h>

#include <string>

// The video block of the settings, for direct access to its fields.
struct TMovieVideo {
    UINT& FourCC;
    int& Width;
    int& Height;
    int& FrameRateA;
    int& FrameRateB;
    int& Quality;
    int& IsCBR;
};

// The audio block of the settings, for direct access to its fields.
struct TMovieAudio {
    UINT& FourCC;
    int& Fidelity;
    int& Quality;
    int& IsCBR;
};

// A view on the SettingRec at the head of a DiskRec, which the caller keeps: the output kind and the aspect are
// checked through the engine with the rest of the settings.
class TSetting {
public:
    explicit TSetting(SettingRec* record) : m_rec(record) {}

    std::u16string Name() const;
    // At most 63 units are kept.
    void SetName(std::u16string_view value);
    // The project's folder, with a trailing separator: where the project file and its temporary folder lie. At
    // most 259 units are kept.
    std::u16string ProjectPath() const;
    void SetProjectPath(std::u16string_view value);
    std::u16string OutPath() const;
    // At most 259 units are kept.
    void SetOutPath(std::u16string_view value);
    int OutFormat() const { return m_rec->m_OutFormat; }
    // Stores the output kind, then lets the engine check the settings (it corrects the norm and the aspect
    // when they do not fit).
    void SetOutFormat(int value);
    int DefaultAspect() const { return m_rec->m_DefaultAspect; }
    // Stores the aspect, then lets the engine check the settings.
    void SetDefaultAspect(int value);
    int FileCounter() const { return m_rec->m_FileCounter; }
    void SetFileCounter(int value) { m_rec->m_FileCounter = value; }
    // At most 259 units are kept.
    void SetImageFile(std::u16string_view value);
    void SetCreateImage(int value) { m_rec->m_CreateImage = value; }
    void SetDefaultAudioSamples(int value) { m_rec->m_DefaultAudioSamples = value; }
    void SetNoMenu(int value) { m_rec->m_NoMenu = value; }
    void SetNoLoop(int value) { m_rec->m_NoLoop = value; }
    void SetRandTranstion(int value) { m_rec->m_RandTranstion = value; }
    void SetRandMotion(int value) { m_rec->m_RandMotion = value; }
    void SetSaveToDevice(int value) { m_rec->m_SaveToDevice = value; }
    TMovieVideo MovieVideo() const;
    TMovieAudio MovieAudio() const;
    SettingRec* Rec() const { return m_rec; }

private:
    SettingRec* m_rec;
};

// A view on an OptionRec the caller keeps.
class TOption {
public:
    explicit TOption(OptionRec* record) : m_rec(record) {}

    void SetCutAudio(int value) { m_rec->m_CutAudio = value; }
    int LoopAudio() const { return m_rec->m_LoopAudio; }
    void SetLoopAudio(int value) { m_rec->m_LoopAudio = value; }
    OptionRec* Rec() const { return m_rec; }

private:
    OptionRec* m_rec;
};
