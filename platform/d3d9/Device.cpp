/*
 * Turns Direct3D 9 calls into software drawing on a back buffer held in memory. The setters check
 * their values and store them in m_state or the bindings; pixels change only through Clear and the
 * draw calls. A draw has TransformStream fill m_clipVertices, fills m_triangles with indices into
 * them, and then Draw hands both to DrawTriangles with the state from CurrentDrawState. Clear may
 * leave a depth clear pending, which Draw settles before a depth-tested draw. The scratch vectors
 * are shared by both kinds of draw and keep their memory between them.
 */
#include <platform/d3d9/Device.h>

#include <algorithm>
#include <cstring>
#include <new>

#include <emmintrin.h>

namespace d3d9 {
namespace {

// These are the operations StageOperation tells apart, plus disable. It answers an unknown
// operation with the diffuse colour, so a new one must be added there as well as here.
bool IsTextureOperation(DWORD value)
{
    return value == D3DTOP_DISABLE || value == D3DTOP_SELECTARG1 || value == D3DTOP_SELECTARG2 ||
           value == D3DTOP_MODULATE;
}

// Compares whole values, so an argument combined with a modifier bit such as D3DTA_COMPLEMENT is
// refused. StageOperation tells only texture from not texture, which is enough for these three at
// stage 0.
bool IsTextureArgument(DWORD value)
{
    return value == D3DTA_DIFFUSE || value == D3DTA_CURRENT || value == D3DTA_TEXTURE;
}

// BlendFactor treats a value it does not name as a factor of 255, the same as D3DBLEND_ONE, so
// other blends have to be stopped here.
bool IsBlend(DWORD value)
{
    return value == D3DBLEND_ZERO || value == D3DBLEND_ONE || value == D3DBLEND_SRCALPHA ||
           value == D3DBLEND_INVSRCALPHA;
}

template<typename T>
T ReadAt(const uint8_t* bytes, size_t offset)
{
    // Copied rather than read through a cast pointer, because a caller's stream offset and stride
    // need not align T. The offset is not checked here: callers prove the range first.
    T value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

// A run of 32-bit values (pixels or depths) set to one value, four to a store: the compiler leaves std::fill's loop
// one value at a time, some 5 M instructions a frame for a 1024 x 576 target and its depth.
template<typename Value>
void FillRun(Value* values, size_t count, Value value)
{
    static_assert(sizeof(Value) == sizeof(int32_t));
    int32_t bits = 0;
    // Takes the value's bits unchanged, so a float depth and an integer colour go through the same
    // integer store.
    std::memcpy(&bits, &value, sizeof bits);
    const __m128i four = _mm_set1_epi32(bits);
    size_t i = 0;
    // The unaligned store is needed because a run may begin at any pixel of a row. For a count of
    // 10, two stores cover 8 values and the loop below writes the last 2.
    for (; i + 4 <= count; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(values + i), four);
    for (; i < count; ++i)
        values[i] = value;
}

} // namespace

Device::Device(UINT width, UINT height, bool depth_buffer)
    : m_backBuffer(PixelPlane::Make(width, height)), m_zEnable(depth_buffer ? D3DZB_TRUE : D3DZB_FALSE)
{
    // Identity matrices let a draw work before SetTransform is called.
    m_state.world = m_state.view = m_state.projection = IdentityMatrix();
    m_backSurface = ComPtr<Surface>::adopt(new Surface(m_backBuffer));
    // Whether m_depth exists is settled here for the device's life, and Reset refuses to change
    // it. Depths start at 1.0, the far end of the range Clear accepts. The size is widened before
    // multiplying so that it is not computed in 32 bits.
    if (depth_buffer)
        m_depth = DepthPlane{width, height, std::vector<float>(size_t(width) * height, 1.0f)};
}

Device::~Device() = default;

HRESULT Device::Reset(D3DPRESENT_PARAMETERS* pPresentationParameters)
{
    // Reset can only confirm the size and depth buffer the device already has. The check comes
    // before any change, so a refused call leaves state and bindings as they were.
    if (!pPresentationParameters || pPresentationParameters->BackBufferWidth != m_backBuffer->width ||
        pPresentationParameters->BackBufferHeight != m_backBuffer->height ||
        (pPresentationParameters->EnableAutoDepthStencil != FALSE) != m_depth.has_value())
        return D3DERR_INVALIDCALL;
    // State and bindings return to their starting values and an open scene is closed. The back
    // buffer and depth plane are not reallocated.
    m_state = DrawState{};
    m_state.world = m_state.view = m_state.projection = IdentityMatrix();
    m_zEnable = m_depth ? D3DZB_TRUE : D3DZB_FALSE;
    m_texture.reset();
    m_stream.reset();
    m_streamOffset = 0;
    m_streamStride = 0;
    m_fvf = 0;
    m_indices.reset();
    m_inScene = false;
    return D3D_OK;
}

HRESULT Device::CreateVertexBuffer(UINT Length, DWORD /*Usage*/, DWORD /*FVF*/, D3DPOOL Pool,
                                   IDirect3DVertexBuffer9** ppVertexBuffer, HANDLE* pSharedHandle)
{
    if (!ppVertexBuffer)
        return D3DERR_INVALIDCALL;
    *ppVertexBuffer = nullptr;
    // D3DPOOL_SYSTEMMEM is the highest pool accepted, which leaves out D3DPOOL_SCRATCH. The output
    // is already null here, so a caller never finds a stale pointer after this failure.
    if (Length == 0 || pSharedHandle || Pool > D3DPOOL_SYSTEMMEM)
        return D3DERR_INVALIDCALL;
    try {
        *ppVertexBuffer = new VertexBuffer(Length);
    } catch (const std::bad_alloc&) {
        // The exception is turned into a result code here because COM callers expect an HRESULT,
        // not a C++ exception.
        return E_OUTOFMEMORY;
    }
    return D3D_OK;
}

HRESULT Device::CreateIndexBuffer(UINT Length, DWORD /*Usage*/, D3DFORMAT Format, D3DPOOL Pool,
                                  IDirect3DIndexBuffer9** ppIndexBuffer, HANDLE* pSharedHandle)
{
    if (!ppIndexBuffer)
        return D3DERR_INVALIDCALL;
    *ppIndexBuffer = nullptr;
    // Only 16-bit indices are accepted, since DrawIndexedPrimitive reads the buffer as uint16_t.
    if (Length == 0 || Format != D3DFMT_INDEX16 || pSharedHandle || Pool > D3DPOOL_SYSTEMMEM)
        return D3DERR_INVALIDCALL;
    try {
        *ppIndexBuffer = new IndexBuffer(Length);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return D3D_OK;
}

HRESULT Device::CreateTexture(UINT width, UINT height, D3DPOOL pool, IDirect3DTexture9** texture)
{
    if (!texture)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || pool > D3DPOOL_SYSTEMMEM)
        return D3DERR_INVALIDCALL;
    try {
        *texture = new Texture(PixelPlane::Make(width, height), pool);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value)
{
    switch (State) {
    case D3DRS_ZENABLE:
        // D3DZB_USEW is refused. The value is kept apart from m_state because the depth test also
        // needs a depth plane; CurrentDrawState joins the two conditions.
        if (Value != D3DZB_FALSE && Value != D3DZB_TRUE)
            return D3DERR_INVALIDCALL;
        m_zEnable = Value;
        return D3D_OK;
    case D3DRS_ZWRITEENABLE:
        m_state.depthWrite = Value != 0;
        return D3D_OK;
    case D3DRS_ZFUNC:
        // The comparison functions are consecutive values, so a range check covers them all and
        // makes the cast valid. The cull modes below are checked in the same way.
        if (Value < D3DCMP_NEVER || Value > D3DCMP_ALWAYS)
            return D3DERR_INVALIDCALL;
        m_state.depthFunc = static_cast<D3DCMPFUNC>(Value);
        return D3D_OK;
    case D3DRS_CULLMODE:
        if (Value < D3DCULL_NONE || Value > D3DCULL_CCW)
            return D3DERR_INVALIDCALL;
        m_state.cull = static_cast<D3DCULL>(Value);
        return D3D_OK;
    case D3DRS_ALPHABLENDENABLE:
        m_state.blend = Value != 0;
        return D3D_OK;
    case D3DRS_SRCBLEND:
    case D3DRS_DESTBLEND:
        if (!IsBlend(Value))
            return D3DERR_INVALIDCALL;
        (State == D3DRS_SRCBLEND ? m_state.sourceBlend : m_state.destinationBlend) = static_cast<D3DBLEND>(Value);
        return D3D_OK;
    case D3DRS_LIGHTING:
    case D3DRS_SPECULARENABLE:
    case D3DRS_NORMALIZENORMALS:
    case D3DRS_MULTISAMPLEANTIALIAS:
        // Lighting and multisampling are not modelled: these states are taken and change nothing.
        return D3D_OK;
    default:
        return D3DERR_INVALIDCALL;
    }
}

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix)
{
    if (!pMatrix)
        return D3DERR_INVALIDCALL;
    switch (State) {
    case D3DTS_WORLD:
        m_state.world = *pMatrix;
        return D3D_OK;
    case D3DTS_VIEW:
        m_state.view = *pMatrix;
        return D3D_OK;
    case D3DTS_PROJECTION:
        m_state.projection = *pMatrix;
        return D3D_OK;
    default:
        return D3DERR_INVALIDCALL;
    }
}

HRESULT Device::Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z, DWORD /*Stencil*/)
{
    // Count and pRects must be given together or both left out. Any flag beyond the three clear
    // flags is refused.
    if ((Count == 0) != (pRects == nullptr) || (Flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)))
        return D3DERR_INVALIDCALL;
    if ((Flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !m_depth)
        return D3DERR_INVALIDCALL;
    const D3DRECT whole = {0, 0, LONG(m_backBuffer->width), LONG(m_backBuffer->height)};
    const float depth = std::clamp(Z, 0.0f, 1.0f);
    // The whole depth cleared is written at the next draw that tests depth, if one comes: a frame whose draws all
    // go without the test ("3D Warp"'s fading grids) is spared writing a plane it never reads.
    if (Flags & D3DCLEAR_ZBUFFER) {
        // A whole clear replaces an earlier pending one without filling the plane. Dropping the
        // flag keeps the loop below from writing depths, while the colour is still cleared at
        // once.
        if (Count == 0) {
            m_depthClear = depth;
            Flags &= ~DWORD(D3DCLEAR_ZBUFFER);
        } else {
            // The older whole clear must reach the plane before these rectangles do. Written
            // later, it would overwrite them.
            WritePendingDepthClear();
        }
    }
    // With no rectangles the loop still runs once, over the whole target.
    for (DWORD i = 0; i < std::max<DWORD>(Count, 1); ++i) {
        const D3DRECT& rect = Count ? pRects[i] : whole;
        // Edges are clamped to the target: on a 1024-wide buffer, x from -10 to 50 becomes 0 to
        // 50. A reversed rectangle, x from 50 to 20, gives a count of 50 - 50 = 0 instead of
        // wrapping below zero.
        const UINT left = UINT(std::clamp<LONG>(rect.x1, 0, whole.x2));
        const UINT right = UINT(std::clamp<LONG>(rect.x2, 0, whole.x2));
        const UINT top = UINT(std::clamp<LONG>(rect.y1, 0, whole.y2));
        const UINT bottom = UINT(std::clamp<LONG>(rect.y2, 0, whole.y2));
        for (UINT y = top; y < bottom; ++y) {
            const size_t count = std::max(left, right) - left;
            if (Flags & D3DCLEAR_TARGET)
                FillRun<uint32_t>(m_backBuffer->Row(y) + left, count, Color);
            if (Flags & D3DCLEAR_ZBUFFER)
                FillRun(m_depth->values.data() + size_t(y) * m_depth->width + left, count, depth);
        }
    }
    return D3D_OK;
}

void Device::WritePendingDepthClear()
{
    // Does nothing when no clear is pending, so callers need not check first. Resetting the value
    // afterwards keeps a later draw from wiping depths written since.
    if (!m_depthClear || !m_depth)
        return;
    FillRun(m_depth->values.data(), m_depth->values.size(), *m_depthClear);
    m_depthClear.reset();
}

HRESULT Device::BeginScene()
{
    if (m_inScene)
        return D3DERR_INVALIDCALL;
    m_inScene = true;
    return D3D_OK;
}

HRESULT Device::EndScene()
{
    if (!m_inScene)
        return D3DERR_INVALIDCALL;
    m_inScene = false;
    return D3D_OK;
}

HRESULT Device::SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture)
{
    // The cast gives null both for a null argument and for an object that is not this layer's
    // Texture. The check below tells them apart: null unbinds, a foreign object is refused.
    auto* texture = dynamic_cast<Texture*>(pTexture);
    if (Stage != 0 || (pTexture && !texture))
        return D3DERR_INVALIDCALL;
    m_texture = ComPtr<Texture>(texture);
    return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value)
{
    if (Stage != 0)
        return D3DERR_INVALIDCALL;
    DWORD* field = nullptr;
    bool valid = false;
    switch (Type) {
    case D3DTSS_COLOROP:
        field = &m_state.stage.colorOp;
        valid = IsTextureOperation(Value);
        break;
    case D3DTSS_ALPHAOP:
        field = &m_state.stage.alphaOp;
        valid = IsTextureOperation(Value);
        break;
    case D3DTSS_COLORARG1:
        field = &m_state.stage.colorArg1;
        valid = IsTextureArgument(Value);
        break;
    case D3DTSS_COLORARG2:
        field = &m_state.stage.colorArg2;
        valid = IsTextureArgument(Value);
        break;
    case D3DTSS_ALPHAARG1:
        field = &m_state.stage.alphaArg1;
        valid = IsTextureArgument(Value);
        break;
    case D3DTSS_ALPHAARG2:
        field = &m_state.stage.alphaArg2;
        valid = IsTextureArgument(Value);
        break;
    default:
        break;
    }
    // An unknown state type leaves valid false, so this return also guards the null field pointer
    // below.
    if (!valid)
        return D3DERR_INVALIDCALL;
    *field = Value;
    return D3D_OK;
}

