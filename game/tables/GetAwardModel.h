#pragma once

#include <string>

#include "game/tables/BaseModel.h"

namespace Tables {

// A row of GetAward: reaching sphere number `num` for the first time in a game pays `coin`.
class GetAwardModel : public BaseModel {
public:
    bool initModel(const std::vector<std::string>& cells) override;

    int num() const { return num_; }
    int coin() const { return coin_; }

private:
    int num_ = 0;
    int coin_ = 0;
};

}  // namespace Tables
