/*
 * Loads the data tables and answers lookups by table name and id. InitSystemData sends each name
 * through LoadCsvData, which fetches the text, has ParseTable build a container with the help of
 * ModelBuilder, and stores it in localDataPool. Lookups go through Find and hand out pointers
 * owned by the pool, so loading a table again invalidates the models obtained from it earlier.
 */
#include "game/tables/ModelManager.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/run/Runtime.h"
#include "engine/run/Single.h"
#include "game/tables/ModelBuilder.h"
#include "game/tables/NumberText.h"

namespace Tables {

namespace {

// Folds A to Z only, whatever the locale; bytes of UTF-8 text pass unchanged.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string ToLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = Lower(c);
    return out;
}

// Deletes every "/n" in one pass from the left, as a plain text replace does.
std::string DeleteSlashN(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Characters that become neighbours through a deletion are not looked at again: "//nn"
        // loses its middle pair and comes out as "/n".
        if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == 'n') {
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

}  // namespace

bool ModelManager::NoCaseLess::operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Lower(x) < Lower(y); });
}

void ModelManager::ModelContainer::AddModel(int id, engine::Unique<BaseModel> model) {
    if (index_.contains(id))
        return;
    // The index is the slot the next line fills, so it is taken before the append. Removing or
    // reordering entries of m_Models would break these positions.
    index_.emplace(id, m_Models.size());
    m_Models.emplace_back(id, std::move(model));
}

ModelManager& ModelManager::Instance() {
    return engine::Single<ModelManager>::Get();
}

void ModelManager::InitSystemData(std::string_view tableName) {
    if (!tableName.empty()) {
        LoadCsvData(tableName);
        return;
    }
    for (const std::string& name : fileList)
        LoadCsvData(name);
}

void ModelManager::LoadCsvData(std::string_view tableName) {
    std::string_view folder = filePath;
    // Trailing slashes go first, otherwise rfind would stop at the last one and leave an empty
    // folder. "Assets/Resources/DataTables/" becomes "DataTables", so GetAward loads from
    // "DataTables/GetAward".
    while (!folder.empty() && folder.back() == '/')
        folder.remove_suffix(1);
    folder = folder.substr(folder.rfind('/') + 1);  // npos + 1 == 0: the whole text
    const std::string path = std::string(folder) + "/" + std::string(tableName);

    ModelContainer container;
    if (const engine::TextAsset* asset = engine::Resources::Instance().LoadText(path)) {
        container = ParseTable(tableName, asset->text);
    } else {
        engine::Log::Error("data table " + std::string(tableName) + ": resource " + path +
                           " not found, the table is empty");
    }
    // Runs after a failed load too: the table then counts as loaded but empty, and getModels
    // returns an empty list instead of throwing.
    localDataPool.insert_or_assign(ToLower(tableName), std::move(container));
}

ModelManager::ModelContainer ModelManager::ParseTable(std::string_view tableName,
                                                      std::string_view text) {
    ModelContainer container;
    // A table no model kind is made for still has its rows: their ids, without models.
    const bool known = ModelBuilder::KnowsTable(tableName);
    if (!known)
        engine::Log::Warning("data table " + std::string(tableName) +
                             ": no model kind for this table, its ids are kept without models");
    // The deletion never removes a line feed, so line numbers in the log still match the asset.
    const std::string clean = DeleteSlashN(text);
    const std::vector<std::string> lines = NumberText::Split(clean, "\n");
    for (std::size_t l = 3; l < lines.size(); ++l) {
        if (lines[l].empty())
            continue;
        // Trimming drops a trailing CR that would otherwise stay in the last cell. A line of
        // blanks gives one empty cell and falls to the size test below.
        const std::vector<std::string> cells = NumberText::Split(NumberText::Trim(lines[l]), ",");
        if (cells.size() < 2)
            continue;
        const std::string_view marker = NumberText::Trim(cells[0]);
        if (!marker.empty() && marker.front() == '#')
            continue;
        if (cells[1].empty())
            continue;

        const auto skip = [&](const std::string& why) {
            engine::Log::Warning("data table " + std::string(tableName) + " line " +
                                 std::to_string(l + 1) + ": " + why + ", row skipped");
        };
        // Blanks around the id are accepted, while "7x" or 3000000000 is refused and logged.
        const std::optional<int> id = NumberText::ParseInt<int>(cells[1]);
        if (!id) {
            skip("id \"" + cells[1] + "\" is not a 32-bit whole number");
            continue;
        }
        std::string error;
        engine::Unique<BaseModel> model = ModelBuilder::BuildSystemModel(tableName, cells, &error);
        // In an unknown table every row comes back without a model; that was logged once above, so
        // the row goes on and its id is kept.
        if (!model && known) {
            skip(error);
            continue;
        }
        // A repeated id is dropped here without a log line.
        container.AddModel(*id, std::move(model));
    }
    return container;
}

const ModelManager::ModelContainer* ModelManager::Find(std::string_view tableName) const {
    auto it = localDataPool.find(tableName);
    return it == localDataPool.end() ? nullptr : &it->second;
}

int ModelManager::Count(std::string_view tableName) const {
    // The size includes ids kept without a model.
    const ModelContainer* table = Find(tableName);
    return table ? static_cast<int>(table->size()) : 0;
}

std::vector<std::vector<int>> ModelManager::ParseIdGroups(std::string_view idList) {
    std::vector<std::vector<int>> groups;
    // Split keeps empty pieces, which ParseInt then refuses. "1;2|5" gives [[1, 2], [5]], but "3|"
    // has an empty second group and throws, as does a wholly empty list.
    for (const std::string& group : NumberText::Split(idList, "|")) {
        std::vector<int>& ids = groups.emplace_back();
        for (const std::string& piece : NumberText::Split(group, ";")) {
            const std::optional<int> id = NumberText::ParseInt<int>(piece);
            if (!id)
                throw std::invalid_argument("\"" + piece + "\" is not a whole-number id");
            ids.push_back(*id);
        }
    }
    return groups;
}

}  // namespace Tables
