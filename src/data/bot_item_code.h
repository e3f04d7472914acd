#pragma once

#include "data/game_table.h"

namespace quor {

// An item number as the item planner keeps it.
class BotItemCode {
public:
    int m_iCode = 0;

    // index + type x 512; the index is not reduced modulo 512.
    void SetItemCode(int inType, int inIndex) { m_iCode = inIndex + inType * 512; }
    int ItemCode() const { return m_iCode; }
    void ItemCode(int code) { m_iCode = code; }
    int ItemType() const { return m_iCode / 512; }
    int ItemIndex() const { return m_iCode % 512; }
    // The first equipment row of the code's type and index, or none.
    const GameTable::MobileEquipmentInfo::Param* GetMobileEquipmentInfo(const GameTable& table) const;
};

}  // namespace quor
