#!/usr/bin/env python3
"""Writes the battle animator controllers of the character bundle (assets/bundles/character/Animation/)
and the player classes' battle templates (character/battle/Player<Class>.tpl).

Every fighter's controller has the same machine: Idle and Move, the three-attack combo, the skill
motions its skills are cast from, Hit and Down, reached from any state by the "Damage" and "Down"
triggers; the Warrior and the classes after it also have the wing layer. Every class has the two
override controllers its class B type selects (index 0 the A set, 1 the B set, whose skill motions
are clips of their own). The clips carry the animation events the
animation bridge listens to: StartAnimSwitch, StartAttackHit and EndAttackHit on the attacks,
StartSkill (the launch moment) on the skill motions, OnEndAnimation at the end of both.

Run it again after editing; tests/skills/effect_content_test.cpp checks that every skill row of a
class is cast from a state its controller has and that every effect row names a motion of it.
"""

import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "bundles", "character", "Animation")

SKILL_STATES = ["NormalSkill", "Skill1", "Skill2", "Skill3"]


def attack_clip(name, length):
    return {
        "name": name,
        "length": length,
        "events": [
            {"time": 0.0, "function": "StartAnimSwitch"},
            {"normalized_time": 0.45, "function": "StartAttackHit"},
            {"normalized_time": 0.6, "function": "EndAttackHit"},
            {"normalized_time": 1.0, "function": "OnEndAnimation"},
        ],
    }


def skill_clip(name, length, index, launch):
    return {
        "name": name,
        "length": length,
        "events": [
            {"normalized_time": launch, "function": "StartSkill", "int": index},
            {"normalized_time": 1.0, "function": "OnEndAnimation"},
        ],
    }


def parameters(skills, wing):
    p = [
        {"name": "Speed", "type": "float"},
        {"name": "Attacking", "type": "bool"},
        {"name": "ContinueAttack", "type": "bool"},
        {"name": "Damage", "type": "trigger"},
        {"name": "Down", "type": "trigger"},
        {"name": "DownOver", "type": "bool"},
        {"name": "MoveSpeed", "type": "float", "default": 1.0},
        {"name": "HitSpeed", "type": "float", "default": 1.0},
        {"name": "IdleSpeed", "type": "float", "default": 1.0},
        {"name": "AttackStateEntered", "type": "bool"},
        {"name": "AttackStateExited", "type": "bool"},
    ]
    if wing:
        p.append({"name": "Wing", "type": "bool"})
    for s in skills:
        p.append({"name": s, "type": "bool"})
        p.append({"name": s + "Speed", "type": "float", "default": 1.0})
    return p


def to_idle(exit_time=1.0, conditions=None):
    t = {"to": "Idle", "has_exit_time": True, "exit_time": exit_time}
    if conditions:
        t["conditions"] = conditions
    return t


def starts(skills):
    # What leaves Idle and Move for an action: the attack, then each skill motion.
    out = [{"to": "Attack1", "conditions": [{"parameter": "Attacking", "mode": "if"}]}]
    for s in skills:
        out.append({"to": s, "conditions": [{"parameter": s, "mode": "if"}]})
    return out


