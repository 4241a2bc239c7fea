// The main window: a borderless, skinned window holding the storyboard, the album views, the preview, the effect
// lists and the command buttons; its life from creation to destruction, its frame, menus and refresh, and the
// project lifecycle (new, open, save, save as) that works on the open project.
#pragma once

#include <gui/app/base/PlayBarMessages.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/TCustomForm.h>
#include <platform/win32/Messages.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The main window's private messages. Every command that changes the album posts WM_UPDATECONTROLS; the slide
// editor sends CM_CLIPREFRESH (wParam: the item's index) after a save and CM_CLIPPICTURE (wParam: the address of
// a UTF-16 picture path the sender owns, lParam: the item's index) when it leaves an item; the start-up posts
// WM_AUTOOUTPUT for "/P:01"; the play bar's messages are in gui/app/base/PlayBarMessages.h.
constexpr UINT WM_UPDATECONTROLS = WM_USER + 222;
constexpr UINT WM_AUTOOUTPUT = 1191;
constexpr UINT CM_CLIPREFRESH = 1137;
constexpr UINT CM_CLIPPICTURE = 1140;

class PreviewEngine;
class TApplicationEvents;
class TPictrelleEvent;
class TFSPhotoView;
class TFrmPlayToolBar;
class TImage;
class TMedia;
class TMenuItem;
class TPopupMenu;
class TRzBmpButton;
class TRzCheckBox;
class TRzLabel;
class TRzPageControl;
class TRzPanel;
class TRzSpinEdit;
class TRzTabSheet;
class TTimer;

// -1 while nothing is unsaved; any other value says which command changed the project last.
extern int ChangeMarker;
// The project file of the open project (UTF-8); empty while the project has not been saved under a name.
extern std::string ProjectFileName;
extern HWND MainWindowHandle;
extern TFrmPlayToolBar* PlayBarWindow;
// 1 while the window covers the desktop's work area; it can be dragged only while 0.
extern uint8_t FMaximized;

