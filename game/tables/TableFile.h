#pragma once

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Shared.h"
#include "game/tables/HeaderInfo.h"
#include "game/tables/NumberText.h"
#include "game/tables/TableFileConfig.h"
#include "game/tables/TableFilePath.h"
#include "game/tables/TableFileRow.h"
#include "game/tables/TableFileStaticConfig.h"
#include "game/tables/TableValue.h"

namespace Tables {

// A general reader for delimited text tables: line 0 names the columns, line 1 holds a meta cell
// per column, every further non-blank line is a row. Lines end with CR LF or CR (line feeds are
// dropped, so a text with LF-only line ends is a single line). Rows are numbered from 1 across
// every content of one reader and keyed by their second cell. Everything is parsed at
// construction; errors go to the handlers (TableFileStaticConfig, then the config's), and with
// no handler set they throw std::runtime_error("<ErrorName> - <arg>|<arg>").
template <class TRow = TableFileRow>
class TableFile {
    static_assert(std::is_base_of_v<TableFileRow, TRow>);

public:
    using RowPtr = engine::Shared<TRow>;
    using HeaderMap = TableFileRow::HeaderMap;

    TableFile() : TableFile(TableFileConfig{}) {}
    explicit TableFile(TableFileConfig config) : _config(std::move(config)) { ParseAll(); }
    explicit TableFile(std::vector<std::string> contents)
        : TableFile(ConfigOf(std::move(contents))) {}
    explicit TableFile(std::string content) requires std::is_same_v<TRow, TableFileRow>
        : TableFile(std::vector<std::string>{std::move(content)}) {}
    // Reads the file whole; a file that cannot be opened throws std::filesystem::filesystem_error.
    TableFile(const std::string& file, TableFileEncoding encoding) {
        auto stream = engine::MakeShared<std::ifstream>(file, std::ios::binary);
        if (!*stream)
            TableFilePath::ThrowCannotOpen(file, errno);
        struct Closer {
            std::ifstream& s;
            ~Closer() { s.close(); }
        } closer{*stream};
        _fileName = TableFilePath::Stem(file);
        _config.ContentStreams = {stream};
        _config.Encoding = encoding;
        ParseAll();
    }

    TableFile(TableFile&&) noexcept = default;
    TableFile& operator=(TableFile&&) noexcept = default;
    TableFile(const TableFile&) = delete;
    TableFile& operator=(const TableFile&) = delete;
    virtual ~TableFile() = default;

    static TableFile LoadFromString(std::vector<std::string> contents) {
        return TableFile(std::move(contents));
    }
    static TableFile LoadFromFile(const std::string& file,
                                  TableFileEncoding encoding = TableFileEncoding::UTF8) {
        return TableFile(file, encoding);
    }

    // The file name without folder and extension when read from a file, else empty.
    const std::string& fileName() const { return _fileName; }
    const TableFileConfig& config() const { return _config; }

    std::vector<std::string> HeaderNames() const {
        std::vector<std::string> names;
        for (const auto& [name, info] : *Headers)
            names.push_back(name);
        return names;
    }
    bool HasColumn(std::string_view name) const { return Headers->contains(name); }
    int GetHeight() const { return static_cast<int>(Rows.size()); }
    int GetRowCount() const { return GetHeight(); }
    int GetColumnCount() const { return _colCount; }
    int GetWidth() const { return _colCount; }

    // The row with that number; none (after raising NotFoundRow) when there is none.
    TRow* GetRow(int rowNumber) {
        if (auto it = Rows.find(rowNumber); it != Rows.end())
            return it->second.get();
        OnException(TableFileExceptionType::NotFoundRow, {std::to_string(rowNumber)});
        return nullptr;
    }
    bool HasPrimaryKey(const TableValue& key) const { return PrimaryKey2Row.contains(key); }
    // The row with that key, or none; a miss raises NotFoundPrimaryKey when throwError is set.
    virtual TRow* FindByPrimaryKey(const TableValue& key, bool throwError) {
        if (auto it = PrimaryKey2Row.find(key); it != PrimaryKey2Row.end())
            return it->second.get();
        if (throwError)
            OnException(TableFileExceptionType::NotFoundPrimaryKey, {key.ToString()});
        return nullptr;
    }
    TRow* GetByPrimaryKey(const TableValue& key) { return FindByPrimaryKey(key, true); }

    std::vector<TRow*> GetAll() const {
        std::vector<TRow*> rows;
        rows.reserve(Rows.size());
        for (const auto& [number, row] : Rows)
            rows.push_back(row.get());
        return rows;
    }

