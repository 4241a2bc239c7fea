#include <gui/app/dialogs/SaveDlg.h>

#include <gui/app/base/IniFile.h>
#include <gui/app/dialogs/GenerateMsgbox.h>
#include <gui/components/CommUnt.h>
#include <gui/components/UIChange.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCustomButtonEdit.h>
#include <gui/widgets/TRzCustomEdit.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzLabel.h>
#include <outside/tarnix/Tarnix.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/SysUtils.h>
#include <platform/vcl/THintWindow.h>
#include <platform/vcl/TStrings.h>
#include <platform/vcl/TTimer.h>
#include <platform/win32/Files.h>
#include <platform/win32/Format.h>
#include <platform/win32/Path.h>
#include <platform/win32/Text.h>
#include <resources/TextIds.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

SaveDlgAnswerer s_answerer;

constexpr char16_t kNameRule[] =
    u"A name must not be empty, \".\" or \"..\", nor contain any of the characters / & < > @.";

// The last number DefaultProjectName tries.
constexpr int kLastProposedNumber = 98;

std::u16string UpperAscii(std::u16string text)
{
    for (char16_t& c : text) {
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - u'a' + u'A');
    }
    return text;
}

bool IsFolder(const std::u16string& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The remembered project folder; empty while the program has no settings.
String RememberedFolder()
{
    return IniSettings ? IniSettings->ProjectPath : String();
}

void RememberFolder(const String& folder)
{
    if (IniSettings)
        IniSettings->ProjectPath = folder;
}

// A name that makes a project folder of its own inside the chosen folder: not empty or blank, not "." or "..",
// no separator that would reach into another folder, and none of & < > @, which the program refuses in names.
bool IsProjectName(const String& name)
{
    const String trimmed = Trim(name);
    return !trimmed.empty() && trimmed != u"." && trimmed != u".." && name.find(u'/') == String::npos &&
           IsValidName(name);
}

// The dialog is always shown when the user acts on it; the focus is only asked where it can go.
void FocusIfShown(TWinControl* control)
{
    if (control->CanFocus())
        control->SetFocus();
}

void Tell(int text_id, const String& english)
{
    ShowGenerateMsgbox(LanguageCaption(text_id, english), kMsgboxOk);
}

} // namespace

