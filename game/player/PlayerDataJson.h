#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/player/PlayerData.h"

// The save file's text: one JSON object without white space, one member per PlayerData field
// in declaration order and spelling, propDic keys as decimal texts, gameScene entries as
// {"name":<number>,"pos":"x,y,z"}.
//
// Reading is forgiving of a damaged or hand-edited file: a missing member keeps its default, an
// unknown one is ignored, a member of the wrong JSON type keeps its default, a count beyond
// 0 ... 2147483647 is clamped into it, and a board entry that is not a sphere number with three
// finite coordinates is dropped. Each such repair adds a line to `repairs`.
class PlayerDataJson {
public:
    static std::string Write(const PlayerData& data);

    // None, with the reason in `error`, when the text is not a JSON object.
    static std::optional<PlayerData> Read(std::string_view text, std::string& error,
                                          std::vector<std::string>& repairs);

    // 2, 4, 8 ... 4096.
    static bool IsSphereNumber(int number);
};
