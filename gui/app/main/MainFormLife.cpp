// The main window's life: creation, the first showing (the project of the command line, the resumed project, the
// automatic output), the language texts, the close question, closing and destruction, the window-level mouse,
// size and key handlers, and the hand-over of a project from a second start.
#include <gui/app/main/MainForm.h>

#include <engine/Pictrelle.h>
#include <gui/app/base/IniFile.h>
#include <gui/app/base/WriteLog.h>
#include <gui/app/dialogs/GenerateMsgbox.h>
#include <gui/app/model/ProjectModel.h>
#include <gui/components/CommUnt.h>
#include <gui/components/FSPhotoView.h>
#include <gui/components/UIChange.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzLabel.h>
#include <gui/widgets/TRzPageControl.h>
#include <gui/widgets/TRzTabSheet.h>
#include <outside/tarnix/Tarnix.h>
#include <platform/gdi/Gdi.h>
#include <platform/gdi/Paint.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/SysUtils.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/TImage.h>
#include <platform/vcl/TPopupMenu.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Input.h>
#include <platform/win32/MessageBox.h>
#include <platform/win32/Messages.h>
#include <platform/win32/SystemMetrics.h>
#include <platform/win32/Text.h>
#include <resources/ResourcePaths.h>
#include <resources/TextIds.h>

#include <string>

