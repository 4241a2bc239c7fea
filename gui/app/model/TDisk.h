// The root of the project model: the project record the engine works on (SetDisk), with its settings, menus
// and albums; the open project; and loading and opening project files.
//
// The model owns every record it creates and frees it with its object; objects made over records of others
// (borrowing) never free them. GUI thread only.
#pragma once

#include <gui/app/model/TMenus.h>
#include <gui/app/model/TSlide.h>

#include <memory>
#include <string>
#include <string_view>

class TSlideList : public TPlainList<TSlide, SlideRec, 32> {
public:
    // Over `record` (the project's inline album list), which must be empty: else raises
    // "Slide List should be zero..".
    static std::unique_ptr<TSlideList> CreateOn(SlideList* record);

private:
    explicit TSlideList(SlideList* record) : TPlainList(record, "No more slide can add.") {}
};

class TDisk {
public:
    // A project in the writable program folder, its temporary folder "Temp/" there becoming ProjectTempPath;
    // the default settings, no menus, no albums.
    TDisk();
    // A project in `Folder` (blanks around it dropped, a trailing separator added), its temporary folder
    // `Folder` + "Temp/" becoming ProjectTempPath; the default settings, no menus, no albums. A folder that
    // does not fit the record's 259 units raises an Exception naming it.
    static std::unique_ptr<TDisk> CreateIn(std::u16string_view Folder);
    TDisk(const TDisk&) = delete;
    TDisk& operator=(const TDisk&) = delete;
    ~TDisk();

    // Takes over the settings and copies of the menus and albums of `source`; nothing for null.
    void Assign(const DiskRec* source);

    TSlide* AddSlide() { return m_slides->Add(); }
    TSlide* Slides(int i) const { return m_slides->Items(i); }
    int SlideCount() const { return m_slides->Count(); }
    TSlideList* Slides() const { return m_slides.get(); }
    TSetting* Setting() { return &m_setting; }
    // Null when the project has no menus.
    TMenus* Menus() const { return m_menus.get(); }
    // The root record to hand to the engine.
    DiskRec* Rec() { return &m_rec; }

private:
    DiskRec m_rec{};
    TSetting m_setting;
    std::unique_ptr<TSlideList> m_slides;
    std::unique_ptr<TMenus> m_menus;
};

// The open project; null before the first one.
extern std::unique_ptr<TDisk> CurrentDisk;
// The open project's temporary folder, with a trailing separator: the folder the file names of its items and
// album thumbnails are relative to.
extern std::u16string ProjectTempPath;

// Reads the project file at `Path` (UTF-8) through the engine and returns a model copy of it, or null when the
// engine could not read it (it logs why). The engine keeps its own tree until the next SetDisk.
std::unique_ptr<TDisk> LoadDisk(std::string_view Path);

// Makes the project file at `Path` (UTF-8) the open project: CurrentDisk, the engine's current tree and
// ProjectTempPath (its ProjectPath + "Temp/"). True on success, the replaced project then moved into
// `Previous` (null when there was none) for the caller to free once nothing shows it any more. False when the
// file could not be read: CurrentDisk and ProjectTempPath stay as they were and `Previous` is left alone.
bool OpenDisk(std::string_view Path, std::unique_ptr<TDisk>& Previous);

// ProjectTempPath becomes `Path` (with its trailing separator), and the engine's temporary folder with it (made
// when missing).
void SetProjectTempPath(std::u16string_view Path);
