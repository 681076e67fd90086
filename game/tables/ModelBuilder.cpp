/*
 * Turns the cells of one data row into the model kind chosen by the table's name. BuildSystemModel
 * creates an empty model through MakeModel, then lets the model read its own cells. The caller
 * owns the result.
 */
#include "game/tables/ModelBuilder.h"

#include "game/tables/GetAwardModel.h"
#include "game/tables/LevelDataModel.h"
#include "game/tables/PropDataModel.h"
#include "game/tables/ScoreDataModel.h"
#include "game/tables/SkinDataModel.h"

namespace Tables {

namespace {

// The match is case-sensitive. A new table needs its branch here, which serves both building and
// KnowsTable.
std::unique_ptr<BaseModel> MakeModel(std::string_view tableName) {
    if (tableName == "GetAward")
        return std::make_unique<GetAwardModel>();
    if (tableName == "LevelData")
        return std::make_unique<LevelDataModel>();
    if (tableName == "PropData")
        return std::make_unique<PropDataModel>();
    if (tableName == "ScoreData")
        return std::make_unique<ScoreDataModel>();
    if (tableName == "SkinData")
        return std::make_unique<SkinDataModel>();
    return nullptr;
}

}  // namespace

std::unique_ptr<BaseModel> ModelBuilder::BuildSystemModel(std::string_view tableName,
                                                          const std::vector<std::string>& cells,
                                                          std::string* error) {
    // This exit leaves *error untouched, so a null result with no message means a row without an
    // id.
    if (cells.size() < 2 || cells[1].empty())
        return nullptr;
    std::unique_ptr<BaseModel> model = MakeModel(tableName);
    if (!model) {
        if (error)
            *error = "no model kind for table " + std::string(tableName);
        return nullptr;
    }
    if (!model->initModel(cells)) {
        // The message is copied out before the failed model is destroyed on return.
        if (error)
            *error = model->initError();
        return nullptr;
    }
    return model;
}

bool ModelBuilder::KnowsTable(std::string_view tableName) {
    // Builds a model just to test for null, so the list of known names stays in MakeModel alone.
    return MakeModel(tableName) != nullptr;
}

std::unique_ptr<BaseModel> ModelBuilder::BuildUserModel(std::string_view, std::string_view) {
    return nullptr;
}

}  // namespace Tables
