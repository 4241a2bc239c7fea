/*
 * Asks for a project name and folder, checks both and hands them back only once they are accepted.
 * FormCreate fills the boxes from the remembered folder and DefaultProjectName; the browse button
 * may change the folder, and btnOkClick runs the checks in order, leaving the dialog open when one
 * fails. What passes is kept in AcceptedName and AcceptedFolder, which ShowSaveDlg copies out
 * before it frees the form. The remembered folder lives in the shared IniSettings, so it outlasts
 * the dialog.
 */
#include <gui/app/dialogs/SaveDlg.h>

#include <gui/app/base/IniFile.h>
#include <gui/app/dialogs/GenerateMsgbox.h>
#include <gui/components/CommUnt.h>
#include <gui/components/ComponentClasses.h>
#include <gui/components/UIChange.h>
#include <gui/widgets/TRzBmpButton.h>
#include <gui/widgets/TRzCustomButtonEdit.h>
#include <gui/widgets/TRzCustomEdit.h>
#include <gui/widgets/TRzCustomPanel.h>
#include <gui/widgets/TRzLabel.h>
#include <outside/tarnix/Tarnix.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/FormBuilder.h>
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

// Changes only a to z, so "project 7" becomes "PROJECT 7" while accented letters stay as they are.
// Both sides of a comparison must go through it.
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
    // The failure value has all bits set, the directory bit among them, so it must be ruled out
    // first or a missing path would pass as a folder.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The remembered project folder; empty while the program has no settings.
String RememberedFolder()
{
    return IniSettings ? IniSettings->ProjectPath : String();
}

// Sets the field in the settings only; without settings the folder is silently not remembered.
void RememberFolder(const String& folder)
{
    if (IniSettings)
        IniSettings->ProjectPath = folder;
}

// A name that makes a project folder of its own inside the chosen folder: not empty or blank, not "." or "..",
// no separator that would reach into another folder, and none of & < > @, which the program refuses in names.
bool IsProjectName(const String& name)
{
    // The dot names are compared after trimming, so " .. " is refused like "..", and a name of
    // blanks counts as empty. The slash is looked for in the whole name.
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

// The box's answer is dropped because an OK box has only one.
void Tell(int text_id, const String& english)
{
    ShowGenerateMsgbox(LanguageCaption(text_id, english), kMsgboxOk);
}

} // namespace

namespace {

using F = TFrmSaveDlg;

// clang-format off
const TFormRow kRows[] = {
//   member                  name                    class               parent      bounds                 layout  caption
    {{},                     u"FrmSaveDlg",          u"TForm",           u"",        {},                    {},     nullptr,
     {{u"BorderStyle", bsNone}, {u"ClientWidth", 419}, {u"ClientHeight", 208}, {u"Color", TColor(8287851)},
      {u"Position", poMainFormCenter}}},
    {&F::RzPanel1,           u"RzPanel1",            u"TRzPanel",        u"",        {15, 35, 389, 158},    {},     u"",
     {{u"BorderOuter", fsFlatRounded}, {u"Color", TColor(12499895)}}},
    {&F::RzLabel1,           u"RzLabel1",            u"TRzLabel",        u"RzPanel1", {20, 27},             {},     u"Project Name:",
     {{u"Transparent", true}}},
    {&F::EdtProjName,        u"EdtProjName",         u"TRzEdit",         u"RzPanel1", {110, 23, 255, 21},   {},     nullptr,
     {{u"Text", u""}}},
    {&F::RzLabel2,           u"RzLabel2",            u"TRzLabel",        u"RzPanel1", {20, 65},             {},     u"Path:",
     {{u"Transparent", true}}},
    {&F::EdtPath,            u"EdtPath",             u"TRzButtonEdit",   u"RzPanel1", {110, 61, 255, 21},   {},     nullptr,
     {{u"Text", u""}, {u"HideButtonsOnReadOnly", false}, {u"ReadOnly", true}, {u"ButtonKind", TButtonKind::bkFolder}},
     {{u"OnButtonClick", u"EdtPathButtonClick"}, {u"OnKeyPress", u"EdtPathKeyPress"}}},
    {&F::btnOk,              u"btnOk",               u"TRzBmpButton",    u"RzPanel1", {200, 110, 66, 28},   {},     u"OK",
     {{u"Bitmaps.TransparentColor", clOlive}, {u"ShowFocus", false}}, {{u"OnClick", u"btnOkClick"}}},
    {&F::btnCancel,          u"btnCancel",           u"TRzBmpButton",    u"RzPanel1", {299, 110, 66, 28},   {},     u"Cancel",
     {{u"Bitmaps.TransparentColor", clOlive}, {u"ShowFocus", false}}, {{u"OnClick", u"btnCancelClick"}}},
    {&F::ForbiddenHintTimer, u"ForbiddenHintTimer",  u"TTimer",          u"",        {},                    {},     nullptr,
     {{u"Interval", int64_t{kForbiddenHintMs}}, {u"Enabled", false}}, {{u"OnTimer", u"ForbiddenHintTimerTimer"}}},
};

// Joins the handler names in kRows to methods; a new or renamed event needs the same spelling in
// both tables.
const TFormHandler kHandlers[] = {
    {u"EdtPathButtonClick",       Handler(&F::EdtPathButtonClick)},
    {u"EdtPathKeyPress",          Handler(&F::EdtPathKeyPress)},
    {u"btnOkClick",               Handler(&F::btnOkClick)},
    {u"btnCancelClick",           Handler(&F::btnCancelClick)},
    {u"ForbiddenHintTimerTimer",  Handler(&F::ForbiddenHintTimerTimer)},
};
// clang-format on

} // namespace

