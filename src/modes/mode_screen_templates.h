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
    static engine::Object* BuildRaidPanel(engine::World& w);
    static engine::Object* BuildRaidEnterPopup(engine::World& w);
    static engine::Object* BuildRaidRewardPopup(engine::World& w);
    // The battle screens (their templates come with the battle's screen list).
    static engine::Object* BuildResultRaidPopup(const BattleUISite& site, engine::Object* parent);
    static engine::Object* BuildRaidNotiPopup(const BattleUISite& site, engine::Object* parent);
};

}  // namespace quor
