#include <platform/base/Diagnostics.h>
#include <platform/win32/Errors.h>
#include <platform/win32/FdGuardInternal.h>
#include <platform/win32/RegistryHive.h>
#include <platform/win32/Text.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace win32 {
namespace {

constexpr char kHeader[] = "TOVARI REGISTRY 1";
constexpr char kReadOnly[] = "read-only";
constexpr DWORD kRegSz = 1;
constexpr DWORD kRegDword = 4;

std::string Escape(std::u16string_view text)
{
    std::string out;
    for (char byte : ToUtf8(text)) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x20 || c == 0x7F || c == '%' || c == '"' || c == ']') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        } else {
            out += byte;
        }
    }
    return out;
}

bool Unescape(std::string_view text, std::u16string* out)
{
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            bytes += text[i];
            continue;
        }
        if (i + 2 >= text.size() + 0 || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
            return false;
        bytes += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
        i += 2;
    }
    *out = ToUtf16(bytes);
    return ToUtf8(*out) == bytes; // invalid UTF-8 would not come back as written
}

// A REG_SZ that reads back exactly from its readable form: UTF-16 that converts both ways, one final zero.
bool IsPlainString(const RegistryValue& value, std::u16string* text)
{
    if (value.type != kRegSz || value.data.size() < 2 || value.data.size() % 2)
        return false;
    text->resize(value.data.size() / 2);
    std::memcpy(text->data(), value.data.data(), value.data.size());
    if (text->back() != 0)
        return false;
    text->pop_back();
    return text->find(u'\0') == std::u16string::npos && ToUtf16(ToUtf8(*text)) == *text;
}

void WriteKey(std::ostream& out, const RegistryKey& key, std::u16string& path)
{
    out << '[' << Escape(path) << "]\n";
    for (const RegistryValue& value : key.values) {
        out << (value.name.empty() ? std::string("@") : '"' + Escape(value.name) + '"') << '=';
        std::u16string text;
        if (IsPlainString(value, &text)) {
            out << "sz:\"" << Escape(text) << "\"\n";
        } else if (value.type == kRegDword && value.data.size() == 4) {
            uint32_t number = 0;
            std::memcpy(&number, value.data.data(), 4);
            char hex[9];
            std::snprintf(hex, sizeof hex, "%08x", number);
            out << "dword:" << hex << '\n';
        } else {
            out << "hex(" << value.type << "):";
            for (size_t i = 0; i < value.data.size(); ++i) {
                char hex[4];
                std::snprintf(hex, sizeof hex, i ? ",%02x" : "%02x", value.data[i]);
                out << hex;
            }
            out << '\n';
        }
    }
    for (const auto& [name, subkey] : key.subkeys) {
        const size_t length = path.size();
        path += (path.empty() ? u"" : u"\\") + name;
        WriteKey(out, *subkey, path);
        path.resize(length);
    }
}

bool ParseValue(std::string_view line, RegistryValue* value)
{
    size_t equals = 0;
    if (line.starts_with("@=")) {
        equals = 1;
    } else {
        const size_t closing = line.find('"', 1);
        if (!line.starts_with('"') || closing == std::string_view::npos || line.substr(closing + 1, 1) != "=" ||
            !Unescape(line.substr(1, closing - 1), &value->name) || value->name.empty())
            return false;
        equals = closing + 1;
    }
    const std::string_view data = line.substr(equals + 1);
    if (data.starts_with("sz:\"") && data.ends_with('"') && data.size() >= 5) {
        std::u16string text;
        if (!Unescape(data.substr(4, data.size() - 5), &text))
            return false;
        text.push_back(0);
        value->type = kRegSz;
        value->data.resize(text.size() * 2);
        std::memcpy(value->data.data(), text.data(), value->data.size());
        return true;
    }
    if (data.starts_with("dword:") && data.size() == 14) {
        char* end = nullptr;
        const std::string digits(data.substr(6));
        const uint32_t number = static_cast<uint32_t>(std::strtoul(digits.c_str(), &end, 16));
        if (*end)
            return false;
        value->type = kRegDword;
        value->data.resize(4);
        std::memcpy(value->data.data(), &number, 4);
        return true;
    }
    const size_t close = data.find("):");
    if (!data.starts_with("hex(") || close == std::string_view::npos)
        return false;
    char* end = nullptr;
    const std::string type(data.substr(4, close - 4));
    value->type = static_cast<DWORD>(std::strtoul(type.c_str(), &end, 10));
    if (type.empty() || *end)
        return false;
    std::string_view bytes = data.substr(close + 2);
    while (!bytes.empty()) {
        if (bytes.size() < 2 || !std::isxdigit(static_cast<unsigned char>(bytes[0])) ||
            !std::isxdigit(static_cast<unsigned char>(bytes[1])) || (bytes.size() > 2 && bytes[2] != ','))
            return false;
        value->data.push_back(static_cast<BYTE>(std::stoi(std::string(bytes.substr(0, 2)), nullptr, 16)));
        bytes.remove_prefix(bytes.size() > 2 ? 3 : 2);
    }
    return true;
}

