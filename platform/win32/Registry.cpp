/*
 * Serves the registry calls from hive files in the user and program folders. Resolve turns a
 * predefined root or an opened handle, plus a sub key, into a hive and a path; the work then runs
 * in a callback given to the hive's read or write, which finds the key from the hive's root
 * afresh. Handles therefore hold no pointer into the tree, and pointers found in a callback must
 * not leave it. Write callbacks report through HiveChange whether they altered anything. HiveOf
 * hands out one shared hive object for each pair of files.
 */
#include <platform/win32/Errors.h>
#include <platform/win32/Folders.h>
#include <platform/win32/Handles.h>
#include <platform/win32/KernelObject.h>
#include <platform/win32/Path.h>
#include <platform/win32/Registry.h>
#include <platform/win32/RegistryHive.h>
#include <platform/win32/Text.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

namespace win32 {
namespace {

// An open key: its hive and its path there. It stays valid when the key is deleted meanwhile; calls on it
// then answer ERROR_KEY_DELETED.
class OpenKey final : public KernelObject {
public:
    OpenKey(std::shared_ptr<RegistryHive> hive, std::vector<std::u16string> path)
        : m_hive(std::move(hive)), m_path(std::move(path))
    {
    }
    std::shared_ptr<RegistryHive> m_hive;
    // Counted from the hive's root, not from the key the handle was opened through.
    std::vector<std::u16string> m_path;
};

// Names a place in a hive, whether or not a key exists there; Resolve does not look.
struct ResolvedKey {
    std::shared_ptr<RegistryHive> hive;
    std::vector<std::u16string> path;
};

// An empty `file` means the HKEY is not one of the predefined keys served here; an empty `seed`
// means there is no installed hive to start from.
struct HiveFiles {
    std::u16string file;
    std::u16string seed;
};

// The hive file of a predefined key, where the program and user folders are now. The machine hives live in
// the program folder; an installed copy never writes there, so its machine hives are the ones it was
// installed with (the filters registered at install) until the first change, which goes into a copy of the
// hive in the user's folder.
HiveFiles HiveFile(HKEY root)
{
    if (root == HKEY_CURRENT_USER)
        return {path::Join(UserFolder(), u"registry/HKEY_CURRENT_USER.reg"), {}};
    const char16_t* name = root == HKEY_LOCAL_MACHINE  ? u"registry/HKEY_LOCAL_MACHINE.reg"
                           : root == HKEY_CLASSES_ROOT ? u"registry/HKEY_CLASSES_ROOT.reg"
                                                       : nullptr;
    if (!name)
        return {};
    const std::u16string installed = path::Join(ProgramFolder(), name);
    if (ProgramFolderIsInstalled())
        return {path::Join(UserFolder(), name), installed};
    return {installed, {}};
}

// Null for anything but a served predefined key, which is also how other functions tell a root
// from an opened handle.
std::shared_ptr<RegistryHive> HiveOf(HKEY root)
{
    // Worked out on every call: when the folders change, a root leads to another hive, while
    // handles opened earlier keep the one they have.
    const HiveFiles files = HiveFile(root);
    if (files.file.empty())
        return nullptr;
    static std::mutex lock;
    // Never deleted, so calls made while static objects are being destroyed still find the map.
    static auto* hives = new std::map<std::string, std::shared_ptr<RegistryHive>>;
    const std::string native = path::ToNative(files.file);
    const std::string seed = files.seed.empty() ? std::string() : path::ToNative(files.seed);
    std::lock_guard guard(lock);
    // Keyed by both files: the same user's copy seeded from another installed copy is another hive.
    std::shared_ptr<RegistryHive>& hive = (*hives)[native + '\n' + seed];
    // The lookup has just made a null entry on first use. Filling it under the same lock gives all
    // threads the same hive object.
    if (!hive)
        hive = std::make_shared<RegistryHive>(native, seed);
    return hive;
}

// `key` and `sub_key` ("A\B", empty parts ignored) as a hive and a path; false for no key.
bool Resolve(HKEY key, LPCWSTR sub_key, ResolvedKey* resolved)
{
    // Roots are tried first; any other value has to be a handle to an OpenKey, and its stored path
    // becomes the start of the result.
    if (std::shared_ptr<RegistryHive> hive = HiveOf(key)) {
        resolved->hive = std::move(hive);
        resolved->path.clear();
    } else if (auto open = LookupHandleAs<OpenKey>(reinterpret_cast<HANDLE>(key))) {
        resolved->hive = open->m_hive;
        resolved->path = open->m_path;
    } else {
        return false;
    }
    const std::u16string_view text = sub_key ? sub_key : u"";
    size_t start = 0;
    // The end is one past the last character when no backslash is left, which stops the loop.
    // "A\\B" has 4 characters: 0 to 1 gives A, 2 to 2 is empty and skipped, 3 to 4 gives B, and
    // start 5 ends it.
    while (start <= text.size()) {
        const size_t end = std::min(text.find(u'\\', start), text.size());
        if (end > start)
            resolved->path.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

// Makes a new handle each time, even for the same key, so each result needs its own RegCloseKey.
// Callers have made sure of the key beforehand.
LSTATUS Open(const ResolvedKey& resolved, PHKEY result)
{
    *result = reinterpret_cast<HKEY>(AddHandle(std::make_shared<OpenKey>(resolved.hive, resolved.path)));
    return ERROR_SUCCESS;
}

// Runs `read` on the key that `key` names, as its hive holds it now.
LSTATUS ReadKey(HKEY key, const std::function<DWORD(const RegistryKey& found)>& read)
{
    ResolvedKey resolved;
    if (!Resolve(key, nullptr, &resolved))
        return ERROR_INVALID_HANDLE;
    return static_cast<LSTATUS>(resolved.hive->read([&](const RegistryKey& root) -> DWORD {
        const RegistryKey* found = root.find(resolved.path);
        return found ? read(*found) : ERROR_KEY_DELETED;
    }));
}

// Runs `change` on the key that `key` names and saves the hive when it succeeded and changed something; `change`
// answers whether it did (HiveChange::Changed) or wrote only what was there (HiveChange::Rewritten).
LSTATUS ChangeKey(HKEY key, const std::function<DWORD(RegistryKey& found, HiveChange& done)>& change)
{
    ResolvedKey resolved;
    if (!Resolve(key, nullptr, &resolved))
        return ERROR_INVALID_HANDLE;
    return static_cast<LSTATUS>(resolved.hive->write([&](RegistryKey& root, HiveChange& done) -> DWORD {
        RegistryKey* found = root.find(resolved.path);
        if (!found)
            return ERROR_KEY_DELETED;
        const DWORD result = change(*found, done);
        // A failed change must not be reported as one to save, whatever `change` had set. Nothing
        // is undone here, so `change` has to make its checks before it alters the key.
        if (result != ERROR_SUCCESS)
            done = HiveChange::None;
        return result;
    }));
}

// Copies `text` with its terminator into a buffer of *length characters; *length becomes its length.
LSTATUS CopyName(const std::u16string& text, LPWSTR buffer, LPDWORD length)
{
    if (!buffer || !length)
        return ERROR_INVALID_PARAMETER;
    // The terminator needs room too: "abc" takes a buffer of 4, and *length comes back as 3. When
    // the buffer is too small *length keeps its old value.
    if (*length < text.size() + 1)
        return ERROR_MORE_DATA;
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    *length = static_cast<DWORD>(text.size());
    return ERROR_SUCCESS;
}

// Fills the caller's type, data and size from `value` by the query rules of Registry.h.
LSTATUS CopyValue(const RegistryValue& value, LPDWORD type, LPBYTE data, LPDWORD data_size)
{
    if (data && !data_size)
        return ERROR_INVALID_PARAMETER;
    // Stored before the size is checked, so a caller that only asks for the size, or brings too
    // small a buffer, still learns the type.
    if (type)
        *type = value.type;
    const auto size = static_cast<DWORD>(value.data.size());
    // Nothing is copied in part: a 10-byte value and a buffer of 4 give ERROR_MORE_DATA with 10 in
    // *data_size, and the caller can try again with that size.
    if (data && *data_size < size) {
        *data_size = size;
        return ERROR_MORE_DATA;
    }
    // An empty value has no bytes to copy from: its vector's data() may be null.
    if (data && size > 0)
        std::memcpy(data, value.data.data(), size);
    if (data_size)
        *data_size = size;
    return ERROR_SUCCESS;
}

} // namespace
} // namespace win32

using namespace win32;

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR sub_key, DWORD, REGSAM, PHKEY result)
{
    ResolvedKey resolved;
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    if (!Resolve(key, sub_key, &resolved))
        return ERROR_INVALID_HANDLE;
    const DWORD found = resolved.hive->read([&](const RegistryKey& root) -> DWORD {
        return root.find(resolved.path) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
    // The key may be deleted between the check and this line. The handle is made all the same, and
    // reading through it then answers ERROR_KEY_DELETED.
    return found == ERROR_SUCCESS ? Open(resolved, result) : static_cast<LSTATUS>(found);
}

LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR sub_key, DWORD, LPWSTR, DWORD, REGSAM, const SECURITY_ATTRIBUTES*,
                        PHKEY result, LPDWORD disposition)
{
    ResolvedKey resolved;
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    if (!Resolve(key, sub_key, &resolved))
        return ERROR_INVALID_HANDLE;
    // The leading parts of the path that came with an opened handle must exist already; only the
    // parts from `sub_key` may be created. With a handle to A\B and the sub key C\D the opened
    // depth is 2, so C and D may be made but A and B may not.
    const bool starts_at_root = HiveOf(key) != nullptr;
    const size_t opened_depth =
        starts_at_root ? 0 : LookupHandleAs<OpenKey>(reinterpret_cast<HANDLE>(key))->m_path.size();
    bool created_last = false;
    const DWORD status = resolved.hive->write([&](RegistryKey& root, HiveChange& done) -> DWORD {
        RegistryKey* current = &root;
        for (size_t depth = 0; depth < resolved.path.size(); ++depth) {
            std::unique_ptr<RegistryKey>& child = current->subkeys[resolved.path[depth]];
            if (!child) {
                // Creating below a key that was deleted meanwhile would bring it back.
                if (depth < opened_depth)
                    return ERROR_KEY_DELETED;
                child = std::make_unique<RegistryKey>();
                done = HiveChange::Changed;
                // Ends up true only if the last part itself was missing. When A exists and A\B\C
                // is asked for, B sets it to false (2 of 3 parts) and C to true.
                created_last = depth + 1 == resolved.path.size();
            }
            current = child.get();
        }
        return ERROR_SUCCESS;
    });
    if (status != ERROR_SUCCESS)
        return static_cast<LSTATUS>(status);
    // Reached only on success; after a failure the caller's disposition is untouched.
    if (disposition)
        *disposition = created_last ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return Open(resolved, result);
}

LSTATUS RegCreateKeyW(HKEY key, LPCWSTR sub_key, PHKEY result)
{
    return RegCreateKeyExW(key, sub_key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, result, nullptr);
}

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR value_name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD data_size)
{
    const std::u16string name = value_name ? value_name : u"";
    // The value belongs to the hive, so it is copied out inside the callback.
    return ReadKey(key, [&](const RegistryKey& found) -> DWORD {
        const RegistryValue* value = found.findValue(name);
        return value ? CopyValue(*value, type, data, data_size) : ERROR_FILE_NOT_FOUND;
    });
}

LSTATUS RegSetValueExW(HKEY key, LPCWSTR value_name, DWORD, DWORD type, const BYTE* data, DWORD data_size)
{
    // Null data is accepted with size 0 and stores a value without bytes.
    if (!data && data_size)
        return ERROR_INVALID_PARAMETER;
    const std::u16string name = value_name ? value_name : u"";
    return ChangeKey(key, [&](RegistryKey& found, HiveChange& done) -> DWORD {
        RegistryValue* value = found.findValue(name);
        // The filter libraries register themselves at every start: their values are nearly always as they were.
        if (value && value->type == type &&
            std::equal(value->data.begin(), value->data.end(), data, data + data_size)) {
            done = HiveChange::Rewritten;
            return ERROR_SUCCESS;
        }
        if (!value) {
            // New values go to the end, so RegEnumValueW lists them in the order they were added.
            // The pointer is taken after push_back, which may move the whole list; type and data
            // are filled in below.
            found.values.push_back(RegistryValue{name, 0, {}});
            value = &found.values.back();
        }
        value->type = type;
        value->data.assign(data, data + data_size);
        done = HiveChange::Changed;
        return ERROR_SUCCESS;
    });
}

LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD name_length, LPDWORD, LPWSTR class_name,
                      LPDWORD class_length, FILETIME* last_write_time)
{
    return ReadKey(key, [&](const RegistryKey& found) -> DWORD {
        if (index >= found.subkeys.size())
            return ERROR_NO_MORE_ITEMS;
        // The index counts through the subkeys as they are now. Deleting one moves those behind it
        // down by one, so a caller that deletes while enumerating should go backwards or stay at
        // index 0.
        const std::u16string& subkey = std::next(found.subkeys.begin(), index)->first;
        if (const LSTATUS status = CopyName(subkey, name, name_length))
            return static_cast<DWORD>(status);
        // No class names or write times are kept: the class comes back empty and the time as zero.
        // A class buffer of length 0 is not written to.
        if (class_name && class_length && *class_length)
            class_name[0] = 0;
        if (class_length)
            *class_length = 0;
        if (last_write_time)
            *last_write_time = FILETIME{0, 0};
        return ERROR_SUCCESS;
    });
}

LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR value_name, LPDWORD value_name_length, LPDWORD, LPDWORD type,
                      LPBYTE data, LPDWORD data_size)
{
    return ReadKey(key, [&](const RegistryKey& found) -> DWORD {
        if (index >= found.values.size())
            return ERROR_NO_MORE_ITEMS;
        const RegistryValue& value = found.values[index];
        if (const LSTATUS status = CopyName(value.name, value_name, value_name_length))
            return static_cast<DWORD>(status);
        // The name is already stored when this answers ERROR_MORE_DATA, and *value_name_length now
        // holds the name's length, not the buffer's size. The caller must set it again before
        // retrying.
        return static_cast<DWORD>(CopyValue(value, type, data, data_size));
    });
}

LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR sub_key)
{
    ResolvedKey resolved;
    if (!Resolve(key, sub_key, &resolved))
        return ERROR_INVALID_HANDLE;
    // The empty path is the hive's root, which has no parent to be removed from; end() - 1 and
    // back() below need at least one part.
    if (!sub_key || !*sub_key || resolved.path.empty())
        return ERROR_INVALID_PARAMETER;
    return static_cast<LSTATUS>(resolved.hive->write([&](RegistryKey& root, HiveChange& done) -> DWORD {
        const std::vector<std::u16string> parent_path(resolved.path.begin(), resolved.path.end() - 1);
        RegistryKey* parent = root.find(parent_path);
        // Without a parent the iterator is a mere placeholder; the next line tests `parent` first
        // and so never compares it.
        auto found = parent ? parent->subkeys.find(resolved.path.back()) : decltype(parent->subkeys.end()){};
        if (!parent || found == parent->subkeys.end())
            return ERROR_FILE_NOT_FOUND;
        // Only a key without subkeys goes, along with its values; RegDeleteTreeW removes whole
        // branches.
        if (!found->second->subkeys.empty())
            return ERROR_ACCESS_DENIED;
        parent->subkeys.erase(found);
        done = HiveChange::Changed;
        return ERROR_SUCCESS;
    }));
}

