#pragma once

#include <string>
#include <vector>

namespace Tables {

// Base of the models the registry builds from data rows. A model reads its columns by position
// in initModel; a row it cannot read (a missing cell, an integer cell that does not parse) makes
// initModel yield false, and initError() says which cell.
class BaseModel {
public:
    virtual ~BaseModel() = default;

    virtual bool initModel(const std::vector<std::string>& /*cells*/) { return true; }
    const std::string& initError() const { return initError_; }

protected:
    // Column `column` as a 32-bit decimal integer.
    bool ReadInt(const std::vector<std::string>& cells, std::size_t column, int& out);
    // Column `column` as it stands.
    bool ReadText(const std::vector<std::string>& cells, std::size_t column, std::string& out);

private:
    std::string initError_;
};

}  // namespace Tables
