/*
 * Looks up worn items in the item table, builds a temporary object from each item's template and
 * moves its meshes, or the object itself, onto the model. OnCreate finds the sockets and loads the
 * default-part templates, which OnBegin then uses to fill body parts that have no mesh. Equipment
 * handles body parts, then attach slots, then extras; the first two passes collect the lists that
 * the last one works through, so their order matters. Where an item's template can't be loaded,
 * the basic entry takes its place in the caller's record. AttachObject and AttackItemObject
 * remember what hangs on the model so that the next dressing can remove it.
 */
#include "battle/dressing/switch_equipment.h"

#include <nlohmann/json.hpp>

#include "battle/dressing/equipment_templates.h"
#include "core/asset.h"
#include "core/character_status_gui.h"
#include "core/helper.h"
#include "core/object_pool_mgr.h"
#include "core/qlog.h"
#include "core/resource_mgr.h"
#include "core/safe_instantiate.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "data/zyr_online_data_table.h"
#include "engine/cloth.h"
#include "engine/object.h"
#include "engine/physics/physics_world.h"
#include "engine/renderer.h"
#include "engine/skeleton.h"
#include "engine/world.h"

namespace quor {

using engine::Object;
using engine::SkinnedMeshRenderer;

namespace {

// Gives nullptr when there is no GameInfo, no item table or no matching row, so callers need only
// one null check for all three.
const ZyrOnlineDataTable::Item::Param* FindItem(const PartData& p) {
    GameInfo* info = GameInfo::InstanceIfExists();
    const ZyrOnlineDataTable* table = info ? info->ZyrOnlineData() : nullptr;
    return table ? table->FindItem(p.ItemType, p.ItemIndex) : nullptr;
}

// The extension is dropped because LoadTemplate appends the template extension itself. With
// ModelPath "equipment/a" and ModelFile "b.x", ModelAssetPath gives "equipment/a/b".
std::string ModelName(const ZyrOnlineDataTable::Item::Param& row) { return Helper::DeleteExt(row.ModelFile); }
std::string ModelAssetPath(const ZyrOnlineDataTable::Item::Param& row) {
    return row.ModelPath + "/" + ModelName(row);
}

// The enhancement look of a level, read once per level.
std::shared_ptr<const engine::Material> ForceMaterial(int force) {
    // The look parsed for each level, with the asset it was read from: it answers only while that
    // asset is the one loaded (a bundle loaded again brings new assets).
    struct Parsed {
        // Held weakly, so the cache doesn't keep an asset alive after its other owners have let it
        // go.
        std::weak_ptr<const Asset> asset;
        std::shared_ptr<const engine::Material> look;
    };
    // Shared by every dressed model. Each level has one entry, which is overwritten when the
    // level's asset has been loaded anew.
    static std::map<int, Parsed> parsed;
    ResourceMgr* res = ResourceMgr::Instance();
    AssetPtr asset =
        res ? res->LoadFromAssetBundle(SwitchEquipment::kBundle,
                                       "equipment/ForceEffect/force_" + std::to_string(force) + ".mat")
            : nullptr;
    if (!asset) return nullptr;
    // An expired weak pointer locks to null, and asset is known to be non-null here, so a stale
    // entry can't match and the look is parsed again.
    if (auto it = parsed.find(force); it != parsed.end() && it->second.asset.lock() == asset)
        return it->second.look;
    const auto& b = asset->bytes();
    const std::string& t = asset->text();
    // The asset may carry its JSON as bytes or as text; the bytes win when there are some. Parsing
    // runs with exceptions off, so malformed JSON comes back as a discarded value and is left for
    // FromJson to judge.
    nlohmann::json j = b.empty() ? nlohmann::json::parse(t, nullptr, false)
                                 : nlohmann::json::parse(b.begin(), b.end(), nullptr, false);
    auto m = engine::Material::FromJson(j);
    if (!m) {
        // A failed parse is not cached: each later request for this level parses and logs again.
        QLOG(Level1, "force material {}: {}", force, m.error());
        return nullptr;
    }
    auto made = std::make_shared<const engine::Material>(std::move(*m));
    parsed[force] = Parsed{asset, made};
    return made;
}

// One handler serves all models in the process. As a function-local static it is constructed on
// first use, so it may be set during the start-up of other static objects.
SwitchEquipment::AttachPartHandler& Handler() {
    static SwitchEquipment::AttachPartHandler h;
    return h;
}

}  // namespace

void SwitchEquipment::SetAttachPartHandler(AttachPartHandler handler) { Handler() = std::move(handler); }

// The handler replaces the message: once one is set, kAttachPartMessage is no longer sent. Setting
// an empty handler brings the message back.
void SwitchEquipment::NotifyAttach(const PartData& part) {
    if (Handler())
        Handler()(object(), part);
    else
        object().SendMessage(kAttachPartMessage, part);
}

// Only stores the names and paths. Sockets and templates are not looked up until OnCreate.
SwitchEquipment::SwitchEquipment(Setup setup)
    : HeadsArray(std::move(setup.heads)),
      ArmorsArray(std::move(setup.armors)),
      BootsArray(std::move(setup.boots)),
      GlobesArray(std::move(setup.gloves)),
      HelmsArray(std::move(setup.helms)),
      PantsArray(std::move(setup.pants)),
      WeaponArray(std::move(setup.weapons)),
      AttachSocketNames(std::move(setup.sockets)) {}

const std::map<SwitchEquipment::Parts, std::string>& SwitchEquipment::mParts() {
    static const std::map<Parts, std::string> tags = {
        {Parts::Head, "Head"}, {Parts::Armor, "Armor"}, {Parts::Boots, "Boots"}, {Parts::Gloves, "Gloves"},
        {Parts::Helm, "Helm"}, {Parts::Pant, "Pant"},   {Parts::Weapon, ""},     {Parts::Max, ""}};
    return tags;
}

// Type -1 stands for the head here, while in the part lists an ItemType of -1 marks an entry to be
// passed over, so EquipmentPart never reaches the head through this table.
const std::map<int, SwitchEquipment::Parts>& SwitchEquipment::ItemTypeToPartsDic() {
    static const std::map<int, Parts> dic = {{-1, Parts::Head},   {8, Parts::Armor}, {11, Parts::Boots},
                                             {10, Parts::Gloves}, {7, Parts::Helm},  {9, Parts::Pant}};
    return dic;
}

Object* SwitchEquipment::GetAttachObject(int slot) const {
    return slot >= 0 && slot < kAttachCount ? AttachObject[static_cast<std::size_t>(slot)].Get() : nullptr;
}

// ---------------------------------------------------------------- lifecycle

void SwitchEquipment::ResolveSockets() {
    for (std::size_t i = 0; i < AttachArray.size(); ++i) {
        Object* s = AttachArray[i].Get();
        // A socket is looked up again when it is unset or lies outside this model, as a reference
        // copied from another model would. Slots without a socket name keep whatever they hold.
        if (!AttachSocketNames[i].empty() && (!s || !s->IsChildOf(&object())))
            AttachArray[i] = FindChildByName(AttachSocketNames[i], &object());
    }
}

void SwitchEquipment::OnCreate() {
    ResolveSockets();
    // A copied model keeps no hold on the original's attachments.
    for (auto& a : AttachObject)
        if (a && !a->IsChildOf(&object())) a.Reset();
    // This drops the references only; the objects they point to are not destroyed here.
    AttackItemObject.clear();
    mPartArray.clear();
    auto load = [](const std::vector<std::string>& paths) {
        TemplateList list;
        // Templates that fail to load are left out, so a list can be shorter than its path array
        // and its positions need not match.
        for (const auto& p : paths)
            if (TemplatePtr t = LoadTemplate(p)) list.push_back(std::move(t));
        return list;
    };
    mPartArray[Parts::Head] = load(HeadsArray);
    mPartArray[Parts::Armor] = load(ArmorsArray);
    mPartArray[Parts::Boots] = load(BootsArray);
    mPartArray[Parts::Gloves] = load(GlobesArray);
    mPartArray[Parts::Helm] = load(HelmsArray);
    mPartArray[Parts::Pant] = load(PantsArray);
}

void SwitchEquipment::OnBegin() {
    gui = world().FindComponent<CharacterStatusGui>();
    // The Weapon step does nothing: its tag is empty and OnCreate loads no templates for it, so
    // InitParts finds no alternative.
    for (int p = 0; p <= static_cast<int>(Parts::Weapon); ++p) InitParts(static_cast<Parts>(p));
}

// ---------------------------------------------------------------- lookups

SwitchEquipment::Parts SwitchEquipment::GetPartsByItemType(int itemType) {
    // The cast folds the check for negatives into one comparison: 0 to 5 are weapons, while -1
    // becomes a huge unsigned value and goes on to the table, which gives Head. A type the table
    // lacks, such as 6, also ends as Weapon.
    if (static_cast<unsigned>(itemType) <= 5u) return Parts::Weapon;
    const auto& dic = ItemTypeToPartsDic();
    auto it = dic.find(itemType);
    return it == dic.end() ? Parts::Weapon : it->second;
}

Object* SwitchEquipment::FindChildByName(std::string_view name, Object* node) {
    return node ? engine::Skeleton::FindByName(*node, name) : nullptr;
}

SwitchEquipment::TemplatePtr SwitchEquipment::LoadTemplate(const std::string& path) {
    if (path.empty()) return nullptr;
    ResourceMgr* res = ResourceMgr::Instance();
    AssetPtr asset =
        res ? res->LoadFromAssetBundle(kBundle, path + std::string(engine::kTemplateExtension)) : nullptr;
    return asset && asset->templateInfo() ? asset : nullptr;
}

std::string SwitchEquipment::TemplateName(const TemplatePtr& t) {
    return t && t->templateInfo() ? t->templateInfo()->name : std::string();
}

// Returns nullptr for a null entry, for ItemType -1, for an item without a table row and for a
// template that can't be loaded. It tries no class variants or basic entries; those are up to the
// caller.
SwitchEquipment::TemplatePtr SwitchEquipment::GetEquipmentObject(const PartData* p) const {
    if (!p || p->ItemType == -1) return nullptr;
    const auto* row = FindItem(*p);
    return row ? LoadTemplate(ModelAssetPath(*row)) : nullptr;
}

SkinnedMeshRenderer* SwitchEquipment::GetParts(Parts p) const {
    const auto& tags = mParts();
    auto it = tags.find(p);
    // Weapon and Max have empty tags, so they never yield a renderer and their callers take the
    // path for a part that isn't there yet.
    if (it == tags.end() || it->second.empty()) return nullptr;
    for (SkinnedMeshRenderer* r : object().GetComponentsInChildren<SkinnedMeshRenderer>(false))
        if (r->object().CompareTag(it->second) && !r->object().IsBeingDestroyed()) return r;
    return nullptr;
}

SwitchEquipment::TemplatePtr SwitchEquipment::GetDifferentParts(Parts p,
                                                                const SkinnedMeshRenderer* current) const {
    auto it = mPartArray.find(p);
    if (it == mPartArray.end() || it->second.empty()) return nullptr;
    // With no part in place any alternative will do, so the first is taken. Otherwise the first
    // template whose name differs from the current object's is chosen, or nullptr when none
    // differs.
    if (!current) return it->second.front();
    for (const auto& t : it->second)
        if (TemplateName(t) != current->object().name()) return t;
    return nullptr;
}

// ---------------------------------------------------------------- templates

Object* SwitchEquipment::Build(const TemplatePtr& t) const {
    if (!t) return nullptr;
    // The builders must be in the world's registry before a template is instantiated, so this is
    // ensured on every build.
    EquipmentTemplates::EnsureRegistered(world());
    SafeInstantiate* make = SafeInstantiate::Instance();
    Object* o = make ? make->Instantiate(*t, false) : nullptr;
    // The template's name is set because changeEquipment uses the object's name as the prefix for
    // the parts it makes. The caller must then either hang the object on the model or Discard it.
    if (o) o->SetName(TemplateName(t));
    return o;
}

void SwitchEquipment::Discard(Object* o) {
    if (!o) return;
    // Destruction waits until the end of the frame, so the object is first unparented and
    // deactivated. Otherwise searches below the model in the same frame, such as GetParts, would
    // still find it.
    o->SetParent(nullptr, true);
    o->SetActive(false);
    o->world().Destroy(o);
}

int SwitchEquipment::CharacterLayer() const {
    auto& layers = world().AddSystem<engine::physics::PhysicsWorld>().layers();
    int layer = layers.FromName(kLayerName);
    // When no layer has the name yet, the first unnamed one from 8 upwards receives it: if 8 is
    // taken and 9 is free, 9 becomes the layer and later calls find it by name. With none free,
    // the result is layer 0.
    for (int l = 8; layer < 0 && l < engine::physics::Layers::kCount; ++l)
        if (layers.Name(l).empty() && layers.SetName(l, kLayerName)) layer = l;
    return layer < 0 ? 0 : layer;
}

// ---------------------------------------------------------------- skinned parts

void SwitchEquipment::Bind(SkinnedMeshRenderer& target, const SkinnedMeshRenderer& source,
                           Object& root) const {
    // A model with a Skeleton component leaves the matching to it. The code below does the same
    // job by searching the hierarchy under root for each name.
    if (auto* skeleton = root.GetComponent<engine::Skeleton>()) {
        skeleton->Rebind(target, source);
        return;
    }
    std::vector<engine::Ref<Object>> bones;
    // A nameless or unmatched bone still adds a null entry. Skinned vertices refer to bones by
    // position in this list, so skipping one would shift every bone after it.
    for (const auto& name : source.BoneNames())
        bones.emplace_back(name.empty() ? nullptr : FindChildByName(name, &root));
    target.SetSharedMesh(source.sharedMesh());
    std::vector<std::shared_ptr<engine::Material>> mats;
    for (std::size_t i = 0; i < source.MaterialCount(); ++i) mats.push_back(source.SharedMaterial(i));
    target.SetSharedMaterials(std::move(mats));
    target.SetBones(std::move(bones));
    Object* rb = source.rootBone();
    // The source's root bone belongs to the item's temporary object, so the bone of the same name
    // on this model is used instead.
    target.SetRootBone(rb ? FindChildByName(rb->name(), &root) : nullptr);
}

void SwitchEquipment::ApplyBoned(Object& o, const std::string& targetObjectName,
                                 const SkinnedMeshRenderer& targetRenderer, Object& RootObj,
                                 Parts parts) const {
    // The map has an entry for every enumerator, so at() does not throw for a named part.
    // Parts::Max has an empty tag, which leaves the object's tag as it was.
    const auto& tag = mParts().at(parts);
    if (!tag.empty()) o.SetTag(tag);
    // Template "helm01" with a renderer object "mesh" gives "helm01_mesh".
    o.SetName(targetObjectName + "_" + targetRenderer.object().name());
    o.SetLayer(CharacterLayer());
    const Object& from = targetRenderer.object();
    o.SetLocalPosition(from.LocalPosition());
    o.SetLocalRotation(from.LocalRotation());
    o.SetLocalScale(from.LocalScale());
    auto* r = o.GetComponent<SkinnedMeshRenderer>();
    // A replaced part already has its renderer and keeps it, so pointers to it stay valid; a newly
    // created object gets one here.
    if (!r) r = o.AddComponent<SkinnedMeshRenderer>();
    Bind(*r, targetRenderer, RootObj);
}

Object* SwitchEquipment::ProcessBonedObject(const std::string& targetObjectName,
                                            const SkinnedMeshRenderer& targetRenderer, Object& RootObj,
                                            Parts parts) {
    Object* o = world().CreateObject(targetObjectName + "_" + targetRenderer.object().name(), &RootObj);
    ApplyBoned(*o, targetObjectName, targetRenderer, RootObj, parts);
    return o;
}

void SwitchEquipment::ProcessReplaceBonedObject(const std::string& targetObjectName,
                                                const SkinnedMeshRenderer& targetRenderer,
                                                SkinnedMeshRenderer& orgRenderer, Object& RootObj,
                                                Parts parts) {
    // The existing object is renamed, moved and bound anew rather than destroyed, so there is no
    // moment without the part and no second object with the same tag.
    ApplyBoned(orgRenderer.object(), targetObjectName, targetRenderer, RootObj, parts);
}

Object* SwitchEquipment::SetProcessBonedObject(Object* newObj, const std::string& targetObjectName,
                                               const SkinnedMeshRenderer& targetRenderer, Object& RootObj,
                                               Parts parts) {
    if (!newObj) return nullptr;
    ApplyBoned(*newObj, targetObjectName, targetRenderer, RootObj, parts);
    return newObj;
}

void SwitchEquipment::changeEquipment(Object* equipment, int itemType, int /*itemIndex*/, int itemlevel) {
    const Parts part = GetPartsByItemType(itemType);
    // Looked up once, before the loop. With no current part, each of the item's renderers becomes
    // a new object; with one, the first renderer takes over the current object and the others are
    // added as copies under the model.
    SkinnedMeshRenderer* current = GetParts(part);
    if (!equipment) return;
    const std::string name = equipment->name();
    bool first = true;
    for (SkinnedMeshRenderer* t : equipment->GetComponentsInChildren<SkinnedMeshRenderer>(false)) {
        if (!current) {
            ProcessBonedObject(name, *t, object(), part);
        } else if (first) {
            ProcessReplaceBonedObject(name, *t, *current, object(), part);
        } else {
            Object* copy = world().Instantiate(t->object());
            if (copy) {
                copy->SetParent(&object(), false);
                auto* r = copy->GetComponent<SkinnedMeshRenderer>();
                // The copy's root bone is set to this model's bone of that name, because the
                // item's own object is discarded by EquipmentPart right after this call.
                if (r && t->rootBone()) r->SetRootBone(FindChildByName(t->rootBone()->name(), &object()));
            }
        }
        first = false;
    }
    if (current) SetReinforceEffect(current->materials(), itemlevel);
}

// ---------------------------------------------------------------- dressing

bool SwitchEquipment::DressModel(Object& model, CharData& chardata) {
    auto* s = model.GetComponent<SwitchEquipment>();
    if (!s) return false;
    s->Equipment(chardata);
    return true;
}

void SwitchEquipment::Equipment(CharData& chardata) {
    // Both lists are only appended to by AddAttachItemCheck, so they must be emptied before the
    // two passes below, or extras of the previous outfit would be applied again.
    OnOffParts.clear();
    AttackItem.clear();
    // Extras of the last dressing are removed before new ones are made. Discard accepts null, so
    // an extra that has already gone does no harm.
    for (auto& o : AttackItemObject) Discard(o.Get());
    AttackItemObject.clear();
    // Both calls may write basic entries into the record, so chardata afterwards describes what
    // was used as the fallback, not necessarily what was asked for.
    EquipmentPart(chardata.BaseClass, chardata.BodyPart, chardata.BasicBodyPart);
    EquipmentAttach(chardata.AttachPart, chardata.BasicAttachPart);
    EquipmentAttachItem();
}

void SwitchEquipment::EquipmentPart(eCLASS_TYPE eclass, PartList& partlist, const PartList& basicPartlist) {
    const std::size_t n = partlist.size();
    if (n == 0) return;
    // Attachments in the first six slots are lifted off the model while body parts are exchanged,
    // so that searches below the model don't run into their renderers. They go back on their
    // sockets at the end.
    std::array<Object*, kAttachCount> detached{};
    for (std::size_t j = 0; j < n && j < detached.size(); ++j)
        if (Object* a = AttachObject[j].Get()) {
            a->SetParent(nullptr, true);
            detached[j] = a;
        }
    for (std::size_t i = 0; i < n; ++i) {
        if (partlist[i].ItemType == -1) continue;
        const auto* row = FindItem(partlist[i]);
        if (!row) continue;
        const std::string name = ModelName(*row);
        TemplatePtr t = LoadTemplate(ModelAssetPath(*row));
        // Some classes have their own version of a model. For a file "x", a Brawler on
        // "equipment/new_Male01" tries "equipment/new_Male01_Class07/x", while Conjurer and Archer
        // add "_conjurer" or "_archer" to the usual path. At most one variant is tried.
        if (!t) {
            if (eclass == eCLASS_TYPE::CLASS_Brawler && row->ModelPath == "equipment/new_Male01")
                t = LoadTemplate("equipment/new_Male01_Class07/" + name);
            else if (eclass == eCLASS_TYPE::CLASS_Conjurer)
                t = LoadTemplate(ModelAssetPath(*row) + "_conjurer");
            else if (eclass == eCLASS_TYPE::CLASS_Archer)
                t = LoadTemplate(ModelAssetPath(*row) + "_archer");
        }
        if (!t) {
            QLOG(Level2, " not found resource:{}", ModelAssetPath(*row));
            // The caller's entry is overwritten, so the level used below is also the basic item's.
            // The basic entry can itself be -1 or have no row or template, and then the part stays
            // as it is.
            partlist[i] = basicPartlist[i];
            if (partlist[i].ItemType == -1) continue;
            row = FindItem(partlist[i]);
            if (!row) continue;
            t = LoadTemplate(ModelAssetPath(*row));
            if (!t) continue;
        }
        Object* equipment = Build(t);
        if (!equipment) continue;
        // Must come before Discard: the extras and switches are read from components on the
        // temporary object.
        AddAttachItemCheck(*equipment, partlist[i].Level);
        changeEquipment(equipment, row->Type, 0, partlist[i].Level);
        Discard(equipment);
    }
    for (std::size_t j = 0; j < detached.size(); ++j)
        if (Object* a = detached[j]; a && AttachObject[j].Get() == a)
            a->SetParent(AttachArray[j].Get(), true);
}

void SwitchEquipment::EquipmentAttach(AttachList& partlist, const AttachList& basicPartlist) {
    const std::size_t n = partlist.size();
    if (n == 0) return;
    constexpr std::size_t kWing = static_cast<std::size_t>(eATTACHPART::WING);
    constexpr std::size_t kFistL = static_cast<std::size_t>(eATTACHPART::BR_WEAPON_L);
    constexpr std::size_t kFistR = static_cast<std::size_t>(eATTACHPART::BR_WEAPON_R);
    for (std::size_t i = 0; i < n; ++i) {
        // An entry of -1 empties the slot, unlike in EquipmentPart, where it leaves the part
        // alone. An item without a table row also leaves the old attachment hanging.
        if (partlist[i].ItemType == -1) {
            Discard(AttachObject[i].Get());
            AttachObject[i].Reset();
            continue;
        }
        const auto* row = FindItem(partlist[i]);
        if (!row) continue;
        const std::string path = ModelAssetPath(*row);
        TemplatePtr t = LoadTemplate(path);
        if (!t) {
            const std::string missing =
                " not found resource attach:" + path + " part index:" + std::to_string(i);
            if (i == kFistR || i == kFistL) {
                // Fists may come as a separate template for each hand: path "a/b" is tried as
                // "a/b_R" or "a/b_L" before falling back to the basic entry.
                t = LoadTemplate(path + (i == kFistR ? "_R" : "_L"));
                if (!t) {
                    partlist[i] = basicPartlist[i];
                    if (!FindItem(partlist[i])) continue;
                    t = GetEquipmentObject(&partlist[i]);
                    if (!t) {
                        QLOG(Level2, "{}", missing);
                        continue;
                    }
                }
            } else {
                // The listener hears of the requested entry even though it has no model, and this
                // must happen before the entry is overwritten. If the basic item is then attached,
                // a second notice follows for that one.
                NotifyAttach(partlist[i]);
                QLOG(Level2, "{}", missing);
                partlist[i] = basicPartlist[i];
                if (!FindItem(partlist[i])) continue;
                t = GetEquipmentObject(&partlist[i]);
                if (!t) continue;
            }
        }
        // The new object is built before the old one is discarded, so a failed build leaves the
        // current attachment in place.
        Object* made = Build(t);
        if (!made) continue;
        AddAttachItemCheck(*made, partlist[i].Level);
        Discard(AttachObject[i].Get());
        AttachObject[i].Reset();
        if (i == kFistL || i == kFistR) {
            Object* last = nullptr;
            // Here the item's object only supplies meshes, which are bound to the model's bones,
            // so it is discarded afterwards. Parts::Max keeps the new objects free of a body-part
            // tag, and GetParts therefore doesn't mistake them for one.
            for (SkinnedMeshRenderer* s : made->GetComponentsInChildren<SkinnedMeshRenderer>(false))
                last = ProcessBonedObject(kBrawlerPartName, *s, object(), Parts::Max);
            Discard(made);
            AttachObject[i] = last;
        } else {
            if (auto* cloth = made->GetComponentInChildren<engine::Cloth>(true)) {
                QLOG(Level2, "cloth:{} active:{}", cloth->object().name(),
                     cloth->object().ActiveSelf() ? "True" : "False");
                ObjectPoolMgr::SetChildActive(made, true);
            }
            // The template's own rotation is kept, while position and scale are reset so that the
            // item sits exactly on its socket. It is saved before the parent changes and set again
            // afterwards.
            const glm::quat rotation = made->LocalRotation();
            made->SetParent(AttachArray[i].Get(), false);
            made->SetLocalPosition(glm::vec3(0.0f));
            made->SetLocalRotation(rotation);
            made->SetLocalScale(glm::vec3(1.0f));
            made->SetLayer(CharacterLayer());
            AttachObject[i] = made;
        }
        // Sent once the slot is filled, so a listener that calls GetAttachObject gets the new
        // object.
        NotifyAttach(partlist[i]);
        if (i != kWing)
            if (Object* o = AttachObject[i].Get())
                for (engine::Renderer* r : o->GetComponentsInChildren<engine::Renderer>(true))
                    SetReinforceEffect(r->materials(), partlist[i].Level);
    }
    // Copied after the loop, so it contains the basic entries wherever they replaced a missing
    // item.
    partlist_.assign(partlist.begin(), partlist.end());
}

void SwitchEquipment::AddAttachItemCheck(const Object& o, int level) {
    for (const AddAttachItem* a : o.GetComponents<AddAttachItem>()) {
        AddAttachItem::Param p = a->kData.Clone();
        // The FORCE test is inclusive: an extra with value 7 is added at levels 7 and 9 but not at
        // 5. Params are cloned because the object carrying them may be discarded before
        // EquipmentAttachItem uses them.
        p.kTemp = level;
        if (p.kAttachType == AddAttachItem::ADDATTACHTYPE::ALWAYS ||
            (p.kAttachType == AddAttachItem::ADDATTACHTYPE::FORCE && p.kAttachValue <= level))
            AttackItem.push_back(std::move(p));
    }
    // Inside this class the member vector OnOffParts hides the component type of the same name,
    // hence the full qualification.
    for (const ::quor::OnOffParts* s : o.GetComponents<::quor::OnOffParts>())
        OnOffParts.push_back(s->kData.Clone());
}

void SwitchEquipment::EquipmentAttachItem() {
    for (const auto& p : AttackItem) {
        TemplatePtr t = LoadTemplate(p.kAttachTemplate);
        if (!t) continue;
        Object* socket = p.kAttachSoketBone.empty() ? nullptr : object().FindChild(p.kAttachSoketBone);
        // Without a socket path, or when the path isn't found, the extra hangs on the model's root
        // instead of being dropped.
        if (!socket) socket = &object();
        Object* made = Build(t);
        if (!made) continue;
        const glm::quat rotation = made->LocalRotation();
        made->SetParent(socket, false);
        made->SetLocalPosition(glm::vec3(0.0f));
        made->SetLocalRotation(rotation);
        made->SetLocalScale(glm::vec3(1.0f));
        // Remembered so that the next Equipment call can remove it.
        AttackItemObject.emplace_back(made);
    }
    // Switches run in the order they were collected, body parts before attach slots, so if two
    // items name the same node the later one decides its state.
    for (const auto& s : OnOffParts) {
        Object* node = s.kParts.empty() ? nullptr : object().FindChild(s.kParts);
        if (node) node->SetActive(s.kOn);
    }
}

void SwitchEquipment::SetReinforceEffect(const std::vector<engine::Material*>& materials, int force) {
    std::shared_ptr<const engine::Material> look = ForceMaterial(force);
    // Levels without a force material leave the materials untouched.
    if (!look) return;
    static constexpr const char* kTextures[] = {"_MatCap", "_Chrome1", "_Chrome2"};
    // _MatCap is missing here on purpose of the copy below: it receives its texture only, while
    // its offset and scale stay as they are.
    static constexpr const char* kPlaced[] = {"_Chrome1", "_Chrome2"};
    static constexpr const char* kFloats[] = {"_ChromeMixRatio", "_Chrome1MixRatio", "_Chrome1SpeedX",
                                              "_Chrome1SpeedY",  "_Chrome2MixRatio", "_Chrome2Precision",
                                              "_Chrome2SpeedX",  "_Chrome2SpeedZ",   "_Chrome2SpeedY"};
    for (engine::Material* m : materials) {
        if (!m) continue;
        for (const char* t : kTextures) m->SetTexture(t, look->GetTexture(t));
        for (const char* t : kPlaced) {
            m->SetTextureOffset(t, look->GetTextureOffset(t));
            m->SetTextureScale(t, look->GetTextureScale(t));
        }
        // A value the look doesn't define is written as 0, so nothing from an earlier level
        // lingers in the listed properties. Properties outside these lists are not changed.
        for (const char* f : kFloats) m->SetFloat(f, look->GetFloat(f).value_or(0.0f));
    }
}

// ---------------------------------------------------------------- default parts

void SwitchEquipment::InitParts(Parts p) {
    SkinnedMeshRenderer* current = GetParts(p);
    TemplatePtr alternative = GetDifferentParts(p, current);
    // Fills gaps only: a part already on the model is kept, which is where this differs from
    // swapParts.
    if (!alternative || current) return;
    Object* built = Build(alternative);
    if (!built) return;
    const std::string name = TemplateName(alternative);
    for (SkinnedMeshRenderer* t : built->GetComponentsInChildren<SkinnedMeshRenderer>(false))
        ProcessBonedObject(name, *t, object(), p);
    Discard(built);
}

// Exchanges the part for an alternative even when one is in place, reusing its object; with none
// in place it creates new objects as InitParts does. Without an alternative the part stays.
void SwitchEquipment::swapParts(Parts p) {
    SkinnedMeshRenderer* current = GetParts(p);
    TemplatePtr alternative = GetDifferentParts(p, current);
    if (!alternative) return;
    Object* built = Build(alternative);
    if (!built) return;
    const std::string name = TemplateName(alternative);
    for (SkinnedMeshRenderer* t : built->GetComponentsInChildren<SkinnedMeshRenderer>(false)) {
        if (current)
            ProcessReplaceBonedObject(name, *t, *current, object(), p);
        else
            ProcessBonedObject(name, *t, object(), p);
    }
    // The meshes have been bound to the model's own objects by now, so the temporary source can
    // go.
    Discard(built);
}

void SwitchEquipment::SetDefaultParts() {
    // Relies on the lists loaded by OnCreate. The Weapon step has no list there and returns
    // without a change.
    for (int p = 0; p <= static_cast<int>(Parts::Weapon); ++p) swapParts(static_cast<Parts>(p));
}

}  // namespace quor
