#pragma once

#include <memory>

#include "battle/skill_kind.h"

namespace quor {

class SkillInfo;

// The skill object of a kind, for the kinds whose classes exist; nullptr for the others (the
// skill factory then makes its plain stand-in).
std::unique_ptr<SkillInfo> MakeSkill(SkillKind kind);

}  // namespace quor
