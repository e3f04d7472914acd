#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "battle/hit_display.h"
#include "core/ui/f_component.h"
#include "engine/camera.h"
#include "engine/ref.h"
#include "engine/ui/pose_chain.h"
#include "engine/ui/ui_camera.h"
#include "modes/ui_damage.h"
#include "modes/ui_object_panel_types.h"

namespace engine {
class Object;
class TemplateRegistry;
}  // namespace engine

namespace quor {

struct BattleUISite;
class UIHPBar;

// The battle scene's overlay "ObjectPanel": widgets that belong to objects of the world. An HP
// bar over every object that was hit (one per object name; a fixed bar with name and numbers for
// a boss), a rising number for every hit and miss, and the drop mission's effect over the player.
// World points reach the overlay through the main camera (world to screen) and the overlay's own
// UI camera (screen to overlay).
class UIObjectPanel : public FComponent {
public:
    static constexpr const char* kName = "ObjectPanel";
    static constexpr const char* kMissionEffectBundle = "effect";
    static constexpr const char* kMissionEffectPath = "effect/ps_Mission2";
    static constexpr float kMissionEffectHeight = 2.5f;
    // The life of an effect without particles.
    static constexpr float kEffectFallbackLife = 1.0f;
    using DamageType = HitDisplay::DamageType;
    using EffectKind = UIObjectPanelTypes::EffectKind;

    UIObjectPanel() : FComponent(TYPE::Fixed) {}

    engine::Ref<engine::ui::UiCamera> kUICamera;
    // The object templates (by name) of 0 the normal HP bar, 1 the damage number, 2 the boss HP
    // bar.
    std::array<std::string, 3> kResList{"HPBar", "Damage", "BossHPBar"};
    // The HP bars made so far, each named after its target.
    std::vector<engine::Ref<engine::Object>> _namelist;

    // The bar named after the object (made from the boss or the normal template when there is
    // none and the object exists), then filled from the numbers.
    void AddHP(engine::Object* object, std::int32_t now, std::int32_t max, int spawnType,
               const std::string& name);
    // Removes and destroys the object's bar; nothing without one.
    void DelHP(engine::Object* object);
    // A damage number over the object.
    void AddDamage(engine::Object* object, std::int32_t damage, DamageType damageType);
    // MISSION2: the effect "effect/ps_Mission2" over the object for its particles' duration.
    void AddEffect(engine::Object* object, EffectKind kind);

    // The overlay position of a world point: the main camera's screen point of it, moved by
    // `offset` screen pixels, as the overlay camera's world point (on the overlay camera's
    // plane), given in the overlay's own space (the local position of a bar or number on it).
    // nullopt without either camera. The cameras and the overlay's pose are taken once a frame.
    std::optional<glm::vec3> OverlayPoint(const glm::vec3& world, const glm::vec2& offset);
    // Places `widget` (a bar or number on the overlay) at the overlay position of the point
    // `height` units above `target`, moved by `offset` screen pixels; false, and it stays, without
    // either camera.
    bool PlaceOver(engine::Object& widget, const engine::Object& target, float height,
                   const glm::vec2& offset);
    // A number at its end: switched off and kept for the next one.
    void Recycle(UIDamage& number);
    // The frame of every bar and live number of the overlay, in one pass: each does what a frame
    // callback of its own would do (UIHPBar, UIDamage), when its own would run (its object active,
    // and switched on in an earlier callback stage than this one); the numbers whose life is over
    // then end, in the order of the overlay's children. Each target's point is taken once for all
    // its numbers and its bar.
    void OnFrame() override;
    // Numbers that outlive the overlay (its component went, not its object) end on their own.
    void OnDestroyed() override;
    // The overlay a bar or number belongs to (its parent's), or nullptr.
    static UIObjectPanel* Of(const engine::Object& widget);

    // What the overlay made: numbers, bars made and removed; the bars alive.
    struct Tally {
        int numbers = 0;
        int barsMade = 0;
        int barsRemoved = 0;
    };
    const Tally& tally() const { return tally_; }
    int BarsAlive() const;

    // The bar named after the object, or nullptr.
    engine::Object* FindBar(const engine::Object& object) const;

    // The overlay below `parent`, drawn by the root's UI camera.
    static engine::Object* Build(const BattleUISite& site, engine::Object* parent);
    // The templates "HPBar", "Damage" (a number living kDamageLifeSeconds) and "BossHPBar".
    static void RegisterTemplates(engine::TemplateRegistry& templates);
    static constexpr float kDamageLifeSeconds = 1.0f;

private:
    friend class UIDamage;
    friend class UIHPBar;

    engine::Object* MakeFrom(int templateIndex);
    // The bar component of the bar named after the object, or nullptr.
    UIHPBar* FindBarOf(const engine::Object& object) const;

