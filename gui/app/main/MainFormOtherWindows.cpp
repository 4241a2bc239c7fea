// The windows the storyboard's commands open that belong to other parts of the program: the clip editors, the
// import commands (MainFormImport.cpp) and the music editor, each reached through one
// function here.
#include <gui/app/main/MainForm.h>

#include <gui/app/base/WriteLog.h>
#include <gui/app/editors/EdtMusic.h>
#include <gui/app/editors/VideoEdt.h>
#include <gui/app/main/AlbumAccess.h>
#include <gui/app/model/ProjectModel.h>
#include <gui/app/slideeditor/PictureEditer.h>
#include <gui/app/storyboard/TVistrand.h>
#include <gui/widgets/TRzBmpButton.h>
#include <platform/vcl/SysUtils.h>

#include <string>

void TfrmMain::OpenClipEditor(ClipEditor Kind)
{
    const int clip = FSelectedClip;
    if (Kind == ClipEditor::Slide) {
        std::u16string path;
        ShowSlideEditor(this, Handle(), FCurrentAlbum, clip, path);
        if (path.empty() || !FileExists(path) || FViewMode != 0)
            return;
        tlSlideshow->UpdateVideoImage(clip, path, 0);
    } else {
        ShowVideoEdt(this, clip, FCurrentAlbum);
    }
    if (FViewMode != 0)
        return;
    if (TSlide* album = AlbumAt(FCurrentAlbum))
        RefreshClip(clip, album->Medias(clip));
}

void TfrmMain::RunImportCommand(ImportCommand Kind)
{
    if (Kind == ImportCommand::Media)
        btnAddClipsClick(this);
    else
        BtnAddBgMusicClick(this);
}

void TfrmMain::OpenMusicEditor(TMusic* Item)
{
    ShowEdtMusic(Item);
}
