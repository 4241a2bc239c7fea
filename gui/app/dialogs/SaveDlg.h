// The project dialog: asks for a project's name and the folder in which its project folder is made. It proposes
// a free "Project N" name, starts in the remembered project folder (the settings' ProjectPath), refuses folders
// on optical discs and names that would not make a project folder of their own, creates the chosen folder when
// it is missing and asks before an existing project folder is used again. GUI thread only.
#pragma once

#include <gui/app/dialogs/CommParent.h>

#include <functional>
#include <string>

class TRzPanel;
class TRzEdit;
class TRzButtonEdit;
class TRzLabel;
class TTimer;
class THintWindow;

class TFrmSaveDlg : public TFrmCommParent {
public:
    explicit TFrmSaveDlg(TComponent* AOwner);
    ~TFrmSaveDlg() override;

    // Starts in the remembered folder (the documents folder, remembered from now on, when it no longer exists)
    // with a free name proposed there; the language's captions; the skin, then the frame's layout.
    void FormCreate(TObject* Sender) override;
    // Remembers the folder, then accepts the name and folder unless the name is refused, the folder cannot be
    // made, or the user keeps an existing project folder of that name; the dialog stays open then.
    void btnOkClick(TObject* Sender);
    void btnCancelClick(TObject* Sender);
    void btnTlCloseClick(TObject* Sender);
    // Lets the user pick another folder; a folder on an optical disc or with & < > @ in it is refused.
    void EdtPathButtonClick(TObject* Sender);
    // The folder box takes no typing; & < > @ typed into it show a hint for a moment and are dropped (EAbort).
    void EdtPathKeyPress(TObject* Sender, char16_t& Key);
    // The hint for a forbidden character has shown long enough.
    void ForbiddenHintTimerTimer(TObject* Sender);

    TRzPanel* RzPanel1 = nullptr;
    TRzLabel* RzLabel1 = nullptr;
    TRzEdit* EdtProjName = nullptr;
    TRzLabel* RzLabel2 = nullptr;
    TRzButtonEdit* EdtPath = nullptr;
    TRzBmpButton* btnOk = nullptr;
    TRzBmpButton* btnCancel = nullptr;

    // What OK accepted: the project's name and the folder its project folder goes into.
    std::u16string AcceptedName;
    std::u16string AcceptedFolder;
    // Whether a folder lies on a drive that can hold a project (not an optical disc); tests put a stand-in here.
    std::function<bool(const std::u16string& folder)> FolderIsNotOnDisc;
    // The hint shown for a forbidden character typed into the folder box (null while none shows), and the timer
    // that takes it away.
    THintWindow* ForbiddenHint = nullptr;
    TTimer* ForbiddenHintTimer = nullptr;

private:
    void hideForbiddenHint();
};

// How long the hint for a forbidden character stays, in milliseconds of the tick clock.
constexpr unsigned kForbiddenHintMs = 2000;

// The first of "Project 1" to "Project 98" that names no folder in `folder` (compared without regard to the case
// of ASCII letters); "Project 1" when all of them do.
std::u16string DefaultProjectName(const std::u16string& folder);

// Shows the project dialog modally. On OK, `name` becomes the project's name and `path` the folder its project
// folder goes into, with a trailing "/", and the result is true; otherwise both stay as they were and the result
// is false. Blocks, delivering the thread's messages; the dialog is freed before the function returns.
bool ShowSaveDlg(std::u16string& name, std::u16string& path);

// Tests answer the project dialog without a window: while an answerer is installed, ShowSaveDlg shows nothing
// and returns what the answerer returns, with the name and path it set (give a folder with its trailing "/").
// nullptr shows the dialog again.
using SaveDlgAnswerer = std::function<bool(std::u16string& name, std::u16string& path)>;
void SetSaveDlgAnswerer(SaveDlgAnswerer answerer);
