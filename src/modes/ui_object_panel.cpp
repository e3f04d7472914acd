/*
 * Keeps the health bars, damage numbers and mission effects that the overlay panel shows over
 * objects of the world. AddHP and AddDamage tie each bar or number to a counted record of its
 * target, and OnFrame projects every followed object once through the main and UI cameras, ends
 * expired numbers and moves the ordinary bars. Numbers are entries in a ring, not world objects:
 * their rise and place are worked out on demand from running totals. Bars are found by name, since
 * a bar takes the name of its target. Record 0 means no target throughout.
 */
#include "modes/ui_object_panel.h"

#include <algorithm>
#include <cstring>
#include <utility>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "battle/character_action_state.h"
#include "core/asset.h"
#include "core/resource_mgr.h"
#include "engine/asset_data.h"
#include "engine/camera.h"
#include "engine/clip_player.h"
#include "engine/json_fields.h"
#include "engine/object.h"
#include "engine/particle_system.h"
#include "engine/template_registry.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_camera.h"
#include "engine/world.h"
#include "modes/battle_ui.h"
#include "modes/ui_damage.h"
#include "modes/ui_hp_bar.h"

namespace quor {

namespace {

const glm::quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

// Parenting without keeping the world pose, then resetting the local one, leaves the object
// exactly on the parent's origin whatever pose the template gave it.
void PlaceUnder(engine::Object& o, engine::Object& parent) {
    o.SetParent(&parent, false);
    o.SetLocalPosition(glm::vec3(0.0f));
    o.SetLocalRotation(kIdentity);
    o.SetLocalScale(glm::vec3(1.0f));
}

engine::ui::Sprite* AddSprite(engine::World& w, engine::Object* parent, const char* name, const char* sprite,
                              float width, float height, int depth) {
    engine::Object* o = w.CreateObject(name, parent);
    auto* s = o->AddComponent<engine::ui::Sprite>();
    s->SetAtlasName("Game");
    s->SetSpriteName(sprite);
    s->SetSize(width, height);
    s->SetDepth(depth);
    return s;
}

engine::ui::Label* AddLabel(engine::World& w, engine::Object* parent, const char* name, float y, float width,
                            int fontSize) {
    engine::Object* o = w.CreateObject(name, parent);
    o->SetLocalPosition({0.0f, y, 0.0f});
    auto* l = o->AddComponent<engine::ui::Label>();
    // The box is a little taller than the type: font size 22 gives a height of 26.
    l->SetSize(width, static_cast<float>(fontSize) + 4.0f);
    l->SetFontSize(fontSize);
    l->SetOverflow(engine::ui::Label::Overflow::ResizeFreely);
    // Higher than the 20 and 21 BuildBar gives its sprites, so the text lies over the bar.
    l->SetDepth(30);
    return l;
}

// A bar: background and fill sprites; the boss bar adds its name and number lines.
engine::Object* BuildBar(engine::World& w, bool boss) {
    engine::Object* o = w.CreateObject(boss ? "BossHPBar" : "HPBar");
    // The object stays inactive until its sprites, labels and widget fields are all set, so it is
    // never active half built. BuildDamage and Build keep the same order.
    o->SetActive(false);
    const float width = boss ? 600.0f : 80.0f;
    const float height = boss ? 24.0f : 8.0f;
    auto* bar = o->AddComponent<UIHPBar>();
    bar->kBG = AddSprite(w, o, "BG", boss ? "boss_hp_bg" : "hp_bg", width, height, 20);
    engine::ui::Sprite* fg = AddSprite(w, o, "FG", boss ? "boss_hp_fg" : "hp_fg", width, height, 21);
    fg->SetType(engine::ui::BasicSprite::Type::Filled);
    fg->SetFillDirection(engine::ui::BasicSprite::FillDirection::Horizontal);
    bar->kFG = fg;
    if (boss) {
        bar->type = UIHPBar::SpawnType::Boss;
        bar->kName = AddLabel(w, o, "Name", 30.0f, width, 22);
        bar->kHPLabel = AddLabel(w, o, "HP", 0.0f, width, 18);
    }
    o->SetActive(true);
    return o;
}

// The damage number's six size fields by their parameter names.
constexpr std::pair<const char*, int UIDamage::*> kDamageSizeFields[] = {
    {"normal_font_size", &UIDamage::normal_font_size},
    {"critical_font_size", &UIDamage::critical_font_size},
    {"superior_font_size", &UIDamage::superior_font_size},
    {"doubledamage_font_size", &UIDamage::doubledamage_font_size},
    {"ignoredefense_font_size", &UIDamage::ignoredefense_font_size},
    {"miss_font_size", &UIDamage::miss_font_size}};

// The number passes through float and the cast drops any fraction, so 17.9 gives 17; without the
// key the fallback comes back.
int SizeParam(const nlohmann::json& params, const char* key, int fallback) {
    return static_cast<int>(engine::json_fields::Num(params, key, static_cast<float>(fallback)));
}

// The damage number: its UIDamage (the fields the parameters set, the rest as they are) and its
// clip, whose length is a number's life.
engine::Object* BuildDamage(engine::World& w, const nlohmann::json& params) {
    engine::Object* o = w.CreateObject("Damage");
    o->SetActive(false);
    auto* number = o->AddComponent<UIDamage>();
    number->up_scroll_speed = engine::json_fields::Num(params, "up_scroll_speed", number->up_scroll_speed);
    // The offsets are taken all or not at all: a list of another length, or a single entry that is
    // not a pair of numbers, leaves every default in place. Checking first also keeps the get
    // calls below from throwing on a wrong type.
    if (const nlohmann::json& offsets = engine::json_fields::Sub(params, "damage_offset_pos");
        offsets.is_array() && offsets.size() == number->damage_offset_pos.size() &&
        std::all_of(offsets.begin(), offsets.end(), [](const nlohmann::json& xy) {
            return xy.is_array() && xy.size() == 2 && xy[0].is_number() && xy[1].is_number();
        }))
        for (std::size_t i = 0; i < offsets.size(); ++i)
            number->damage_offset_pos[i] = {offsets[i][0].get<float>(), offsets[i][1].get<float>()};
    for (const auto& [key, field] : kDamageSizeFields)
        number->*field = SizeParam(params, key, number->*field);
    auto* clips = o->AddComponent<engine::ClipPlayer>();
    // Without usable clips a single clip of the default life is added, because TakeNumberLook
    // reads the length of the first clip and would otherwise take a life of 0.
    if (engine::json_fields::Sub(params, "clips").is_null() || !clips->LoadClips(params)) {
        engine::AnimationClip clip;
        clip.name = "Damage";
        clip.length = UIDamage::kLifeSeconds;
        clips->AddClip(std::move(clip));
    }
    o->SetActive(true);
    return o;
}

}  // namespace

void UIObjectPanel::RegisterTemplates(engine::TemplateRegistry& templates) {
    templates.Register("HPBar", [](engine::World& w, const nlohmann::json&) { return BuildBar(w, false); });
    templates.Register("Damage", BuildDamage);
    templates.Register("BossHPBar",
                       [](engine::World& w, const nlohmann::json&) { return BuildBar(w, true); });
}

engine::Object* UIObjectPanel::Build(const BattleUISite& site, engine::Object* parent) {
    engine::Object* o = site.world.CreateObject(kName, parent);
    o->SetActive(false);
    o->AddComponent<engine::ui::Panel>()->SetDepth(5);
    auto* panel = o->AddComponent<UIObjectPanel>();
    panel->kUICamera = site.uiCamera;
    o->SetActive(true);
    return o;
}

// Works out how a world point maps to the panel's local space, at most once per frame. The result
// is null when either camera is absent, and that answer also holds for the rest of the frame. When
// neither camera nor the panel has changed since the last working out, the earlier values are kept
// and only the frame number moves on.
const UIObjectPanel::Projection* UIObjectPanel::TakeProjection() {
    Projection& p = projection_;
    const std::uint64_t frame = this->world().clock().FrameCount();
    if (!p.taken || p.frame != frame) {
        p.taken = true;
        p.frame = frame;
        const engine::Camera* main = engine::Camera::Main(this->world());
        const engine::ui::UiCamera* overlay = kUICamera.Get();
        p.ok = main && overlay;
        if (p.ok) {
            const engine::Camera::ScreenProjector& projector = main->WorldToScreenProjector();
            const engine::ui::UiCamera::ScreenMapping mapping = overlay->ScreenToWorldMapping();
            const bool panelMoved = panelPoses_.Changed(object());
            // The matrix is renewed in the same step that asks about the pose, so the values below
            // never mix a new pose with an old matrix.
            if (panelMoved) p.toPanel = object().WorldToLocalMatrix();
            // The worked flag guards the first use: until the values have been derived once there
            // is nothing to reuse, even if the stamps happen to match.
            if (p.worked && !panelMoved && projector.Stamp() == p.mainStamp && mapping.SameAs(p.overlay))
                return &p;
            p.worked = true;
            p.mainStamp = projector.Stamp();
            p.overlay = mapping;
            p.z = p.overlay.Depth();
            const float unit = p.overlay.UnitsPerPixel();
            // The panel-space step for one screen pixel to the right, and below it one pixel up.
            // With an identity matrix and 0.01 units per pixel, pixelX is (0.01, 0, 0).
            p.pixelX = glm::vec3(p.toPanel[0]) * unit;
            p.pixelY = glm::vec3(p.toPanel[1]) * unit;
            p.worldToClip = projector.WorldToClip();
            // Normalised device coordinates run from -1 to 1, so one unit is half the viewport. At
            // 1920 by 1080 half is (960, 540), and an x of 0.5 lies 480 pixels right of the
            // centre.
            const glm::vec2 half = projector.ViewportPixels() * 0.5f;
            const glm::vec2 centre = p.overlay(half + projector.ViewportOrigin());
            p.centre = glm::vec3(p.toPanel * glm::vec4(centre.x, centre.y, p.z, 1.0f));
            p.perNdcX = p.pixelX * half.x;
            p.perNdcY = p.pixelY * half.y;
            // With no cross terms, x and y can be scaled separately and z is the same for every
            // point, which the fast path relies on. The test is exact, so even a tiny tilt of the
            // panel selects the general path.
            p.aligned = p.pixelX.y == 0.0f && p.pixelX.z == 0.0f && p.pixelY.x == 0.0f && p.pixelY.z == 0.0f;
        }
    }
    return p.ok ? &p : nullptr;
}

// The conversions of this frame once taken: one compare (kept inline in the hits and the pass).
inline const UIObjectPanel::Projection* UIObjectPanel::Projected() {
    const Projection& p = projection_;
    if (p.taken && p.frame == world().clock().FrameCount()) return p.ok ? &p : nullptr;
    return TakeProjection();
}

namespace {

// The point a target's bar and numbers stand on: a root's local position, read where it lies, or
// a child's world position, made in `world`.
[[gnu::always_inline]] inline const glm::vec3& BaseOf(const engine::Object& target, glm::vec3& world) {
    if (!target.Parent()) return target.LocalPosition();
    world = target.Position();
    return world;
}
glm::vec3 BaseOf(const engine::Object& target) {
    glm::vec3 world;
    return BaseOf(target, world);
}

// m * (point, 1), in the steps glm's product takes (the same bits: each lane is its own product
// and sum, in the same order), kept inline in the passes; four lanes at once where the processor
// has them.
[[gnu::always_inline]] inline glm::vec4 ClipOf(const glm::mat4& m, const glm::vec3& point) {
#if defined(__SSE__)
    const __m128 add0 = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(&m[0].x), _mm_set1_ps(point.x)),
                                   _mm_mul_ps(_mm_loadu_ps(&m[1].x), _mm_set1_ps(point.y)));
    // m[3] * 1 is m[3].
    const __m128 add1 =
        _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(&m[2].x), _mm_set1_ps(point.z)), _mm_loadu_ps(&m[3].x));
    glm::vec4 out;
    _mm_storeu_ps(&out.x, _mm_add_ps(add0, add1));
    return out;
