// A menu designer shown in a 768 x 576 window (the page at scale 1) with a host window that records every
// notification and answers 2030 and 2037 as a real host does; pictures and templates made at test time in a
// program folder of their own.
#pragma once

#include <menudesigner/CMenuDesignerWnd.h>
#include <menudesigner/MenuRecords.h>

#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct Sent {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    MenuItemRec item; // for 2030 and 2037
    MenuTextRec text; // for 2025 with a text
};

class MenuFixture {
public:
    MenuFixture();
    ~MenuFixture();
    MenuFixture(const MenuFixture&) = delete;
    MenuFixture& operator=(const MenuFixture&) = delete;

    // Makes the designer (replacing one that exists).
    CMenuDesignerWnd& CreateDesigner();

    // A picture of one colour (0xAARRGGBB) at `relative` under the program folder; returns its path.
    std::u16string SavePicture(const std::string& relative, int width, int height, uint32_t color);
    void WriteFile(const std::string& relative, const std::string& text);
    std::u16string Path(const std::string& relative) const;
    std::filesystem::path Root() const { return m_folder.root(); }

    // A version-2 template at Resource/Templates/Test/<name>/ with its own pictures: background, three
    // buttons (41 x 31), `frames` frames of 240 x 180 in a row; frame 0 has a name; `extra` ini lines replace the keys
    // they name. Returns its folder.
    std::u16string WriteTemplate(const std::string& name, int version, int frames, const std::string& extra = "");

    // The messages sent, and those of one number.
    std::vector<Sent> sent;
    std::vector<Sent> Of(UINT message) const;
    std::vector<UINT> Messages() const;
    std::function<void(const Sent&)> onSent;

    HWND host = nullptr;
    HWND parent = nullptr;

private:
    TempFolder m_folder;
    ScopedEnvironment m_programFolder{"TOVARI_PROGRAM_DIR", m_folder.root()};
};

// The ini file as sections of keys, read without the code under test (keys lower-cased).
std::map<std::string, std::map<std::string, std::string>> ReadIni(const std::filesystem::path& file);

uint32_t PixelAt(HDIIMAGE image, int x, int y);
std::u16string U16(const std::string& text);
std::string Narrow(const WCHAR* text);
