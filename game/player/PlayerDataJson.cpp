/*
 * Turns a PlayerData into compact JSON text and back. Writing builds an order-keeping object
 * member by member. Reading tests the nesting depth, parses into sorted members while a callback
 * records the order of the propDic keys, and then has Reader copy the members over a default-built
 * PlayerData. Text that nests too deep, does not parse or is no object fails as a whole, while a
 * bad member or entry inside a good object is clamped, dropped or left at its default with a line
 * in repairs. Keys are spelled in both Write and Read, so a new field needs a line in each.
 */
#include "game/player/PlayerDataJson.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <utility>

#include "engine/core/JsonDepth.h"
#include "game/tables/BLTools.h"
#include "game/tables/NumberText.h"

namespace {

// Written in field order; read into sorted members, whose look-ups stay fast however many keys a
// file holds (the order-keeping kind searches its members one by one).
using Json = nlohmann::ordered_json;
using ReadJson = nlohmann::json;

// Held as 64-bit values so that the range checks, and a sum such as hi + 1 in Reader::Int, cannot
// overflow.
constexpr std::int64_t kIntMin = std::numeric_limits<int>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();

// The value when it is a JSON integer that an int can hold.
std::optional<int> ExactInt(const ReadJson& j) {
    // The parser stores a non-negative integer as unsigned, and is_number_integer is true for that
    // kind too, so the unsigned test must come first: 18446744073709551615 read as a signed 64-bit
    // value would turn into -1 and pass.
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(kIntMax))
            return static_cast<int>(u);
    } else if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (std::in_range<int>(v))
            return static_cast<int>(v);
    }
    return std::nullopt;
}

// Copies members of one parsed object into the caller's variables. A missing key or a wrong type
// leaves the variable untouched, so it must hold its default beforehand. Only references are kept,
// so the object and the repairs list must outlive the Reader.
struct Reader {
    const ReadJson& object;
    std::vector<std::string>& repairs;

    void Note(std::string_view key, std::string_view what) {
        repairs.push_back("player_data: " + std::string(key) + " " + std::string(what));
    }

    // Any JSON number, clamped into [lo, hi] (a fraction is cut off); none for another type.
    std::optional<int> Int(const ReadJson& j, std::string_view key, std::int64_t lo,
                           std::int64_t hi) {
        std::int64_t v = 0;
        bool exact = true;
        if (j.is_number_unsigned()) {
            const auto u = j.get<std::uint64_t>();
            // A value above hi is replaced by hi + 1, just enough to fail the range check below; a
            // plain cast of a huge one could come out negative and be clamped to lo instead. With
            // hi at 2147483647, 3000000000 becomes 2147483648 and is stored as 2147483647.
            v = u > static_cast<std::uint64_t>(hi) ? hi + 1 : static_cast<std::int64_t>(u);
        } else if (j.is_number_integer()) {
            v = j.get<std::int64_t>();
        } else if (j.is_number_float() && !std::isnan(j.get<double>())) {
            const double d = j.get<double>();
            exact = std::trunc(d) == d;
            // Converting a double that int64 cannot hold is undefined, so values from 9.2e18
            // outwards are swapped for one just outside the range before the cast. A small one is
            // cut toward zero: 2.7 gives 2, and -0.5 gives 0, which a count accepts.
            v = d >= 9.2e18 ? hi + 1 : d <= -9.2e18 ? lo - 1 : static_cast<std::int64_t>(d);
        } else {
            Note(key, "has the wrong type, keeping the default");
            return std::nullopt;
        }
        // This returns before the whole-number note, so a value that is both out of range and
        // fractional is noted once.
        if (v < lo || v > hi) {
            const std::int64_t clamped = v < lo ? lo : hi;
            Note(key, "is out of range, using " + std::to_string(clamped));
            return static_cast<int>(clamped);
        }
        if (!exact)
            Note(key, "is not a whole number, using " + std::to_string(v));
        return static_cast<int>(v);
    }

    // For members that cannot be negative: -5 is stored as 0, with a note.
    void Count(const char* key, int& out) { Integer(key, out, 0, kIntMax); }
    void Integer(const char* key, int& out, std::int64_t lo = kIntMin, std::int64_t hi = kIntMax) {
        auto it = object.find(key);
        if (it == object.end())
            return;
        if (auto v = Int(*it, key, lo, hi))
            out = *v;
    }
    void Bool(const char* key, bool& out) {
        auto it = object.find(key);
        if (it == object.end())
            return;
        if (it->is_boolean()) {
            out = it->get<bool>();
        } else {
            Note(key, "has the wrong type, keeping the default");
        }
    }