#else
    const glm::vec4 add0 = m[0] * point.x + m[1] * point.y;
    const glm::vec4 add1 = m[2] * point.z + m[3] * 1.0f;
    return add0 + add1;
#endif
}

// clip + m[1] * height (the clip point of the point `height` units above), as glm's sum.
[[gnu::always_inline]] inline glm::vec4 RaisedClip(const glm::mat4& m, const glm::vec4& clip, float height) {
#if defined(__SSE__)
    glm::vec4 out;
    _mm_storeu_ps(&out.x,
                  _mm_add_ps(_mm_loadu_ps(&clip.x), _mm_mul_ps(_mm_loadu_ps(&m[1].x), _mm_set1_ps(height))));
    return out;
#else
    return clip + m[1] * height;
#endif
}

}  // namespace

// Gives the panel-local point `height` units above the target, written to `out`. Without the
// cameras it returns null and leaves `out` as it was, so callers must choose their own fallback.
[[gnu::always_inline]] inline const glm::vec3* UIObjectPanel::PointAbove(const engine::Object& target,
                                                                         float height, glm::vec3& out) {
    const Projection* p = Projected();
    if (!p) return nullptr;
    // Raising in clip space saves a second full product, since the matrix is linear: a base at y 1
    // raised by 2 gets m[1] * 1 + m[1] * 2, the same as projecting y 3.
    const glm::vec4 clip = RaisedClip(p->worldToClip, ClipOf(p->worldToClip, BaseOf(target)), height);
    out = p->aligned ? p->PanelPoint<true>(clip) : p->PanelPoint<false>(clip);
    return &out;
}

