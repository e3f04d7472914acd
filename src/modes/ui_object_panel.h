#pragma once

#include <array>
#include <cstdint>
#include <limits>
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
    // The object templates (by name) of 0 the normal HP bar, 1 the damage number and 2 the boss HP
    // bar. The numbers are the overlay's own records: their template gives only numberLook.
    std::array<std::string, 3> kResList{"HPBar", "Damage", "BossHPBar"};
    // The look and motion every damage number starts from (offsets, sizes, rise speed, life), taken
    // at the first number from the template kResList[1]: its UIDamage after its creation step and,
    // as the life, the length of its clip player's clip (0 without one). Without a template that
    // carries a UIDamage: UIDamage's own defaults (its creation step ran with the overlay's).
    UIDamage numberLook;
    // The HP bars made so far, each named after its target.
    std::vector<engine::Ref<engine::Object>> _namelist;

    // The bar named after the object (made from the boss or the normal template when there is
    // none and the object exists), then filled from the numbers.
    void AddHP(engine::Object* object, std::int32_t now, std::int32_t max, int spawnType,
               const std::string& name);
    // Removes and destroys the object's bar; nothing without one.
    void DelHP(engine::Object* object);
    // A damage number over the object (see InitUIDamage).
    void AddDamage(engine::Object* object, std::int32_t damage, DamageType damageType);
    // The live numbers in the order they started, as they are shown now.
    std::vector<UIDamage> Numbers() const;
    std::size_t NumbersAlive() const { return liveNumbers_.size(); }
    // MISSION2: the effect "effect/ps_Mission2" over the object for its particles' duration.
    void AddEffect(engine::Object* object, EffectKind kind);

    // The frame of every bar and live number of the overlay, in one pass: the bars that are not
    // boss bars follow their objects (each bar when its own frame callback would run: its object
    // active, and switched on in an earlier callback stage than this one); every number started in
    // an earlier stage rises by the frame's game time and follows its object while the object
    // exists, and ends once its life is over. Each target's point is taken once for all its numbers
    // and its bar.
    void OnCreate() override;
    void OnFrame() override;
    // The live numbers go with the overlay (their counts drop).
    void OnDestroyed() override;
    // The overlay a bar belongs to (its parent's), or nullptr.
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
    // The templates "HPBar", "Damage" and "BossHPBar". "Damage" takes the UIDamage fields
    // "up_scroll_speed", "damage_offset_pos" (four [x, y]) and the six "*_font_size" from its
    // parameters, and its clips in the clip player's data format ("clips"; without them one clip
    // of UIDamage::kLifeSeconds).
    static void RegisterTemplates(engine::TemplateRegistry& templates);

