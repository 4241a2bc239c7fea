// What the slide editor's tests share: a project of two albums, the second of a plain picture, a turned picture, a
// video, a colour item and another picture, with picture files made at test time, in a temporary folder that also
// holds the project's working folder.
#pragma once

#include <gui/app/model/TDisk.h>
#include <gui/app/model/TMedia.h>
#include <gui/app/model/TSlide.h>
#include <gui/components/tests/PictureFixtures.h>
#include <outside/kxlog/KxLog.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/testing/TempFolder.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace slide_testing {

constexpr int kPlain = 0;
constexpr int kTurned = 1;
constexpr int kVideo = 2;
constexpr int kColour = 3;
constexpr int kLast = 4;

struct FixtureAlbum {
    TempFolder folder;
    std::unique_ptr<TDisk> disk = TDisk::CreateIn(folder.path("project"));
    TSlide* album = nullptr;

    FixtureAlbum()
    {
        testkit::EnsureGuiApplication();
        StartGdiplusOnce();
        TSlide* spring = disk->AddSlide();
        spring->SetName(u"Spring");
        album = spring;
        addPicture("Blossom.png", 200, 150, 0xFFE0A0C0, 0);
        album = disk->AddSlide();
        album->SetName(u"Summer");
        addPicture("Beach.2008.png", 320, 240, 0xFF3060A0, 0);
        addPicture("Tower.png", 240, 320, 0xFFA06030, 90);
        TMedia* video = album->AddMedia(kMediaVideo);
        video->VideoParameter()->SetFile(folder.write("clip.mp4"));
        TMedia* colour = album->AddMedia(kMediaColor);
        colour->SetWidth(320);
        colour->SetHeight(240);
        addPicture("Hill.png", 320, 240, 0xFF30A060, 0);
    }

    TMedia* addPicture(const std::string& name, int width, int height, unsigned argb, int rotation)
    {
        TMedia* item = album->AddMedia(kMediaPicture);
        item->PictureParameter()->SetOldFile(WritePicture(folder, name, width, height, argb));
        item->PictureParameter()->SetRotation(rotation);
        item->PictureParameter()->SetWidth(width);
        item->PictureParameter()->SetHeight(height);
        *item->PictureParameter()->Cut() = RectRec{0, 0, 1, 1};
        item->SetWidth(rotation % 180 ? height : width);
        item->SetHeight(rotation % 180 ? width : height);
        SYSTEMTIME taken{};
        taken.wYear = 2008;
        taken.wMonth = 7;
        taken.wDay = 5;
        taken.wHour = 9;
        taken.wMinute = 3;
        item->SetExifTime(taken);
        return item;
    }

    std::u16string workingFolder() const { return folder.path("") + u"/"; }
    static constexpr int kAlbum = 1;
};

// The lines the engine's log receives while it lives.
class LogLines {
public:
    LogLines()
    {
        m_previous = SetKxLogSink([this](std::string_view line) { m_lines.emplace_back(line); });
    }
    ~LogLines() { SetKxLogSink(m_previous); }
    const std::vector<std::string>& lines() const { return m_lines; }
    bool has(const std::string& line) const
    {
        for (const std::string& l : m_lines) {
            if (l == line)
                return true;
        }
        return false;
    }

private:
    KxLogSink m_previous;
    std::vector<std::string> m_lines;
};

} // namespace slide_testing
