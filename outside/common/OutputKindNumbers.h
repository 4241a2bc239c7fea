// The numbers of the output kinds a project can ask for (SettingRec::m_OutFormat). The engine's table of what
// each kind is (engine/project/OutputKinds.h) is keyed by them, and the encoder reads them from its file
// option record, which carries the kind with HD-DVD written as DVD. 9 and every number not named here is no
// kind.
#pragma once

inline constexpr int kOutDvd = 0;
inline constexpr int kOutSvcd = 1;
inline constexpr int kOutVcd = 2;
inline constexpr int kOutMpeg1 = 3;
inline constexpr int kOutMpeg2 = 4;
inline constexpr int kOutMp4 = 5;
inline constexpr int kOutWmv = 6;
inline constexpr int kOutAvi = 7;
inline constexpr int kOut3gp = 8;
inline constexpr int kOutHdDvd = 10;
