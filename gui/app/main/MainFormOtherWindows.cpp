// The windows the storyboard's commands open that belong to other parts of the program: the clip editors, the
// import commands (MainFormImport.cpp), the music editor and the floating play bar. Each is reached through one
// function here; until its window exists in this build the command opens nothing and says so in the log.
#include <gui/app/main/MainForm.h>

#include <gui/app/base/WriteLog.h>

#include <string>

void TfrmMain::OpenClipEditor(ClipEditor Kind)
{
    WriteLog(2, Kind == ClipEditor::Slide ? "Clip editor: the slide editor is not in this build"
                                          : "Clip editor: the video clip editor is not in this build");
}

void TfrmMain::RunImportCommand(ImportCommand Kind)
{
    if (Kind == ImportCommand::Media)
        btnAddClipsClick(this);
    else
        BtnAddBgMusicClick(this);
}

void TfrmMain::OpenMusicEditor(TMusic*)
{
    WriteLog(2, "Music editor: not in this build");
}

void TfrmMain::ShowPlayBarAgain() {}