// The output window asks the main window to save the project before a run: the result is 1 when the project is
// saved, 0 when the user cancelled or the save failed.
constexpr UINT WM_SAVEPROJECT = WM_USER + 1102;
// ChangeMarker's values of the window's own changes: a project resumed after an aborted run, a new album.
constexpr int kChangeMarkerResumed = 44;
constexpr int kChangeMarkerNewAlbum = 1;
// The background colour dialog's OK.
constexpr int kChangeMarkerBackground = 127;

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

    // ---- The form's components, made by the constructor and owned by the form ----
    // The engine's messages reach the window through it from the form's creation on; the preview, the effect
    // previews and the output window take over its slots while they need them.
    TPictrelleEvent* PictrelleEvent1 = nullptr;
    // The title strip: the title picture and text, the File and Help menus, minimise, zoom and close; the
    // hidden btnTlMax and btnTlSize keep the maximise and restore faces that BtnZoomInOut takes in turn.
    TImage* ImgTop = nullptr;
    TRzLabel* RzLabel2007 = nullptr;
    TRzBmpButton* btnFile = nullptr;
    TRzBmpButton* btnHelp = nullptr;
    TRzBmpButton* btnTlMin = nullptr;
    TRzBmpButton* BtnZoomInOut = nullptr;
    TRzBmpButton* btnTlClose = nullptr;
    TRzBmpButton* btnTlMax = nullptr;
    TRzBmpButton* btnTlSize = nullptr;
    // The row under the title: adding media and music, and the switch between the two album views.
    TRzBmpButton* btnSlideshows = nullptr;
    TRzBmpButton* btnMusic = nullptr;
    TRzBmpButton* btnStoryBoardView = nullptr;
    TRzBmpButton* btnIconView = nullptr;
    // The storyboard view: the preview area above the storyboard area, both inside pnlAlbum.
    TRzPanel* pnlAlbum = nullptr;
    TRzPanel* pnlThumbnail = nullptr;
    TRzPageControl* pgc = nullptr;
    TRzTabSheet* Tb_IPOD = nullptr;
    TImage* ImgPreviewLT = nullptr;
    TImage* ImgPreviewTop = nullptr;
    TImage* ImgPreviewTop1 = nullptr;
    TImage* ImgPreviewRT = nullptr;
    TImage* ImgPreviewLeft = nullptr;
    TImage* ImgPreviewLeft1 = nullptr;
    TImage* ImgPreviewRight = nullptr;
    TImage* ImgPreviewlb = nullptr;
    TImage* ImgPreviewBottom = nullptr;
    TImage* ImgPreviewBottom1 = nullptr;
    TImage* ImgPreviewRB = nullptr;
    TRzPanel* pnlPreviewWnd = nullptr;
    TRzPanel* pnlPreviewPH = nullptr;
    TRzPanel* PnlPreviewPSP = nullptr;
    TImage* ImgIPOD = nullptr;
    TRzBmpButton* BtnBurn = nullptr;
    // The motion panel at the preview's right: closed to its strip, it slides open over the preview.
    TRzPanel* pnlMotionEffect = nullptr;
    TRzPanel* TickPanel3 = nullptr;
    TRzBmpButton* btnMotion = nullptr;
    TRzPanel* RzPanel4 = nullptr;
    TRzLabel* Label1 = nullptr;
    TRzBmpButton* btnAutoHide = nullptr;
    TRzPanel* PnlPreviewMotion = nullptr;
    TFSPhotoView* lvMotion = nullptr;
    TRzPanel* PnlMotionbottom = nullptr;
    TRzLabel* RzLabel2 = nullptr;
    TRzSpinEdit* seDuration = nullptr;
    TRzLabel* RzLabel4 = nullptr;
    TRzBmpButton* Apply = nullptr;
    TRzBmpButton* BtnRandomize = nullptr;
    TRzBmpButton* btnBatch = nullptr;
    // The storyboard area: its button bar over the storyboard's place.
    TRzPanel* pnlBottom = nullptr;
    TRzPanel* RzPanel5 = nullptr;
    TRzBmpButton* btnList = nullptr;
    TRzBmpButton* BtnAddBgMusic = nullptr;
    TRzBmpButton* btnClipEdt = nullptr;
    TRzBmpButton* btnRotateLeft = nullptr;
    TRzBmpButton* btnRotateRight = nullptr;
    TRzBmpButton* btnEdtMusic = nullptr;
    TRzCheckBox* cbLoopAudio = nullptr;
    TRzLabel* lblTotalLength = nullptr;
    // The thumbnail view: its button bar over the photo list, and the empty album's hint behind the list.
    TRzPanel* pnlIconList = nullptr;
    TRzPanel* pnlIconListBar = nullptr;
    TRzBmpButton* btnList1 = nullptr;
    TRzBmpButton* btnClipEdt1 = nullptr;
    TRzBmpButton* btnL90 = nullptr;
    TRzBmpButton* btnR90 = nullptr;
    TRzBmpButton* DelClip = nullptr;
    TRzBmpButton* BtnOrderBy = nullptr;
    TRzPanel* RzPanel12 = nullptr;
    TRzLabel* lblAddPhotovideo = nullptr;
    TRzBmpButton* btnAddPhotoVideo = nullptr;
    TFSPhotoView* lvIconList = nullptr;
    // Timers: the motion panel's slide and auto-close, the play bar's hiding, and one that is never started.
    TTimer* Tmr = nullptr;
    TTimer* TmrClose = nullptr;
    TTimer* TmrPlayBarHide = nullptr;
    TTimer* SlideTmr = nullptr;
    TApplicationEvents* ApplicationEvents1 = nullptr;
    // The menus.
    TPopupMenu* pmFile = nullptr;
    TMenuItem* miNew = nullptr;
    TMenuItem* Open1 = nullptr;
    TMenuItem* N5 = nullptr;
    TMenuItem* miSave = nullptr;
    TMenuItem* miSaveas = nullptr;
    TMenuItem* N1 = nullptr;
    TMenuItem* miOption = nullptr;
    TMenuItem* N2 = nullptr;
    TMenuItem* miExit = nullptr;
    TPopupMenu* pmHelp = nullptr;
    TMenuItem* miHelp = nullptr;
    TMenuItem* N3 = nullptr;
    TMenuItem* miAbout = nullptr;
    TPopupMenu* pmTimeLineClip = nullptr;
    TMenuItem* miAddMedia = nullptr;
    TMenuItem* N9 = nullptr;
    TMenuItem* miInsertMedia = nullptr;
    TMenuItem* miBackgroundcolor = nullptr;
    TMenuItem* N10 = nullptr;
    TMenuItem* miDelClip = nullptr;
    TMenuItem* miDeleteMotion = nullptr;
    TMenuItem* miDeleteMusic = nullptr;
    TMenuItem* N11 = nullptr;
    TMenuItem* miDeleteAllClip = nullptr;
    TMenuItem* miDeleteAllMotion = nullptr;
    TPopupMenu* pmTimeLineMusic = nullptr;
    TMenuItem* miAddMusic = nullptr;
    TMenuItem* miInsertMusic = nullptr;
    TMenuItem* N7 = nullptr;
    TMenuItem* miEdit = nullptr;
    TMenuItem* miDelete = nullptr;
    TMenuItem* N6 = nullptr;
    TMenuItem* miMoveUp = nullptr;
    TMenuItem* miMoveDown = nullptr;
    TPopupMenu* pmIconList = nullptr;
    TMenuItem* miAddMedia1 = nullptr;
    TMenuItem* N12 = nullptr;
    TMenuItem* miEditClip1 = nullptr;
    TMenuItem* miDeleteClip1 = nullptr;
    TPopupMenu* pmMotion = nullptr;
    TMenuItem* miApplyAllMotionType = nullptr;
    TMenuItem* miRandomizeMotion = nullptr;
    TMenuItem* ApplyDurationtoAllClips = nullptr;
    TPopupMenu* pmOrderBy = nullptr;
    TMenuItem* mitakeDate = nullptr;
    TMenuItem* miUpdateDate = nullptr;
    TMenuItem* miFileName = nullptr;
    TMenuItem* miRandomize = nullptr;
    TPopupMenu* pmSlideshow = nullptr;
    TMenuItem* miNewSlideshow = nullptr;
    TMenuItem* miDeleteSlideshow = nullptr;
    TMenuItem* miProperty = nullptr;
    TMenuItem* miRename = nullptr;
    TMenuItem* miAddMediaSlide = nullptr;
    TMenuItem* miAddBlankSlide = nullptr;

    // ---- The window's frame, menus and refresh ----
    // A press on the title picture or the title text drags the window, unless it fills the work area.
    void ImgTopMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void RzLabel2007MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ImgTopDblClick(TObject* Sender);
    void btnTlMinClick(TObject* Sender);
    // Closing goes through FormCloseQuery, so the close question comes first.
    void btnTlCloseClick(TObject* Sender);
    void miExitClick(TObject* Sender);
    // Toggles between the work area and 800 x 600, only while the preview is stopped.
    void BtnZoomInOutClick(TObject* Sender);
    void btnFileClick(TObject* Sender);
    void btnHelpClick(TObject* Sender);
    // Opens the help's welcome page.
    void miHelpClick(TObject* Sender);
    void RzPanel5Resize(TObject* Sender);
    // Logs the exception that reached the application; the user sees nothing and the program goes on.
    void ApplicationEvents1Exception(TObject* Sender, const Exception& E);
    // Brings the buttons, labels and views in line with the current album (none: nothing changes).
    void UpdateControls();
    // Double buffering for every TRzPanel and TRzBmpButton among the components `Owner` owns.
    void EnableDoubleBuffering(TComponent* Owner);
    // The window takes the work area when the screen is 800 x 600 or FMaximized is 1, else 800 x 600 centred on
    // the work area.
    void FitToScreen();

    // CM_CLIPREFRESH: the clip of an item of the album, when there is one at that index, is made again.
    void ClipRefreshed(int Index);
    // CM_CLIPPICTURE: the item's picture is now `Path`: the view showing takes it, the item keeps its file name.
    void ClipPictureChanged(const char16_t* Path, int Index);
    // The window's private messages (see above), WM_MOVE and 0x84F (answered 1); the rest as a form.
    void Dispatch(TMessage& Message) override;

    // ---- Operations filled in when the storyboard, the preview and the output arrive; empty until then ----
    // Posts `Msg` to the floating play bar when there is one.
    void PostToPlayBar(UINT Msg);
    void HidePlayBar();
    // Brings one storyboard clip in line with its item.
    virtual void RefreshClip(int Index, TMedia* Item);
    // The storyboard clip's picture.
    virtual void UpdateStoryboardPicture(int Index, const std::u16string& Path);
    void BtnBurnClick(TObject* Sender);
    void miOptionClick(TObject* Sender);

    // Where the preview frame goes in the page control: 508 x 420 while the window fills the work area, else
    // 326 x 284, centred with an offset of 10 to the left and 10 down; the bezel's eleven pictures around its
    // edges and the preview window inside them.
    void pnlThumbnailResize(TObject* Sender);
    // Centres the empty album's hint and its add button in their panel.
    void RzPanel12Resize(TObject* Sender);
    // The hint's own resize (its text follows the language and the skin's font) centres it again.
    void lblAddPhotovideoResize(TObject* Sender);
    void lblTotalLengthResize(TObject* Sender);