// Finds or makes the record that follows `object` and counts one more bar or number on it. It
// tries the cheapest source first: the record the caller already holds (`hint`), then the recent
// one for the key, then the index. Each result other than 0 must be given back once through
// ReleaseTarget with the same `bar` flag. A null object gives 0.
inline std::uint32_t UIObjectPanel::AcquireTarget(engine::Object* object,
                                                  const engine::Ref<engine::Object>& ref, bool bar,
                                                  std::uint32_t hint) {
    if (!object) return 0;
    // Two references to one object reach it alike unless they hold different lives.
    const std::uint32_t life = ref.IsLasting() ? 0u : object->Life();
    // The record is bound before the hint is tested, so slot 0 must exist in targets_ even though
    // it stands for no target.
    if (Target& t = targets_[hint]; hint != 0 && t.life == life && t.ref == ref) {
        ++(bar ? t.bars : t.numbers);
        return hint;
    }
    const std::uint64_t key = ref.Key();
    if (const std::uint32_t recent = RecentTarget(key); recent != 0 && targets_[recent].life == life) {
        ++(bar ? targets_[recent].bars : targets_[recent].numbers);
        return recent;
    }
    return AddTarget(ref, bar, life, key);
}

// Records that share a key but hold different lives form a chain through `next`, with its head in
// targetIndex_ and 0 as its end. The chain is searched for this life first; otherwise a freed slot
// is reused or a new one appended, and the record becomes the head.
std::uint32_t UIObjectPanel::AddTarget(const engine::Ref<engine::Object>& ref, bool bar, std::uint32_t life,
                                       std::uint64_t key) {
    // A key not seen before gets the head 0, an empty chain, so both cases run through the same
    // search. `first` refers into the map, and writing it below updates the head.
    std::uint32_t& first = targetIndex_.try_emplace(key, 0u).first->second;
    std::uint32_t index = first;
    while (index != 0 && targets_[index].life != life) index = targets_[index].next;
    if (index == 0) {
        if (freeTargets_.empty()) {
            index = static_cast<std::uint32_t>(targets_.size());
            targets_.emplace_back();
        } else {
            index = freeTargets_.back();
            freeTargets_.pop_back();
        }
        // The reference is taken only now, because emplace_back above may move the whole vector.
        Target& t = targets_[index];
        t = Target{};
        t.ref = ref;
        t.life = life;
        // With head 5 and new slot 8, record 8 points to 5 and the head becomes 8. The old head
        // must be read before it is overwritten.
        t.next = first;
        first = index;
    }
    ++(bar ? targets_[index].bars : targets_[index].numbers);
    recentTargets_[RecentSlot(key)] = index;
    return index;
}

// Gives back one count taken by AcquireTarget. Index 0 is ignored, so callers can release without
// checking, and the record is dropped only when neither bars nor numbers use it.
inline void UIObjectPanel::ReleaseTarget(std::uint32_t index, bool bar) {
    if (index == 0 || index >= targets_.size()) return;
    Target& t = targets_[index];
    --(bar ? t.bars : t.numbers);
    if (t.bars > 0 || t.numbers > 0) return;
    DropTarget(index);
}

