/*
 * Reads and writes a row's text cells by number or column name. A name is first turned into an
 * index through the shared header map, then both routes pass CheckIndex, which tests against this
 * row's own cell count.
 */
#include "game/tables/TableFileRow.h"

#include <stdexcept>

#include "engine/core/Shared.h"

namespace Tables {

TableFileRow::TableFileRow(std::int32_t rowNumber, engine::Shared<const HeaderMap> headers)
    : RowNumber(rowNumber), HeaderInfos(std::move(headers)) {
    // A column name that repeats has one map entry, so this counts distinct names; the table
    // reader then replaces Values with the split cells.
    Values.resize(HeaderInfos ? HeaderInfos->size() : 0);
}

void TableFileRow::CheckIndex(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= Values.size())
        throw std::out_of_range("Overflow index `" + std::to_string(index) + "`");
}

// Finding the name does not prove the cell exists: in a row shorter than the head line, the later
// CheckIndex still throws.
int TableFileRow::ColumnOf(std::string_view headerName) const {
    if (HeaderInfos) {
        if (auto it = HeaderInfos->find(headerName); it != HeaderInfos->end())
            return it->second.ColumnIndex;
    }
    throw std::out_of_range("not found header: " + std::string(headerName));
}

std::optional<TableValue> TableFileRow::GetPrimaryKey() const {
    // A row with fewer than two cells throws here instead of returning none.
    return TableValue(Get(1));
}

const std::string& TableFileRow::Get(int index) const {
    CheckIndex(index);
    return Values[static_cast<std::size_t>(index)];
}

const std::string& TableFileRow::Get(std::string_view headerName) const {
    return Get(ColumnOf(headerName));
}

void TableFileRow::Set(int index, std::string text) {
    CheckIndex(index);
    Values[static_cast<std::size_t>(index)] = std::move(text);
}

void TableFileRow::Set(std::string_view headerName, std::string text) {
    Set(ColumnOf(headerName), std::move(text));
}

}  // namespace Tables
