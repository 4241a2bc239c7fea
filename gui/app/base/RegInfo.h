// The program's registry settings: read when the object is made, the user's values and the item list written
// back when it is freed. GUI thread.
#pragma once

#include <platform/vcl/TRegistry.h>

#include <memory>

class TRegInfo : public TObject {
public:
    // Reads the user's key and then the machine's key, making each when missing. A value that is missing or of
    // another type keeps its default; a key that can be neither opened nor made leaves all of its defaults.
    // Nothing is reported.
    TRegInfo();
    // Saves, then frees the registry object and the item list.
    ~TRegInfo() override;

    // Drops repeated entries of the item list, joins it into Items and writes the user's four values and Items.
    // A key that cannot be opened, or a value that cannot be written (a read-only hive), is skipped silently.
    void Save();

    int TVNormal = 2;
    int Aspect = 2;
    // The entries of Items, in order, each text once.
    TStringList ItemList;
    // The entries joined with ";".
    String Items;
    String TmpPath;
    String OutPath;
    String HomePage;
    String SupportPage;
    int Language = 0;
    bool CanBalloonHint = true;
    String DefaultProjectPath;

private:
    // Cuts `text` at each ";" into the item list (a last piece after the final ";" only when not empty), then
    // drops the repeats.
    void splitItems(const String& text);
    // Keeps the first of each run of entries with exactly the same text (case-sensitive), in order.
    void removeDuplicateItems();
    String joinItems() const;
    void readUserKey();
    void readMachineKey();

    std::unique_ptr<TRegistry> m_registry;
};

// The registry settings of the running program, made by the start-up; freeing them after the message loop
// writes them back.
extern std::unique_ptr<TRegInfo> RegSettings;
