// The picture that shows an item in the storyboard and the thumbnail view, with the stand-in for a file that is
// gone.
#include <gui/app/main/MainForm.h>

#include <gui/app/model/ProjectModel.h>
#include <platform/vcl/SysUtils.h>
#include <platform/win32/Folders.h>
#include <resources/ResourcePaths.h>

std::u16string TfrmMain::ItemPicturePath(TMedia* Item)
{
    if (!Item)
        return ProgramResource(kResMissingPicture);
    // An item without a file name would name the temporary folder itself.
    std::u16string path = Item->File().empty() ? std::u16string() : Item->TempFilePath();
    // A picture whose working copy is gone is shown from the file it was imported from.
    if (Item->MediaType() == kMediaPicture && (path.empty() || !FileExists(path)) && Item->PictureParameter())
        path = Item->PictureParameter()->OldFile();
    if (path.empty() || !FileExists(path))
        return ProgramResource(kResMissingPicture);
    return path;
}
