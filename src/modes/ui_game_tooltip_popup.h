#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/ui/back_state.h"
#include "core/ui/f_component.h"
#include "engine/ref.h"

namespace engine {
class Object;
namespace ui {
class Label;
class Sprite;
}  // namespace ui
}  // namespace engine

namespace quor {

class CItem;
struct BattleUISite;

// The battle screen's tooltip "ToolTip": a block of coloured lines in a label, with a frame
// sprite sized round them. The lines come from an item's tooltip rows (SetItem) or from the
// callers' own texts (addDesc); SetDesc shows them. It records no clips: it opens and closes
// without animation.
class UIGameTooltipPopup : public FComponent {
public:
    static constexpr const char* kName = "ToolTip";
    static constexpr int kColorMarks = 40;
    static constexpr float kFrameMinWidth = 40.0f;
    static constexpr float kFrameMinHeight = 40.0f;

    enum eTEXT_COLOR : int {
        TEXT_COLOR_WHITE = 0,
        TEXT_COLOR_BLUE,
        TEXT_COLOR_RED,
        TEXT_COLOR_YELLOW,
        TEXT_COLOR_GREEN,
        TEXT_COLOR_DARKRED,
        TEXT_COLOR_PURPLE,
        TEXT_COLOR_DARKBLUE,
        TEXT_COLOR_DARKYELLOW,
        TEXT_COLOR_GREEN_BLUE,
        TEXT_COLOR_GRAY,
        TEXT_COLOR_REDPURPLE,
        TEXT_COLOR_VIOLET,
        TEXT_COLOR_ORANGE,
        TEXT_COLOR_LIGHT_PURPLE,
        TEXT_COLOR_LIGHT_YELLOW,
        TEXT_COLOR_LIGHT_BLUE,
        TEXT_COLOR_DARKGREEN,
        TEXT_COLOR_LEMON_YELLOW,
        TEXT_COLOR_LIGHT_SKY_BLUE,
        TEXT_COLOR_LIGHT_GRAY,
        TEXT_COLOR_SLIGHT_DESATURATED_YELLOW,
        TEXT_COLOR_MAX,
    };

    // How a tooltip text's placeholders are filled. The wing formulas (301..321) are numbered
    // by this client; the other values are those of the tooltip text rows.
    enum EnumVariableType : int {
        VARIABLE_TYPE_NONE = -1,
        VARIABLE_TYPE_ATTACK = 0,
        VARIABLE_TYPE_DURABILITY = 1,
        VARIABLE_TYPE_DEF = 2,
        VARIABLE_TYPE_MAGIC_DEF = 3,
        VARIABLE_TYPE_DUR_MAXDUR = 4,
        VARIABLE_TYPE_REQ_LEVEL = 5,
        VARIABLE_TYPE_REQ_STR = 6,
        VARIABLE_TYPE_REQ_DEX = 7,
        VARIABLE_TYPE_REQ_VIT = 8,
        VARIABLE_TYPE_REQ_ENG = 9,
        VARIABLE_TYPE_REQ_CHR = 10,
        VARIABLE_TYPE_MAGIC_POW = 11,
        VARIABLE_TYPE_MAGIC_ATT = 12,
        VARIABLE_TYPE_LEVEL5 = 13,
        VARIABLE_TYPE_LEVEL_1 = 14,
        VARIABLE_TYPE_BLOCKING = 15,
        VARIABLE_TYPE_DUR_MULTI_10 = 16,
        VARIABLE_TYPE_RESISTANCE_FOR_PVP = 17,
        VARIABLE_TYPE_ATT_SPEED = 101,
        VARIABLE_TYPE_MOVE_SPEED = 102,
        VARIABLE_TYPE_PET_LEVEL = 104,
        VARIABLE_TYPE_REQLV_CHARLV = 201,
        VARIABLE_TYPE_REQSTR_CHARSTR = 202,
        VARIABLE_TYPE_REQDEX_CHARDEX = 203,
        VARIABLE_TYPE_REQVIT_CHARVIT = 204,
        VARIABLE_TYPE_REQENG_CHARENG = 205,
        VARIABLE_TYPE_REQCHR_CHARCHR = 206,
        VARIABLE_TYPE_CHAR_LEVEL = 218,
        VARIABLE_TYPE_DUR_254 = 222,
        VARIABLE_TYPE_5_DUR = 223,
        VARIABLE_TYPE_CHARLV_DIV2 = 225,
        VARIABLE_TYPE_CHARLV_DIV12_25 = 226,
        VARIABLE_TYPE_SLOT_COUNT = 227,
        VARIABLE_TYPE_WING_ADD_ATTACK_POWER = 241,
        VARIABLE_TYPE_WING_DEFENSE = 245,
        VARIABLE_TYPE_WING_FORMULA_1 = 301,
        VARIABLE_TYPE_WING_FORMULA_21 = 321,
    };

