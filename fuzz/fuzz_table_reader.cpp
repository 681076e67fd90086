// The general table reader: with handlers (errors reported, parsing goes on) and without them
// (errors thrown), plus the typed conversions over every cell.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "game/tables/TableFile.h"
#include "game/tables/TableObject.h"

namespace {

template <class Table>
void Exercise(Table& table) {
    int rows = 0;
    for (auto& row : table) {
        ++rows;
        for (const std::string& cell : row.Values) {
            try {
                (void)Tables::TableRowFieldParser::Get_int(cell, "1");
                (void)Tables::TableRowFieldParser::Get_double(cell);
                (void)Tables::TableRowFieldParser::Get_Boolean(cell);
            } catch (const std::invalid_argument&) {
            }
            try {
                (void)Tables::TableRowFieldParser::Get_Dictionary_string_int(cell);
            } catch (const std::logic_error&) {
            }
        }
        if (auto key = row.GetPrimaryKey()) {
            // A key always finds a row, the first one that carried it.
            auto* found = table.FindByPrimaryKey(*key, false);
            if (!found || !(found->GetPrimaryKey() == key))
                std::abort();
        }
        for (const auto& [name, info] : *row.HeaderInfos) {
            try {
                (void)row.Get(name);
            } catch (const std::out_of_range&) {
            }
        }
    }
    if (rows != table.GetRowCount() || table.TabInfo.size() != table.Rows.size())
        std::abort();
}

template <class Table>
void Parse(const std::string& text) {
    Tables::TableFileConfig config;
    config.Contents = {text, text};
    config.Separators = {',', '\t'};
    config.OnExceptionEvent = [](Tables::TableFileExceptionType, const std::vector<std::string>&) {
    };
    try {
        Table withHandler(std::move(config));
        Exercise(withHandler);
    } catch (const std::out_of_range&) {
        // a row of a single cell has no key
    }
    try {
        Table throwing(std::vector<std::string>{text});
        Exercise(throwing);
    } catch (const std::exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Parse<Tables::TableFile<>>(text);
    Parse<Tables::TableObject>(text);
    return 0;
}
