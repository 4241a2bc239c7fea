// The output window: the user chooses the movie's file, its size and its sound rate, starts the engine's output
// run and follows it (the percent of the current job, the elapsed and the remaining time), can cancel it, and is
// told whether it worked. While it is open it takes over the run's slots of the engine event component and puts
// the previous handlers back when it is destroyed. GUI thread only.
#pragma once

#include <gui/app/dialogs/CommParent.h>
#include <platform/win32/Types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TLabel;
class TRzButtonEdit;
class TRzCheckBox;
class TRzComboBox;
class TRzGroupBox;
class TRzPanel;
class TRzProgressBar;
class TSaveDialog;
class TTimer;
class TPictrelleEvent;

// "%d:%.2d:%.2d": hours, minutes and seconds (3725 gives "1:02:05").
String FormatSeconds(int Seconds);

// The seconds left of a job that is `percent` done after `elapsed_ms`, to the nearest second; 0 for 100 percent
// and for percents of 0 or below (nothing to go by). Computed in 64 bits: a job of more than about twelve hours at
// 1 percent does not wrap.
uint32_t RemainingSeconds(uint32_t elapsed_ms, int32_t percent);

class TFrmMaker : public TFrmCommParent {
public:
    explicit TFrmMaker(TComponent* AOwner);
    // Puts back the engine event handlers the window replaced.
    ~TFrmMaker() override;

    // The close button cancels; the settings group shows; the window takes over the engine's run events; the
    // output path, resolution and sample rate from the project; the skin, then the frame's layout.
    void FormCreate(TObject* Sender) override;
    // Starts a run (after the question when it would replace a file), or, while one is under way, cancels it and
    // closes the window.
    void btnStartClick(TObject* Sender);
    // Lets the user pick the movie's file; a name with & < > @ is refused with a message.
    void BtnEdtOutPathButtonClick(TObject* Sender);
    // Each second: the elapsed time grows, the label shows it and the remaining time counts down.
    void Timer1Timer(TObject* Sender);

    // The output path, the device profile (a new iPod profile), its resolutions and sample rates with the
    // project's own selected.
    void SetupOutputWindow();
    // Writes the output folder, the album's name, the size and the sound rate into the project. False, with a
    // message, when the folder cannot be made or written, or the name is not one a file can have; a list left
    // without a choice keeps its setting.
    bool ApplyOutputSettings();
    // Starts the engine's run. False when it did not start: the user is told and the program ends.
    bool StartOutput();
    // The close button: cancels a run under way, then closes.
    void CancelAndClose(TObject* Sender);

    // The engine's run events, installed while the window lives.
    void JobAdd(const char16_t* pwszTitle, uint32_t Second);
    void JobBegin(int32_t Index);
    void SetProgress(int32_t nPercent);
    void JobOk(int32_t Index);
    void JobFail(int32_t Index, int32_t ErrorCode);
    void JobComplete(uint32_t Mask, uint32_t Value);
    // A line the engine says about the job under way; the last one explains a failure.
    void JobMessage(const char* lpMessage);

    TRzPanel* RzPanel1 = nullptr;
    TImage* Image1 = nullptr;
    TRzGroupBox* grbSetting = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label3 = nullptr;
    TRzButtonEdit* BtnEdtOutPath = nullptr;
    TRzComboBox* lsbResolution = nullptr;
    TRzComboBox* cmbSamplerate = nullptr;
    TRzGroupBox* grbProgress = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label5 = nullptr;
    TRzProgressBar* pb = nullptr;
    TRzCheckBox* cbOpenFloder = nullptr;
    TRzCheckBox* chxShutDown = nullptr;
    TRzCheckBox* cbSaveToDevice = nullptr;
    TRzBmpButton* btnStart = nullptr;
    TTimer* Timer1 = nullptr;
    TSaveDialog* dlgSaveImage = nullptr;

    // The tick count when the current job began, in milliseconds.
    DWORD FStartTicks = 0;
    int FLastPercent = 0;
    uint8_t FCompleted = 0;
    int FElapsed = 0;
    uint32_t FRemaining = 0;
    uint32_t FJobSeconds = 0;

    // What the run reported: jobs announced, jobs done, and whether a failure was seen and shown.
    int FJobsAdded = 0;
    int FJobsDone = 0;
    bool FFailed = false;
    bool FFailureShown = false;
    // The engine's last line about the job under way (UTF-8).
    std::string FLastJobMessage;
    // The project file (UTF-8) the window saves the project to before a run.
    std::string FProjectFile;

private:
    void showTimes();
    // The start button's faces and role: start (tag 0) or cancel (tag 1).
    void showStartButton(bool running);
    // Back to the choosing state, so the user can correct the settings and start again.
    void backToChoosing();
    void showFailure();
    void takeOverEvents();
    void restoreEvents();

    TPictrelleEvent* m_events = nullptr;
    struct SavedHandlers;
    std::unique_ptr<SavedHandlers> m_saved;
};

// The window ShowMaker shows now, null between windows.
extern TFrmMaker* FrmMaker;

// Shows the output window modally over the open project, saved to `projectFile` (UTF-8) before a run, and returns
// its modal result. Blocks, delivering the thread's messages; the window is freed before the function returns.
int ShowMaker(const std::string& projectFile);

// "Turn off computer when the tasks finish!": the call that asks the system to power off (the engine's
// MySystemShutdown unless replaced). Tests replace it, so that no test touches the machine; nullptr restores it.
using SystemShutdownHook = std::function<BOOL()>;
void SetSystemShutdownHook(SystemShutdownHook hook);
