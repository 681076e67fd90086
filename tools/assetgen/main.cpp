// Generates every texture, sprite and sound the game loads from the descriptions under
// assets/Art, into the build's asset tree. Run by the build; see README.md for the paths.
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Description.h"
#include "tools/assetgen/Gallery.h"
#include "tools/assetgen/InterfaceArtist.h"
#include "tools/assetgen/SoundArtist.h"
#include "tools/assetgen/SphereArtist.h"
#include "tools/assetgen/TrayArtist.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: orbfuse_assetgen --art DIR --out DIR [--gallery FILE.png] [--verbose]\n");
    // Exit code 2 marks a bad command line, apart from the 1 that main returns when generation
    // fails.
    return 2;
}

// Runs one step, naming its description file when it fails.
template <class F>
void Step(const fs::path& file, F&& f) {
    try {
        // Loading and f share the try block, so a file that fails to load and a description that f
        // rejects both get the path in front of their message.
        f(Description::Load(file));
    } catch (const std::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

}  // namespace

int main(int argc, char** argv) {
    fs::path art, out, galleryFile;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--verbose") {
            verbose = true;
            continue;
        }
        // Past this point an argument needs a value after it, so a trailing "--out" ends here,
        // where i + 1 equals argc.
        if (i + 1 >= argc)
            return Usage();
        if (a == "--art") {
            // The increment consumes the value, so the loop doesn't read it as an option. If an
            // option is repeated, the last value wins.
            art = argv[++i];
        } else if (a == "--out") {
            out = argv[++i];
        } else if (a == "--gallery") {
            galleryFile = argv[++i];
        } else {
            return Usage();
        }
    }
    // The gallery path is not checked because it is optional; left empty, it skips the gallery
    // step below.
    if (art.empty() || out.empty())
        return Usage();

    const auto start = std::chrono::steady_clock::now();
    try {
        AssetWriter writer(out);
        Gallery gallery;
        // The line is printed after f returns, so a step that throws leaves no timing.
        auto timed = [&](const char* what, auto&& f) {
            const auto t0 = std::chrono::steady_clock::now();
            f();
            if (verbose)
                std::printf(
                    "assetgen: %s %.2f s\n", what,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        };
        // Every description is read and checked before anything is drawn, so a mistake in
        // any of them stops the build at once.
        std::optional<SphereArtist> spheres;
        std::optional<TrayArtist> trays;
        std::optional<InterfaceArtist> sprites;
        std::optional<SoundArtist> sounds;
        // Each artist is built inside its callback, so an error from its constructor also names
        // the file. The optional keeps it alive for the drawing below, and a failed Step throws
        // past that drawing, so no empty optional is dereferenced.
        Step(art / "Spheres.json", [&](const nlohmann::json& d) { spheres.emplace(d); });
        Step(art / "Skins.json", [&](const nlohmann::json& d) { trays.emplace(d); });
        Step(art / "Sprites.json", [&](const nlohmann::json& d) { sprites.emplace(d); });
        Step(art / "Sounds.json", [&](const nlohmann::json& d) { sounds.emplace(d); });
        timed("spheres", [&] { spheres->Run(writer, gallery); });
        // The trays also take the sphere artist, which must therefore outlive this step.
        timed("trays", [&] { trays->Run(writer, gallery, *spheres); });
        timed("sprites", [&] { sprites->Run(writer, gallery); });
        timed("sounds", [&] { sounds->Run(writer, gallery); });
        // The gallery is written last, once every artist has been handed it.
        if (!galleryFile.empty())
            timed("gallery", [&] { gallery.Write(galleryFile); });
        const double secs =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The summary appears even without --verbose, and its time includes loading the
        // descriptions, which no timed step covers.
        std::printf("assetgen: %zu files (%d unchanged) in %.1f s\n", writer.written().size(),
                    writer.unchanged(), secs);
    } catch (const std::exception& e) {
        // Errors from the drawing steps arrive here without a description path, since those run
        // outside Step.
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
