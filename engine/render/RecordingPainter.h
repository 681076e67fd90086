#pragma once

#include <string>
#include <vector>

#include "engine/render/Painter2D.h"

namespace engine {

class Runtime;

// A painter without a window: it records what the canvas drew in the last frame (quads and
// texts with their clip rectangles) and measures text with fixed proportions: 0.55 em per Latin
// glyph, 1 em per wide (CJK) glyph, lines of 1.2 em, ascent 0.8 em. Headless runs and tests
// install it as the runtime's Painter2D.
class RecordingPainter : public Painter2D {
public:
    struct Quad {
        Vector2 corners[4];
        Vector2 uvs[4];
        Color color;
        const Texture2D* texture;
        Rect clip;
        bool clipped;
    };
    struct Text {
        std::string text;
        Vector2 origin;
        float pixelSize;
        Color color;
        Rect clip;
        bool clipped;
    };

    // Starts a fresh recording at the beginning of every frame's render phase of the runtime.
    RecordingPainter(Runtime& runtime, Vector2 screenSize);
    ~RecordingPainter() override;

    void DrawQuad(const Vector2 corners[4], const Vector2 uvs[4], const Color& color,
                  const Texture2D* texture) override;
    void DrawText(std::string_view utf8, const Vector2& origin, float pixelSize,
                  const Color& color) override;
    Vector2 MeasureText(std::string_view utf8, float pixelSize) override;
    float Ascent(float pixelSize) override;
    void PushClip(const Rect& windowRect) override;
    void PopClip() override;
    Vector2 ScreenSize() const override { return screenSize_; }

    void SetScreenSize(Vector2 size) { screenSize_ = size; }
    void Clear();

    const std::vector<Quad>& quads() const { return quads_; }
    const std::vector<Text>& texts() const { return texts_; }
    // The first recorded text equal to s, or nullptr.
    const Text* FindText(std::string_view s) const;

    // The fixed text metrics, also used to lay text out when no painter is installed.
    static Vector2 ApproximateMeasure(std::string_view utf8, float pixelSize);
    static float ApproximateAscent(float pixelSize) { return 0.8f * pixelSize; }

private:
    Runtime& runtime_;
    std::uint64_t hook_ = 0;
    Vector2 screenSize_;
    std::vector<Quad> quads_;
    std::vector<Text> texts_;
    std::vector<Rect> clips_;
};

}  // namespace engine
