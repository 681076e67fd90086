/*
 * Reads single cells of a data row for derived models: a successful read fills the output, a
 * failed one leaves it untouched and stores a message for initError(), so reads can be chained
 * with &&.
 */
#include "game/tables/BaseModel.h"

#include "game/tables/NumberText.h"

namespace Tables {

bool BaseModel::ReadInt(const std::vector<std::string>& cells, std::size_t column, int& out) {
    if (column >= cells.size()) {
        initError_ = "column " + std::to_string(column) + " is missing";
        return false;
    }
    if (auto v = NumberText::ParseInt<int>(cells[column])) {
        out = *v;
        return true;
    }
    initError_ = "column " + std::to_string(column) + " \"" + cells[column] +
                 "\" is not a 32-bit whole number";
    return false;
}

bool BaseModel::ReadText(const std::vector<std::string>& cells, std::size_t column,
                         std::string& out) {
    // A row may have fewer cells than the model expects, so the bound is tested before indexing.
    if (column >= cells.size()) {
        initError_ = "column " + std::to_string(column) + " is missing";
        return false;
    }
    out = cells[column];
    return true;
}

}  // namespace Tables
