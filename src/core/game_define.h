/*
 * Compile-time constants for equipment slots, body parts, item numbers, storage sizes and
 * rendering. They hold no state, but several groups depend on each other arithmetically, so a
 * change to one value usually means changing its neighbours.
 */
#pragma once

#include <cstdint>

namespace quor {

// Named constants of the client's data model.
struct GameDefine {
    // The largest values of an unsigned 8-bit and 16-bit integer, not the number of values (256
    // and 65536).
    static constexpr int32_t BYTE_MAX = 255;
    static constexpr int32_t WORD_MAX = 65535;

    static constexpr int32_t MAX_ACCOUNT = 20;  // linked accounts per device
    static constexpr int32_t MAX_SERVER_HI = 30;
    static constexpr int32_t MAX_SERVER_LOW = 20;

    // Lies outside the slot range 0 to 11, so it must be ruled out before a slot is used as an
    // array index.
    static constexpr int32_t EQUIPMENT_NONE = -1;
    static constexpr int32_t EQUIPMENT_WEAPON_RIGHT = 0;
    static constexpr int32_t EQUIPMENT_WEAPON_LEFT = 1;
    static constexpr int32_t EQUIPMENT_HELM = 2;
    static constexpr int32_t EQUIPMENT_ARMOR = 3;
    static constexpr int32_t EQUIPMENT_PANTS = 4;
    static constexpr int32_t EQUIPMENT_GLOVES = 5;
    static constexpr int32_t EQUIPMENT_BOOTS = 6;
    static constexpr int32_t EQUIPMENT_WING = 7;
    static constexpr int32_t EQUIPMENT_HELPER = 8;
    static constexpr int32_t EQUIPMENT_AMULET = 9;
    static constexpr int32_t EQUIPMENT_RING_RIGHT = 10;
    static constexpr int32_t EQUIPMENT_RING_LEFT = 11;
    // The number of slots, one past the last (11); loops over slots compare with <.
    static constexpr int32_t MAX_EQUIPMENT = 12;
    static constexpr int32_t MAX_EQUIPMENT_INDEX = 12;

    // Numbered separately from the equipment slots: the helm is 1 here but 2 there, so the two
    // kinds of index are not interchangeable.
    static constexpr int32_t BODYPART_HEAD = 0;
    static constexpr int32_t BODYPART_HELM = 1;
    static constexpr int32_t BODYPART_ARMOR = 2;
    static constexpr int32_t BODYPART_PANTS = 3;
    static constexpr int32_t BODYPART_GLOVES = 4;
    static constexpr int32_t BODYPART_BOOTS = 5;
    static constexpr int32_t MAX_BODYPART = 6;

    static constexpr int32_t MAX_ITEM_TYPE = 18;
    static constexpr int32_t MAX_ITEM_INDEX = 512;
    // 18 types x 512 indices = 9216, so item numbers run from 0 to 9215. The three limits have to
    // change together.
    static constexpr int32_t MAX_ITEM = 9216;
    // Above MAX_ITEM, so it cannot collide with an item number.
    static constexpr int32_t ITEM_NONE_TYPE = 16383;

    // Item type x 512.
    static constexpr int32_t ITEM_SWORD = 0;
    // Adding an index below 512 gives an item number: 512 + 3 = 515 is type 1, index 3. Dividing
    // by 512 gives the type back, and the remainder is the index.
    static constexpr int32_t ITEM_AXE = 512;
    static constexpr int32_t ITEM_MACE = 1024;
    static constexpr int32_t ITEM_SPEAR = 1536;
    static constexpr int32_t ITEM_BOW = 2048;
    static constexpr int32_t ITEM_STAFF = 2560;
    static constexpr int32_t ITEM_SHIELD = 3072;
    static constexpr int32_t ITEM_HELM = 3584;
    static constexpr int32_t ITEM_ARMOR = 4096;
    static constexpr int32_t ITEM_PANTS = 4608;
    static constexpr int32_t ITEM_GLOVES = 5120;
    static constexpr int32_t ITEM_BOOTS = 5632;
    static constexpr int32_t ITEM_WING = 6144;
    static constexpr int32_t ITEM_HELPER = 6656;
    static constexpr int32_t ITEM_POTION = 7168;
    static constexpr int32_t ITEM_ETC = 7680;
    static constexpr int32_t ITEM_FAMILIAR = 8192;
    // The last type, 17: its block ends at 8704 + 511 = 9215, just below MAX_ITEM.
    static constexpr int32_t ITEM_QUOR = 8704;

    static constexpr int32_t CLASS_BASE_COUNT = 10;
    static constexpr int32_t CHAR_DEL_LIMIT_LV = 400;

    static constexpr int32_t KOREAN = 0;
    static constexpr int32_t ENGLISH = 1;

    static constexpr int32_t INVALID_VALUE = -1;

    static constexpr int32_t MAX_INVENTORY = 192;
    static constexpr int32_t MAX_STORAGE = 240;

    static constexpr float RENDER_ITEMVIEW_FAR = 2000.0f;
    static constexpr float RENDER_ITEMVIEW_NEAR = 20.0f;
    static constexpr float TERRAIN_SCALE = 100.0f;
    static constexpr float WAVE_SCALE = 50.0f;
};

}  // namespace quor
