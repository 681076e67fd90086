#pragma once

#include <string>
#include <vector>

#include "engine/assets/EnumNames.h"
#include "engine/render/Painter2D.h"
#include "engine/ui/Graphic.h"

namespace engine {

template <>
struct EnumNames<TextAnchor> {
    static constexpr std::pair<TextAnchor, const char*> kNames[] = {
        {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
        {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
        {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
        {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
        {TextAnchor::LowerRight, "LowerRight"}};
};

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

template <>
struct EnumNames<HorizontalWrapMode> {
    static constexpr std::pair<HorizontalWrapMode, const char*> kNames[] = {
        {HorizontalWrapMode::Wrap, "Wrap"}, {HorizontalWrapMode::Overflow, "Overflow"}};
};
template <>
struct EnumNames<VerticalWrapMode> {
    static constexpr std::pair<VerticalWrapMode, const char*> kNames[] = {
        {VerticalWrapMode::Truncate, "Truncate"}, {VerticalWrapMode::Overflow, "Overflow"}};
};

// A UTF-8 label inside the object's rectangle: explicit line breaks, word wrap (Latin words
// stay whole, wide glyphs break anywhere), alignment, and best fit, which picks the largest size
// from minSize to maxSize at which the text fits. Sizes are in canvas units; the painter measures.
// The label follows its transform's position and scale; glyphs are not rotated.
class Text : public ComponentOf<Text, Graphic> {
public:
    std::string text;
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;

    static void Describe(FieldList<Text>& f);

    Text();

    void SetText(std::string_view s) {
        if (text != s)
            text.assign(s);  // keeps its room: counts and scores change all through play
    }

    // The size chosen by the last layout (fontSize, or the best fit), the lines it made, and the
    // widest line, in canvas units.
    float resolvedFontSize() const { return resolvedSize_; }
    int lineCount() const { return static_cast<int>(lines_.size()); }
    std::string_view line(int i) const;
    float preferredWidth() const { return widest_; }

    // Lays the text out now (painting does it too), measuring with the installed painter.
    void UpdateLayout();

    void Paint(PaintContext& ctx) override;

private:
    struct Line {
        std::size_t start, length;
        float width;
    };
    struct Metrics;
    void Relayout(Painter2D* painter, float pixelScale);
    float WrapInto(const Metrics& m, float size, float maxWidth, std::vector<Line>& out) const;

    Transient<std::vector<Line>> lines_;
    Transient<std::vector<Line>> scratch_;
    Transient<float> resolvedSize_ = 0;
    Transient<float> lineHeight_ = 0;
    Transient<float> ascent_ = 0;
    Transient<float> widest_ = 0;
    // What the cached layout was made from.
    Transient<std::string> laidText_;
    Transient<Vector2> laidRect_{-1, -1};
    Transient<float> laidScale_ = 0;
    Transient<const Painter2D*> laidPainter_ = nullptr;
    Transient<std::uint64_t> laidSettings_ = 0;
};

}  // namespace engine
