#include "game/player/PlayerManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/device/AtomicFile.h"
#include "engine/device/DataFolder.h"
#include "engine/run/Runtime.h"
#include "game/play/PlayManager.h"
#include "game/player/PlayerDataJson.h"
#include "game/tables/BLTools.h"
#include "game/tables/ConfigManager.h"
#include "game/tables/ModelManager.h"
#include "game/tables/PropDataModel.h"
#include "game/ui/UIManager.h"

namespace {

// Every count the profile keeps stays within 0 ... 2147483647; sums are taken wide so that no
// addition can overflow on the way.
int Limit(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}

}  // namespace

PlayerManager::PlayerManager(engine::Runtime& runtime) : runtime_(runtime) {}

PlayerManager& PlayerManager::Instance() {
    return engine::Runtime::Current().Get<PlayerManager>();
}

void PlayerManager::Init() {
    storagePath_ = runtime_.Get<engine::DataFolder>().File(kFileName);
    LoadPlayerData();
    SubscribeUIInited(UIManager::Instance()->OnUIInited);
    SubscribeRestGame(PlayManager::Instance().OnRestGame);
}

void PlayerManager::SubscribeUIInited(engine::Event<>& onUIInited) {
    onUIInited.Subscribe([this] { OnAllUIInited(); });
}

void PlayerManager::SubscribeRestGame(engine::Event<>& onRestGame) {
    onRestGame.Subscribe([this] { Set1024Get(true); });
    onRestGame.Subscribe([this] { Set2048Get(true); });
}

void PlayerManager::LoadPlayerData() {
    std::string text;
    std::string error;
    const engine::AtomicFile::ReadStatus status =
        engine::AtomicFile::Read(storagePath_, text, &error);
    std::optional<PlayerData> loaded;
    if (status == engine::AtomicFile::ReadStatus::Ok) {
        std::vector<std::string> repairs;
        loaded = PlayerDataJson::Read(text, error, repairs);
        for (const std::string& repair : repairs)
            engine::Log::Warning(repair);
    }
    if (loaded) {
        data_ = std::move(*loaded);
    } else {
        if (status != engine::AtomicFile::ReadStatus::Missing) {
            // The player's file is kept for a look later instead of being overwritten.
            engine::Log::Error("parse local data error:" + error);
            std::string moveError;
            if (!engine::AtomicFile::SetAside(storagePath_, &moveError))
                engine::Log::Error(moveError);
        }
        data_ = PlayerData{};
        SavePlayerData();
    }

    if (data_.currentSkin < 0) {
        data_.currentSkin = 3;
        AddSkin(3);
    }
    if (data_.isPingFen == -1)
        data_.isPingFen = runtime_.random().Range(0, 2);
}

void PlayerManager::SavePlayerData() {
    engine::Log::Info("save player data");
    std::string error;
    if (!engine::AtomicFile::Write(storagePath_, PlayerDataJson::Write(data_), &error))
        engine::Log::Error("save player data error:" + error);
}

void PlayerManager::OnAllUIInited() {
    const bool boardSaved = !data_.gameScene.empty();
    SetMaxScore(data_.maxScore);
    AddLevel(0);
    SetCurrentScore(boardSaved ? data_.currentScore : 0);
    if (const auto* props = Tables::ModelManager::Instance().Find("PropData")) {
        for (const auto& [id, prop] : props->GetModels<Tables::PropDataModel>())
            AddPropNum(id, 0);
    }
    AddCoinNum(0);
    SetCurrentSkin(data_.currentSkin);
    AddMaxSphereNum(0);
}

void PlayerManager::SetMaxScore(int score) {
    data_.maxScore = Limit(score);
    MaxScoreChangedEvent.Raise(data_.maxScore);
}

void PlayerManager::SetCurrentScore(int score) {
    data_.currentScore = Limit(score);
    if (data_.maxScore < data_.currentScore)
        SetMaxScore(data_.currentScore);
    CurrentScoreChangeEvent.Raise(data_.currentScore);
}

void PlayerManager::AddCurrentScore(int score) {
    SetCurrentScore(Limit(std::int64_t{data_.currentScore} + score));
}

void PlayerManager::SetLevel(int level) {
    data_.playerLevel = Limit(level);
}

void PlayerManager::AddLevel(int level) {
    SetLevel(Limit(std::int64_t{data_.playerLevel} + level));
    LevelChangedEvent.Raise(data_.playerLevel);
    SetFuseNum(level == 0 && !data_.gameScene.empty() ? data_.currentFuseNum : 0);
}

