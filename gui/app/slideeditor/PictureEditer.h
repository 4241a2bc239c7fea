// The slide editor: a modal, skinned window that embeds the picture editor's window in a panel, hands it one
// picture or colour item of an album and keeps its pages in step with the editor's notifications. Its pages put
// texts, clip art, a mask and a frame on the picture, crop it, zoom it, apply photo effects, caption one item or
// the whole album, and give the item its own music or a recorded voice. It moves to the previous or next item
// without closing and tells the main window, by its handle, which picture now stands for each item it changed.
// GUI thread only.
#pragma once

#include <gui/app/dialogs/CommParent.h>
#include <gui/app/editors/LayerwellImports.h>
#include <gui/app/slideeditor/PictureEditorMessages.h>
#include <gui/widgets/TRzSpinEdit.h>

#include <memory>
#include <string>
#include <vector>

class TFilterList;
class TFSPhotoView;
class TMedia;
class TMenuItem;
class TOpenDialog;
class TPopupMenu;
class TRzBmpButton;
class TRzButtonEdit;
class TRzCheckBox;
class TRzColorEdit;
class TRzComboBox;
class TRzGroupBox;
class TRzLabel;
class TRzMemo;
class TRzPageControl;
class TRzPanel;
class TRzSpinEdit;
class TRzTabSheet;
class TRzToolButton;
class TRzTrackBar;
class TRzURLLabel;
class TSlide;
class TTimer;

// What the window tells the main window, which answers to them as CM_CLIPREFRESH and CM_CLIPPICTURE (sent, so the
// main window has acted when the call returns): an item was saved (wParam: its index); an item's picture is now
// the file at a path (wParam: the UTF-16 path, the sender's; lParam: the item's index).
constexpr UINT kClipRefreshMessage = 1137;
constexpr UINT kClipPictureMessage = 1140;
// Posted to itself after every change of the working photo effects.
constexpr UINT CM_FILTER = 1247;

// The pages of the right-hand column, by the tag of the home page's links.
enum class EditPage { Crop = 1, Effects = 2, Text = 3, Mask = 4, Frame = 5, ClipArt = 6, Music = 7 };

class TfrmPictureEditer : public TFrmCommParent {
public:
    // The window for item `clip_index` of album `album_index` of the open project. The editor opens and the item
    // loads when the window is made (FormCreate). Raises EComponentError when the form cannot be built.
    static TfrmPictureEditer* CreateForClip(TComponent* AOwner, int album_index, int clip_index);
    ~TfrmPictureEditer() override;

    // The window that hears of the saved items; none until set (nothing is sent then).
    void SetMainWindow(HWND window) { m_mainWindow = window; }
    // The picture file that now stands for the item shown last, and whether it was saved.
    bool GetResult(std::u16string& path) const;

    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormDestroy(TObject* Sender);
    void Dispatch(TMessage& Message) override;

    // The item's picture source and frame for the editor: a turned picture's turned copy, a clip's working
    // picture, nothing for a colour item.
    void PrepareSourcePicture(TMedia& item);
    // A fresh output picture and the item handed to the editor again (after a move to another item).
    void ReloadEditor();
    // The pages, buttons and labels from the item and the editor.
    void LoadMediaState();

    // The frame and home page.
    void btnPicEditClick(TObject* Sender);
    void btnHomePageClick(TObject* Sender);
    void pcTextPageChange(TObject* Sender);
    void btnPageCropMouseEnter(TObject* Sender);
    void btnPageCropMouseLeave(TObject* Sender);
    void Panel1Resize(TObject* Sender);

