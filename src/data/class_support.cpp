/*
 * Turns a class into its display name: the class picks a text id, 129 if unmapped, and the
 * caller's lookup turns that id into text.
 */
#include "data/class_support.h"

#include "data/zyr_data_convert.h"

namespace quor {

int ClassSupport::GetClassNameTextId(eCLASS_TYPE cls) {
    const auto& map = ZyrDataConvert::ClassTypeToStringIndex();
    auto it = map.find(cls);
    return it == map.end() ? kUnknownClassTextId : it->second;
}

std::optional<std::string> ClassSupport::GetClassName(eCLASS_TYPE cls, const TextLookup& texts) {
    if (!texts) return std::nullopt;
    return texts(GetClassNameTextId(cls));
}

}  // namespace quor
