// The burner tools: three programs of the program folder that list drives, read a disc's table of contents, make
// ISO images and burn discs, each started hidden with the hidden window's number and one command, reporting
// back to that window with WM_COPYDATA records (outside/tools/BurnerProtocol.h).
//
// Threads: the reports are handled on the GUI thread, which owns the drive table and the Nero version; the
// image and burn operations are started and waited for on the disc-image thread. The burn event is the link
// between the two: set by the end report of an image or burn, or by any report while a run is cancelled.
#pragma once

#include <engine/output/OutputExports.h>
#include <platform/win32/Messages.h>

#include <string>

// The tool table's rows: the settings' Burner 0 and 1, and the VCD burner.
constexpr int kBurnToolStarBurn = 0;
constexpr int kBurnToolNero = 1;
constexpr int kBurnToolFox = 2;

// The label of a tool table row ("Built-in", "NERO", "FOX"); "???" for any other index.
const WCHAR* GetBurnToolLabel(int index);

// Start-up: creates the burn event (0 when it cannot, logged). The tools are not started here: see
// AskBurnerToolsOnce.
BOOL InitBurn();
// Asks for the Nero version and the drives the first time after InitBurn that something needs them (the drive
// names, Nero's validity, a disc's contents, a disc run); later calls do nothing. Starting the tools at start-up
// stood between the start and the main window's first paint, for a burn the user may never ask for. Any thread.
void AskBurnerToolsOnce();
// Start the Nero tool with "V" and the StarBurn tool with "D"; the answers arrive later as reports.
void QueryNeroVersion();
void QueryBurnDrives();
// Waits until the drive list asked for last has arrived (its tool has ended), so a run checks its drive against
// the whole list. The reports are handled on the GUI thread meanwhile: never call it there. Disc-image thread.
void WaitForBurnDrives();
// Why drive `index` of the list cannot be burned onto, naming the drives found ("no drive was found: ..."); empty
// when the list has that drive. Any thread.
std::string BurnDriveProblem(int index);
// Resets the burn event and starts "<program folder>/<tool path> <window> <command>" without waiting: nonzero
// when the tool started. Logs the command line, and the failure with its error.
BOOL StartBurnTool(const WCHAR* tool_path, const WCHAR* command);

// Start an image or a burn; the outcome comes through the reports: wait with WaitBurn, then ask
// BurnOperationSucceeded. 0 when the tool did not start, the drive index is outside the drive list or (BurnDisc)
// the burner is neither 0 nor 1 (logged). A folder's final separator is dropped. Disc-image thread. Why a start or
// an operation fails (the tool's reason report included) is noted as the job's failure (JobFailure.h).
BOOL CreateIsoImage(const WCHAR* folder, const WCHAR* iso_file, const WCHAR* volume);
BOOL BurnDisc(int drive, const WCHAR* folder, int burner, const WCHAR* volume);
BOOL BurnVcdDisc(int drive, const WCHAR* cue_file);
// Waits without a time limit for the started image or burn to end: 1 when its end report came (or a report of a
// cancelled run); 0, logged, when the tool ended without it or the wait failed. Disc-image thread.
BOOL WaitBurn();
// Whether the last image or burn started was reported a success: its job's outcome once WaitBurn returned 1.
BOOL BurnOperationSucceeded();

// A burner tool's report (WM_COPYDATA of the hidden window, while no run is cancelled): the answer the tool
// reads. A record too short for its kind is answered 1 and otherwise ignored. GUI thread.
LRESULT OnBurnerReport(const COPYDATASTRUCT* report);
// Releases a wait for the burner tool (a report during a cancelled run). Any thread.
void SetBurnEvent();
// Shut-down: closes the burn event and the handle of the last image or burn tool.
void CloseBurnEvent();
