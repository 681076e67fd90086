/*
 * Holds the player's profile in memory, changes it through small operations that clamp, store and
 * raise events, and decides when and with what content it is written. Init loads the profile and
 * hooks the end of the frame, where changes marked by Earned are written together. A board save
 * runs BeginSceneSave, AddSavedSphere for its spheres and EndSceneSave, then SavePlayerData.
 * FileData builds what the file gets, which can differ from the running state in score, fusion
 * count and a prop in use. While keepFile_ is set, WriteFile leaves the file found at start alone.
 */
#include "game/player/PlayerManager.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "engine/core/Log.h"
#include "engine/device/AtomicFile.h"
#include "engine/device/DataFolder.h"
#include "engine/run/Runtime.h"
#include "engine/run/Single.h"
#include "game/player/PlayerDataJson.h"
#include "game/tables/BLTools.h"
#include "game/tables/ConfigManager.h"
#include "game/tables/ModelManager.h"
#include "game/tables/PropDataModel.h"

namespace {

// Every count the profile keeps stays within 0 ... 2147483647; sums are taken wide so that no
// addition can overflow on the way.
int Limit(std::int64_t value) {
    // The caller must widen before adding, as the clamp comes too late for an int sum that has
    // already overflowed. 2147483647 + 1 gives 2147483647, and 20 - 30 gives 0.
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}

}  // namespace

PlayerManager::PlayerManager(engine::Runtime& runtime) : runtime_(runtime) {}

PlayerManager::~PlayerManager() {
    // The hook's lambda holds this object, so it must not outlive it. The id is 0 until Init has
    // added the hook.
    if (frameEndHook_)
        runtime_.RemoveHook(frameEndHook_);
}

PlayerManager& PlayerManager::Instance() {
    return engine::Single<PlayerManager>::Get();
}

void PlayerManager::Init() {
    // The path must be set before LoadPlayerData, which reads from it and may already write to it.
    storagePath_ = runtime_.Get<engine::DataFolder>().File(kFileName);
    LoadPlayerData();
    // Several earnings in one frame cost one write, since SavePlayerData clears the flag. A board
    // save in the same frame clears it too.
    frameEndHook_ = runtime_.AddHook(engine::FramePhase::EndOfFrame, [this] {
        if (earnedUnsaved_)
            SaveEarnings();
    });
}

void PlayerManager::SubscribeUIInited(engine::Event<>& onUIInited) {
    uiInited_ = onUIInited.Connect([this] { OnAllUIInited(); });
}

void PlayerManager::SubscribeRestGame(engine::Event<>& onRestGame) {
    restGame1024_ = onRestGame.Connect([this] { Set1024Get(true); });
    restGame2048_ = onRestGame.Connect([this] {
        Set2048Get(true);
        // The old board is given up with whatever it kept, and a prop cut short by the restart
        // stays spent, as it is in play.
        unplaced_.clear();
        // Without the hold, FileData stops adding the prop back and SaveGameScene stores new
        // boards again.
        heldProp_.reset();
    });
}