    // Layers (texts, clip art, mask, frame) and the editor's menu.
    void btnAddTextClick(TObject* Sender);
    void btnDeleteTextClick(TObject* Sender);
    void mmContentChange(TObject* Sender);
    void btnBoldClick(TObject* Sender);
    void seFontTransChange(TObject* Sender);
    void btnTextAdvanceClick(TObject* Sender);
    void btnAddClipClick(TObject* Sender);
    void btnOtherClipClick(TObject* Sender);
    void btnSetMaskClick(TObject* Sender);
    void tlbtnDelMaskClick(TObject* Sender);
    void btnSetFrameClick(TObject* Sender);
    void tlbtnDelFrameClick(TObject* Sender);
    void cmbClipsTypeChange(TObject* Sender);
    void cbMaskTypeChange(TObject* Sender);
    void cbFrameTypeChange(TObject* Sender);
    void pmOperatePopup(TObject* Sender);
    void miMoveUpClick(TObject* Sender);
    void miMoveDownClick(TObject* Sender);
    void RzBmpButton2Click(TObject* Sender);
    void mbtnDeleteTextClick(TObject* Sender);
    void lblResourceLinkClick(TObject* Sender);
    void lblSourceLinkMouseEnter(TObject* Sender);
    void lblSourceLinkMouseLeave(TObject* Sender);
    void TextRecordFromControls(PictureTextRec& record);
    void TextControlsFromRecord(const PictureTextRec& record);
    void EnableTextControls(bool enabled);
    void EnableClipArtControls(bool enabled);
    void EnableMaskDelete(bool enabled);
    void EnableFrameDelete(bool enabled);

    // Crop, zoom, photo effects, restore, save and moving to another item.
    void btnCutOkClick(TObject* Sender);
    void btnCutCancelClick(TObject* Sender);
    void cboRatioChange(TObject* Sender);
    void edtTopChange(TObject* Sender);
    void edtTopButtonClick(TObject* Sender, TSpinButtonType Button);
    void tkZoomChange(TObject* Sender);
    void tkBrightnessChange(TObject* Sender);
    void edtBrightnessButtonClick(TObject* Sender, TSpinButtonType Button);
    void RzBmpButton3Click(TObject* Sender);
    void chkWoodClick(TObject* Sender);
    void chkInverstClick(TObject* Sender);
    void btnRestoreClick(TObject* Sender);
    void btnSaveClick(TObject* Sender);
    void pmiSaveAndNextClick(TObject* Sender);
    void pmiSaveAndExitClick(TObject* Sender);
    void btnPreviousClick(TObject* Sender);
    void SyncEffectControls();

    // Captions of one kind, for the item or the whole album.
    void pmAddTextPopup(TObject* Sender);
    void pm1Popup(TObject* Sender);
    void miAddFilenameClick(TObject* Sender);
    void miAddSlidenameClick(TObject* Sender);
    void mi_AddordernumberClick(TObject* Sender);
    void mi_TakeTimeClick(TObject* Sender);
    void AddfilenameAllClick(TObject* Sender);
    void miAddSlidenameAllClick(TObject* Sender);
    void mi_AddordernumberforallClick(TObject* Sender);
    void mi_AllTakeTimeClick(TObject* Sender);
    void mi_DeletefilenameforallClick(TObject* Sender);
    void mi_DeleteslidenameforallClick(TObject* Sender);
    void mi_DeleteslidenumberforallClick(TObject* Sender);
    void mi_DeleteTakeTimeForAllClick(TObject* Sender);

    // The music page and the voice recording.
    void EdtClipMusicButtonClick(TObject* Sender);
    void EdtClipMusicChange(TObject* Sender);
    void btnDelMusicClick(TObject* Sender);
    void btnEditMusicClick(TObject* Sender);
    void btnRecordMusicClick(TObject* Sender);
    void tmRecordTimer(TObject* Sender);
    void RecordSaveCanClose(TObject* Sender, bool& CanClose);
    void ShowMusicLengths();
    // The window's texts from the language file.
    void ApplyLanguage();

