#pragma once

namespace quor {

// The call-in-flight flag of the platform requests: set by a caller before a marked call and
// cleared in its callback; the sample screens disable their buttons while it is set.
struct Utils {
    static inline bool RequestedAPI = false;
};

}  // namespace quor