LSTATUS RegDeleteTreeW(HKEY key, LPCWSTR sub_key)
{
    ResolvedKey resolved;
    if (!Resolve(key, sub_key, &resolved))
        return ERROR_INVALID_HANDLE;
    // With a sub key, that key is removed together with all below it. Without one, the key behind
    // `key` is only emptied of values and subkeys and stays in place, so its handle goes on
    // working.
    const bool whole_key = sub_key && *sub_key && !resolved.path.empty();
    return static_cast<LSTATUS>(resolved.hive->write([&](RegistryKey& root, HiveChange& done) -> DWORD {
        RegistryKey* found = root.find(resolved.path);
        if (!found)
            return ERROR_FILE_NOT_FOUND;
        if (whole_key) {
            const std::vector<std::u16string> parent_path(resolved.path.begin(), resolved.path.end() - 1);
            // The parent must exist, as `found` was reached through it. Erasing frees the whole
            // branch, so `found` may not be used afterwards.
            root.find(parent_path)->subkeys.erase(resolved.path.back());
        } else {
            found->values.clear();
            found->subkeys.clear();
        }
        done = HiveChange::Changed;
        return ERROR_SUCCESS;
    }));
}

LSTATUS RegDeleteValueW(HKEY key, LPCWSTR value_name)
{
    const std::u16string name = value_name ? value_name : u"";
    return ChangeKey(key, [&](RegistryKey& found, HiveChange& done) -> DWORD {
        RegistryValue* value = found.findValue(name);
        if (!value)
            return ERROR_FILE_NOT_FOUND;
        // findValue points into the vector, so the distance from its start is the value's index.
        // The values behind it move down by one, which shifts the indexes RegEnumValueW uses.
        found.values.erase(found.values.begin() + (value - found.values.data()));
        done = HiveChange::Changed;
        return ERROR_SUCCESS;
    });
}

