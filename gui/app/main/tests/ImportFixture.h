// The main window without its life over a project in a test folder, with its one album current, and the media
// files the import tests add, made at test time: clips and music through ffmpeg, pictures through GDI+ and
// by hand. Message boxes and file dialogs answer from scripts; what they were asked is kept.
#pragma once

#include "MainFormFixture.h"

#include <gui/app/dialogs/GenerateMsgbox.h>
#include <gui/app/dialogs/Processor.h>
#include <gui/app/model/ProjectModel.h>
#include <gui/components/CommUnt.h>
#include <gui/components/FSPhotoView.h>
#include <outside/tarnix/Tarnix.h>
#include <platform/gdiplus/tests/PictureFixtures.h>
#include <platform/testing/TempFolder.h>
#include <platform/vcl/TScreen.h>
#include <platform/win32/Format.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace import_testing {

// Runs ffmpeg quietly; true when it made its file.
inline bool Ffmpeg(const std::string& arguments)
{
    return std::system(("ffmpeg -nostdin -v error -y " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

// A clip of one colour, `seconds` long, with a tone unless `silent`.
inline bool WriteClip(const std::u16string& path, const std::string& colour, double seconds, bool silent = false)
{
    const std::string length = std::to_string(seconds);
    std::string arguments = "-f lavfi -i color=c=" + colour + ":s=160x120:r=25:d=" + length;
    if (!silent)
        arguments += " -f lavfi -i sine=f=440:d=" + length + " -shortest";
    return Ffmpeg(arguments + " -pix_fmt yuv420p '" + ToUtf8(path) + "'");
}

inline bool WriteMusic(const std::u16string& path, double seconds)
{
    return Ffmpeg("-f lavfi -i sine=f=330:d=" + std::to_string(seconds) + " '" + ToUtf8(path) + "'");
}

// A JPEG of one colour through GDI+, its folders made.
inline std::u16string WriteJpeg(const TempFolder& folder, const std::string& name, int width, int height,
                                Gdiplus::ARGB colour = 0xFF3070B0)
{
    std::filesystem::create_directories(std::filesystem::path(ToUtf8(folder.path(name))).parent_path());
    return WritePicture(folder, name, width, height, colour, Gdiplus::ImageFormatJPEG);
}

// The size of a picture file as GDI+ reads it; 0 x 0 when it does not decode.
inline std::pair<UINT, UINT> PictureSize(const std::u16string& path)
{
    UINT width = 0;
    UINT height = 0;
    try {
        GetImageFrameSize(width, height, path, 0);
    } catch (...) {
        return {0, 0};
    }
    return {width, height};
}

// Every file under `root` (relative names), the folders left out.
inline std::set<std::string> FilesUnder(const std::string& root)
{
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file())
            files.insert(std::filesystem::relative(entry.path(), root).string());
    }
    return files;
}

class ImportTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        savedTempPath = ProjectTempPath;
        CurrentDisk = TDisk::CreateIn(project.path());
        std::filesystem::create_directories(ToUtf8(ProjectTempPath));
        CurrentDisk->AddSlide();
        form->FCurrentAlbum = 0;
        // The thumbnail view shows the album; it needs no storyboard library.
        form->FViewMode = 1;
        SetGenerateMsgboxAnswerer([this](const std::u16string& text, int kind) {
            told.push_back(text);
            return kind == kMsgboxOk ? IDOK : IDNO;
        });
    }
    void TearDown() override
    {
        SetGenerateMsgboxAnswerer(nullptr);
        MainFormTest::TearDown();
        CurrentDisk.reset();
        ProjectTempPath = savedTempPath;
    }

    TSlide* album() const { return CurrentDisk->Slides(0); }
    std::vector<std::u16string> captions() const
    {
        std::vector<std::u16string> result;
        for (int i = 0; i < album()->MediaCount(); ++i)
            result.push_back(album()->Medias(i)->Caption());
        return result;
    }
    std::vector<std::u16string> shownCaptions() const
    {
        std::vector<std::u16string> result;
        for (int i = 0; i < form->lvIconList->Items()->Count(); ++i)
            result.push_back(form->lvIconList->Items()->Item(i)->Caption());
        return result;
    }
    static bool ProgressWindowStanding()
    {
        for (int i = 0; i < Screen->FormCount(); ++i) {
            if (dynamic_cast<TfrmProcessor*>(Screen->Forms(i)))
                return true;
        }
        return false;
    }
    // The text of language string 3102 for a file.
    static std::u16string NotAdded(const std::u16string& path)
    {
        return FormatW(GetHintFormatW(3102, u"The file \"%s\" cannot be added."), path.c_str());
    }

    TempFolder media;
    TempFolder project;
    std::u16string savedTempPath;
    std::vector<std::u16string> told;
};

} // namespace import_testing
