/*
 * Paints the local network's test video and banner from simple quads and text. Both entry points
 * take finished rectangles from AdOverlayLayout and the current state from LocalAdNetwork, and
 * keep nothing between calls, so each call draws the whole overlay anew. Painting runs back to
 * front: backgrounds first, then boxes, then the text and crosses on them. The helpers above them
 * handle quads, text placement and translated wording.
 */
#include "services/adsdk/AdOverlayView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Painter2D.h"
#include "engine/ui/Localization.h"
#include "services/adsdk/ExpressAd.h"

namespace services {

namespace {

using engine::Color;
using engine::Rect;
using engine::Vector2;

// Corners run bottom-left, top-left, top-right, bottom-right, with v going from 1 at the bottom to
// 0 at the top. The two arrays must stay in the same order; Cross relies on the same pairing.
void Fill(engine::Painter2D& p, const Rect& r, const Color& c) {
    const Vector2 corners[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    const Vector2 uvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    p.DrawQuad(corners, uvs, c, nullptr);
}

// The four bars lie inside r, so a frame never reaches past the box it outlines.
void Frame(engine::Painter2D& p, const Rect& r, float width, const Color& c) {
    Fill(p, {r.x, r.y, r.width, width}, c);
    Fill(p, {r.x, r.yMax() - width, r.width, width}, c);
    Fill(p, {r.x, r.y, width, r.height}, c);
    Fill(p, {r.xMax() - width, r.y, width, r.height}, c);
}

// Text centred in a rectangle (or starting at its left edge).
void Text(engine::Painter2D& p, const std::string& text, const Rect& r, float size, const Color& c,
          bool centred = true) {
    const Vector2 extent = p.MeasureText(text, size);
    const float ascent = p.Ascent(size);
    const float descent = std::max(extent.y - ascent, 0.0f);
    const float x = centred ? r.center().x - extent.x * 0.5f : r.x;
    // Centres the span from descent to ascent, not the baseline itself. With ascent 30, descent 10
    // and a centre at y 100, the baseline lands at 90 and the text covers 80 to 120.
    const float baseline = r.center().y - (ascent - descent) * 0.5f;
    p.DrawText(text, {x, baseline}, size, c);
}

// The close cross: two bars drawn as rotated quads.
void Cross(engine::Painter2D& p, const Rect& r, float thickness, const Color& c) {
    const Vector2 centre = r.center();
    const float half = std::min(r.width, r.height) * 0.28f;
    const float t = thickness * 0.5f;
    const Vector2 uvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    for (int k = 0; k < 2; ++k) {
        const Vector2 along = k == 0 ? Vector2(1, 1) : Vector2(1, -1);
        // The factor of root two undoes the normalising, so a is (half, half) on the first pass
        // and (half, -half) on the second. A 110 pixel square gives half = 30.8, and each bar's
        // centre line ends 30.8 pixels from the middle on both axes. The vector n is perpendicular
        // to it, half the thickness long.
        const Vector2 a = glm::normalize(along) * half * std::sqrt(2.0f);
        const Vector2 n = glm::normalize(Vector2(-along.y, along.x)) * t;
        const Vector2 corners[4] = {centre - a - n, centre - a + n, centre + a + n, centre + a - n};
        p.DrawQuad(corners, uvs, c, nullptr);
    }
}

std::string SecondsLeft(double seconds) {
    // Rounds up, so 4.2 shows as 5 and 0 appears only when the time is up. The tiny subtraction
    // keeps a rounding error such as 5.0000000001 from showing as 6, and negative time counts as
    // 0.
    return std::to_string(static_cast<int>(std::ceil(std::max(seconds, 0.0) - 1e-9)));
}

// The overlay's words in the interface's language, from the game's term table; the English ones
// where the table has no such term.
std::string Say(std::string_view key, std::string_view english) {
    engine::Localization& terms = engine::Localization::Instance();
    return std::string(terms.HasTerm(key) ? terms.TranslationView(key) : english);
}

// A term with "{Seconds}" in it, filled in.
std::string SayWithSeconds(std::string_view key, std::string_view english, double seconds) {
    std::string text = Say(key, english);
    constexpr std::string_view kSeconds = "{Seconds}";
    // Only the first placeholder is filled; a translation without one is shown unchanged.
    if (const std::size_t at = text.find(kSeconds); at != std::string::npos)
        text.replace(at, kSeconds.size(), SecondsLeft(seconds));
    return text;
}

}  // namespace

void AdOverlayView::DrawVideo(engine::Painter2D& p, const AdOverlayLayout& l,
                              const LocalAdNetwork::Video& v) {
    const float u = l.unit;
    const bool reward = v.format == AdFormat::Reward;
    Fill(p, l.screen, {0.02f, 0.02f, 0.03f, 1});

    // The "video": colour bars with a sweep that crosses the picture once a second.
    const Rect& pic = l.videoPicture;
    static const Color kBars[] = {{0.75f, 0.75f, 0.75f, 1}, {0.75f, 0.75f, 0.1f, 1},
                                  {0.1f, 0.75f, 0.75f, 1},  {0.1f, 0.7f, 0.15f, 1},
                                  {0.75f, 0.15f, 0.7f, 1},  {0.75f, 0.12f, 0.1f, 1},
                                  {0.12f, 0.15f, 0.75f, 1}};
    const int bars = static_cast<int>(std::size(kBars));
    const float barWidth = pic.width / bars;
    const float barsBottom = pic.y + pic.height * 0.3f;
    // The bars fill the upper 70% of the picture. Each is half a pixel wider than its share, so
    // rounding leaves no gap before the next bar, which is painted over the excess.
    for (int i = 0; i < bars; ++i)
        Fill(p, {pic.x + i * barWidth, barsBottom, barWidth + 0.5f, pic.yMax() - barsBottom},
             kBars[i]);
    Fill(p, {pic.x, pic.y, pic.width, barsBottom - pic.y}, {0.09f, 0.09f, 0.12f, 1});
    // The fraction of the current second sets the sweep's position: 3.25 s gives 0.25, a quarter
    // of the way. The travel is shortened by the sweep's own width so that it stays within the
    // picture.
    const double phase = v.elapsed - std::floor(v.elapsed);
    Fill(p,
         {pic.x + static_cast<float>(phase) * (pic.width - 12 * u), barsBottom, 12 * u,
          pic.yMax() - barsBottom},
         {1, 1, 1, 0.55f});

    // Caption.
    const Rect caption{pic.x, pic.y + pic.height * 0.55f, pic.width, pic.height * 0.2f};
    // The band spans 55% to 75% of the picture's height, with the title in its upper 55% and the
    // kind of video in the lower 45%.
    Fill(p, caption, {0, 0, 0, 0.6f});
    Text(p, Say("Ads/TestAd", "TEST AD"),
         {caption.x, caption.y + caption.height * 0.45f, caption.width, caption.height * 0.55f},
         110 * u, {1, 1, 1, 1});
    Text(p,
         reward ? Say("Ads/RewardedVideo", "Rewarded video")
                : Say("Ads/FullScreenVideo", "Full-screen video"),
         {caption.x, caption.y, caption.width, caption.height * 0.45f}, 44 * u,
         {0.85f, 0.85f, 0.85f, 1});

    // Countdown, then the reward note, in a box that grows to fit it.
    std::string countdown;
    const double left = v.duration - v.elapsed;
    // The completed flag decides the wording, not the remaining time, so the box can read 0
    // seconds until the network sets the flag.
    if (v.completed)
        countdown = reward ? Say("Ads/RewardEarned", "Reward earned") : Say("Ads/Done", "Done");
    else if (reward)
        countdown = SayWithSeconds("Ads/RewardIn", "Reward in {Seconds} s", left);
    else
        countdown = SayWithSeconds("Ads/SecondsLeft", "{Seconds} s", left);
    const float textSize = 44 * u;
    Rect cd = l.videoCountdown;
    // The box keeps its left edge and grows to the right. At unit 1 a text 200 wide needs 248,
    // more than the layout's 230; being centred, it gets 24 on each side.
    cd.width = std::max(cd.width, p.MeasureText(countdown, textSize).x + 48 * u);
    Fill(p, cd, {0, 0, 0, 0.7f});
    Frame(p, cd, 3 * u, {1, 1, 1, 0.5f});
    Text(p, countdown, cd, textSize, {1, 1, 1, 1});

    // Close button.
    const Rect& close = l.videoClose;
    Fill(p, close, {0, 0, 0, 0.7f});
    Frame(p, close, 3 * u, {1, 1, 1, 0.6f});
    Cross(p, close, 9 * u, {1, 1, 1, 1});

    // Progress bar.
    const Rect& bar = l.videoProgress;
    Fill(p, bar, {1, 1, 1, 0.25f});
    // A video without a duration shows a full bar, which also avoids dividing by zero. Otherwise
    // 7.5 s of 30 fills a quarter, and the clamp keeps the fill inside the bar.
    const float done =
        v.duration > 0 ? static_cast<float>(std::clamp(v.elapsed / v.duration, 0.0, 1.0)) : 1;
    Fill(p, {bar.x, bar.y, bar.width * done, bar.height}, {1.0f, 0.78f, 0.2f, 1});
}

void AdOverlayView::DrawBanner(engine::Painter2D& p, const AdOverlayLayout& l,
                               const LocalAdNetwork::Banner& b) {
    const Rect& strip = l.banner;
    // Banner details are sized as fractions of the strip's height rather than by the layout's
    // unit, so they keep their proportions if the strip changes.
    const float h = strip.height;
    static const Color kCreatives[] = {
        {0.16f, 0.45f, 0.85f, 1}, {0.85f, 0.35f, 0.2f, 1}, {0.2f, 0.65f, 0.4f, 1}};
    // The creative number wraps around the colours: with three of them, number 4 takes index 1.
    const Color base = kCreatives[static_cast<std::size_t>(b.creative) % std::size(kCreatives)];
    Fill(p, strip, base);
    Fill(p, {strip.x, strip.yMax() - h * 0.04f, strip.width, h * 0.04f}, {1, 1, 1, 0.6f});

    // "AD" tag in the corner, the caption, then the two choices.
    const Rect tag{strip.x + h * 0.12f, strip.yMax() - h * 0.32f, h * 0.42f, h * 0.22f};
    Fill(p, tag, {0, 0, 0, 0.45f});
    Text(p, Say("Ads/Tag", "AD"), tag, h * 0.16f, {1, 1, 1, 1});

    // The caption's area starts 0.15 h from the left edge and ends 0.15 h before the dislike
    // button. Its top, at 0.67 h, stays just below the tag, which starts at 0.68 h.
    const Rect caption{strip.x + h * 0.15f, strip.y + h * 0.12f,
                       l.bannerDislike.x - strip.x - h * 0.3f, h * 0.55f};
    Text(p, Say("Ads/TestBanner", "Test banner"), caption, h * 0.26f, {1, 1, 1, 1}, false);

    const Rect& dislike = l.bannerDislike;
    Fill(p, dislike, {1, 1, 1, 0.9f});
    // The English fallback is the network's own constant, so the wording is not repeated here.
    Text(p, Say("Ads/NotInterested", LocalAdNetwork::kDislikeReason), dislike, h * 0.19f,
         {0.2f, 0.2f, 0.25f, 1});

    const Rect& close = l.bannerClose;
    Fill(p, close, {0, 0, 0, 0.45f});
    Cross(p, close, h * 0.06f, {1, 1, 1, 1});
}

}  // namespace services
