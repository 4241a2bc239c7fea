// The main window shown over a project of one album in the test's folder, with the real storyboard library: the
// album is built through the project model, and the storyboard is driven by the mouse messages a user's hand
// makes.
#pragma once

#include "MainFormFixture.h"

#include <gui/app/model/ProjectModel.h>
#include <gui/app/storyboard/TVistrand.h>
#include <gui/components/FSPhotoView.h>

#include <outside/vistrand/StoryboardLayout.h>
#include <outside/vistrand/Vistrand.h>
#include <platform/testing/TempFolder.h>
#include <platform/win32/Input.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

constexpr INT64 kSecond = 10'000'000;

// The window shown, over a project of one album in the test's folder.
class StoryboardWindowTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        CurrentDisk = TDisk::CreateIn(folder.path());
        std::filesystem::create_directories(ToUtf8(ProjectTempPath));
        album = CurrentDisk->AddSlide();
        form->FCurrentAlbum = 0;
        form->FStoryboardLive = 1;
        form->Show();
        testkit::Pump();
    }
    void TearDown() override
    {
        MainFormTest::TearDown();
        CurrentDisk.reset();
    }
    // A file in the project's temporary folder.
    std::u16string temp(const std::string& name)
    {
        const std::u16string path = ProjectTempPath + ToUtf16(name);
        WriteFile(ToUtf8(path), "x");
        return path;
    }
    static void WriteFile(const std::string& path, const std::string& content)
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr) << path;
        std::fputs(content.c_str(), file);
        std::fclose(file);
    }

public:
    TMedia* AddItem(int type, const std::u16string& caption, int seconds = 3)
    {
        TMedia* item = album->AddMedia(type);
        item->SetCaption(caption);
        item->SetLength(INT64(seconds) * kSecond);
        return item;
    }

protected:
    // The album's captions in its order, and the storyboard's clips by their durations in seconds.
    std::u16string order() const
    {
        std::u16string captions;
        for (int i = 0; i < album->MediaCount(); ++i)
            captions += album->Medias(i)->Caption();
        return captions;
    }
    std::u16string photoOrder() const
    {
        std::u16string captions;
        for (int i = 0; i < form->lvIconList->Items()->Count(); ++i)
            captions += form->lvIconList->Items()->Item(i)->Caption();
        return captions;
    }
    static std::vector<INT64> durations()
    {
        std::vector<INT64> seconds;
        for (int i = 0; i < GetVideoClipCount(); ++i)
            seconds.push_back(GetVideoImageDuration(i) / kSecond);
        return seconds;
    }
    static std::vector<int> selection()
    {
        std::vector<int> indexes;
        for (int k = 0; k < GetSelectedVideoImageCount(); ++k)
            indexes.push_back(GetSelectedVideoImageIndex(k));
        return indexes;
    }

    // The user's hand on the storyboard's view.
    static HWND view() { return VistrandViewWindow(); }
    static LPARAM at(int x, int y) { return LPARAM(DWORD(WORD(x)) | DWORD(WORD(y)) << 16); }
    static int middleX(const storyboard::Box& box) { return box.x + box.width / 2; }
    static int middleY(const storyboard::Box& box) { return box.y + box.height / 2; }
    static void press(int x, int y, WPARAM keys = 0)
    {
        SendMessageW(view(), WM_LBUTTONDOWN, MK_LBUTTON | keys, at(x, y));
    }
    static void move(int x, int y) { SendMessageW(view(), WM_MOUSEMOVE, MK_LBUTTON, at(x, y)); }
    static void release(int x, int y) { SendMessageW(view(), WM_LBUTTONUP, 0, at(x, y)); }
    static void click(int x, int y, WPARAM keys = 0)
    {
        press(x, y, keys);
        release(x, y);
    }
    static void clickClip(int index, WPARAM keys = 0)
    {
        const storyboard::Box picture = storyboard::pictureBox(index, 0);
        click(middleX(picture), middleY(picture), keys);
    }
    // A press, a move past the drag threshold, a move to the end point and the release there.
    static void drag(int from_x, int from_y, int to_x, int to_y)
    {
        press(from_x, from_y);
        move(from_x + (to_x >= from_x ? 8 : -8), from_y);
        move(to_x, to_y);
        release(to_x, to_y);
    }
    static void switchToTimeline()
    {
        click(middleX(storyboard::kTimelineButton), middleY(storyboard::kTimelineButton));
        ASSERT_EQ(GetStoryBoardViewMode(), FALSE);
    }
    static int laneY()
    {
        RECT client{};
        GetClientRect(view(), &client);
        return storyboard::musicLaneTop(client.bottom) + storyboard::kMusicLaneHeight / 2;
    }

    TempFolder folder;
    TSlide* album = nullptr;
};
