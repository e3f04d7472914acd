#pragma once

#include <functional>

namespace quor {

// Why a tab or toggle group is asked to select: its object became active, a player's click, or a
// screen showing a stored state.
enum class SelectEvent : int { Enable = 0, Click = 1, Code = 2 };

// A group's veto: called with the index to select and the reason; false keeps the old selection.
using OnEventTabSelect = std::function<bool(int index, SelectEvent event)>;

}  // namespace quor
