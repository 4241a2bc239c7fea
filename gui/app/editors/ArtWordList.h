// The art word styles of the text effect dialog: the pictures of a folder, and the thumbnail list that shows
// them. Kept apart from the dialog's own file because the thumbnail view and the track bar name their enumerators
// alike and cannot share a translation unit. GUI thread only.
#pragma once

#include <string>
#include <vector>

class TComponent;
class TFSCustomListView;
class TFSPhotoView;

// The full paths of the style pictures in `folder` (with or without its trailing "/"), sorted by name: every file
// but folders and files whose extension is exactly ".db", ".scc", ".alp" or ".msk". Empty for a missing folder.
std::vector<std::u16string> ListArtWords(const std::u16string& folder);

// Gives the view 77 x 55 thumbnails without labels and one item without a caption for each path, in order.
void FillArtWordList(TFSPhotoView* view, const std::vector<std::u16string>& paths);

// The view as the list view it is, for its selection.
TFSCustomListView* ArtWordListView(TFSPhotoView* view);

// The form's thumbnail list named "lstvArtWord" (the form's table makes it; its member is set from here, as the
// table cannot name a member of this class next to the track bar).
TFSPhotoView* ArtWordViewOf(TComponent& form);
