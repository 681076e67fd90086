#include "engine/render/Mesh.h"

#include <cmath>
#include <numbers>

#include "engine/core/Math.h"

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Adds a triangle wound counter-clockwise as seen from outside in the left-handed frame: there
// the plain cross product of the two edges points into the surface, so a triangle whose cross
// product agrees with its outward normal is flipped.
void AddTriangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vector3& pa = m.vertices[a].position;
    const Vector3 outward = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
    const Vector3 n = glm::cross(m.vertices[b].position - pa, m.vertices[c].position - pa);
    if (glm::dot(n, outward) > 0)
        std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

std::uint32_t AddVertex(Mesh& m, const Vector3& p, const Vector3& n, const Vector2& uv) {
    m.vertices.push_back({p, n, uv});
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

// A face of four corners given counter-clockwise from the lower-left as seen from outside.
void AddFace(Mesh& m, const Vector3& ll, const Vector3& ul, const Vector3& ur, const Vector3& lr,
             const Vector3& normal) {
    const std::uint32_t a = AddVertex(m, ll, normal, {0, 0});
    const std::uint32_t b = AddVertex(m, ul, normal, {0, 1});
    const std::uint32_t c = AddVertex(m, ur, normal, {1, 1});
    const std::uint32_t d = AddVertex(m, lr, normal, {1, 0});
    AddTriangle(m, a, b, c);
    AddTriangle(m, a, c, d);
}

// Latitude rings from the north pole (+y) down, longitude columns from the back round to the
// back again, so the texture is equirectangular: u = 0.5 is the meridian facing the camera (-z),
// u grows towards +x (the right, seen from the camera), v = 1 at the north pole. The seam column
// is doubled so u can run from 0 to 1; pole vertices take the middle of their column's u so the
// picture does not twist there.
Mesh MakeSphere(std::uint32_t segments, std::uint32_t rings) {
    Mesh m;
    for (std::uint32_t r = 0; r <= rings; ++r) {
        const float lat = kPi * 0.5f - kPi * static_cast<float>(r) / static_cast<float>(rings);
        const float y = std::sin(lat), ring = std::cos(lat);
        const bool pole = r == 0 || r == rings;
        for (std::uint32_t s = 0; s <= segments; ++s) {
            const float u =
                (static_cast<float>(s) + (pole ? 0.5f : 0.0f)) / static_cast<float>(segments);
            const float lon =
                (static_cast<float>(s) / static_cast<float>(segments) - 0.5f) * 2 * kPi;
            const Vector3 n = pole ? Vector3(0, y > 0 ? 1 : -1, 0)
                                   : Vector3(ring * std::sin(lon), y, -ring * std::cos(lon));
            AddVertex(m, n * 0.5f, n, {u, 1 - static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    const std::uint32_t row = segments + 1;
    for (std::uint32_t r = 0; r < rings; ++r) {
        for (std::uint32_t s = 0; s < segments; ++s) {
            const std::uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            if (r != 0)
                AddTriangle(m, a, d, b);
            if (r != rings - 1)
                AddTriangle(m, a, c, d);
        }
    }
    m.bounds = Bounds(Vector3(0), Vector3(1));
    m.round = true;
    return m;
}

Mesh MakeQuad() {
    Mesh m;
    AddFace(m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, dir::back);
    m.RecalculateBounds();
    m.flat = true;
    return m;
}

Mesh MakeCube() {
    Mesh m;
    const float h = 0.5f;
    AddFace(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, dir::back);  // front
    AddFace(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, dir::forward);   // back
    AddFace(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, dir::left);  // left
    AddFace(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, dir::right);     // right
    AddFace(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, dir::up);        // top
    AddFace(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, dir::down);  // bottom
    m.RecalculateBounds();
    m.flat = true;
    return m;
}

// A round side from y0 to y1 with radii r0 and r1, plus flat caps where a radius is not zero.
Mesh MakeLathe(float y0, float y1, float r0, float r1) {
    constexpr int kSegments = 48;
    Mesh m;
    const float slope = (r0 - r1) / (y1 - y0);  // outward normal tilts up as the radius shrinks
    for (int s = 0; s <= kSegments; ++s) {
        const float phi = 2 * kPi * static_cast<float>(s) / kSegments;
        const float c = std::cos(phi), sn = std::sin(phi);
        const Vector3 n = glm::normalize(Vector3(c, slope, sn));
        const float u = static_cast<float>(s) / kSegments;
        AddVertex(m, {r0 * c, y0, r0 * sn}, n, {u, 0});
        AddVertex(m, {r1 * c, y1, r1 * sn}, n, {u, 1});
    }
    for (std::uint32_t s = 0; s < kSegments; ++s) {
        const std::uint32_t a = 2 * s, b = a + 1, c = a + 2, d = a + 3;
        if (r1 > 0)
            AddTriangle(m, a, b, d);
        if (r0 > 0)
            AddTriangle(m, a, d, c);
    }
    auto cap = [&](float y, float r, const Vector3& normal) {
        if (r <= 0)
            return;
        const std::uint32_t centre = AddVertex(m, {0, y, 0}, normal, {0.5f, 0.5f});
        const std::uint32_t first = static_cast<std::uint32_t>(m.vertices.size());
        for (int s = 0; s <= kSegments; ++s) {
            const float phi = 2 * kPi * static_cast<float>(s) / kSegments;
            const float c = std::cos(phi), sn = std::sin(phi);
            AddVertex(m, {r * c, y, r * sn}, normal, {0.5f + c * 0.5f, 0.5f + sn * 0.5f});
        }
        for (std::uint32_t s = 0; s < kSegments; ++s)
            AddTriangle(m, centre, first + s, first + s + 1);
    };
    cap(y0, r0, dir::down);
    cap(y1, r1, dir::up);
    m.RecalculateBounds();
    return m;
}

}  // namespace

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = Bounds();
        return;
    }
    Vector3 lo = vertices[0].position, hi = lo;
    for (const MeshVertex& v : vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    bounds.SetMinMax(lo, hi);
}

const Mesh* Mesh::SphereForScreenRadius(float pixels) {
    // Each level keeps the outline within half a pixel of a true circle up to its radius; the
    // shading is per pixel, so fewer triangles change nothing else. Vertex work is what a
    // software rasteriser spends most on with a crowded tray.
    static const Mesh levels[] = {MakeSphere(16, 8),  MakeSphere(24, 12), MakeSphere(32, 16),
                                  MakeSphere(48, 24), MakeSphere(64, 32), MakeSphere(96, 48)};
    if (pixels < 26)
        return &levels[0];
    if (pixels < 58)
        return &levels[1];
    if (pixels < 104)
        return &levels[2];
    if (pixels < 233)
        return &levels[3];
    if (pixels < 416)
        return &levels[4];
    return &levels[5];
}

Bounds Mesh::WorldBounds(const Matrix4& model) const {
    if (!round)
        return bounds.Transformed(model);
    // An ellipsoid's box: along each world axis, the length of the matrix row scaled by the
    // radii.
    Bounds out;
    out.center = Vector3(model * Vector4(bounds.center, 1));
    const glm::mat3 a(model);
    for (int i = 0; i < 3; ++i) {
        const Vector3 row(a[0][i] * bounds.extents.x, a[1][i] * bounds.extents.y,
                          a[2][i] * bounds.extents.z);
        out.extents[i] = glm::length(row);
    }
    return out;
}

const Mesh* Mesh::Builtin(BuiltinMesh kind) {
    // Function statics: made on first use, immutable afterwards, shared by every runtime.
    switch (kind) {
        case BuiltinMesh::Sphere:
            return SphereForScreenRadius(1e9f);
        case BuiltinMesh::Quad: {
            static const Mesh mesh = MakeQuad();
            return &mesh;
        }
        case BuiltinMesh::Cube: {
            static const Mesh mesh = MakeCube();
            return &mesh;
        }
        case BuiltinMesh::Cylinder: {
            static const Mesh mesh = MakeLathe(-1, 1, 0.5f, 0.5f);
            return &mesh;
        }
        case BuiltinMesh::Cone: {
            static const Mesh mesh = MakeLathe(-0.5f, 0.5f, 0.5f, 0);
            return &mesh;
        }
        case BuiltinMesh::None:
            break;
    }
    return nullptr;
}

}  // namespace engine
