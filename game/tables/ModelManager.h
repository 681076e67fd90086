#pragma once

#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Unique.h"
#include "game/tables/BaseModel.h"

namespace Tables {

// The game's five data tables, loaded once at start-up from the text resources
// DataTables/<name> and read-only afterwards. Every subsystem reads tuning data through these
// lookups. Table names are matched in any letter case.
//
// Text format: every "/n" (slash, letter n) is deleted first; lines end with LF (a trailing CR
// is trimmed away); lines 0-2 are the head; a data row is trimmed as a whole and split at ','
// (no quoting); a row whose first cell, trimmed, starts with '#' is a comment; cell 1 is the
// row's id and the first row of an id wins. A row that cannot be read is skipped with a log line
// naming the table and the line; a missing table is left empty with a log line. A table with no
// model kind keeps the ids of its rows, each without a model.
class ModelManager {
public:
    // One table's models by id, in file order.
    class ModelContainer {
    public:
        // Adds the pair unless the id is already there (then the new model is dropped).
        void AddModel(int id, engine::Unique<BaseModel> model);
        BaseModel* GetModel(int id) const {
            auto it = index_.find(id);
            return it == index_.end() ? nullptr : m_Models[it->second].second.get();
        }
        template <class T>
        T* GetModel(int id) const {
            return dynamic_cast<T*>(GetModel(id));
        }
        // Every model as T (none for a model of another kind), in file order.
        template <class T>
        std::vector<std::pair<int, T*>> GetModels() const {
            std::vector<std::pair<int, T*>> out;
            out.reserve(m_Models.size());
            for (const auto& [id, model] : m_Models)
                out.emplace_back(id, dynamic_cast<T*>(model.get()));
            return out;
        }
        std::size_t size() const { return m_Models.size(); }
        bool empty() const { return m_Models.empty(); }

    private:
        std::vector<std::pair<int, engine::Unique<BaseModel>>> m_Models;
        std::unordered_map<int, std::size_t> index_;
    };

    static ModelManager& Instance();

    // Where the tables were authored; only its last folder name makes the resource paths.
    const std::string filePath = "Assets/Resources/DataTables/";
    // The tables, in load order.
    const std::vector<std::string> fileList = {"GetAward", "LevelData", "PropData", "ScoreData",
                                               "SkinData"};

    // Loads every table of fileList when tableName is empty, else that table alone (replacing an
    // earlier load of it).
    void InitSystemData(std::string_view tableName = {});

    // The model of kind T with that id, or none (table not loaded, id absent, other kind).
    template <class T>
    T* getModel(std::string_view tableName, int id) const {
        const ModelContainer* table = Find(tableName);
        return table ? table->GetModel<T>(id) : nullptr;
    }
    // Every model of the table as T, in file order. A table never loaded throws
    // std::out_of_range.
    template <class T>
    std::vector<std::pair<int, T*>> getModels(std::string_view tableName) const {
        const ModelContainer* table = Find(tableName);
        if (!table)
            throw std::out_of_range("table not loaded: " + std::string(tableName));
        return table->GetModels<T>();
    }
    // Groups of ids: "1;2|5" gives [[model 1, model 2], [model 5]]. Ids that do not resolve are
    // left out; an id that is not a whole number, an empty one ("1;;2", "3|") included, throws
    // std::invalid_argument.
    template <class T>
    std::vector<std::vector<T*>> getModelList(std::string_view tableName,
                                              std::string_view idList) const {
        std::vector<std::vector<T*>> groups;
        for (const std::vector<int>& ids : ParseIdGroups(idList)) {
            std::vector<T*>& group = groups.emplace_back();
            for (int id : ids)
                if (T* model = getModel<T>(tableName, id))
                    group.push_back(model);
        }
        return groups;
    }

    // The loaded table, or none. Any letter case.
    const ModelContainer* Find(std::string_view tableName) const;
    // Number of models of a loaded table (0 when not loaded).
    int Count(std::string_view tableName) const;

    // Turns a table text into models, logging each row it skips as malformed.
    static ModelContainer ParseTable(std::string_view tableName, std::string_view text);

private:
    void LoadCsvData(std::string_view tableName);
    static std::vector<std::vector<int>> ParseIdGroups(std::string_view idList);

    // Keys are lower-case; lookups fold case without making a string.
    struct NoCaseLess {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    std::map<std::string, ModelContainer, NoCaseLess> localDataPool;
};

}  // namespace Tables
