#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/dressing/add_attach_item.h"
#include "battle/dressing/on_off_parts.h"
#include "data/class_type.h"
#include "data/part_data.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Object;
class SkinnedMeshRenderer;
struct Material;
}  // namespace engine

namespace quor {

class Asset;
class CharData;
class CharacterStatusGui;

// Dresses a class model from a character record: the skinned body parts (helm, armour, pants,
// gloves, boots) are exchanged for the meshes of the worn items and bound to the model's own
// bones by name; weapons, wing, helper, the bow's place and the shield hang on their sockets,
// except the Brawler's fists, which are skinned to the skeleton like body parts; an item model's
// extra attachments and part switches are applied; every dressed mesh but the wing gets the
// enhancement look of its item's level. Also puts back the model's default parts.
//
// Item models, the default parts, extra attachments and the enhancement materials are assets of
// the bundle "equipment"; a model path names its object template without the extension.
class SwitchEquipment : public engine::Cloneable<SwitchEquipment> {
public:
    using TemplatePtr = std::shared_ptr<const Asset>;
    using TemplateList = std::vector<TemplatePtr>;
    using PartList = std::array<PartData, 6>;
    using AttachList = std::array<PartData, 8>;

    enum class Parts : int {
        Head = 0,
        Armor = 1,
        Boots = 2,
        Gloves = 3,
        Helm = 4,
        Pant = 5,
        Weapon = 6,
        Max = 7
    };

    static constexpr int kAttachCount = 8;
    static constexpr const char* kBundle = "equipment";
    static constexpr const char* kLayerName = "CHARACTER";
    // Where the battle's animation bridge hears of an attached entry (to switch its wing layer or
    // swap its controller): the handler set here, else the message of this name sent to the
    // model with the entry (a PartData) as argument.
    static constexpr const char* kAttachPartMessage = "EquipmentAttachPart";
    using AttachPartHandler = std::function<void(engine::Object& model, const PartData& part)>;
    static void SetAttachPartHandler(AttachPartHandler handler);
    // The object name of the Brawler's fist parts.
    static constexpr const char* kBrawlerPartName = "BrawlerWL";

    // What a model template gives the component: the default-part alternatives (template paths in
    // the bundle "equipment") and the socket node of each attach slot by name (empty for none).
    struct Setup {
        std::vector<std::string> heads, armors, boots, gloves, helms, pants, weapons;
        std::array<std::string, kAttachCount> sockets;
    };

    SwitchEquipment() = default;
    explicit SwitchEquipment(Setup setup);

    // --- the record's tables ---
    // Part -> tag of its mesh object ("" for Weapon and Max).
    static const std::map<Parts, std::string>& mParts();
    // Item type -> part, for the body part types.
    static const std::map<int, Parts>& ItemTypeToPartsDic();

    // --- fields ---
    std::vector<std::string> HeadsArray, ArmorsArray, BootsArray, GlobesArray, HelmsArray, PantsArray;
    std::vector<std::string> WeaponArray;  // nothing reads it
    engine::Ref<engine::Object> equipmentWeapon_;
    engine::Ref<CharacterStatusGui> gui;
    std::array<std::string, kAttachCount> AttachSocketNames;
    std::array<engine::Ref<engine::Object>, kAttachCount> AttachArray;
    std::array<engine::Ref<engine::Object>, kAttachCount> AttachObject;
    std::vector<::quor::OnOffParts::Param> OnOffParts;
    std::vector<AddAttachItem::Param> AttackItem;
    std::vector<engine::Ref<engine::Object>> AttackItemObject;
    // The attach parts of the last dressing, as the record held them then; empty before one.
    std::vector<PartData> partlist_;
    std::map<Parts, TemplateList> mPartArray;

    engine::Object* GetAttachObject(int slot) const;

    // --- dressing ---
    void Equipment(CharData& chardata);
    // Dresses `model` (a class model carrying this component) from the record; false when the
    // model has none. The battle's character assembly dresses the player's character this way.
    static bool DressModel(engine::Object& model, CharData& chardata);
    void SetDefaultParts();

    static Parts GetPartsByItemType(int itemType);
    static engine::Object* FindChildByName(std::string_view name, engine::Object* node);
    TemplatePtr GetEquipmentObject(const PartData* p) const;
    engine::SkinnedMeshRenderer* GetParts(Parts p) const;
    TemplatePtr GetDifferentParts(Parts p, const engine::SkinnedMeshRenderer* current) const;
    void InitParts(Parts p);
    void swapParts(Parts p);

    void EquipmentPart(eCLASS_TYPE eclass, PartList& partlist, const PartList& basicPartlist);
    void EquipmentAttach(AttachList& partlist, const AttachList& basicPartlist);
    void EquipmentAttachItem();
    void AddAttachItemCheck(const engine::Object& o, int level);
    // `equipment` is an object made from the item's template (see Build); itemIndex is not read.
    void changeEquipment(engine::Object* equipment, int itemType, int itemIndex, int itemlevel);

    engine::Object* ProcessBonedObject(const std::string& targetObjectName,
                                       const engine::SkinnedMeshRenderer& targetRenderer,
                                       engine::Object& RootObj, Parts parts);
    void ProcessReplaceBonedObject(const std::string& targetObjectName,
                                   const engine::SkinnedMeshRenderer& targetRenderer,
                                   engine::SkinnedMeshRenderer& orgRenderer, engine::Object& RootObj,
                                   Parts parts);
    engine::Object* SetProcessBonedObject(engine::Object* newObj, const std::string& targetObjectName,
                                          const engine::SkinnedMeshRenderer& targetRenderer,
                                          engine::Object& RootObj, Parts parts);

    void SetReinforceEffect(const std::vector<engine::Material*>& materials, int force);
    void AddEquipment() {}
    void RemoveEquipment() {}

    // Loads a template of the bundle "equipment" by its path without extension; nullptr when
    // absent (or not a template).
    static TemplatePtr LoadTemplate(const std::string& path);
    // The name of a template (its file name without extension).
    static std::string TemplateName(const TemplatePtr& t);

    void OnCreate() override;
    void OnBegin() override;

private:
    // A fresh object made from a template, the stand-in of the template itself while it is
    // looked at; nullptr when it cannot be made.
    engine::Object* Build(const TemplatePtr& t) const;
    // Takes an object out of the model at once and destroys it at the end of the frame.
    static void Discard(engine::Object* o);
    void Bind(engine::SkinnedMeshRenderer& target, const engine::SkinnedMeshRenderer& source,
              engine::Object& root) const;
    void ApplyBoned(engine::Object& o, const std::string& targetObjectName,
                    const engine::SkinnedMeshRenderer& targetRenderer, engine::Object& RootObj,
                    Parts parts) const;
    int CharacterLayer() const;
    void NotifyAttach(const PartData& part);
    void ResolveSockets();
};

}  // namespace quor