// Unlinks the record from the chain of its key and frees the slot for reuse. The key comes from
// the record's own reference, so the reset has to wait until the unlinking is done.
void UIObjectPanel::DropTarget(std::uint32_t index) {
    Target& t = targets_[index];
    const auto it = targetIndex_.find(t.ref.Key());
    if (it != targetIndex_.end()) {
        if (it->second == index) {
            it->second = t.next;
        } else {
            // Finds the record before this one and lets it skip over: in the chain 8, 5, 2,
            // dropping 5 makes 8 point to 2.
            for (std::uint32_t i = it->second; i != 0; i = targets_[i].next)
                if (targets_[i].next == index) {
                    targets_[i].next = t.next;
                    break;
                }
        }
        // An empty chain gives up its map entry, so the index does not grow with every object ever
        // followed.
        if (it->second == 0) targetIndex_.erase(it);
    }
    t = Target{};
    freeTargets_.push_back(index);
}

namespace {

// a == b, inline for the short names the hits check (std::string's own compare calls memcmp):
// the lengths, then a name of 4 to 16 bytes as two words from its two ends (they overlap when
// it is shorter than two words).
[[gnu::always_inline]] inline bool SameName(const std::string& a, const std::string& b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    // The parameter only carries the word type. A name of 10 bytes is compared as bytes 0 to 7 and
    // 2 to 9, and one of 5 bytes as 0 to 3 and 1 to 4, so no read leaves the string.
    const auto ends = [n, p, q]<class Word>(Word) {
        Word p0, p1, q0, q1;
        std::memcpy(&p0, p, sizeof(Word));
        std::memcpy(&p1, p + n - sizeof(Word), sizeof(Word));
        std::memcpy(&q0, q, sizeof(Word));
        std::memcpy(&q1, q + n - sizeof(Word), sizeof(Word));
        return ((p0 ^ q0) | (p1 ^ q1)) == 0;
    };
    if (n >= 8 && n <= 16) return ends(std::uint64_t{});
    if (n >= 4 && n < 8) return ends(std::uint32_t{});
    return std::memcmp(p, q, n) == 0;
}

}  // namespace

// Returns the count of live numbers kept under the target's name, so objects of one name share it.
// The record remembers the entry to avoid a lookup per hit, and looks again when the entry has
// been emptied or the target renamed. Index 0 belongs to no single object, so nothing is
// remembered there.
inline DamageCounts::Entry& UIObjectPanel::CountOf(std::uint32_t index, const engine::Object& target) {
    Target& t = targets_[index];
    if (index == 0) return UIDamage::damageDic().Of(target.name());
    if (!t.count || !t.count->present || !SameName(*t.count->name, target.name()))
        t.count = &UIDamage::damageDic().Of(target.name());
    return *t.count;
}

// Registers the bar for the frame pass on its first use, with the stage it began in, and points it
// at the record of its present target. A null target leaves it tracked with record 0.
inline void UIObjectPanel::TrackBar(UIHPBar& bar, engine::Object* target) {
    if (!bar.pass_.tracked) {
        bar.pass_.tracked = true;
        bar.pass_.stage = world().StageCount();
        bars_.push_back({&bar, &bar.object()});
    }
    // Returning early when the target is unchanged also keeps the record from being counted twice
    // for one bar.
    const std::uint32_t was = bar.pass_.target;
    // Refilled for the object it follows: its record stays.
    if (const Target& t = targets_[was]; was != 0 && target && t.ref == bar._targetob &&
                                         t.life == (bar._targetob.IsLasting() ? 0u : target->Life()))
        return;
    // The new record is taken before the old one is released; the other way round, a record both
    // share could drop to zero and be freed in between.
    bar.pass_.target = AcquireTarget(target, bar._targetob, true, was);
    ReleaseTarget(was, true);
}

void UIObjectPanel::BeginBar(UIHPBar& bar, engine::Object* target, bool place) {
    TrackBar(bar, target);
    glm::vec3 at;
    if (place && target)
        if (const glm::vec3* point = PointAbove(*target, UIHPBar::kHeight, at))
            bar.object().SetLocalPosition(*point);
}

// bars_ holds the addresses of the bar and its object, so a bar has to be untracked before it goes
// away. Calling this again is harmless: the flag is down and record 0 is ignored on release.
void UIObjectPanel::UntrackBar(UIHPBar& bar) {
    if (bar.pass_.tracked) {
        bar.pass_.tracked = false;
        std::erase_if(bars_, [&bar](const LiveBar& e) { return e.widget == &bar; });
    }
    ReleaseTarget(bar.pass_.target, true);
    bar.pass_.target = 0;
}

void UIObjectPanel::OnCreate() {
    FComponent::OnCreate();
    numberLook.OnCreate();
}

void UIObjectPanel::OnDestroyed() {
    // The counts live in the shared table of UIDamage, not in the panel, so numbers still showing
    // must give theirs back or later numbers would start from a wrong slot.
    for (std::size_t i = 0; i < liveNumbers_.size(); ++i) EndNumber(liveNumbers_[i]);
    liveNumbers_.clear();
}

namespace {

// Whether a bar's own frame callback would run now: the world's own test for frame
// callbacks (enabled on an active object and not being destroyed), and one that is not yet begun
// asked the long way.
[[gnu::always_inline]] inline bool Runs(const engine::Component& c, const engine::Object& o) {
    return c.IsRunnable() || (!c.IsBeingDestroyed() && c.enabled() && o.ActiveInHierarchy());
}

}  // namespace

