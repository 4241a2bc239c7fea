#include <gui/app/main/MainForm.h>

int ChangeMarker = -1;
std::string ProjectFileName;
HWND MainWindowHandle = nullptr;
TFrmPlayToolBar* PlayBarWindow = nullptr;
uint8_t FMaximized = 0;

TfrmMain::TfrmMain(TComponent* AOwner) : TForm(AOwner)
{
    LoadComponents(this, [this] { CreateComponents(); });
}

TfrmMain::~TfrmMain() = default;
