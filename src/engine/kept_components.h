#pragma once

#include <cstdint>
#include <vector>

#include "engine/object.h"
#include "engine/ref.h"

namespace engine {

// The components of type T on an object and below it, as GetComponentsInChildren gives them,
// kept by handle while the object's TreeStamp (renewed with every change below it that the walk
// could tell) is the one they were found at and every one of them is still there: a component
// that asks for them often walks its model again only after it changed. A copy (a component's
// Clone) keeps nothing and finds its own.
template <class T>
class KeptComponents {
public:
    KeptComponents() = default;
    KeptComponents(const KeptComponents&) {}
    KeptComponents& operator=(const KeptComponents&) {
        found_ = false;
        kept_.clear();
        live_.clear();
        return *this;
    }

    const std::vector<T*>& Of(const Object& o, bool includeInactive) {
        const std::uint64_t stamp = o.TreeStamp();
        if (found_ && stamp_ == stamp && includeInactive_ == includeInactive) {
            live_.clear();
            for (const Ref<T>& r : kept_) {
                T* p = r.Get();
                if (!p) break;
                live_.push_back(p);
            }
            if (live_.size() == kept_.size()) return live_;
        }
        live_ = o.GetComponentsInChildren<T>(includeInactive);
        found_ = true;
        stamp_ = stamp;
        includeInactive_ = includeInactive;
        kept_.assign(live_.begin(), live_.end());
        return live_;
    }

private:
    bool found_ = false;
    bool includeInactive_ = false;
    std::uint64_t stamp_ = 0;
    std::vector<Ref<T>> kept_;
    std::vector<T*> live_;  // what kept_ reads as now
};

}  // namespace engine