    void Scene(std::vector<SceneSphereData>& out) {
        auto it = object.find("gameScene");
        if (it == object.end())
            return;
        if (!it->is_array()) {
            Note("gameScene", "has the wrong type, keeping the default");
            return;
        }
        // From here on the file's list replaces the default, even if every entry is dropped and
        // the board ends up empty.
        out.clear();
        std::size_t index = 0;
        for (const ReadJson& entry : *it) {
            // The index also counts dropped entries, so a note names the entry's place in the file
            // and not its place in out.
            const std::string key = "gameScene[" + std::to_string(index++) + "]";
            if (!entry.is_object()) {
                Note(key, "is not an object, dropped");
                continue;
            }
            auto name = entry.find("name");
            auto pos = entry.find("pos");
            // ExactInt and not Int: cutting or clamping would make another sphere of the entry,
            // such as 2 out of 2.5, so it is dropped instead.
            const std::optional<int> number = name == entry.end() ? std::nullopt : ExactInt(*name);
            if (!number || !PlayerDataJson::IsSphereNumber(*number)) {
                Note(key, "has no sphere number, dropped");
                continue;
            }
            SceneSphereData sphere(*number, "");
            if (pos != entry.end()) {
                if (!pos->is_string()) {
                    Note(key, "has a position of the wrong type, dropped");
                    continue;
                }
                sphere.pos = pos->get<std::string>();
            }
            // The vector serves only as a check. The sphere keeps the text as read, so loading and
            // saving a board does not alter its digits.
            const std::optional<engine::Vector3> v = BLTools::TryToVec3(sphere.pos, ',');
            if (!v || !std::isfinite(v->x) || !std::isfinite(v->y) || !std::isfinite(v->z)) {
                Note(key, "has no position of three finite numbers, dropped");
                continue;
            }
            out.push_back(std::move(sphere));
        }
    }

    void Skins(std::vector<int>& out) {
        auto it = object.find("playerAllSkin");
        if (it == object.end())
            return;
        if (!it->is_array()) {
            Note("playerAllSkin", "has the wrong type, keeping the default");
            return;
        }
        out.clear();
        // Negative, unknown and repeated indices are kept as they are;
        // PlayerManager::OwnedSkinCount leaves them out when it counts.
        for (const ReadJson& skin : *it) {
            if (const std::optional<int> index = ExactInt(skin)) {
                out.push_back(*index);
            } else {
                Note("playerAllSkin", "holds an entry that is not a skin index, dropped");
            }
        }
    }

    // propOrder: the members of propDic in the order the file gives them.
    void Props(std::vector<std::pair<int, int>>& out, const std::vector<std::string>& propOrder) {
        auto it = object.find("propDic");
        if (it == object.end())
            return;
        if (!it->is_object()) {
            Note("propDic", "has the wrong type, keeping the default");
            return;
        }
        out.clear();
        std::unordered_map<int, std::size_t> slot;  // prop id -> its place in out
        // A key repeated in the file comes up twice here, but the parsed object holds one value
        // for it, so the second visit stores the same count again.
        for (const std::string& name : propOrder) {
            auto member = it->find(name);
            if (member == it->end())
                continue;
            const std::string key = "propDic[" + name + "]";
            const std::optional<int> id = Tables::NumberText::ParseInt<int>(name);
            if (!id) {
                Note(key, "is not a prop id, dropped");
                continue;
            }
            // Read before the id claims a slot, so an entry whose count has the wrong type neither
            // takes a place nor replaces an earlier count.
            const std::optional<int> count = Int(*member, key, 0, kIntMax);
            if (!count)
                continue;
            // "01" and "1" name the same prop: the later one wins, in the place of the first.
            if (auto [at, added] = slot.try_emplace(*id, out.size()); added) {
                out.emplace_back(*id, *count);
            } else {
                // {"1":5,"7":2,"01":9} ends as 1 -> 9, then 7 -> 2.
                out[at->second].second = *count;
            }
        }
    }
};

}  // namespace

bool PlayerDataJson::IsSphereNumber(int number) {
    // number & (number - 1) clears the lowest set bit, which leaves 0 only for a power of two: 8 &
    // 7 is 0, 6 & 5 is 4. The range test must come first, as it keeps out 0, which would pass the
    // bit test, and the smallest int, whose subtraction would overflow.
    return number >= 2 && number <= 4096 && (number & (number - 1)) == 0;
}

