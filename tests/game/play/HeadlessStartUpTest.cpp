#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "game/main/GameManager.h"
#include "game/play/GroundManager.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Resources;
using engine::Texture2D;

class HeadlessStartUpTest : public testsupport::EngineTest {};

// Half of a headless start-up went on decoding pictures nothing would draw. The game started as
// the program starts it and played for a while has its spheres' and tray's textures loaded, with
// their sizes, and has decoded none of them.
TEST_F(HeadlessStartUpTest, TheGameLoadsItsPicturesButDecodesNone) {
    const std::uint64_t before = Texture2D::filesDecoded();
    engine::Instantiate(Resources::Instance().Load<engine::GameObject>("SceneGo/MainScene"));
    GameManager::Init();
    StepFrames(300);
    const GroundManager& tray = *GroundManager::Instance();
    std::vector<const Texture2D*> loaded;
    for (const engine::Material* m : {tray.di, tray.kuang, tray.mian})
        loaded.push_back(m ? m->mainTexture : nullptr);
    for (const char* path : {"Textures/Sphere/2", "Textures/Sphere/16", "Textures/Sphere/4096"}) {
        EXPECT_TRUE(Resources::Instance().IsLoaded<Texture2D>(path)) << path;
        loaded.push_back(Resources::Instance().Load<Texture2D>(path));
    }
    for (const Texture2D* t : loaded) {
        ASSERT_NE(t, nullptr);
        EXPECT_GT(t->width, 0) << t->path;
        EXPECT_TRUE(t->pixels.empty()) << t->path;
    }
    EXPECT_EQ(Texture2D::filesDecoded(), before);
}

}  // namespace
