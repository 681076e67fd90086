#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Unique.h"
#include "game/tables/BaseModel.h"

namespace Tables {

// Which model kind each data table's rows become.
class ModelBuilder {
public:
    // The model of the table named exactly tableName (GetAward, LevelData, PropData, ScoreData,
    // SkinData) filled from the cells; none when cell 1 is empty, the name is not one of those,
    // or the row cannot be read (then *error, when given, says why).
    static engine::Unique<BaseModel> BuildSystemModel(std::string_view tableName,
                                                      const std::vector<std::string>& cells,
                                                      std::string* error = nullptr);
    // Whether BuildSystemModel knows the table.
    static bool KnowsTable(std::string_view tableName);
    // No user models exist; always none.
    static engine::Unique<BaseModel> BuildUserModel(std::string_view modelName,
                                                    std::string_view modelText);
};

}  // namespace Tables
