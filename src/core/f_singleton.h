#pragma once

#include <memory>

namespace quor {

// Base of the plain lazy singletons.
template <class T>
class FSingleton {
public:
    virtual ~FSingleton() = default;

    static T& Instance() {
        if (!s_instance) s_instance.reset(new T());
        return *s_instance;
    }
    static bool Exists() { return s_instance != nullptr; }
    // Forgets the instance; the next use creates a new one.
    virtual void Release() { s_instance.reset(); }

private:
    inline static std::unique_ptr<T> s_instance;
};

}  // namespace quor
