#pragma once

namespace engine {
class Object;
class TemplateRegistry;
class World;
}  // namespace engine

namespace quor {

// The object templates of the roulette screens, registered by their screen names, and the wheel
// the roulette screen is made with. Paths below each screen's object:
//   "RoulettePanel"         Top/Root/{KeyCount, KeyTime, RaidTicket, StageCoin, RaidCoin, TowerPoint},
//                           B/Root/{RunBtn, HistoryBtn, ExploreBtn, RaidBtn, EndSetBtn, InitBtn},
//                           LT/Root/BackBtn, RT/Root/{OptionBtn, InvenBtn}, Remain/{CoinSpr, RemainLabel}
//   "RouletteResultPopup"   Main/{Icon, Num, Text, OKBtn}
//   "RouletteHistoryPopup"  Main/{List (rows "Row": Icon, Coin, Name, Date), CloseBtn}
// The wheel, a root object "RouletteWheel": "Wheel" (slot nodes "0" to "15" and the collider
// "wheel" on the layer "Ground"), "Arrow" (its animator, coins "Coin1" and "Coin2") and "Camera"
// (tagged "MainCamera"). Its clips 0 to 8 and the panel's own animations 2 to 6 are listed in
// roulette_screen_templates.cpp with their lengths and events.
struct RouletteScreenTemplates {
    static void Register(engine::TemplateRegistry& templates);

    static engine::Object* BuildPanel(engine::World& w);
    static engine::Object* BuildResultPopup(engine::World& w);
    static engine::Object* BuildHistoryPopup(engine::World& w);
    // The wheel alone (inactive), as the panel is made with it.
    static engine::Object* BuildWheel(engine::World& w);
};

}  // namespace quor
