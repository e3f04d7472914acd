#pragma once

namespace engine {
class Object;
class TemplateRegistry;
class World;
}  // namespace engine

namespace quor {

struct BattleUISite;

// The object templates of the game-mode screens, registered by their screen names. Their paths
// below the screen's object:
//   "RankingPopup"     Main/{Top/Row00..Row09, Around/Row00..Row02} (each row: Rank, Server, Name,
//                      Point, MyIcon; hidden until a ranking answer), Main/{RankTime, CloseBtn,
//                      BackBtn}
//   "RewardPanel"      Top/Root/{KeyTime, RaidTicket, StageCoin, RaidCoin}, Board/Card00..Card15
//                      (each: BG, Select, OldSelect, Text, Icon; clips "[IN]RewardUnit",
//                      "[OUT]RewardUnit", "[Idle]RewardUnit"; round a 5 x 5 ring, clockwise),
//                      Board/{Combo0, Combo1}, Count, Remain/{CoinSpr, RemainLabel},
//                      B/Root/{RunBtn, InitBtn, ExploreBtn, RaidBtn}, LT/Root/BackBtn,
//                      RT/Root/{OptionBtn, InvenBtn}, Fire00..Fire03 (flame PS_fire00),
//                      Fire10..Fire13 (flame PS_fire01)
//   "RewardResultPopup" Main/{Icon, Text, OKBtn}
//   "RaidPanel"        Top/Root/{KeyTime, RaidTicket, StageCoin, RaidCoin}, List (rows "Row": Name,
//                      Gauge, Clear, RewardBtn, AttackBtn, RecordBtn), LT/Root/BackBtn,
//                      RT/Root/{OptionBtn, InvenBtn}
//   "RaidEnterPopup"   Main/{List (rows as the raid panel's), CloseBtn}
//   "RaidRewardPopup"  Main/{Icon, Label, OKBtn}
//   "ResultRaidPopup"  Main/{Name, Damage, Rank, Gauge, GaugeFG, OKBtn} (a battle screen)
//   "RaidNotiPopup"    BG (the whole screen, a button; a battle screen)
// The battle's two join the battle scenes' screen list. Each has the open clip "PopupOpen" and the close clip
// "PopupClose".
struct ModeScreenTemplates {
    static void Register(engine::TemplateRegistry& templates);

    static engine::Object* BuildRankingPopup(engine::World& w);
    static engine::Object* BuildRewardPanel(engine::World& w);
    static engine::Object* BuildRewardResultPopup(engine::World& w);
    static engine::Object* BuildRaidPanel(engine::World& w);
    static engine::Object* BuildRaidEnterPopup(engine::World& w);
    static engine::Object* BuildRaidRewardPopup(engine::World& w);
    // The battle screens (their templates come with the battle's screen list).
    static engine::Object* BuildResultRaidPopup(const BattleUISite& site, engine::Object* parent);
    static engine::Object* BuildRaidNotiPopup(const BattleUISite& site, engine::Object* parent);
};

}  // namespace quor