void PlayerManager::LoadPlayerData() {
    // What a save killed half-way left behind.
    engine::AtomicFile::RemoveStrays(storagePath_);
    std::string text;
    std::string error;
    const engine::AtomicFile::ReadStatus status =
        engine::AtomicFile::Read(storagePath_, text, &error);
    std::optional<PlayerData> loaded;
    std::vector<std::string> repairs;
    if (status == engine::AtomicFile::ReadStatus::Ok)
        loaded = PlayerDataJson::Read(text, error, repairs);
    if (loaded) {
        data_ = std::move(*loaded);
        // Adds to the list the parser began, so the copy and the warnings below cover both kinds
        // of repair.
        RepairLoaded(repairs);
        for (const std::string& repair : repairs)
            engine::Log::Warning(repair);
        // The copy has to be made before any write replaces the original. If it cannot be made,
        // writing is blocked so that the original is not lost.
        if (!repairs.empty() && !KeepOriginal(text))
            keepFile_ = true;
    } else {
        // A status that matches neither branch below, as for a file that does not exist, goes
        // straight on to the first save.
        data_ = PlayerData{};
        if (status == engine::AtomicFile::ReadStatus::Failed) {
            // Out of reach is not damaged (no permission, no file handle left, a disk error,
            // something else in its place): the player's file may be whole, so it is neither
            // moved nor overwritten.
            engine::Log::Error("parse local data error:", error);
            keepFile_ = true;
            Report({SaveProblem::Kind::NotRead, SaveProblem::ReasonOf(error)},
                   "the saved game cannot be read (" + error + "); " + storagePath_ +
                       " is left as it is, and this run's progress is not saved");
        } else if (status == engine::AtomicFile::ReadStatus::Ok ||
                   status == engine::AtomicFile::ReadStatus::TooLarge) {
            // The player's file is kept for a look later instead of being overwritten.
            engine::Log::Error("parse local data error:", error);
            std::string moveError;
            // Once the damaged file is moved, its name is free and the save below can write the
            // new profile there.
            if (const auto aside = engine::AtomicFile::SetAside(storagePath_, &moveError)) {
                Report({SaveProblem::Kind::SetAside,
                        std::filesystem::path(*aside).filename().string()},
                       "the saved game is damaged (" + error + "); it is kept as " + *aside +
                           ", and a new game begins");
            } else {
                keepFile_ = true;
                Report({SaveProblem::Kind::NotRead, SaveProblem::ReasonOf(moveError)},
                       "the saved game is damaged (" + error + ") and " + moveError +
                           "; it is left as it is, and this run's progress is not saved");
            }
        }
        // Where keepFile_ was set above, WriteFile refuses this write. The saved score and fusion
        // count are still 0 here, which agrees with the default profile.
        SavePlayerData();
    }
    // The loaded score and fusion count belong to the board in the file, so FileData keeps writing
    // them until the next board save.
    savedCurrentScore_ = data_.currentScore;
    savedFuseNum_ = data_.currentFuseNum;

    if (data_.currentSkin < 0) {
        // Set directly as well, because AddSkin returns without selecting the skin when 3 is
        // already owned.
        data_.currentSkin = 3;
        AddSkin(3);
    }
    // The draw replaces -1, so once a write has stored it, later starts do not draw again.
    if (data_.isPingFen == -1)
        data_.isPingFen = runtime_.random().Range(0, 2);
    // Repairs are no earnings: they reach the file with whatever write comes next.
    earnedUnsaved_ = false;
}

void PlayerManager::RepairLoaded(std::vector<std::string>& repairs) {
    if (data_.gameScene.size() > kSavedBoardLimit) {
        repairs.push_back("player_data: gameScene holds " + std::to_string(data_.gameScene.size()) +
                          " spheres, the first " + std::to_string(kSavedBoardLimit) + " are kept");
        data_.gameScene.resize(kSavedBoardLimit);
    }
    const int count = SkinCount();
    // -1 is "none chosen yet"; any other index outside the table is taken as that. Without the
    // skin table there is nothing to judge by.
    if (count > 0 && data_.currentSkin != -1 &&
        (data_.currentSkin < 0 || data_.currentSkin >= count)) {
        repairs.push_back("player_data: currentSkin " + std::to_string(data_.currentSkin) +
                          " is no skin, dropped");
        // LoadPlayerData replaces this -1 with skin 3, so the repair has to run before that step.
        data_.currentSkin = -1;
    }
}

bool PlayerManager::KeepOriginal(const std::string& text) {
    std::string error;
    // The copy is made from the text that was parsed, not from a second read of the file.
    if (const auto kept = engine::AtomicFile::KeepCopy(storagePath_, text, &error)) {
        engine::Log::Warning("the profile as it was before its repair is kept as ", *kept);
        return true;
    }
    engine::Log::Error(error + "; " + storagePath_ +
                       " is left as it is and this run's progress is not saved");
    return false;
}

void PlayerManager::SavePlayerData() {
    // Stays cleared even if the write fails, so a full disk does not bring a new attempt every
    // frame; the next earning or board save tries again.
    earnedUnsaved_ = false;
    WriteFile(FileData());
}

void PlayerManager::SaveEarnings() {
    SavePlayerData();
}

PlayerData PlayerManager::FileData() const {
    // A copy, so the changes below do not touch the running game. If the board was saved at score
    // 300 and play has reached 450, a write for earned coins still stores 300 beside that board.
    PlayerData data = data_;
    // The board in the file is the one of the last board save: its score goes with it.
    data.currentScore = savedCurrentScore_;
    data.currentFuseNum = savedFuseNum_;
    // With 3 in stock, a press leaves 2 in memory while the file still gets 3, until EndPropUse or
    // a restart lifts the hold.
    if (heldProp_) {
        for (auto& [id, count] : data.propDic)
            if (id == *heldProp_)
                count = Limit(std::int64_t{count} + 1);
    }
    return data;
}