// Parses the whole file into `root`; on a malformed line reports where and returns false.
bool Parse(const std::string& file_path, std::istream& in, RegistryKey* root, bool* read_only)
{
    std::string line;
    int line_number = 0;
    const auto fail = [&] {
        Diagnose(DiagnosticLevel::Warning, "win32",
                 "registry hive '%s' line %d is not a registry line; the hive is left untouched", file_path.c_str(),
                 line_number);
        return false;
    };
    if (!std::getline(in, line) || line != kHeader) {
        line_number = 1;
        return fail();
    }
    line_number = 1;
    RegistryKey* key = nullptr;
    while (std::getline(in, line)) {
        ++line_number;
        if (line.empty())
            continue;
        if (line == kReadOnly && !key) {
            *read_only = true;
        } else if (line.starts_with('[') && line.ends_with(']')) {
            std::u16string path;
            if (!Unescape(std::string_view(line).substr(1, line.size() - 2), &path))
                return fail();
            key = root;
            size_t start = 0;
            while (!path.empty() && start <= path.size()) {
                const size_t end = std::min(path.find(u'\\', start), path.size());
                std::unique_ptr<RegistryKey>& child = key->subkeys[path.substr(start, end - start)];
                if (!child)
                    child = std::make_unique<RegistryKey>();
                key = child.get();
                start = end + 1;
            }
        } else {
            RegistryValue value;
            if (!key || !ParseValue(line, &value) || key->findValue(value.name))
                return fail();
            key->values.push_back(std::move(value));
        }
    }
    return true;
}

// The whole file; ERROR_SUCCESS or the Windows code of the failure.
DWORD ReadWholeFile(const std::string& file_path, std::string* text)
{
    const FdGuard file(open(file_path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        return Win32ErrorFromErrno(errno, file_path.c_str());
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Win32ErrorFromErrno(errno);
        if (got == 0)
            return ERROR_SUCCESS;
        text->append(buffer, static_cast<size_t>(got));
    }
}

// Symbolic links under the lock's name removed before giving up: one planted again at once each time is an attack
// the hive refuses rather than fights.
constexpr int kLinkRemovals = 3;

// The hive's lock file, never through a link: one planted under its name is someone else's, meant to have its
// target created or locked in our stead; the link goes and its target is never opened. -1 with errno set.
int OpenLockFile(const std::string& lock_path)
{
    for (int links_removed = 0;; ++links_removed) {
        const int fd = open(lock_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != ELOOP || links_removed == kLinkRemovals)
            return fd;
        unlink(lock_path.c_str());
    }
}

// An exclusive or shared lock of the hive's lock file, for the lifetime of the object.
class HiveLock {
public:
    HiveLock(const std::string& file_path, bool exclusive) : m_fd(OpenLockFile(file_path + ".lock"))
    {
        if (m_fd.get() >= 0)
            while (flock(m_fd.get(), exclusive ? LOCK_EX : LOCK_SH) != 0 && errno == EINTR) {
            }
    }
    bool held() const { return m_fd.get() >= 0; }

private:
    FdGuard m_fd;
};

} // namespace

bool RegistryNameLess::operator()(const std::u16string& a, const std::u16string& b) const
{
    return _wcsicmp(a.c_str(), b.c_str()) < 0;
}

const RegistryValue* RegistryKey::findValue(const std::u16string& name) const
{
    for (const RegistryValue& value : values) {
        if (_wcsicmp(value.name.c_str(), name.c_str()) == 0)
            return &value;
    }
    return nullptr;
}

RegistryValue* RegistryKey::findValue(const std::u16string& name)
{
    return const_cast<RegistryValue*>(std::as_const(*this).findValue(name));
}

const RegistryKey* RegistryKey::find(const std::vector<std::u16string>& path) const
{
    const RegistryKey* key = this;
    for (const std::u16string& name : path) {
        auto found = key->subkeys.find(name);
        if (found == key->subkeys.end())
            return nullptr;
        key = found->second.get();
    }
    return key;
}

RegistryKey* RegistryKey::find(const std::vector<std::u16string>& path)
{
    return const_cast<RegistryKey*>(std::as_const(*this).find(path));
}

