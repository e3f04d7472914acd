#pragma once

#include <string>

#include "engine/object.h"
#include "engine/ref.h"

namespace engine::ui {

// A reference from a component to a component of type T that survives copying the object tree.
// A target on the owner's own object or below it is kept as a path relative to the owner's object
// (so a copy of the tree points at the copy's own target); any other target as a handle.
template <class T>
class LocalRef {
public:
    void Set(const Object& owner, T* target) {
        ref_ = target;
        relative_ = false;
        path_.clear();
        if (!target) return;
        const Object* o = &static_cast<const Component*>(target)->object();
        if (!o->IsChildOf(&owner)) return;
        relative_ = true;
        for (; o != &owner; o = o->Parent()) path_ = o->name() + (path_.empty() ? "" : "/" + path_);
    }
    T* Get(const Object& owner) const {
        if (!relative_) return ref_.Get();
        const Object* o = path_.empty() ? &owner : owner.FindChild(path_);
        return o ? o->GetComponent<T>() : nullptr;
    }
    bool IsSet() const { return relative_ || ref_.Get() != nullptr; }

private:
    Ref<T> ref_;
    bool relative_ = false;
    std::string path_;
};

}  // namespace engine::ui