// Looks up each followed object and stores the panel points for its numbers and its bar, one
// projection for both. It returns true when a target has newly gone, which tells OnFrame to freeze
// that target's numbers. A record whose object is gone keeps its last points, and HoldNumbers
// depends on that.
template <bool kAligned>
bool UIObjectPanel::TargetPoints(const Projection* projection) {
    const std::size_t count = targets_.size();
    Target* const targets = targets_.data();
    bool gone = false;
    // The object of a target with numbers or bars to place, if it is still there (noted on it; a
    // target found gone that was there before, or looked for the first time, is news).
    const auto followed = [targets, &gone](std::size_t i) -> const engine::Object* {
        Target& t = targets[i];
        if (t.numbers == 0 && t.bars == 0) return nullptr;
        const engine::Object* o = t.ref.Get();
        // A loss is reported once: the next pass finds `alive` false and `seen` true and stays
        // quiet, so numbers are not scanned again each frame for the same target.
        if (!o && (t.alive || !t.seen)) gone = true;
        t.alive = o != nullptr;
        t.seen = true;
        return o;
    };
    if (!projection) {
        // Even without the cameras each object is still looked up, so a target that goes in the
        // meantime is noticed.
        for (std::size_t i = 1; i < count; ++i) followed(i);
        return gone;
    }
    const glm::mat4& m = projection->worldToClip;
#if defined(__SSE__)
    if constexpr (kAligned) {
        // Both points at once: the numbers' and the bar's clip points, x / w and y / w of each in
        // one division, then the overlay's scale and centre: the same steps, lane by lane, as
        // ClipOf, RaisedClip and PanelPoint<true> of each (the frame's values kept in registers).
        const __m128 row0 = _mm_loadu_ps(&m[0].x);
        const __m128 row1 = _mm_loadu_ps(&m[1].x);
        const __m128 row2 = _mm_loadu_ps(&m[2].x);
        const __m128 row3 = _mm_loadu_ps(&m[3].x);
        const __m128 upNumber = _mm_mul_ps(row1, _mm_set1_ps(UIDamage::kHeight));
        const __m128 upBar = _mm_mul_ps(row1, _mm_set1_ps(UIHPBar::kHeight));
        // The lanes run number x, number y, bar x, bar y, here and in the centre below.
        const __m128 scale = _mm_setr_ps(projection->perNdcX.x, projection->perNdcY.y, projection->perNdcX.x,
                                         projection->perNdcY.y);
        const __m128 centre = _mm_setr_ps(projection->centre.x, projection->centre.y, projection->centre.x,
                                          projection->centre.y);
        const float z = projection->centre.z;
        const __m128 tiny = _mm_set1_ps(1e-20f);
        for (std::size_t i = 1; i < count; ++i) {
            const engine::Object* o = followed(i);
            if (!o) continue;
            Target& t = targets[i];
            glm::vec3 world;
            const glm::vec3& base = BaseOf(*o, world);
            const __m128 clip = _mm_add_ps(
                _mm_add_ps(_mm_mul_ps(row0, _mm_load1_ps(&base.x)), _mm_mul_ps(row1, _mm_load1_ps(&base.y))),
                _mm_add_ps(_mm_mul_ps(row2, _mm_load1_ps(&base.z)), row3));
            const __m128 number = _mm_add_ps(clip, upNumber);
            const __m128 bar = _mm_add_ps(clip, upBar);
            // Picks w of both points, each twice, so x and y of one point are divided by the same
            // w.
            __m128 w = _mm_shuffle_ps(number, bar, _MM_SHUFFLE(3, 3, 3, 3));
            const __m128 set = _mm_cmpneq_ps(w, _mm_setzero_ps());
            // A w of exactly 0 is replaced by a tiny value, which avoids a division by zero; other
            // values pass through unchanged.
            w = _mm_or_ps(_mm_and_ps(set, w), _mm_andnot_ps(set, tiny));
            // One store fills numberX, numberY, barX and barY, so those four floats must stay
            // adjacent and in this order in Target. As an example, clip x 2 with w 4 gives 0.5,
            // and a scale of 9.6 puts the point 4.8 right of the centre.
            _mm_storeu_ps(&t.numberX,
                          _mm_add_ps(centre, _mm_mul_ps(scale, _mm_div_ps(_mm_movelh_ps(number, bar), w))));
            t.numberZ = z;
            t.barZ = z;
        }
        return gone;
    }
#endif
    // Serves a panel that is not aligned, and also the aligned case where the processor path above
    // is not built.
    for (std::size_t i = 1; i < count; ++i) {
        const engine::Object* o = followed(i);
        if (!o) continue;
        Target& t = targets[i];
        const glm::vec4 clip = ClipOf(m, BaseOf(*o));
        const glm::vec3 number = projection->PanelPoint<kAligned>(RaisedClip(m, clip, UIDamage::kHeight));
        const glm::vec3 bar = projection->PanelPoint<kAligned>(RaisedClip(m, clip, UIHPBar::kHeight));
        t.numberX = number.x;
        t.numberY = number.y;
        t.barX = bar.x;
        t.barY = bar.y;
        t.numberZ = number.z;
        t.barZ = bar.z;
    }
    return gone;
}

// The rise in pixels, derived from the running total rather than stored per number. A number
// starts at 1; with speed 40 and half a second of game time since riseFrom it stands at 1 + 0.5 *
// 40 = 21. The subtraction is done in double so that a long-running total does not cost precision.
float UIObjectPanel::RiseOf(const LiveNumber& n) const {
    if (n.held) return n.heldRise;
    if (passes_ < n.firstPass) return 1.0f;
    return 1.0f + static_cast<float>(rise_ - n.riseFrom) * n.speed;
}

// The panel-local place: the target's point plus the slot's offset and the rise, both counted in
// pixels. A number that is held, or has not had its first pass, stays at its stored point.
glm::vec3 UIObjectPanel::PlaceOf(const LiveNumber& n) const {
    if (n.held || n.placeHeld || passes_ < n.firstPass) return n.at;
    const float oy = n.offset.y + RiseOf(n);
    return targets_[n.target].NumberAt() + passPx_ * n.offset.x + passPy_ * oy;
}