TFrmSaveDlg::TFrmSaveDlg(TComponent* AOwner) : TFrmCommParent(AOwner), FolderIsNotOnDisc(IsNotCDRomDrive)
{
    LoadComponents(this, [&] {
        SetName(u"FrmSaveDlg");
        SetBorderStyle(bsNone);
        SetClientWidth(419);
        SetClientHeight(208);
        SetColor(TColor(8287851));
        SetPosition(poMainFormCenter);

        RzPanel1 = new TRzPanel(this);
        RzPanel1->SetName(u"RzPanel1");
        RzPanel1->SetParent(this);
        RzPanel1->SetBounds(15, 35, 389, 158);
        RzPanel1->SetBorderOuter(fsFlatRounded);
        RzPanel1->SetColor(TColor(12499895));
        RzPanel1->SetCaption(u"");

        const auto label = [this](const char16_t* name, const char16_t* caption, int top) {
            auto* made = new TRzLabel(this);
            made->SetName(name);
            made->SetParent(RzPanel1);
            made->SetLeft(20);
            made->SetTop(top);
            made->SetTransparent(true);
            made->SetCaption(caption);
            return made;
        };
        RzLabel1 = label(u"RzLabel1", u"Project Name:", 27);
        EdtProjName = new TRzEdit(this);
        EdtProjName->SetName(u"EdtProjName");
        EdtProjName->SetParent(RzPanel1);
        EdtProjName->SetBounds(110, 23, 255, 21);
        EdtProjName->SetText(u"");

        RzLabel2 = label(u"RzLabel2", u"Path:", 65);
        EdtPath = new TRzButtonEdit(this);
        EdtPath->SetName(u"EdtPath");
        EdtPath->SetParent(RzPanel1);
        EdtPath->SetBounds(110, 61, 255, 21);
        EdtPath->SetText(u"");
        EdtPath->SetHideButtonsOnReadOnly(false);
        EdtPath->SetReadOnly(true);
        EdtPath->SetButtonKind(TButtonKind::bkFolder);
        EdtPath->OnButtonClick = [this](TObject* Sender) { EdtPathButtonClick(Sender); };
        EdtPath->OnKeyPress = [this](TObject* Sender, char16_t& Key) { EdtPathKeyPress(Sender, Key); };

        const auto button = [this](const char16_t* name, const char16_t* caption, int left) {
            auto* made = new TRzBmpButton(this);
            made->SetName(name);
            made->SetParent(RzPanel1);
            made->SetBounds(left, 110, 66, 28);
            made->SetCaption(caption);
            made->Bitmaps()->SetTransparentColor(clOlive);
            made->SetShowFocus(false);
            return made;
        };
        btnOk = button(u"btnOk", u"OK", 200);
        btnOk->OnClick = [this](TObject* Sender) { btnOkClick(Sender); };
        btnCancel = button(u"btnCancel", u"Cancel", 299);
        btnCancel->OnClick = [this](TObject* Sender) { btnCancelClick(Sender); };

        ForbiddenHintTimer = new TTimer(this);
        ForbiddenHintTimer->SetInterval(kForbiddenHintMs);
        ForbiddenHintTimer->SetOnTimer([this](TObject*) { hideForbiddenHint(); });
        ForbiddenHintTimer->SetEnabled(false);
    });
}

TFrmSaveDlg::~TFrmSaveDlg() = default;

void TFrmSaveDlg::FormCreate(TObject* Sender)
{
    btnParentTLClose->OnClick = [this](TObject* Sender) { btnTlCloseClick(Sender); };
    String folder = RememberedFolder();
    if (!IsFolder(folder)) {
        folder = GetMyDocumentsPath();
        RememberFolder(folder);
    }
    EdtPath->SetText(folder);
    EdtProjName->SetText(DefaultProjectName(folder));

    RzLabel1->SetCaption(LanguageCaption(kTextProjectName, u"Project Name:"));
    RzLabel2->SetCaption(LanguageCaption(kTextProjectPath, u"Path:"));
    btnOk->SetCaption(LanguageCaption(kTextProjectOk, u"OK"));
    btnCancel->SetCaption(LanguageCaption(kTextProjectCancel, u"Cancel"));
    ApplySkin(this);
    TFrmCommParent::FormCreate(Sender);
}

void TFrmSaveDlg::btnOkClick(TObject*)
{
    // An empty folder box is not remembered: it would stand for the root folder.
    if (!EdtPath->Text().empty())
        RememberFolder(IncludeTrailingPathDelimiter(EdtPath->Text()));
    if (EdtProjName->Text().empty() || EdtPath->Text().empty()) {
        const String folder = RememberedFolder().empty() ? GetMyDocumentsPath() : RememberedFolder();
        EdtPath->SetText(folder);
        EdtProjName->SetText(DefaultProjectName(folder));
    }
    if (!IsProjectName(EdtProjName->Text())) {
        Tell(kTextNameWithForbiddenCharacters, kNameRule);
        FocusIfShown(EdtProjName);
        return;
    }
    AcceptedName = EdtProjName->Text();
    AcceptedFolder = EdtPath->Text();

    // A file where the folder should be counts as a folder that cannot be made.
    if (!IsFolder(AcceptedFolder) && !CreateDirectoryW(AcceptedFolder.c_str(), nullptr)) {
        const WCHAR* format = GetHintFormatW(kTextFolderNotCreated, u"The folder %s cannot be created.");
        ShowGenerateMsgbox(FormatW(format, AcceptedFolder.c_str()), kMsgboxOk);
        FocusIfShown(EdtPath);
        return;
    }
    if (IsFolder(IncludeTrailingPathDelimiter(AcceptedFolder) + AcceptedName)) {
        const String question = LanguageCaption(
            kTextProjectFolderExists, u"A project with this name already exists in this folder. Use it anyway?");
        if (ShowGenerateMsgbox(question, kMsgboxYesNo) == IDNO)
            return;
    }
    SetModalResult(mrOk);
}

