/*
 * Reads cells 1 and 2; a failed first skips the second.
 */
#include "game/tables/ScoreDataModel.h"

namespace Tables {

bool ScoreDataModel::initModel(const std::vector<std::string>& cells) {
    return ReadInt(cells, 1, level_) && ReadInt(cells, 2, num_);
}

}  // namespace Tables