LSTATUS RegCloseKey(HKEY key)
{
    // Predefined keys are not handles, so there is nothing to close and they stay usable.
    if (HiveOf(key))
        return ERROR_SUCCESS;
    // CloseHandle would take other kinds of handle as well; this check lets only registry keys
    // through.
    if (!LookupHandleAs<OpenKey>(reinterpret_cast<HANDLE>(key)))
        return ERROR_INVALID_HANDLE;
    CloseHandle(reinterpret_cast<HANDLE>(key));
    return ERROR_SUCCESS;
}

// Takes predefined keys only: an opened key answers ERROR_INVALID_HANDLE. The setting belongs to
// the shared hive, so it also affects keys opened from it.
LSTATUS SetRegistryHiveReadOnly(HKEY root, bool read_only)
{
    const std::shared_ptr<RegistryHive> hive = HiveOf(root);
    return hive ? static_cast<LSTATUS>(hive->setReadOnly(read_only)) : ERROR_INVALID_HANDLE;
}

std::u16string RegistryHiveFile(HKEY key)
{
    ResolvedKey resolved;
    if (!Resolve(key, nullptr, &resolved))
        return {};
    const std::string& file = resolved.hive->filePath();
    const std::string& seed = resolved.hive->seedPath();
    std::error_code missing;
    // Names the file that holds the data now: until the user's copy exists that is the installed
    // hive. With the error_code argument a failed check does not throw but counts as a missing
    // file.
    return ToUtf16(seed.empty() || std::filesystem::exists(file, missing) ? file : seed);
}