// The disc check is a replaceable function that starts as IsNotCDRomDrive; EdtPathButtonClick
// calls whatever is in it at that moment.
TFrmSaveDlg::TFrmSaveDlg(TComponent* AOwner) : TFrmCommParent(AOwner), FolderIsNotOnDisc(IsNotCDRomDrive)
{
    // The component fields are null until this build has run, and FormCreate uses them without
    // checking.
    LoadComponents(this, [&] { BuildForm(*this, ComponentClasses(), kRows, kHandlers); });
}

TFrmSaveDlg::~TFrmSaveDlg() = default;

void TFrmSaveDlg::FormCreate(TObject* Sender)
{
    btnParentTLClose->OnClick = [this](TObject* Sender) { btnTlCloseClick(Sender); };
    String folder = RememberedFolder();
    // Covers an empty setting as well as a deleted folder. The documents folder is stored at once,
    // so it stays remembered even if the user then cancels.
    if (!IsFolder(folder)) {
        folder = GetMyDocumentsPath();
        RememberFolder(folder);
    }
    EdtPath->SetText(folder);
    // Needs the final folder, since the proposed number depends on the folders already in it.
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
    // An empty box is filled in rather than refused, and the same press of OK goes on with the new
    // values. Both boxes are reset together because the proposed name is only known to be free in
    // the folder it was made for.
    if (EdtProjName->Text().empty() || EdtPath->Text().empty()) {
        const String folder = RememberedFolder().empty() ? GetMyDocumentsPath() : RememberedFolder();
        EdtPath->SetText(folder);
        EdtProjName->SetText(DefaultProjectName(folder));
    }
    // Comes before any folder is created, so a refused name leaves nothing behind on disk.
    if (!IsProjectName(EdtProjName->Text())) {
        Tell(kTextNameWithForbiddenCharacters, kNameRule);
        FocusIfShown(EdtProjName);
        return;
    }
    // Stored before the folder checks, so these fields may hold values from a refused attempt;
    // they count only once ShowModal has returned mrOk.
    AcceptedName = EdtProjName->Text();
    AcceptedFolder = EdtPath->Text();

    // A file where the folder should be counts as a folder that cannot be made.
    if (!IsFolder(AcceptedFolder) && !CreateDirectoryW(AcceptedFolder.c_str(), nullptr)) {
        const WCHAR* format = GetHintFormatW(kTextFolderNotCreated, u"The folder %s cannot be created.");
        ShowGenerateMsgbox(FormatW(format, AcceptedFolder.c_str()), kMsgboxOk);
        FocusIfShown(EdtPath);
        return;
    }
    // With folder "/a" and name "Project 1" this looks for "/a/Project 1". Only a folder there
    // raises the question. The project folder itself is not made here.
    if (IsFolder(IncludeTrailingPathDelimiter(AcceptedFolder) + AcceptedName)) {
        const String question = LanguageCaption(
            kTextProjectFolderExists, u"A project with this name already exists in this folder. Use it anyway?");
        // Closing the question without a button also gives IDNO, so only a clear Yes goes on.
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
    // Works on a copy, so a cancelled choice or a refused folder leaves the box as it was. The new
    // folder is not remembered until OK is pressed.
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
    // Removes a hint still showing from an earlier key, so the pointer to it is not lost, and
    // stops the timer so that the full time runs again.
    hideForbiddenHint();
    const TPoint corner = EdtPath->ClientToScreen(TPoint(0, 0));
    // Owned by the dialog, which frees it if the form goes away before the timer fires.
    ForbiddenHint = new THintWindow(this);
    ForbiddenHint->SetColor(clInfoBk);
    // Sits just under the 21 pixel high box: a corner at (300, 200) gives a hint from (300, 220)
    // to (470, 260), 170 wide and 40 high.
    ForbiddenHint->ActivateHint(TRect(corner.X, corner.Y + 20, corner.X + 170, corner.Y + 60), hint);
    ForbiddenHintTimer->SetEnabled(true);
    // Must come before Abort, which leaves by an exception; nothing placed after it would run.
    Key = 0;
    Abort();
}

void TFrmSaveDlg::ForbiddenHintTimerTimer(TObject*)
{
    hideForbiddenHint();
}

void TFrmSaveDlg::hideForbiddenHint()
{
    // Stopping the timer makes it fire once per hint. FreeAndNil accepts null, so calling this
    // with no hint showing is harmless.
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
    // Takes the lowest free number, so gaps are filled: with "Project 1" and "project 3" present
    // the result is "Project 2".
    for (int number = 1; number <= kLastProposedNumber; ++number) {
        const std::u16string name = u"Project " + ToUtf16(std::to_string(number));
        if (std::find(taken.begin(), taken.end(), UpperAscii(name)) == taken.end())
            return name;
    }
    // This name is already taken, so accepting it unchanged in the dialog leads to the question
    // about an existing project folder.
    return u"Project 1";
}

bool ShowSaveDlg(std::u16string& name, std::u16string& path)
{
    if (s_answerer)
        return s_answerer(name, path);
    // Frees the dialog on both returns below and when ShowModal throws.
    struct Shown {
        Shown() : dialog(New<TFrmSaveDlg>(nullptr)) {}
        ~Shown() { dialog->Free(); }
        TFrmSaveDlg* dialog;
    } shown;
    if (shown.dialog->ShowModal() != mrOk)
        return false;
    // Copied while the dialog still exists; the caller's strings are not touched on the way out
    // above.
    name = shown.dialog->AcceptedName;
    path = IncludeTrailingPathDelimiter(shown.dialog->AcceptedFolder);
    return true;
}

void SetSaveDlgAnswerer(SaveDlgAnswerer answerer)
{
    // Passing nullptr leaves an empty function, which ShowSaveDlg tests as false and so shows the
    // dialog.
    s_answerer = std::move(answerer);
}
