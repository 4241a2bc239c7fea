// The pictures of album items other than the one in the slide editor, made again off screen after their captions
// changed: one item at a time (RenderMediaPicture) and the album-wide commands that add or remove one caption kind
// on every item. The commands change the project records on the calling thread and render the pictures on worker
// threads; every callback runs on the calling thread, in the order of the items.
#pragma once

#include <engine/records/ProjectRecords.h>

#include <functional>
#include <string>

struct LayerwellImports;
class TMedia;
class TSlide;

// A new picture of `item` in `working_folder` (with its trailing separator): the source with the item's captions,
// clip art, frame, mask, crop and effects. True with `path` naming a file that exists; false, with `path` empty
// and `failure` saying what went wrong for which file, when no picture was made (a video, a rotation or a render
// that failed, a picture with nothing to apply). Any thread; reads the item only.
bool RenderMediaPicture(const LayerwellImports& layerwell, TMedia& item, const std::u16string& working_folder,
                        std::u16string& path, std::u16string& failure);

// What an album-wide command reports to its window.
struct AlbumCaptionHost {
    // The share of the album done, 0 to 100.
    std::function<void(int percent)> progress;
    // The item at `index` now shows the picture at `path` (a file that exists).
    std::function<void(const std::u16string& path, int index)> picture_made;
    // A picture's source is missing: the command ends at that item; the items before it are done.
    std::function<void(const std::u16string& missing_file)> source_missing;
};

// Gives every item of `album` but `current` (videos left out, and for file names and dates everything but
// pictures) a caption of `kind` copied from `model`, shifted by the item's crop origin, with the item's own text;
// an item that already has one has it replaced. Each item's picture is made again. Without a model caption
// nothing changes and the log says so. Returns the number of pictures made.
int AddCaptionForAll(const LayerwellImports& layerwell, TSlide& album, int current, int kind,
                     const PictureTextRec* model, const std::u16string& working_folder, const AlbumCaptionHost& host);
// Removes the first caption of `kind` from every item of `album` but `current` that has frame information
// (videos left out) and makes each such item's picture again. Returns the number of pictures made.
int DeleteCaptionForAll(const LayerwellImports& layerwell, TSlide& album, int current, int kind,
                        const std::u16string& working_folder, const AlbumCaptionHost& host);