void PlayerManager::WriteFile(const PlayerData& data) {
    engine::Log::Info("save player data");
    ++writes_;
    // The file kept as found at start is the player's until it is gone: once nothing is in its
    // place any more (the player moved it away), this run's profile may take the name.
    struct stat st {};
    // lstat does not follow links, so a symbolic link with a missing target still counts as
    // something in place. Only ENOENT shows that the name is free; another error, such as a denied
    // permission, proves nothing.
    if (keepFile_ && ::lstat(storagePath_.c_str(), &st) != 0 && errno == ENOENT)
        keepFile_ = false;
    if (keepFile_) {
        engine::Log::Error("save player data error:" + storagePath_ +
                           " is kept as it was found at start");
        return;
    }
    std::string error;
    if (!engine::AtomicFile::Write(storagePath_, PlayerDataJson::Write(data), &error)) {
        engine::Log::Error("save player data error:", error);
        // Told once for a spell of failures; every save point tries again.
        if (problem_.kind != SaveProblem::Kind::NotWritten)
            Report({SaveProblem::Kind::NotWritten, SaveProblem::ReasonOf(error)},
                   "progress not saved (" + error + "); trying again at the next save");
        return;
    }
    // A SetAside problem stays, since saving the new game does not bring the old one back. NotRead
    // can end only after the check above has lifted keepFile_.
    if (problem_.kind == SaveProblem::Kind::NotWritten || problem_.kind == SaveProblem::Kind::NotRead)
        Report({}, "progress saved again in " + storagePath_);
}

void PlayerManager::Report(SaveProblem problem, const std::string& line) {
    // Stored before the event is raised, so a listener that asks saveProblem() sees the new state.
    // After the move only problem_ may be read. A default SaveProblem reports that the trouble is
    // over.
    problem_ = std::move(problem);
    runtime_.log().Write(problem_.kind == SaveProblem::Kind::None ? engine::LogLevel::Info
                                                                  : engine::LogLevel::Error,
                         line);
    // The player must hear of it even with the log off: their progress is at stake.
    if (!runtime_.log().Enabled())
        std::fprintf(stderr, "orbfuse: %s\n", line.c_str());
    SaveProblemEvent.Raise(problem_);
}

