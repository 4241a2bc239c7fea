// The project model in one header: the root with the open project (TDisk.h), albums, menus, audio, media items
// and their parts.
#pragma once

#include <gui/app/model/TAudio.h>
#include <gui/app/model/TDisk.h>
#include <gui/app/model/TFrameInfo.h>
#include <gui/app/model/TMedia.h>
#include <gui/app/model/TMediaList.h>
#include <gui/app/model/TMenus.h>
#include <gui/app/model/TMpeg.h>
#include <gui/app/model/TMusic.h>
#include <gui/app/model/TSetting.h>
#include <gui/app/model/TSlide.h>
#include <gui/app/model/TText.h>
#include <gui/app/model/TVideo.h>
