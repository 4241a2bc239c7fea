// The album's first photos, decoded on threads of their own while the rest of the album's preparation goes on.
//
// An album is prepared in steps (CreateVideoImages, then PrepareAlbumStreams): the work bitmaps are made, the clips
// and the music are opened, and then the first pictures are loaded (PrevLoader). The photos among those take the
// longest, and they need nothing of the earlier steps but the work bitmaps' size: begun as soon as that is known,
// they decode beside the other steps, which leave a core idle, instead of after them. PrevLoader takes them in
// their turn.
//
// One album's preparation, on the thread that prepares it. Each decode writes only its own bitmap (g_para's
// m_SourceA, m_SourceB or m_ReadySource), which nothing else touches until the picture is taken.
#pragma once

#include <engine/records/ProjectRecords.h>
#include <outside/quorrel/CBitMapEx.h>

#include <future>

class FirstPictures {
public:
    FirstPictures() = default;
    // Waits for every decode still under way and lets go of each picture begun and not taken, so no decode
    // outlives the object and a preparation that stopped early leaves none of them behind.
    ~FirstPictures();
    FirstPictures(const FirstPictures&) = delete;
    FirstPictures& operator=(const FirstPictures&) = delete;

    // Begins decoding the photos of maker's current, transit and ready items into g_para.m_SourceA, m_SourceB and
    // m_ReadySource. The work bitmaps' size (g_image_width, g_image_height) must be set, and stay so until the
    // pictures are taken. Items that are no photo (a clip needs its graph, a colour draws on the work bitmaps)
    // are left to load when taken. Once per object.
    void Begin();
    // The picture of `media` in `target`: the decode begun for that pair waited for, or else loaded now, on this
    // thread (after a decode begun into `target` for another item has ended). LoadMedia's 1 / 0 (the failure
    // logged by the load).
    int Take(MediaRec* media, CBitMapEx* target);

private:
    struct Decode {
        MediaRec* media = nullptr;
        CBitMapEx* target = nullptr;
        std::future<int> load;
    };
    Decode m_decodes[3];
};
