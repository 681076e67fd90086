#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"
#include "game/player/PlayerData.h"
#include "game/player/SaveProblem.h"

namespace engine {
class Runtime;
}

// The single owner of the player's persistent state. Every change goes through the operations
// below and is announced through the change events; the profile is kept in the data folder as
// player_data (see PlayerDataJson), written when a new profile is made and by SaveGameScene.
// What is earned or paid for (coins, skins, props, the shop's first-video reward) is also written
// at the end of the frame it changed in, so a crash never takes it back; the game in progress
// (board, current score, fusion count) goes to the file only with its board, and a prop paid
// from the stock only with the board its effect left (SpendProp).
// Every count is held to 0 ... 2147483647.
class PlayerManager {
public:
    static constexpr const char* kFileName = "player_data";

    explicit PlayerManager(engine::Runtime& runtime);
    ~PlayerManager();
    PlayerManager(const PlayerManager&) = delete;
    PlayerManager& operator=(const PlayerManager&) = delete;
    static PlayerManager& Instance();

    // Loads the profile, once, after the data tables and the configuration. A new profile is
    // made when there is none; a file that does not parse is set aside (player_data.damaged,
    // .damaged.1 ...) and a new profile begins. A file that parses but needs a repair that
    // changes a stored value (a member of the wrong type, a count out of range, a board entry
    // that is no sphere, a board larger than the tray holds) is first copied to the next of
    // those names, byte for byte. A file that cannot be read at all, or a damaged one that
    // cannot be kept aside, is left exactly as it is: the run plays on a profile that is never
    // written. Skins the table does not have, and repeated ones, stay in the file for a build
    // that knows them; play and the shop count only the table's own, once each.
    void Init();
    // Announces every stored value once, for the freshly built interface.
    void OnAllUIInited();
    // The interface's "all panels built" notification: OnAllUIInited follows it.
    void SubscribeUIInited(engine::Event<>& onUIInited);
    // The play controller's restart: both award flags (1024, 2048) are re-armed.
    void SubscribeRestGame(engine::Event<>& onRestGame);

    int GetMaxScore() const { return data_.maxScore; }
    int GetCurrentScore() const { return data_.currentScore; }
    void SetMaxScore(int score);
    void SetCurrentScore(int score);
    void AddCurrentScore(int score);

    int GetLevel() const { return data_.playerLevel; }
    int GetFuseNum() const { return data_.currentFuseNum; }
    void SetLevel(int level);
    void AddLevel(int level);
    void SetFuseNum(int num);
    void AddFuseNum(int num);

    int GetCoinNum() const { return data_.coinNum; }
    void AddCoinNum(int num);
    void UseCoin(int num);

    int GetCurrentSkin() const { return data_.currentSkin; }
    void SetCurrentSkin(int index);
    void AddSkin(int index);
    // The owned skins (the list itself, as stored); an empty list first gets the
    // configuration's skinId.
    std::vector<int>& GetAllSkin();
    // How many of the table's skins are owned, each counted once.
    int OwnedSkinCount();

    int GetPropNum(int propId) const;
    void SetPropNum(int propId, int num);
    void AddPropNum(int propId, int num);
    bool UseProp(int propId, int num);

    int GetMaxSphereNum() const { return data_.maxSphereNum; }
    void SetMaxSphereNum(int num);
    void AddMaxSphereNum(int num);

    bool GetIsSfx() const { return data_.isSfx; }
    void SetIsSfs(bool value);
    bool GetIsMusic() const { return data_.isMusic; }
    void SetIsMusic(bool value);
    bool GetIsVibbation() const { return data_.isVibbation; }
    void SetIsVibbation(bool value);
    bool GetIsShopFirstAds() const { return data_.isFirstShopAds; }
    void SetIsShopFirstAds();
    bool GetNeedleGuide() const { return data_.isNeedleGuide; }
    void SetNeedleGuide() { data_.isNeedleGuide = true; }
    int GetIsPingFen() const { return data_.isPingFen; }
    void SetIsPingFen() { data_.isPingFen = 0; }
    bool Get1024Get() const { return data_.isShow1024Get; }
    void Set1024Get(bool value) { data_.isShow1024Get = value; }
    bool Get2048Get() const { return data_.isShow2048Get; }
    void Set2048Get(bool value) { data_.isShow2048Get = value; }

