/*
 * Collects an item's tooltip as coloured lines and fits the popup's frame around them. SetItem
 * finds the item's table row and fills descLine through addDesc; SetDesc then joins the lines into
 * the label and derives the frame's size from their number and length, so it has to run after
 * SetItem. SetTooltipValueText works apart from that path: it puts values of an item and the
 * character into a given pattern and notes colours for unmet requirements in TextListColor. The
 * tables and the character come from GameInfo, and a missing table leads to missing text, not to
 * an error.
 */
#include "modes/ui_game_tooltip_popup.h"

#include <algorithm>
#include <cstdint>

#include "core/ui/ui_button_escape.h"
#include "data/c_item.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "data/game_table.h"
#include "data/zyr_online_data_table.h"
#include "engine/format.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_metrics.h"
#include "engine/world.h"
#include "modes/battle_ui.h"

namespace quor {

namespace {

// ColorTag indexes this table by colour number, so the order must follow the TEXT_COLOR constants.
// The array's size is TEXT_COLOR_MAX: a new colour without an entry here would leave a null
// pointer, from which no std::string may be built.
constexpr const char* kColorTags[UIGameTooltipPopup::TEXT_COLOR_MAX] = {
    "[FFFFFFFF]", "[7FB2FFFF]", "[FF3319FF]", "[FFCC19FF]", "[19FF7FFF]", "[A00000FF]",
    "[FF19FFFF]", "[0000A0FF]", "[A06600FF]", "[00FF00FF]", "[666666FF]", "[CC7FCCFF]",
    "[B266FFFF]", "[E56B0AFF]", "[800080FF]", "[FFFF00FF]", "[00B0F0FF]", "[00B050FF]",
    "[CCFF00FF]", "[00FFFFFF]", "[BCBCBCFF]", "[C1C469FF]",
};

// The item groups the durability line asks for (the items' ItemKindA).
constexpr auto kItemGroupNone = static_cast<eITEM_GROUP>(0);
constexpr auto kItemGroupPet = static_cast<eITEM_GROUP>(14);

// Null when either GameInfo or its table is missing, so callers test the result before a search.
const GameTable* Table() {
    const GameInfo* info = GameInfo::InstanceIfExists();
    return info ? info->GameTable() : nullptr;
}

// The pointer is borrowed from GameInfo, which keeps the ownership.
const CharData* Character() {
    const GameInfo* info = GameInfo::InstanceIfExists();
    return info ? info->CharData.get() : nullptr;
}

// Counts the elements that Decode yields, not the bytes of the string.
int Length(const std::string& text) { return static_cast<int>(engine::ui::TextMetrics::Decode(text).size()); }

// The wing formulas: lv times the factor plus the addend.
struct WingFormula {
    int factor;
    int addend;
};
// Entry n belongs to VARIABLE_TYPE_WING_FORMULA_1 + n, so the order is fixed. The entry {2, 43} at
// index 19 gives 2 x 5 + 43 = 53 at level 5; an entry with factor 0 does not depend on the level.
constexpr WingFormula kWingFormulas[21] = {
    {1, UIGameTooltipPopup::WING_FORMULA_TYPE_1},
    {2, UIGameTooltipPopup::WING_FORMULA_TYPE_2},
    {2, UIGameTooltipPopup::WING_FORMULA_TYPE_3},
    {2, UIGameTooltipPopup::WING_FORMULA_TYPE_4},
    {2, UIGameTooltipPopup::WING_FORMULA_TYPE_5},
    {2, UIGameTooltipPopup::WING_FORMULA_TYPE_6},
    {2, UIGameTooltipPopup::WING_FORMULA_TYPE_7},
    {1, 10},
    {1, UIGameTooltipPopup::WING_FORMULA_TYPE_9},
    {1, UIGameTooltipPopup::WING_FORMULA_TYPE_10},
    {1, UIGameTooltipPopup::WING_FORMULA_TYPE_11},
    {2, UIGameTooltipPopup::WING_FORMULA_TYPE_12},
    {2, UIGameTooltipPopup::WING_FORMULA_TYPE_13},
    {2, UIGameTooltipPopup::WING_FORMULA_TYPE_14},
    {0, UIGameTooltipPopup::WING_FORMULA_TYPE_15},
    {1, UIGameTooltipPopup::WING_FORMULA_TYPE_16},
    {0, 0},  // 17: not filled
    {0, 0},  // 18: not filled
    {1, 55},
    {2, 43},
    {2, 37},
};

}  // namespace

void UIGameTooltipPopup::OnCreate() { backstate_ = BackState::None; }

void UIGameTooltipPopup::OnActivated() {
    FComponent::OnActivated();
    // The same popup object can be opened again, so the click flag of the last showing is cleared.
    isClicked_ = false;
}

// In the ApplicationQuit state the game is held still. The test runs every frame, so a scale that
// other code puts back to 1 is stopped again, while any scale other than exactly 1 is left alone.
// Time is not started again here.
void UIGameTooltipPopup::OnFrame() {
    if (backstate_ != BackState::ApplicationQuit) return;
    engine::Clock& clock = world().clock();
    if (clock.TimeScale() == 1.0f) clock.SetTimeScale(0.0f);
}

std::string UIGameTooltipPopup::ColorTag(int color) {
    // A colour number from the tables may lie outside the range; it falls back to white instead of
    // reading past the array.
    if (color < 0 || color >= TEXT_COLOR_MAX) return kColorTags[TEXT_COLOR_WHITE];
    return kColorTags[color];
}

// Colour 0 with bold turns "Sword" into "[FFFFFFFF][b]Sword[/b]". The colour tag is not closed, so
// every line brings its own tag to set its colour.
std::string UIGameTooltipPopup::convertText(const std::string& text, int color, bool bold, bool lineBreak) {
    std::string out = ColorTag(color);
    out += bold ? "[b]" + text + "[/b]" : text;
    if (lineBreak) out += "\n";
    return out;
}

void UIGameTooltipPopup::SetItem(int itemType, int itemIndex) {
    // The old lines go before the search, so an item without a table row leaves an empty tooltip
    // and not the previous item's text.
    descLine.clear();
    itemType_ = itemType;
    itemIndex_ = itemIndex;
    const GameTable* table = Table();
    const auto* row = table ? table->FindItemTooltip([&](const GameTable::ItemTooltip::Param& r) {
        return r.ItemType == itemType && r.ItemIndex == itemIndex;
    })
                            : nullptr;
    if (!row) return;
    addDesc(-1, row->NameColor, row->Bold != 0, row->Name);
    // The spacer below the name is a single space: an empty string would make addDesc look for
    // text index -1 and add no line.
    addDesc(-1, row->NameColor, row->Bold != 0, " ");
    // The row keeps its twelve descriptions in separate fields; gathered as text index, colour and
    // bold flag, they can go through one loop in display order.
    const std::int32_t slots[12][3] = {
        {row->Desc1Idx, row->Color1, row->Bold1},    {row->Desc2Idx, row->Color2, row->Bold2},
        {row->Desc3Idx, row->Color3, row->Bold3},    {row->Desc4Idx, row->Color4, row->Bold4},
        {row->Desc5Idx, row->Color5, row->Bold5},    {row->Desc6Idx, row->Color6, row->Bold6},
        {row->Desc7Idx, row->Color7, row->Bold7},    {row->Desc8Idx, row->Color8, row->Bold8},
        {row->Desc9Idx, row->Color9, row->Bold9},    {row->Desc10Idx, row->Color10, row->Bold10},
        {row->Desc11Idx, row->Color11, row->Bold11}, {row->Desc12Idx, row->Color12, row->Bold12},
    };
    // The empty string tells addDesc to fetch the text from the table by its index.
    for (const auto& slot : slots) addDesc(slot[0], slot[1], slot[2] != 0, std::string());
}

// Adds one line, either from txt as given or, when txt is empty, from the text table by descIndex.
// A negative index or a missing table row adds nothing, so unused descriptions leave no gap in the
// tooltip.
void UIGameTooltipPopup::addDesc(int descIndex, int colorIndex, bool bold, const std::string& txt) {
    DescParam line;
    std::string text = txt;
    if (text.empty()) {
        if (descIndex < 0) return;
        const GameTable* table = Table();
        const auto* row = table ? table->FindItemTooltipText([&](const GameTable::ItemTooltipText::Param& r) {
            return r.TextIndex == descIndex;
        })
                                : nullptr;
        if (!row) return;
        text = row->Text;
        // Only a text from the table brings a variable type; a text passed in keeps the default of
        // DescParam.
        line.VariableType = row->VariableType;
    }
    line.descIdx = descIndex;
    line.colorIndex = colorIndex;
    line.bold = bold;
    // The length is taken before the tags are added, since they would otherwise widen the frame.
    line.txtLen = Length(text);
    // No line break is added here because getDesStr puts the breaks between the lines, leaving
    // none after the last.
    line.txt = convertText(text, colorIndex, bold, false);
    descLine.push_back(std::move(line));
}

std::string UIGameTooltipPopup::getDesStr() const {
    std::string out;
    for (std::size_t i = 0; i < descLine.size(); ++i) {
        if (i) out += "\n";
        out += descLine[i].txt;
    }
    return out;
}

int UIGameTooltipPopup::getMaxDescLen() const {
    // Without lines the result stays -1; the negative width that SetDesc computes from it is then
    // raised to the minimum.
    int longest = -1;
    for (const DescParam& line : descLine) longest = std::max(longest, line.txtLen);
    return longest;
}

int UIGameTooltipPopup::getMaxDescRow() const { return static_cast<int>(descLine.size()); }

void UIGameTooltipPopup::SetDesc() {
    engine::ui::Label* label = kText.Get();
    if (label) label->SetText(getDesStr());
    engine::ui::Sprite* frame = sprUIFrame.Get();
    if (!frame) return;
    // Without a label the font size counts as 0, so the frame's width falls back to its minimum
    // and each row adds just 20 to the height.
    const float fontSize = label ? static_cast<float>(label->FontSize()) : 0.0f;
    // The size is an estimate that gives every character the full font size as its width. At font
    // size 20, five lines with a longest of 30 give 600 x 200 before the minimums apply.
    const float width = static_cast<float>(getMaxDescLen()) * fontSize;
    const float height = static_cast<float>(getMaxDescRow()) * (fontSize + 20.0f);
    frame->SetSize(std::max(width, kFrameMinWidth), std::max(height, kFrameMinHeight));
}

// Types 7696 to 7698 become 38 to 40, while their neighbours 7695 and 7699 become 16 and 20 by the
// general rule. The type is not checked, so one below 7679 gives a negative index.
int UIGameTooltipPopup::getSkillIndexByBook(int Type) {
    if (Type >= 7696 && Type <= 7698) return Type - 7658;
    return Type - 7679;
}

void UIGameTooltipPopup::MarkColor(int index, int color) {
    // This guard is needed by the caller that marks the line before its own: for text 0 it passes
    // -1.
    if (index < 0 || index >= kColorMarks) return;
    TextListColor[static_cast<std::size_t>(index)] = color;
}

// The variable type decides which values fill the pattern szString, and the result is the finished
// text. An empty result means that there is nothing to show, for example for a requirement of 0 or
// an unknown type. Besides the returned text, the call can change TextListColor through MarkColor.
std::string UIGameTooltipPopup::SetTooltipValueText(const std::string& szString, int iTextNum, int,
                                                    int eVariableType, const CItem& pItem, int iItemLv) {
    const int lv = iItemLv;
    const auto one = [&](std::int64_t a) { return engine::Format(szString, a); };
    const auto two = [&](std::int64_t a, std::int64_t b) { return engine::Format(szString, a, b); };
    const CharData* character = Character();
    // Without a character the level is 0, so every level requirement above 0 counts as unmet.
    const int level = character ? character->Level : 0;
    // A requirement against the character's value: met gives nothing, else what is missing,
    // marked red on the line before.
    const auto against = [&](int requirement, int have) -> std::string {
        // A requirement of 120 against 100 gives 20 and the red mark; against 120 or more it gives
        // an empty text and no mark.
        if (requirement <= have) return std::string();
        MarkColor(iTextNum - 1, TEXT_COLOR_RED);
        return one(requirement - have);
    };
    const auto required = [&](int requirement) {
        return requirement == 0 ? std::string() : one(requirement);
    };
    switch (eVariableType) {
        case VARIABLE_TYPE_ATTACK:
            // The lower value is capped by the upper one, so a pair of 12 and 10 shows as 10 and
            // 10.
            return two(std::min(pItem.DamageMin, pItem.DamageMax), pItem.DamageMax);
        case VARIABLE_TYPE_DURABILITY:
            return one(pItem.Durability);
        case VARIABLE_TYPE_DEF:
            return one(pItem.Defense);
        case VARIABLE_TYPE_MAGIC_DEF:
            return one(pItem.MagicDefense);
        case VARIABLE_TYPE_DUR_MAXDUR:
            return two(pItem.Durability, pItem.m_byMaxDurability);
        case VARIABLE_TYPE_REQ_LEVEL:
            // Here the required level is shown whether it is met or not, and the red mark goes on
            // this text itself, not on the one before.
            if (level < pItem.RequireLevel) MarkColor(iTextNum, TEXT_COLOR_RED);
            return one(pItem.RequireLevel);
        case VARIABLE_TYPE_REQ_STR:
            return required(pItem.RequireStrength);
        case VARIABLE_TYPE_REQ_DEX:
            return required(pItem.RequireDexterity);
        case VARIABLE_TYPE_REQ_VIT:
            return required(pItem.RequireVitality);
        case VARIABLE_TYPE_REQ_ENG:
            return required(pItem.RequireEnergy);
        case VARIABLE_TYPE_REQ_CHR:
            return required(pItem.RequireCharisma);
        case VARIABLE_TYPE_MAGIC_POW:
            return one(pItem.MagicPower);
        case VARIABLE_TYPE_MAGIC_ATT: {
            // Types 240 to 255 show the item's own damage. The other types are turned into a skill
            // index, and the damage comes from that skill's row.
            if (pItem.Type >= 240 && pItem.Type <= 255) return two(pItem.DamageMin, pItem.DamageMax);
            const GameInfo* info = GameInfo::InstanceIfExists();
            const ZyrOnlineDataTable* zyr = info ? info->ZyrOnlineData() : nullptr;
            const int skill = getSkillIndexByBook(pItem.Type);
            const auto* row =
                zyr ? zyr->FindSkill_kor([skill](const ZyrOnlineDataTable::Skill_kor::Param& r) {
                    return r.SkillIndex == skill;
                })
                    : nullptr;
            if (!row) return std::string();
            // The upper value is the damage plus half of it, with the fraction cut off: 25 gives
            // 25 and 37.
            return two(row->Damage, row->Damage + static_cast<std::int64_t>(row->Damage * 0.5));
        }
        case VARIABLE_TYPE_LEVEL5:
            // The pattern is returned as it stands, without passing through Format.
            return szString;
        case VARIABLE_TYPE_LEVEL_1:
            return one(lv + 1);
        case VARIABLE_TYPE_BLOCKING:
            return one(pItem.SuccessfulBlocking);
        case VARIABLE_TYPE_DUR_MULTI_10:
            return one(pItem.Durability * 10);
        case VARIABLE_TYPE_RESISTANCE_FOR_PVP: {
            // At level 3 type 6830 shows 3, or 5 when superior, and other types show 4, or 6 when
            // superior. Type 6830 shows at least 1, so level 0 is raised for it.
            const bool superior = pItem.IsItemState(eITEM_STATE_SUPERIOR);
            if (pItem.Type == 6830) return superior ? one(lv + 2) : one(lv == 0 ? 1 : lv);
            return superior ? one(lv + 3) : one(lv + 1);
        }
        case VARIABLE_TYPE_ATT_SPEED:
            return one(pItem.WeaponSpeed);
        case VARIABLE_TYPE_MOVE_SPEED:
            return one(pItem.WalkSpeed);
        case VARIABLE_TYPE_PET_LEVEL:
            // The first value is cut out of Level by dropping its lowest three bits and keeping
            // the next four: 43 gives 5, and 136 gives 1.
            return two((pItem.Level / 8) % 16, pItem.Refine_OptionLevel + 1);
        case VARIABLE_TYPE_REQLV_CHARLV:
            return against(pItem.RequireLevel, level);
        case VARIABLE_TYPE_REQSTR_CHARSTR:
            // A missing character counts as 0 here and in the cases below, so the whole
            // requirement is reported as missing.
            return against(pItem.RequireStrength, character ? character->Strengrh : 0);
        case VARIABLE_TYPE_REQDEX_CHARDEX:
            return against(pItem.RequireDexterity, character ? character->Dexterity : 0);
        case VARIABLE_TYPE_REQVIT_CHARVIT:
            return against(pItem.RequireVitality, character ? character->Vitality : 0);
        case VARIABLE_TYPE_REQENG_CHARENG:
            return against(pItem.RequireEnergy, character ? character->Energy : 0);
        case VARIABLE_TYPE_REQCHR_CHARCHR:
            return against(pItem.RequireCharisma, character ? character->LeaderShip : 0);
        case VARIABLE_TYPE_CHAR_LEVEL:
            return one(level);
        case VARIABLE_TYPE_DUR_254:
            // The text is a yes or no line: it appears unchanged or not at all. The first group
            // asks for a durability of exactly 254, the pet group for an option level of 1, and
            // other groups never show it.
            if (pItem.IsItemGroup(kItemGroupNone)) return pItem.Durability == 254 ? szString : std::string();
            if (pItem.IsItemGroup(kItemGroupPet))
                return pItem.Refine_OptionLevel == 1 ? szString : std::string();
            return std::string();
        case VARIABLE_TYPE_5_DUR:
            return one(5 - pItem.Durability);
        case VARIABLE_TYPE_CHARLV_DIV2:
            return two(level / 2, level / 2);
        case VARIABLE_TYPE_CHARLV_DIV12_25:
            // These are whole-number divisions: level 60 gives 5 and 2, level 20 gives 1 and 0.
            return two(level / 12, level / 25);
        case VARIABLE_TYPE_SLOT_COUNT:
            return one(pItem.SocketCount);
        default:
            break;
    }
    if (eVariableType >= VARIABLE_TYPE_WING_ADD_ATTACK_POWER && eVariableType <= VARIABLE_TYPE_WING_DEFENSE)
        return one(0);
    // The range test replaces 21 cases and relies on the formula constants being consecutive; a
    // gap or an extra value between them would shift or overrun the index into kWingFormulas.
    if (eVariableType >= VARIABLE_TYPE_WING_FORMULA_1 && eVariableType <= VARIABLE_TYPE_WING_FORMULA_21) {
        const int n = eVariableType - VARIABLE_TYPE_WING_FORMULA_1;  // 0-based
        // The table holds zeros for these two, which would show as a value of 0, so they return an
        // empty text first.
        if (n == 16 || n == 17) return std::string();                // formulas 17 and 18
        const WingFormula& f = kWingFormulas[n];
        // The factor is widened before the multiplication, so the product is computed in 64 bits.
        return one(static_cast<std::int64_t>(f.factor) * lv + f.addend);
    }
    return std::string();
}

void UIGameTooltipPopup::OnClickOK() { OnClickClose(); }

engine::Object* UIGameTooltipPopup::Build(const BattleUISite& site, engine::Object* parent) {
    engine::World& w = site.world;
    engine::Object* o = w.CreateObject(kName, parent);
    o->SetActive(false);
    o->AddComponent<engine::ui::Panel>()->SetDepth(80);
    auto* tooltip = o->AddComponent<UIGameTooltipPopup>();
    engine::Object* popup = w.CreateObject("Popup", o);
    tooltip->popupObject = popup;
    engine::Object* frameObj = w.CreateObject("Frame", popup);
    auto* frame = frameObj->AddComponent<engine::ui::Sprite>();
    frame->SetAtlasName("Game");
    frame->SetSpriteName("tooltip_frame");
    // A sliced sprite can be stretched to the size SetDesc computes without distorting its
    // corners.
    frame->SetType(engine::ui::BasicSprite::Type::Sliced);
    frame->SetDepth(81);
    tooltip->sprUIFrame = frame;
    engine::Object* textObj = w.CreateObject("Text", popup);
    auto* text = textObj->AddComponent<engine::ui::Label>();
    // SetDesc reads this size back from the label, so changing it also scales the frame.
    text->SetFontSize(20);
    text->SetOverflow(engine::ui::Label::Overflow::ResizeFreely);
    text->SetDepth(82);
    tooltip->kText = text;
    engine::Object* ok = w.CreateObject("BtnOK", popup);
    ok->SetLocalPosition({0.0f, -80.0f, 0.0f});
    auto* okSprite = ok->AddComponent<engine::ui::Sprite>();
    okSprite->SetAtlasName("Common");
    okSprite->SetSpriteName("btn_BtnOK");
    okSprite->SetSize(120.0f, 48.0f);
    okSprite->SetDepth(83);
    // The click handler keeps a Ref, so a click that arrives after the tooltip is gone does
    // nothing.
    engine::Ref<UIGameTooltipPopup> ref = tooltip;
    ok->AddComponent<engine::ui::Button>()->AddClickHandler([ref] {
        if (UIGameTooltipPopup* t = ref.Get()) t->OnClickOK();
    });
    return o;  // left inactive: the popup shows when a hold opens it
}

}  // namespace quor
