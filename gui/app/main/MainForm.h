// The main window: a borderless, skinned window holding the storyboard, the album views, the preview, the effect
// lists and the command buttons; its life from creation to destruction, its frame, menus and refresh, and the
// project lifecycle (new, open, save, save as) that works on the open project.
#pragma once

#include <gui/app/base/PlayBarMessages.h>
#include <gui/app/effects/EffectCatalogue.h>
#include <gui/app/storyboard/TVistrand.h>
#include <gui/components/FSComCtrls.h>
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
class TFSListItem;
class TFSPhotoView;
class TfrmTransitionEdit;
class TFrmPlayToolBar;
class TImage;
class TMedia;
class TMusic;
class TSlide;
class TTrack;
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
class TVistrand;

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

    // ---- Media import, thumbnails, dropped files and the missing media check ----
    // Append (or insert at the selected item) pictures and clips, or music, chosen in the platform's file dialog.
    void btnAddClipsClick(TObject* Sender);
    void miAddMediaClick(TObject* Sender);
    void miInsertMediaClick(TObject* Sender);
    void BtnAddBgMusicClick(TObject* Sender);
    void miInsertMusicClick(TObject* Sender);
    // The batch loops: each file in list order with the progress window; a file that cannot be added is named
    // in a message and the loop goes on. The progress window is gone when a loop ends, however it ends.
    void AddMediaFiles(const std::vector<std::u16string>& Files);
    void InsertMediaFiles(int Index, const std::vector<std::u16string>& Files);
    void AddMusicFiles(const std::vector<std::u16string>& Files);
    void InsertMusicFiles(int Index, const std::vector<std::u16string>& Files);
    // Index -1 appends. False when the file was not added.
    bool ImportMediaFile(const std::u16string& Path, int Index);
    bool ImportPicture(const std::u16string& Path, int Index);
    bool ImportClip(const std::u16string& Path, int Index);
    bool ImportMusic(const std::u16string& Path, int Index);
    // True when the file opens in the media probe and has a sound of a length above 0.
    bool ProbeAudioLength(const std::u16string& Path, int64_t& Length);
    // The clip's thumbnail in the project's temporary folder: named after the file, unless that name belongs to
    // another source already, then made unique. False (and `Thumbnail` empty) when it could not be written.
    bool MakeClipThumbnail(std::u16string& Thumbnail, const std::u16string& Path, bool Png);
    // The current album's thumbnail from its item `ItemIndex` (-1: the first).
    void MakeAlbumThumbnail(int ItemIndex);
    // VM_DROPFILES, once per file of a drop, with the index of the clip each goes before: the files of one drop
    // are gathered and imported together once the drop is over.
    void tlSlideshowDropFiles(TObject* Sender, const String& filename, int index);
    // Files dropped from another program, imported as the Add command imports them, before the item at `Index`
    // in their order (at the end for an index past the album's items).
    void DropMediaFiles(const std::vector<std::u16string>& Files, int Index);
    // The window's own message of the import (the gathered drop); true when `Message` was it.
    bool ImportMessage(TMessage& Message);
    // After a repair of the project: the selection kept inside the album and the view showing built again.
    void ShowRepairedAlbum();

    // ---- The storyboard and the album views ----
    // The storyboard of the current album, under the storyboard bar; its events are bound by the form.
    TVistrand* tlSlideshow = nullptr;
    // The picture that shows an item in either view: its working copy in the project's temporary folder; for a
    // picture whose copy is gone, the file it was imported from; the program's missing-file picture when the
    // file chosen does not exist (also for no item).
    static std::u16string ItemPicturePath(TMedia* Item);
    // The view showing refilled from the album: the thumbnail view in thumbnail mode, else the storyboard.
    void RefreshAlbumView(int Album);
    // Selects the clip in the storyboard (nothing outside the clips) and enables the clip buttons exactly when
    // the current album has an item there.
    void SelectClip(int Index);
    // Every music item's times of the track (the album's first) into the storyboard's music lane.
    void PushMusicTimes(TTrack* Track);
    // One music item's times read back from the storyboard into the first track; the fades follow a trim.
    // ReadMusicStart is false when the album has no music track.
    void ReadMusicTrim(int Index);
    bool ReadMusicStart(int Index);
    // The item's field and the storyboard's mark together.
    void SetItemLength(TMedia* Item, int Index, INT64 Length);
    void SetItemMotion(TMedia* Item, int Index, int Motion);
    // The album's thumbnail takes the name of the program's default album picture, "Album.jpg" (after its clips
    // were deleted).
    void ResetAlbumThumbnail(int Album);
    // The storyboard's events.
    void tlSlideshowClipSelected(TObject* Sender, int Index, TClipType bsType);
    void tlSlideshowClipMoving(TObject* Sender, LongBool& AllowMoved);
    void tlSlideshowClipMoved(TObject* Sender, int MoveCount, int DesIndex);
    void tlSlideshowClipDBClk(TObject* Sender, int index, TClipType bsType);
    void tlSlideshowClipChanged(TObject* Sender, int index, TClipChangedTypes cctTypes);
    void tlSlideshowClipRBtnClick(TObject* Sender, int index, const TPoint& pt);
    void tlSlideshowClipMotionClk(TObject* Sender, int index);
    void tlSlideshowClipKeyDown(TObject* Sender, unsigned Key, TShiftState shift);
    void tlSlideshowMusicSelected(TObject* Sender, int index, int TrackIndex);
    void tlSlideshowMusicChanged(TObject* Sender, int index, TMusicChangedTypes mctTypes, int TrackIndex);
    void tlSlideshowMusicDBClk(TObject* Sender, int index, int TrackIndex);
    void tlSlideshowMusicRBtnClk(TObject* Sender, int index, const TPoint& pt, int TrackIndex);
    // The switch between the views, and the thumbnail view's events.
    void btnIconViewClick(TObject* Sender);
    void btnStoryBoardViewClick(TObject* Sender);
    void lvIconListChange(TObject* Sender, TFSListItem* Item, TItemChange Change);
    void lvIconListSelectItem(TObject* Sender, TFSListItem* Item, bool Selected);
    void lvIconListDblClick(TObject* Sender);
    void lvIconListKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void lvIconListDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
    void lvIconListDragDrop(TObject* Sender, TObject* Source, int X, int Y);
    void lvIconListOrderChange(TObject* Sender);
    void pmIconListPopup(TObject* Sender);
    // The clip commands.
    void btnEditClipsClick(TObject* Sender);
    void DelClipClick(TObject* Sender);
    void miDelClipClick(TObject* Sender);
    void miDeleteAllClipClick(TObject* Sender);
    void btnRotateLeftClick(TObject* Sender);
    void btnRotateRightClick(TObject* Sender);
    void btnL90Click(TObject* Sender);
    void btnR90Click(TObject* Sender);
    void BtnOrderByClick(TObject* Sender);
    // The four sort items: the sender's tag is the sort key.
    void mitakeDateClick(TObject* Sender);
    // Turns the item's picture by `Degrees` (90 or 270) into its working copy, named anew when it has none; a
    // turn that fails is reported and the picture still saved. Logs "Media is nil" for no item.
    void RotatePicture(int Degrees, TMedia* Item);
    // The music commands.
    void btnEdtMusicClick(TObject* Sender);
    void miEditClick(TObject* Sender);
    void miDeleteClick(TObject* Sender);
    void miMoveUpClick(TObject* Sender);
    void miMoveDownClick(TObject* Sender);
    void miDeleteMusicClick(TObject* Sender);
    void cbLoopAudioClick(TObject* Sender);
    // The music editor on the item, then the track laid end to end and shown so.
    void EditMusic(TMusic* Item, TTrack* Track);
    void DeleteMusic(int Index);
    // The pair in its new order: the first starts where the pair started, the second where the first stops;
    // each keeps its duration and its fades' lengths.
    void SwapMusicTimes(TMusic* First, TMusic* Second);
    // The windows of other parts that these commands open (MainFormOtherWindows.cpp).
    enum class ClipEditor { Slide, Video };
    enum class ImportCommand { Media, Music };
    void OpenClipEditor(ClipEditor Kind);
    void ShowTransitionWindow(int Clip);
    void RunImportCommand(ImportCommand Kind);
    void OpenMusicEditor(TMusic* Item);
    void ShowPlayBarAgain();

    // ---- The effect lists: the catalogues, the motion panel and its commands, the transition window ----
    // Apply the motion list's entry to the selected clip (and its duration to a picture).
    void ApplyClick(TObject* Sender);
    void BtnRandomizeClick(TObject* Sender);
    void btnBatchClick(TObject* Sender);
    void miApplyAllMotionTypeClick(TObject* Sender);
    void miRandomizeMotionClick(TObject* Sender);
    void ApplyDurationtoAllClipsClick(TObject* Sender);
    void miDeleteMotionClick(TObject* Sender);
    void miDeleteAllMotionClick(TObject* Sender);
    // Selecting a motion previews it in the panel's preview.
    void lvMotionSelectItem(TObject* Sender, TFSListItem* Item, bool Selected);
    void lvMotionDblClick(TObject* Sender);
    // Opens the closed motion panel or closes the open one, sliding.
    void btnMotionClick(TObject* Sender);
    void TickPanel3Click(TObject* Sender);
    void btnAutoHideClick(TObject* Sender);
    // One step of the panel's slide (Tmr, every 50 ms).
    void TmrTimer(TObject* Sender);
    // One second of the open panel's auto-close countdown (TmrClose).
    void TmrCloseTimer(TObject* Sender);
    void pnlMotionEffectResize(TObject* Sender);
    // Plays motion `Id` in the panel's preview; false when the engine did not start it.
    bool PreviewMotion(int Id);
    // The engine's end of a motion preview.
    void StopMotionPreview(uint32_t Code);
    // The catalogues the lists show, read when the window is first shown.
    EffectCatalogue FEffects;
    TfrmTransitionEdit* FTransitionForm = nullptr;
    int FPanelCountdown = 0;
    // The engine event component's end handler while a motion preview holds the slot.
    std::function<void(uint32_t)> FSavedMotionPlayEnd;
    bool FMotionPreviewing = false;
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

    // ---- Media import: the loops, the items and the views ----
    // The album of FCurrentAlbum, null when there is none.
    TSlide* ImportAlbum() const;
    // `Appending`: the add loop (it lets messages through and names the album's limit); `KeepOrder`: each file
    // goes after the items of the files before it rather than before them.
    void RunMediaBatch(int Index, const std::vector<std::u16string>& Files, bool Appending, bool KeepOrder = false);
    void RunMusicBatch(int Index, const std::vector<std::u16string>& Files);
    // The selection after an add: the album's last item, in the view showing.
    void SelectLastImported();
    void SelectStoryboardClip(int Index);
    void AddPictureFrame(const std::u16string& Path, int Index, UINT Frame, int Width, int Height);
    static void SetFileTimes(TMedia* Item, const std::u16string& Path);
    void FillImportTransition(TMedia* Item, bool Picture);
    // True when an item of the project other than a clip of `Source` keeps `Name` as its file.
    bool ThumbnailShowsOtherSource(const std::u16string& Name, const std::u16string& Source) const;
    // The new item in the view showing: `Picture` is the file it shows.
    void ShowImportedItem(int Index, const std::u16string& Picture, const std::u16string& Caption, TMedia* Item,
                          bool Clip);
    void ShowImportedMusic(int Index, const std::u16string& Path, int64_t Length);
    // The storyboard's music lane takes the times of the album's first track.
    void ShowMusicTimes();
    // The files of the drop being delivered, and the index the first goes before.
    std::vector<std::u16string> m_droppedFiles;
    int m_dropIndex = -1;

    // ---- The storyboard and the album views ----
    // A stretched clip's new time taken into its item, or the item's time put back when it may not change.
    void ClipTimeStretched(TMedia* Item, int Index);
    // Marks the album's items of the thumbnail view's selected photo items, and only those.
    void MarkSelectedPhotos();
    void RotateSelectedClip(int Degrees);
    void RotateSelectedPhotos(int Degrees, const char16_t* ErrorText);
    // The selected music item one place up (-1) or down (1), with its times and the storyboard's lane.
    void MoveSelectedMusic(int Step);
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
