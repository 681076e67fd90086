#pragma once

#include "game/tables/TableFile.h"
#include "game/tables/TableObjectRow.h"

namespace Tables {

// A table whose rows hand out numeric cells as numbers and whose keys are numbers where cell 1
// reads as one, so a row keyed "5" is found by the integer 5 (or 5.0).
class TableObject : public TableFile<TableObjectRow> {
public:
    using TableFile<TableObjectRow>::TableFile;
    explicit TableObject(std::string content)
        : TableFile<TableObjectRow>(std::vector<std::string>{std::move(content)}) {}

    static TableObject LoadFromString(std::vector<std::string> contents) {
        return TableObject(std::move(contents));
    }
    static TableObject LoadFromFile(const std::string& file,
                                    TableFileEncoding encoding = TableFileEncoding::UTF8) {
        return TableObject(file, encoding);
    }

    // A miss on a key handed in as an integer of 16 bits or more, a float or a bool is not
    // reported; any other key (a double, a text ...) follows throwError.
    TableObjectRow* FindByPrimaryKey(const TableValue& key, bool throwError) override;
};

}  // namespace Tables