namespace {

// Posted to the window itself: open the next handed-over project; run the output requested on the command line
// once the first showing is complete.
constexpr UINT kOpenHandedOverMessage = WM_APP + 1;
constexpr UINT kRunAutoOutputMessage = WM_APP + 2;

constexpr char16_t kTitle[] = u"Corvellan Tovari";

// Where ApplyLanguage puts a text.
enum class TextTarget { Hint, Caption, MenuCaption, ButtonCaption };
struct LanguageText {
    int id;
    const char16_t* component;
    TextTarget target;
};
// clang-format off
constexpr LanguageText kLanguageTexts[] = {
    {kTextMainEditClipHint, u"btnClipEdt1", TextTarget::Hint},
    {kTextMainPegHint, u"btnAutoHide", TextTarget::Hint},
    {kTextMainDuration, u"RzLabel2", TextTarget::Caption},
    {kTextMainSeconds, u"RzLabel4", TextTarget::Caption},
    {kTextMainApply, u"Apply", TextTarget::Caption},
    {kTextMainRandomize, u"BtnRandomize", TextTarget::Caption},
    {kTextMainApplyAll, u"btnBatch", TextTarget::Caption},
    {kTextMainMotionEffects, u"Label1", TextTarget::Caption},
    {kTextMainEmptyAlbum, u"lblAddPhotovideo", TextTarget::Caption},
    {kTextMainStoryboardViewHint, u"btnStoryBoardView", TextTarget::Hint},
    {kTextMainSort, u"BtnOrderBy", TextTarget::Caption},
    {kTextMainSortHint, u"BtnOrderBy", TextTarget::Hint},
    {kTextMainDeleteClipsHint, u"DelClip", TextTarget::Hint},
    {kTextMainRotateRightHint, u"btnR90", TextTarget::Hint},
    {kTextMainRotateLeftHint, u"btnL90", TextTarget::Hint},
    {kTextMainAddPhotoVideo, u"btnAddPhotoVideo", TextTarget::Caption},
    {kTextMainTotalLength, u"lblTotalLength", TextTarget::Caption},
    {kTextMainThumbnailViewHint, u"btnIconView", TextTarget::Hint},
    {kTextMainAddMusicHint, u"BtnAddBgMusic", TextTarget::Hint},
    {kTextMainAutoSynchronize, u"cbLoopAudio", TextTarget::Caption},
    {kTextMenuNew, u"miNew", TextTarget::MenuCaption},
    {kTextMenuOpen, u"Open1", TextTarget::MenuCaption},
    {kTextMenuSave, u"miSave", TextTarget::MenuCaption},
    {kTextMenuSaveAs, u"miSaveas", TextTarget::MenuCaption},
    {kTextMenuOptions, u"miOption", TextTarget::MenuCaption},
    {kTextMenuExit, u"miExit", TextTarget::MenuCaption},
    {kTextMenuHelp, u"miHelp", TextTarget::MenuCaption},
    {kTextMenuAbout, u"miAbout", TextTarget::MenuCaption},
    {kTextSortDateTaken, u"mitakeDate", TextTarget::MenuCaption},
    {kTextSortDateModified, u"miUpdateDate", TextTarget::MenuCaption},
    {kTextSortFileName, u"miFileName", TextTarget::MenuCaption},
    {kTextSortRandom, u"miRandomize", TextTarget::MenuCaption},
    {kTextMenuRandomizeMotion, u"miRandomizeMotion", TextTarget::MenuCaption},
    {kTextMenuApplyMotionToAll, u"miApplyAllMotionType", TextTarget::MenuCaption},
    {kTextMenuApplyDurationToAll, u"ApplyDurationtoAllClips", TextTarget::MenuCaption},
    {kTextMenuAddMusic, u"miAddMusic", TextTarget::MenuCaption},
    {kTextMenuInsertMusic, u"miInsertMusic", TextTarget::MenuCaption},
    {kTextMenuEdit, u"miEdit", TextTarget::MenuCaption},
    {kTextMenuDelete, u"miDelete", TextTarget::MenuCaption},
    {kTextMenuMoveUp, u"miMoveUp", TextTarget::MenuCaption},
    {kTextMenuMoveDown, u"miMoveDown", TextTarget::MenuCaption},
    {kTextMenuInsertMedia, u"miInsertMedia", TextTarget::MenuCaption},
    {kTextMenuDeleteClip, u"miDelClip", TextTarget::MenuCaption},
    {kTextMenuDeleteMotion, u"miDeleteMotion", TextTarget::MenuCaption},
    {kTextMenuDeleteMusic, u"miDeleteMusic", TextTarget::MenuCaption},
    {kTextMenuDeleteAllClips, u"miDeleteAllClip", TextTarget::MenuCaption},
    {kTextMenuDeleteAllMotion, u"miDeleteAllMotion", TextTarget::MenuCaption},
    {kTextMenuAddMedia, u"miAddMedia", TextTarget::MenuCaption},
    {kTextMenuNewSlideshow, u"miNewSlideshow", TextTarget::MenuCaption},
    {kTextMenuDeleteSlideshow, u"miDeleteSlideshow", TextTarget::MenuCaption},
    {kTextMenuProperties, u"miProperty", TextTarget::MenuCaption},
    {kTextMenuRename, u"miRename", TextTarget::MenuCaption},
    {kTextMenuAddMediaSlide, u"miAddMediaSlide", TextTarget::MenuCaption},
    {kTextMenuAddBlankSlide, u"miAddBlankSlide", TextTarget::MenuCaption},
    {kTextMainFileButton, u"btnFile", TextTarget::ButtonCaption},
    {kTextMainHelpButton, u"btnHelp", TextTarget::ButtonCaption},
};
// clang-format on

} // namespace

void TfrmMain::FormCreate(TObject*)
{
    MainWindowHandle = Handle();
    CreatePlayBarWindow();
    FPlayState = 2;
    FPlayBarAllowed = 1;
    pgc->SetActivePage(Tb_IPOD);
    const String picture = ProgramResource(kResEmptyPreview);
    try {
        ImgIPOD->Picture()->LoadFromFile(picture);
    } catch (const Exception&) {
        WriteLog(3, "Miss  file ->" + ToUtf8(ExtractFilePath(picture)));
    }
    ApplySkin(this);
    FAutoHide = 1;
    FCurrentAlbum = -1;
    FSelectedClip = -1;
    FSelectedMusic = -1;
    FViewMode = 0;
    FAutoOutput = 0;
    NewProject();
    CreateTransitionForm();
    SetDoubleBuffered(true);
    EnableDoubleBuffering(this);
    lvIconList->SetReadOnly(true);
    FCurrentAlbum = 0;
    FStoryboardLive = 1;
    RzLabel2007->SetCaption(kTitle);
}