protected:
    // The window's handle comes with the program's icon for the desktop.
    void CreateWnd() override;

public:
    // Makes every component of the window with its stored properties and event bindings from the form's table
    // (MainFormLayout.cpp); the constructor runs it inside the framework's loading.
    void CreateComponents();
    // ---- end of the form's components ----

    // ---- The window's life and the project lifecycle: further operations ----
    // The program's arguments after its name (UTF-8), as the start-up received them; set before the window is
    // shown. A first argument naming a file is opened as a project when the window is first shown.
    std::vector<std::string> FProgramArguments;
    String TransitionThumbnailPath(int Id);
    // Adds an album named after its place with a black background (every new project's first album).
    void btnNewSlideshowClick(TObject* Sender);
    // WM_COPYDATA from a second start: an 8-bit project path, opened as Open does (the save question first).
    void WMCopyData(TMessage& Message);
    // WM_SAVEPROJECT.
    void WMSaveProject(TMessage& Message);
    // The window's own messages of its life: the open of a handed-over project and the output of the command
    // line, each run from the message loop. True when `Message` was one of them.
    bool LifeMessage(TMessage& Message);

    // ---- Operations filled in when the storyboard, the preview, the effect lists and the missing-media check
    // arrive; empty until then ----
    void CreatePlayBarWindow();
    void FreePlayBarWindow();
    void CreateTransitionForm();
    void FreeTransitionForm();
    void LoadTransitionCatalogue();
    void LoadMotionCatalogue();
    void FillTransitionList();
    void FillMotionList();
    void FreeCatalogueNames();
    void RebuildStoryboard(int Album);
    void FillThumbnailView(int Album);
    void ClearStoryboard();
    void SetStoryboardLanguage(int Language);
    // May end the command with the silent abort when the user cancels the missing media dialog.
    void CheckMissingMedia();

    // ---- The preview and its floating play bar ----
    // The play bar's buttons (WM_PLAYBAR_PLAY, _PAUSE, _STOP) and the windows that release it (WM_PLAYBAR_ALLOW,
    // _SHOW). True when `Message` was one of them.
    bool PreviewMessage(TMessage& Message);
    // Play: nothing without a current album and a selected clip; after a pause the engine goes on, else the
    // album is previewed from its start in pnlPreviewWnd. A preview that cannot start says "Preview Failed!" and
    // stays stopped.
    void PreviewPlay();
    void PreviewPause();
    // Stop, and the engine's end of play: the stopped state, the controls back, the bar shown.
    void PreviewStop();
    void PreviewPlayEnd(uint32_t iReturn);
    // The album's first background with the selected item's picture over it (only while stopped), in one step.
    void PaintPreviewStill(TRzPanel* Panel);
    void pnlPreviewWndPaint(TObject* Sender);
    void pnlPreviewPHPaint(TObject* Sender);
    void PnlPreviewPSPPaint(TObject* Sender);
    // The pointer over the preview frame or panel brings the bar back for three seconds.
    void ImgPreviewBottomMouseEnter(TObject* Sender);
    void ImgPreviewlbMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void TmrPlayBarHideTimer(TObject* Sender);
    // The engine's preview calls; the engine's own unless a test put a double here before the first call.
    PreviewEngine& Preview();
    std::shared_ptr<PreviewEngine> FPreviewEngine;
    // The engine event component's end-of-play handler while a preview runs.
    std::function<void(uint32_t)> FSavedPlayEnd;
    int FPlayBarCountdown = 0;
    // The background colour dialog over the project's first album; the preview shows its answer.
    void miBackgroundcolorClick(TObject* Sender);
    // The About window; the play bar stays away until it closes.
    void miAboutClick(TObject* Sender);

