/*
 * Plays the host program around a menu designer and builds the pictures and templates the tests
 * load. HostProcedure serves both windows the constructor makes: it copies each notification into
 * the current fixture's sent list, answers requests to add items by calling back into the library,
 * then runs the test's onSent. It finds the fixture through s_fixture, so one fixture can be in
 * use at a time. WriteTemplate saves the pictures, then merges the default ini text with a test's
 * extra lines and writes the result.
 */
#include "MenuFixture.h"

#include <menudesigner/Menuvane.h>

#include <outside/kximageproc/Picture.h>

#include <platform/testing/GuiTestKit.h>
#include <platform/win32/Text.h>
#include <platform/win32/Window.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// A window procedure gets no fixture argument, so it looks here. While this is null, at both ends
// of a fixture's life, messages fall through to DefWindowProcW.
MenuFixture* s_fixture = nullptr;

MenuTextRec TextFromItem(const MenuItemRec& item)
{
    MenuTextRec record{};
    // For a text item, Path carries the text itself. The whole array is copied with its
    // terminator, so Text must be at least as long as Path.
    std::copy(std::begin(item.Path), std::end(item.Path), record.Text);
    const std::u16string font = u"DejaVu Sans";
    std::copy(font.begin(), font.end(), record.FontName);
    record.FontSize = 12;
    record.Color = 0xFFFFFF;
    record.Kind = item.Kind;
    record.SecondKind = item.SecondKind;
    record.FrameNumber = item.FrameNumber;
    record.Width = item.Width;
    record.Height = item.Height;
    record.X = item.X;
    record.Y = item.Y;
    return record;
}

MenuImageRec ImageFromItem(const MenuItemRec& item)
{
    MenuImageRec record{};
    std::copy(std::begin(item.Path), std::end(item.Path), record.Path);
    record.Kind = item.Kind;
    record.SecondKind = item.SecondKind;
    record.FrameNumber = item.FrameNumber;
    record.Width = item.Width;
    record.Height = item.Height;
    record.X = item.X;
    record.Y = item.Y;
    return record;
}

LRESULT HostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message < 2025 || message > 2047 || !s_fixture)
        return DefWindowProcW(window, message, wParam, lParam);
    Sent sent{message, wParam, lParam, MenuItemRec{}, MenuTextRec{}};
    // The record behind lParam belongs to the sender, so it is copied now. Tests read this copy
    // later instead of following the stored lParam.
    if ((message == MDN_ADDITEM || message == MDN_ADDFRAME) && lParam)
        sent.item = *reinterpret_cast<const MenuItemRec*>(lParam);
    if (message == MDN_ITEMCHANGED && wParam == kContentText && lParam)
        sent.text = *reinterpret_cast<const MenuTextRec*>(lParam);
    // Recorded before it is answered, because adding an item can send further notices from inside
    // this call; a request therefore stands ahead of what it causes.
    s_fixture->sent.push_back(sent);
    // A host answers the designer's requests by adding the items.
    if (message == MDN_ADDITEM) {
        if (sent.item.ContentType == kContentText)
            EditText(TextFromItem(sent.item), 1);
        else
            EditImage(ImageFromItem(sent.item), 1, 0);
    } else if (message == MDN_ADDFRAME) {
        PDAddShowFrame(ImageFromItem(sent.item), 0, 0);
    }
    // Runs last, so the callback sees the item already added. It gets the local record, not the
    // list's entry, since nested messages can grow the list and move its entries.
    if (s_fixture->onSent)
        s_fixture->onSent(sent);
    return 0;
}

} // namespace

std::u16string U16(const std::string& text)
{
    return ToUtf16(text);
}

// Cuts each unit to one char, so only ASCII text comes through unchanged. Null gives an empty
// string.
std::string Narrow(const WCHAR* text)
{
    std::string out;
    for (; text && *text; ++text)
        out.push_back(char(*text));
    return out;
}

