/*
 * Breaks a string into lines, picks a font size and draws the lines aligned in the object's
 * rectangle. Relayout does the measuring and keeps its result until the text, rectangle size,
 * scale, painter or layout settings differ, so both UpdateLayout and Paint can call it freely.
 * Lines are stored as offsets into the laid-out copy of the text, with widths in canvas units;
 * Paint converts positions and font size to window pixels. The same wrapping routine serves the
 * best-fit trials and the final layout.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/BitCast.h"
#include "engine/core/Math.h"
#include "engine/core/Utf8.h"
#include "engine/render/RecordingPainter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PaintContext.h"

namespace engine {

// Measures in canvas units: with a painter, at the pixel size the text is drawn at, so wrapping
// matches what the window shows; without one, with the fixed proportions.
struct Text::Metrics {
    Painter2D* painter;
    // Window pixels per canvas unit. It is divided by, so it must not be zero; Relayout passes 1
    // for a scale that is not positive.
    float scale;

    float Width(std::string_view s, float size) const {
        if (!painter)
            return RecordingPainter::ApproximateMeasure(s, size).x;
        // At scale 1.5 a size of 20 is measured at 30 pixels, and a result of 90 pixels comes back
        // as 60 units.
        return painter->MeasureText(s, size * scale).x / scale;
    }
    float LineHeight(float size) const {
        if (!painter)
            return RecordingPainter::ApproximateMeasure(" ", size).y;
        return painter->MeasureText(" ", size * scale).y / scale;
    }
    float Ascent(float size) const {
        if (!painter)
            return RecordingPainter::ApproximateAscent(size);
        return painter->Ascent(size * scale) / scale;
    }
};

void Text::Describe(FieldList<Text>& f) {
    DescribeGraphic(f);
    f("text", &Text::text)("fontSize", &Text::fontSize)("alignment", &Text::alignment);
    f("bestFit", &Text::bestFit)("minSize", &Text::minSize)("maxSize", &Text::maxSize);
    f("horizontalOverflow", &Text::horizontalOverflow);
    f("verticalOverflow", &Text::verticalOverflow)("lineSpacing", &Text::lineSpacing);
}

// Room for four lines up front spares short texts from growing these vectors while wrapping.
Text::Text() {
    lines_.reserve(4);
    scratch_.reserve(4);
}

std::string_view Text::line(int i) const {
    if (i < 0 || i >= lineCount())
        return {};
    const Line& l = lines_[static_cast<std::size_t>(i)];
    // Offsets belong to laidText_, since text may have been changed after the last layout.
    return std::string_view(laidText_).substr(l.start, l.length);
}

// Greedy wrap of every paragraph into lines no wider than maxWidth (no limit when maxWidth is
// negative). A Latin word moves whole to the next line; a word longer than a line, and runs of
// wide glyphs, break between glyphs. Returns the widest line.
float Text::WrapInto(const Metrics& m, float size, float maxWidth, std::vector<Line>& out) const {
    out.clear();
    const std::string_view s = text;
    float widest = 0;
    auto emit = [&](std::size_t a, std::size_t b) {
        while (b > a && s[b - 1] == ' ')
            --b;  // trailing spaces take no room
        const float w = m.Width(s.substr(a, b - a), size);
        widest = std::max(widest, w);
        out.push_back({a, b - a, w});
    };
    std::size_t para = 0;
    // The comparison includes s.size(), so an empty text gives one empty line and "a\n" gives two.
    while (para <= s.size()) {
        std::size_t end = s.find('\n', para);
        if (end == std::string_view::npos)
            end = s.size();
        std::size_t paraEnd = end;
        // Drops the carriage return of a CRLF line end, which would otherwise be measured and
        // drawn.
        if (paraEnd > para && s[paraEnd - 1] == '\r')
            --paraEnd;
        std::size_t start = para;
        if (maxWidth < 0) {
            emit(start, paraEnd);
        } else {
            while (true) {
                std::size_t breakAt = std::string_view::npos;  // best break so far
                std::size_t i = start;
                bool prevWide = false;
                bool overflowed = false;
                while (i < paraEnd) {
                    const std::size_t at = i;
                    const std::uint32_t cp = NextCodePoint(s, i);
                    const bool wide = IsWideGlyph(cp);
                    // A line may break on either side of a wide glyph, but not in front of the
                    // line's first glyph, which would leave an empty line.
                    if (at > start && (wide || prevWide))
                        breakAt = at;
                    if (cp == ' ')
                        breakAt = at;
                    prevWide = wide;
                    // Spaces never trigger the overflow, as emit trims them at the end of a line.
                    // Requiring at > start keeps at least one glyph on each line, so even a box
                    // narrower than a glyph makes progress.
                    if (cp != ' ' && m.Width(s.substr(start, i - start), size) > maxWidth &&
                        at > start) {
                        // No usable break was found, so the word is cut before the glyph that
                        // overflowed. A break at start, from a leading space, does not count
                        // because it would not advance.
                        if (breakAt == std::string_view::npos || breakAt <= start)
                            breakAt = at;
                        overflowed = true;
                        break;
                    }
                }
                if (!overflowed) {
                    emit(start, paraEnd);
                    break;
                }
                emit(start, breakAt);
                start = breakAt;
                // Spaces at the break are swallowed: when "ab cd" breaks at index 2, the next line
                // starts at 3 with "cd".
                while (start < paraEnd && s[start] == ' ')
                    ++start;
                if (start >= paraEnd)
                    break;
            }
        }
        if (end == s.size())
            break;
        para = end + 1;
    }
    return widest;
}

void Text::Relayout(Painter2D* painter, float pixelScale) {
    const Rect r = rect();
    // Settings that shape the lines are folded into one number for the comparison below. A new
    // field that affects layout has to be added here, or changing it alone would leave the old
    // lines in place.
    const std::uint64_t settings =
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(fontSize)) << 40) ^
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(minSize)) << 20) ^
        static_cast<std::uint64_t>(static_cast<std::uint32_t>(maxSize)) ^
        (static_cast<std::uint64_t>(bestFit) << 62) ^
        (static_cast<std::uint64_t>(horizontalOverflow) << 61) ^
        (static_cast<std::uint64_t>(verticalOverflow) << 60) ^
        (static_cast<std::uint64_t>(BitCast<std::uint32_t>(lineSpacing)) << 8);
    if (laidText_ == text && laidRect_ == r.size() && laidScale_ == pixelScale &&
        laidPainter_ == painter && laidSettings_ == settings)
        return;
    laidText_ = text;
    laidRect_ = r.size();
    laidScale_ = pixelScale;
    laidPainter_ = painter;
    laidSettings_ = settings;

    const Metrics m{painter, pixelScale > 0 ? pixelScale : 1};
    const float maxWidth = horizontalOverflow == HorizontalWrapMode::Wrap ? r.width : -1;
    // The small tolerance keeps rounding in the measurements from rejecting text that exactly
    // fills the box.
    auto fits = [&](float size, std::vector<Line>& out) {
        const float widest = WrapInto(m, size, maxWidth, out);
        const float height = m.LineHeight(size) * lineSpacing * static_cast<float>(out.size());
        return height <= r.height + 0.01f && widest <= r.width + 0.01f;
    };

    float size = static_cast<float>(std::max(1, fontSize));
    if (bestFit) {
        // Sizes stay at 1 or above and the range is never empty: a minimum of 30 with a maximum of
        // 20 searches just 20.
        int lo = std::max(1, std::min(minSize, maxSize)), hi = std::max(lo, maxSize);
        int best = lo;
        // The largest size that fits; the smallest allowed when none does.
        while (lo <= hi) {
            // The halving search relies on smaller sizes fitting whenever a larger one does. From
            // 10 to 40 it tries 25; if that fits it goes on with 26 to 40, otherwise with 10 to
            // 24.
            const int mid = (lo + hi) / 2;
            if (fits(static_cast<float>(mid), scratch_)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        size = static_cast<float>(best);
    }
    // Trials wrote to scratch_, and the last one tried need not be the best, so the chosen size is
    // wrapped again into lines_.
    widest_ = WrapInto(m, size, maxWidth, lines_);
    resolvedSize_ = size;
    lineHeight_ = m.LineHeight(size) * lineSpacing;
    ascent_ = m.Ascent(size);
    if (verticalOverflow == VerticalWrapMode::Truncate && lineHeight_ > 0) {
        // Lines that do not fit are dropped, keeping at least the first so a tight box still
        // reads.
        const auto fit = static_cast<std::size_t>(std::floor((r.height + 0.01f) / lineHeight_));
        // A height of 50 with lines of 24 keeps two lines; a height of 10 still keeps one.
        if (lines_.size() > std::max<std::size_t>(1, fit))
            lines_.resize(std::max<std::size_t>(1, fit));
    }
}

void Text::UpdateLayout() {
    const Canvas* c = canvas();
    // The length of the matrix's second column is how many pixels one unit of local y covers.
    // Paint derives its scale the same way, so a layout made here can be reused when painter and
    // scale match.
    const float scale = c ? glm::length(Vector3(c->ToScreenMatrix(transform())[1])) : 1;
    Relayout(CanvasSystem::Instance().painter(), scale);
}

void Text::Paint(PaintContext& ctx) {
    if (text.empty())
        return;
    const Color c = PaintColor(ctx.alpha);
    if (c.a <= 0)
        return;
    const float pixelScale = glm::length(Vector3(ctx.toScreen.get()[1]));
    Relayout(&ctx.painter, pixelScale);
    if (lines_.empty())
        return;

    const Rect r = rect();
    const int a = static_cast<int>(alignment);
    // The alignment's number counts columns within rows: 5 gives column 2 and row 1, which is
    // right-aligned and vertically centred.
    const int column = a % 3, row = a / 3;
    const float block = lineHeight_ * static_cast<float>(lines_.size());
    // Local y grows upward, so the block hangs down from top and later lines subtract from it.
    float top = r.yMax();
    if (row == 1)
        top = r.center().y + block * 0.5f;
    if (row == 2)
        top = r.yMin() + block;
    const float px = resolvedSize_ * pixelScale;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        float x = r.xMin();
        if (column == 1)
            x = r.center().x - l.width * 0.5f;
        if (column == 2)
            x = r.xMax() - l.width;
        // Centre the glyphs in the line's box when the spacing adds room.
        const float baseline = top - lineHeight_ * static_cast<float>(i) - ascent_ -
                               (lineHeight_ - lineHeight_ / std::max(lineSpacing, 0.01f)) * 0.5f;
        const Vector4 o = ctx.toScreen.get() * Vector4(x, baseline, 0, 1);
        // The painter takes a window position and a pixel size, so both are converted here.
        ctx.painter.DrawText(std::string_view(laidText_).substr(l.start, l.length), {o.x, o.y}, px,
                             c);
    }
}

ENGINE_REGISTER_COMPONENT(Text)

}  // namespace engine