    // The frame.
    TRzPanel* pnlImageWnd = nullptr;
    TRzPanel* RzPanel9 = nullptr;
    TRzToolButton* btnSave = nullptr;
    TRzToolButton* btnRestore = nullptr;
    TPopupMenu* pmSave = nullptr;
    TMenuItem* pmiSaveAndNext = nullptr;
    TMenuItem* pmiSaveAndExit = nullptr;
    TRzPanel* pnlPictureEdit = nullptr;
    TRzPanel* Panel1 = nullptr;
    TRzPanel* RzPanel1 = nullptr;
    TRzTrackBar* tkZoom = nullptr;
    TRzBmpButton* BtnPrevious = nullptr;
    TRzBmpButton* btnNext = nullptr;
    TRzPanel* pnlText = nullptr;
    TRzPanel* pnlPicEdit = nullptr;
    TRzBmpButton* btnHomePage = nullptr;
    TRzPageControl* pcText = nullptr;
    TRzTabSheet* tsHomePage = nullptr;
    TRzTabSheet* tsClips = nullptr;
    TRzTabSheet* tsText = nullptr;
    TRzTabSheet* tsMasks = nullptr;
    TRzTabSheet* tsFrames = nullptr;
    TRzTabSheet* tsCut = nullptr;
    TRzTabSheet* tsFilter = nullptr;
    TRzTabSheet* tsMusicPage = nullptr;
    TRzGroupBox* grpeleAdd = nullptr;
    TRzLabel* lblPageCrop = nullptr;
    TRzLabel* lblFilter = nullptr;
    TRzLabel* lblPageText = nullptr;
    TRzLabel* lblPageFrame = nullptr;
    TRzLabel* lblPageClipart = nullptr;
    TPopupMenu* pmOperate = nullptr;
    TMenuItem* mniAddText = nullptr;
    TMenuItem* mniDelLayer = nullptr;
    TMenuItem* mniDelMask = nullptr;
    TMenuItem* mniDelFrame = nullptr;
    TMenuItem* miMoveUp = nullptr;
    TMenuItem* miMoveDown = nullptr;
    TMenuItem* N1 = nullptr;
    TMenuItem* N2 = nullptr;
    TMenuItem* N3 = nullptr;
    TOpenDialog* dlgSelectImage = nullptr;
    TOpenDialog* dlgOpenMusic = nullptr;
    TTimer* tmRecord = nullptr;

    // The text page.
    TRzPanel* RzPanel21 = nullptr;
    TRzLabel* lblText = nullptr;
    TRzMemo* mmContent = nullptr;
    TRzLabel* lblFontName = nullptr;
    TRzComboBox* cmbFontName = nullptr;
    TRzLabel* lblFontSize = nullptr;
    TRzSpinEdit* EdtFontSize = nullptr;
    TRzLabel* lblFontColor = nullptr;
    TRzColorEdit* ceFontColor = nullptr;
    TRzLabel* lblStytle = nullptr;
    TRzBmpButton* btnBold = nullptr;
    TRzBmpButton* btnItalic = nullptr;
    TRzBmpButton* btnUnderline = nullptr;
    TRzLabel* lblTransparent = nullptr;
    TRzTrackBar* seFontTrans = nullptr;
    TRzBmpButton* btnTextAdvance = nullptr;
    TRzBmpButton* btnAddText = nullptr;
    TRzBmpButton* btnDeleteText = nullptr;
    TRzBmpButton* RzBmpButton2 = nullptr;
    TRzBmpButton* mbtnDeleteText = nullptr;
    TPopupMenu* pmAddText = nullptr;
    TMenuItem* miAddFilename = nullptr;
    TMenuItem* miAddSlidename = nullptr;
    TMenuItem* mi_Addordernumber = nullptr;
    TMenuItem* mi_TakeTime = nullptr;
    TMenuItem* miAddfilenameAll = nullptr;
    TMenuItem* miAddSlidenameAll = nullptr;
    TMenuItem* mi_Addordernumberforall = nullptr;
    TMenuItem* mi_AllTakeTime = nullptr;
    TPopupMenu* pm1 = nullptr;
    TMenuItem* mi_Deletefilenameforall = nullptr;
    TMenuItem* mi_Deleteslidenameforall = nullptr;
    TMenuItem* mi_Deleteslidenumberforall = nullptr;
    TMenuItem* mi_DeleteTakeTimeForAll = nullptr;