HRESULT Device::SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9* pStreamData, UINT OffsetInBytes, UINT Stride)
{
    auto* stream = dynamic_cast<VertexBuffer*>(pStreamData);
    // A zero stride is accepted only when unbinding. Offset and stride are not compared with the
    // buffer or the format here, as SetFVF may come later; TransformStream does that at each draw.
    if (StreamNumber != 0 || (pStreamData && (!stream || Stride == 0)))
        return D3DERR_INVALIDCALL;
    m_stream = ComPtr<VertexBuffer>(stream);
    m_streamOffset = OffsetInBytes;
    m_streamStride = Stride;
    return D3D_OK;
}

// Adds up the parts in their fixed order: position, normal, diffuse, texture coordinates. With all
// four present, diffuse lies at 24, coordinates at 28 and the size is 36. A part that is absent
// keeps its offset of -1.
std::optional<Device::VertexLayout> Device::LayoutOf(DWORD fvf)
{
    constexpr DWORD kTexCountMask = 0xF00;
    // Only untransformed positions pass, with at most one coordinate set. Bits that would change
    // the coordinates' size are refused too, so a set is 8 bytes. A format of 0 fails as well,
    // which stops draws made before SetFVF.
    if ((fvf & 0x00E) != D3DFVF_XYZ || (fvf & ~(0x00E | D3DFVF_NORMAL | D3DFVF_DIFFUSE | kTexCountMask)) ||
        (fvf & kTexCountMask) > D3DFVF_TEX1)
        return std::nullopt;
    VertexLayout layout;
    layout.size = 12;
    // The normal is counted so that the later offsets are right, but TransformStream does not read
    // it.
    if (fvf & D3DFVF_NORMAL)
        layout.size += 12;
    if (fvf & D3DFVF_DIFFUSE) {
        layout.diffuse = int(layout.size);
        layout.size += 4;
    }
    if (fvf & D3DFVF_TEX1) {
        layout.coordinates = int(layout.size);
        layout.size += 8;
    }
    return layout;
}

