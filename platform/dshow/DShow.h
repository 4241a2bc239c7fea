// Everything a graph user or a filter writer includes.
#pragma once

#include <platform/com/Com.h>
#include <platform/com/ComPtr.h>
#include <platform/dshow/CAMThread.h>
#include <platform/dshow/CBaseAllocator.h>
#include <platform/dshow/CBaseFilter.h>
#include <platform/dshow/CBaseInputPin.h>
#include <platform/dshow/CBaseOutputPin.h>
#include <platform/dshow/CBasePin.h>
#include <platform/dshow/CBaseRenderer.h>
#include <platform/dshow/CClassFactory.h>
#include <platform/dshow/CCritSec.h>
#include <platform/dshow/CEnumMediaTypes.h>
#include <platform/dshow/CEnumPins.h>
#include <platform/dshow/CFilterMapper.h>
#include <platform/dshow/CMediaPosition.h>
#include <platform/dshow/CMediaSample.h>
#include <platform/dshow/CMediaType.h>
#include <platform/dshow/CMemAllocator.h>
#include <platform/dshow/CPosPassThru.h>
#include <platform/dshow/CRendererPosPassThru.h>
#include <platform/dshow/CSystemClock.h>
#include <platform/dshow/CUnknown.h>
#include <platform/dshow/Control.h>
#include <platform/dshow/Interfaces.h>
#include <platform/dshow/Uuids.h>
