// Every file and folder of the program folder that the programs and libraries open as a resource, relative
// to the program folder and spelled in the case the callers use. Code opens a resource only through these
// names and ProgramResource (platform/win32/Folders.h); scripts/check-resource-paths keeps other literals out.
//
// The build makes each of them (tools/resgen, tools/effectthumbs, resources/CMakeLists.txt), and a test
// checks each against the size and format stated here.
#pragma once

// The language file, read by the engine at start-up and by the GUI.
inline constexpr char16_t kResLanguageFile[] = u"pictrelle.xml";
// The root element the language file's readers ask for.
inline constexpr char16_t kResLanguageRoot[] = u"pictrelle";

// The effect previews' demo pictures: the catalogue's transitions play begin to end, motions run over begin;
// the effects being designed play Transit to Motion.
inline constexpr char16_t kResDemoPictureFolder[] = u"Resource/EffectImage/DemoPic";
inline constexpr char16_t kResDemoBegin[] = u"Resource/EffectImage/DemoPic/begin.jpg";
inline constexpr char16_t kResDemoEnd[] = u"Resource/EffectImage/DemoPic/end.jpg";
inline constexpr char16_t kResDemoTransit[] = u"Resource/EffectImage/DemoPic/Transit.jpg";
inline constexpr char16_t kResDemoMotion[] = u"Resource/EffectImage/DemoPic/Motion.jpg";

// The effect lists' thumbnails: <folder>/<name>.jpg with the catalogue's and the engine's own names.
inline constexpr char16_t kResTransitionThumbnails[] = u"Resource/EffectImage/Transition";
inline constexpr char16_t kResMotionThumbnails[] = u"Resource/EffectImage/Effect";
inline constexpr char16_t kResThumbnailExtension[] = u".jpg";

// Shown in place of an item whose file is missing.
inline constexpr char16_t kResMissingPicture[] = u"Resource/lose.bmp";
// An album's thumbnail before it has one of its own.
inline constexpr char16_t kResAlbumPicture[] = u"Resource/Album.jpg";

// The picture editor's libraries: one sub-folder per category, holding pictures only.
inline constexpr char16_t kResClipArtFolder[] = u"Resource/Art Clips";
inline constexpr char16_t kResMaskFolder[] = u"Resource/Mask";
inline constexpr char16_t kResFrameFolder[] = u"Resource/Frame";
// The art text styles' previews, "<style name>.bmp"; the art text dialog takes each file's name as the style.
inline constexpr char16_t kResArtStyleFolder[] = u"Resource/Art Word";

// The menu templates, one folder each beside the shared picture library.
inline constexpr char16_t kResTemplateFolder[] = u"Resource/Templates";
inline constexpr char16_t kResTemplateItemsFolder[] = u"Resource/Templates/Items";

// The help pages; the help call opens the welcome page.
inline constexpr char16_t kResHelpFolder[] = u"help";
inline constexpr char16_t kResHelpWelcome[] = u"help/welcome.html";

// The skin: its description, and the folder every picture it names is relative to.
inline constexpr char16_t kResSkinFolder[] = u"Res_iPod";
inline constexpr char16_t kResSkinFile[] = u"Res_iPod/Skin.xml";

// What a fixed resource file holds, for the build's own checks.
struct ResourceFile {
    const char16_t* path;
    const char* format; // Qt's name of the picture format, or "xml" / "html" for text
    int width;          // pixels; 0 for text
    int height;
    int depth; // bits per pixel of a picture as stored, 0 when the format does not fix it
};

// clang-format off
inline constexpr ResourceFile kResourceFiles[] = {
    {kResLanguageFile,   "xml",  0,   0,   0},
    {kResDemoBegin,      "jpeg", 640, 480, 0},
    {kResDemoEnd,        "jpeg", 640, 480, 0},
    {kResDemoTransit,    "jpeg", 640, 480, 0},
    {kResDemoMotion,     "jpeg", 640, 480, 0},
    {kResMissingPicture, "bmp",  320, 240, 24},
    {kResAlbumPicture,   "jpeg", 128, 96,  0},
    {kResHelpWelcome,    "html", 0,   0,   0},
};
// clang-format on

// The picture libraries whose sub-folders are categories of pictures.
inline constexpr const char16_t* kResCategoryFolders[] = {kResClipArtFolder, kResMaskFolder, kResFrameFolder};
