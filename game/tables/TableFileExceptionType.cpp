/*
 * Maps each error kind to its enumerator's spelling, which TableFile puts before the arguments
 * when it throws; the views refer to string literals and stay valid.
 */
#include "game/tables/TableFileExceptionType.h"

namespace Tables {

std::string_view TableFileExceptionTypeName(TableFileExceptionType type) {
    switch (type) {
        case TableFileExceptionType::DuplicatedKey:
            return "DuplicatedKey";
        case TableFileExceptionType::HeadLineNull:
            return "HeadLineNull";
        case TableFileExceptionType::MetaLineNull:
            return "MetaLineNull";
        case TableFileExceptionType::NotFoundHeader:
            return "NotFoundHeader";
        case TableFileExceptionType::NotFoundGetMethod:
            return "NotFoundGetMethod";
        case TableFileExceptionType::NotFoundPrimaryKey:
            return "NotFoundPrimaryKey";
        case TableFileExceptionType::NotFoundRow:
            return "NotFoundRow";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Unknown";
}

}  // namespace Tables
