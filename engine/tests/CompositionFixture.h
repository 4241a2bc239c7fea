// Albums for the frame composition tests and the frame renderer's benchmark, made at run time with their
// pictures.
#pragma once

#include <engine/records/ProjectRecords.h>

#include <cstdint>
#include <filesystem>

constexpr INT64 kSecond = 10000000;

// Colours of the fixture album's pictures.
constexpr uint32_t kFixtureRed = 0xFFC02020u;                                                   // picture A, all of it
constexpr uint32_t kFixtureQuadrants[4] = {0xFF2040C0u, 0xFF20A040u, 0xFF20A0A0u, 0xFF804020u}; // B: TL TR BL BR
constexpr uint32_t kFixtureFrameBorder = 0xFFFFD000u; // the frame picture's border
constexpr uint32_t kFixtureColorGround = 0xFF606060u;
constexpr uint32_t kFixtureCaptionInk = 0xFFFFFFFFu;

// A project of one album of `width` x `height` at 10 frames per second, its pictures written under `root`
// (which must exist): four items (picture A with a 1 s transition 1, picture B with a 1 s transition 2, a
// two-colour gradient, a half-size picture with motion 1), a colour ground from 0 and a picture ground from
// 3 s, a frame picture with a transparent centre over the whole album, a plain caption from 0.5 s to 9 s at
// (0.25, 0.6, 0.5, 0.25) and a caption with emphasis 1 over its whole span from 0 to 1.5 s at (0, 0, 0.25,
// 0.25). Not timed. The caller frees it with FreeRec.
DiskRec* MakeFixtureAlbum(const std::filesystem::path& root, int width, int height);

// A project of one album of `count` photos of 1600 x 1200 (JPEG, written under `root`), 3 s each with a 1 s
// transition 1, every other one with motion 1, at `width` x `height` and 25 frames per second. Not timed.
DiskRec* MakePhotoAlbum(const std::filesystem::path& root, int count, int width, int height);

// The border width of the fixture's frame picture.
int FrameBorderOf(int width);
