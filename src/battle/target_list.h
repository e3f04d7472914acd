#pragma once

// An ordered list of references to objects (a character's attack targets, its allies) that knows
// which targets it holds: beside the entries, the count of each handle they hold (slot and
// generation, and the life held to), so that asking for a target needs no walk of the entries.
// Every edit goes through the list, the skills' that share it too (they reorder it and take
// entries out), which keeps the counts exact.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/object.h"
#include "engine/ref.h"

namespace quor {

class TargetList {
public:
    using Entry = engine::Ref<engine::Object>;
    using const_iterator = std::vector<Entry>::const_iterator;

    TargetList() = default;
    TargetList(std::initializer_list<Entry> entries) { Assign(entries); }

    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const Entry& front() const { return entries_.front(); }
    const Entry& operator[](std::size_t i) const { return entries_[i]; }

    // Whether an entry reaches `target` (a live object): what a walk asking each entry's Refers
    // would answer. False for none.
    bool Contains(const engine::Object* target) const {
        if (!target) return false;
        const std::uint64_t key = Entry::KeyOf(target);
        return held_.count(Held{key, target->Life()}) != 0 ||
               (lasting_ != 0 && held_.count(Held{key, 0}) != 0);
    }

    void Append(const Entry& entry) {
        entries_.push_back(entry);
        Count(entry, +1);
    }
    void Assign(std::initializer_list<Entry> entries) {
        Clear();
        for (const Entry& e : entries) Append(e);
    }
    void Clear() {
        entries_.clear();
        held_.clear();
        lasting_ = 0;
    }
    // Takes out every entry `pred` holds for (asked once each, in order), the others keeping
    // their order.
    template <class Pred>
    void EraseIf(Pred pred) {
        auto out = entries_.begin();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (pred(std::as_const(*it))) {
                Count(*it, -1);
                continue;
            }
            if (out != it) *out = std::move(*it);
            ++out;
        }
        entries_.erase(out, entries_.end());
    }
    void EraseFront() {
        Count(entries_.front(), -1);
        entries_.erase(entries_.begin());
    }
    // Reorders by `less`, equal entries keeping their order.
    template <class Less>
    void StableSort(Less less) {
        std::stable_sort(entries_.begin(), entries_.end(), less);
    }
    // Each entry gets its key once, then the entries are reordered by key (equal keys keeping
    // their order).
    template <class KeyOf, class Less>
    void StableSortBy(KeyOf keyOf, Less less) {
        using Key = decltype(keyOf(entries_.front()));
        std::vector<std::pair<Key, Entry>> keyed;
        keyed.reserve(entries_.size());
        for (const Entry& e : entries_) keyed.emplace_back(keyOf(e), e);
        std::stable_sort(keyed.begin(), keyed.end(),
                         [&](const auto& a, const auto& b) { return less(a.first, b.first); });
        for (std::size_t i = 0; i < entries_.size(); ++i) entries_[i] = keyed[i].second;
    }
    // Moves the entry at `i` to the front, those before it one place back.
    void MoveToFront(std::size_t i) {
        std::rotate(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(i),
                    entries_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    }

private:
    struct Held {
        std::uint64_t key;
        std::uint32_t life;
        bool operator==(const Held& o) const { return key == o.key && life == o.life; }
    };
    struct HeldHash {
        std::size_t operator()(const Held& h) const {
            return static_cast<std::size_t>(h.key ^ (std::uint64_t{h.life} * 0x9E3779B97F4A7C15ull));
        }
    };
    void Count(const Entry& e, int by) {
        const Held h{e.Key(), e.HeldLife()};
        if (by > 0) {
            ++held_[h];
        } else if (auto it = held_.find(h); it != held_.end() && --it->second == 0) {
            held_.erase(it);
        }
        if (e.IsLasting()) lasting_ = by > 0 ? lasting_ + 1 : lasting_ - 1;
    }

    std::vector<Entry> entries_;
    std::unordered_map<Held, std::uint32_t, HeldHash> held_;
    std::size_t lasting_ = 0;  // entries that follow every life of their targets
};

}  // namespace quor
