// A main window on the offscreen platform with the real engine, in a program folder of its own: the language
// file and the skin of the build, a documents folder and a user folder inside the test's folder. Message boxes
// and the project dialog answer from scripts; what they were asked is kept.
#pragma once

#include <gui/app/base/IniFile.h>
#include <gui/app/dialogs/GenerateMsgbox.h>
#include <gui/app/dialogs/LoseDlg.h>
#include <gui/app/dialogs/SaveDlg.h>
#include <gui/app/main/MainForm.h>
#include <gui/app/model/ProjectModel.h>
#include <gui/components/GPGraphic.h>
#include <gui/components/UIChange.h>
#include <gui/components/tests/PictureFixtures.h>
#include <outside/kxlog/KxLog.h>
#include <outside/tarnix/Tarnix.h>
#include <platform/testing/GuiTestKit.h>
#include <platform/testing/ScopedEnvironment.h>
#include <platform/testing/TempFolder.h>
#include <platform/vcl/TApplication.h>
#include <platform/win32/MessageBox.h>
#include <platform/win32/Text.h>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The main window with its life handlers bound as the form binds them.
class TLifeMain : public TfrmMain {
public:
    // Each handler is bound only where its slot is still empty, so a binding that TfrmMain has
    // already made is kept rather than replaced. The lambdas hold this object, whose own slots
    // store them.
    explicit TLifeMain(TComponent* AOwner) : TfrmMain(AOwner)
    {
        if (!OnCreate)
            OnCreate = [this](TObject* sender) { FormCreate(sender); };
        if (!OnShow)
            OnShow = [this](TObject* sender) { FormShow(sender); };
        if (!OnCloseQuery)
            OnCloseQuery = [this](TObject* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
        if (!OnClose)
            OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
        if (!OnDestroy)
            OnDestroy = [this](TObject* sender) { FormDestroy(sender); };
        if (!OnResize)
            OnResize = [this](TObject* sender) { FormResize(sender); };
    }
};

// A test queues its answers first and then drives the window; each dialog takes the front answer
// of its queue. A dialog without an answer fails the test, and so does an answer still queued at
// TearDown().
class MainWindowFixture : public ::testing::Test {
protected:
    // One message box as it was asked, kept in the order of asking.
    struct Question {
        std::u16string text;
        int kind = -1;
    };
    struct ProjectName {
        std::u16string name;
        std::u16string folder; // with a trailing "/"
    };

    // Every environment value is built from m_folder.root(), which works because m_folder is
    // declared, and so constructed, before the four ScopedEnvironment members.
    MainWindowFixture()
        : m_programEnvironment("TOVARI_PROGRAM_DIR", m_folder.root() + "/program"),
          m_userEnvironment("TOVARI_USER_DIR", m_folder.root() + "/user"),
          m_homeEnvironment("HOME", m_folder.root() + "/home"),
          m_configEnvironment("XDG_CONFIG_HOME", m_folder.root() + "/home/.config")
    {
        namespace fs = std::filesystem;
        // Creates the parent folder as well. The user folder is only named in the environment;
        // nothing here creates it.
        fs::create_directories(program());
        fs::create_directories(m_folder.root() + "/home/Documents");
        // The language file is a copy, but the three folders below are links: a test that wrote
        // into one of them would change the build's own resources.
        fs::copy_file(TOVARI_SOURCE_DIR "/resources/pictrelle.xml", program() + "/pictrelle.xml");
        fs::create_directory_symlink(TOVARI_BIN_DIR "/Res_iPod", program() + "/Res_iPod");
        fs::create_directory_symlink(TOVARI_BIN_DIR "/Resource", program() + "/Resource");
        fs::create_directory_symlink(TOVARI_BIN_DIR "/help", program() + "/help");
    }

    static void SetUpTestSuite()
    {
        // Runs once for a whole test suite, so what is set up here is shared by its tests, unlike
        // the work in SetUp().
        testkit::EnsureGuiApplication();
        StartGdiplusOnce();
        GDIPOBJ::RegisterGPGraphics();
    }

    void SetUp() override
    {
        // The language and its texts outlive a test, so English is selected again here, before the
        // file is loaded, in case an earlier test left another one.
        SelectHintLanguage(u"English");
        ASSERT_NE(LoadHintFile(ToUtf16(program() + "/pictrelle.xml").c_str(), u"pictrelle"), 0);
        LoadSkin(ToUtf16(program() + "/Res_iPod/Skin.xml"));
        // The old sink is kept for TearDown() to put back, because the new one writes into this
        // fixture's m_log.
        m_previousSink = SetKxLogSink([this](std::string_view line) { m_log.emplace_back(line); });
        // The question is recorded before an answer is looked for, so an unexpected box appears in
        // questions() too.
        SetGenerateMsgboxAnswerer([this](const std::u16string& text, int kind) {
            m_questions.push_back({text, kind});
            // IDCANCEL lets the calling code run on to its end after the failure, instead of
            // waiting for a user.
            if (m_answers.empty()) {
                ADD_FAILURE() << "unexpected message box: " << ToUtf8(text);
                return IDCANCEL;
            }
            const int answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        });
        // A queued nullopt is a cancelled dialog and an empty queue is a failure. Both return
        // false and leave name and folder as the caller passed them.
        SetSaveDlgAnswerer([this](std::u16string& name, std::u16string& folder) {
            if (m_names.empty() || !m_names.front()) {
                if (!m_names.empty())
                    m_names.pop_front();
                else
                    ADD_FAILURE() << "unexpected project dialog";
                return false;
            }
            name = m_names.front()->name;
            folder = m_names.front()->folder;
            m_names.pop_front();
            return true;
        });
        SetLoseDlgAnswerer([this](const std::vector<std::u16string>& files) {
            m_missingShown.push_back(files);
            if (m_missingAnswers.empty()) {
                ADD_FAILURE() << "unexpected missing media dialog, first file " << ToUtf8(files.front());
                return false;
            }
            const bool repair = m_missingAnswers.front();
            m_missingAnswers.pop_front();
            return repair;
        });
        // A new settings object for each test keeps changes made in memory from reaching the next
        // one.
        IniSettings = std::make_unique<TMVQInifile>(IniFilePath());
        // These are globals that outlive the window. A marker of -1 stands for a project without
        // changes, and an empty name for one not saved under a name yet.
        ChangeMarker = -1;
        ProjectFileName.clear();
    }

