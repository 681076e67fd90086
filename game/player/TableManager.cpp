/*
 * Answers two lookups in the game tables through ModelManager and keeps no state between calls. A
 * level's threshold is looked up by its id first and, if that row is absent, by a scan for the
 * nearest one, so a hole in the data still gives a usable number. A sphere's score has no such
 * substitute and falls back to zero.
 */
#include "game/player/TableManager.h"

#include <cstdlib>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/run/Runtime.h"
#include "engine/run/Single.h"
#include "game/tables/LevelDataModel.h"
#include "game/tables/ModelManager.h"
#include "game/tables/ScoreDataModel.h"

TableManager& TableManager::Instance() {
    return engine::Single<TableManager>::Get();
}

int TableManager::GetUpgradeExp(int level) {
    const Tables::ModelManager& models = Tables::ModelManager::Instance();
    const int count = models.Count("LevelData");
    // Levels past the end share the last row: with 30 rows, level 35 looks up id 30. This takes
    // the row count as the last id, so it relies on ids that run from 1 without gaps.
    const int id = level <= count ? level : count;
    const Tables::LevelDataModel* row = models.getModel<Tables::LevelDataModel>("LevelData", id);
    if (!row) {
        // The nearest level the table has; of two as near, the lower.
        long best = std::numeric_limits<long>::max();
        if (const auto* table = models.Find("LevelData")) {
            for (const auto& [other, model] : table->GetModels<Tables::LevelDataModel>()) {
                const long distance = std::labs(static_cast<long>(other) - id);
                // With rows 1, 2, 4 and 5, level 3 is one away from both 2 and 4, and the tie goes
                // to 2 whatever order the table is walked in.
                if (model && (distance < best || (distance == best && other < row->level()))) {
                    best = distance;
                    row = model;
                }
            }
        }
        if (!row) {
            engine::Log::Error("LevelData has no levels: no level-up for level " +
                               std::to_string(level));
            // The largest int serves as a threshold that a fusion count will not reach.
            return std::numeric_limits<int>::max();
        }
        engine::Log::Warning("LevelData has no level " + std::to_string(id) + ", using level " +
                             std::to_string(row->level()));
    }
    if (row->num() < 1) {
        engine::Log::Warning("LevelData level " + std::to_string(row->level()) + " needs " +
                             std::to_string(row->num()) + " fusions, using 1");
        return 1;
    }
    return row->num();
}

int TableManager::GetFuseScore(int num) {
    if (const auto* row =
            Tables::ModelManager::Instance().getModel<Tables::ScoreDataModel>("ScoreData", num))
        return row->num();
    engine::Log::Warning("ScoreData has no sphere number ", num, ", scoring 0");
    return 0;
}