uint32_t PixelAt(HDIIMAGE image, int x, int y)
{
    Gdiplus::Color color;
    EXPECT_EQ(image->Bitmap->GetPixel(x, y, &color), Gdiplus::Ok);
    return color.GetValue();
}

MenuFixture::MenuFixture()
{
    testkit::EnsureGuiApplication();
    // A static initialiser runs once per process; registering the same class name again for the
    // next fixture would fail.
    static const bool registered = [] {
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof window_class;
        window_class.lpfnWndProc = &HostProcedure;
        window_class.lpszClassName = u"Menuvane Test Host";
        return RegisterClassExW(&window_class) != 0;
    }();
    EXPECT_TRUE(registered);
    // The host is a message-only window, enough to receive notices. The parent is a borderless
    // popup, so its client area is the full page size.
    host = CreateWindowExW(0, u"Menuvane Test Host", u"", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
    parent = CreateWindowExW(0, u"Menuvane Test Host", u"", WS_POPUP, 0, 0, kPageWidth, kPageHeight, nullptr, nullptr,
                             nullptr, nullptr);
    s_fixture = this;
}

MenuFixture::~MenuFixture()
{
    // The designers go first, while s_fixture is still set and the parent and host windows still
    // exist, so notices sent on closing have somewhere to arrive.
    DestroyMenuDesigner(0);
    DestroyMenuDesigner(1);
    s_fixture = nullptr;
    DestroyWindow(parent);
    DestroyWindow(host);
}

CMenuDesignerWnd& MenuFixture::CreateDesigner()
{
    MenuDesignerCreateRec create{host, parent, 0, 0, kPageWidth, kPageHeight, 0};
    EXPECT_NE(CreateMenuDesigner(create), nullptr);
    // Drops the notices sent while the designer was being made, so a test starts with an empty
    // list.
    sent.clear();
    return *MenuDesigner();
}

std::u16string MenuFixture::Path(const std::string& relative) const
{
    return m_folder.path(relative);
}

std::u16string MenuFixture::SavePicture(const std::string& relative, int width, int height, uint32_t color)
{
    std::filesystem::create_directories((Root() / relative).parent_path());
    Picture picture = NewPicture();
    DISetContent(picture.get(), width, height, 32);
    DIFillColor32Ex(picture.get(), color, 0, 0, -1, -1);
    const std::u16string file = Path(relative);
    // PNG whatever the name: the readers sniff the content, and solid colours stay exact.
    EXPECT_TRUE(DISaveEx(picture.get(), file.c_str(), u"image/png"));
    return file;
}

void MenuFixture::WriteFile(const std::string& relative, const std::string& text)
{
    m_folder.write(relative, text);
}

std::u16string MenuFixture::WriteTemplate(const std::string& name, int version, int frames, const std::string& extra)
{
    const std::string folder = "Resource/Templates/Test/" + name + "/";
    SavePicture(folder + "midbackgnd.jpg", 768, 576, 0xFF204060);
    SavePicture(folder + "midprevbtn.png", 41, 31, 0xFFFF0000);
    SavePicture(folder + "midnextbtn.png", 41, 31, 0xFF00FF00);
    SavePicture(folder + "midplaybtn.png", 41, 31, 0xFF0000FF);
    std::ostringstream ini;
    ini << "[version]\nver=" << version << "\n[main]\nbkgnd=midbackgnd.jpg\nbkgnd_color=16777215\nfill_color=false\n"
        << "preview=preview.jpg\nframe_num=" << frames << "\n";
    // Rows of three, 250 pixels apart both ways: frame 1 is at (270, 20) and frame 4 at (270,
    // 270). With 29 frames the last stands at y 2270, far below the page, which does for tests
    // that count frames.
    for (int n = 0; n < frames; ++n) {
        SavePicture(folder + "midframe" + std::to_string(n) + ".png", 240, 180, 0xFFFFFF00);
        ini << "frame" << n << "=" << 20 + 250 * (n % 3) << "," << 20 + 250 * (n / 3) << ",240,180\n"
            << "frame" << n << "_image=midframe" << n << ".png\n"
            << "frame" << n << "_name_visible=" << (n == 0 ? "true" : "false") << "\n";
    }
    // In [main], text0 is the name of frame 0, placed at y 205 just below the frame's end at 200.
    // The same keys in [items] describe a separate text, so merging has to go by section.
    if (frames > 0)
        ini << "text0_param=40,205,100,20\ntext0_content=SlideShow1\ntext0_font_name=DejaVu Sans\n"
            << "text0_font_size=12\ntext0_font_color=16777215\n";
    ini << "[buttons]\nprevbtn=midprevbtn.png\nprevbtn_parm=521,516,41,31\nnextbtn=midnextbtn.png\n"
        << "nextbtn_parm=643,516,41,31\nplaybtn=midplaybtn.png\nplaybtn_parm=582,516,41,31\n"
        << "[items]\nimage_num=0\ntext_num=1\ntext0_param=300,20,200,40\ntext0_content=Holiday\n"
        << "text0_font_name=DejaVu Sans\ntext0_font_size=20\ntext0_font_color=65535\ntext0_halation=0\n"
        << "text0_halation_value=5\n";
    // The extra lines replace the keys they name, or are added to their section.
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> sections;
    // Replaces a key where it stands or appends it, so sections and keys keep the order in which
    // they first appeared. An extra frame1_name_visible=true thus takes the place of the default
    // false.
    const auto set = [&](const std::string& section, const std::string& key, const std::string& value) {
        auto found =
            std::find_if(sections.begin(), sections.end(), [&](const auto& entry) { return entry.first == section; });
        if (found == sections.end())
            found = sections.insert(sections.end(), {section, {}});
        auto& keys = found->second;
        const auto line = std::find_if(keys.begin(), keys.end(), [&](const auto& entry) { return entry.first == key; });
        if (line == keys.end())
            keys.emplace_back(key, value);
        else
            line->second = value;
    };
    // The defaults go in first, so the extra lines win. The section name starts empty for each
    // text, so extra must open with its own header. A value may hold further equals signs, as the
    // split is at the first.
    for (const std::string& text : {ini.str(), extra}) {
        std::istringstream lines(text);
        std::string line, section;
        while (std::getline(lines, line)) {
            if (!line.empty() && line.front() == '[')
                section = line.substr(1, line.size() - 2);
            else if (const auto equals = line.find('='); equals != std::string::npos)
                set(section, line.substr(0, equals), line.substr(equals + 1));
        }
    }
    std::ostringstream merged;
    for (const auto& [section, keys] : sections) {
        merged << "[" << section << "]\n";
        for (const auto& [key, value] : keys)
            merged << key << "=" << value << "\n";
    }
    WriteFile(folder + "template.ini", merged.str());
    return Path(folder);
}

std::vector<Sent> MenuFixture::Of(UINT message) const
{
    std::vector<Sent> out;
    for (const Sent& entry : sent)
        if (entry.message == message)
            out.push_back(entry);
    return out;
}

std::vector<UINT> MenuFixture::Messages() const
{
    std::vector<UINT> out;
    for (const Sent& entry : sent)
        out.push_back(entry.message);
    return out;
}

// Lower-cases keys but not section names, and trims no blanks. A repeated key keeps its last
// value, lines without an equals sign are skipped, and a file that cannot be opened gives an empty
// map.
std::map<std::string, std::map<std::string, std::string>> ReadIni(const std::filesystem::path& file)
{
    std::map<std::string, std::map<std::string, std::string>> sections;
    std::ifstream in(file);
    std::string line, section;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        std::string key = line.substr(0, equals);
        // The cast matters because tolower is undefined for a negative char.
        for (char& c : key)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        sections[section][key] = line.substr(equals + 1);
    }
    return sections;
}