    // The saved board (the list itself).
    std::vector<SceneSphereData>& GetGameScene() { return data_.gameScene; }
    // Stores the board and writes the profile. Takes the play controller's board list: pointers
    // to spheres with `sphereName` and `SavedPosition()`, the place the next start puts the
    // sphere back at. While a prop is in use (SpendProp) the board of its press stays stored.
    template <class SphereList>
    void SaveGameScene(const SphereList& spheres) {
        if (!heldProp_) {
            BeginSceneSave(static_cast<std::size_t>(std::size(spheres)));
            for (const auto& sphere : spheres)
                AddSavedSphere(sphere->sphereName, sphere->SavedPosition());
            EndSceneSave();
        }
        SavePlayerData();
    }
    // A saved sphere the restore could not place: it stays in every board saved after it, until
    // a restart gives the board up.
    void KeepUnplaced(const SceneSphereData& sphere) { unplaced_.push_back(sphere); }

    // A prop paid from the stock: one is taken, and the board as it stands is written with the
    // stock as it was. Until EndPropUse the file keeps both, so that the spend and the prop's
    // effect on the board reach it together: a crash in between loses neither the prop nor the
    // board it was used on. False, and nothing changes, without stock.
    template <class SphereList>
    bool SpendProp(int propId, const SphereList& board) {
        if (GetPropNum(propId) < 1 || heldProp_)
            return UseProp(propId, 1);
        SaveGameScene(board);
        heldProp_ = propId;
        return UseProp(propId, 1);
    }
    // Whether the file still holds this prop's stock from before its press (see SpendProp).
    bool PropHeld(int propId) const { return heldProp_ == propId; }
    // The prop's effect has ended (also a revive's clearing, which no stock pays for): the board
    // it left is written, with the stock.
    template <class SphereList>
    void EndPropUse(const SphereList& board) {
        heldProp_.reset();
        SaveGameScene(board);
    }

    const std::string& storagePath() const { return storagePath_; }
    const PlayerData& data() const { return data_; }
    // How many times the profile was written this run (earnings, pauses, quits).
    std::size_t writes() const { return writes_; }
    // False when the file found at start is kept as it was and this run writes nothing.
    bool savesToFile() const { return !keepFile_; }
    // What keeps progress from the file now, None when nothing does. A change is raised through
    // SaveProblemEvent and told once on standard error (through the log when it is on).
    const SaveProblem& saveProblem() const { return problem_; }
    engine::Event<const SaveProblem&> SaveProblemEvent;

    engine::Event<int> MaxScoreChangedEvent;
    engine::Event<int> LevelChangedEvent;
    engine::Event<int> CurrentScoreChangeEvent;
    engine::Event<int> FuseSphereNumEvent;
    engine::Event<bool> SfxChangeEvent;
    engine::Event<bool> MusicChangeEvent;
    engine::Event<bool> VibbationChangedEvent;
    engine::Event<int> CoinChangedEvent;
    engine::Event<int> CurrentSkinChangedEvent;
    engine::Event<int> SkinNumChangedEvent;
    engine::Event<bool> IsFirstShopAdsChangedEvent;
    engine::Event<int, int> PropNumChangedEvent;  // prop id, count
    engine::Event<int> MaxSphereNumChangedEvent;

private:
    void LoadPlayerData();
    // Repairs of a parsed file that change what it stores, each added to repairs.
    void RepairLoaded(std::vector<std::string>& repairs);
    // The file's bytes kept aside before a repair replaces them; false when they cannot be.
    bool KeepOriginal(const std::string& text);
    void SavePlayerData();
    // What the file is given: the profile, with the game in progress as last saved with its
    // board and a prop in use not yet spent.
    PlayerData FileData() const;
    void WriteFile(const PlayerData& data);
    void Report(SaveProblem problem, const std::string& line);
    // Something earned or spent changed: it reaches the file at the end of this frame.
    void Earned() { earnedUnsaved_ = true; }
    void SaveEarnings();
    void SetCoins(int coins);
    void BeginSceneSave(std::size_t count);
    void AddSavedSphere(int sphereName, const engine::Vector3& position);
    void EndSceneSave();
    int SkinCount() const;
    int* FindProp(int propId);

    engine::Runtime& runtime_;
    std::string storagePath_;
    PlayerData data_;
    std::size_t writes_ = 0;
    bool keepFile_ = false;
    SaveProblem problem_;
    bool earnedUnsaved_ = false;
    // The game in progress as last written with its board, which a write of earnings keeps.
    int savedCurrentScore_ = 0;
    int savedFuseNum_ = 0;
    std::optional<int> heldProp_;  // the prop in use, paid from the stock
    std::vector<SceneSphereData> unplaced_;
    std::uint64_t frameEndHook_ = 0;
    engine::Subscription uiInited_;
    engine::Subscription restGame1024_;
    engine::Subscription restGame2048_;
};
