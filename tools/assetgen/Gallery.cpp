/*
 * Collects pictures and sound waveforms, then lays them out in rows on one page and saves it as a
 * PNG. Add and AddSound store ready images in items_; Write first gives each item a place, which
 * fixes the page height, and then draws headings, backdrops, images and labels. Items appear in
 * the order added, and a heading is set wherever the section name changes, so a section's items
 * should be added together.
 */
#include "tools/assetgen/Gallery.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "tools/assetgen/Font.h"
#include "tools/assetgen/PngFile.h"

namespace assetgen {

namespace {
constexpr int kWidth = 1800;
constexpr int kMargin = 24;
constexpr int kGap = 18;
constexpr int kLabel = 26;
const Color kPage = Color::Hex("#2B2F3A");
const Color kInk = Color::Hex("#F2F2F2");

void Checker(Image& page, int x, int y, int w, int h) {
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) {
            const bool dark = ((px - x) / 12 + (py - y) / 12) % 2;
            page.Over(px, py, dark ? Color::Hex("#9A9EA8") : Color::Hex("#C8CBD2"));
        }
}

void Fill(Image& page, int x, int y, int w, int h, const Color& c) {
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px)
            page.Over(px, py, c);
}

void Label(Image& page, const Font& font, const std::string& text, int x, int y, const Color& c) {
    // Render crops to the ink, so x and y are the top left of the visible glyphs, not a baseline.
    const Image mask = font.Render(text);
    for (int py = 0; py < mask.height(); ++py)
        for (int px = 0; px < mask.width(); ++px)
            page.Over(x + px, y + py, c.WithAlpha(mask.at(px, py).a));
}
}  // namespace

void Gallery::Add(const std::string& section, const std::string& label, const Image& image,
                  int height, std::optional<Color> backdrop) {
    // Kept at the size shown, not as given: the sheet holds a hundred pictures.
    const int w =
        std::max(1, static_cast<int>(std::lround(double(image.width()) * height / image.height())));
    // When the width already fits, the image is kept as it is, even if its height is a little off;
    // Write scales it to the item's height.
    items_.push_back(
        {section, label, w == image.width() ? image : image.Resized(w, height), height, backdrop});
}

void Gallery::AddSound(const std::string& label, const std::vector<float>& mono, int rate) {
    const int w = 420, h = 90;
    Image wave(w, h, Color::Hex("#1E2129"));
    const std::size_t n = mono.size();
    for (int x = 0; x < w; ++x) {
        // Each column shows the range of its slice: 44100 samples give 105 a column. At least one
        // sample is taken when there are fewer samples than columns, and i < n covers an empty
        // sound.
        const std::size_t a = n * x / w, b = std::max(a + 1, n * (x + 1) / w);
        float lo = 0, hi = 0;
        for (std::size_t i = a; i < b && i < n; ++i) {
            lo = std::min(lo, mono[i]);
            hi = std::max(hi, mono[i]);
        }
        // Full scale spans rows 4 to 86: 45 - 41 and 45 + 41. As lo and hi start at 0, silence
        // still draws the middle line.
        const int y0 = static_cast<int>(h / 2 - hi * (h / 2 - 4));
        const int y1 = static_cast<int>(h / 2 - lo * (h / 2 - 4));
        for (int y = y0; y <= y1; ++y)
            wave.Over(x, y, Color::Hex("#7FD4FF"));
    }
    char secs[32];
    std::snprintf(secs, sizeof secs, " (%.2f s)", double(n) / rate);
    items_.push_back({"Sounds", label + secs, wave, h, std::nullopt});
}

void Gallery::Write(const std::filesystem::path& file) const {
    const Font title("DejaVu Sans:bold", 30);
    const Font small("DejaVu Sans", 17);
    // Lay out twice: once to measure, once to draw.
    struct Placed {
        const Item* item;
        int x, y, w, h;
    };
    std::vector<Placed> placed;
    std::vector<std::pair<std::string, int>> headings;
    int x = kMargin, y = kMargin, rowH = 0;
    std::string section;
    for (const Item& it : items_) {
        if (it.section != section) {
            if (!section.empty())
                y += rowH + kGap * 2;
            section = it.section;
            headings.emplace_back(section, y);
            y += 44;
            x = kMargin;
            rowH = 0;
        }
        const int h = it.height;
        const int w = std::max(
            1, static_cast<int>(std::lround(double(it.image.width()) * h / it.image.height())));
        // x > kMargin keeps an item wider than the row from leaving an empty row above it; Over
        // cuts off what passes the page edge.
        if (x + w > kWidth - kMargin && x > kMargin) {
            x = kMargin;
            y += rowH + kGap;
            rowH = 0;
        }
        placed.push_back({&it, x, y, w, h});
        x += w + kGap;
        rowH = std::max(rowH, h + kLabel);
    }
    const int height = y + rowH + kMargin;
    Image page(kWidth, height, kPage);
    for (const auto& [name, hy] : headings)
        Label(page, title, name, kMargin, hy + 4, kInk);
    for (const Placed& p : placed) {
        if (p.item->backdrop) {
            Fill(page, p.x, p.y, p.w, p.h, *p.item->backdrop);
        } else {
            Checker(page, p.x, p.y, p.w, p.h);
        }
        page.Draw(p.item->image, float(p.x), float(p.y), float(p.w), float(p.h));
        Label(page, small, p.item->label, p.x, p.y + p.h + 4, kInk);
    }
    PngFile::Write(file, page, 1);
}

}  // namespace assetgen
