// Inside this library only: one hive of the registry, its file and its tree.
//
// The file format, one item per line (UTF-8):
//   TOVARI REGISTRY 1          first line
//   read-only                  optional flag, before the first key
//   [Software\Maker\Key]       a key: its path from the hive's root ("[]" is the root)
//   "Name"=sz:"text"           REG_SZ whose bytes are the UTF-16 text and one terminating zero
//   @=dword:0000002a           the default value; a 4-byte REG_DWORD
//   "Raw"=hex(3):01,ff         any type and bytes, exactly
// In names and texts '%', '"', ']' and control characters are written as %XX.
#pragma once

#include <platform/win32/Types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace win32 {

struct RegistryNameLess {
    bool operator()(const std::u16string& a, const std::u16string& b) const;
};

struct RegistryValue {
    std::u16string name;
    DWORD type = 0;
    std::vector<BYTE> data;
};

struct RegistryKey {
    std::vector<RegistryValue> values; // in the order first written
    std::map<std::u16string, std::unique_ptr<RegistryKey>, RegistryNameLess> subkeys;

    RegistryValue* findValue(const std::u16string& name);
    const RegistryValue* findValue(const std::u16string& name) const;
    // The key at `path` below this one, or null.
    RegistryKey* find(const std::vector<std::u16string>& path);
    const RegistryKey* find(const std::vector<std::u16string>& path) const;
};

// What a change did to the hive: nothing (a key opened that was there), values written again as they were (a write
// all the same, which a read-only hive refuses, but nothing to save), or a change to save.
enum class HiveChange { None, Rewritten, Changed };

class RegistryHive {
public:
    // `seed_path`, when given, is the file the hive starts from while `file_path` does not exist yet; the first
    // change writes `file_path`, and the seed is never written.
    explicit RegistryHive(std::string file_path, std::string seed_path = {})
        : m_file_path(std::move(file_path)), m_seed_path(std::move(seed_path))
    {
    }

    // Runs `read` on the hive as the file holds it now. Returns read's result, or ERROR_BADDB.
    DWORD read(const std::function<DWORD(const RegistryKey& root)>& read);
    // Runs `change` on the hive under the hive's exclusive lock and, when it succeeded and set `done` to
    // HiveChange::Changed, writes the file anew. ERROR_ACCESS_DENIED for a change or a rewrite of a read-only hive.
    DWORD write(const std::function<DWORD(RegistryKey& root, HiveChange& done)>& change);
    // Sets or clears the read-only flag (allowed on a read-only hive).
    DWORD setReadOnly(bool read_only);
    // The file the hive is kept in, and the file it starts from while that one does not exist (may be empty).
    const std::string& filePath() const { return m_file_path; }
    const std::string& seedPath() const { return m_seed_path; }

private:
    // What write() and setReadOnly() share; takes m_lock and the lock of the file.
    DWORD applyChange(const std::function<DWORD(RegistryKey& root, HiveChange& done)>& change, bool even_read_only);
    DWORD loadLocked();
    DWORD saveLocked();

    const std::string m_file_path;
    const std::string m_seed_path;
    std::mutex m_lock;
    RegistryKey m_root;
    bool m_read_only = false;
    bool m_loaded = false;
    // The file's bytes when m_root was read from it. Another process's rewrite is recognised by its bytes: its
    // size, time stamp and even inode can all come out the same (coarse time stamps, inodes reused by renames).
    std::string m_file_text;
};

} // namespace win32
