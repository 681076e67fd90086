/*
 * Writes small JSON and PNG files to a temporary folder, loads them through Resources and checks
 * the materials, textures and sprites that come out. Identity matters as much as content:
 * renderers that name the same material path must get the same object, and a renderer that asks
 * for its own copy must be cut off from it. Faulty files are loaded on purpose to pin down which
 * faults fall back to a default or a placeholder and which give null, along with the log line.
 * Textures kept by Resources hold just their size until ReloadPixels reads the file, unlike those
 * read with LoadFile. Files must therefore be written before the load, and must still be there for
 * the reload.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Material;
using engine::MeshRenderer;
using engine::Resources;
using engine::Texture2D;

class MaterialTest : public testsupport::EngineTest {
protected:
    // Members are constructed before the constructor's body runs, so the folder exists here
    // although it is declared last. Resources is a singleton, so each test has to point it at its
    // own folder.
    MaterialTest() { Resources::Instance().SetRoot(root.path()); }
    // Binary mode keeps the bytes as given, without translated line ends. The stream is a
    // temporary that closes at the end of the statement, so the file is complete when the function
    // returns.
    void Write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((root / rel).parent_path());
        std::ofstream(root / rel, std::ios::binary) << text;
    }
    // The colour is packed as red, green, blue, alpha from the highest byte down: 0xff0000ff is
    // opaque red. A failed save ends only this helper, and the calling test runs on.
    void WritePng(const std::string& rel, std::uint32_t rgba, int w = 4, int h = 4) {
        std::filesystem::create_directories((root / rel).parent_path());
        ASSERT_TRUE(Texture2D::Solid(w, h, rgba)->SavePng(root / rel));
    }
    // Creates a new object in the scene with each call and returns its renderer, whether that sits
    // on the root, as in Frame.json, or on a child, as in Other.json. Null means that there was no
    // object or no renderer.
    MeshRenderer* Place(const std::string& prefab) {
        GameObject* go = engine::Instantiate(Resources::Instance().Load<GameObject>(prefab));
        return go ? go->GetComponentInChildren<MeshRenderer>() : nullptr;
    }
    testsupport::TempDir root;
};

TEST_F(MaterialTest, MaterialsAreSharedByPathAndOwnCopiesAreNot) {
    WritePng("Skins/Red.png", 0xff0000ff);
    WritePng("Skins/Blue.png", 0x0000ffff);
    // Each value differs from what a plain opaque, lit material would have, so the checks below
    // cannot pass on defaults.
    Write("Materials/Frame.json",
          R"({"color": [1, 1, 1, 0.5], "mainTexture": "Skins/Red", "renderMode": "Transparent",
              "lit": false})");
    Write("Frame.json", R"({"components": [{"type": "MeshRenderer", "mesh": "Cube",
                                           "material": "Materials/Frame"}]})");
    Write("Other.json", R"({"children": [{"components": [{"type": "MeshRenderer", "mesh": "Quad",
                                                          "material": "Materials/Frame"}]}]})");
    MeshRenderer* a = Place("Frame");
    MeshRenderer* b = Place("Frame");
    // Comes from another prefab, so sharing has to go by the path of the material and not by the
    // prefab that names it.
    MeshRenderer* c = Place("Other");
    ASSERT_TRUE(a && b && c);
    Material* shared = a->sharedMaterial();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(c->sharedMaterial(), shared);
    EXPECT_EQ(shared, Resources::Instance().Load<Material>("Materials/Frame")) << "loaded once";
    EXPECT_TRUE(shared->transparent());
    EXPECT_FALSE(shared->lit);
    EXPECT_FLOAT_EQ(shared->color.a, 0.5f);
    ASSERT_NE(shared->mainTexture, nullptr);
    EXPECT_EQ(shared->mainTexture->path, "Skins/Red");

    // The first call makes the copy and puts it in place of the shared material, so
    // sharedMaterial() returns it from then on. Later calls must hand out that same copy, or
    // changes made through an earlier pointer would be lost.
    Material* own = c->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(c->sharedMaterial(), own);
    EXPECT_EQ(c->material(), own) << "one copy per renderer";

    const Texture2D* blue = Resources::Instance().Load<Texture2D>("Skins/Blue");
    // Changes the shared object itself: a and b see it at once because they hold the same pointer,
    // while c has left the sharing.
    shared->mainTexture = blue;
    EXPECT_EQ(a->sharedMaterial()->mainTexture, blue);
    EXPECT_EQ(b->sharedMaterial()->mainTexture, blue);
    EXPECT_NE(c->sharedMaterial()->mainTexture, blue) << "the own copy keeps its texture";

    // A clone of a renderer with its own copy gets a copy of that, not the shared one.
    GameObject* cloned = engine::Instantiate(c->gameObject());
    // The clone is made from the object that carries the renderer, so the renderer is looked up on
    // its root and not among its children.
    auto* cc = cloned->GetComponent<MeshRenderer>();
    EXPECT_NE(cc->sharedMaterial(), own);
    EXPECT_NE(cc->sharedMaterial(), shared);
    // Copying a material copies its pointer to the texture, not the texture, so both copies still
    // draw from one image.
    EXPECT_EQ(cc->sharedMaterial()->mainTexture, own->mainTexture);
}

TEST_F(MaterialTest, MissingPiecesShowThePlaceholderAndLogOnce) {
    // Three faults in one file: a texture that does not exist, an unknown key and a value of the
    // wrong type. Each must be dealt with by itself and none may stop the material from loading.
    Write("Materials/Lost.json", R"({"mainTexture": "Skins/Nowhere", "shine": 3, "lit": "yes"})");
    // Asks for the same absent texture from a second material, so that the count below can show a
    // failed path being logged once and not once per user.
    Write("Materials/Lost2.json", R"({"mainTexture": "Skins/Nowhere"})");
    Write("Materials/Broken.json", R"({"color": [1, 0)");
    auto& rs = engine::RenderSystem::Instance();
    Material* lost = Resources::Instance().Load<Material>("Materials/Lost");
    Material* lost2 = Resources::Instance().Load<Material>("Materials/Lost2");
    ASSERT_TRUE(lost && lost2);
    EXPECT_EQ(lost->mainTexture, &rs.missingTexture());
    EXPECT_EQ(lost2->mainTexture, &rs.missingTexture());
    EXPECT_TRUE(lost->lit) << "a bad value leaves the default";
    // Counted by hand because Contains only tells whether a line is there, not how often.
    int notFound = 0;
    for (const auto& line : log().Captured())
        if (line.text.find("Skins/Nowhere") != std::string::npos)
            ++notFound;
    EXPECT_EQ(notFound, 1);
    EXPECT_TRUE(log().Contains("unknown key 'shine'"));
    EXPECT_TRUE(log().Contains("'lit' has a bad value"));
    Material* broken = Resources::Instance().Load<Material>("Materials/Broken");
    ASSERT_NE(broken, nullptr) << "a malformed material still draws, plain white";
    // No texture at all, unlike the placeholder for a texture that is named but cannot be found:
    // nothing readable in this file asked for one.
    EXPECT_EQ(broken->mainTexture, nullptr);
    EXPECT_TRUE(log().Contains("malformed JSON"));

    const engine::Color magenta = rs.missingTexture().GetPixel(0, 0);
    EXPECT_EQ(magenta, engine::Color(1, 0, 1, 1));
    Write("NoMaterial.json", R"({"components": [{"type": "MeshRenderer", "mesh": "Sphere",
                                                "material": "Materials/Absent"}]})");
    MeshRenderer* r = Place("NoMaterial");
    ASSERT_NE(r, nullptr);
    // An absent file gives no material, whereas a malformed one still gave an object. Code that
    // reads sharedMaterial() has to allow for null.
    EXPECT_EQ(r->sharedMaterial(), nullptr);
    EXPECT_EQ(rs.missingMaterial().mainTexture, &rs.missingTexture());
}

TEST_F(MaterialTest, PngTexturesLoadWithTheLowerLeftAtTheOrigin) {
    // Starts fully clear and marks two opposite corners, so an image flipped either way would put
    // a colour in the wrong place.
    auto img = Texture2D::Solid(3, 2, 0x00000000);
    img->SetPixel(0, 0, {1, 0, 0, 1});     // lower-left red
    img->SetPixel(2, 1, {0, 0, 1, 0.5f});  // upper-right half-transparent blue
    std::filesystem::create_directories(root / "T");
    ASSERT_TRUE(img->SavePng(root / "T/Corners.png"));
    auto t = Texture2D::LoadFile(root / "T/Corners.png");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->readable) << "a decoded PNG is its reader's";
    EXPECT_EQ(t->width, 3);
    EXPECT_EQ(t->height, 2);
    EXPECT_EQ(t->GetPixel(0, 0), engine::Color(1, 0, 0, 1));
    // Half of 255 is 127.5, which eight bits cannot hold, so the alpha comes back as about 0.498
    // or 0.502.
    EXPECT_NEAR(t->GetPixel(2, 1).a, 0.5f, 0.01f);
    // Row 0, column 2, channel 2: byte (0 * 3 + 2) * 4 + 2 = 10, the blue of the upper right
    // pixel. GetPixel counts y from the bottom, so its (2, 1) is this same pixel. The full 255
    // also shows that the colour is not multiplied by its alpha of a half.
    EXPECT_EQ(t->pixels[(0 * 3 + 2) * 4 + 2], 255) << "rows are kept top first";
    EXPECT_EQ(t->GetPixel(5, 5), engine::Color(0)) << "outside reads as clear";

    // Loaded as a resource, for drawing: its size is known, its pixels wait in the file.
    const Texture2D* cached = Resources::Instance().Load<Texture2D>("T/Corners");
    ASSERT_NE(cached, nullptr);
    EXPECT_FALSE(cached->readable);
    EXPECT_EQ(cached->width, 3);
    EXPECT_TRUE(cached->pixels.empty());
    // Resources hands out a const pointer, and the pixels can still be filled in through it.
    ASSERT_TRUE(cached->ReloadPixels());
    EXPECT_EQ(cached->GetPixel(0, 0), engine::Color(1, 0, 0, 1));

    Write("T/Junk.png", "not a png at all");
    // A file without a usable header gives null, since not even its size can be told.
    EXPECT_EQ(Resources::Instance().Load<Texture2D>("T/Junk"), nullptr);
    EXPECT_TRUE(log().Contains("could not be decoded: T/Junk"));
}

TEST_F(MaterialTest, SpritesTakePivotAndBorderFromTheFileBesideThem) {
    WritePng("UI/Panel.png", 0xffffffff, 64, 32);
    // Found by name: the settings for UI/Panel.png are in UI/Panel.sprite.json in the same folder.
    Write("UI/Panel.sprite.json", R"({"pivot": [0, 1], "border": [8, 4, 8, 4],
                                      "pixelsPerUnit": 50})");
    WritePng("UI/Bad.png", 0xffffffff, 16, 16);
    // Both entries break the limits of a 16 x 16 image: the borders need 10 + 10 = 20 across, and
    // the rect reaches to 99. Each has to be reported under its own name.
    Write("UI/Bad.sprite.json", R"({"border": [10, 0, 10, 0], "rect": [0, 0, 99, 99]})");
    WritePng("UI/Plain.png", 0xffffffff, 10, 20);

    auto* panel = Resources::Instance().Load<engine::Sprite>("UI/Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->nativeSize(), engine::Vector2(64, 32));
    EXPECT_EQ(panel->pivot, engine::Vector2(0, 1));
    EXPECT_TRUE(panel->sliced());
    EXPECT_EQ(panel->border, engine::Vector4(8, 4, 8, 4));
    EXPECT_FLOAT_EQ(panel->pixelsPerUnit, 50);
    ASSERT_NE(panel->texture, nullptr);
    EXPECT_EQ(panel->texture->width, 64);
    EXPECT_FALSE(panel->texture->readable) << "a cached sprite's pixels wait in its file";
    EXPECT_TRUE(panel->texture->pixels.empty());

    auto* bad = Resources::Instance().Load<engine::Sprite>("UI/Bad");
    ASSERT_NE(bad, nullptr) << "bad entries fall back, the sprite still loads";
    EXPECT_FALSE(bad->sliced()) << "borders wider than the sprite are refused";
    // With the rect refused, the sprite covers its whole texture.
    EXPECT_EQ(bad->nativeSize(), engine::Vector2(16, 16));
    EXPECT_TRUE(log().Contains("'border'"));
    EXPECT_TRUE(log().Contains("'rect'"));

    auto* plain = Resources::Instance().Load<engine::Sprite>("UI/Plain");
    ASSERT_NE(plain, nullptr);
    // Without a settings file the pivot is the middle and there is no border, which makes the
    // sprite an ordinary, unsliced one.
    EXPECT_EQ(plain->pivot, engine::Vector2(0.5f, 0.5f));
    EXPECT_FALSE(plain->sliced());
}

// A texture or sprite kept by Resources costs its PNG's header at load: the pixels are decoded
// by the first draw (the draw backend's ReloadPixels), so a damaged body only shows then, as a
// logged failure the backend draws white.
TEST_F(MaterialTest, CachedTexturesAndSpritesAreDecodedOnlyWhenFirstNeeded) {
    WritePng("T/Whole.png", 0x2060a0ff, 6, 3);
    WritePng("UI/Badge.png", 0xffffffff, 8, 8);
    // A real header over a body cut short: only decoding finds out.
    WritePng("T/Cut.png", 0x2060a0ff, 64, 64);
    const auto cutSize = std::filesystem::file_size(root / "T/Cut.png");
    // A PNG keeps its width and height in the first chunk, so they survive the cut while the image
    // data after them does not.
    std::filesystem::resize_file(root / "T/Cut.png", cutSize / 2);

    // The counter is static and runs on across tests, so only the difference from this value means
    // anything.
    const std::uint64_t before = Texture2D::filesDecoded();
    const Texture2D* whole = Resources::Instance().Load<Texture2D>("T/Whole");
    const Texture2D* cut = Resources::Instance().Load<Texture2D>("T/Cut");
    const engine::Sprite* badge = Resources::Instance().Load<engine::Sprite>("UI/Badge");
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(cut, nullptr) << "the header is sound";
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(Texture2D::filesDecoded(), before) << "nothing decoded by loading";
    EXPECT_EQ(whole->width, 6);
    EXPECT_EQ(whole->height, 3);
    EXPECT_EQ(cut->width, 64);
    EXPECT_EQ(badge->nativeSize(), engine::Vector2(8, 8));
    // The sprite's texture is included because loading a sprite loads a texture too, and that
    // route must not decode either.
    for (const Texture2D* t : {whole, cut, badge->texture}) {
        EXPECT_TRUE(t->pixelsReleased());
        EXPECT_TRUE(t->pixels.empty());
    }

    ASSERT_TRUE(whole->ReloadPixels());
    // Up by exactly one: reloading one texture must not pull in the others.
    EXPECT_EQ(Texture2D::filesDecoded(), before + 1);
    // The upper right pixel of a 6 x 3 image, with the expected colour taken byte by byte from
    // 0x2060a0ff.
    EXPECT_EQ(whole->GetPixel(5, 2), engine::Color(0x20 / 255.0f, 0x60 / 255.0f, 0xa0 / 255.0f, 1));
    // A failed decode returns false and leaves the pixels empty, not half filled, so a caller can
    // tell from either that there is nothing to draw.
    EXPECT_FALSE(cut->ReloadPixels());
    EXPECT_TRUE(cut->pixels.empty());
    EXPECT_TRUE(log().Contains("damaged PNG"));
}

}  // namespace
