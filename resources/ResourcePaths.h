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
// What the help calls ask for, after the program folder: the welcome topic of the help file, whose pages are
// those of the help folder beside it.
inline constexpr char16_t kResHelpWelcomeTopic[] = u"Tovari.chm::/welcome.html";

// The skin: its description, and the folder every picture it names is relative to.
inline constexpr char16_t kResSkinFolder[] = u"Res_iPod";
inline constexpr char16_t kResSkinFile[] = u"Res_iPod/Skin.xml";
// The help file the program names as its application's own; the help commands open the help folder's pages.
inline constexpr char16_t kResApplicationHelpFile[] = u"Orlavue.chm";

// The skin's picture folders of the three languages (English, Chinese, traditional Chinese).
inline constexpr char16_t kResLanguagePicturesEn[] = u"Res_iPod/En_Pic";
inline constexpr char16_t kResLanguagePicturesCh[] = u"Res_iPod/CH_Pic";
inline constexpr char16_t kResLanguagePicturesHk[] = u"Res_iPod/HK_Pic";

// The skin's pictures that code loads by name, in the skin folder beside the skin description. The splash
// shows flash.jpg (English) or about.bmp of the language; the About window about.jpg of the language.
inline constexpr char16_t kResSplashPicture[] = u"Res_iPod/En_Pic/flash.jpg";
inline constexpr char16_t kResAboutBitmapEn[] = u"Res_iPod/En_Pic/about.bmp";
inline constexpr char16_t kResAboutBitmapCh[] = u"Res_iPod/CH_Pic/about.bmp";
inline constexpr char16_t kResAboutBitmapHk[] = u"Res_iPod/HK_Pic/about.bmp";
inline constexpr char16_t kResAboutPictureEn[] = u"Res_iPod/En_Pic/about.jpg";
inline constexpr char16_t kResAboutPictureCh[] = u"Res_iPod/CH_Pic/about.jpg";
inline constexpr char16_t kResAboutPictureHk[] = u"Res_iPod/HK_Pic/about.jpg";
// The output window's start button and the cancel button it turns into while a run is under way.
inline constexpr char16_t kResStartFace[] = u"Res_iPod/En_Pic/Start.bmp";
inline constexpr char16_t kResStartFaceHot[] = u"Res_iPod/En_Pic/Start_Hot.bmp";
inline constexpr char16_t kResStartFaceDown[] = u"Res_iPod/En_Pic/Start_Down.bmp";
inline constexpr char16_t kResCancelFace[] = u"Res_iPod/En_Pic/Cancel.bmp";
inline constexpr char16_t kResCancelFaceHot[] = u"Res_iPod/En_Pic/Cancel_Hot.bmp";
inline constexpr char16_t kResCancelFaceDown[] = u"Res_iPod/En_Pic/Cancel_Down.bmp";
// The message box's icons.
inline constexpr char16_t kResInformationIcon[] = u"Res_iPod/Information.png";
inline constexpr char16_t kResQuestionIcon[] = u"Res_iPod/Question.png";
// The main window's preview while the project is empty.
inline constexpr char16_t kResEmptyPreview[] = u"Res_iPod/iphone.jpg";
// The floating play bar: its background, which sets the window's size, and its buttons' pictures (normal, hot,
// pressed, disabled).
inline constexpr char16_t kResPlayBar[] = u"Res_iPod/frmMain/PlayBar.png";
inline constexpr char16_t kResPlayButton[] = u"Res_iPod/frmMain/Play.png";
inline constexpr char16_t kResPlayButtonHot[] = u"Res_iPod/frmMain/Play_on.png";
inline constexpr char16_t kResPlayButtonDown[] = u"Res_iPod/frmMain/Play_down.png";
inline constexpr char16_t kResPlayButtonDisabled[] = u"Res_iPod/frmMain/Play_dis.png";
inline constexpr char16_t kResPauseButton[] = u"Res_iPod/frmMain/Pause.png";
inline constexpr char16_t kResPauseButtonHot[] = u"Res_iPod/frmMain/Pause_on.png";
inline constexpr char16_t kResPauseButtonDown[] = u"Res_iPod/frmMain/Pause_down.png";
inline constexpr char16_t kResPauseButtonDisabled[] = u"Res_iPod/frmMain/Pause_Dis.png";
inline constexpr char16_t kResStopButton[] = u"Res_iPod/frmMain/Stop.png";
inline constexpr char16_t kResStopButtonHot[] = u"Res_iPod/frmMain/Stop_on.png";
inline constexpr char16_t kResStopButtonDown[] = u"Res_iPod/frmMain/Stop_down.png";
inline constexpr char16_t kResStopButtonDisabled[] = u"Res_iPod/frmMain/Stop_Dis.png";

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
    {kResSplashPicture,       "jpeg", 455, 263, 0},
    {kResAboutBitmapEn,       "bmp",  455, 263, 24},
    {kResAboutBitmapCh,       "bmp",  455, 263, 24},
    {kResAboutBitmapHk,       "bmp",  455, 263, 24},
    {kResAboutPictureEn,      "jpeg", 455, 263, 0},
    {kResAboutPictureCh,      "jpeg", 455, 263, 0},
    {kResAboutPictureHk,      "jpeg", 455, 263, 0},
    {kResStartFace,           "bmp",  96,  30,  24},
    {kResStartFaceHot,        "bmp",  96,  30,  24},
    {kResStartFaceDown,       "bmp",  96,  30,  24},
    {kResCancelFace,          "bmp",  96,  30,  24},
    {kResCancelFaceHot,       "bmp",  96,  30,  24},
    {kResCancelFaceDown,      "bmp",  96,  30,  24},
    {kResInformationIcon,     "png",  48,  48,  0},
    {kResQuestionIcon,        "png",  48,  48,  0},
    {kResEmptyPreview,        "jpeg", 320, 240, 0},
    {kResPlayBar,             "png",  177, 66,  0},
    {kResPlayButton,          "png",  45,  45,  0},
    {kResPlayButtonHot,       "png",  45,  45,  0},
    {kResPlayButtonDown,      "png",  45,  45,  0},
    {kResPlayButtonDisabled,  "png",  45,  45,  0},
    {kResPauseButton,         "png",  45,  45,  0},
    {kResPauseButtonHot,      "png",  45,  45,  0},
    {kResPauseButtonDown,     "png",  45,  45,  0},
    {kResPauseButtonDisabled, "png",  45,  45,  0},
    {kResStopButton,          "png",  45,  45,  0},
    {kResStopButtonHot,       "png",  45,  45,  0},
    {kResStopButtonDown,      "png",  45,  45,  0},
    {kResStopButtonDisabled,  "png",  45,  45,  0},
};
// clang-format on

// The picture libraries whose sub-folders are categories of pictures.
inline constexpr const char16_t* kResCategoryFolders[] = {kResClipArtFolder, kResMaskFolder, kResFrameFolder};
