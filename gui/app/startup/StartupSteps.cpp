#include <engine/Pictrelle.h>
#include <gui/app/base/IniFile.h>
#include <gui/app/base/RegInfo.h>
#include <gui/app/base/WriteLog.h>
#include <gui/app/main/MainForm.h>
#include <gui/app/startup/StartUnt.h>
#include <gui/app/startup/Startup.h>
#include <gui/components/CommUnt.h>
#include <gui/components/GDIPOBJ.h>
#include <gui/components/GPGraphic.h>
#include <gui/components/UIChange.h>
#include <gui/widgets/TRzLabel.h>
#include <outside/tarnix/Tarnix.h>
#include <platform/vcl/Exception.h>
#include <platform/vcl/SysUtils.h>
#include <platform/vcl/TApplication.h>
#include <platform/vcl/TBitmap.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Handles.h>
#include <platform/win32/MessageBox.h>
#include <platform/win32/Messages.h>
#include <platform/win32/Modules.h>
#include <platform/win32/Termination.h>
#include <platform/win32/Text.h>
#include <resources/ResourcePaths.h>
#include <resources/TextIds.h>

#include <memory>
#include <string>

namespace {

constexpr int kInfo = 1;
constexpr int kError = 3;

// The media player that an old installation of the platform shipped, and the oldest major version that works.
constexpr char16_t kMediaPlayerFile[] = u"C:\\Program Files\\Windows Media Player\\wmplayer.exe";
constexpr int kMediaPlayerMinimum = 9;

constexpr char16_t kApplicationTitle[] = u"Corvellan Tovari";

void ReachedPhase(StartupPhase phase)
{
    if (OnStartupPhase)
        OnStartupPhase(phase);
}

std::u16string ExecutablePath()
{
    std::u16string path(4096, u'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    return path;
}

std::u16string LanguageText(int id)
{
    return ToUtf16(GetHintString(id));
}

// The start-up could not be completed: the reason goes to the log and to the user.
void ReportStartupFailure(const std::u16string& message)
{
    WriteLog(kError, ToUtf8(message));
    Application->MessageBox(message, kApplicationTitle, MB_OK | MB_ICONERROR);
}

// A skin without a look for the main window would show it grey and unskinned, as if nothing were wrong: such a
// skin is refused as an unreadable one is. The window's name is the one its form gives it.
void RequireMainWindowSkin()
{
    constexpr char16_t kMainWindowName[] = u"frmMain";
    const TXMLProductionType* skin = SkinDocument();
    for (int index = 0; skin && index < skin->Count(); ++index) {
        if (skin->Module(index).Name() == kMainWindowName)
            return;
    }
    throw Exception(u"it has no module \"" + String(kMainWindowName) + u"\" for the main window");
}

// Everything after the message loop, in its order. The settings file itself was written when the main window
// closed; freeing the registry settings writes the registry values.
void ShutDown(HANDLE mutex)
{
    RegSettings.reset();
    IniSettings.reset();
    if (mutex)
        CloseHandle(mutex);
    WriteLog(kInfo, "Release the mutex object.");
    WriteLog(kInfo, std::string(39, '*') + "End  Orlavue  0.0" + std::string(42, '*'));
    UnInitPictrelle();
}

} // namespace

int RunProgram(const ProgramArguments& arguments)
{
    HANDLE mutex = nullptr;
    if (!ClaimSingleInstance(arguments, mutex))
        return 0;

    // The application comes first: the engine's start draws, and a drawing layer that finds no application
    // makes one of its own that cannot show windows.
    Application->Initialize();
    ReachedPhase(StartupPhase::ApplicationReady);
    // A failed engine start has already been reported by the engine.
    if (!InitPictrelle())
        return 1;
    ReachedPhase(StartupPhase::EngineStarted);

    IniSettings = std::make_unique<TMVQInifile>(IniFilePath());
    RegSettings = std::make_unique<TRegInfo>();
    AutoOutput = IsAutoOutputRequest(arguments) ? 1 : 0;
    WriteLog(kInfo, std::string(39, '*') + "Begin Orlavue 0.0" + std::string(25, '*'));

    const LanguageChoice language = ChooseLanguage(IniSettings->LanguageIndex);
    SelectHintLanguage(std::u16string(language.name).c_str());
    const std::u16string languageFile = ProgramResource(kResLanguageFile);
    LanguageFileName = ToUtf8(languageFile);
    LanguageLoaded = LoadHintFile(languageFile.c_str(), kResLanguageRoot) != 0 ? 1 : 0;
    if (!LanguageLoaded)
        WriteLog(kInfo, "Failed to load languagle file");
    ReachedPhase(StartupPhase::LanguageLoaded);

    // Every window, the splash first, needs the picture classes.
    GDIPOBJ::StartGdiplus();
    GDIPOBJ::RegisterGPGraphics();
    RegisterEmbeddedBitmaps(GetModuleHandleW(nullptr), u"widgets");

    TFrmStartUp* splash = New<TFrmStartUp>(nullptr);
    const std::u16string version = GetFileVersionText(ExecutablePath());
    splash->lblVersion->SetCaption(SplashVersionCaption(LanguageLoaded, LanguageText(kTextVersionPrefix), version));
    splash->Show();
    splash->Repaint();
    // The display shows the splash only once the desktop has been told; the steps below run without a loop.
    Application->ProcessMessages();

    SkinPath = ProgramResource(kResSkinFolder) + u"/";
    const std::u16string skinFile = ProgramResource(kResSkinFile);
    SkinFileName = ToUtf8(skinFile);
    try {
        LoadSkin(skinFile);
        RequireMainWindowSkin();
    } catch (const Exception& error) {
        // The parser's message names the file as well; its reason alone follows our own naming of it.
        const auto* parseError = dynamic_cast<const EDOMParseError*>(&error);
        FreeAndNil(splash);
        ReportStartupFailure(u"The skin could not be loaded from " + skinFile + u": " +
                             (parseError ? parseError->Reason : error.Message));
        ShutDown(mutex);
        return 1;
    }
    ReachedPhase(StartupPhase::SkinLoaded);

    if (!CheckDirectX()) {
        Application->MessageBox(LanguageText(kTextGraphicsCheckFailed), LanguageText(kTextProductTitle), MB_ICONERROR);
        return 1;
    }
    WriteLog(kInfo, "Succeed to get the directX version.");

    WriteLog(kInfo, "Begin to get the WinMedia player version.");
    if (FileExists(kMediaPlayerFile)) {
        bool current = true;
        // A player whose version cannot be read is taken as current: the question is for a known old one.
        try {
            current = CheckFileMajorVersion(kMediaPlayerFile, kMediaPlayerMinimum);
        } catch (const Exception& error) {
            WriteLog(kInfo, "Cannot read the media player's version: " + ToUtf8(error.Message));
        }
        if (!current && Application->MessageBox(LanguageText(kTextOldMediaPlayer), LanguageText(kTextProductTitle),
                                                MB_YESNO | MB_ICONERROR) == IDNO)
            return 0;
    }
    WriteLog(kInfo, "Secceed to get the WinMedia player version.");
    ReachedPhase(StartupPhase::PlatformChecked);

    Application->Title = kApplicationTitle;
    Application->HelpFile = kResApplicationHelpFile;
    FreeAndNil(splash);
    WriteLog(kInfo, "Initalize application successfully.");

    TfrmMain* frmMain = nullptr;
    try {
        Application->CreateForm(frmMain);
    } catch (const Exception& error) {
        ReportStartupFailure(u"The main window could not be made: " + error.Message);
        ShutDown(mutex);
        return 1;
    }
    ReachedPhase(StartupPhase::MainWindowCreated);
    frmMain->FProgramArguments = arguments;

    if (AutoOutput)
        SendMessageW(frmMain->Handle(), WM_AUTOOUTPUT, 0, 0);
    PostCloseOnTermination(frmMain->Handle());
    Application->Run();
    PostCloseOnTermination(nullptr);

    ShutDown(mutex);
    return 0;
}