// Freezes numbers in one of two ways. With `gone` true, those whose target is no longer alive lose
// both motion and rise for good; with false, every number keeps its place for now while its rise
// goes on.
void UIObjectPanel::HoldNumbers(bool gone) {
    for (std::size_t i = 0; i < liveNumbers_.size(); ++i) {
        LiveNumber& n = liveNumbers_[i];
        if (n.held || (gone ? targets_[n.target].alive : n.placeHeld)) continue;
        // Place and rise must be read before the flags are set, because PlaceOf and RiseOf return
        // the stored values as soon as a number is held.
        n.at = PlaceOf(n);
        if (gone) {
            n.heldRise = RiseOf(n);
            n.held = true;
        } else {
            n.placeHeld = true;
        }
    }
}

// The order matters: target points come first, then numbers are frozen while the totals still
// describe the last pass, and only then do the totals advance. Ending numbers and moving bars
// follow.
void UIObjectPanel::OnFrame() {
    engine::World& w = world();
    const std::uint64_t stage = w.StageCount();
    const Projection* p = Projected();
    const bool aligned = p && p->aligned;

    // Each followed object's points, once: its clip point, and those of the points above it.
    const bool gone = aligned ? TargetPoints<true>(p) : TargetPoints<false>(p);

    // The numbers whose target went stop where the last pass left them. Without the cameras every
    // number keeps its place (still rising), until a pass has them again.
    if (gone) HoldNumbers(true);
    if (!p) {
        HoldNumbers(false);
    } else if (!passPlaced_) {
        for (std::size_t i = 0; i < liveNumbers_.size(); ++i) liveNumbers_[i].placeHeld = false;
    }

    // This pass raises every number started in an earlier stage by the frame's game time; those
    // started in this one (they close the list) first rise in the next.
    ++passes_;
    rise_ += static_cast<double>(w.clock().DeltaSeconds());
    if (p) {
        passPx_ = p->pixelX;
        passPy_ = p->pixelY;
    }
    passPlaced_ = p != nullptr;
    // New numbers are appended, so the walk goes backwards and stops at the first from an earlier
    // stage. Moving riseFrom up to the new total cancels this frame's time for them.
    for (std::size_t i = liveNumbers_.size(); i > 0 && liveNumbers_[i - 1].stage >= stage; --i) {
        liveNumbers_[i - 1].firstPass = passes_ + 1;
        liveNumbers_[i - 1].riseFrom = rise_;
    }

    // The numbers whose life is over end.
    const std::int64_t now = w.clock().FrameGameTimeMicros();
    // While end times ascend along the ring, the first number still alive ends the search. Once
    // the order is broken every entry has to be checked, until the ring runs empty and order holds
    // again.
    if (liveOrdered_) {
        while (!liveNumbers_.empty() && now >= liveNumbers_.front().endMicros &&
               liveNumbers_.front().stage < stage) {
            // EndNumber reads the entry's count and record, so it must run before the entry leaves
            // the ring.
            EndNumber(liveNumbers_.front());
            liveNumbers_.pop_front();
        }
    } else {
        liveNumbers_.erase_if([this, now, stage](LiveNumber& n) {
            if (now < n.endMicros || n.stage >= stage) return false;
            EndNumber(n);
            return true;
        });
        if (liveNumbers_.empty()) liveOrdered_ = true;
    }

    // The bars that are not boss bars follow their objects.
    if (p)
        for (const LiveBar& e : bars_) {
            const UIHPBar& bar = *e.widget;
            // A bar begun in this stage was placed by BeginBar if that was asked for, and joins
            // the pass from the next stage.
            if (bar.pass_.stage >= stage || !Runs(bar, *e.object)) continue;
            if (bar.type == UIHPBar::SpawnType::Boss) continue;
            if (const Target& t = targets_[bar.pass_.target]; t.alive) e.object->SetLocalPosition(t.BarAt());
        }
}

// Looks only at the direct parent, which is where MakeFrom puts bars; a widget nested deeper gets
// null.
UIObjectPanel* UIObjectPanel::Of(const engine::Object& widget) {
    const engine::Object* parent = widget.Parent();
    return parent ? parent->GetComponent<UIObjectPanel>() : nullptr;
}

// Finds the bar that bears the object's name, passing over bars already being destroyed. Two
// objects of one name therefore share a bar.
engine::Object* UIObjectPanel::FindBar(const engine::Object& object) const {
    // The index by name answers first; the list is the record (a bar renamed or gone is looked
    // for there).
    if (const auto it = barsByName_.find(object.name()); it != barsByName_.end())
        if (const UIHPBar* hp = it->second.Get()) {
            engine::Object& bar = hp->object();
            if (!bar.IsBeingDestroyed() && bar.name() == object.name()) return &bar;
        }
    for (const auto& ref : _namelist)
        if (engine::Object* bar = ref.Get(); bar && !bar->IsBeingDestroyed() && bar->name() == object.name())
            return bar;
    return nullptr;
}

// The quick form of the lookup for repeated hits: first the bar remembered on the target's record,
// then the name index, then the full list. An object without a record still gets its answer, but
// nothing is remembered for it.
UIHPBar* UIObjectPanel::BarOfName(const engine::Object& object) {
    // Any record of the object keeps what its name found (each answer is checked).
    const std::uint64_t key = engine::Ref<engine::Object>::KeyOf(&object);
    Target* t = nullptr;
    if (const std::uint32_t recent = RecentTarget(key)) {
        t = &targets_[recent];
    } else if (const auto found = targetIndex_.find(key); found != targetIndex_.end()) {
        t = &targets_[found->second];
    }
    // The change counter is compared before barName is followed, since that pointer leads to a key
    // inside barsByName_ and the entry may have been erased. Any code that adds or removes entries
    // there must therefore raise barsChanged_.
    if (t && t->barsSeen == barsChanged_ && t->barName && SameName(*t->barName, object.name()))
        if (UIHPBar* hp = t->bar.Get())
            if (const engine::Object& bar = hp->object();
                !bar.IsBeingDestroyed() && SameName(bar.name(), object.name()))
                return hp;
    const auto it = barsByName_.find(object.name());
    if (it != barsByName_.end())
        if (UIHPBar* hp = it->second.Get())
            if (const engine::Object& bar = hp->object();
                !bar.IsBeingDestroyed() && bar.name() == object.name()) {
                if (t) {
                    t->bar = it->second;
                    t->barName = &it->first;
                    t->barsSeen = barsChanged_;
                }
                return hp;
            }
    engine::Object* bar = FindBar(object);
    return bar ? bar->GetComponent<UIHPBar>() : nullptr;
}

