#pragma once

#include <string>

#include "game/tables/BaseModel.h"

namespace Tables {

// A row of ScoreData: sphere number `level` is worth `num`.
class ScoreDataModel : public BaseModel {
public:
    bool initModel(const std::vector<std::string>& cells) override;

    int level() const { return level_; }
    int num() const { return num_; }

private:
    int level_ = 0;
    int num_ = 0;
};

}  // namespace Tables