    // The addends of the wing formulas 1..16 (formula 8 has none: it adds 10).
    static constexpr int WING_FORMULA_TYPE_1 = 32, WING_FORMULA_TYPE_2 = 39, WING_FORMULA_TYPE_3 = 20,
                         WING_FORMULA_TYPE_4 = 12, WING_FORMULA_TYPE_5 = 25, WING_FORMULA_TYPE_6 = 24,
                         WING_FORMULA_TYPE_7 = 10, WING_FORMULA_TYPE_9 = 21, WING_FORMULA_TYPE_10 = 33,
                         WING_FORMULA_TYPE_11 = 35, WING_FORMULA_TYPE_12 = 13, WING_FORMULA_TYPE_13 = 30,
                         WING_FORMULA_TYPE_14 = 29, WING_FORMULA_TYPE_15 = 71, WING_FORMULA_TYPE_16 = 60;

    // One line.
    struct DescParam {
        std::string txt;       // as shown: colour tag, bold tags, text
        int descIdx = -1;      // the text index it came from; -1 for a caller's text
        int colorIndex = 0;    // eTEXT_COLOR
        int VariableType = 0;  // of its tooltip text row; 0 for a caller's text
        int txtLen = 0;        // characters of the text without tags
        bool bold = false;
    };

    UIGameTooltipPopup() : FComponent(TYPE::Popup) {}

    engine::Ref<engine::Object> popupObject;
    engine::Ref<engine::ui::Label> kText;
    engine::Ref<engine::ui::Sprite> sprUIFrame;
    int _type = 0;
    BackState backstate_ = BackState::None;
    bool isClicked_ = false;
    int itemType_ = -1;
    int itemIndex_ = -1;
    std::vector<DescParam> descLine;
    std::array<int, kColorMarks> TextListColor{};

    // No framework creation step: only the back state is reset.
    void OnCreate() override;
    void OnActivated() override;
    void Renewal(bool) override {}
    // While the back state is ApplicationQuit, a game running at time scale 1 is stopped.
    void OnFrame() override;

    // All lines replaced by the item's tooltip: its name, a blank line, its descriptions.
    void SetItem(int itemType, int itemIndex);
    // Appends a caller's text, or (txt empty) the tooltip text of that index.
    void addDesc(int descIndex, int colorIndex, bool bold, const std::string& txt);
    // Shows the lines and sizes the frame round them.
    void SetDesc();
    std::string getDesStr() const;
    int getMaxDescLen() const;
    int getMaxDescRow() const;

    static std::string ColorTag(int color);
    static std::string convertText(const std::string& text, int color, bool bold, bool lineBreak);
    // Fills a tooltip text's placeholders with the item's values.
    std::string SetTooltipValueText(const std::string& szString, int iTextNum, int iColor, int eVariableType,
                                    const CItem& pItem, int iItemLv);
    static int getSkillIndexByBook(int Type);

    BackState OKBUTTON_BACKSTATE() const { return backstate_; }
    void OKBUTTON_BACKSTATE(BackState state) { backstate_ = state; }
    void OnClickOK();

    // "ToolTip" with Popup (popupObject), Popup/Frame, Popup/Text and Popup/BtnOK.
    static engine::Object* Build(const BattleUISite& site, engine::Object* parent);

private:
    // Marks a line's colour; an index outside the marks changes nothing.
    void MarkColor(int index, int color);
};

}  // namespace quor
