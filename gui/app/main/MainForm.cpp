/*
 * Holds the main window's shared state and builds the form: components first, then the preview's
 * events, then the first layout.
 */
#include <gui/app/main/MainForm.h>

#include <gui/app/base/PictrelleEvent.h>
#include <gui/widgets/TRzCustomPanel.h>

int ChangeMarker = -1;
std::string ProjectFileName;
HWND MainWindowHandle = nullptr;
TFrmPlayToolBar* PlayBarWindow = nullptr;
uint8_t FMaximized = 0;

TfrmMain::TfrmMain(TComponent* AOwner) : TForm(AOwner)
{
    // Owned by the form, which frees it, so the destructor needs no code.
    PictrelleEvent1 = new TPictrelleEvent(this);
    LoadComponents(this, [this] { CreateComponents(); });
    BindPreviewEvents();
    // The labels know their sizes only once loaded.
    RzPanel12Resize(RzPanel12);
    pnlThumbnailResize(pnlThumbnail);
}

TfrmMain::~TfrmMain() = default;
