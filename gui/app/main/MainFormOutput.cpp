// The main window's output commands: the output button, which checks that the project can be made and opens the
// output window, and the output options of the File menu.
#include <gui/app/main/MainForm.h>

#include <gui/app/dialogs/GenerateMsgbox.h>
#include <gui/app/model/ProjectModel.h>
#include <gui/app/output/Maker.h>
#include <gui/app/output/OutputOption.h>
#include <gui/widgets/TRzBmpButton.h>
#include <platform/vcl/Exception.h>

namespace {

// The output button's tag, which tells it from the other senders of the handler.
constexpr intptr_t kOutputButtonTag = 4;
// Stops a preview that is playing.
constexpr UINT kStopPreviewMessage = 10936;
// The options dialog shows the iPhone profile's choices.
constexpr int kOptionsOutputType = 10;

bool firstAlbumEmpty()
{
    return !CurrentDisk || CurrentDisk->SlideCount() == 0 || CurrentDisk->Slides(0)->MediaCount() == 0;
}

} // namespace

void TfrmMain::BtnBurnClick(TObject* Sender)
{
    auto* sender = dynamic_cast<TComponent*>(Sender);
    if (!sender || sender->Tag() != kOutputButtonTag)
        return;
    // The bar floats on top over the preview, where the questions and the output window open, and would cover their
    // buttons; it comes back, stopped, however the command ends.
    HidePlayBar();
    struct BarBack {
        TfrmMain* form;
        ~BarBack() { form->ShowPlayBarAgain(); }
    } bar_back{this};
    if (FPlayState != 2)
        PostMessageW(Handle(), kStopPreviewMessage, 0, 0);
    if (firstAlbumEmpty()) {
        if (ShowGenerateMsgbox(u"The project is empty, would you like to add media file? ", kMsgboxYesNo) != IDYES)
            return;
        btnAddPhotoVideo->Click();
        if (firstAlbumEmpty())
            return;
    }
    if (ProjectFileName.empty()) {
        if (ShowGenerateMsgbox(u"Do you want to save the project?", kMsgboxYesNo) == IDYES &&
            SendMessageW(Handle(), WM_SAVEPROJECT, 0, 0) == 0)
            return;
    }
    try {
        CheckMissingMedia();
    } catch (const EAbort&) {
        // The user cancelled the missing media dialog: the command ends without a word.
        return;
    }
    ShowMaker(ProjectFileName);
}

void TfrmMain::miOptionClick(TObject*)
{
    ShowOutputOption(kOptionsOutputType);
}