// The const counterpart of BarOfName: it checks the same index and list but neither reads nor
// updates what the records remember.
UIHPBar* UIObjectPanel::FindBarOf(const engine::Object& object) const {
    if (const auto it = barsByName_.find(object.name()); it != barsByName_.end())
        if (UIHPBar* hp = it->second.Get())
            if (const engine::Object& bar = hp->object();
                !bar.IsBeingDestroyed() && bar.name() == object.name())
                return hp;
    engine::Object* bar = FindBar(object);
    return bar ? bar->GetComponent<UIHPBar>() : nullptr;
}

engine::Object* UIObjectPanel::MakeFrom(int templateIndex) {
    engine::Object* o = world().Instantiate(kResList[static_cast<std::size_t>(templateIndex)]);
    if (o) PlaceUnder(*o, object());
    return o;
}

// Shows or refills the target's bar. The spawn type picks the template only when a bar is made; an
// existing bar is reused and just gets new values through InitUIHP.
void UIObjectPanel::AddHP(engine::Object* target, std::int32_t now, std::int32_t max, int spawnType,
                          const std::string& name) {
    if (!target) return;
    UIHPBar* hp = BarOfName(*target);
    // The second lookup covers an object of that name without a UIHPBar, which BarOfName reports
    // as null; without it each call would make one more.
    if (!hp && !FindBar(*target)) {
        engine::Object* bar = MakeFrom(spawnType == static_cast<int>(UIHPBar::SpawnType::Boss) ? 2 : 0);
        if (!bar) return;
        // This name is the only link by which later lookups find the bar, so it is set before the
        // bar is entered in the index.
        bar->SetName(target->name());
        // Bars that went with the scene leave the list here.
        std::erase_if(_namelist, [](const engine::Ref<engine::Object>& r) { return !r.Get(); });
        _namelist.emplace_back(bar);
        hp = bar->GetComponent<UIHPBar>();
        if (hp) {
            barsByName_[bar->name()] = hp;
            ++barsChanged_;
        }
        ++tally_.barsMade;
    }
    if (hp) hp->InitUIHP(kUICamera.Get(), target, now, max, spawnType, name);
}

// Takes the bar out of the list and the index first and destroys it last, so no lookup made
// afterwards can reach it through them.
void UIObjectPanel::DelHP(engine::Object* target) {
    engine::Object* bar = target ? FindBar(*target) : nullptr;
    if (!bar) return;
    std::erase_if(_namelist,
                  [bar](const engine::Ref<engine::Object>& r) { return r.Get() == bar || !r.Get(); });
    // The entry is removed only if it is dead or leads to this very bar; another bar of the same
    // name keeps its own.
    if (const auto it = barsByName_.find(bar->name());
        it != barsByName_.end() && (!it->second.Get() || &it->second.Get()->object() == bar)) {
        barsByName_.erase(it);
        ++barsChanged_;
    }
    world().Destroy(bar);
    ++tally_.barsRemoved;
}

// Gives back what InitUIDamage took: one count under the target's name and one use of the target
// record. It must run once for each number before its entry is dropped.
void UIObjectPanel::EndNumber(LiveNumber& n) {
    // An entry emptied since (clear()) is not counted in.
    if (DamageCounts::Entry* c = n.count; c && c->present && c->count > 0) c->count -= 1;
    ReleaseTarget(n.target, false);
    n.target = 0;
}

int UIObjectPanel::BarsAlive() const {
    int n = 0;
    for (const auto& ref : _namelist)
        if (const engine::Object* bar = ref.Get(); bar && !bar->IsBeingDestroyed()) ++n;
    return n;
}

// Fills every field of a fresh ring entry, whose slot may still hold an earlier number. The look
// is copied at this moment, so later changes to the speed or font size leave numbers already
// showing as they are.
[[gnu::always_inline]] inline void UIObjectPanel::InitUIDamage(LiveNumber& n, engine::Object& target,
                                                               std::int32_t damage, DamageType type) {
    const UIDamage& look = numberLook;
    n.stage = world().StageCount();
    n.firstPass = passes_ + 1;
    n.riseFrom = rise_;
    // Its start: the point above the target, without its slot's offset (0 without the cameras).
    if (!PointAbove(target, UIDamage::kHeight, n.at)) n.at = glm::vec3(0.0f);
    n.speed = look.up_scroll_speed;
    n.heldRise = 1.0f;
    n.held = false;
    n.placeHeld = false;
    n.type = type;
    n.damage = damage;
    n.fontSize = std::max(look.FontSizeOf(type), 1);  // a label's smallest
    n.target = AcquireTarget(&target, engine::Ref<engine::Object>(&target), false, 0);
    // The slot: how many numbers of the target's name are alive, mod 4 (an object without a name
    // counts with the others that have none).
    DamageCounts::Entry& count = CountOf(n.target, target);
    // Read before the count goes up, so the first number gets slot 0 and one that finds 5 alive
    // gets slot 1. The unsigned step keeps the index within 0 to 3 for any count.
    n.index = static_cast<int>(static_cast<unsigned>(count.count) % 4u);
    count.count += 1;
    // Keeping the entry itself lets EndNumber lower the same count even if the target is renamed
    // meanwhile.
    n.count = &count;
    const auto* state = target.GetComponent<CharacterActionState>();
    n.myControl = state && state->IS_MY_CONTROL();
    // Its slot's offset; none over the player's own character.
    n.offset = n.myControl ? glm::vec2(0.0f) : look.damage_offset_pos[static_cast<std::size_t>(n.index)];
    n.serial = ++numbersMade_;
}

