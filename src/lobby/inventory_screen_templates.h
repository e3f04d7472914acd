#pragma once

#include <string>

namespace engine {
class Object;
class SceneManager;
class TemplateRegistry;
class World;
}  // namespace engine

namespace quor {

// The object templates of the inventory scene's screens, registered by their screen names, and
// the "Inventory" scene. Paths below each screen's object:
//   "InventoryPopup"        BtnClose, BtnDelete (Label), BtnDeleteConfirm, BtnDeleteSelect,
//                           BtnEnchantAll (Recommend), ItemCount, Filter (the drop-down),
//                           List (rows of item cells, slot type MList)
//   "ItemDetailInfoPopup"   ItemCell, Name, Desc, OptionDesc, BtnEquip (Label), BtnStr (Recommend),
//                           BtnMix (Recommend), BtnClose, List (statistic lines)
//   "DeleteConfirmPopup"    BtnClose, BtnDetails, List (item cells, slot type DeleteList)
//   "LobbyInventoryPanel"   (empty panel)
//   "StrPopup"              Item1, Item2, RecipeNum, MtrlNum, BtnStr, BtnConfirm, BtnClose, List
//   "StrSuccessResultPopup" Icon, Name, Level, BtnConfirm, List
//   "StrFailedResultPopup"  Title, Desc, BtnOK
//   "MixerPopup"            Title, Explain, Rate, BookNum, RecipeNum, MtrlNum, Book, Target, Mtrl,
//                           BtnMix, BtnClose
//   "MixerInventoryPopup"   BtnClose, List (item cells, slot type MixerList)
//   "MixSuccessResultPopup" Cell, Name, Grade, BtnConfirm, List
//   "MixFailedResultPopup"  Result, Desc, BtnConfirm
// An item cell: Sel, TouchMe, Icon, Name, File, Count, Equip, DelSel, Cancel, Str, Grade (1 .. 9),
// RecommendEnchant, RecommendMix, Disable, Effect; a tap on the cell's object is its click.
// A statistic line: Normal (Value), List (Value0, Value1).
// Every screen has an open clip and a close clip; "StrPopup" adds its enhance clip (index 2), a
// result clip (3) and its reset clip (4), "MixerPopup" its mixing clip (2).
struct InventoryScreenTemplates {
    static constexpr float kOpenClipLength = 0.25f;
    static constexpr float kCloseClipLength = 0.2f;
    static constexpr float kEnhanceClipLength = 1.0f;
    static constexpr float kMixClipLength = 1.5f;

    static void Register(engine::TemplateRegistry& templates);
    // The scene root "Inventory UI" with InventoryUIManager and InventoryEffectUIManager and
    // their screens (the first manager also makes its "YesNoPopup" from the generic template).
    static engine::Object* BuildScene(engine::World& world);
    // Registers the "Inventory" scene.
    static void RegisterScene(engine::SceneManager& scenes);
};

}  // namespace quor
