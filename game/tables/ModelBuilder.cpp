/*
 * Turns one split table row into a typed model. BuildSystemModel checks that the row has an id,
 * MakeModel picks the class by table name, and the model's own initModel fills it from the cells.
 * KnowsTable asks MakeModel too, so a new kind is added in one place.
 */
#include "game/tables/ModelBuilder.h"

#include "game/tables/GetAwardModel.h"
#include "game/tables/LevelDataModel.h"
#include "game/tables/PropDataModel.h"
#include "game/tables/ScoreDataModel.h"
#include "game/tables/SkinDataModel.h"

namespace Tables {

namespace {

engine::Unique<BaseModel> MakeModel(std::string_view tableName) {
    if (tableName == "GetAward")
        return engine::MakeUnique<GetAwardModel>();
    if (tableName == "LevelData")
        return engine::MakeUnique<LevelDataModel>();
    if (tableName == "PropData")
        return engine::MakeUnique<PropDataModel>();
    if (tableName == "ScoreData")
        return engine::MakeUnique<ScoreDataModel>();
    if (tableName == "SkinData")
        return engine::MakeUnique<SkinDataModel>();
    return nullptr;
}

}  // namespace

engine::Unique<BaseModel> ModelBuilder::BuildSystemModel(std::string_view tableName,
                                                         const std::vector<std::string>& cells,
                                                         std::string* error) {
    // The size test guards cells[1]. This exit leaves *error untouched, so ParseTable drops rows
    // with an empty id before calling.
    if (cells.size() < 2 || cells[1].empty())
        return nullptr;
    engine::Unique<BaseModel> model = MakeModel(tableName);
    if (!model) {
        if (error)
            *error = "no model kind for table " + std::string(tableName);
        return nullptr;
    }
    if (!model->initModel(cells)) {
        // Copied now because initError() refers into the model, which is destroyed on return.
        if (error)
            *error = model->initError();
        return nullptr;
    }
    return model;
}

bool ModelBuilder::KnowsTable(std::string_view tableName) {
    return MakeModel(tableName) != nullptr;
}

engine::Unique<BaseModel> ModelBuilder::BuildUserModel(std::string_view, std::string_view) {
    return nullptr;
}

}  // namespace Tables