private:
    // A press on the window or its title: the desktop moves the window with the mouse (not while maximised) and
    // the play bar follows.
    void DragWindow();
    // The Yes of a save question: to ProjectFileName, or under a name the user gives. False when the user
    // cancelled the name dialog or the save failed (reported).
    bool SaveChangedProject();
    // The save question: `fileQuestion` (a language string) for a project with a file.
    String SaveQuestionText(int fileQuestion);
    // The automatic save's file in a working folder.
    static std::string WorkingProjectFile(const std::string& folder);
    // The question before a changed project is replaced (`fileQuestion` for a project with a file): Stopped when
    // the user cancelled the name dialog or the save failed, so the command stops.
    enum class SaveQuestion { Unchanged, Saved, Discarded, Stopped };
    SaveQuestion AskToSave(int fileQuestion);
    // Stops the preview and asks; with No a new project replaces the changed one. False: the open stops.
    bool PrepareOpen();
    void OpenHandedOverProject(const std::string& path);
    bool WriteProjectFile(const std::string& file);
    void DeleteWorkingFolder();
    // The product's name and the open project's place; the name alone for a project without a file.
    void ShowTitle(const String& path);
    void StartNewProject();
    static bool IsValidProjectName(const String& name);
    void RunAutoOutput();

    // Paths handed over by second starts, opened one at a time from the message loop.
    std::vector<std::string> FHandedOver;
    // Set once the run has made its first project: from then on the working folder's automatic save is the
    // run's own, never a project of a run that did not close.
    bool m_projectMade = false;

    // ---- The preview's own steps ----
    void BindPreviewEvents();
    // The play bar belongs to the application, which may free it first at the end: PlayBarWindow then forgets it.
    void Notification(TComponent* AComponent, TOperation Operation) override;
    bool AlbumHasItems(int Album) const;
    // The controls a preview locks while it runs.
    void EnablePlayLockedControls(bool Enabled);
    // The stopped state: the bar's stopped look, the locked controls back, the hide timer off, the bar shown.
    void EndPreview();
};
