// The main window: a borderless, skinned window holding the storyboard, the album views, the preview, the effect
// lists and the command buttons; its life from creation to destruction, its frame, menus and refresh, and the
// project lifecycle (new, open, save, save as) that works on the open project.
#pragma once

#include <platform/vcl/TCustomForm.h>

#include <cstdint>
#include <string>

class TFrmPlayToolBar;

// -1 while nothing is unsaved; any other value says which command changed the project last.
extern int ChangeMarker;
// The project file of the open project (UTF-8); empty while the project has not been saved under a name.
extern std::string ProjectFileName;
extern HWND MainWindowHandle;
extern TFrmPlayToolBar* PlayBarWindow;
// 1 while the window covers the desktop's work area; it can be dragged only while 0.
extern uint8_t FMaximized;

class TfrmMain : public TForm {
public:
    explicit TfrmMain(TComponent* AOwner);
    ~TfrmMain() override;

    // The window's life.
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormDestroy(TObject* Sender);
    void FormDblClick(TObject* Sender);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormResize(TObject* Sender);
    void FormShortCut(TMessage& Msg, bool& Handled);
    void ApplyLanguage();

    // The project lifecycle.
    void NewProject();
    void DefaultOutputSettings();
    bool OpenProject(const std::string& Path, bool DeleteWorking);
    bool SaveProjectTo(const std::string& Folder);
    int SaveAsCopy(const std::string& Source, const std::string& Target);
    int SaveProjectAs();
    void AutoSave();
    void ClearViews();
    std::string FindProjectFile(const std::string& Folder);
    void miNewClick(TObject* Sender);
    void Open1Click(TObject* Sender);
    void miSaveClick(TObject* Sender);
    void miSaveasClick(TObject* Sender);

    // The working folder of an unsaved project ("Temp/Project" in the program folder); empty once it was saved
    // elsewhere.
    std::string FProjectFolder;
    std::u16string FTempFolder;
    uint8_t FResumeProject = 0;
    uint8_t FAutoOutput = 0;
    int FCurrentAlbum = -1;
    int FSelectedClip = -1;
    int FSelectedMusic = -1;
    int FViewMode = 0;
    uint8_t FStoryboardLive = 0;
    uint8_t FMusicShown = 0;
    // 0 playing, 1 paused, 2 stopped.
    int FPlayState = 2;
    uint8_t FPlayBarAllowed = 0;
    uint8_t FAutoHide = 0;
};
