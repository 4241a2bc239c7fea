// Operations of the main window that are filled in when the storyboard, the preview and the output arrive.
#include <gui/app/main/MainForm.h>

void TfrmMain::PostToPlayBar(UINT) {}

void TfrmMain::HidePlayBar() {}

void TfrmMain::CreatePlayBarWindow() {}

void TfrmMain::FreePlayBarWindow() {}