void PlayerManager::SetFuseNum(int num) {
    data_.currentFuseNum = Limit(num);
    FuseSphereNumEvent.Raise(data_.currentFuseNum);
}

void PlayerManager::AddFuseNum(int num) {
    SetFuseNum(Limit(std::int64_t{data_.currentFuseNum} + num));
}

void PlayerManager::AddCoinNum(int num) {
    data_.coinNum = Limit(std::int64_t{data_.coinNum} + num);
    CoinChangedEvent.Raise(data_.coinNum);
}

void PlayerManager::UseCoin(int num) {
    data_.coinNum = Limit(std::int64_t{data_.coinNum} - num);
    CoinChangedEvent.Raise(data_.coinNum);
}

int PlayerManager::SkinCount() const {
    return Tables::ModelManager::Instance().Count("SkinData");
}

void PlayerManager::SetCurrentSkin(int index) {
    // A negative index names no skin either; it would reach the tray's textures as one.
    if (index < 0 || index >= SkinCount()) {
        engine::Log::Error("设置皮肤数据错误" + std::to_string(index));
        return;
    }
    data_.currentSkin = index;
    CurrentSkinChangedEvent.Raise(index);
}

void PlayerManager::AddSkin(int index) {
    if (index < 0 || index >= SkinCount()) {
        engine::Log::Error("增加皮肤数据错误" + std::to_string(index));
        return;
    }
    if (std::find(data_.playerAllSkin.begin(), data_.playerAllSkin.end(), index) !=
        data_.playerAllSkin.end()) {
        engine::Log::Warning("已经有了这个皮肤");
        return;
    }
    data_.playerAllSkin.push_back(index);
    SetCurrentSkin(index);
    SkinNumChangedEvent.Raise(index);
}

std::vector<int>& PlayerManager::GetAllSkin() {
    if (data_.playerAllSkin.empty())
        data_.playerAllSkin.push_back(Manager::ConfigManager::Instance().GetGameConfig().skinId);
    return data_.playerAllSkin;
}

int* PlayerManager::FindProp(int propId) {
    for (auto& [id, count] : data_.propDic)
        if (id == propId)
            return &count;
    return nullptr;
}

int PlayerManager::GetPropNum(int propId) const {
    for (const auto& [id, count] : data_.propDic)
        if (id == propId)
            return count;
    return 0;
}

void PlayerManager::SetPropNum(int propId, int num) {
    if (int* count = FindProp(propId)) {
        *count = Limit(num);
    } else {
        data_.propDic.emplace_back(propId, Limit(num));
    }
}

void PlayerManager::AddPropNum(int propId, int num) {
    const int* existing = FindProp(propId);
    SetPropNum(propId, Limit(std::int64_t{existing ? *existing : 0} + num));
    PropNumChangedEvent.Raise(propId, GetPropNum(propId));
}

bool PlayerManager::UseProp(int propId, int num) {
    const int* count = FindProp(propId);
    if (!count || *count < num)
        return false;
    SetPropNum(propId, Limit(std::int64_t{*count} - num));
    PropNumChangedEvent.Raise(propId, GetPropNum(propId));
    return true;
}

void PlayerManager::SetMaxSphereNum(int num) {
    data_.maxSphereNum = Limit(num);
}

void PlayerManager::AddMaxSphereNum(int num) {
    SetMaxSphereNum(Limit(std::int64_t{data_.maxSphereNum} + num));
    MaxSphereNumChangedEvent.Raise(data_.maxSphereNum);
}

void PlayerManager::SetIsSfs(bool value) {
    data_.isSfx = value;
    SfxChangeEvent.Raise(value);
}

void PlayerManager::SetIsMusic(bool value) {
    data_.isMusic = value;
    MusicChangeEvent.Raise(value);
}

void PlayerManager::SetIsVibbation(bool value) {
    data_.isVibbation = value;
    VibbationChangedEvent.Raise(value);
}

void PlayerManager::SetIsShopFirstAds() {
    data_.isFirstShopAds = false;
    IsFirstShopAdsChangedEvent.Raise(false);
}

void PlayerManager::BeginSceneSave(std::size_t count) {
    data_.gameScene.clear();
    engine::Log::Info("保存场景共" + std::to_string(count) + "个球");
}

void PlayerManager::AddSavedSphere(int sphereName, const engine::Vector3& position) {
    data_.gameScene.emplace_back(sphereName, BLTools::ToStr(position, ","));
}