    void TearDown() override
    {
        // The window goes first, while the settings and the answerers still stand, because freeing
        // it can run its destroy handler.
        if (m_window)
            m_window->Free();
        m_window = nullptr;
        IniSettings.reset();
        // The answerers capture this fixture, so they must be gone before it is destroyed.
        SetGenerateMsgboxAnswerer(nullptr);
        SetSaveDlgAnswerer(nullptr);
        SetLoseDlgAnswerer(nullptr);
        SetKxLogSink(m_previousSink);
        // An answer left over means that a dialog the test counted on did not come up.
        EXPECT_TRUE(m_missingAnswers.empty()) << m_missingAnswers.size() << " missing media answers left";
        EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " message-box answers left";
        EXPECT_TRUE(m_names.empty()) << m_names.size() << " project names left";
    }

    // Creates the window (which creates the first project) and shows it, as the start-up does.
    TfrmMain* open()
    {
        // An earlier window is not freed here, so call abandon() or reset() before opening again.
        // The pump at the end runs the messages the showing has queued.
        m_window = New<TLifeMain>(nullptr);
        m_window->Show();
        testkit::Pump();
        return m_window;
    }
    // Frees the window as an aborted run leaves it: without the close question.
    void abandon()
    {
        // Needs an open window. The pointer is cleared so that TearDown() does not free the window
        // a second time.
        m_window->Free();
        m_window = nullptr;
    }
    // Back to a first start, for the next row of a table.
    void reset()
    {
        // The window is freed before the folders are removed, as its working project lies under
        // Temp. The log, the settings, the queued answers and the lists of missing files are kept.
        if (m_window)
            abandon();
        std::filesystem::remove_all(program() + "/Temp");
        std::filesystem::remove_all(m_folder.root() + "/Shows");
        m_questions.clear();
        ChangeMarker = -1;
        ProjectFileName.clear();
    }
    bool closeQuery()
    {
        // Starts as false, so a true result can only come from the handler. The window itself
        // stays open.
        bool canClose = false;
        m_window->FormCloseQuery(m_window, canClose);
        return canClose;
    }

    void answer(const std::vector<int>& answers) { m_answers.insert(m_answers.end(), answers.begin(), answers.end()); }
    void answerName(const std::string& name, const std::string& folder)
    {
        // The folder gets the trailing slash that ProjectName asks for: ".../Shows" is stored as
        // ".../Shows/".
        m_names.push_back(ProjectName{ToUtf16(name), ToUtf16(folder + "/")});
    }
    void cancelName() { m_names.push_back(std::nullopt); }
    // The next missing media dialog: Ok (repair) or Cancel.
    void answerMissing(bool repair) { m_missingAnswers.push_back(repair); }
    // The lists each missing media dialog showed.
    const std::vector<std::vector<std::u16string>>& missingShown() const { return m_missingShown; }

    std::string program() const { return m_folder.root() + "/program"; }
    std::string working() const { return program() + "/Temp/Project"; }
    std::string workingFile() const { return working() + "/Project.pss"; }
    // A folder for the projects the user names.
    std::string shows() const
    {
        // Created on each call, so the path can be used again after reset() has removed the
        // folder.
        std::filesystem::create_directories(m_folder.root() + "/Shows");
        return m_folder.root() + "/Shows";
    }
    const TempFolder& folder() const { return m_folder; }
    static bool exists(const std::string& path) { return std::filesystem::exists(path); }
    static std::u16string text(int id) { return GetHintStringW(id); }

    // The first album's name of a project file as the engine reads it back.
    static std::u16string firstAlbumName(const std::string& file)
    {
        DiskRec* disk = LoadDiskFromXmlFile(ToUtf16(file).c_str());
        if (!disk || disk->m_Slides.m_Count == 0)
            return u"<none>";
        return disk->m_Slides.m_Items[0]->m_Name;
    }

    const std::vector<Question>& questions() const { return m_questions; }
    // Compares whole lines, including leading blanks and tabs.
    bool logged(const std::string& line) const { return std::find(m_log.begin(), m_log.end(), line) != m_log.end(); }
    const std::vector<std::string>& log() const { return m_log; }

    // Tests may also set this themselves when they need another class or a step before the
    // showing; TearDown() frees whatever is here.
    TfrmMain* m_window = nullptr;

private:
    // Declared before the environment members, so it is constructed before them and destroyed
    // after them.
    TempFolder m_folder;
    std::deque<bool> m_missingAnswers;
    std::vector<std::vector<std::u16string>> m_missingShown;
    ScopedEnvironment m_programEnvironment;
    ScopedEnvironment m_userEnvironment;
    ScopedEnvironment m_homeEnvironment;
    ScopedEnvironment m_configEnvironment;
    KxLogSink m_previousSink;
    std::vector<std::string> m_log;
    std::deque<int> m_answers;
    std::deque<std::optional<ProjectName>> m_names;
    std::vector<Question> m_questions;
};