// Makes one object from the damage template, copies its look and the length of its first clip as
// the life, and destroys it again. With no clip the life is 0.
void UIObjectPanel::TakeNumberLook() {
    // Set before the attempt, so a template that cannot be made is not tried again on every hit.
    numberLookTaken_ = true;
    engine::Object* made = MakeFrom(1);
    if (!made) return;
    if (const auto* look = made->GetComponent<UIDamage>()) {
        numberLook.TakeLookOf(*look);
        const auto* clips = made->GetComponent<engine::ClipPlayer>();
        numberLook.lifeSeconds = clips && clips->ClipCount() > 0 ? clips->Clips().front().length : 0.0f;
    }
    world().Destroy(made);
}

void UIObjectPanel::ConvertLife() {
    // This must come first, since it can replace lifeSeconds. The unclamped value is then
    // remembered, so a negative life does not trigger a new conversion each time; 1.5 seconds
    // becomes 1500000 microseconds.
    if (!numberLookTaken_) TakeNumberLook();
    lifeConverted_ = numberLook.lifeSeconds;
    lifeMicros_ = engine::Clock::ToMicros(std::max(numberLook.lifeSeconds, 0.0f));
}

void UIObjectPanel::AddDamage(engine::Object* target, std::int32_t damage, DamageType damageType) {
    if (!target) return;
    ++tally_.numbers;
    // It lives exactly lifeSeconds of game time (none below 0).
    if (numberLook.lifeSeconds != lifeConverted_) [[unlikely]]
        ConvertLife();
    const std::int64_t end = world().clock().GameTimeMicros() + lifeMicros_;
    // The order breaks when the life was shortened between two hits: after a number ending at 5
    // seconds, one ending at 4 would wait behind it if only the front were checked.
    if (liveOrdered_ && !liveNumbers_.empty() && liveNumbers_.back().endMicros > end) liveOrdered_ = false;
    LiveNumber& n = liveNumbers_.push_back();
    n.endMicros = end;
    InitUIDamage(n, *target, damage, damageType);
}

// Doubles the ring, with at least 64 slots, and copies the entries from oldest to newest to the
// start. The copy goes through the old head, so head_ may be reset only after the slots are
// replaced. References to entries do not survive it.
void UIObjectPanel::NumberRing::Grow() {
    std::vector<LiveNumber> more(std::max<std::size_t>(2 * slots_.size(), 64));
    for (std::size_t i = 0; i < size_; ++i) more[i] = (*this)[i];
    slots_ = std::move(more);
    head_ = 0;
}

// Builds a full UIDamage for each live number from its compact entry and the shared look. These
// are copies, so changing them does not affect what is shown.
std::vector<UIDamage> UIObjectPanel::Numbers() const {
    std::vector<UIDamage> out;
    out.reserve(NumbersAlive());
    const glm::mat4 toWorld = object().LocalToWorldMatrix();
    for (std::size_t i = 0; i < liveNumbers_.size(); ++i) {
        const LiveNumber& n = liveNumbers_[i];
        UIDamage& d = out.emplace_back(numberLook);
        d.up_scroll_speed = n.speed;
        d._targetob = targets_[n.target].ref;
        d._uicamera = kUICamera;
        d.isMyControl_ = n.myControl;
        d.index_ = n.index;
        d.f_ = RiseOf(n);
        if (n.count && n.count->name) d.targetName_ = *n.count->name;
        d.text = n.type == DamageType::Miss ? std::string("Miss") : UIDamage::DamageText(n.damage);
        d.color = UIDamage::ColorOf(n.type);
        d.fontSize = n.fontSize;
        // PlaceOf answers in the panel's local space, while the copy carries a world position.
        d.position = glm::vec3(toWorld * glm::vec4(PlaceOf(n), 1.0f));
        d.serial = n.serial;
    }
    return out;
}

// Plays the mission effect once above the target; other kinds do nothing. A missing resource
// manager, asset or template ends the call quietly.
void UIObjectPanel::AddEffect(engine::Object* target, EffectKind kind) {
    if (!target) return;
    if (kind != EffectKind::MISSION2) return;
    ResourceMgr* resources = ResourceMgr::InstanceIfExists();
    // The bundle names its templates with their extension.
    const std::string path = std::string(kMissionEffectPath) + std::string(engine::kTemplateExtension);
    AssetPtr asset = resources ? resources->LoadFromAssetBundle(kMissionEffectBundle, path) : nullptr;
    const engine::TemplateInfo* info = asset ? asset->templateInfo() : nullptr;
    if (!info) return;
    engine::Object* effect = world().Instantiate(info->builder, info->params);
    if (!effect) return;
    effect->SetParent(&object(), false);
    effect->SetLocalRotation(kIdentity);
    effect->SetLocalScale(glm::vec3(1.0f));
    // Set in world space after parenting, so the panel's own pose does not shift the effect. It is
    // placed once and does not follow the target afterwards.
    effect->SetPosition(target->Position() + glm::vec3(0.0f, kMissionEffectHeight, 0.0f));
    effect->SetRotation(kIdentity);
    const auto* particles = effect->GetComponentInChildren<engine::ParticleSystem>(true);
    const float life = particles ? particles->duration : kEffectFallbackLife;
    // The delayed call holds a reference instead of a pointer, because the effect may be destroyed
    // by other means before its time is up.
    engine::Ref<engine::Object> ref(effect);
    Invoke(
        "",
        [this, ref] {
            if (engine::Object* o = ref.Get()) world().Destroy(o);
        },
        life);
}

}  // namespace quor