void TfrmMain::FormShow(TObject*)
{
    FMaximized = 1;
    BtnZoomInOut->Bitmaps()->SetUp(btnTlSize->Bitmaps()->Up());
    BtnZoomInOut->Bitmaps()->SetHot(btnTlSize->Bitmaps()->Hot());
    BtnZoomInOut->Bitmaps()->SetDown(btnTlSize->Bitmaps()->Down());
    BtnZoomInOut->Repaint();
    btnNewSlideshowClick(nullptr);
    ChangeMarker = -1;
    LoadTransitionCatalogue();
    LoadMotionCatalogue();
    FillTransitionList();
    FillMotionList();
    if (!FProgramArguments.empty()) {
        const std::string& argument = FProgramArguments.front();
        if (FileExists(ToUtf16(argument))) {
            // A resume the user said yes to opens from the working folder next: deleting it here would lose
            // that work for good, and the file stays where it is.
            OpenProject(argument, FResumeProject != 1);
            Application->ProcessMessages();
        } else {
            // The user asked for a project: a start that silently shows an empty one would look like a lost file.
            WriteLog(2, "No project file " + argument);
            ShowGenerateMsgbox(u"No project file \"" + ToUtf16(argument) + u"\" was found.", kMsgboxOk);
        }
    }
    if (FResumeProject == 1) {
        OpenProject(WorkingProjectFile(FProjectFolder), false);
        // Cancelling the missing media dialog ends only the check: the resumed project is still unsaved work.
        try {
            CheckMissingMedia();
        } catch (const EAbort&) {
        }
        ProjectFileName.clear();
        // The resumed project has no file yet: the working folder is no place to show the user.
        ShowTitle({});
        ChangeMarker = kChangeMarkerResumed;
    } else if (FAutoOutput == 0 && FProgramArguments.empty()) {
        SaveProjectTo(FProjectFolder);
        ProjectFileName.clear();
    }
    // The output window is modal: it opens once this showing is complete, so the window stands placed and
    // translated behind it.
    if (FAutoOutput == 1)
        PostMessageW(Handle(), kRunAutoOutputMessage, 0, 0);
    WriteLog(1, "onShow" + std::to_string(CurrentDisk->Setting()->MovieVideo().Width));
    pnlMotionEffect->SetWidth(23);
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    SetBounds(area.left, area.top, area.right - area.left, area.bottom - area.top);
    ApplyLanguage();
    // A window made without the program's settings (the form's own checks) keeps the storyboard's language.
    const int language = IniSettings ? IniSettings->LanguageIndex : -1;
    if (language >= 0 && language <= 2)
        SetStoryboardLanguage(language);
    FCurrentAlbum = 0;
    // The language texts above replaced the total length that an open's refresh had already shown.
    PostMessageW(Handle(), WM_UPDATECONTROLS, 0, 0);
}

void TfrmMain::RunAutoOutput()
{
    BtnBurnClick(BtnBurn);
    BtnBurn->SetDown(true);
    ChangeMarker = -1;
}

void TfrmMain::ApplyLanguage()
{
    for (const LanguageText& text : kLanguageTexts) {
        TComponent* component = FindComponent(text.component);
        const String value = GetHintStringW(text.id);
        if (auto* item = dynamic_cast<TMenuItem*>(component); item && text.target == TextTarget::MenuCaption) {
            item->SetCaption(value);
        } else if (auto* control = dynamic_cast<TControl*>(component)) {
            if (text.target == TextTarget::Hint)
                control->SetHint(value);
            else if (text.target == TextTarget::ButtonCaption)
                control->SetCaption(u"  " + value);
            else
                control->SetCaption(value);
        } else {
            WriteLog(2, "ApplyLanguage: no component " + ToUtf8(text.component));
        }
    }
}

