#pragma once

#include <string>

namespace Tables {

// The path work of a table read from a file, kept out of the table reader's template so that
// the units reading tables do not read <filesystem>.
struct TableFilePath {
    // The file name without folder and extension.
    static std::string Stem(const std::string& file);
    // Throws std::filesystem::filesystem_error("cannot open table file") for file and the
    // errno value error.
    [[noreturn]] static void ThrowCannotOpen(const std::string& file, int error);
};

}  // namespace Tables
