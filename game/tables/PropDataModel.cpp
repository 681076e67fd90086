/*
 * Reads cells 1 to 3 in order, stopping at the first failure.
 */
#include "game/tables/PropDataModel.h"

namespace Tables {

bool PropDataModel::initModel(const std::vector<std::string>& cells) {
    return ReadInt(cells, 1, id_) && ReadText(cells, 2, name_) && ReadText(cells, 3, shopIcon_);
}

}  // namespace Tables