HRESULT Device::SetFVF(DWORD FVF)
{
    if (!LayoutOf(FVF))
        return D3DERR_INVALIDCALL;
    m_fvf = FVF;
    return D3D_OK;
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer9* pIndexData)
{
    auto* indices = dynamic_cast<IndexBuffer*>(pIndexData);
    if (pIndexData && !indices)
        return D3DERR_INVALIDCALL;
    m_indices = ComPtr<IndexBuffer>(indices);
    return D3D_OK;
}

bool Device::TransformStream(int64_t first, UINT count)
{
    std::vector<ClipVertex>& vertices = m_clipVertices;
    const std::optional<VertexLayout> layout = LayoutOf(m_fvf);
    if (!m_stream || !layout || m_streamStride < layout->size || first < 0)
        return false;
    const BufferMemory& memory = m_stream->Memory();
    // The last vertex needs only its own size, not a full stride. With offset 0, stride and size
    // 24, first 104 and count 8, the end is 111 * 24 + 24 = 2688 bytes. An empty range skips this,
    // as count - 1 would have no meaning.
    if (count > 0) {
        const uint64_t end = uint64_t(m_streamOffset) + (uint64_t(first) + count - 1) * m_streamStride + layout->size;
        if (end > memory.Length())
            return false;
    }
    const DrawState state = CurrentDrawState();
    // Kept from draw to draw (the device's scratch), so a draw does not pay for fresh memory.
    if (vertices.size() < count)
        vertices.resize(count);
    const std::array<D3DMATRIX, 3> matrices = {state.world, state.view, state.projection};
    // Places computed under other matrices are useless, so one changed bit in any of the three
    // forgets them all.
    if (std::memcmp(matrices.data(), m_transformedBy.data(), sizeof matrices) != 0) {
        m_transformedFrom.clear();
        m_transformedBy = matrices;
    }
    for (UINT i = 0; i < count; ++i) {
        const size_t at = m_streamOffset + (size_t(first) + i) * m_streamStride;
        StreamVertex vertex;
        vertex.x = ReadAt<float>(memory.Data(), at);
        vertex.y = ReadAt<float>(memory.Data(), at + 4);
        vertex.z = ReadAt<float>(memory.Data(), at + 8);
        if (layout->diffuse >= 0)
            vertex.diffuse = ReadAt<D3DCOLOR>(memory.Data(), at + layout->diffuse);
        if (layout->coordinates >= 0) {
            vertex.u = ReadAt<float>(memory.Data(), at + layout->coordinates);
            vertex.v = ReadAt<float>(memory.Data(), at + layout->coordinates + 4);
        }
        const std::array<float, 3> place = {vertex.x, vertex.y, vertex.z};
        // The position is unchanged under the same matrices, so only colour and coordinates are
        // refreshed. Comparing bytes treats 0.0 and -0.0 as different, which costs a transform but
        // never reuses a wrong place.
        if (i < m_transformedFrom.size() && std::memcmp(&m_transformedFrom[i], &place, sizeof place) == 0) {
            SetVertexAttributes(vertices[i], vertex);
            continue;
        }
        vertices[i] = TransformVertex(state, vertex);
        // The record grows only at its end, so it always covers a gapless run from vertex 0. A
        // shorter draw leaves the later entries valid, because their vertices are not touched.
        if (i < m_transformedFrom.size())
            m_transformedFrom[i] = place;
        else if (i == m_transformedFrom.size())
            m_transformedFrom.push_back(place);
    }
    return true;
}

