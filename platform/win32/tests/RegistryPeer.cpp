// The second process of the registry tests, working on HKEY_CURRENT_USER:
//   win32_registry_peer check <key> <value> <type> <hex bytes>   exit 0 when the value is exactly that
//   win32_registry_peer set-many <key> <prefix> <count>          writes REG_DWORD <prefix><i> = i
#include <platform/win32/Errors.h>
#include <platform/win32/Registry.h>
#include <platform/win32/Text.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The exit code tells the calling test which step failed: 1 for the key, 2 for a value that could
// not be read or written, 3 for a difference, and 64 for an unusable command line.
int main(int argc, char** argv)
{
    if (argc < 2)
        return 64;
    const std::u16string key_name = ToUtf16(argc > 2 ? argv[2] : "");
    HKEY key = nullptr;
    if (std::strcmp(argv[1], "check") == 0 && argc == 6) {
        if (RegOpenKeyExW(HKEY_CURRENT_USER, key_name.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return 1;
        std::vector<BYTE> expected;
        // Digits are taken in pairs and a lone last character is ignored, so "2a00-" gives the
        // bytes 2a 00 and "-" alone stands for an empty value.
        for (const char* hex = argv[5]; hex[0] && hex[1]; hex += 2)
            expected.push_back(static_cast<BYTE>(std::strtoul(std::string(hex, 2).c_str(), nullptr, 16)));
        DWORD type = 0;
        // The sixteen spare bytes let a value somewhat longer than expected still be read and
        // reported as different, and keep the buffer from being empty when no bytes are expected.
        std::vector<BYTE> data(expected.size() + 16);
        DWORD size = static_cast<DWORD>(data.size());
        const std::u16string value_name = ToUtf16(argv[3]);
        if (RegQueryValueExW(key, value_name.c_str(), nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
            return 2;
        // Cut to the size the query returned, so that the comparison covers the length as well as
        // the bytes.
        data.resize(size);
        RegCloseKey(key);
        return type == std::strtoul(argv[4], nullptr, 10) && data == expected ? 0 : 3;
    }
    if (std::strcmp(argv[1], "set-many") == 0 && argc == 5) {
        if (RegCreateKeyW(HKEY_CURRENT_USER, key_name.c_str(), &key) != ERROR_SUCCESS)
            return 1;
        for (DWORD i = 0; i < std::strtoul(argv[4], nullptr, 10); ++i) {
            const std::u16string name = ToUtf16(argv[3] + std::to_string(i));
            if (RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i), sizeof i) !=
                ERROR_SUCCESS)
                return 2;
        }
        RegCloseKey(key);
        return 0;
    }
    return 64;
}
