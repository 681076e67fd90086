#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "engine/device/DataFolder.h"
#include "engine/run/Single.h"
#include "game/player/PlayerManager.h"
#include "game/tables/ConfigManager.h"
#include "game/tables/ModelManager.h"
#include "tests/support/EngineTest.h"

namespace playertest {

// A run of the game as far as the profile store: the shipped tables and configuration loaded,
// the profile file in the test's data folder.
class ProfileTest : public testsupport::EngineTest {
protected:
    void LoadTables() {
        engine::Single<Tables::ModelManager>::Create().InitSystemData();
        engine::Single<Manager::ConfigManager>::Create().Init();
    }
    PlayerManager& Start() {
        LoadTables();
        engine::Single<PlayerManager>::Create().Init();
        return PlayerManager::Instance();
    }
    // A new run of the program on the same data folder.
    PlayerManager& StartAgain() {
        Restart();
        return Start();
    }
    std::filesystem::path ProfilePath() const { return dataDir() / PlayerManager::kFileName; }
    void WriteProfile(const std::string& text) const {
        std::ofstream(ProfilePath(), std::ios::binary) << text;
    }
    std::string ReadFile(const std::filesystem::path& file) const {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string ReadProfile() const { return ReadFile(ProfilePath()); }

    // Every change event of the store as "<event> <value>" lines, in the order raised.
    std::vector<std::string>& Record(PlayerManager& p) {
        auto add = [this](const char* name) {
            return [this, name](auto v) { events_.push_back(name + (" " + std::to_string(v))); };
        };
        p.MaxScoreChangedEvent += add("MaxScore");
        p.LevelChangedEvent += add("Level");
        p.CurrentScoreChangeEvent += add("CurrentScore");
        p.FuseSphereNumEvent += add("FuseNum");
        p.SfxChangeEvent += add("Sfx");
        p.MusicChangeEvent += add("Music");
        p.VibbationChangedEvent += add("Vibbation");
        p.CoinChangedEvent += add("Coin");
        p.CurrentSkinChangedEvent += add("CurrentSkin");
        p.SkinNumChangedEvent += add("SkinNum");
        p.IsFirstShopAdsChangedEvent += add("FirstShopAds");
        p.PropNumChangedEvent += [this](int id, int n) {
            events_.push_back("PropNum " + std::to_string(id) + " " + std::to_string(n));
        };
        p.MaxSphereNumChangedEvent += add("MaxSphereNum");
        return events_;
    }

    std::vector<std::string> events_;
};

// The default profile exactly as a first start writes it.
inline const std::string kNewProfile =
    R"({"maxScore":0,"playerLevel":1,"isSfx":true,"isMusic":true,"isVibbation":true,)"
    R"("gameScene":[],"currentScore":0,"currentFuseNum":0,"isNeedleGuide":false,"coinNum":90,)"
    R"("currentSkin":-1,"playerAllSkin":[],"isFirstShopAds":true,"propDic":{},"maxSphereNum":0,)"
    R"("isPingFen":-1,"isShow1024Get":true,"isShow2048Get":true})";

}  // namespace playertest
