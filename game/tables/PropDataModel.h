#pragma once

#include <string>

#include "game/tables/BaseModel.h"

namespace Tables {

// A row of PropData: prop `id` (0 the bomb, 1 the needle), its name and its shop sprite.
class PropDataModel : public BaseModel {
public:
    bool initModel(const std::vector<std::string>& cells) override;

    int id() const { return id_; }
    const std::string& name() const { return name_; }
    const std::string& shopIcon() const { return shopIcon_; }

private:
    int id_ = 0;
    std::string name_;
    std::string shopIcon_;
};

}  // namespace Tables
