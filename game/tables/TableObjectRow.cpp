/*
 * Turns cell text into typed values on reading, through ToValue, and values back into text on
 * writing, through ToString().
 */
#include "game/tables/TableObjectRow.h"

namespace Tables {

TableValue TableObjectRow::ToValue(std::string_view cell) {
    // Number spelling is lost here: cells "5" and "5.0" both become 5 and compare equal as keys.
    if (auto number = NumberText::ParseFloat<double>(cell))
        return TableValue(*number);
    return TableValue(cell);
}

std::optional<TableValue> TableObjectRow::GetPrimaryKey() const {
    return ToValue(Get(1));
}

TableValue TableObjectRow::GetValue(int index) const {
    return ToValue(Get(index));
}

TableValue TableObjectRow::GetValue(std::string_view headerName) const {
    return ToValue(TableFileRow::Get(headerName));
}

void TableObjectRow::Set(int index, const TableValue& value) {
    TableFileRow::Set(index, value.ToString());
}

void TableObjectRow::Set(std::string_view headerName, const TableValue& value) {
    TableFileRow::Set(headerName, value.ToString());
}

}  // namespace Tables
