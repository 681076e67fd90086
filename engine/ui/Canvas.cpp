/*
 * Fits interface trees to the window, paints them and finds what lies under a point. Each frame
 * CanvasSystem lays out its canvases in the render phase and then paints them in sorting order.
 * Layout sets the scale, places the canvas object in the world and stores the matrices between
 * world and window. Painting, bounds and raycasts all read those matrices, so they answer as of
 * the last layout. The recursive traversals live in Canvas::Walk and carry inherited group state
 * down as arguments.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter2D.h"
#include "engine/render/Screen.h"
#include "engine/run/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PaintContext.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

Vector2 ToScreen(const Matrix4& m, float x, float y) {
    const Vector4 p = m * Vector4(x, y, 0, 1);
    return {p.x, p.y};
}

// The window-aligned box around a rectangle drawn through a matrix.
Rect ScreenBounds(const Matrix4& m, const Rect& r) {
    // All four corners are needed, since under rotation any of them can be the outermost: a 100 x
    // 100 square turned by 45 degrees needs a box about 141 wide.
    const Vector2 c[4] = {ToScreen(m, r.xMin(), r.yMin()), ToScreen(m, r.xMin(), r.yMax()),
                          ToScreen(m, r.xMax(), r.yMax()), ToScreen(m, r.xMax(), r.yMin())};
    Vector2 lo = c[0], hi = c[0];
    for (const Vector2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// A missing component counts as disabled, so callers can pass a GetComponent result straight in.
bool Enabled(const Component* c) {
    return c && c->enabled();
}

}  // namespace

void Canvas::Describe(FieldList<Canvas>& f) {
    f("renderMode", &Canvas::renderMode)("referenceResolution", &Canvas::referenceResolution);
    f("screenMatchMode", &Canvas::screenMatchMode);
    f("matchWidthOrHeight", &Canvas::matchWidthOrHeight)("planeDistance", &Canvas::planeDistance);
    f("sortingOrder", &Canvas::sortingOrder);
}

void Canvas::OnEnable() {
    CanvasSystem::Instance().Add(this);
}
void Canvas::OnDisable() {
    // The system holds plain pointers, so a canvas has to leave the list before it goes away.
    CanvasSystem::Instance().Remove(this);
}

void Canvas::ForceUpdateCanvases() {
    CanvasSystem::Instance().LayoutAll();
}

void Canvas::Layout() {
    screenSize_ = CanvasSystem::Instance().ScreenSize();
    // Sizes are raised to at least 1, so that an empty window or reference gives neither a
    // division by zero nor the logarithm of zero.
    const Vector2 screen = glm::max(screenSize_, Vector2(1));
    const Vector2 ref = glm::max(referenceResolution, Vector2(1));
    if (screenMatchMode == ScreenMatchMode::Expand) {
        // With a 1080 x 1920 reference in a 1920 x 1080 window the scales are 1.78 and 0.5625; the
        // smaller wins, and the canvas becomes about 3413 x 1920 units.
        scaleFactor_ = std::min(screen.x / ref.x, screen.y / ref.y);
    } else {
        // Blend the two scales in log space, so that a half-way match treats doubling the width
        // and halving the height alike.
        const float match = Clamp01(matchWidthOrHeight);
        // For scales of 2 and 0.5 the logarithms are 1 and -1; half-way between them is 0, which
        // gives a scale of 1, where a plain average would give 1.25.
        const float logW = std::log2(screen.x / ref.x);
        const float logH = std::log2(screen.y / ref.y);
        scaleFactor_ = std::exp2(Lerp(logW, logH, match));
    }

    // The window measured in canvas units: 540 x 1200 pixels at scale 0.5 make 1080 x 2400 units,
    // so the rectangle starts at (-540, -1200).
    const Vector2 size = screen / scaleFactor_;
    rect_ = Rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};

    Transform* t = transform();
    Vector3 position{screen.x * 0.5f, screen.y * 0.5f, 0};
    Quaternion rotation = QuaternionIdentity();
    float unit = scaleFactor_;  // world units per canvas unit
    if (const Camera* cam = worldCamera();
        cam && renderMode == CanvasRenderMode::ScreenSpaceCamera) {
        const Transform* ct = cam->transform();
        const float viewHeight =
            cam->orthographic ? 2 * cam->orthographicSize
                              : 2 * planeDistance * std::tan(glm::radians(cam->fieldOfView) * 0.5f);
        position = ct->position() + ct->forward() * planeDistance;
        rotation = ct->rotation();
        // World units per pixel times pixels per canvas unit. With an orthographic size of 5 the
        // view is 10 units high, and the canvas height scaled by this comes to 10 as well.
        unit = viewHeight / screen.y * scaleFactor_;
    }
    if (t->localPosition() != position)
        t->SetLocalPosition(position);
    if (t->localRotation() != rotation)
        t->SetLocalRotation(rotation);
    if (t->localScale() != Vector3(unit))
        t->SetLocalScale(Vector3(unit));
    // The canvas's own rectangle follows from the window, and LayoutTree below starts at the
    // children, so its RectTransform is filled in here.
    if (auto* rt = gameObject()->GetComponent<RectTransform>()) {
        rt->rect_ = rect_;
        rt->written_ = Vector2(position.x, position.y);
        rt->laidParent_ = t->parent();
        rt->laidOut_ = true;
    }

    // Puts the canvas origin at the window centre: at scale 0.5 in a 540-wide window, x = -540
    // maps to -270 + 270 = 0, the left edge.
    const Matrix4 canvasToScreen =
        glm::scale(glm::translate(Matrix4(1.0f), Vector3(screen * 0.5f, 0)),
                   Vector3(scaleFactor_, scaleFactor_, scaleFactor_));
    // Going back from world to canvas units cancels the placement above, so window positions come
    // out the same with or without a camera. The transform must already be written, or the inverse
    // would belong to the previous placement.
    screenFromWorld_ = canvasToScreen * glm::inverse(t->localToWorldMatrix());
    worldFromScreen_ = glm::inverse(screenFromWorld_.get());

    for (Transform* child : t->children())
        RectTransform::LayoutTree(child, rect_);
}

// Unlike DrawnRectOf, this checks neither activity nor alpha. The output is left alone when it
// returns false.
bool Canvas::ScreenRectOf(const GameObject* go, Rect& out) {
    if (!go)
        return false;
    const Canvas* canvas = go->GetComponentInParent<Canvas>();
    if (!canvas)
        return false;
    out = ScreenBounds(canvas->ToScreenMatrix(go->transform()),
                       RectTransform::RectOf(go->transform()));
    return true;
}

void Canvas::SetWorldCamera(const Camera* camera) {
    camera_ = camera;
    // The watch lets worldCamera() return null once the camera is gone, and the next layout then
    // places the canvas as an overlay.
    cameraAlive_ = camera ? camera->lifetime().watch() : Lifetime::Watch{};
}

const Camera* Canvas::worldCamera() const {
    return cameraAlive_.alive() ? camera_ : nullptr;
}

Matrix4 Canvas::ToScreenMatrix(const Transform* t) const {
    return screenFromWorld_.get() * t->localToWorldMatrix();
}

Vector2 Canvas::WorldToScreenPoint(const Vector3& world) const {
    const Vector4 p = screenFromWorld_.get() * Vector4(world, 1);
    return {p.x, p.y};
}

Vector3 Canvas::ScreenToWorldPoint(const Vector2& screen) const {
    // Depth 0 in window space is the canvas plane, so the result lies on it.
    return Vector3(worldFromScreen_.get() * Vector4(screen, 0, 1));
}

struct Canvas::Walk {
    const Canvas& canvas;

    // Draws an object's own graphics before its children, so children cover their parent and later
    // siblings cover earlier ones. An inactive object hides its whole subtree.
    void PaintTree(Painter2D& painter, Transform* t, float alpha) const {
        GameObject* go = t->gameObject();
        if (!go->activeSelf())
            return;
        // Nested groups of 0.5 and 0.5 give 0.25; if the inner one ignores its parents, it gives
        // 0.5. Alpha is passed by value, so siblings are unaffected.
        if (auto* g = go->GetComponent<CanvasGroup>(); Enabled(g))
            alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
        const Matrix4 m = canvas.ToScreenMatrix(t);
        for (auto& c : go->components()) {
            auto* graphic = dynamic_cast<Graphic*>(c.get());
            if (!graphic || !graphic->enabled())
                continue;
            PaintContext ctx{painter, m, alpha, canvas.scaleFactor_};
            graphic->Paint(ctx);
        }
        // The clip is pushed after the object's own graphics, so it cuts only the children. Each
        // push needs its pop, or the clip would leak onto later siblings.
        const bool clips = Enabled(go->GetComponent<RectMask>());
        if (clips)
            painter.PushClip(ScreenBounds(m, RectTransform::RectOf(t)));
        for (Transform* child : t->children())
            PaintTree(painter, child, alpha);
        if (clips)
            painter.PopClip();
    }

    // What PaintTree draws, as the box around the rectangles of the graphics it paints.
    void DrawnBounds(const Transform* t, float alpha, bool& any, Vector2& lo, Vector2& hi) const {
        const GameObject* go = t->gameObject();
        if (!go->activeSelf())
            return;
        if (auto* g = go->GetComponent<CanvasGroup>(); Enabled(g))
            alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
        if (alpha <= 0)
            return;
        for (const auto& c : go->components()) {
            const auto* graphic = dynamic_cast<const Graphic*>(c.get());
            if (!graphic || !graphic->enabled() || graphic->color.a <= 0)
                continue;
            const Rect r = ScreenBounds(canvas.ToScreenMatrix(t), RectTransform::RectOf(t));
            // The first graphic sets the box outright; merging it with the initial zeros would
            // stretch the box to the window's corner.
            lo = any ? glm::min(lo, Vector2(r.xMin(), r.yMin())) : Vector2(r.xMin(), r.yMin());
            hi = any ? glm::max(hi, Vector2(r.xMax(), r.yMax())) : Vector2(r.xMax(), r.yMax());
            any = true;
        }
        for (const Transform* child : t->children())
            DrawnBounds(child, alpha, any, lo, hi);
    }

    // Children before the object itself and last sibling first: the reverse of drawing order,
    // so the results come out topmost first.
    void RaycastTree(Transform* t, const Vector2& point, bool blocks,
                     std::vector<RaycastResult>& out) const {
        GameObject* go = t->gameObject();
        if (!go->activeSelf())
            return;
        // A group that turns blocking off does so for everything below, until a group that ignores
        // its parents and blocks by itself turns it on again.
        if (auto* g = go->GetComponent<CanvasGroup>(); Enabled(g))
            blocks = (blocks || g->ignoreParentGroups) && g->blocksRaycasts;
        const Matrix4 m = canvas.ToScreenMatrix(t);
        // A point outside the mask's box rules out the object along with its subtree.
        if (Enabled(go->GetComponent<RectMask>()) &&
            !ScreenBounds(m, RectTransform::RectOf(t)).Contains(point))
            return;
        const auto& kids = t->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            RaycastTree(*it, point, blocks, out);
        // Tested after the children, because a group further down may have turned blocking back on
        // for itself.
        if (!blocks)
            return;
        // The inverse is worked out at most once per object, and only when it has a graphic to
        // test.
        bool inverted = false;
        Matrix4 inv;
        const auto& comps = go->components();
        for (auto it = comps.rbegin(); it != comps.rend(); ++it) {
            auto* graphic = dynamic_cast<Graphic*>(it->get());
            if (!graphic || !graphic->enabled() || !graphic->raycastTarget)
                continue;
            if (!inverted) {
                inv = glm::inverse(m);
                inverted = true;
            }
            // Taking the point into the object's own space lets HitTest ignore the object's
            // position, scale and turn in the window.
            const Vector4 local = inv * Vector4(point, 0, 1);
            if (graphic->HitTest({local.x, local.y}))
                out.push_back({go, graphic, point});
        }
    }
};

bool Canvas::DrawnRectOf(const GameObject* go, Rect& out) {
    const Canvas* canvas = go ? go->GetComponentInParent<Canvas>() : nullptr;
    if (!canvas || !go->activeInHierarchy())
        return false;
    // The alpha the object inherits from the groups above it.
    float alpha = 1;
    // Starts at the parent because DrawnBounds applies the object's own group. A group that
    // ignores its parents still counts itself, hence the multiplication before the break.
    for (const Transform* t = go->transform()->parent(); t; t = t->parent()) {
        if (auto* g = t->gameObject()->GetComponent<CanvasGroup>(); Enabled(g)) {
            alpha *= g->alpha;
            if (g->ignoreParentGroups)
                break;
        }
    }
    bool any = false;
    Vector2 lo(0), hi(0);
    Walk{*canvas}.DrawnBounds(go->transform(), alpha, any, lo, hi);
    if (any)
        out = Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return any;
}

void Canvas::Paint(Painter2D& painter) {
    Walk{*this}.PaintTree(painter, transform(), 1);
}

// Results are added to what the vector already holds, and blocking starts out on, so a tree
// without groups can be hit.
void Canvas::Raycast(const Vector2& screenPoint, std::vector<RaycastResult>& out) {
    Walk{*this}.RaycastTree(transform(), screenPoint, true, out);
}

ENGINE_REGISTER_COMPONENT(Canvas)

CanvasSystem::CanvasSystem(Runtime& runtime) : runtime_(runtime) {
    canvases_.reserve(8);
    // The hook captures this object, so it must not run after the system is gone.
    runtime.AddHook(FramePhase::Render, [this] { PaintAll(); });
}

CanvasSystem& CanvasSystem::Instance() {
    return Runtime::Current().Get<CanvasSystem>();
}

// A canvas already listed is not added twice. upper_bound places a new one after its equals: a
// canvas of order 0 joining orders 0, 0, 5 becomes the third. The order is read at insertion, so a
// later change to sortingOrder moves the canvas only when it is disabled and enabled again.
void CanvasSystem::Add(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) != canvases_.end())
        return;
    auto pos = std::upper_bound(
        canvases_.begin(), canvases_.end(), canvas,
        [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    canvases_.insert(pos, canvas);
}

void CanvasSystem::Remove(Canvas* canvas) {
    std::erase(canvases_, canvas);
}

Painter2D* CanvasSystem::painter() const {
    return runtime_.Find<Painter2D>();
}

Vector2 CanvasSystem::ScreenSize() const {
    if (Painter2D* p = painter())
        return p->ScreenSize();
    return Screen::Instance().size();
}

void CanvasSystem::LayoutAll() {
    for (Canvas* c : canvases_)
        c->Layout();
}

void CanvasSystem::PaintAll() {
    // Layout comes before the painter check, so hit tests and bounds stay current even when there
    // is nothing to paint with.
    LayoutAll();
    Painter2D* p = painter();
    if (!p)
        return;
    for (Canvas* c : canvases_)
        c->Paint(*p);
}

}  // namespace engine
