// The files the open project refers to that are gone, and the repair of the project that the user consents to
// in the missing media dialog. Both walk every album of CurrentDisk in project order. GUI thread only.
#pragma once

#include <string>
#include <vector>

// Clears `List` and fills it with the missing files of the open project, once per occurrence, in walking order:
// per item its own music, then the working copy or the source of a picture or clip, the working copy of a
// colour item; after an album's items the music of its tracks. True when nothing is missing.
bool CollectMissingFiles(std::vector<std::u16string>& List);
// With a non-empty list: shows the missing media dialog; on Ok repairs the open project (RepairMissingMedia) and
// returns true. On Cancel or a close returns false, or ends the caller's command through the silent abort
// (EAbort) when `AbortOnCancel`. An empty list shows nothing and returns false.
bool ShowMissingFiles(const std::vector<std::u16string>& List, bool AbortOnCancel);
// What Ok does: items lose their own music when its file is gone; a picture whose source is gone, or a clip
// whose source is gone, leaves its album; a picture whose working copy alone is gone keeps its source and loses
// its file name; music whose file is gone leaves its track. Colour items stay as they are.
void RepairMissingMedia();
