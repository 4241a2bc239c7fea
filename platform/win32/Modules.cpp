/*
 * Carries Windows module calls over to the dynamic loader, translating library names, handles,
 * paths and errors on the way. LoadLibraryW and GetModuleHandleW turn a name into a path with the
 * same helper and try the program folder before the bare file name. A handle is the pointer dlopen
 * gave, so symbol lookup, release and path queries pass it straight back to the loader. Numeric
 * failures go through SetLastError, while the loader's own wording is kept per thread for
 * LastModuleError.
 */
#include <platform/win32/Errors.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Modules.h>
#include <platform/win32/Path.h>
#include <platform/win32/Text.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

thread_local std::string t_last_module_error;

HMODULE AsModule(void* handle)
{
    return static_cast<HMODULE>(handle);
}

// The loader's text, or `fallback` when it has none.
void RememberLoaderError(const std::string& fallback)
{
    // dlerror hands out its message once and clears it, so the text is copied here at the first
    // read.
    const char* text = dlerror();
    t_last_module_error = text ? text : fallback;
}

// "Encoders\\Encodrift.dll" -> "Encoders/libEncodrift.so"; other extensions stay as they are.
std::u16string LibraryPath(std::u16string_view name)
{
    const std::u16string canonical = path::Canonical(name);
    std::u16string file = path::FileName(canonical);
    const std::u16string extension = path::Extension(file);
    // Only the file name is rewritten and the folder is joined back afterwards: "Encodrift" gives
    // libEncodrift.so, while "libX.so" passes through without a second prefix.
    if (extension.empty())
        file = u"lib" + file + u".so";
    else if (path::Equal(extension, u".dll"))
        file = u"lib" + path::ReplaceExtension(file, u".so");
    return path::Join(path::Folder(canonical), file);
}

bool IsFile(const std::string& native)
{
    // stat follows symbolic links, so a link to a library counts as a file; a directory does not.
    struct stat info {};
    return stat(native.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The program folder's file for a relative library path, case-resolved.
std::string ProgramFolderCandidate(const std::u16string& library)
{
    return path::ToNative(path::Join(ProgramFolder(), library));
}

// Finds a library only if it is already loaded. The result stays valid only while someone else's
// use keeps the library loaded.
void* OpenLoaded(const std::string& native)
{
    void* handle = dlopen(native.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle); // RTLD_NOLOAD still counted a use; the caller must not own one
    return handle;
}

std::string ExecutablePath()
{
    char buffer[PATH_MAX];
    // readlink writes no terminating NUL, so the string is built from the returned length; a
    // failure gives an empty string.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

void* MainProgram()
{
    return dlopen(nullptr, RTLD_NOW);
}

} // namespace

HMODULE LoadLibraryW(LPCWSTR name)
{
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::u16string library = LibraryPath(name);
    std::string native;
    std::string searched;
    if (library.front() == u'/') {
        native = path::ToNative(library);
    } else {
        native = ProgramFolderCandidate(library);
        if (!IsFile(native)) {
            searched = " (not in the program folder as " + native + " either)";
            // Without a slash dlopen searches the library path, so the folder is dropped: a
            // missing Encoders/libEncodrift.so is retried as libEncodrift.so.
            native = ToUtf8(path::FileName(library)); // the library path decides
        }
    }
    dlerror();
    // RTLD_NOW makes an unresolved symbol reference fail here instead of at a later call;
    // RTLD_LOCAL keeps the library's symbols from resolving references in libraries loaded
    // afterwards.
    void* handle = dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        RememberLoaderError(native + ": cannot be loaded");
        t_last_module_error += searched;
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return AsModule(handle);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name)
{
    if (!module) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Names below 0x10000 are export ordinals, which our libraries do not have.
    if (reinterpret_cast<uintptr_t>(name) < 0x10000) {
        t_last_module_error = "exports are looked up by name only";
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    // Clears any older message. A symbol whose value is null sets no loader error, so the fallback
    // text below is then used instead of a stale one.
    dlerror();
    void* symbol = dlsym(module, name);
    if (!symbol) {
        RememberLoaderError(std::string(name) + ": no such export");
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return symbol;
}

BOOL FreeLibrary(HMODULE module)
{
    if (!module) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (dlclose(module) != 0) {
        RememberLoaderError("dlclose failed");
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

HMODULE GetModuleHandleW(LPCWSTR name)
{
    if (!name)
        return AsModule(MainProgram());
    const std::u16string library = LibraryPath(name);
    void* handle = nullptr;
    if (library.front() == u'/') {
        handle = OpenLoaded(path::ToNative(library));
    } else {
        // Tests whether the candidate is loaded, not whether its file exists, so a copy loaded
        // from the library path is still found when the program folder holds an unloaded one.
        handle = OpenLoaded(ProgramFolderCandidate(library));
        if (!handle)
            handle = OpenLoaded(ToUtf8(path::FileName(library)));
    }
    if (!handle)
        SetLastError(ERROR_MOD_NOT_FOUND);
    return AsModule(handle);
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size)
{
    std::string native;
    if (!module) {
        native = ExecutablePath();
    } else {
        link_map* map = nullptr;
        if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || !map) {
            SetLastError(ERROR_INVALID_HANDLE);
            return 0;
        }
        if (!map->l_name || !*map->l_name) {
            // realpath resolves links and allocates its result, hence the free; if it fails, the
            // loader's name is used as it stands.
            native = ExecutablePath(); // the executable's own entry has no name
        } else if (char* real = realpath(map->l_name, nullptr)) {
            native = real;
            std::free(real);
        } else {
            native = map->l_name;
        }
    }
    const std::u16string text = ToUtf16(native);
    if (!buffer || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // The NUL needs a unit too: 10 units of text with size 10 are cut to 9 and return 10, while
    // size 11 holds them all. A result equal to size therefore means the text was cut.
    if (text.size() >= size) {
        std::copy_n(text.begin(), size - 1, buffer);
        buffer[size - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(text.size());
}

HMODULE ModuleOfAddress(const void* address)
{
    Dl_info info{};
    link_map* map = nullptr;
    if (!address || dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 || !map) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    void* main_program = MainProgram();
    link_map* main_map = nullptr;
    // The executable is recognised by its link map because its entry has no name to look up; other
    // modules are turned into handles through their loaded name.
    if (dlinfo(main_program, RTLD_DI_LINKMAP, &main_map) == 0 && main_map == map)
        return AsModule(main_program);
    void* handle = OpenLoaded(map->l_name);
    if (!handle)
        SetLastError(ERROR_MOD_NOT_FOUND);
    return AsModule(handle);
}

std::string LastModuleError()
{
    return t_last_module_error;
}