    // The clip art, mask and frame pages.
    TRzPanel* RzPanel4 = nullptr;
    TRzLabel* lblType = nullptr;
    TRzLabel* RzLabel4 = nullptr;
    TRzComboBox* cmbClipsType = nullptr;
    TFSPhotoView* lstvClip = nullptr;
    TRzPanel* RzPanel5 = nullptr;
    TRzLabel* lblClipOpacity = nullptr;
    TRzTrackBar* trbClip = nullptr;
    TRzBmpButton* btnAddClip = nullptr;
    TRzBmpButton* btndeleteClips = nullptr;
    TRzBmpButton* btnOtherClip = nullptr;
    TRzURLLabel* RzURLLabel2 = nullptr;
    TRzPanel* RzPanel2 = nullptr;
    TRzLabel* Label2 = nullptr;
    TRzLabel* RzLabel2 = nullptr;
    TRzComboBox* cbMaskType = nullptr;
    TFSPhotoView* lstvMask = nullptr;
    TRzPanel* RzPanel3 = nullptr;
    TRzBmpButton* btnSetMask = nullptr;
    TRzBmpButton* btnDelMask = nullptr;
    TRzURLLabel* RzURLLabel1 = nullptr;
    TRzPanel* RzPanel6 = nullptr;
    TRzLabel* Label3 = nullptr;
    TRzLabel* RzLabel3 = nullptr;
    TRzComboBox* cbFrameType = nullptr;
    TFSPhotoView* lstvFrame = nullptr;
    TRzPanel* RzPanel7 = nullptr;
    TRzBmpButton* btnSetFrame = nullptr;
    TRzBmpButton* btnDelFrame = nullptr;
    TRzURLLabel* lblSourceLink = nullptr;

    // The crop page.
    TRzGroupBox* RzGroupBox1 = nullptr;
    TRzLabel* RzLabel8 = nullptr;
    TRzComboBox* cboRatio = nullptr;
    TRzGroupBox* RzGroupBox2 = nullptr;
    TRzLabel* lblTop = nullptr;
    TRzSpinEdit* edtTop = nullptr;
    TRzLabel* RzLabel5 = nullptr;
    TRzSpinEdit* edtBottom = nullptr;
    TRzLabel* RzLabel6 = nullptr;
    TRzSpinEdit* edtLeft = nullptr;
    TRzLabel* RzLabel7 = nullptr;
    TRzSpinEdit* edtRight = nullptr;
    TRzGroupBox* RzGroupBox3 = nullptr;
    TRzLabel* RzLabel9 = nullptr;
    TRzLabel* lblSourceSize = nullptr;
    TRzLabel* lblinfoSize = nullptr;
    TRzLabel* lblCutsize = nullptr;
    TRzBmpButton* btnCutOk = nullptr;
    TRzBmpButton* btnCutCancel = nullptr;

    // The photo effect page.
    TRzGroupBox* RzGroupBox5 = nullptr;
    TRzLabel* RzLabel10 = nullptr;
    TRzTrackBar* tkBrightness = nullptr;
    TRzSpinEdit* edtBrightness = nullptr;
    TRzLabel* RzLabel11 = nullptr;
    TRzTrackBar* tkContrast = nullptr;
    TRzSpinEdit* edtConstrast = nullptr;
    TRzBmpButton* RzBmpButton3 = nullptr;
    TRzGroupBox* RzGroupBox6 = nullptr;
    TRzCheckBox* chkWood = nullptr;
    TRzCheckBox* chkInverst = nullptr;
    TRzPanel* pnlFilterButton = nullptr;

    // The music page.
    TRzLabel* RzLabel15 = nullptr;
    TRzButtonEdit* EdtClipMusic = nullptr;
    TRzBmpButton* btnRecordMusic = nullptr;
    TRzBmpButton* btnEditMusic = nullptr;
    TRzBmpButton* btnDelMusic = nullptr;
    TRzGroupBox* RzGroupBox4 = nullptr;
    TRzLabel* lbNscBegin = nullptr;
    TRzLabel* lbVideoLength = nullptr;
    TRzLabel* lbMscLen = nullptr;
    TRzLabel* lbMscLenV = nullptr;
    TRzPanel* pnlRecord = nullptr;
    TRzLabel* RzLabel1 = nullptr;
    TRzLabel* lbRecordTime = nullptr;

