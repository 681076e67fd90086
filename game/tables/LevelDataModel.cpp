/*
 * Fills a level row from cells 1 and 2, stopping at the first failure.
 */
#include "game/tables/LevelDataModel.h"

namespace Tables {

bool LevelDataModel::initModel(const std::vector<std::string>& cells) {
    return ReadInt(cells, 1, level_) && ReadInt(cells, 2, num_);
}

}  // namespace Tables
