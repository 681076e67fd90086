/*
 * Keeps the filesystem calls for table files: Stem drops the folder and just the last extension,
 * so "data/a.b.csv" gives "a.b", and ThrowCannotOpen wraps an errno value.
 */
#include "game/tables/TableFilePath.h"

#include <filesystem>
#include <system_error>

namespace Tables {

std::string TableFilePath::Stem(const std::string& file) {
    return std::filesystem::path(file).stem().string();
}

void TableFilePath::ThrowCannotOpen(const std::string& file, int error) {
    throw std::filesystem::filesystem_error("cannot open table file", file,
                                            std::error_code(error, std::generic_category()));
}

}  // namespace Tables
