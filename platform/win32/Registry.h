// The registry: a file-backed tree of keys and typed values.
//
// Each hive is one readable text file: HKEY_LOCAL_MACHINE and HKEY_CLASSES_ROOT in the program folder's
// "registry/" (so $TOVARI_PROGRAM_DIR moves them), HKEY_CURRENT_USER in the user's folder ($TOVARI_USER_DIR).
// Every change re-reads the file under an exclusive lock of the hive, applies itself and writes the file
// anew through a temporary file and a rename, so two processes that write different values both keep
// theirs and a crash never leaves half a file. Key and value names compare without regard to case and keep
// the case they were created with. Values keep exactly the bytes written: no terminator is added to a
// string. A hive flagged read-only refuses every change with ERROR_ACCESS_DENIED; a hive file that cannot
// be read as a hive refuses everything with ERROR_BADDB and is left as it is. Access masks are accepted and
// not enforced. Results are Windows error codes (ERROR_SUCCESS, ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED,
// ERROR_MORE_DATA ...); the last error is not set. All functions may be called on any thread.
#pragma once

#include <platform/win32/Types.h>

#include <string>

typedef ULONG REGSAM;
typedef HKEY* PHKEY;
typedef LONG LSTATUS;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002u)))

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

constexpr DWORD ERROR_KEY_DELETED = 1018;

extern "C" {
// An empty or NULL sub-key opens the key itself again. ERROR_FILE_NOT_FOUND for a missing key.
TOVARI_EXPORT LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR sub_key, DWORD options, REGSAM access, PHKEY result);
// Creates every missing key on the way; *disposition (optional) tells whether the last one was new.
TOVARI_EXPORT LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR sub_key, DWORD reserved, LPWSTR class_name, DWORD options,
                                      REGSAM access, const SECURITY_ATTRIBUTES* security, PHKEY result,
                                      LPDWORD disposition);
TOVARI_EXPORT LSTATUS RegCreateKeyW(HKEY key, LPCWSTR sub_key, PHKEY result);
// NULL or empty name: the key's default value. With data NULL only *type and *data_size are filled. A buffer
// smaller than the value gives ERROR_MORE_DATA with the size needed in *data_size; the buffer is untouched.
TOVARI_EXPORT LSTATUS RegQueryValueExW(HKEY key, LPCWSTR value_name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                                       LPDWORD data_size);
TOVARI_EXPORT LSTATUS RegSetValueExW(HKEY key, LPCWSTR value_name, DWORD reserved, DWORD type, const BYTE* data,
                                     DWORD data_size);
// Sub-keys in the order of their names (without regard to case); ERROR_NO_MORE_ITEMS past the last.
// *name_length: the buffer's size in characters in, the name's length out; ERROR_MORE_DATA when it does not
// fit with its terminator. Classes are empty, times zero.
TOVARI_EXPORT LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD name_length, LPDWORD reserved,
                                    LPWSTR class_name, LPDWORD class_length, FILETIME* last_write_time);
// Values in the order they were first written.
TOVARI_EXPORT LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR value_name, LPDWORD value_name_length,
                                    LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD data_size);
// Deletes a key without sub-keys (ERROR_ACCESS_DENIED when it has some) and its values.
TOVARI_EXPORT LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR sub_key);
// Deletes a key with all its sub-keys and values in one change of the hive; with a NULL or empty sub-key
// only the contents of `key` go and the key stays.
TOVARI_EXPORT LSTATUS RegDeleteTreeW(HKEY key, LPCWSTR sub_key);
TOVARI_EXPORT LSTATUS RegDeleteValueW(HKEY key, LPCWSTR value_name);
TOVARI_EXPORT LSTATUS RegCloseKey(HKEY key);
}

// Flags the hive of the predefined key `root` read-only (or writable again). Meant for installation steps
// and tests: file modes do not stop a process that runs as root, this flag does.
TOVARI_EXPORT LSTATUS SetRegistryHiveReadOnly(HKEY root, bool read_only);
// The file that holds the hive of `key` (an open key or a predefined one): the hive's own file, or, while an
// installed copy's hive has not been changed yet, the installed file it reads. Empty for no key.
TOVARI_EXPORT std::u16string RegistryHiveFile(HKEY key);
