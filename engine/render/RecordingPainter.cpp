/*
 * Turns drawing calls into lists to inspect afterwards: quads and texts are stored in call order,
 * each with the clip rectangle that was on top of the clip stack at that moment. A render hook
 * empties the lists and the stack when the next frame's render phase begins, so a frame can be
 * read until then.
 */
#include "engine/render/RecordingPainter.h"

#include <algorithm>

#include "engine/run/Runtime.h"
#include "engine/core/Utf8.h"

namespace engine {

RecordingPainter::RecordingPainter(Runtime& runtime, Vector2 screenSize)
    : runtime_(runtime), screenSize_(screenSize) {
    quads_.reserve(256);
    texts_.reserve(64);
    clips_.reserve(8);
    // Before every other render hook, so the recording holds exactly one frame.
    hook_ = runtime_.AddHook(
        FramePhase::Render, [this] { Clear(); }, -1000000);
}

RecordingPainter::~RecordingPainter() {
    // The hook captures this, so it has to go before the object does; the runtime must outlive the
    // painter.
    runtime_.RemoveHook(hook_);
}

void RecordingPainter::Clear() {
    quads_.clear();
    texts_.clear();
    clips_.clear();
}

void RecordingPainter::DrawQuad(const Vector2 corners[4], const Vector2 uvs[4], const Color& color,
                                const Texture2D* texture) {
    Quad q{};
    std::copy(corners, corners + 4, q.corners);
    std::copy(uvs, uvs + 4, q.uvs);
    q.color = color;
    q.texture = texture;
    q.clipped = !clips_.empty();
    if (q.clipped)
        q.clip = clips_.back();
    quads_.push_back(q);
}

void RecordingPainter::DrawText(std::string_view utf8, const Vector2& origin, float pixelSize,
                                const Color& color) {
    Text t{std::string(utf8), origin, pixelSize, color, {}, !clips_.empty()};
    if (t.clipped)
        t.clip = clips_.back();
    texts_.push_back(std::move(t));
}

Vector2 RecordingPainter::ApproximateMeasure(std::string_view utf8, float pixelSize) {
    float em = 0;
    // NextCodePoint moves i forward, hence no increment here. Two Latin letters at 20 pixels give
    // 1.1 em, so 22 wide and 24 high.
    for (std::size_t i = 0; i < utf8.size();)
        em += IsWideGlyph(NextCodePoint(utf8, i)) ? 1.0f : 0.55f;
    return {em * pixelSize, 1.2f * pixelSize};
}

Vector2 RecordingPainter::MeasureText(std::string_view utf8, float pixelSize) {
    return ApproximateMeasure(utf8, pixelSize);
}

float RecordingPainter::Ascent(float pixelSize) {
    return ApproximateAscent(pixelSize);
}

void RecordingPainter::PushClip(const Rect& r) {
    Rect c = r;
    if (!clips_.empty()) {
        const Rect& o = clips_.back();
        // Nested clips only shrink: x 0..100 with 80..150 inside leaves 80..100. Rectangles that
        // don't meet get size zero, not a negative one.
        const float x0 = std::max(o.xMin(), r.xMin()), y0 = std::max(o.yMin(), r.yMin());
        const float x1 = std::min(o.xMax(), r.xMax()), y1 = std::min(o.yMax(), r.yMax());
        c = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clips_.push_back(c);
}

void RecordingPainter::PopClip() {
    if (!clips_.empty())
        clips_.pop_back();
}

const RecordingPainter::Text* RecordingPainter::FindText(std::string_view s) const {
    // The pointer returned is into texts_, so the next DrawText or Clear can invalidate it.
    for (const Text& t : texts_)
        if (t.text == s)
            return &t;
    return nullptr;
}

}  // namespace engine
