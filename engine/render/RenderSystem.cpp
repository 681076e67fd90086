/*
 * Turns the registered scene objects into per-camera draw lists once a frame. RenderFrame moves
 * the particle bursts, then, if a backend is installed, DrawCameras orders the cameras by depth
 * and BuildPass fills a CameraPass for each one to hand over. The lists are members that each pass
 * clears and refills, so passes must be built and drawn one after another. The fallback textures
 * and material are made on first use and then kept.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Texture2D.h"
#include "engine/run/Runtime.h"

namespace engine {

namespace {

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

template <class T>
void RemoveKeepingOrder(std::vector<T*>& list, T* item) {
    // Order matters to the callers: it settles cameras of equal depth and decides which light is
    // used, so the gap is not filled by swapping in the last element.
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end())
        list.erase(it);
}

}  // namespace

RenderSystem::RenderSystem(Runtime& runtime)
    : defaultLightDirection(glm::normalize(Vector3(0.45f, -0.6f, 0.65f))), runtime_(runtime) {
    cameras_.reserve(8);
    sortedCameras_.reserve(8);
    renderers_.reserve(256);
    bursts_.reserve(32);
    opaque_.reserve(256);
    inFront_.reserve(4);
    transparent_.reserve(64);
    particleDraws_.reserve(32);
    blended_.reserve(96);
    billboards_.reserve(4096);
    // First in the render phase: the 3D scene goes down before anything paints over it.
    runtime.AddHook(
        FramePhase::Render, [this] { RenderFrame(); }, -1000);
}

RenderSystem::~RenderSystem() = default;

RenderSystem& RenderSystem::Instance() {
    return Runtime::Current().Get<RenderSystem>();
}

RenderSystem* RenderSystem::Find() {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? rt->Find<RenderSystem>() : nullptr;
}

const Texture2D& RenderSystem::missingTexture() {
    if (!missingTexture_) {
        // Magenta and dark magenta squares: nobody mistakes it for art.
        missingTexture_ = Texture2D::Solid(8, 8, 0xff00ffff);
        // Squares are 4 pixels wide: x = 5, y = 2 gives 1 + 0, odd, so that pixel is dark.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (((x / 4) + (y / 4)) % 2)
                    missingTexture_->SetPixel(x, y, {0.55f, 0, 0.55f, 1});
        missingTexture_->mipmaps = false;
        missingTexture_->filter = TextureFilter::Point;
        missingTexture_->name = missingTexture_->path = "<missing>";
    }
    return *missingTexture_;
}

const Material& RenderSystem::missingMaterial() {
    if (!missingMaterial_) {
        missingMaterial_ = MakeUnique<Material>();
        missingMaterial_->mainTexture = &missingTexture();
        missingMaterial_->lit = false;
        missingMaterial_->name = "<missing>";
    }
    return *missingMaterial_;
}

const Texture2D& RenderSystem::particleTexture() {
    if (!particleTexture_) {
        constexpr int kSize = 32;
        particleTexture_ = Texture2D::Solid(kSize, kSize, 0xffffff00);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Pixel centres map into -1..1, so columns 0 and 31 land at about -0.97 and 0.97
                // and the dot is symmetric.
                const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
                const float d = std::sqrt(dx * dx + dy * dy);
                const float a = Clamp01(1 - d);
                // Smoothstep falloff: half way out a = 0.5 gives alpha 0.5, and from d = 1
                // outwards, corners included, alpha is 0.
                particleTexture_->SetPixel(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
            }
        }
        particleTexture_->name = particleTexture_->path = "<particle>";
    }
    return *particleTexture_;
}

void RenderSystem::Add(Camera* c) {
    AddOnce(cameras_, c);
}
void RenderSystem::Remove(Camera* c) {
    RemoveKeepingOrder(cameras_, c);
}
void RenderSystem::Add(Renderer* r) {
    AddOnce(renderers_, r);
}
void RenderSystem::Remove(Renderer* r) {
    RemoveKeepingOrder(renderers_, r);
}
void RenderSystem::Add(Light* l) {
    AddOnce(lights_, l);
}
void RenderSystem::Remove(Light* l) {
    RemoveKeepingOrder(lights_, l);
}
void RenderSystem::Add(ParticleBurst* p) {
    AddOnce(bursts_, p);
}
void RenderSystem::Remove(ParticleBurst* p) {
    RemoveKeepingOrder(bursts_, p);
}

void RenderSystem::RenderFrame() {
    // Particles move even without a backend, and before drawing, so all cameras see the same moved
    // state.
    const float dt = runtime_.time().deltaTime;
    for (ParticleBurst* p : bursts_)
        p->Simulate(dt);
    // Reset before the backend test, so a headless frame reports 0.
    camerasDrawn_ = 0;
    if (DrawBackend* backend = runtime_.Find<DrawBackend>())
        DrawCameras(*backend);
}

void RenderSystem::DrawCameras(DrawBackend& backend) {
    // Ascending depth, ties in the order the cameras were enabled (an insertion sort: the list
    // is tiny and std::stable_sort may allocate).
    sortedCameras_.assign(cameras_.begin(), cameras_.end());
    for (std::size_t i = 1; i < sortedCameras_.size(); ++i) {
        Camera* c = sortedCameras_[i];
        std::size_t j = i;
        // The strict > leaves ties alone: A at 0, B at -1, C at 0 come out B, A, C.
        while (j > 0 && sortedCameras_[j - 1]->depth > c->depth) {
            sortedCameras_[j] = sortedCameras_[j - 1];
            --j;
        }
        sortedCameras_[j] = c;
    }
    for (Camera* camera : sortedCameras_) {
        CameraPass pass;
        BuildPass(*camera, pass);
        backend.DrawCamera(pass);
        ++camerasDrawn_;
    }
}

void RenderSystem::BuildPass(const Camera& camera, CameraPass& pass) {
    pass.viewport = camera.pixelRect();
    // SolidColor clears colour and depth, Nothing clears neither, and other flags clear depth
    // alone.
    pass.clearColor = camera.clearFlags == CameraClearFlags::SolidColor;
    pass.clearDepth = camera.clearFlags != CameraClearFlags::Nothing;
    pass.background = camera.backgroundColor;
    pass.view = camera.worldToCameraMatrix();
    pass.projection = camera.projectionMatrix();
    const Transform* ct = camera.transform();
    pass.cameraPosition = ct->position();
    const Vector3 forward = ct->forward(), right = ct->right(), up = ct->up();
    // Screen pixels per world unit at distance 1 (perspective) or anywhere (orthographic).
    const float halfHeight =
        camera.orthographic
            ? std::max(camera.orthographicSize, 1e-4f)
            : std::tan(glm::radians(Clamp(camera.fieldOfView, 1e-3f, 179.0f)) * 0.5f);
    // At 600 pixels high and a 60 degree view, 300 / 0.577 is about 520 pixels per unit at
    // distance 1; the clamps above keep the divisor from being zero.
    const float pixelsPerUnit = pass.viewport.height * 0.5f / halfHeight;

    pass.lighting.ambient = ambientLight;
    pass.lighting.direction = defaultLightDirection;
    pass.lighting.color = defaultLightColor;
    // The first registered light replaces the defaults and the loop ends there; when it is
    // removed, the next in line takes over. Intensity scales the colour but not alpha.
    for (const Light* l : lights_) {
        pass.lighting.direction = glm::normalize(l->transform()->forward());
        pass.lighting.color = Color(Vector3(l->color) * l->intensity, 1);
        break;
    }

    opaque_.clear();
    inFront_.clear();
    transparent_.clear();
    particleDraws_.clear();
    blended_.clear();
    billboards_.clear();
    const Material& fallback = missingMaterial();
    for (Renderer* r : renderers_) {
        const auto* mr = dynamic_cast<const MeshRenderer*>(r);
        if (!mr || !mr->mesh() || !camera.DrawsLayer(r->gameObject()->layer))
            continue;
        MeshDraw d;
        const Bounds b = r->bounds();
        d.mesh = mr->mesh();
        d.material = r->sharedMaterial() ? r->sharedMaterial() : &fallback;
        d.model = r->transform()->localToWorldMatrix();
        // Depth runs along the view direction rather than as straight-line distance, and is
        // negative behind the camera.
        d.depth = glm::dot(b.center - pass.cameraPosition, forward);
        if (mr->meshKind == BuiltinMesh::Sphere) {
            // An extent of 0.5 at depth 10 with 520 pixels per unit is a radius of 26 pixels. The
            // floor on depth avoids dividing by zero, and gives spheres at or behind the camera a
            // very large radius.
            const float extent = std::max({b.extents.x, b.extents.y, b.extents.z});
            const float radius = camera.orthographic
                                     ? extent * pixelsPerUnit
                                     : extent * pixelsPerUnit / std::max(d.depth, 1e-3f);
            d.mesh = Mesh::SphereForScreenRadius(radius);
        }
        // Transparency is tested first, so drawInFront has no effect on a transparent mesh. The
        // index is taken before the push, so it names the slot d is about to fill.
        if (d.material->transparent()) {
            blended_.push_back({false, static_cast<std::uint32_t>(transparent_.size()), d.depth});
            transparent_.push_back(d);
        } else if (r->drawInFront) {
            inFront_.push_back(d);
        } else {
            opaque_.push_back(d);
        }
    }
    for (ParticleBurst* p : bursts_) {
        if (!p->isPlaying() || !camera.DrawsLayer(p->gameObject()->layer))
            continue;
        ParticleDraw d;
        d.texture = p->texture ? p->texture : &particleTexture();
        d.additive = p->additive;
        // Counted in vertices, four per quad: after a burst of 16, the next starts at 64.
        d.firstVertex = static_cast<std::uint32_t>(billboards_.size());
        d.quadCount = static_cast<std::uint32_t>(p->particleCount());
        for (const ParticleBurst::Particle& q : p->particles()) {
            const float h = p->SizeAt(q) * 0.5f;
            const Color col = p->ColorAt(q);
            // Offsets along the camera's right and up make the quad face this camera, which is why
            // billboards are rebuilt for each pass.
            const Vector3 rx = right * h, uy = up * h;
            billboards_.push_back({q.position - rx - uy, {0, 0}, col});
            billboards_.push_back({q.position - rx + uy, {0, 1}, col});
            billboards_.push_back({q.position + rx + uy, {1, 1}, col});
            billboards_.push_back({q.position + rx - uy, {1, 0}, col});
        }
        // The whole burst sorts by its object's position; its particles stay in stored order
        // rather than being sorted one by one.
        const float depth = glm::dot(p->transform()->position() - pass.cameraPosition, forward);
        blended_.push_back({true, static_cast<std::uint32_t>(particleDraws_.size()), depth});
        particleDraws_.push_back(d);
    }
    // Near to far cuts overdraw for the opaque list; far to near makes blending come out right.
    std::sort(opaque_.begin(), opaque_.end(),
              [](const MeshDraw& a, const MeshDraw& b) { return a.depth < b.depth; });
    // Only these records are sorted; transparent_ and particleDraws_ must keep their order because
    // index points into them. The tie-breaks give equal depths a fixed order, which std::sort
    // alone does not promise.
    std::sort(blended_.begin(), blended_.end(), [](const BlendedDraw& a, const BlendedDraw& b) {
        if (a.depth != b.depth)
            return a.depth > b.depth;
        if (a.particles != b.particles)
            return !a.particles;  // a burst inside a pane goes after
        return a.index < b.index;
    });
    pass.opaque = opaque_;
    pass.inFront = inFront_;
    pass.transparentMeshes = transparent_;
    pass.particles = particleDraws_;
    pass.blended = blended_;
    pass.billboardVertices = billboards_;
}

}  // namespace engine
