// The main window with a filled storyboard and the same album in the thumbnail view on a real display, grabbed
// for a person to look at (build/screenshots/mainform/).
#include "MainFormFixture.h"

#include <gui/app/model/ProjectModel.h>
#include <gui/app/storyboard/TVistrand.h>
#include <gui/components/FSPhotoView.h>
#include <gui/widgets/TRzCustomPanel.h>

#include <outside/vistrand/Vistrand.h>
#include <platform/testing/TempFolder.h>

#include <filesystem>
#include <thread>

namespace {

TEST_F(MainFormTest, ShowsAFilledStoryboard)
{
    std::filesystem::create_directories(TOVARI_SCREENSHOT_DIR "/mainform");
    const TempFolder folder;
    CurrentDisk = TDisk::CreateIn(folder.path());
    std::filesystem::create_directories(ToUtf8(ProjectTempPath));
    TSlide* album = CurrentDisk->AddSlide();
    const Gdiplus::ARGB colours[] = {0xFF3A7BD5, 0xFFE0A030, 0xFF2E9E6A, 0xFFB04A7A, 0xFF6A5ACD, 0xFFD0D040};
    for (int i = 0; i < 6; ++i) {
        const std::string name = "photo" + std::to_string(i) + ".png";
        WritePicture(folder, "Temp/" + name, i % 3 == 2 ? 300 : 400, i % 3 == 2 ? 400 : 300, colours[i]);
        TMedia* item = album->AddMedia(kMediaPicture);
        item->SetFile(ToUtf16(name));
        item->SetCaption(u"Photo " + ToUtf16(std::to_string(i + 1)));
        item->SetLength((3 + i % 3) * 10'000'000LL);
        item->SetMotion(i % 2 == 0 ? 3 : 0);
        item->Transition()->SetTime(2 * 10'000'000LL);
    }
    TTrack* track = album->Mpeg()->AddTrack();
    TMusic* music = track->AddMusic();
    music->SetFile(u"/music/Morning.mp3");
    music->SetLength(20 * 10'000'000LL);
    music->SetTimeStop(20 * 10'000'000LL);

    form->pnlMotionEffect->SetWidth(23);
    form->SetBounds(0, 0, 800, 600);
    form->FCurrentAlbum = 0;
    form->FStoryboardLive = 1;
    form->Show();
    ASSERT_TRUE(testkit::WaitUntilShown(form->Handle()));
    form->RebuildStoryboard(0);
    // The storyboard decodes its pictures on its own threads: it paints until every picture it asked for is shown.
    const HWND view = VistrandViewWindow();
    do {
        InvalidateRect(view, nullptr, FALSE);
        UpdateWindow(view);
        while (VistrandPendingPictureCount() > 0) {
            testkit::Pump();
            std::this_thread::yield();
        }
        testkit::Pump();
        InvalidateRect(view, nullptr, FALSE);
        UpdateWindow(view);
    } while (VistrandPendingPictureCount() > 0);
    testkit::Pump();
    EXPECT_GT(testkit::GrabScreen("mainform/storyboard-filled.png").width, 0);

    form->btnIconViewClick(nullptr);
    // The thumbnails are drawn by the view's worker: the grab waits until every item has its own.
    const auto all_drawn = [&] {
        for (int i = 0; i < form->lvIconList->Items()->Count(); ++i) {
            if (!form->lvIconList->Items()->GetItem(i)->Drawn)
                return false;
        }
        return true;
    };
    UpdateWindow(form->lvIconList->Handle());
    while (!all_drawn()) {
        testkit::Pump();
        std::this_thread::yield();
    }
    UpdateWindow(form->Handle());
    testkit::Pump();
    EXPECT_GT(testkit::GrabScreen("mainform/thumbnails-filled.png").width, 0);
    FreeAndNil(form);
    CurrentDisk.reset();
}

} // namespace
