// The output run's steps that belong to disc authoring, disc images and burning: the menu buttons, DVD and VCD
// authoring and the burner tools. Output thread, except where said.
#pragma once

#include <engine/output/BurnerTools.h>
#include <engine/output/DvdAuthoring.h>
#include <engine/output/MenuButtons.h>
#include <engine/output/ShareBuffer.h>
#include <engine/output/VcdAuthoring.h>
#include <outside/encodrift/IEncodrift.h>
#include <platform/win32/Messages.h>
