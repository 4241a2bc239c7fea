// The stream format records the output run hands to the encoder (file option, movie video, movie audio), the
// wave format of the sound stream, and the names of the output kinds.
//
// Each record is built from the current project's settings into a static record of the engine that the next
// call of the same function overwrites; the pointers stay valid for the life of the library. Called on the output
// run's thread (or the GUI thread) while the project is not being changed.
#pragma once

#include <outside/encodrift/IEncodrift.h>
#include <platform/dshow/MediaTypes.h>

// The kind the encoder writes (the output kind's file format: DVD for HD-DVD) and the device mode.
const FileOptionRec* GetDefaultFileOption();
// The picture stream of an album, or of a menu when `menu` is set.
const MovieVideoRec* GetDefaultMovieVideo(BOOL menu);
// The sound stream: for the movie kinds (MP4, WMV, AVI, 3GP) only when `flag` is set, for MPEG-1 and MPEG-2
// files NULL when `flag` is clear, otherwise always.
const MovieAudioRec* GetDefaultMovieAudio(BOOL flag);
// The 16-bit PCM format the frame source's sound is made in; never NULL (see the .cpp for the fallbacks).
const WAVEFORMATEX* GetDefaultSampleRate();
// The output kind's name (OutFormatName): "DVD", "SVCD", "VCD", "MPEG1", "MPEG2", "MPEG4", "WMV", "AVI", "3GP",
// "HD-DVD"; "????" for a number without a kind.
const WCHAR* GetFormatName(int format);
