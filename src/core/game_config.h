#pragma once

namespace quor {

// An empty data-asset type: it carries no fields and no operations.
class GameConfig {};

}  // namespace quor