    Tally tally_;
    // The two cameras' conversions as this frame took them.
    struct Projection {
        bool taken = false;
        std::uint64_t frame = 0;
        bool ok = false;
        engine::Camera::ScreenProjector main;
        engine::ui::UiCamera::ScreenMapping overlay;
        float z = 0.0f;
        glm::mat4 toPanel{1.0f};
        // One screen pixel right and up, in the overlay's space.
        glm::vec3 pixelX{0.0f}, pixelY{0.0f};
        // The whole conversion folded for the frame pass: the main camera's world to clip space,
        // then from the clip point's x / w and y / w (both 0 at the viewport's centre) straight to
        // the overlay's space.
        glm::mat4 worldToClip{1.0f};
        glm::vec3 centre{0.0f}, perNdcX{0.0f}, perNdcY{0.0f};
        // The overlay's space is the screen's, scaled: x follows only x and y only y.
        bool aligned = false;
        glm::vec3 PanelPointOfClip(const glm::vec4& clip) const {
            const float w = clip.w != 0.0f ? clip.w : 1e-20f;
            return centre + perNdcX * (clip.x / w) + perNdcY * (clip.y / w);
        }
        // PanelPointOfClip; kAligned (for an aligned overlay) leaves out the terms that are 0 there.
        template <bool kAligned>
        glm::vec3 PanelPoint(const glm::vec4& c) const {
            if constexpr (kAligned) {
                const float w = c.w != 0.0f ? c.w : 1e-20f;
                return {centre.x + perNdcX.x * (c.x / w), centre.y + perNdcY.y * (c.y / w), centre.z};
            } else {
                return PanelPointOfClip(c);
            }
        }
    };
    Projection projection_;
    // The local poses of the overlay and its parents as toPanel was last taken from them: the
    // matrix depends on nothing else, so it is taken again only when one of them changed.
    engine::ui::PoseChain panelPoses_;
    // The conversions of this frame (taken now when not yet), or nullptr without either camera.
    const Projection* Projected();
    const Projection* TakeProjection();
    // PlaceOver without an offset, by the frame pass's own conversion (bars and numbers at their
    // start).
    void PlaceAbove(engine::Object& widget, const engine::Object& target, float height);

    // The objects that bars and live numbers follow, one record per reference (shared by all the
    // numbers and the bar of one target), with the points the frame pass took for them. Record 0
    // stands for no object.
    struct Target {
        engine::Ref<engine::Object> ref;
        std::uint32_t life = 0;  // the life the reference holds; 0 when it follows every life
        std::uint32_t next = 0;  // the next record of the same object (another life), 0 for none
        int numbers = 0;         // live numbers and bars that follow it
        int bars = 0;
        bool alive = false;     // the reference reached its object in this frame's pass
        glm::vec3 barAt{0.0f};  // the bar's point, UIHPBar::kHeight above it
        // What its name found last: the count of its numbers (see CountOf) and its bar, the bar
        // index's entry of that name as it was at `barsSeen` (see BarOfName).
        DamageCounts::Entry* count = nullptr;
        engine::Ref<UIHPBar> bar;
        const std::string* barName = nullptr;
        std::uint64_t barsSeen = 0;
    };
    std::vector<Target> targets_{Target{}};
    std::vector<std::uint32_t> freeTargets_;
    // The first record of each object (by the references' Key()).
    std::unordered_map<std::uint64_t, std::uint32_t> targetIndex_;
    // A record of an object seen lately, by the object's handle slot (the few targets of the hits of
    // a moment are found here before the index is asked); each answer is checked on use.
    std::array<std::uint32_t, 64> recentTargets_{};
    static std::size_t RecentSlot(std::uint64_t key) { return static_cast<std::size_t>(key >> 32) & 63u; }
    // A record in use whose reference has `key`, or 0.
    std::uint32_t RecentTarget(std::uint64_t key) const {
        const std::uint32_t i = recentTargets_[RecentSlot(key)];
        return i < targets_.size() && targets_[i].ref.Key() == key &&
                       (targets_[i].numbers > 0 || targets_[i].bars > 0)
                   ? i
                   : 0u;
    }
    // The record of `ref` (taken just now from `object`), made when there is none; counts a user.
    // `hint` is a record to try first (the one the user had).
    std::uint32_t AcquireTarget(engine::Object* object, const engine::Ref<engine::Object>& ref, bool bar,
                                std::uint32_t hint);
    // The record made for `ref` (AcquireTarget found none).
    std::uint32_t AddTarget(const engine::Ref<engine::Object>& ref, bool bar, std::uint32_t life,
                            std::uint64_t key);
    void ReleaseTarget(std::uint32_t index, bool bar);
    // A record no longer followed leaves the index.
    void DropTarget(std::uint32_t index);