DWORD RegistryHive::loadLocked()
{
    const auto missing = [](DWORD result) { return result == ERROR_FILE_NOT_FOUND || result == ERROR_PATH_NOT_FOUND; };
    std::string text;
    DWORD result = ReadWholeFile(m_file_path, &text);
    if (missing(result) && !m_seed_path.empty()) {
        text.clear();
        result = ReadWholeFile(m_seed_path, &text);
    }
    if (result) {
        if (!missing(result))
            return result;
        // No file yet (nor a seed): an empty hive.
        m_root = RegistryKey();
        m_read_only = false;
        m_file_text.clear();
        m_loaded = true;
        return ERROR_SUCCESS;
    }
    if (m_loaded && text == m_file_text)
        return ERROR_SUCCESS;
    std::istringstream in(text);
    RegistryKey root;
    bool read_only = false;
    if (!Parse(m_file_path, in, &root, &read_only)) {
        m_loaded = false;
        return ERROR_BADDB;
    }
    m_root = std::move(root);
    m_read_only = read_only;
    m_file_text = std::move(text);
    m_loaded = true;
    return ERROR_SUCCESS;
}

DWORD RegistryHive::saveLocked()
{
    std::ostringstream text;
    text << kHeader << '\n';
    if (m_read_only)
        text << kReadOnly << '\n';
    std::u16string path;
    WriteKey(text, m_root, path);
    const std::string content = text.str();
    // A change that leaves the text as it is (a value written again as it was) writes nothing: the filter
    // libraries register themselves at every start, and an installed copy that registers what its seed
    // already holds must not make a copy of it.
    if (m_loaded && content == m_file_text)
        return ERROR_SUCCESS;
    const std::string temporary = m_file_path + ".tmp" + std::to_string(getpid());
    // Whatever holds the working name (a rewrite cut short, or a link planted to get another file overwritten) is
    // removed, never written through; the file is then made new, so a link planted again in between makes the
    // change fail instead of being followed.
    if (unlink(temporary.c_str()) != 0 && errno != ENOENT)
        return Win32ErrorFromErrno(errno);
    FdGuard file(open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (file.get() < 0)
        return Win32ErrorFromErrno(errno);
    size_t written = 0;
    while (written < content.size()) {
        const ssize_t step = ::write(file.get(), content.data() + written, content.size() - written);
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0) {
            const DWORD error = Win32ErrorFromErrno(step < 0 ? errno : ENOSPC);
            unlink(temporary.c_str());
            return error;
        }
        written += static_cast<size_t>(step);
    }
    if (fsync(file.get()) != 0 || file.closeNow() != 0 || rename(temporary.c_str(), m_file_path.c_str()) != 0) {
        const DWORD error = Win32ErrorFromErrno(errno);
        unlink(temporary.c_str());
        return error;
    }
    // Our own write must not count as someone else's change.
    m_file_text = content;
    return ERROR_SUCCESS;
}

DWORD RegistryHive::read(const std::function<DWORD(const RegistryKey& root)>& read)
{
    std::lock_guard guard(m_lock);
    // A hive whose folder does not exist yet has no file to lock: it is empty, or its seed.
    std::error_code error;
    std::optional<HiveLock> lock;
    if (std::filesystem::exists(std::filesystem::path(m_file_path).parent_path(), error))
        lock.emplace(m_file_path, false);
    if (const DWORD result = loadLocked())
        return result;
    return read(m_root);
}

DWORD RegistryHive::write(const std::function<DWORD(RegistryKey& root, HiveChange& done)>& change)
{
    return applyChange(change, false);
}

DWORD RegistryHive::setReadOnly(bool read_only)
{
    return applyChange(
        [&](RegistryKey&, HiveChange& done) {
            if (m_read_only != read_only)
                done = HiveChange::Changed;
            m_read_only = read_only;
            return DWORD{ERROR_SUCCESS};
        },
        true);
}

DWORD RegistryHive::applyChange(const std::function<DWORD(RegistryKey& root, HiveChange& done)>& change,
                                bool even_read_only)
{
    std::lock_guard guard(m_lock);
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(m_file_path).parent_path(), error);
    const HiveLock lock(m_file_path, true);
    if (!lock.held())
        return Win32ErrorFromErrno(errno);
    if (const DWORD result = loadLocked())
        return result;
    const bool was_read_only = m_read_only;
    HiveChange done = HiveChange::None;
    const DWORD result = change(m_root, done);
    if (done == HiveChange::None)
        return result;
    // A refused change is forgotten by reading the file again next time.
    if (result != ERROR_SUCCESS || (was_read_only && !even_read_only)) {
        m_loaded = false;
        return result != ERROR_SUCCESS ? result : ERROR_ACCESS_DENIED;
    }
    // Nothing to compare with the file, let alone write: the whole hive would be written out as text to find that.
    if (done == HiveChange::Rewritten)
        return ERROR_SUCCESS;
    // A change that did not reach the file is forgotten too.
    const DWORD saved = saveLocked();
    if (saved != ERROR_SUCCESS)
        m_loaded = false;
    return saved;
}

} // namespace win32
