// Menu template folders: "template.ini" and the pictures it names, read into plain values that the designer
// and the page builder turn into items. A template folder is outside input: numbers that are not numbers read
// 0, counts are bounded, and picture names that would leave their folder are left out.
#pragma once

#include <menudesigner/MenuRecords.h>
#include <menudesigner/PageGeometry.h>

#include <optional>
#include <string>
#include <vector>

// A picture item of a template: its file (already resolved, "temp_" working copy included) and rectangle.
struct TemplatePicture {
    int kind = 0;
    int frameNumber = 0;
    std::u16string file;
    Box box;
};

struct TemplateFrame {
    TemplatePicture picture;
    std::optional<MenuTextRec> name;
};

struct TemplateContent {
    int version = 0;
    std::u16string background; // empty when the page is filled with `fillColor`
    bool fill = false;
    COLORREF fillColor = 0xFFFFFF;
    std::vector<TemplatePicture> buttons; // previous, next, play; those without a picture file left out
    std::vector<TemplateFrame> frames;
    std::vector<TemplatePicture> pictures;
    std::vector<MenuTextRec> texts;
};

enum class TemplateRead { Ok, NoFile, NoBackground };

// The limits a template is cut to.
constexpr int kMaxTemplateFrames = 29;
constexpr int kMaxTemplateItems = 256;

// Reads `folder`/template.ini; the pictures of the shared library are found from the folder by two parent
// cuts.
TemplateRead ReadTemplate(const std::u16string& folder, TemplateContent& content);

// The folder of the shared picture library for a template folder (two parent cuts, then "Items/<sub>/").
std::u16string LibraryFolder(const std::u16string& template_folder, const char16_t* sub_folder);

// The file to use for a picture: the "temp_" working copy beside it when there is one.
std::u16string WorkingCopyOr(const std::u16string& file);

// Whether a picture name stays inside its folder (no '/', '\\' or "..").
bool IsPlainName(const std::u16string& name);

// Writes the 18 text keys of text `number` into `section`.
void WriteTextKeys(const std::u16string& file, const char16_t* section, int number, const MenuTextRec& record);

// The folder of the program's own background library.
std::u16string ProgramBackgroundFolder();

// Default template of a host ini: section "CONFIG", key "DEFAULTTEMPLATE".
bool ReadDefaultTemplate(const std::u16string& ini, WCHAR* buffer);
bool WriteDefaultTemplate(const std::u16string& ini, const std::u16string& name);
