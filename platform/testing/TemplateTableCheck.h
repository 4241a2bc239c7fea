// Checks a filter library's template table against what the program meets: each class created through the
// registry the build wrote, with the pins its registration record declares, and the library's own
// registration into a registry of its own. Failures are reported through GoogleTest.
#pragma once

#include <platform/dshow/DShow.h>

#include <string>

// Creates the entry's class with CoCreateInstance (COM initialised by the caller) and compares the object
// with the record: class id, the `marker` interface of the library's family answered without writing, and
// for each declared pin, in order, its name, its direction and, when the pin offers a type, the declared
// major type and subtype (GUID_NULL in the record leaves that part open). No pin beyond the record.
void ExpectCreatedAsRecorded(const CFactoryTemplate& entry, REFIID marker);

// The pin walk of the above on a filter the caller made: the record's pins in order, none beyond.
void ExpectPinsAsRecorded(IBaseFilter* filter, const AMOVIESETUP_FILTER& record);

// Loads `library_file`, calls its DllRegisterServer into a fresh program folder's registry and expects for
// every entry of the table the CLSID key with the name, the library as InprocServer32 with
// ThreadingModel "Both"; then DllUnregisterServer and expects the keys gone.
void ExpectRegistersAndUnregisters(const std::string& library_file, const CFactoryTemplate* table, int count);

// The text value `name` (NULL: the default value) of the key `path` under HKEY_CLASSES_ROOT; "(no key)" or
// "(no value)" when missing, so a comparison names what is not there.
std::u16string ReadClassesRootText(const std::u16string& path, LPCWSTR name);
