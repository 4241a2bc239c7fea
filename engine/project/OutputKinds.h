// The output kinds a project can ask for (SettingRec::m_OutFormat, numbered by the kOut* constants), one row
// each, and what a project's kind means for the rest of the engine. Everything here is constant: any thread.
#pragma once

#include <engine/records/ProjectRecords.h>

#include <span>

// What a kind makes of the albums.
enum class OutputClass {
    Invalid,
    DvdDisc,  // streams in the temporary folder, authored into a DVD folder; an ISO image and a burn on request
    VcdDisc,  // streams in the temporary folder, made into a cue/bin image; a burn on request
    MpegFile, // one MPEG file per album, sized by the output format table
    Movie,    // one movie file per album in the settings' own codecs, size and rate
};

// The rate of the sound a kind's streams are made with.
enum class SoundRate {
    Invalid,
    DefaultSamples, // 44100 Hz when DefaultAudioSamples is 44100, else 48000 Hz
    Cd,             // 44100 Hz
    MovieSettings,  // from the settings' audio FourCC and Fidelity
};

struct OutputKind {
    int m_Number;             // SettingRec::m_OutFormat
    const WCHAR* m_Name;      // written beside OutFormat in the project file
    const WCHAR* m_Extension; // of the file an album becomes in the output folder; null for the DVD kinds
    OutputClass m_Class;      // what it makes of the albums
    bool m_ToDevice;          // its movies may be copied into a portable player (DeviceMode, SaveToDevice)
    int m_FileFormat;         // the kind the encoder's file option record carries
    SoundRate m_Sound;        // the rate of its streams' sound
};

// Every kind, in the order of their numbers.
std::span<const OutputKind> OutputKinds();
// The kind with this number; null for 9 and any other number without a kind.
const OutputKind* FindOutputKind(int number);
// The kind's class; Invalid for a number without a kind.
OutputClass OutputClassOf(int number);
// MP4, WMV, AVI and 3GP: their streams take the settings' codecs, size and rate as they are.
bool IsMovieKind(int number);
// The extension of the file an album of a non-DVD kind becomes: "MPG" for a number without a kind.
const WCHAR* AlbumFileExtension(int number);

// A disc output: DVD, SVCD, VCD or HD-DVD.
bool IsDisk(const SettingRec& setting);
// A disc with menus switched on and at least one menu.
bool HasMenus(const DiskRec& disk);
// The disc-authoring name: "DVD", "SVCD", "VCD", "HD-DVD", else "???".
const WCHAR* FormatName(const SettingRec& setting);
// The kind's name the project file writes beside OutFormat; "????" for a number without a kind.
const WCHAR* OutFormatName(int out_format);
// Fits the box (width, height) to the output aspect in place (see the aspect rules of the settings).
void FitToAspect(const SettingRec& setting, int& width, int& height, bool force_4_3);
