// Access rights for the log folder and files, the user's privilege level, and shutting the machine down.
//
// Accounts are POSIX permission classes: "Everyone" is every user (the "other" class), the file's own owner
// and group are named by their names; no other account is known. Mask bits map onto read, write and execute,
// generic and file rights alike. Nothing is ever made writable by every user. GUI thread.
#pragma once

#include <engine/base/BaseExports.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The identity the privilege probe reads: the user's name, whether it is the superuser, and its groups.
struct UserIdentity {
    std::u16string name;
    bool administrator = false;
    std::vector<std::u16string> groups;
};

// The built-in groups of the privilege probe.
constexpr DWORD kAdministratorsGroup = 544;
constexpr DWORD kUsersGroup = 545;
constexpr DWORD kGuestsGroup = 546;
constexpr DWORD kPowerUsersGroup = 547;

// Whether the user belongs to the built-in group `rid`: Administrators is the superuser, Power Users a member of
// sudo, wheel or admin, Guests the overflow account nobody, Users every other account. Unknown groups: FALSE.
BOOL IsMemberOfBuiltinGroup(DWORD rid);
// Writes the "User privileges: ..." line of the log header; administrators and power users may shut down.
void LogUserPrivileges();

// Seams for tests: the identity the probe reads (nothing: the process's own), and the program that starts the
// shutdown, given its arguments, answering its exit code or nothing when it did not run (nothing: the system's).
void SetUserIdentityForTesting(std::optional<UserIdentity> identity);
using ShutdownRunner = std::function<std::optional<DWORD>(const std::vector<std::u16string>& arguments)>;
void SetShutdownRunnerForTesting(ShutdownRunner runner);
