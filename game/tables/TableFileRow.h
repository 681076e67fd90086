#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Shared.h"
#include "game/tables/HeaderInfo.h"
#include "game/tables/TableRowFieldParser.h"
#include "game/tables/TableValue.h"

namespace Tables {

// One data row of a table, its cells as text. Derived row kinds fill fields of their own in
// Parse. Out-of-range indices and unknown column names throw std::out_of_range.
class TableFileRow : public TableRowFieldParser {
public:
    using HeaderMap = std::map<std::string, HeaderInfo, std::less<>>;

    TableFileRow(std::int32_t rowNumber, engine::Shared<const HeaderMap> headers);

    std::int32_t RowNumber;
    // The table's columns, shared with the table and every other row of it.
    engine::Shared<const HeaderMap> HeaderInfos;
    // The cells exactly as split; may be shorter or longer than the head line.
    std::vector<std::string> Values;

    virtual bool IsAutoParse() const { return false; }
    virtual void Parse(const std::vector<std::string>& /*cells*/) {}
    // The second cell (column 1); column 0 is never the key. None means the row has no key.
    virtual std::optional<TableValue> GetPrimaryKey() const;
    virtual const std::string& Get(int index) const;

    std::optional<TableValue> PrimaryKey() const { return GetPrimaryKey(); }
    const std::string& Get(std::string_view headerName) const;
    const std::string& operator[](int index) const { return Get(index); }
    const std::string& operator[](std::string_view headerName) const { return Get(headerName); }
    void Set(int index, std::string text);
    void Set(std::string_view headerName, std::string text);

protected:
    void CheckIndex(int index) const;
    int ColumnOf(std::string_view headerName) const;
};

}  // namespace Tables
