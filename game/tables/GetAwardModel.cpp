/*
 * Fills an award row from cells 1 and 2, stopping at the first failure.
 */
#include "game/tables/GetAwardModel.h"

namespace Tables {

bool GetAwardModel::initModel(const std::vector<std::string>& cells) {
    return ReadInt(cells, 1, num_) && ReadInt(cells, 2, coin_);
}

}  // namespace Tables
