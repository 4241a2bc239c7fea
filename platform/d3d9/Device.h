// The device: render states, bindings, scene brackets and the draws that feed the rasteriser. Internal to the
// Direct3D layer; callers see IDirect3DDevice9.
#pragma once

#include <platform/com/ComPtr.h>
#include <platform/d3d9/D3D9Internal.h>

#include <array>
#include <optional>
#include <vector>

namespace d3d9 {

class Device final : public RefCounted<IDirect3DDevice9> {
public:
    // Throws std::bad_alloc when the buffers do not fit in memory.
    Device(UINT width, UINT height, bool depth_buffer);
    ~Device() override;

    STDMETHODIMP CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                                    IDirect3DVertexBuffer9** ppVertexBuffer, HANDLE* pSharedHandle) override;
    STDMETHODIMP CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                   IDirect3DIndexBuffer9** ppIndexBuffer, HANDLE* pSharedHandle) override;
    STDMETHODIMP SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override;
    STDMETHODIMP SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) override;
    STDMETHODIMP Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z,
                       DWORD Stencil) override;
    STDMETHODIMP BeginScene() override;
    STDMETHODIMP EndScene() override;
    STDMETHODIMP SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) override;
    STDMETHODIMP SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) override;
    STDMETHODIMP SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9* pStreamData, UINT OffsetInBytes,
                                 UINT Stride) override;
    STDMETHODIMP SetFVF(DWORD FVF) override;
    STDMETHODIMP SetIndices(IDirect3DIndexBuffer9* pIndexData) override;
    STDMETHODIMP DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, UINT PrimitiveCount) override;
    STDMETHODIMP DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, INT BaseVertexIndex, UINT MinVertexIndex,
                                      UINT NumVertices, UINT startIndex, UINT primCount) override;
    STDMETHODIMP GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE Type,
                               IDirect3DSurface9** ppBackBuffer) override;
    STDMETHODIMP Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) override;

    // An A8R8G8B8 texture of exactly width x height (D3DX adjusts the size first).
    HRESULT CreateTexture(UINT width, UINT height, D3DPOOL pool, IDirect3DTexture9** texture);

private:
    // Where a vertex's parts lie in a stream of the set format.
    struct VertexLayout {
        UINT size = 0;
        int diffuse = -1;
        int coordinates = -1;
    };
    static std::optional<VertexLayout> LayoutOf(DWORD fvf);

    // The stream's vertices first .. first + count - 1 through the transforms into the scratch, or false when
    // the stream, its format or the range is not usable.
    bool TransformStream(int64_t first, UINT count);
    DrawState CurrentDrawState() const;
    // The scratch's triangles over its first `vertex_count` vertices.
    HRESULT Draw(UINT vertex_count);
    // Writes a clear of the whole depth that Clear left pending.
    void WritePendingDepthClear();

    std::shared_ptr<PixelPlane> m_backBuffer;
    ComPtr<Surface> m_backSurface;
    std::optional<DepthPlane> m_depth;
    // The value a clear of the whole depth left every depth at, not yet written into m_depth.
    std::optional<float> m_depthClear;

    // Transforms, culling, depth, blending and texture stage; the depth test and texture are added per draw.
    DrawState m_state;
    DWORD m_zEnable;

    ComPtr<Texture> m_texture;
    ComPtr<VertexBuffer> m_stream;
    UINT m_streamOffset = 0;
    UINT m_streamStride = 0;
    DWORD m_fvf = 0;
    ComPtr<IndexBuffer> m_indices;
    bool m_inScene = false;
    // The scratch of the draws: transformed vertices and the triangles' indices into them.
    std::vector<ClipVertex> m_clipVertices;
    std::vector<uint32_t> m_triangles;
    // The positions read for the first m_transformedFrom.size() of m_clipVertices, whose places are those positions
    // under m_transformedBy (world, view, projection): a vertex read at the same place, to the bit, under the same
    // matrices keeps its place. "3D Warp" moves only its grids' texture coordinates from draw to draw.
    std::vector<std::array<float, 3>> m_transformedFrom;
    std::array<D3DMATRIX, 3> m_transformedBy = {};
};

} // namespace d3d9
