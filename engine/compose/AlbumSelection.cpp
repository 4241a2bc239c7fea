// Album selection and the look-ups of albums and their media items.
#include <engine/compose/AlbumSelection.h>

#include <engine/base/EngineLog.h>
#include <engine/compose/MakerState.h>
#include <engine/project/CurrentProject.h>

namespace {

// Gives 0 when the menus record or its list is missing, so a caller's range check refuses every
// index before the list is touched.
UINT MenuCount(const DiskRec& disk)
{
    return disk.m_Menus && disk.m_Menus->m_Menus ? disk.m_Menus->m_Menus->m_Count : 0;
}

// The shared part of the two look-ups: the holder and body of album `index`, logging why there is none.
bool FindAlbum(int type, int index, OptionRec** holder, MpegRec** body)
{
    // Used without a null check: both look-ups have already refused a missing disk.
    const DiskRec* disk = g_Project.m_Disk;
    if (type == kAlbumSlide) {
        // Only the upper end is tested. The count is cast to int, so a negative index would pass;
        // the callers must turn it away first.
        if (index >= static_cast<int>(disk->m_Slides.m_Count)) {
            PRINTF("Slide(%d) out of range", index);
            return false;
        }
        SlideRec* slide = disk->m_Slides.m_Items[index];
        *holder = &slide->m_Option;
        *body = &slide->m_Body;
        return true;
    }
    // Whatever is not a slide is taken as a menu, so types 1 and 2 both end up here.
    if (!disk->m_Menus) {
        PRINTF("No MENU !!");
        return false;
    }
    if (index >= static_cast<int>(MenuCount(*disk))) {
        PRINTF("Menu(%d) out of range", index);
        return false;
    }
    *holder = &disk->m_Menus->m_Option;
    *body = &disk->m_Menus->m_Menus->m_Items[index]->m_Body;
    return true;
}

} // namespace

// Points the maker at the album's records, then resets the stream state. Unlike the look-ups it
// takes a menu only as kAlbumMenu, so type 2 is refused.
int SlelectMpeg(int type, int index)
{
    maker.m_Type = type;
    const DiskRec* disk = g_Project.m_Disk;
    if (type == kAlbumSlide) {
        if (!disk || index < 0 || index >= static_cast<int>(disk->m_Slides.m_Count)) {
            PRINTF("Slide(%d) out of range", index);
            return 0;
        }
        maker.m_pSlide = disk->m_Slides.m_Items[index];
        // The pointers of the other kind are cleared, so that nothing from an earlier menu
        // selection stays behind a slide; the menu branch clears m_pSlide likewise.
        maker.m_pMenus = nullptr;
        maker.m_pMpeg = &maker.m_pSlide->m_Body;
        maker.m_pButtons = nullptr;
    } else if (type == kAlbumMenu) {
        if (!disk || !disk->m_Menus || index < 0 || index >= static_cast<int>(MenuCount(*disk))) {
            PRINTF("Menu(%d) out of range", index);
            return 0;
        }
        MenuRec* menu = disk->m_Menus->m_Menus->m_Items[index];
        maker.m_pSlide = nullptr;
        maker.m_pMenus = disk->m_Menus;
        maker.m_pMpeg = &menu->m_Body;
        maker.m_pButtons = &menu->m_Buttons;
    } else {
        return 0;
    }
    // Reached only after a successful selection, once the pointers describe the new album.
    InitMakerState();
    return 1;
}

int GetMpegInfoFormDisk(int type, OptionRec** holder, int index, MpegRec** mpeg)
{
    if (!g_Project.m_Disk) {
        PRINTF("No DISK !!");
        return 0;
    }
    // Must come before FindAlbum, which checks neither the type nor a negative index.
    if (type < 0 || type > 2 || index < 0) {
        PRINTF("Invalid parameter, Type=%d, index=%d", type, index);
        return 0;
    }
    OptionRec* foundHolder = nullptr;
    MpegRec* found = nullptr;
    if (!FindAlbum(type, index, &foundHolder, &found))
        return 0;
    // Either output may be null when the caller does not want it.
    if (holder)
        *holder = foundHolder;
    if (mpeg)
        *mpeg = found;
    return 1;
}

int GetMediaFromDisk(int type, MpegRec** album, int iMedia, int index, MediaRec** media)
{
    if (!g_Project.m_Disk) {
        PRINTF("No DISK !!");
        return 0;
    }
    if (type < 0 || type > 2 || index < 0 || iMedia < 0) {
        PRINTF("Invalid parameter, Type=%d, index=%d, iMedia=%d", type, index, iMedia);
        return 0;
    }
    // FindAlbum writes through this pointer on success, so it is needed although the holder is not
    // handed on.
    OptionRec* holder = nullptr;
    MpegRec* body = nullptr;
    if (!FindAlbum(type, index, &holder, &body))
        return 0;
    // Indexes are zero-based: with 5 items, 4 is the last one accepted and 5 is logged and
    // refused.
    if (iMedia >= static_cast<int>(body->m_Video.m_Media.m_Count)) {
        if (type == kAlbumSlide)
            PRINTF("ERROR Media Index");
        else
            PRINTF("ERROR Media Index In MENU:%d", iMedia);
        return 0;
    }
    // Written only after the media index has passed too, so a refusal leaves both outputs as they
    // were.
    if (album)
        *album = body;
    if (media)
        *media = body->m_Video.m_Media.m_Items[iMedia];
    return 1;
}
