/*
 * Reads cells 1 to 5 in order; a failure leaves the later fields untouched.
 */
#include "game/tables/SkinDataModel.h"

namespace Tables {

bool SkinDataModel::initModel(const std::vector<std::string>& cells) {
    return ReadInt(cells, 1, num_) && ReadText(cells, 2, icon_) && ReadText(cells, 3, mian_) &&
           ReadText(cells, 4, kuang_) && ReadText(cells, 5, di_);
}

}  // namespace Tables
