#include "core/kz_utils_extention.h"

#include "engine/format.h"

namespace quor {

std::string KzUtilsExtention::ToNumberString(int32_t value) { return engine::Format("{0:N0}", value); }
std::string KzUtilsExtention::ToNumberString(int64_t value) { return engine::Format("{0:N0}", value); }
std::string KzUtilsExtention::ToNumberString(double value) { return engine::Format("{0:#,0.###}", value); }

}  // namespace quor
