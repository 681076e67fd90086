#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Function.h"
#include "engine/core/Shared.h"
#include "game/tables/TableFileExceptionType.h"

namespace Tables {

// Error handler: the kind of error and its argument texts (a key, a row number).
using TableFileExceptionDelegate =
    engine::Function<void(TableFileExceptionType, const std::vector<std::string>&)>;

// How the bytes of ContentStreams are decoded. A byte-order mark at the start of a stream wins
// over the configured encoding and is never part of the text.
enum class TableFileEncoding { UTF8, UTF16LE, UTF16BE, Latin1 };

// Parse settings of one reader.
struct TableFileConfig {
    // Parsed after all Contents, in order; null entries are skipped.
    std::vector<engine::Shared<std::istream>> ContentStreams;
    // Parsed in order; empty texts are skipped.
    std::vector<std::string> Contents;
    // Any of these characters ends a cell.
    std::vector<char> Separators{','};
    TableFileExceptionDelegate OnExceptionEvent;
    TableFileEncoding Encoding = TableFileEncoding::UTF8;

    // The stream's bytes as UTF-8 text; malformed UTF-16 becomes U+FFFD.
    static std::string Decode(std::string_view bytes, TableFileEncoding encoding);
};

}  // namespace Tables
