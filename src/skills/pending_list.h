#pragma once

// What the skills that lay their objects a while after the cast share (the dome mine, the
// summoning, the dusk veil): the game world's time and taking the due entries out of the pending
// list at a physics step.

#include <utility>
#include <vector>

namespace quor::pending_list {

// The game time of the game world (GameWorld); 0 without one.
float Now();

// Takes out of `pending`, in order, the entries whose delay from `startTime` has come by `now`;
// the others stay, in order.
template <class Entry>
std::vector<Entry> TakeDue(std::vector<Entry>& pending, float startTime, float now) {
    std::vector<Entry> due;
    std::vector<Entry> later;
    for (const Entry& e : pending) (now >= startTime + e.delay ? due : later).push_back(e);
    pending = std::move(later);
    return due;
}

}  // namespace quor::pending_list
