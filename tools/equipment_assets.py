#!/usr/bin/env python3
"""Writes the dressing's content: the class models (bundle "character") and the item models,
default parts, effects and enhancement materials (bundle "equipment"), from the item table of the
data set. Run from the source root; the files it writes are committed.

    python3 tools/equipment_assets.py
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EQUIP = os.path.join(ROOT, "assets", "bundles", "equipment", "Equipment")
CHAR = os.path.join(ROOT, "assets", "bundles", "character", "character", "class_character")

CLASSES = ["Sorcerer", "Warrior", "Archer", "Spellblade", "Warlord", "Conjurer", "Brawler", "Lancer",
           "Runecaster", "Reaver"]

# The skeleton every class model and every skinned item model shares: (name, parent, position).
BONES = [
    ("Bip01", None, [0, 1, 0]),
    ("Pelvis", "Bip01", [0, 0, 0]),
    ("L_Thigh", "Pelvis", [0.1, -0.1, 0]), ("L_Calf", "L_Thigh", [0, -0.4, 0]), ("L_Foot", "L_Calf", [0, -0.4, 0]),
    ("R_Thigh", "Pelvis", [-0.1, -0.1, 0]), ("R_Calf", "R_Thigh", [0, -0.4, 0]), ("R_Foot", "R_Calf", [0, -0.4, 0]),
    ("Spine", "Bip01", [0, 0.2, 0]), ("Spine1", "Spine", [0, 0.2, 0]),
    ("Neck", "Spine1", [0, 0.2, 0]), ("Head_Bone", "Neck", [0, 0.1, 0]),
    ("L_Clavicle", "Spine1", [0.15, 0.15, 0]), ("L_UpperArm", "L_Clavicle", [0.1, 0, 0]),
    ("L_Forearm", "L_UpperArm", [0.25, 0, 0]), ("L_Hand", "L_Forearm", [0.25, 0, 0]),
    ("R_Clavicle", "Spine1", [-0.15, 0.15, 0]), ("R_UpperArm", "R_Clavicle", [-0.1, 0, 0]),
    ("R_Forearm", "R_UpperArm", [-0.25, 0, 0]), ("R_Hand", "R_Forearm", [-0.25, 0, 0]),
]
# The sockets by attach slot (WEAPON_L, WEAPON_R, WING, HELPER, TEMP01, SHIELD; the Brawler's
# fists are skinned and have none).
SOCKETS = [
    ("WEAPON_L", "L_Hand", [0, 0, 0.05], [0, 0, 0]),
    ("WEAPON_R", "R_Hand", [0, 0, 0.05], [0, 0, 0]),
    ("WING", "Spine1", [0, 0, -0.15], [0, 0, 0]),
    ("HELPER", "Head_Bone", [0.3, 0.4, 0], [0, 0, 0]),
    ("TEMP01", "Spine1", [0, 0.1, -0.2], [0, 0, 45]),
    ("SHIELD", "L_Forearm", [0, 0, 0.05], [0, 90, 0]),
]
SOCKET_NAMES = [s[0] for s in SOCKETS] + ["", ""]

PART_BONES = {
    "Head": (["Neck", "Head_Bone"], "Head_Bone"),
    "Helm": (["Head_Bone"], "Head_Bone"),
    "Armor": (["Bip01", "Spine", "Spine1", "L_Clavicle", "R_Clavicle", "L_UpperArm", "R_UpperArm"], "Spine"),
    "Pant": (["Pelvis", "L_Thigh", "R_Thigh", "L_Calf", "R_Calf"], "Pelvis"),
    "Gloves": (["L_Forearm", "L_Hand", "R_Forearm", "R_Hand"], "Spine1"),
    "Boots": (["L_Calf", "L_Foot", "R_Calf", "R_Foot"], "Pelvis"),
}
# Item type -> the part it dresses.
BODY_TYPES = {7: "Helm", 8: "Armor", 9: "Pant", 10: "Gloves", 11: "Boots"}


def path_of(bone):
    names = {b[0]: b[1] for b in BONES}
    names.update({s[0]: s[1] for s in SOCKETS})
    out = [bone]
    while names.get(out[-1]):
        out.append(names[out[-1]])
    return "/".join(reversed(out))


def bones(extra=()):
    out = [{"name": n, "position": p} if parent is None else {"name": n, "parent": parent, "position": p}
           for n, parent, p in BONES]
    out += [{"name": n, "parent": parent, "position": p} for n, parent, p in extra]
    return out


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def skinned(name, part_bones, root, material=None, extra_bones=()):
    return {"name": name, "bones": bones(extra_bones),
            "parts": [{"name": name, "mesh": name.lower(), "materials": [material or name],
                       "bones": part_bones, "root_bone": root}]}


def item_model(name, **extra):
    params = dict(extra)
    params.setdefault("name", name)
    return {"builder": "ItemModel", "params": params}


def class_models():
    for i, cls in enumerate(CLASSES + ["CLASS_Archer"]):
        look = "Archer" if cls == "CLASS_Archer" else cls
        parts = []
        for part, (pb, root) in PART_BONES.items():
            parts.append({"name": f"{look}_{part}", "tag": part, "mesh": f"{look.lower()}_{part.lower()}",
                          "materials": [f"{look}_Body"], "bones": pb, "root_bone": root})
        model = {"name": cls, "bones": bones(),
                 "sockets": [{"name": n, "bone": b, "position": p, "rotation": r} for n, b, p, r in SOCKETS],
                 "parts": parts}
        equipment = {k: [f"Equipment/Default/{look}_{p}"] for k, p in
                     [("heads", "Head"), ("armors", "Armor"), ("boots", "Boots"), ("gloves", "Gloves"),
                      ("helms", "Helm"), ("pants", "Pant")]}
        equipment["weapons"] = []
        equipment["sockets"] = SOCKET_NAMES
        params = {"model": model, "equipment": equipment,
                  "meshes": [{"name": "Hair", "parent": "Head_Bone", "mesh": f"{look.lower()}_hair",
                              "materials": [f"{look}_Hair"]}]}
        if look == "Runecaster":
            params["lights"] = {"sprite": "Equipment/Effect/LightSprite",
                                "nodes": [{"node": "L_Hand", "color": [0.2, 0.6, 1.0, 1.0],
                                           "blinkRandomRange": 0.15, "blinkRate": 0.1},
                                          {"node": "R_Hand", "color": [0.2, 0.6, 1.0, 1.0],
                                           "blinkRandomRange": 0.15, "blinkRate": 0.1}]}
        write(CHAR, cls + ".tpl", {"builder": "ClassModel", "params": params})
        if cls == "CLASS_Archer":
            continue
        for part, (pb, root) in PART_BONES.items():
            name = f"{look}_{part}"
            write(os.path.join(EQUIP, "Default"), name + ".tpl",
                  item_model(name, model=skinned(name, pb, root, f"{look}_Body")))


def item_rows():
    with open(os.path.join(ROOT, "assets", "bundles", "system", "ZyrOnlineData.asset"), encoding="utf-8") as f:
        sheet = json.load(f)["sheets"]["Items"]
    cols = sheet["columns"]
    return [dict(zip(cols, r)) for r in sheet["rows"]]


WEAPON_R = path_of("WEAPON_R")
WING = path_of("WING")


def items():
    for row in item_rows():
        t, index, name = row["Type"], row["ItemIndex"], os.path.splitext(row["ModelFile"])[0]
        folder = os.path.join(EQUIP, *row["ModelPath"].split("/"))
        if t in BODY_TYPES:
            part = BODY_TYPES[t]
            pb, root = PART_BONES[part]
            extra = {}
            if name == "Armor_022":
                # Grand Soul armour: cut for the Conjurer and the Archer only.
                for variant in ("conjurer", "archer"):
                    vn = f"{name}_{variant}"
                    write(folder, vn + ".tpl", item_model(vn, model=skinned(vn, pb, root)))
                continue
            model = skinned(name, pb, root)
            if name == "Armor_150":
                # Storm Crow armour: a cape bone of its own that no class skeleton has.
                model = skinned(name, pb + ["Cape_Bone"], root, extra_bones=[("Cape_Bone", "Spine1", [0, 0, -0.2])])
            if name == "Armor_099":
                # Glorious armour: the armour and a tabard.
                model["parts"].append({"name": "Armor_099_Tabard", "mesh": "armor_099_tabard",
                                       "materials": ["Armor_099"], "bones": ["Spine", "Pelvis"],
                                       "root_bone": "Pelvis"})
            if name == "Helm_139":
                # Immortal helm: the hair goes under it.
                extra["switches"] = [{"on": False, "parts": path_of("Head_Bone") + "/Hair"}]
            write(folder, name + ".tpl", item_model(name, model=model, **extra))
        elif t in (0, 1, 2, 3, 4, 5, 6):
            if row["Brawler"] and not any(row[c] for c in CLASSES if c != "Brawler"):
                # A Brawler's fists: one skinned half for each hand.
                for side, hand in (("L", "L_Hand"), ("R", "R_Hand")):
                    hn = f"{name}_{side}"
                    write(folder, hn + ".tpl", item_model(hn, model=skinned(hn, [f"{side}_Forearm", hand], hand)))
                continue
            extra = {}
            if name == "Sword_054":
                extra["attach"] = [{"type": "FORCE", "value": 9, "template": "Equipment/Effect/Glow_Sword_054",
                                    "socket": WEAPON_R}]
            if name == "Staff_051":
                extra["attach"] = [{"type": "ALWAYS", "template": "Equipment/Effect/Aura_Staff_051",
                                    "socket": WEAPON_R}]
            if t == 4:
                # A bow draws when its skill's motion starts and idles on its loop.
                extra["bow"] = {"draw": name + "_Draw", "loop": name + "_Loop",
                                "clips": [{"name": name + "_Draw", "length": 0.6},
                                          {"name": name + "_Loop", "length": 1.0, "wrap": "loop"}]}
            write(folder, name + ".tpl",
                  item_model(name, meshes=[{"name": name + "_Mesh", "mesh": name.lower(), "materials": [name]}],
                             **extra))
        elif t == 12:
            wing_bones = [("Wing_Root", "Bip01", [0, 0, 0]), ("Wing_L", "Wing_Root", [0.3, 0, 0]),
                          ("Wing_R", "Wing_Root", [-0.3, 0, 0])]
            model = {"name": name, "bones": [{"name": n, "position": p} if par == "Bip01" else
                                             {"name": n, "parent": par, "position": p} for n, par, p in wing_bones],
                     "parts": [{"name": name, "mesh": name.lower(), "materials": [name],
                                "bones": ["Wing_Root", "Wing_L", "Wing_R"], "root_bone": "Wing_Root"}]}
            extra = {}
            if name.startswith("Cape_"):
                extra["cloth"] = [name]
                extra["inactive"] = [name]
            if name == "Wing_037":
                extra["attach"] = [{"type": "ALWAYS", "template": "Equipment/Effect/Aura_Wing_037", "socket": WING}]
            write(folder, name + ".tpl", item_model(name, model=model, **extra))
        elif t == 13:
            write(folder, name + ".tpl",
                  item_model(name, meshes=[{"name": name + "_Mesh", "mesh": name.lower(), "materials": [name]}]))


def effects():
    folder = os.path.join(EQUIP, "Effect")
    for name in ("Glow_Sword_054", "Aura_Staff_051", "Aura_Wing_037"):
        write(folder, name + ".tpl",
              item_model(name, meshes=[{"name": "Effect", "mesh": "effect_quad", "materials": [name]}],
                         particles=["Effect"]))
    write(folder, "LightSprite.tpl",
          item_model("LightSprite", meshes=[{"name": "Sprite", "mesh": "glow_quad", "materials": ["LightSprite"]}]))


def force_materials(top=15):
    folder = os.path.join(EQUIP, "ForceEffect")
    for level in range(0, top + 1):
        k = level / top
        data = {"name": f"force_{level}", "shader": "Chara/Chrome",
                "textures": {"_MatCap": {"texture": f"matcap_{level:02d}"},
                             "_Chrome1": {"texture": f"chrome1_{level:02d}", "offset": [round(0.05 * level, 3), 0],
                                          "scale": [1 + round(0.1 * level, 3), 1], "wrap": "repeat"},
                             "_Chrome2": {"texture": f"chrome2_{level:02d}", "offset": [0, round(0.03 * level, 3)],
                                          "scale": [1, 1 + round(0.05 * level, 3)], "wrap": "repeat"}},
                "floats": {"_ChromeMixRatio": round(k, 4), "_Chrome1MixRatio": round(0.5 * k, 4),
                           "_Chrome1SpeedX": round(0.02 * level, 4), "_Chrome1SpeedY": 0.0,
                           "_Chrome2MixRatio": round(0.25 * k, 4), "_Chrome2Precision": 1 + level,
                           "_Chrome2SpeedX": 0.0, "_Chrome2SpeedZ": round(0.01 * level, 4),
                           "_Chrome2SpeedY": round(0.015 * level, 4)}}
        write(folder, f"force_{level}.mat", data)


if __name__ == "__main__":
    class_models()
    items()
    effects()
    force_materials()
