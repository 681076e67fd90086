#pragma once

#include <string>

#include "game/tables/BaseModel.h"

namespace Tables {

// A row of SkinData: skin `num`, its shop picture and the tray textures it puts on the front
// (mian), the frame (kuang) and the background (di).
class SkinDataModel : public BaseModel {
public:
    bool initModel(const std::vector<std::string>& cells) override;

    int num() const { return num_; }
    const std::string& icon() const { return icon_; }
    const std::string& mian() const { return mian_; }
    const std::string& kuang() const { return kuang_; }
    const std::string& di() const { return di_; }

private:
    int num_ = 0;
    std::string icon_;
    std::string mian_;
    std::string kuang_;
    std::string di_;
};

}  // namespace Tables
