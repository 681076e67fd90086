#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Tables {

// One column of a table: where it is in the head line, its name and the meta cell under it.
struct HeaderInfo {
    std::int32_t ColumnIndex = 0;
    std::string HeaderName;
    std::optional<std::string> HeaderMeta;  // none when the meta line is shorter than the head
};

}  // namespace Tables