void TfrmMain::FormCloseQuery(TObject*, bool& CanClose)
{
    CanClose = true;
    if (ChangeMarker == -1) {
        DeleteWorkingFolder();
        return;
    }
    switch (ShowGenerateMsgbox(SaveQuestionText(kTextSaveChangedProject), kMsgboxYesNoCancel)) {
    case IDCANCEL:
        CanClose = false;
        break;
    case IDYES:
        // Cancelling the name dialog, or a save that failed, keeps the window and the working project.
        if (!SaveChangedProject()) {
            CanClose = false;
            break;
        }
        ChangeMarker = -1;
        break;
    case IDNO:
        DeleteWorkingFolder();
        break;
    default:
        break;
    }
}

void TfrmMain::FormClose(TObject*, TCloseAction&)
{
    if (IniSettings)
        IniSettings->Save();
}

void TfrmMain::FormDestroy(TObject*)
{
    FreeTransitionForm();
    FreeCatalogueNames();
    CurrentDisk.reset();
    FreePlayBarWindow();
}

void TfrmMain::FormDblClick(TObject*)
{
    BtnZoomInOutClick(BtnZoomInOut);
}

void TfrmMain::FormMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    DragWindow();
}

void TfrmMain::FormResize(TObject*)
{
    const int slideshowsBottom = btnSlideshows->Top() + btnSlideshows->Height();
    pnlIconList->SetBounds(11, slideshowsBottom + 4, Width() - 20, Height() - slideshowsBottom - 19);
    SetWindowRgn(Handle(), CreateRoundRectRgn(0, 0, Width(), Height(), 47, 47), TRUE);
}

void TfrmMain::FormShortCut(TMessage& Msg, bool& Handled)
{
    if (Msg.WParam != VK_F1)
        return;
    miHelpClick(this);
    Handled = true;
}

String TfrmMain::TransitionThumbnailPath(int Id)
{
    if (Id == 0)
        return {};
    const TransitionEntry* entry = GetTransitionName(UINT(Id));
    if (!entry)
        return {};
    return ProgramResource(kResTransitionThumbnails) + u"/" + String(entry->Name) + kResThumbnailExtension;
}

bool TfrmMain::LifeMessage(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_COPYDATA:
        WMCopyData(Message);
        return true;
    case WM_SAVEPROJECT:
        WMSaveProject(Message);
        return true;
    case kOpenHandedOverMessage:
        // A modal window (an editor, the output window, a question) disables this one and works on the open
        // project: the open waits for it to go, when WM_ENABLE comes.
        if (!FHandedOver.empty() && IsWindowEnabled(Handle())) {
            const std::string path = FHandedOver.front();
            FHandedOver.erase(FHandedOver.begin());
            OpenHandedOverProject(path);
        }
        return true;
    case WM_ENABLE:
        if (Message.WParam && !FHandedOver.empty())
            PostMessageW(Handle(), kOpenHandedOverMessage, 0, 0);
        return false;
    case kRunAutoOutputMessage:
        RunAutoOutput();
        return true;
    default:
        return false;
    }
}

void TfrmMain::WMCopyData(TMessage& Message)
{
    Message.Result = 0;
    const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(Message.LParam);
    if (!record || !record->lpData || record->cbData == 0) {
        WriteLog(2, "Hand-over ignored: no project path");
        return;
    }
    // Only the bytes the record counts are read. They may end with the text's zero; a zero anywhere else means
    // the count does not match the text.
    std::string path(static_cast<const char*>(record->lpData), record->cbData);
    if (path.back() == '\0')
        path.pop_back();
    if (path.empty() || path.find('\0') != std::string::npos) {
        WriteLog(2, "Hand-over ignored: the byte count does not match the path");
        return;
    }
    if (!FileExists(ToUtf16(path))) {
        WriteLog(2, "Hand-over ignored: no file " + path);
        return;
    }
    // The sender waits for the answer: the question and the open run after it has gone on.
    FHandedOver.push_back(path);
    PostMessageW(Handle(), kOpenHandedOverMessage, 0, 0);
    Message.Result = 1;
}
