// Operations of the main window that are filled in when the storyboard, the preview and the output arrive.
#include <gui/app/main/MainForm.h>

void TfrmMain::BtnBurnClick(TObject*) {}

void TfrmMain::miOptionClick(TObject*) {}

void TfrmMain::RefreshClip(int, TMedia*) {}

void TfrmMain::UpdateStoryboardPicture(int, const std::u16string&) {}

void TfrmMain::CreateTransitionForm() {}

void TfrmMain::FreeTransitionForm() {}

void TfrmMain::LoadTransitionCatalogue() {}

void TfrmMain::LoadMotionCatalogue() {}

void TfrmMain::FillTransitionList() {}

void TfrmMain::FillMotionList() {}

void TfrmMain::FreeCatalogueNames() {}

void TfrmMain::RebuildStoryboard(int) {}

void TfrmMain::FillThumbnailView(int) {}

void TfrmMain::ClearStoryboard() {}

void TfrmMain::SetStoryboardLanguage(int) {}

void TfrmMain::CheckMissingMedia() {}