def base_layer(prefix, skills):
    states = [
        {
            "name": "Idle",
            "tag": "Idle",
            "clip": prefix + "_Idle",
            "speed_parameter": "IdleSpeed",
            "behaviours": ["IdleStateHook"],
            "transitions": [{"to": "Move", "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 0.5}]}]
            + starts(skills),
        },
        {
            "name": "Move",
            "tag": "Move",
            "clip": prefix + "_Run",
            "speed_parameter": "MoveSpeed",
            "behaviours": ["MoveStateHook"],
            "transitions": [{"to": "Idle", "conditions": [{"parameter": "Speed", "mode": "less", "threshold": 0.5}]}]
            + starts(skills),
        },
    ]
    for n in (1, 2, 3):
        t = []
        if n < 3:
            t.append(
                {
                    "to": "Attack%d" % (n + 1),
                    "has_exit_time": True,
                    "exit_time": 0.9,
                    "conditions": [{"parameter": "ContinueAttack", "mode": "if"}],
                }
            )
        t.append(to_idle())
        states.append(
            {
                "name": "Attack%d" % n,
                "tag": "Attack%d" % n,
                "clip": "%s_Attack0%d" % (prefix, n),
                "behaviours": ["AttackStateHook"],
                "transitions": t,
            }
        )
    for k, s in enumerate(SKILL_STATES):
        if s not in skills:
            continue
        states.append(
            {
                "name": s,
                "tag": s,
                "clip": "%s_Skill0%d" % (prefix, k),
                "speed_parameter": s + "Speed",
                "behaviours": ["SkillStateHook"],
                "transitions": [to_idle()],
            }
        )
    states.append(
        {
            "name": "Hit",
            "tag": "Hit",
            "clip": prefix + "_Hit",
            "speed_parameter": "HitSpeed",
            "behaviours": ["HitStateHook"],
            "transitions": [to_idle()],
        }
    )
    states.append(
        {
            "name": "Down",
            "tag": "Down",
            "clip": prefix + "_Down",
            "behaviours": ["DownStateHook"],
            "transitions": [to_idle(conditions=[{"parameter": "DownOver", "mode": "if_not"}])],
        }
    )
    return {
        "name": "Base",
        "default_state": "Idle",
        "states": states,
        "any_state": [
            {"to": "Hit", "conditions": [{"parameter": "Damage", "mode": "if"}]},
            {"to": "Down", "conditions": [{"parameter": "Down", "mode": "if"}]},
        ],
    }


def controller(prefix, attacks, skills, wing):
    """`attacks`: the three attack lengths; `skills`: state -> (length, launch point)."""
    clips = [
        {"name": prefix + "_Idle", "length": 1.0, "wrap": "loop"},
        {"name": prefix + "_Run", "length": 0.6, "wrap": "loop"},
    ]
    for n, length in enumerate(attacks, 1):
        clips.append(attack_clip("%s_Attack0%d" % (prefix, n), length))
    clips.append({"name": prefix + "_Hit", "length": 0.5})
    clips.append(
        {"name": prefix + "_Down", "length": 1.5, "events": [{"normalized_time": 0.5, "function": "DownUpdate"}]}
    )
    for k, s in enumerate(SKILL_STATES):
        if s in skills:
            length, launch = skills[s]
            clips.append(skill_clip("%s_Skill0%d" % (prefix, k), length, k, launch))
    layers = [base_layer(prefix, list(skills))]
    if wing:
        clips.append({"name": prefix + "_WingIdle", "length": 1.0, "wrap": "loop"})
        layers.append(
            {
                "name": "Wing",
                "default_state": "Idle_Wing",
                "states": [{"name": "Idle_Wing", "tag": "Idle_Wing", "clip": prefix + "_WingIdle"}],
            }
        )
    return {"name": prefix, "clips": clips, "parameters": parameters(list(skills), wing), "layers": layers}


WARRIOR = controller(
    "Warrior",
    attacks=[0.8, 0.8, 1.0],
    skills={
        "NormalSkill": (1.2, 0.4),
        "Skill1": (1.5, 0.4),
        "Skill2": (1.6, 0.4),
        "Skill3": (2.0, 0.4),
    },
    wing=True,
)
# The B type's own skill motions, swapped in by its override controller.
WARRIOR["clips"] += [
    skill_clip("Warrior_B_Skill00", 1.4, 0, 0.4),
    skill_clip("Warrior_B_Skill01", 1.8, 1, 0.4),
]
WARRIOR_OVERRIDES = [
    {"name": "Warrior_A", "controller": "Warrior", "overrides": []},
    {
        "name": "Warrior_B",
        "controller": "Warrior",
        "overrides": [
            {"original": "Warrior_Skill00", "override": "Warrior_B_Skill00"},
            {"original": "Warrior_Skill01", "override": "Warrior_B_Skill01"},
        ],
    },
]

GOBLIN = controller("Goblin", attacks=[0.8, 0.8, 1.0], skills={"NormalSkill": (1.0, 0.4)}, wing=False)

# The Sorcerer casts from a distance: short attacks that throw a spark at their hit moment, and
# four spell motions. It has no weapon types, so no override controllers (its effect rows name the
# "Sorcerer" controller itself), and no wing layer: a controller that is never swapped keeps the
# weights the bridge gives at activation (layer 0 at 0, layer 1 at 1), and the effect player would
# then watch the wing layer's state and never see a tag of the base layer. Fire Ball leaves the hand early (its effect row flashes at 0.2 of
# Sorcerer_Skill01), Meteor is called down after a long wind-up, and the many Skill3 spells
# (projectiles, chain lightning, plasma ball, flame wolf, lightning storm) share one casting motion.
SORCERER = controller(
    "Sorcerer",
    attacks=[0.7, 0.7, 0.9],
    skills={
        "NormalSkill": (1.0, 0.4),
        "Skill1": (1.0, 0.35),
        "Skill2": (1.6, 0.5),
        "Skill3": (1.2, 0.4),
    },
    wing=False,
)


# The other eight classes: (attack lengths, skill motions as state -> (length, launch point), the
# B set's motions). Casters launch early in short motions, the melee classes strike mid-swing.
CLASS_MOTIONS = {
    "Archer": ([0.7, 0.7, 0.9], [(0.9, 0.45), (1.1, 0.5), (1.4, 0.5), (1.2, 0.45)],
               [(1.0, 0.45), (1.2, 0.5), (1.2, 0.4), (1.3, 0.5)]),
    "Spellblade": ([0.8, 0.8, 1.0], [(1.0, 0.4), (1.4, 0.4), (1.5, 0.45), (1.2, 0.4)],
                   [(1.1, 0.4), (1.2, 0.4), (1.2, 0.4), (1.6, 0.5)]),
    "Warlord": ([0.9, 0.9, 1.1], [(1.1, 0.4), (1.6, 0.45), (1.6, 0.4), (1.2, 0.4)],
                [(1.0, 0.35), (1.5, 0.4), (1.4, 0.4), (1.2, 0.4)]),
    "Conjurer": ([0.7, 0.7, 0.9], [(1.0, 0.4), (1.2, 0.4), (1.4, 0.45), (1.2, 0.4)],
                 [(1.0, 0.35), (1.3, 0.4), (1.2, 0.4), (1.2, 0.4)]),
    "Brawler": ([0.6, 0.6, 0.8], [(1.0, 0.3), (1.0, 0.4), (1.2, 0.4), (1.6, 0.35)],
                [(1.0, 0.45), (1.4, 0.4), (1.5, 0.45), (1.2, 0.4)]),
    "Lancer": ([0.8, 0.8, 1.0], [(0.9, 0.4), (1.5, 0.4), (1.2, 0.4), (1.4, 0.4)],
               [(1.1, 0.5), (1.0, 0.4), (1.6, 0.4), (1.5, 0.45)]),
    "Runecaster": ([0.7, 0.7, 0.9], [(0.9, 0.4), (1.2, 0.4), (1.2, 0.4), (1.2, 0.4)],
                   [(1.0, 0.4), (1.2, 0.4), (1.2, 0.4), (1.2, 0.4)]),
    "Reaver": ([0.8, 0.8, 1.0], [(1.0, 0.4), (1.6, 0.45), (1.6, 0.35), (1.2, 0.4)],
               [(1.0, 0.4), (1.5, 0.45), (1.2, 0.4), (1.6, 0.45)]),
}


def overrides(prefix, b_motions):
    """The A override (the controller's own clips) and the B override, whose skill motions play
    clips of their own; the B clips are added to the controller."""
    clips = [skill_clip("%s_B_Skill0%d" % (prefix, k), length, k, launch)
             for k, (length, launch) in enumerate(b_motions)]
    return clips, [
        {"name": prefix + "_A", "controller": prefix, "overrides": []},
        {"name": prefix + "_B", "controller": prefix,
         "overrides": [{"original": "%s_Skill0%d" % (prefix, k), "override": c["name"]}
                       for k, c in enumerate(clips)]},
    ]


CLASS_CONTROLLERS = []
for _cls, (_attacks, _a, _b) in CLASS_MOTIONS.items():
    _c = controller(_cls, attacks=_attacks, skills=dict(zip(SKILL_STATES, _a)), wing=True)
    _clips, _over = overrides(_cls, _b)
    _c["clips"] += _clips
    CLASS_CONTROLLERS += [_c] + _over

# The Sorcerer's B set casts from motions of its own as well.
_clips, SORCERER_OVERRIDES = overrides("Sorcerer", [(1.0, 0.4), (1.1, 0.4), (1.2, 0.45), (1.4, 0.5)])
SORCERER["clips"] += _clips

CLASSES = ["Sorcerer", "Warrior", "Archer", "Spellblade", "Warlord", "Conjurer", "Brawler", "Lancer",
           "Runecaster", "Reaver"]
TEMPLATES = os.path.join(ROOT, "assets", "bundles", "character", "character", "battle")


def battle_template(cls):
    """The player's battle character of a class: its class model, its controller and the two
    override controllers."""
    return {
        "builder": "BattleCharacter",
        "params": {
            "name": cls,
            "tag": "Player",
            "controller": "Animation/%s.json" % cls,
            "overrides": ["Animation/%s_A.json" % cls, "Animation/%s_B.json" % cls],
            "body": {"radius": 0.4, "height": 1.8},
            "agent": {"speed": 5, "radius": 0.4, "angular_speed": 720, "acceleration": 40},
            "sensing": "character/etc/SenceAreaCollider.tpl",
            "super_armor": False,
            "hp": 100,
            "mp": 100,
            "power": 10,
            "model": "character/class_character/%s.tpl" % cls,
        },
    }


def write(c, folder=OUT, name=None):
    path = os.path.join(folder, (name or c["name"] + ".json"))
    with open(path, "w", encoding="utf-8") as f:
        json.dump(c, f, indent=1 if folder == OUT else 2, ensure_ascii=False)
        if folder != OUT:
            f.write("\n")


if __name__ == "__main__":
    for c in [WARRIOR] + WARRIOR_OVERRIDES + [GOBLIN, SORCERER] + SORCERER_OVERRIDES + CLASS_CONTROLLERS:
        write(c)
    for cls in CLASSES:
        write(battle_template(cls), TEMPLATES, "Player%s.tpl" % cls)