    // State the tests and the main window read.
    int ClipIndex() const { return m_clipIndex; }
    TMedia* Media() const { return m_media; }
    HPIXEDITOR Editor() const { return m_editor; }
    HWND EditorWindow() const { return m_editorWindow; }
    const std::u16string& OutputPicture() const { return m_outputPicture; }
    const std::u16string& SourcePicture() const { return m_sourcePicture; }
    int SourceFrame() const { return m_sourceFrame; }
    bool Saved() const { return m_saved; }
    TFilterList& WorkingFilters() { return *m_workingFilters; }
    const std::vector<std::u16string>& ClipArtFiles() const { return m_clipFiles; }
    const std::vector<std::u16string>& MaskFiles() const { return m_maskFiles; }
    const std::vector<std::u16string>& FrameFiles() const { return m_frameFiles; }
    // The recorded length as the recorder keeps it, read as a whole.
    int64_t RecordedLength() const;
    bool Recording() const { return m_recordingState == kRecording; }

    // The drop callback the editor calls for a thumbnail dragged onto it: the path of entry `item_index` of the
    // page showing.
    static int FileNameCallBack(int item_index, WCHAR* path_out, int* kind_out);

    // Made through New (which CreateForClip calls), so that FormCreate runs once the window is whole.
    TfrmPictureEditer(TComponent* AOwner, int album_index, int clip_index);

private:
    // The parts of the window, one file each.
    void openEditor();
    void fillFontsAndResourceTypes();
    void fillResourcePage(int page_tag, const std::u16string& category);
    void onPixEdit(int code, LPARAM lParam);
    void onCurrentLayer(LPARAM kind);
    void onCountOfLayers(int code, int count);
    void onCropChanged(LPARAM mode);
    void showCropEdits(const float margins[4], bool only_untyped);
    void showCutSize(const float margins[4]);
    // The source size and the cut size, as the editor has them.
    void showPictureSizes();
    void enterCropMode();
    void leaveCropMode(bool apply);
    void setZoomSliderFromEditor();
    void postFilters();
    void applyFilters();
    void enableNavigation();
    bool saveItem();
    void moveTo(int step, bool save_first);
    void captionOnItem(int kind);
    void captionForAll(int kind);
    void deleteCaptionForAll(int kind);
    void setItemMusic(const std::u16string& file, int64_t length);
    void startRecording();
    void stopRecording();
    void abandonRecording();
    std::u16string hintFontName() const;
    void sendToMain(UINT message, WPARAM wParam, LPARAM lParam);

    const LayerwellImports* m_layerwell = nullptr;
    int m_albumIndex = 0;
    int m_clipIndex = 0;
    TSlide* m_album = nullptr;
    TMedia* m_media = nullptr;
    HPIXEDITOR m_editor = nullptr;
    HWND m_editorWindow = nullptr;
    HWND m_mainWindow = nullptr;
    std::u16string m_outputPicture;
    std::u16string m_sourcePicture;
    int m_sourceFrame = 0;
    bool m_saved = false;
    bool m_updating = false;
    bool m_zoomLoading = false;
    bool m_cropTyped[4] = {};
    bool m_cropUpdating = false;
    bool m_cropMode = false;
    std::unique_ptr<TFilterList> m_workingFilters;
    std::vector<std::u16string> m_clipTypes, m_maskTypes, m_frameTypes;
    std::vector<std::u16string> m_clipFiles, m_maskFiles, m_frameFiles;
    std::u16string m_artStyle;
    static constexpr int kIdle = 3;
    static constexpr int kRecording = 2;
    int m_recordingState = kIdle;
    // Written by the recorder's thread while it records: read and written only through std::atomic_ref.
    alignas(8) int64_t m_recordedLength = 0;
    bool m_previousWasEnabled = false;
    bool m_nextWasEnabled = false;
};

// The one open slide editor, which the editor's drop callback reads; set while a window lives.
extern TfrmPictureEditer* frmPictureEditer;

// Edits item `clip_index` of album `album_index` of the open project in a slide editor owned by `owner`, telling
// `main_window` of the items it changes, and frees it. True when the item shown last was saved, with `path` the
// picture that now stands for it (a file that exists); false with `path` empty otherwise. Blocks, delivering the
// thread's messages. GUI thread.
bool ShowSlideEditor(TComponent* owner, HWND main_window, int album_index, int clip_index, std::u16string& path);
