// The data-table text format as the model registry reads it, over every table kind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/tables/GetAwardModel.h"
#include "game/tables/LevelDataModel.h"
#include "game/tables/ModelManager.h"
#include "game/tables/PropDataModel.h"
#include "game/tables/ScoreDataModel.h"
#include "game/tables/SkinDataModel.h"

namespace {

// Id is deduced from the getter, so one template serves kinds keyed by different properties. A
// table with no models of kind T passes at once, since malformed text may well leave nothing to
// compare.
template <class T, class Id>
void CheckIds(const Tables::ModelManager::ModelContainer& table, Id firstProperty) {
    for (const auto& [id, model] : table.GetModels<T>()) {
        // Every stored model is of the table's kind and keyed by its own id.
        if (!model || (model->*firstProperty)() != id)
            std::abort();
        // Iterating and looking up must lead to the same model, not merely to two with equal ids.
        if (table.GetModel(id) != model)
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The view carries its length, so the input needs no terminating zero, and zero bytes inside
    // it reach the parser.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    using Tables::ModelManager;
    // The same text goes through each kind in turn, with the name choosing how it is read. A
    // container returned by value lives until CheckIds returns, so the models stay valid during
    // the checks.
    CheckIds<Tables::GetAwardModel>(ModelManager::ParseTable("GetAward", text),
                                    &Tables::GetAwardModel::num);
    CheckIds<Tables::LevelDataModel>(ModelManager::ParseTable("LevelData", text),
                                     &Tables::LevelDataModel::level);
    CheckIds<Tables::PropDataModel>(ModelManager::ParseTable("PropData", text),
                                    &Tables::PropDataModel::id);
    CheckIds<Tables::ScoreDataModel>(ModelManager::ParseTable("ScoreData", text),
                                     &Tables::ScoreDataModel::level);
    CheckIds<Tables::SkinDataModel>(ModelManager::ParseTable("SkinData", text),
                                    &Tables::SkinDataModel::num);
    return 0;
}
