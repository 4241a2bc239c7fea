/*
 * Moves a live pin connection to RGB32 with top-down rows, or has the graph renegotiate a pin's
 * connection. For the first, the connected type is tested, the output pin's offers are collected
 * and flipped, and only if one is usable are the pins parted and each offer tried in turn. The old
 * type is the fallback, so it is copied before the pins part.
 */
#include <outside/quorrel/Connections.h>

#include <platform/com/ComPtr.h>
#include <platform/dshow/CMediaType.h>

#include <vector>

namespace {

// The bitmap header of a video format block the bridge and the edit filter read; NULL for any other block.
BITMAPINFOHEADER* BitmapHeaderOf(const AM_MEDIA_TYPE& type)
{
    // The two blocks keep the bitmap header at different offsets, so the format type picks the
    // cast and the size check keeps the read inside the block.
    if (type.formattype == FORMAT_VideoInfo && type.cbFormat >= sizeof(VIDEOINFOHEADER) && type.pbFormat)
        return &reinterpret_cast<VIDEOINFOHEADER*>(type.pbFormat)->bmiHeader;
    if (type.formattype == FORMAT_VideoInfo2 && type.cbFormat >= sizeof(VIDEOINFOHEADER2) && type.pbFormat)
        return &reinterpret_cast<VIDEOINFOHEADER2*>(type.pbFormat)->bmiHeader;
    return nullptr;
}

// 32-bit RGB whose rows the decoder can write straight into a top-down bitmap.
bool IsTopDownRgb32(const AM_MEDIA_TYPE& type)
{
    const BITMAPINFOHEADER* header = BitmapHeaderOf(type);
    // A positive height rules a type out only with BI_RGB; any other compression value passes with
    // either sign.
    return type.majortype == MEDIATYPE_Video && type.subtype == MEDIASUBTYPE_RGB32 && header &&
           (header->biHeight < 0 || header->biCompression != BI_RGB);
}

// The decoder's RGB32 offers, each turned top-down.
std::vector<CMediaType> TopDownOffers(IPin* output)
{
    std::vector<CMediaType> offers;
    ComPtr<IEnumMediaTypes> types;
    // A failed enumeration looks like no offers, which makes the caller keep the existing
    // connection.
    if (FAILED(output->EnumMediaTypes(types.put())) || !types)
        return offers;
    AM_MEDIA_TYPE* offered = nullptr;
    while (types->Next(1, &offered, nullptr) == S_OK) {
        CMediaType candidate(*offered);
        // This frees the format block too, so the copy comes first and the flip below edits that
        // copy.
        DeleteMediaType(offered);
        if (candidate.subtype != MEDIASUBTYPE_RGB32)
            continue;
        // A height of 1080 becomes -1080; one already negative stays.
        if (BITMAPINFOHEADER* header = BitmapHeaderOf(candidate);
            header && header->biHeight > 0 && header->biCompression == BI_RGB)
            header->biHeight = -header->biHeight;
        if (IsTopDownRgb32(candidate))
            offers.push_back(candidate);
    }
    return offers;
}

} // namespace

HRESULT ConnectVideoConnecter(IGraphBuilder* graph, IVideoConnecter* connecter)
{
    if (!graph || !connecter)
        return E_POINTER;
    IPin* input = connecter->GetPin();
    if (!input)
        return E_INVALIDARG;
    IPin* output = connecter->GetConnectedPin();
    const AM_MEDIA_TYPE* connected = connecter->GetMediaType();
    if (!output || !connected)
        return VFW_E_NOT_CONNECTED;
    if (IsTopDownRgb32(*connected))
        return S_OK;
    const std::vector<CMediaType> offers = TopDownOffers(output);
    if (offers.empty())
        return S_OK;

    // Both pins stay referenced while they are apart: the accessor lends them without references.
    ComPtr<IPin> held_output(output);
    ComPtr<IPin> held_input(input);
    const CMediaType former(*connected);
    HRESULT hr = graph->Disconnect(output);
    if (FAILED(hr))
        return hr;
    // Disconnect parts only the pin it is given, so each end needs its own call.
    hr = graph->Disconnect(input);
    if (FAILED(hr))
        return hr;
    for (const CMediaType& offer : offers) {
        hr = graph->ConnectDirect(output, input, &offer);
        if (SUCCEEDED(hr))
            return hr;
    }
    return graph->ConnectDirect(output, input, &former);
}

HRESULT ReconnectPin(IGraphBuilder* graph, IPin* pin)
{
    if (!graph || !pin)
        return E_POINTER;
    return graph->Reconnect(pin);
}
