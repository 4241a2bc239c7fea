// The effect lists against the real engine: a program folder of its own that links the build's libraries and
// resources (the registry copied, so nothing the engine writes reaches the build), the engine started once per
// test program, the language file loaded and the log captured. In its transition thumbnail folder the thumbnail
// of transition 1 is missing and that of transition 2 is no picture.
#pragma once

#include <engine/Pictrelle.h>
#include <gui/app/model/ProjectModel.h>
#include <gui/components/GPGraphic.h>
#include <gui/components/UIChange.h>
#include <gui/components/tests/PictureFixtures.h>
#include <outside/kxlog/KxLog.h>
#include <outside/tarnix/Tarnix.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

class EffectsEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        m_folder = std::make_unique<TempFolder>();
        const fs::path program = m_folder->root() + "/program";
        fs::create_directories(program);
        for (const fs::directory_entry& entry : fs::directory_iterator(TOVARI_BIN_DIR)) {
            const std::string name = entry.path().filename().string();
            if (name == "registry")
                fs::copy(entry.path(), program / name, fs::copy_options::recursive);
            else if (name != "Temp" && name != "Resource" && name.find(".log") == std::string::npos)
                fs::create_symlink(entry.path(), program / name);
        }
        m_program = std::make_unique<ScopedEnvironment>("TOVARI_PROGRAM_DIR", program.string());
        m_user = std::make_unique<ScopedEnvironment>("TOVARI_USER_DIR", m_folder->root() + "/user");
        linkResources(fs::path(TOVARI_BIN_DIR) / "Resource", program / "Resource");
        testkit::EnsureGuiApplication();
        StartGdiplusOnce();
        GDIPOBJ::RegisterGPGraphics();
        // Without the engine every test here would be skipped, which ctest counts as passed: the program fails.
        std::vector<std::string> lines;
        const KxLogSink previous = SetKxLogSink([&](std::string_view line) { lines.emplace_back(line); });
        const int started = InitPictrelle();
        SetKxLogSink(previous);
        if (started != 1) {
            for (const std::string& line : lines)
                std::fprintf(stderr, "%s\n", line.c_str());
            std::fprintf(stderr, "The engine did not start in %s\n", program.c_str());
            std::exit(1);
        }
        breakThumbnails();
        SelectHintLanguage(u"English");
        ASSERT_NE(LoadHintFile(ToUtf16(program.string() + "/pictrelle.xml").c_str(), u"pictrelle"), 0);
        LoadSkin(ToUtf16(program.string() + "/Res_iPod/Skin.xml"));
    }
    void TearDown() override
    {
        UnInitPictrelle();
        m_user.reset();
        m_program.reset();
        m_folder.reset();
    }

    static std::string Program() { return std::string(std::getenv("TOVARI_PROGRAM_DIR")); }
    // The thumbnail folder's file of transition `id`, as the build names it.
    static std::string TransitionFile(int id)
    {
        return Program() + "/Resource/EffectImage/Transition/" + ToUtf8(GetTransitionName(UINT(id))->Name) + ".jpg";
    }

private:
    // The build's resources, linked file by file down the path to the transition thumbnails.
    static void linkResources(const std::filesystem::path& from, const std::filesystem::path& to)
    {
        namespace fs = std::filesystem;
        const fs::path changed = fs::path("EffectImage") / "Transition";
        fs::create_directories(to / changed);
        fs::create_symlink(from / "EffectImage" / "Effect", to / "EffectImage" / "Effect");
        fs::create_symlink(from / "EffectImage" / "DemoPic", to / "EffectImage" / "DemoPic");
        for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
            if (entry.path().filename() != "EffectImage")
                fs::create_symlink(entry.path(), to / entry.path().filename());
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(from / changed))
            fs::create_symlink(entry.path(), to / changed / entry.path().filename());
    }
    // Names come from the engine's catalogue.
    static void breakThumbnails()
    {
        namespace fs = std::filesystem;
        fs::remove(TransitionFile(1));
        fs::remove(TransitionFile(2));
        std::ofstream(TransitionFile(2)) << "not a picture";
    }

    std::unique_ptr<TempFolder> m_folder;
    std::unique_ptr<ScopedEnvironment> m_program;
    std::unique_ptr<ScopedEnvironment> m_user;
};

// Captures the engine log's lines for one test.
class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previousSink = SetKxLogSink([this](std::string_view line) { m_log.emplace_back(line); });
    }
    void TearDown() override { SetKxLogSink(m_previousSink); }

    bool logged(const std::string& text) const
    {
        return std::any_of(m_log.begin(), m_log.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    void clearLog() { m_log.clear(); }

    // An album of `types` items (kMediaPicture, kMediaVideo, kMediaColor ...), each 3 s long without a
    // transition or motion.
    static std::unique_ptr<TDisk> MakeProject(const std::vector<int>& types)
    {
        auto disk = std::make_unique<TDisk>();
        TSlide* album = disk->AddSlide();
        for (int type : types) {
            TMedia* item = album->MediaList()->Insert(album->MediaCount(), type);
            item->SetLength(3 * 10'000'000LL);
        }
        return disk;
    }

private:
    std::vector<std::string> m_log;
    KxLogSink m_previousSink;
};
