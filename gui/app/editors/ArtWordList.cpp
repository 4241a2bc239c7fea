/*
 * Finds the art word pictures in a folder and puts them into a thumbnail view. ListArtWords turns
 * a folder into sorted full paths, which FillArtWordList takes as its items; the two remaining
 * functions give callers the view under another type or find it on a form.
 */
#include <gui/app/editors/ArtWordList.h>

#include <gui/components/FSPhotoView.h>
#include <platform/win32/Files.h>

#include <algorithm>

namespace {

// Files of the art word folder that are no styles: thumbnail caches, source-control and mask files.
constexpr const char16_t* kSkippedExtensions[] = {u".db", u".scc", u".alp", u".msk"};

// Compares from the last dot on, case included: "a.db.png" is kept, and so is "thumbs.DB".
bool IsSkipped(const std::u16string& name)
{
    const size_t dot = name.rfind(u'.');
    if (dot == std::u16string::npos)
        return false;
    const std::u16string extension = name.substr(dot);
    return std::any_of(std::begin(kSkippedExtensions), std::end(kSkippedExtensions),
                       [&](const char16_t* skipped) { return extension == skipped; });
}

} // namespace

std::vector<std::u16string> ListArtWords(const std::u16string& folder)
{
    const std::u16string prefix = folder.empty() || folder.back() == u'/' ? folder : folder + u"/";
    std::vector<std::u16string> names;
    WIN32_FIND_DATAW found{};
    const HANDLE listing = FindFirstFileW((prefix + u"*.*").c_str(), &found);
    // No search handle was opened, so there is nothing to close.
    if (listing == INVALID_HANDLE_VALUE)
        return {};
    do {
        const std::u16string name = found.cFileName;
        if (name == u"." || name == u".." || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || IsSkipped(name))
            continue;
        names.push_back(name);
    } while (FindNextFileW(listing, &found));
    FindClose(listing);
    // Sorts by UTF-16 code unit, so "B.png" comes before "a.png".
    std::sort(names.begin(), names.end());
    for (std::u16string& name : names)
        name = prefix + name;
    return names;
}

void FillArtWordList(TFSPhotoView* view, const std::vector<std::u16string>& paths)
{
    view->SetThumbnailSize(tsCustom);
    view->SetThumbWidth(77);
    view->SetThumbHeight(55);
    view->SetHideLabels(true);
    for (const std::u16string& path : paths)
        view->Items()->Add(u"", path);
}

TFSCustomListView* ArtWordListView(TFSPhotoView* view)
{
    return view;
}

// Null when the form has no such component or it is of another class.
TFSPhotoView* ArtWordViewOf(TComponent& form)
{
    return dynamic_cast<TFSPhotoView*>(form.FindComponent(u"lstvArtWord"));
}
