#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Unique.h"

// Slot records by slot id, kept in the order their slots were first loaded, which is the order of
// the settings lists. A record is never removed, and it stays where it is when others are added,
// so a reference to one survives any load.
template <class Record>
class SlotDic {
public:
    struct Entry {
        std::string codeId;
        engine::Unique<Record> record;
    };

    Record* Find(const std::string& codeId) const {
        for (const Entry& e : entries_)
            if (e.codeId == codeId)
                return e.record.get();
        return nullptr;
    }
    Record& GetOrAdd(const std::string& codeId) {
        if (Record* r = Find(codeId))
            return *r;
        entries_.push_back({codeId, engine::MakeUnique<Record>()});
        return *entries_.back().record;
    }
    // The first record, in list order, for which pred(record) holds.
    template <class Pred>
    Entry* First(Pred pred) {
        for (Entry& e : entries_)
            if (pred(*e.record))
                return &e;
        return nullptr;
    }

    std::size_t size() const { return entries_.size(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};