void TFrmSaveDlg::btnCancelClick(TObject*)
{
    SetModalResult(mrCancel);
}

void TFrmSaveDlg::btnTlCloseClick(TObject*)
{
    Close();
}

void TFrmSaveDlg::EdtPathButtonClick(TObject*)
{
    std::u16string folder = EdtPath->Text();
    if (!BrowseForFolder(Handle(), LanguageCaption(kTextChooseProjectFolder, u"Choose the folder for the project"),
                         folder))
        return;
    if (!FolderIsNotOnDisc(folder)) {
        Tell(kTextProjectOnDisc, u"A project cannot be saved on a CD or DVD drive. Please choose another folder.");
        return;
    }
    if (!IsValidName(folder)) {
        Tell(kTextFolderNameWithForbiddenCharacters,
             u"The folder name must not contain any of the characters & < > @.");
        return;
    }
    EdtPath->SetText(folder);
}

void TFrmSaveDlg::EdtPathKeyPress(TObject*, char16_t& Key)
{
    if (Key != u'&' && Key != u'<' && Key != u'>' && Key != u'@')
        return;
    // Without the language file the hint's own text is missing; the folder rule's text says the same.
    String hint = GetHintStringW(kTextForbiddenCharacterTyped);
    if (hint.empty())
        hint = LanguageCaption(kTextFolderNameWithForbiddenCharacters,
                               u"The folder name must not contain any of the characters & < > @.");
    hideForbiddenHint();
    const TPoint corner = EdtPath->ClientToScreen(TPoint(0, 0));
    ForbiddenHint = new THintWindow(this);
    ForbiddenHint->SetColor(clInfoBk);
    ForbiddenHint->ActivateHint(TRect(corner.X, corner.Y + 20, corner.X + 170, corner.Y + 60), hint);
    ForbiddenHintTimer->SetEnabled(true);
    Key = 0;
    Abort();
}

void TFrmSaveDlg::hideForbiddenHint()
{
    ForbiddenHintTimer->SetEnabled(false);
    FreeAndNil(ForbiddenHint);
}

std::u16string DefaultProjectName(const std::u16string& folder)
{
    TStringList folders;
    GetFileList(IncludeTrailingPathDelimiter(folder), &folders, true);
    std::vector<std::u16string> taken;
    for (int i = 0; i < folders.Count(); ++i)
        taken.push_back(UpperAscii(folders.Strings(i)));
    for (int number = 1; number <= kLastProposedNumber; ++number) {
        const std::u16string name = u"Project " + ToUtf16(std::to_string(number));
        if (std::find(taken.begin(), taken.end(), UpperAscii(name)) == taken.end())
            return name;
    }
    return u"Project 1";
}

bool ShowSaveDlg(std::u16string& name, std::u16string& path)
{
    if (s_answerer)
        return s_answerer(name, path);
    struct Shown {
        Shown() : dialog(New<TFrmSaveDlg>(nullptr)) {}
        ~Shown() { dialog->Free(); }
        TFrmSaveDlg* dialog;
    } shown;
    if (shown.dialog->ShowModal() != mrOk)
        return false;
    name = shown.dialog->AcceptedName;
    path = IncludeTrailingPathDelimiter(shown.dialog->AcceptedFolder);
    return true;
}

void SetSaveDlgAnswerer(SaveDlgAnswerer answerer)
{
    s_answerer = std::move(answerer);
}
