// The accessor a video input pin of the filter family hands out, so the bitmap library can remake the
// connection between the decoder and that pin (ConnectVideoConnecter).
//
// It has no IUnknown part: the pin's filter answers QueryInterface(IID_IVideoConnecter) with the pin's
// accessor and adds no reference, and the caller releases nothing. The accessor lives as long as its pin.
#pragma once

#include <platform/dshow/Interfaces.h>

inline constexpr IID IID_IVideoConnecter = {
    0xCF87B2C8, 0x5887, 0x4674, {0x8C, 0x24, 0x6C, 0x3B, 0x9D, 0x26, 0xCA, 0xBB}};

struct IVideoConnecter {
    // The input pin itself; NULL when the accessor belongs to no pin. No reference is added.
    STDMETHOD_(IPin*, GetPin)() PURE;
    // The connected upstream output pin; NULL while unconnected. No reference is added.
    STDMETHOD_(IPin*, GetConnectedPin)() PURE;
    // The media type of the present connection, owned by the pin.
    STDMETHOD_(AM_MEDIA_TYPE*, GetMediaType)() PURE;

protected:
    // Never deleted through the accessor: it belongs to its pin.
    ~IVideoConnecter() = default;
};
