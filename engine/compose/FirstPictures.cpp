/*
 * Decodes an album's first pictures in parallel. Begin starts one asynchronous load for each
 * picture among the maker's current, transit and ready items, each into its own bitmap, so the
 * maker must be set up first. Take waits for the load of a bitmap and returns its result, or loads
 * on the calling thread when none fits. Loads never taken are waited for on destruction and their
 * bitmaps released.
 */
#include <engine/compose/FirstPictures.h>

#include <engine/compose/MakerState.h>
#include <engine/render/GlobalParam.h>
#include <engine/render/SlidePicture.h>

FirstPictures::~FirstPictures()
{
    for (Decode& decode : m_decodes) {
        // get() leaves a future invalid, so bitmaps already handed out by Take are not released
        // here.
        if (!decode.load.valid())
            continue;
        decode.load.wait();
        decode.target->UnInstance();
    }
}

void FirstPictures::Begin()
{
    const Decode slots[] = {
        {maker.m_CurrentMedia, &g_para.m_SourceA, {}},
        {maker.m_TransitMedia, &g_para.m_SourceB, {}},
        {maker.m_ReadyMedia, &g_para.m_ReadySource, {}},
    };
    size_t index = 0;
    for (const Decode& slot : slots) {
        if (!slot.media || slot.media->m_Type != kMediaPicture)
            continue;
        // Skipped items leave no gap: used entries are packed at the front, and the rest keep an
        // invalid future.
        Decode& decode = m_decodes[index++];
        decode.media = slot.media;
        decode.target = slot.target;
        decode.load = std::async(std::launch::async,
                                 [media = slot.media, target = slot.target] { return LoadMedia(media, target); });
    }
}

int FirstPictures::Take(MediaRec* media, CBitMapEx* target)
{
    for (Decode& decode : m_decodes) {
        if (!decode.load.valid() || decode.target != target)
            continue;
        if (decode.media == media)
            return decode.load.get();
        // Begun for another item: that decode ends before the bitmap is loaded again.
        decode.load.get();
    }
    return LoadMedia(media, target);
}