    // Enumerates the row objects in row-number order.
    class iterator {
    public:
        using Inner = typename std::map<int, RowPtr>::const_iterator;
        using value_type = TRow;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        explicit iterator(Inner it) : it_(it) {}
        TRow& operator*() const { return *it_->second; }
        TRow* operator->() const { return it_->second.get(); }
        iterator& operator++() {
            ++it_;
            return *this;
        }
        iterator operator++(int) {
            iterator old = *this;
            ++it_;
            return old;
        }
        bool operator==(const iterator& other) const { return it_ == other.it_; }

    private:
        Inner it_;
    };
    iterator begin() const { return iterator(Rows.begin()); }
    iterator end() const { return iterator(Rows.end()); }

    // Empties the table for good; the config and file name stay.
    virtual void Dispose() {
        Headers->clear();
        TabInfo.clear();
        Rows.clear();
        PrimaryKey2Row.clear();
    }
    void Close() { Dispose(); }

    // Column name to column, shared by reference with every row.
    engine::Shared<HeaderMap> Headers = engine::MakeShared<HeaderMap>();
    // Row number to the row's raw cells.
    std::map<int, std::vector<std::string>> TabInfo;
    // Row number to row object (a row whose key repeats an earlier one maps to the earlier row).
    std::map<int, RowPtr> Rows;
    std::map<TableValue, RowPtr, TableValue::Order> PrimaryKey2Row;

protected:
    // Calls the process-wide handler, then the reader's; throws when neither is set.
    void OnException(TableFileExceptionType type, const std::vector<std::string>& args) {
        const bool global = static_cast<bool>(TableFileStaticConfig::GlobalExceptionEvent);
        const bool own = static_cast<bool>(_config.OnExceptionEvent);
        if (global)
            TableFileStaticConfig::GlobalExceptionEvent(type, args);
        if (own)
            _config.OnExceptionEvent(type, args);
        if (global || own)
            return;
        std::string joined;
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (i)
                joined += '|';
            joined += args[i];
        }
        throw std::runtime_error(std::string(TableFileExceptionTypeName(type)) + " - " + joined);
    }

    TableFileConfig _config;
    std::string _fileName;
    std::int32_t _colCount = 0;
    std::int32_t _rowIndex = 1;

private:
    static TableFileConfig ConfigOf(std::vector<std::string> contents) {
        TableFileConfig config;
        config.Contents = std::move(contents);
        return config;
    }

    void ParseAll() {
        for (const std::string& content : _config.Contents) {
            if (!content.empty())
                ParseContent(content);
        }
        for (const auto& stream : _config.ContentStreams) {
            if (!stream)
                continue;
            std::ostringstream bytes;
            bytes << stream->rdbuf();
            ParseContent(TableFileConfig::Decode(bytes.str(), _config.Encoding));
        }
    }

    void ParseContent(std::string_view content) {
        std::string text;
        text.reserve(content.size());
        for (char c : content)
            if (c != '\n')
                text += c;
        const std::vector<std::string> lines = NumberText::Split(text, "\r");
        if (lines.size() < 2) {
            OnException(TableFileExceptionType::MetaLineNull, {});
            return;
        }
        const std::string_view separators(_config.Separators.data(), _config.Separators.size());
        const std::vector<std::string> heads = NumberText::Split(lines[0], separators);
        const std::vector<std::string> metas = NumberText::Split(lines[1], separators);
        for (std::size_t i = 0; i < heads.size(); ++i) {
            HeaderInfo info{static_cast<std::int32_t>(i), heads[i], std::nullopt};
            if (i < metas.size())
                info.HeaderMeta = metas[i];
            Headers->insert_or_assign(heads[i], std::move(info));
        }
        _colCount = static_cast<std::int32_t>(heads.size());

        for (std::size_t l = 2; l < lines.size(); ++l) {
            if (NumberText::IsWhiteSpace(lines[l]))
                continue;
            std::vector<std::string> cells = NumberText::Split(lines[l], separators);
            TabInfo[_rowIndex] = cells;
            RowPtr row = engine::MakeShared<TRow>(_rowIndex, Headers);
            row->Values = cells;
            row->Parse(cells);
            RowPtr kept = row;
            if (std::optional<TableValue> key = row->GetPrimaryKey()) {
                if (auto it = PrimaryKey2Row.find(*key); it != PrimaryKey2Row.end()) {
                    kept = it->second;
                    std::optional<TableValue> earlier = kept->GetPrimaryKey();
                    OnException(TableFileExceptionType::DuplicatedKey,
                                {earlier ? earlier->ToString() : key->ToString()});
                } else {
                    PrimaryKey2Row.emplace(std::move(*key), row);
                }
            }
            Rows[_rowIndex] = std::move(kept);
            ++_rowIndex;
        }
    }
};

}  // namespace Tables