// Announces by calling the ordinary setters with stored values or an increment of 0, so the
// interface is filled by the same events as in play. Unchanged values do not call Earned, so this
// alone causes no write.
void PlayerManager::OnAllUIInited() {
    const bool boardSaved = !data_.gameScene.empty();
    SetMaxScore(data_.maxScore);
    AddLevel(0);
    // A score belongs to its board: without a saved one, the game starts again from 0.
    SetCurrentScore(boardSaved ? data_.currentScore : 0);
    if (const auto* props = Tables::ModelManager::Instance().Find("PropData")) {
        // Also gives each prop of the table an entry with count 0 if the profile has none yet.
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
    // The new best is stored and announced before the score: with a best of 500, a score of 520
    // raises MaxScoreChangedEvent(520) first.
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
    // A level-up starts the fusion count again at 0. AddLevel(0) is the start-up announcement and
    // keeps the count, but only when there is a saved board it belongs to.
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
    SetCoins(Limit(std::int64_t{data_.coinNum} + num));
}

void PlayerManager::UseCoin(int num) {
    // Does not refuse a short balance: 20 coins less 30 leaves 0, so a caller that must refuse has
    // to compare with GetCoinNum first.
    SetCoins(Limit(std::int64_t{data_.coinNum} - num));
}

void PlayerManager::SetCoins(int coins) {
    // Only a real change asks for a write, while the event below is raised either way;
    // AddCoinNum(0) relies on this to announce the balance.
    if (coins != data_.coinNum)
        Earned();
    data_.coinNum = coins;
    CoinChangedEvent.Raise(data_.coinNum);
}

int PlayerManager::SkinCount() const {
    return Tables::ModelManager::Instance().Count("SkinData");
}

// Checks the index against the table but not whether the skin is owned.
void PlayerManager::SetCurrentSkin(int index) {
    // A negative index names no skin either; it would reach the tray's textures as one.
    if (index < 0 || index >= SkinCount()) {
        engine::Log::Error("设置皮肤数据错误", index);
        return;
    }
    if (index != data_.currentSkin)
        Earned();
    data_.currentSkin = index;
    CurrentSkinChangedEvent.Raise(index);
}

void PlayerManager::AddSkin(int index) {
    if (index < 0 || index >= SkinCount()) {
        engine::Log::Error("增加皮肤数据错误", index);
        return;
    }
    // An owned skin is not selected again here; that takes SetCurrentSkin.
    if (std::find(data_.playerAllSkin.begin(), data_.playerAllSkin.end(), index) !=
        data_.playerAllSkin.end()) {
        engine::Log::Warning("已经有了这个皮肤");
        return;
    }
    // Added before the two events, so their listeners already find the skin in the list.
    data_.playerAllSkin.push_back(index);
    Earned();
    SetCurrentSkin(index);
    SkinNumChangedEvent.Raise(index);
}

std::vector<int>& PlayerManager::GetAllSkin() {
    // The configured skin put in here does not call Earned, so it reaches the file with the next
    // write. The result is the live list, and AddSkin during a walk over it can invalidate the
    // iterators.
    if (data_.playerAllSkin.empty())
        data_.playerAllSkin.push_back(Manager::ConfigManager::Instance().GetGameConfig().skinId);
    return data_.playerAllSkin;
}

int PlayerManager::OwnedSkinCount() {
    const int count = SkinCount();
    // A negative count would become an enormous size, hence the max. With 5 skins in the table,
    // the list 3, 3, 9, 1 counts as 2.
    std::vector<bool> owned(static_cast<std::size_t>(std::max(count, 0)));
    int found = 0;
    for (int index : GetAllSkin()) {
        if (index >= 0 && index < count && !owned[static_cast<std::size_t>(index)]) {
            owned[static_cast<std::size_t>(index)] = true;
            ++found;
        }
    }
    return found;
}

// The pointer leads into propDic and holds only until an entry is added.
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

// Raises no event itself; AddPropNum and UseProp do that after the call.
void PlayerManager::SetPropNum(int propId, int num) {
    const int limited = Limit(num);
    if (int* count = FindProp(propId)) {
        if (*count != limited)
            Earned();
        *count = limited;
    } else {
        // A new entry of 0 means the same as no entry, so it is not worth a write.
        if (limited != 0)
            Earned();
        data_.propDic.emplace_back(propId, limited);
    }
}

void PlayerManager::AddPropNum(int propId, int num) {
    const int* existing = FindProp(propId);
    SetPropNum(propId, Limit(std::int64_t{existing ? *existing : 0} + num));
    PropNumChangedEvent.Raise(propId, GetPropNum(propId));
}

bool PlayerManager::UseProp(int propId, int num) {
    const int* count = FindProp(propId);
    // A prop without an entry fails even for num 0. A failure changes nothing and raises no event.
    if (!count || *count < num)
        return false;
    // SpendProp sets heldProp_ before it gets here, so the write this causes at the end of the
    // frame still carries the stock from before the press.
    SetPropNum(propId, Limit(std::int64_t{*count} - num));
    PropNumChangedEvent.Raise(propId, GetPropNum(propId));
    return true;
}

void PlayerManager::SetMaxSphereNum(int num) {
    // Does not call Earned, so the new count waits for the next write.
    data_.maxSphereNum = Limit(num);
}

void PlayerManager::AddMaxSphereNum(int num) {
    SetMaxSphereNum(Limit(std::int64_t{data_.maxSphereNum} + num));
    MaxSphereNumChangedEvent.Raise(data_.maxSphereNum);
}

void PlayerManager::SetIsSfs(bool value) {
    // The three switches here do not call Earned either: a changed setting is in force at once but
    // reaches the file with the next write.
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
    // Goes with the coins it paid, so the first-video reward is never paid twice.
    if (data_.isFirstShopAds)
        Earned();
    data_.isFirstShopAds = false;
    IsFirstShopAdsChangedEvent.Raise(false);
}

void PlayerManager::BeginSceneSave(std::size_t count) {
    // Cleared first, so the kept spheres that EndSceneSave appends do not pile up from save to
    // save.
    data_.gameScene.clear();
    engine::Log::Info("保存场景共", count, "个球");
}

void PlayerManager::AddSavedSphere(int sphereName, const engine::Vector3& position) {
    // The separator must stay the comma on which PlayerDataJson splits a position, or the sphere
    // is dropped at the next load.
    data_.gameScene.emplace_back(sphereName, BLTools::ToStr(position, ","));
}

void PlayerManager::EndSceneSave() {
    // Spheres the restore could not place go after those in play, so they are saved again with
    // each new board until a restart clears them.
    data_.gameScene.insert(data_.gameScene.end(), unplaced_.begin(), unplaced_.end());
    // Taken only once the board is complete, so the score and fusion count in the file match the
    // board beside them.
    savedCurrentScore_ = data_.currentScore;
    savedFuseNum_ = data_.currentFuseNum;
}