DrawState Device::CurrentDrawState() const
{
    // Works on a copy, so m_state never holds the two per-draw fields. The texture pointer is
    // borrowed from m_texture and must not outlive that binding.
    DrawState state = m_state;
    state.depthTest = m_zEnable == D3DZB_TRUE && m_depth.has_value();
    state.texture = m_texture ? &m_texture->Texels() : nullptr;
    return state;
}

HRESULT Device::Draw(UINT vertex_count)
{
    const DrawState state = CurrentDrawState();
    // Without the depth test the clear stays pending for a later draw.
    if (state.depthTest)
        WritePendingDepthClear();
    DrawTriangles(state, *m_backBuffer, m_depth ? &*m_depth : nullptr, m_clipVertices.data(), vertex_count,
                  m_triangles);
    return D3D_OK;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, UINT PrimitiveCount)
{
    if (PrimitiveType != D3DPT_TRIANGLELIST || !m_inScene)
        return D3DERR_INVALIDCALL;
    try {
        const UINT count = PrimitiveCount * 3;
        // Catches a product that wrapped: 0x55555556 * 3 leaves 2, and 2 / 3 is 0, not the count
        // asked for.
        if (count / 3 != PrimitiveCount)
            return D3DERR_INVALIDCALL;
        if (!TransformStream(StartVertex, count))
            return D3DERR_INVALIDCALL;
        m_triangles.resize(count);
        // A plain list uses its vertices in order, so the indices simply count up and both draw
        // calls can share Draw.
        for (UINT i = 0; i < count; ++i)
            m_triangles[i] = i;
        return Draw(count);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, INT BaseVertexIndex, UINT MinVertexIndex,
                                     UINT NumVertices, UINT startIndex, UINT primCount)
{
    if (PrimitiveType != D3DPT_TRIANGLELIST || !m_inScene || !m_indices)
        return D3DERR_INVALIDCALL;
    const BufferMemory& memory = m_indices->Memory();
    const uint64_t index_count = uint64_t(primCount) * 3;
    // Widened to 64 bits so the sum cannot wrap. Starting at index 6 with 2 triangles needs (6 +
    // 6) * 2 = 24 bytes.
    if ((uint64_t(startIndex) + index_count) * sizeof(uint16_t) > memory.Length())
        return D3DERR_INVALIDCALL;
    try {
        // Only the declared range is transformed, so scratch vertex 0 is stream vertex
        // BaseVertexIndex + MinVertexIndex. The base may be negative as long as that sum is not.
        if (!TransformStream(int64_t(BaseVertexIndex) + MinVertexIndex, NumVertices))
            return D3DERR_INVALIDCALL;
        std::vector<uint32_t>& triangles = m_triangles;
        triangles.resize(index_count);
        for (uint64_t i = 0; i < index_count; ++i) {
            const uint16_t index = ReadAt<uint16_t>(memory.Data(), (startIndex + i) * sizeof(uint16_t));
            // Every index must name a vertex of the range the draw declared.
            if (index < MinVertexIndex || index - MinVertexIndex >= NumVertices)
                return D3DERR_INVALIDCALL;
            // Rebased to the scratch: with base 100 and minimum 4, index 6 becomes 2, which is
            // stream vertex 106. A bad index returns before Draw, so no part of the list is drawn.
            triangles[i] = index - MinVertexIndex;
        }
        return Draw(NumVertices);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT Device::GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE Type,
                              IDirect3DSurface9** ppBackBuffer)
{
    if (!ppBackBuffer)
        return D3DERR_INVALIDCALL;
    *ppBackBuffer = nullptr;
    if (iSwapChain != 0 || iBackBuffer != 0 || Type != D3DBACKBUFFER_TYPE_MONO)
        return D3DERR_INVALIDCALL;
    // The caller receives a reference of its own and must release it; the device keeps its own.
    m_backSurface->AddRef();
    *ppBackBuffer = m_backSurface.get();
    return D3D_OK;
}

} // namespace d3d9
