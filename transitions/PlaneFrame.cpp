/*
 * Turns quads into vertices and draws them: AppendQuad expands four corners into six vertices, and
 * DrawPlaneQuads later finds each quad in the buffer by its first vertex. The matrix helpers build
 * the world transforms, narrowing doubles to float only as they enter D3DX.
 */
#include <transitions/PlaneFrame.h>

void AppendQuad(std::vector<PlaneVertex>& vertices, const Quad& corners, float nx, float ny, float nz)
{
    // Corners 0 and 2 are repeated because the triangles are drawn without indices; a second quad
    // therefore starts at vertex 6.
    for (const size_t index : {0, 1, 2, 0, 2, 3}) {
        const QuadCorner& c = corners[index];
        vertices.push_back({c.x, c.y, c.z, nx, ny, nz, c.u, c.v});
    }
}

void DrawPlaneQuads(IDirect3DDevice9& device, IDirect3DVertexBuffer9* buffer, std::initializer_list<PlaneQuad> quads)
{
    if (!buffer)
        return;
    // Stream and vertex format serve the whole batch; only world matrix and texture change per
    // quad.
    device.SetStreamSource(0, buffer, 0, sizeof(PlaneVertex));
    device.SetFVF(kPlaneVertexFvf);
    for (const PlaneQuad& quad : quads) {
        if (!quad.texture)
            continue;
        device.SetTransform(D3DTS_WORLD, &quad.world);
        device.SetTexture(0, quad.texture);
        device.DrawPrimitive(D3DPT_TRIANGLELIST, quad.firstVertex, 2);
    }
}

D3DXMATRIX RotationX(double angle)
{
    D3DXMATRIX matrix;
    D3DXMatrixRotationX(&matrix, static_cast<float>(angle));
    return matrix;
}

D3DXMATRIX RotationY(double angle)
{
    D3DXMATRIX matrix;
    D3DXMatrixRotationY(&matrix, static_cast<float>(angle));
    return matrix;
}

D3DXMATRIX Translation(double x, double y, double z)
{
    D3DXMATRIX matrix;
    D3DXMatrixTranslation(&matrix, static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    return matrix;
}

D3DXMATRIX operator*(const D3DXMATRIX& a, const D3DXMATRIX& b)
{
    D3DXMATRIX product;
    D3DXMatrixMultiply(&product, &a, &b);
    return product;
}
