#pragma once

#include <cstdint>
#include <string_view>

namespace Tables {

// What went wrong while reading or querying a table; handed to the error handlers.
enum class TableFileExceptionType : std::int32_t {
    DuplicatedKey = 0,
    HeadLineNull = 1,
    MetaLineNull = 2,
    NotFoundHeader = 3,
    NotFoundGetMethod = 4,
    NotFoundPrimaryKey = 5,
    NotFoundRow = 6,
};

// The enumerator's name, as the error messages spell it.
std::string_view TableFileExceptionTypeName(TableFileExceptionType type);

}  // namespace Tables