private:
    friend class UIHPBar;

    engine::Object* MakeFrom(int templateIndex);
    // numberLook from its template (made and destroyed again), once (at the first number).
    void TakeNumberLook();
    bool numberLookTaken_ = false;
    // The bar component of the bar named after the object, or nullptr.
    UIHPBar* FindBarOf(const engine::Object& object) const;

    Tally tally_;
    // The two cameras' conversions as this frame took them.
    struct Projection {
        bool taken = false;
        std::uint64_t frame = 0;
        bool ok = false;
        // What the rest was worked out of: the main camera's projector (by its stamp), the
        // overlay camera's mapping and toPanel; kept while all three are the same.
        bool worked = false;
        std::uint64_t mainStamp = 0;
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
    // The overlay point `height` units above the target, by the frame pass's own conversion (bars
    // and numbers at their start); nullptr without either camera.
    const glm::vec3* PointAbove(const engine::Object& target, float height, glm::vec3& out);

    // The objects that bars and live numbers follow, one record per reference (shared by all the
    // numbers and the bar of one target), with the points the frame pass took for them. Record 0
    // stands for no object.
    struct Target {
        engine::Ref<engine::Object> ref;
        std::uint32_t life = 0;  // the life the reference holds; 0 when it follows every life
        std::uint32_t next = 0;  // the next record of the same object (another life), 0 for none
        int numbers = 0;         // live numbers and bars that follow it
        int bars = 0;
        // Whether the reference reached its object in the last pass; seen: a pass looked for it.
        bool alive = false;
        bool seen = false;
        // The numbers' point (UIDamage::kHeight above it) and the bar's (UIHPBar::kHeight above),
        // x and y of each side by side (the pass stores the four at once), then their depths.
        float numberX = 0.0f, numberY = 0.0f, barX = 0.0f, barY = 0.0f;
        float numberZ = 0.0f, barZ = 0.0f;
        glm::vec3 NumberAt() const { return {numberX, numberY, numberZ}; }
        glm::vec3 BarAt() const { return {barX, barY, barZ}; }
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

    // A live number. Its place and rise are worked out when asked (Numbers) from what the passes
    // keep: the passes are counted and their game time summed (passes_, rise_), and each target's
    // point is taken once a pass. A number rises from its first pass on (the first one of a later
    // stage than its start), and stops where it is once its target is gone (held).
    struct LiveNumber {
        std::int64_t endMicros;
        std::uint64_t stage;      // the callback stage it started in
        std::uint64_t firstPass;  // the first pass that raises it
        double riseFrom;          // rise_ before that pass
        glm::vec3 at;             // its start point; where it stays once held
        glm::vec2 offset;         // its slot's, in screen pixels
        float speed;
        float heldRise;  // f_ once held
        std::uint32_t target;
        bool held;       // its target went: it stays at `at` with its rise
        bool placeHeld;  // a pass had no cameras: it stays at `at` (still rising)
        bool myControl;
        DamageType type;
        std::int32_t damage;
        int index;
        int fontSize;
        DamageCounts::Entry* count;  // the count of its target's name at its start
        std::uint64_t serial;
    };
    struct LiveBar {
        UIHPBar* widget;
        engine::Object* object;
    };
    // The live numbers in the order they started: a ring over a vector that doubles when full, so
    // that numbers start at its back and end at its front without moving the others.
    class NumberRing {
    public:
        std::size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        LiveNumber& operator[](std::size_t i) { return slots_[(head_ + i) & (slots_.size() - 1)]; }
        const LiveNumber& operator[](std::size_t i) const {
            return slots_[(head_ + i) & (slots_.size() - 1)];
        }
        LiveNumber& front() { return (*this)[0]; }
        LiveNumber& back() { return (*this)[size_ - 1]; }
        // The slot of a new last number (to be filled in).
        LiveNumber& push_back() {
            if (size_ == slots_.size()) Grow();
            return (*this)[size_++];
        }
        void pop_front() {
            head_ = (head_ + 1) & (slots_.size() - 1);
            --size_;
        }
        void clear() { head_ = size_ = 0; }
        // Drops the numbers `drop` answers true for, the others keeping their order.
        template <class Drop>
        void erase_if(Drop drop) {
            std::size_t kept = 0;
            for (std::size_t i = 0; i < size_; ++i)
                if (!drop((*this)[i])) (*this)[kept++] = (*this)[i];
            size_ = kept;
        }

    private:
        // Full: the numbers move, in order, to the front of twice the room.
        void Grow();
        std::vector<LiveNumber> slots_;  // a power of two of them, or none
        std::size_t head_ = 0;
        std::size_t size_ = 0;
    };
    NumberRing liveNumbers_;
    // While every number joined with an end time no earlier than those before it (numbers of one
    // life), the numbers that end lead the list. Any other start turns it off until the list is
    // empty again.
    bool liveOrdered_ = true;
    // numberLook.lifeSeconds as last converted (none before the first number), and the life that
    // gives in microseconds.
    float lifeConverted_ = std::numeric_limits<float>::quiet_NaN();
    std::int64_t lifeMicros_ = 0;
    // The first number (numberLook taken then) and any other change of numberLook.lifeSeconds.
    [[gnu::cold]] void ConvertLife();
    // What the passes keep for the numbers' places: their count and summed game time, the pixel
    // steps of the last pass with both cameras, and whether the last pass had them.
    std::uint64_t passes_ = 0;
    double rise_ = 0.0;
    glm::vec3 passPx_{0.0f}, passPy_{0.0f};
    bool passPlaced_ = false;
    // A number's rise and its place on the overlay now.
    float RiseOf(const LiveNumber& n) const;
    glm::vec3 PlaceOf(const LiveNumber& n) const;
    // The numbers whose target went stop where the last pass left them (with `gone`); without it,
    // all of them keep their places (a pass without the cameras).
    void HoldNumbers(bool gone);
    // A new number over `target`: at the point 2.5 units above it, its text, colour, size and
    // slot (by the live numbers of the target's name), its life's end.
    void InitUIDamage(LiveNumber& n, engine::Object& target, std::int32_t damage, DamageType type);
    // A number at its end: its count drops and it leaves its target.
    void EndNumber(LiveNumber& n);
    // The points of every followed object for this frame (kAligned: the overlay's space is the
    // screen's, scaled); true when a followed object was found gone that was not before.
    template <bool kAligned>
    bool TargetPoints(const Projection* projection);
    std::vector<LiveBar> bars_;
    std::uint64_t numbersMade_ = 0;
    // The count of live numbers of the target's name (by the target's record `index`, which keeps
    // the entry while the name is the same).
    DamageCounts::Entry& CountOf(std::uint32_t index, const engine::Object& target);
    // A bar (re)filled for `target`: it follows the target's record and, with `place`, takes the
    // target's point (kHeight above).
    void BeginBar(UIHPBar& bar, engine::Object* target, bool place);
    // The bar FindBarOf gives, by the record of the object when it has one and the bar index did not
    // change since that record was answered from it.
    UIHPBar* BarOfName(const engine::Object& object);
    std::uint64_t barsChanged_ = 1;  // counts the changes of barsByName_
    void TrackBar(UIHPBar& bar, engine::Object* target);
    void UntrackBar(UIHPBar& bar);
    // The bars of _namelist by name, for finding them.
    std::unordered_map<std::string, engine::Ref<UIHPBar>> barsByName_;
};

}  // namespace quor
