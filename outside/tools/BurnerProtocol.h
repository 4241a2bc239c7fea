// What the burner tools and the engine's window say to each other.
//
// A tool reports with WM_COPYDATA records: dwData is the report kind and lpData the data, 8-bit text for the
// text, drive-name and reason kinds, little-endian int32 values for the others, the operation code first. The answer
// to a percent report is 0 once the run is cancelled (or the engine is gone): the tool then stops its work,
// reports failure and end, and exits.
#pragma once

#include <cstddef>
#include <cstdint>

// Report kinds (COPYDATASTRUCT::dwData).
constexpr uintptr_t kBurnReportText = 1;       // a line for the engine's log
constexpr uintptr_t kBurnReportDriveName = 2;  // one drive of a drive list
constexpr uintptr_t kBurnReportSuccess = 3;    // operation; for the version, eight more values
constexpr uintptr_t kBurnReportFailure = 4;    // operation
constexpr uintptr_t kBurnReportPercent = 5;    // percent done
constexpr uintptr_t kBurnReportEraseStart = 6; // no data
constexpr uintptr_t kBurnReportEraseEnd = 7;   // no data
constexpr uintptr_t kBurnReportStart = 8;      // operation
constexpr uintptr_t kBurnReportEnd = 9;        // operation: always the tool's last report
constexpr uintptr_t kBurnReportReason = 10;    // why the operation fails, for the user: before its failure report

// Operation codes, the first value of the int32 reports.
constexpr int32_t kBurnOperationDriveList = 0;
constexpr int32_t kBurnOperationDiscInfo = 1;
constexpr int32_t kBurnOperationIsoImage = 2;
constexpr int32_t kBurnOperationBurn = 3;
constexpr int32_t kBurnOperationVersion = 100;

// The version's success report: the operation, the application's version a.b.c.d, then the burner's.
constexpr size_t kBurnVersionValues = 9;
// A drive name as the engine keeps it, in UTF-16 units with its NUL: a path's length (MAX_PATH), since a
// pseudo-drive is "stdio:" and a file's path. Longer names are left out, by name, never cut.
constexpr size_t kBurnDriveNameUnits = 260;
