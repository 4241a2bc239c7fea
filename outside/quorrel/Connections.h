// Remaking connections of a stopped graph: the decoder-to-bridge connection of a clip, and a pin whose
// media type changed. Call on the thread that builds the graph, while the graph is stopped (otherwise
// VFW_E_NOT_STOPPED and nothing changes); neither pumps messages.
#pragma once

#include <outside/quorrel/IVideoConnecter.h>

extern "C" {
// Remakes the connection between the decoder and the video pin behind `connecter` in 32-bit RGB with
// top-down rows when the decoder offers RGB32: the pin then hands the decoder its own allocator and the
// decoder writes each frame straight into the pin's bitmap. A connection already in that form is kept. When
// the decoder accepts none of those types the connection is made again in its former type. E_POINTER for
// a NULL graph or accessor, E_INVALIDARG for an accessor of no pin, VFW_E_NOT_CONNECTED for an
// unconnected pin, else the result of the last connection tried.
TOVARI_EXPORT HRESULT ConnectVideoConnecter(IGraphBuilder* graph, IVideoConnecter* connecter);
// Disconnects `pin` and its peer and connects them again, so that the media type is negotiated anew (the
// pin's format changed: another picture size, another sound format). E_POINTER for NULL,
// VFW_E_NOT_CONNECTED for an unconnected pin; when the new connection fails both pins stay unconnected
// and its failure is returned.
TOVARI_EXPORT HRESULT ReconnectPin(IGraphBuilder* graph, IPin* pin);
}
