#pragma once

#include "game/tables/TableFileRow.h"

namespace Tables {

// A row whose numeric cells come out as numbers: a cell that parses as a floating-point number
// is handed out as that double, any other cell as its text.
class TableObjectRow : public TableFileRow {
public:
    using TableFileRow::TableFileRow;

    // Cell 1 as a number when it parses as one, else as text.
    std::optional<TableValue> GetPrimaryKey() const override;

    TableValue GetValue(int index) const;
    TableValue GetValue(std::string_view headerName) const;
    TableValue operator[](int index) const { return GetValue(index); }
    TableValue operator[](std::string_view headerName) const { return GetValue(headerName); }
    // Stores the value's text form.
    void Set(int index, const TableValue& value);
    void Set(std::string_view headerName, const TableValue& value);

    // A text as the number it reads as, or as itself.
    static TableValue ToValue(std::string_view cell);
};

}  // namespace Tables