    struct NumberPoint;
    // The live numbers and the bars the pass runs, with their objects.
    // A number's slot offset is taken as it starts (its slot and target are set then).
    // The pass's own copies of the number's start stage, end time and its record's point (set with
    // its slot as it starts; they change only then, the point also when the points move, see
    // PointsMoved), read here beside each other.
    struct LiveNumber {
        UIDamage* widget;
        engine::Object* object;
        glm::vec2 offset;
        std::uint64_t stage;
        std::int64_t endMicros;
        const NumberPoint* point;
    };
    struct LiveBar {
        UIHPBar* widget;
        engine::Object* object;
    };
    // The live numbers are liveNumbers_[liveHead_ ..]: the entries before liveHead_ are numbers
    // that ended (dropped from the front, the list compacted now and then).
    std::vector<LiveNumber> liveNumbers_;
    std::size_t liveHead_ = 0;
    // While every number joined the list with an end time and a start stage no earlier than those
    // before it (numbers of one life, started one after another), the list stays in that order:
    // the numbers that end lead it and those started in the current stage close it, so the pass
    // tests neither per number. Any other start turns it off until the list is empty again.
    bool liveOrdered_ = true;
    LiveNumber* LiveBegin() { return liveNumbers_.data() + liveHead_; }
    LiveNumber* LiveEnd() { return liveNumbers_.data() + liveNumbers_.size(); }
    // Drops the ended entries before liveHead_.
    void CompactLive();
    // What the pass reads of each followed object for its numbers, beside each other (by record).
    struct NumberPoint {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        std::uint32_t alive = 0;
    };
    std::vector<NumberPoint> numberPoints_{NumberPoint{}};
    // A point for every record (numberPoints_ grown to targets_), each live number's point taken
    // again when they moved.
    void PointsMoved();
    const NumberPoint* PointOf(std::uint32_t target) {
        if (target >= numberPoints_.size()) PointsMoved();
        return numberPoints_.data() + target;
    }
    // What the numbers' pass takes once: the callback stage, the frame's game time and its step,
    // and one screen pixel right and up on the overlay (kPlace: there is a camera pair; kAligned:
    // pixels run along the overlay's x and y). Returns the new end of the list.
    struct Rise {
        std::uint64_t stage = 0;
        std::int64_t now = 0;
        float delta = 0.0f;
        glm::vec3 px{0.0f}, py{0.0f};
    };
    // One number's frame while its target lives: it rises by the frame's step and takes its place.
    template <bool kPlace, bool kAligned>
    static void Rise1(UIDamage& n, engine::Object& o, const LiveNumber& e, const NumberPoint& t,
                      const Rise& r);
    // The points of every followed object for this frame (kAligned: as for RiseNumbers).
    template <bool kAligned>
    void TargetPoints(const Projection* projection);
    template <bool kPlace, bool kAligned>
    LiveNumber* RiseNumbers(LiveNumber* it, LiveNumber* end, const Rise& r);
    // The pass of an ordered list (see liveOrdered_): the same as RiseNumbers over it.
    template <bool kPlace, bool kAligned>
    void RiseOrdered(const Rise& r);
    std::vector<LiveBar> bars_;
    std::vector<UIDamage*> ending_;  // of this pass
    std::uint64_t numbersMade_ = 0;  // gives each number its place among the overlay's children
    // A number that starts (again) on this overlay follows `target` (its record, given to CountOf),
    // then joins the pass once its slot is known.
    void FollowNumber(UIDamage& number, engine::Object* target);
    // A number starting on this overlay: placed at its target's point (kHeight above), following
    // the target's record; the count of the target's name (CountOf), nullptr without a target.
    DamageCounts::Entry* BeginNumber(UIDamage& number, engine::Object* target);
    // A number at its end: it leaves the pass and is kept for the next one.
    void EndNumber(UIDamage& number);
    // A bar (re)filled for `target`: it follows the target's record and, with `place`, takes the
    // target's point (kHeight above).
    void BeginBar(UIHPBar& bar, engine::Object* target, bool place);
    void TrackNumber(UIDamage& number);
    // The count of live numbers of the name of the target the number follows (by its record, which
    // keeps the entry while the name is the same).
    DamageCounts::Entry& CountOf(const UIDamage& number, const engine::Object& target);
    // The bar FindBarOf gives, by the record of the object when it has one and the bar index did not
    // change since that record was answered from it.
    UIHPBar* BarOfName(const engine::Object& object);
    std::uint64_t barsChanged_ = 1;  // counts the changes of barsByName_
    // A number that ends or goes: the pass leaves it.
    void UntrackNumber(UIDamage& number);
    void TrackBar(UIHPBar& bar, engine::Object* target);
    void UntrackBar(UIHPBar& bar);
    template <class Entry, class Widget>
    void Untrack(std::vector<Entry>& list, Widget& widget, bool bar);

    std::vector<engine::Ref<UIDamage>> spareNumbers_;
    // The bars of _namelist by name, for finding them.
    std::unordered_map<std::string, engine::Ref<UIHPBar>> barsByName_;
};

}  // namespace quor