std::string PlayerDataJson::Write(const PlayerData& d) {
    Json scene = Json::array();
    for (const SceneSphereData& s : d.gameScene) {
        Json entry = Json::object();
        entry["name"] = s.name;
        entry["pos"] = s.pos;
        scene.push_back(std::move(entry));
    }
    // Ids are unique already; appending skips the one-by-one search a keyed insert makes.
    Json props = Json::object();
    // Nothing here merges equal ids. Reader::Props and PlayerManager::SetPropNum keep them unique,
    // the latter by appending only when FindProp finds none.
    auto& members = props.get_ref<Json::object_t&>();
    members.reserve(d.propDic.size());
    for (const auto& [id, count] : d.propDic)
        members.emplace_back(std::to_string(id), count);

    Json j = Json::object();
    j["maxScore"] = d.maxScore;
    j["playerLevel"] = d.playerLevel;
    j["isSfx"] = d.isSfx;
    j["isMusic"] = d.isMusic;
    j["isVibbation"] = d.isVibbation;
    j["gameScene"] = std::move(scene);
    j["currentScore"] = d.currentScore;
    j["currentFuseNum"] = d.currentFuseNum;
    j["isNeedleGuide"] = d.isNeedleGuide;
    j["coinNum"] = d.coinNum;
    j["currentSkin"] = d.currentSkin;
    j["playerAllSkin"] = d.playerAllSkin;
    j["isFirstShopAds"] = d.isFirstShopAds;
    j["propDic"] = std::move(props);
    j["maxSphereNum"] = d.maxSphereNum;
    j["isPingFen"] = d.isPingFen;
    j["isShow1024Get"] = d.isShow1024Get;
    j["isShow2048Get"] = d.isShow2048Get;
    // Replacement characters for bytes that are not UTF-8: a position text never has any, and a
    // save must not fail over one.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<PlayerData> PlayerDataJson::Read(std::string_view text, std::string& error,
                                               std::vector<std::string>& repairs) {
    // The member order of propDic, which sorted members lose: the members of the top-level
    // object's "propDic" (depth 2 below it), the last "propDic" of the file counting.
    std::vector<std::string> propOrder;
    bool inPropDic = false;
    // Runs during the parse. Any other key at depth 1 switches the flag off, so
    // {"propDic":{"3":1},"x":{"9":1}} records only "3".
    auto watchKeys = [&](int depth, ReadJson::parse_event_t event, ReadJson& parsed) {
        if (event == ReadJson::parse_event_t::key) {
            if (depth == 1) {
                inPropDic = parsed.get_ref<const std::string&>() == "propDic";
                if (inPropDic)
                    propOrder.clear();
            } else if (depth == 2 && inPropDic) {
                propOrder.push_back(parsed.get<std::string>());
            }
        }
        // False would discard the value from the parsed result.
        return true;
    };
    // Tested on the text itself, so a file that nests too deep is turned away before a tree is
    // built from it.
    if (engine::JsonNestsDeeperThan(text)) {
        error = "the profile nests deeper than " + std::to_string(engine::kMaxJsonDepth) +
                " levels";
        return std::nullopt;
    }
    ReadJson j;
    // The base exception is caught because parse throws more than syntax errors: a number such as
    // 1e999, too large for a double, raises out_of_range.
    try {
        j = ReadJson::parse(text, watchKeys);
    } catch (const ReadJson::exception& e) {
        error = e.what();
        return std::nullopt;
    }
    if (!j.is_object()) {
        error = "the profile is not a JSON object";
        return std::nullopt;
    }
    PlayerData d;
    Reader r{j, repairs};
    r.Count("maxScore", d.maxScore);
    r.Count("playerLevel", d.playerLevel);
    r.Bool("isSfx", d.isSfx);
    r.Bool("isMusic", d.isMusic);
    r.Bool("isVibbation", d.isVibbation);
    r.Scene(d.gameScene);
    r.Count("currentScore", d.currentScore);
    r.Count("currentFuseNum", d.currentFuseNum);
    r.Bool("isNeedleGuide", d.isNeedleGuide);
    r.Count("coinNum", d.coinNum);
    // Integer and not Count, here and for isPingFen, because -1 is a meaningful value that Count
    // would turn into 0.
    r.Integer("currentSkin", d.currentSkin);
    r.Skins(d.playerAllSkin);
    r.Bool("isFirstShopAds", d.isFirstShopAds);
    r.Props(d.propDic, propOrder);
    r.Count("maxSphereNum", d.maxSphereNum);
    r.Integer("isPingFen", d.isPingFen);
    r.Bool("isShow1024Get", d.isShow1024Get);
    r.Bool("isShow2048Get", d.isShow2048Get);
    return d;
}
