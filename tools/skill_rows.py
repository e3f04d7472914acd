#!/usr/bin/env python3
"""Writes the skill rows of the ten player classes and what they need in the other tables:

  - skill.asset: the QUOR_SKILLs sheet (every class's NormalSkill, Skill1, Skill2 and Skill3 for
    both of its skill sets, ClassBType 0 and 1, followed by the monsters' rows), the passive
    objects of the skills that launch objects of their own, and the automatic play's opening
    (AIs: a played class casts each of its four skill states once before it picks at random);
  - ZyrOnlineData.asset: the Skill_kors rows (skill damage and stat divisor) of every player skill,
    and the stages' monster factors (MonsterStats);
  - Game.asset: the FormulaDatas: the player's rows per class and skill (its normal attack is
    skill 0) and the general rows, which only monsters reach (a monster's minimum is looked up under
    its numbered object name, so only the general row can serve it).

A class's skill list holds one skill per skill index (a second row of the same index would be
merged into the first), and the action state machine casts the first row of a (state, class,
variant), so every class names eight different skills, one per state and variant.

Run from anywhere; the files it writes are committed:

    python3 tools/skill_rows.py

tests/data/data_set_test.cpp checks what it writes (no row shadowed, no index twice in a class,
every skill kind and every flight cast by some class).
"""

import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SYSTEM = os.path.join(ROOT, "assets", "bundles", "system")
SKILL_BUNDLE = os.path.join(ROOT, "assets", "bundles", "skill")

CLASSES = ["Sorcerer", "Warrior", "Archer", "Spellblade", "Warlord", "Conjurer", "Brawler", "Lancer",
           "Runecaster", "Reaver"]
STATES = ["NormalSkill", "Skill1", "Skill2", "Skill3"]

COLUMNS = ["ID", "SkillIndex", "SkillIcon", "SkillName", "HanSkillName", "UseMana", "ActionState", "Class",
           "SkillType", "CoolTime", "AnimateSpeed", "AttackDistance", "Scope", "AttackKind",
           "AttackKindPoolCount", "AttackType", "HitPosition", "KnockBack", "HitDelay", "AttackDash",
           "DestroyTime", "AttackRayDistance", "MultiHitNum", "MultiHitTerm", "BonusHitRate", "LaunchSpeed",
           "LaunchPoint", "LaunchAngle", "LaunchMode", "LaunchNum", "LaunchTermType", "LaunchTerm",
           "LaunchPennetration", "LaunchOffset", "LaunchLockPos", "LaunchDuration", "MaxNumHitSkill",
           "CameraShakeTime", "CameraShakeDelay", "UseEP", "ClassBType", "ModelFileName", "ModelFileName2",
           "Etc1", "Etc2", "Etc3", "Etc4", "Etc5", "Etc6", "Etc7", "Etc8", "SFX_START", "SFX_START2",
           "SFX_END"]

DEFAULT = {"SkillIcon": "", "UseMana": 0, "SkillType": "ACTIVE", "CoolTime": 5.0, "AnimateSpeed": 1.0,
           "AttackDistance": 3.0, "Scope": 2.5, "AttackKind": "Slash", "AttackKindPoolCount": 3,
           "AttackType": "TARGET", "HitPosition": "CENTER", "KnockBack": 1, "HitDelay": 0.2, "AttackDash": 0,
           "DestroyTime": 1.0, "AttackRayDistance": 3.0, "MultiHitNum": 1, "MultiHitTerm": 0.0,
           "BonusHitRate": 0, "LaunchSpeed": 0.0, "LaunchPoint": "NONE", "LaunchAngle": 0.0,
           "LaunchMode": "NONE", "LaunchNum": 0, "LaunchTermType": "NONE", "LaunchTerm": 0.0,
           "LaunchPennetration": 0, "LaunchOffset": 0.0, "LaunchLockPos": "", "LaunchDuration": 0.0,
           "MaxNumHitSkill": 5, "CameraShakeTime": 0.1, "CameraShakeDelay": 0.0, "UseEP": 0,
           "ModelFileName": "", "ModelFileName2": "", "SFX_START": "", "SFX_START2": "", "SFX_END": ""}


def skill(name, han, Etc=(), damage=40, **values):
    row = dict(DEFAULT)
    for k, v in values.items():
        assert k in DEFAULT, k
        row[k] = v
    row["SkillName"], row["HanSkillName"] = name, han
    etc = list(Etc) + [0] * (8 - len(Etc))
    for i, v in enumerate(etc, 1):
        row["Etc%d" % i] = v
    row["damage"] = damage  # the classic skill damage (Skill_kors)
    return row


FIRE = dict(SFX_START="SFX_SORCERER_FIRE", SFX_END="SFX_SORCERER_EXPLOSION")

# Every skill by its index. Rows of one index share their passive objects and classic values.
SKILLS = {
    12: skill("Twisting Slash", "회오리베기", SkillIcon="Icon_Warrior_12", UseMana=9, MultiHitNum=3,
              MultiHitTerm=0.2, SFX_START="SFX_WARRIOR_WHIRL", damage=30),
    13: skill("Smash", "내려찍기", SkillIcon="Icon_Warrior_13", UseMana=12, CoolTime=8.0, AttackKind="Blunt",
              SFX_START="SFX_WARRIOR_SLASH", damage=45),
    20: skill("Fire Ball", "파이어볼", SkillIcon="Icon_Sorcerer_20", UseMana=8, SkillType="PROJECTILE", CoolTime=3.0,
              AttackKind="Fire", LaunchSpeed=12.0, LaunchPoint="USER", LaunchMode="JUST_ONE_TARGET", LaunchNum=1,
              LaunchDuration=2.0, **FIRE),
    21: skill("Meteor", "메테오", SkillIcon="Icon_Sorcerer_21", UseMana=20, CoolTime=10.0, AttackKind="Fire",
              damage=80, **FIRE),
    22: skill("Soul Seeker", "소울 시커", SkillIcon="Icon_Sorcerer_20", UseMana=8, SkillType="CUSTOM_PROJECTILE",
              CoolTime=3.0, AttackKind="FireBurst", DestroyTime=0.5, LaunchSpeed=0.3, LaunchPoint="USER",
              LaunchMode="JUST_ONE_TARGET", LaunchNum=3, LaunchTermType="NORMAL", LaunchTerm=10.0,
              LaunchLockPos="none", **FIRE),
    23: skill("Bat Swarm", "박쥐 떼", SkillIcon="Icon_Sorcerer_20", UseMana=8, SkillType="CUSTOM_PROJECTILE",
              CoolTime=3.0, AttackKind="Fire", DestroyTime=0.5, LaunchSpeed=0.4, LaunchPoint="USER",
              LaunchMode="ALL_TARGET", LaunchNum=4, LaunchTermType="NORMAL", LaunchTerm=5.0, LaunchPennetration=1,
              LaunchLockPos="none", LaunchDuration=1.2, Etc=[2], **FIRE),
    24: skill("Flame Rush", "화염 돌진", SkillIcon="Icon_Sorcerer_20", UseMana=8, SkillType="CUSTOM_PROJECTILE",
              CoolTime=3.0, AttackKind="Fire", DestroyTime=0.5, LaunchSpeed=0.5, LaunchPoint="USER",
              LaunchMode="JUST_ONE_TARGET", LaunchNum=1, LaunchTermType="NORMAL", LaunchPennetration=1,
              LaunchLockPos="none", LaunchDuration=0.6, **FIRE),
    25: skill("Arc Bolt", "아크 볼트", SkillIcon="Icon_Sorcerer_20", UseMana=8, SkillType="CUSTOM_PROJECTILE",
              CoolTime=3.0, AttackKind="Fire", DestroyTime=0.5, LaunchSpeed=0.5, LaunchPoint="USER",
              LaunchMode="NONE_TARGET", LaunchNum=3, LaunchTermType="NORMAL", LaunchPennetration=1,
              LaunchLockPos="none", LaunchDuration=0.8, Etc=[10, 20], **FIRE),
    26: skill("Returning Blade", "회귀의 칼날", SkillIcon="Icon_Warrior_12", UseMana=10, SkillType="CUSTOM_PROJECTILE",
              CoolTime=3.0, DestroyTime=0.5, LaunchSpeed=0.5, LaunchPoint="BOOMERANG", LaunchMode="NONE_TARGET",
              LaunchNum=1, LaunchTermType="NORMAL", LaunchPennetration=1, LaunchLockPos="none",
              LaunchDuration=0.5, SFX_START="SFX_WARRIOR_WHIRL", damage=30),
    27: skill("Scatter Shot", "산탄 사격", SkillIcon="Icon_Sorcerer_20", UseMana=8, SkillType="CUSTOM_PROJECTILE",
              CoolTime=3.0, AttackKind="FireBurst", AttackType="SPLASH", DestroyTime=0.5, LaunchSpeed=0.6,
              LaunchPoint="USER", LaunchMode="RANDOM", LaunchNum=5, LaunchTermType="NORMAL", LaunchTerm=3.0,
              LaunchOffset=1.0, LaunchLockPos="none", **FIRE),
    28: skill("Flame Wolf", "화염 늑대", SkillIcon="Icon_Sorcerer_20", UseMana=10, SkillType="CUSTOM_PROJECTILE",
              AttackDistance=6.0, Scope=6.0, AttackKind="FireBurst", AttackType="SPLASH", DestroyTime=0.0,
              AttackRayDistance=0.0, LaunchSpeed=0.2, LaunchPoint="USER", LaunchMode="JUST_ONE_TARGET",
              LaunchNum=1, LaunchTermType="NORMAL", LaunchPennetration=1, LaunchLockPos="none",
              SFX_START="SFX_WARRIOR_WHIRL", damage=50),
    29: skill("Lightning Storm", "번개 폭풍", SkillIcon="Icon_Sorcerer_20", UseMana=12, SkillType="CUSTOM_PROJECTILE",
              CoolTime=6.0, AttackDistance=6.0, Scope=6.0, AttackKind="FireBurst", AttackType="SPLASH",
              DestroyTime=0.0, AttackRayDistance=0.0, LaunchSpeed=0.5, LaunchPoint="USER",
              LaunchMode="JUST_ONE_TARGET", LaunchNum=1, LaunchTermType="NORMAL", LaunchPennetration=1,
              LaunchLockPos="none", SFX_START="SFX_WARRIOR_WHIRL", damage=60),
    294: skill("Fierce Attack", "맹렬한 공격", SkillIcon="Icon_Warrior_294", UseMana=15, CoolTime=8.0,
               AttackDistance=6.0, Scope=5.0, KnockBack=0, LaunchNum=1, SFX_START="SFX_WARRIOR_SLASH", Etc=[3],
               damage=30),
    61: skill("Fire Burst", "파이어 버스트", SkillIcon="Icon_Sorcerer_61", UseMana=10, SkillType="PROJECTILE",
              AttackDistance=8.0, Scope=5.0, AttackKind="FireBurst", KnockBack=0, LaunchPoint="USER",
              LaunchMode="JUST_ONE_TARGET", LaunchNum=1),
    726: skill("Ghost Seeker", "고스트 시커", SkillIcon="Icon_Sorcerer_726", UseMana=10, SkillType="PROJECTILE",
               AttackDistance=8.0, Scope=5.0, AttackKind="FireBurst", AttackType="SPLASH", KnockBack=0,
               LaunchPoint="USER", LaunchMode="JUST_ONE_TARGET", LaunchNum=1, Etc=[20, 40]),
    4: skill("Fireball", "화염구", SkillIcon="Icon_Sorcerer_4", UseMana=8, SkillType="PROJECTILE", AttackDistance=8.0,
             Scope=5.0, AttackKind="FireBurst", AttackType="SPLASH", KnockBack=0, LaunchPoint="USER",
             LaunchMode="JUST_ONE_TARGET", LaunchNum=1),
    215: skill("Chain Lightning", "체인 라이트닝", SkillIcon="Icon_Sorcerer_20", UseMana=10, SkillType="PROJECTILE",
               CoolTime=4.0, AttackDistance=6.0, Scope=6.0, AttackKind="Fire", KnockBack=0, HitDelay=0.1,
               DestroyTime=-1.0, AttackRayDistance=0.0, MultiHitNum=2, LaunchNum=1, LaunchPennetration=1,
               LaunchLockPos="none", MaxNumHitSkill=0, SFX_START="SFX_WARRIOR_WHIRL", Etc=[3], damage=35),
    284: skill("Plasma Ball", "플라즈마 볼", SkillIcon="Icon_Sorcerer_20", UseMana=12, SkillType="PROJECTILE",
               CoolTime=6.0, AttackDistance=6.0, Scope=6.0, AttackKind="Fire", KnockBack=0, HitDelay=0.1,
               DestroyTime=2.0, AttackRayDistance=0.0, MultiHitNum=3, MultiHitTerm=0.3, LaunchSpeed=0.1,
               LaunchPoint="ARROW", LaunchMode="JUST_ONE_TARGET", LaunchNum=1, LaunchPennetration=1,
               LaunchLockPos="y", LaunchDuration=1.5, MaxNumHitSkill=0, SFX_START="SFX_WARRIOR_WHIRL", damage=30),
    236: skill("Flame Strike", "플레임 스트라이크", SkillIcon="Icon_Spellblade_236", UseMana=10, AttackKind="Fire",
               SFX_START="SFX_SORCERER_FIRE", damage=50),
    729: skill("Flame Wolf", "화염 늑대", SkillIcon="Icon_Spellblade_729", UseMana=12, CoolTime=6.0,
               AttackDistance=8.0, Scope=8.0, AttackKind="FireBurst", AttackRayDistance=8.0,
               SFX_START="SFX_SORCERER_FIRE", damage=50),
    230: skill("Volt Shock", "볼트 쇼크", SkillIcon="Icon_Conjurer_230", UseMana=12, CoolTime=6.0, Scope=3.0,
               AttackKind="Fire", SFX_START="SFX_SORCERER_EXPLOSION", damage=50),
    263: skill("Dusk Veil", "황혼의 장막", SkillIcon="Icon_Conjurer_263", UseMana=15, CoolTime=8.0, AttackDistance=6.0,
               Scope=6.0, AttackRayDistance=6.0, SFX_START="SFX_WARRIOR_WHIRL", Etc=[3, 20, 150], damage=50),
    232: skill("Strike of Ruination", "파멸의 일격", SkillIcon="Icon_Warlord_232", UseMana=14, CoolTime=7.0,
               AttackDistance=6.0, Scope=6.0, AttackKind="Blunt", AttackRayDistance=6.0,
               SFX_START="SFX_WARRIOR_SLASH", damage=50),
    # The melee classes' own strikes.
    30: skill("Rising Slash", "올려베기", SkillIcon="Icon_Warrior_12", UseMana=8, CoolTime=4.0, AttackDash=150,
              LaunchMode="JUST_ONE_TARGET", SFX_START="SFX_WARRIOR_SLASH", damage=35),
    31: skill("Whirlwind", "회오리바람", SkillIcon="Icon_Warrior_12", UseMana=12, CoolTime=7.0, LaunchNum=8,
              LaunchAngle=300.0, MultiHitNum=4, MultiHitTerm=0.25, SFX_START="SFX_WARRIOR_WHIRL", damage=25),
    32: skill("Blade Strike", "칼날 일격", SkillIcon="Icon_Spellblade_236", UseMana=8, CoolTime=4.0,
              SFX_START="SFX_WARRIOR_SLASH", damage=35),
    33: skill("Arcane Slash", "비전 베기", SkillIcon="Icon_Spellblade_236", UseMana=9, CoolTime=4.0, AttackKind="Fire",
              LaunchNum=4, LaunchAngle=60.0, SFX_START="SFX_SORCERER_FIRE", damage=35),
    34: skill("Command Strike", "지휘의 일격", SkillIcon="Icon_Warlord_232", UseMana=8, CoolTime=4.0,
              AttackKind="Blunt", SFX_START="SFX_WARRIOR_SLASH", damage=35),
    35: skill("Shield Bash", "방패 강타", SkillIcon="Icon_Warlord_232", UseMana=9, CoolTime=5.0, AttackKind="Blunt",
              KnockBack=150, HitDelay=0.3, SFX_START="SFX_WARRIOR_SLASH", damage=30),
    36: skill("Jab Combo", "연타", SkillIcon="Icon_Warrior_13", UseMana=8, CoolTime=4.0, AttackKind="Blunt",
              MultiHitNum=3, MultiHitTerm=0.15, SFX_START="SFX_WARRIOR_SLASH", damage=20),
    37: skill("Uppercut", "올려치기", SkillIcon="Icon_Warrior_13", UseMana=10, CoolTime=6.0, AttackKind="Blunt",
              KnockBack=200, HitDelay=0.3, SFX_START="SFX_WARRIOR_SLASH", damage=45),
    38: skill("Rushing Fist", "돌진 주먹", SkillIcon="Icon_Warrior_13", UseMana=10, CoolTime=6.0, AttackKind="Blunt",
              AttackDistance=5.0, AttackDash=250, LaunchMode="JUST_ONE_TARGET", SFX_START="SFX_WARRIOR_SLASH",
              damage=40),
    44: skill("Lance Thrust", "창 찌르기", SkillIcon="Icon_Warrior_12", UseMana=8, CoolTime=4.0, LaunchNum=3,
              LaunchAngle=6.0, AttackRayDistance=5.0, AttackDistance=4.0, SFX_START="SFX_WARRIOR_SLASH", damage=35),
    45: skill("Charge", "돌격", SkillIcon="Icon_Warrior_12", UseMana=10, CoolTime=6.0, AttackDistance=6.0,
              AttackDash=300, LaunchMode="JUST_ONE_TARGET", KnockBack=120, SFX_START="SFX_WARRIOR_SLASH", damage=40),
    47: skill("Reaping Slash", "수확의 베기", SkillIcon="Icon_Warrior_12", UseMana=8, CoolTime=4.0, LaunchNum=6,
              LaunchAngle=120.0, SFX_START="SFX_WARRIOR_WHIRL", damage=35),
    48: skill("Blood Strike", "피의 일격", SkillIcon="Icon_Warrior_13", UseMana=10, CoolTime=5.0, MultiHitNum=2,
              MultiHitTerm=0.3, SFX_START="SFX_WARRIOR_SLASH", damage=40),
    # The Archer's arrows and the Runecaster's rune bolt.
    40: skill("Quick Shot", "속사", SkillIcon="Icon_Archer_40", UseMana=6, SkillType="CUSTOM_PROJECTILE", CoolTime=2.5,
              AttackDistance=8.0, Scope=8.0, AttackKind="Arrow", DestroyTime=1.5, LaunchSpeed=0.8,
              LaunchPoint="ARROW", LaunchMode="JUST_ONE_TARGET", LaunchNum=1, LaunchLockPos="none", damage=35),
    41: skill("Multi Shot", "다중 사격", SkillIcon="Icon_Archer_41", UseMana=9, SkillType="CUSTOM_PROJECTILE",
              CoolTime=4.0, AttackDistance=8.0, Scope=8.0, AttackKind="Arrow", DestroyTime=1.5, LaunchSpeed=0.8,
              LaunchPoint="ARROW", LaunchAngle=20.0, LaunchMode="JUST_ONE_TARGET", LaunchNum=3,
              LaunchTermType="NORMAL", LaunchTerm=5.0, LaunchOffset=1.0, LaunchLockPos="y", damage=30),
    42: skill("Arrow Rain", "화살비", SkillIcon="Icon_Archer_42", UseMana=12, SkillType="CUSTOM_PROJECTILE",
              CoolTime=7.0, AttackDistance=6.0, Scope=8.0, AttackKind="Arrow", AttackType="SPLASH", DestroyTime=2.0,
              LaunchSpeed=0.5, LaunchPoint="METEOR", LaunchMode="RANDOM", LaunchNum=6, LaunchTermType="NORMAL",
              LaunchTerm=40.0, LaunchPennetration=1, LaunchLockPos="none", Etc=[50, 100, 400], damage=30),
    43: skill("Piercing Arrow", "관통 화살", SkillIcon="Icon_Archer_43", UseMana=9, SkillType="CUSTOM_PROJECTILE",
              CoolTime=4.0, AttackDistance=8.0, Scope=8.0, AttackKind="Arrow", DestroyTime=1.5, LaunchSpeed=0.9,
              LaunchPoint="CENTER_ARROW", LaunchAngle=10.0, LaunchMode="NONE_TARGET", LaunchNum=3,
              LaunchTermType="NORMAL", LaunchTerm=5.0, LaunchPennetration=1, LaunchLockPos="y", damage=35),
    46: skill("Rune Bolt", "룬 볼트", SkillIcon="Icon_Runecaster_46", UseMana=8, SkillType="CUSTOM_PROJECTILE",
              CoolTime=3.0, AttackDistance=8.0, Scope=8.0, AttackKind="Fire", DestroyTime=1.5, LaunchSpeed=0.6,
              LaunchPoint="THUNDER", LaunchMode="ALL_TARGET", LaunchNum=2, LaunchTermType="NORMAL",
              LaunchTerm=10.0, LaunchLockPos="none", SFX_START="SFX_SORCERER_EXPLOSION", damage=35),
    # Monster skills.
    -11: skill("Furious Smash", "분노의 강타", CoolTime=10.0, Scope=5.0, AttackKind="Blunt", KnockBack=0, LaunchNum=4,
               Etc=[150, 300]),
    -12: skill("Healing", "치유", CoolTime=12.0, Scope=5.0, AttackKind="Blunt", KnockBack=0, LaunchNum=2),
    -1: skill("Ice Arrow", "얼음 화살", SkillIcon="Icon_Monster_IceArrow", CoolTime=4.0, AttackDistance=8.0,
              Scope=8.0, AttackKind="Arrow", AttackKindPoolCount=2, KnockBack=0, HitDelay=0.0, DestroyTime=-1.0,
              AttackRayDistance=10.0, LaunchNum=1, MaxNumHitSkill=0, CameraShakeTime=0.0,
              SFX_START="SFX_MON_CM_ATTACK4", SFX_END="SFX_MON_EXP1"),
    -9: skill("Dome Mine", "돔 지뢰", SkillIcon="Icon_Monster_DombMine", CoolTime=10.0, AttackDistance=6.0, Scope=6.0,
              AttackKind="Fire", AttackKindPoolCount=2, AttackType="SPLASH", KnockBack=0, HitDelay=0.0,
              DestroyTime=-1.0, AttackRayDistance=10.0, LaunchNum=4, LaunchDuration=1.5, MaxNumHitSkill=0,
              CameraShakeTime=0.0, SFX_START="SFX_MON_CM_ATTACK4", SFX_END="SFX_MON_EXP1", Etc=[200, 401]),
    -10: skill("Summoning", "소환", SkillIcon="Icon_Monster_Summon", CoolTime=20.0, AttackDistance=8.0, Scope=8.0,
               AttackKind="Blunt", AttackKindPoolCount=2, AttackType="SPLASH", KnockBack=0, HitDelay=0.0,
               DestroyTime=-1.0, AttackRayDistance=10.0, LaunchNum=1, MaxNumHitSkill=0, CameraShakeTime=0.0,
               SFX_START="SFX_MON_CM_ATTACK4", Etc=[200, 401, 1001, 2, 1005, 1]),
}

# Per class: the skill of NormalSkill, Skill1, Skill2 and Skill3 of the A set, then of the B set.
CLASS_SKILLS = {
    "Sorcerer": ([4, 20, 21, 22], [61, 215, 284, 29]),
    "Warrior": ([294, 12, 13, 26], [30, 31, 232, 24]),
    "Archer": ([40, 41, 42, 726], [43, 23, 25, 284]),
    "Spellblade": ([32, 236, 729, 20], [33, 215, 27, 21]),
    "Warlord": ([34, 232, 13, 22], [35, 12, 263, 24]),
    "Conjurer": ([4, 230, 263, 23], [20, 28, 25, 29]),
    "Brawler": ([36, 37, 294, 31], [38, 13, 232, 24]),
    "Lancer": ([44, 12, 26, 236], [45, 30, 13, 729]),
    "Runecaster": ([46, 230, 22, 215], [61, 27, 25, 284]),
    "Reaver": ([47, 263, 31, 726], [48, 232, 23, 21]),
}

# The monsters' rows, as they stand: (ID, skill index, state, character name).
MONSTER_ROWS = [(17, -11, "Skill1", "StoneGolem"), (18, -12, "Skill1", "DarkKnight"),
                (50, -1, "Skill1", "GoblinArcher"), (51, -9, "Skill2", "DarkKnight"),
                (52, -10, "Skill3", "DarkKnight")]

# The passive objects of the skills added here: (ID, skill index, object, launch type, folder).
NEW_PASSIVE = [(70, 40, "Arrow", "NORMAL", "skill/archer/"), (71, 41, "Arrow", "NORMAL", "skill/archer/"),
               (72, 42, "RainArrow", "NORMAL", "skill/archer/"), (73, 43, "Arrow", "NORMAL", "skill/archer/"),
               (74, 46, "RuneBolt", "NORMAL", "skill/runecaster/")]
PROJECTILE_TEMPLATES = {
    "skill/archer/Arrow": {"name": "Arrow", "radius": 0.2, "body": True, "trail": True, "effect": {"duration": 0.4}},
    "skill/archer/RainArrow": {"name": "RainArrow", "radius": 0.4, "body": True, "trail": True,
                               "effect": {"duration": 0.4}},
    "skill/runecaster/RuneBolt": {"name": "RuneBolt", "radius": 0.3, "body": True, "trail": True,
                                  "effect": {"duration": 0.5}},
}

# The player's hits: what they dealt through the general rows before monsters had formulas.
PLAYER_MAX = "( Max_Attack_Damage + Add_Skill_Damage ) * Superior_Damage - Monster_Defense"
PLAYER_MIN = "( Min_Attack_Damage + Add_Skill_Damage ) * Superior_Damage - Monster_Defense"
# A monster's hit: its own damage (the stage's factors on its row), which the defence of the
# character it strikes lessens by D / (500 + D): by half at 500.
MONSTER_MAX = "Monster_Max_Attack_Damage * 500 / ( 500 + Character_Defense )"
MONSTER_MIN = "Monster_Min_Attack_Damage * 500 / ( 500 + Character_Defense )"
# Skills with a formula of their own, kept before the generated rows.
OWN_FORMULAS = [
    (3, "( Max_Attack_Damage + Skill_Damage * ( 1 + Power / Stat_Division ) ) * TwoHand_Weapon - Monster_Defense",
     12, "Warrior", "Twisting Slash", "MAX"),
    (4, "( Min_Attack_Damage + Skill_Damage * ( 1 + Power / Stat_Division ) ) * TwoHand_Weapon - Monster_Defense",
     12, "Warrior", "Twisting Slash", "MIN"),
    (5, "Max_Magic_Damage + Skill_Damage * ( 1 + Energy / Stat_Division ) - Monster_Defense", 20, "Sorcerer",
     "Fire Ball", "MAX"),
    (6, "Min_Magic_Damage + Skill_Damage * ( 1 + Energy / Stat_Division ) - Monster_Defense", 20, "Sorcerer",
     "Fire Ball", "MIN"),
]

# The stages' factors on the monster rows (Level, HP, damagemin, damagemax, defence, attackrating,
# successfulbloking): monsters rate high enough to land their hits on the test characters'
# blocking, and stage 5's hit hardest.
MONSTER_STATS = [
    [1, 1, 3, 3, 2, 2, 2, 20, 2],
    [2, 2, 3, 4, 2, 2, 2, 20, 2],
    [3, 3, 4, 3, 1, 1, 3, 20, 3],
    [4, 4, 4, 4, 1, 1, 3, 20, 3],
    [5, 5, 5, 3, 1, 1, 4, 20, 4],
]


def dump(table):
    """The layout the data set's tables are kept in: one row a line."""
    out = ['{"type": %s,' % json.dumps(table["type"], ensure_ascii=False), ' "sheets": {']
    names = list(table["sheets"])
    for i, n in enumerate(names):
        s = table["sheets"][n]
        out.append('  %s: {"columns": %s,' % (json.dumps(n, ensure_ascii=False),
                                               json.dumps(s["columns"], ensure_ascii=False)))
        out.append('   "rows": [')
        rows = s["rows"]
        for j, r in enumerate(rows):
            out.append("    " + json.dumps(r, ensure_ascii=False) + ("," if j + 1 < len(rows) else ""))
        out.append("   ]}" + ("," if i + 1 < len(names) else ""))
    out.append(" }}")
    return "\n".join(out) + "\n"


def load(name):
    with open(os.path.join(SYSTEM, name), encoding="utf-8") as f:
        return json.load(f)


def save(name, table):
    with open(os.path.join(SYSTEM, name), "w", encoding="utf-8") as f:
        f.write(dump(table))


def skill_row(row_id, index, state, cls, variant):
    s = dict(SKILLS[index], ID=row_id, SkillIndex=index, ActionState=state, Class=cls, ClassBType=variant)
    return [s[c] for c in COLUMNS]


def quor_skill_rows():
    rows = []
    for k, cls in enumerate(CLASSES):
        sets = CLASS_SKILLS[cls]
        indices = sets[0] + sets[1]
        assert len(set(indices)) == len(indices), cls + ": a skill index twice"
        for variant, chosen in enumerate(sets):
            for slot, (state, index) in enumerate(zip(STATES, chosen)):
                rows.append(skill_row(100 + 10 * k + 4 * variant + slot, index, state, cls, variant))
    for row_id, index, state, name in MONSTER_ROWS:
        rows.append(skill_row(row_id, index, state, name, 0))
    return rows


def opening_rules(rows):
    """The AI rules of the automatic play: each skill state once, in state order, before the
    random picks (importance 0, always, used once). The state decides the skill of the set in
    use; the index is the A set's, which the rule preselects."""
    cols = ["ID", "SkillIndex", "SkillName", "ActionState", "CharacterName", "HpCondition", "Rate", "UseNum",
            "Importance", "MonsterID"]
    kept = [r for r in rows if r[0] < 100]
    for k, cls in enumerate(CLASSES):
        for slot, (state, index) in enumerate(zip(STATES, CLASS_SKILLS[cls][0])):
            values = {"ID": 100 + 10 * k + slot, "SkillIndex": index, "SkillName": SKILLS[index]["SkillName"],
                      "ActionState": state, "CharacterName": cls, "HpCondition": 0, "Rate": 100, "UseNum": 1,
                      "Importance": 0, "MonsterID": 0}
            kept.append([values[c] for c in cols])
    return cols, kept


def write_skill_table():
    table = load("skill.asset")
    sheets = table["sheets"]
    cols, sheets["AIs"]["rows"] = opening_rules(sheets["AIs"]["rows"])
    assert sheets["AIs"]["columns"] == cols
    assert sheets["QUOR_SKILLs"]["columns"] == COLUMNS
    sheets["QUOR_SKILLs"]["rows"] = quor_skill_rows()
    passive = sheets["PASSIVE_OBJECT_INFOs"]
    cols = passive["columns"]
    kept = [r for r in passive["rows"] if dict(zip(cols, r))["ID"] not in {p[0] for p in NEW_PASSIVE}]
    for row_id, index, obj, launch, folder in NEW_PASSIVE:
        s = SKILLS[index]
        cls = next(c for c in CLASSES if index in CLASS_SKILLS[c][0] + CLASS_SKILLS[c][1])
        values = {"ID": row_id, "PassiveObjectIndex": row_id, "SkillIndex": index, "ObjectName": obj,
                  "SkillName": s["SkillName"], "HanSkillName": s["HanSkillName"], "SkillType": s["SkillType"],
                  "Type": launch, "Class": cls, "Path": folder, "SpawnObjectIndex": 0, "ModelFile": obj, "Etc1": 0}
        kept.append([values[c] for c in cols])
    passive["rows"] = kept
    save("skill.asset", table)
    for path, params in PROJECTILE_TEMPLATES.items():
        file = os.path.join(SKILL_BUNDLE, *path.split("/")) + ".tpl"
        os.makedirs(os.path.dirname(file), exist_ok=True)
        with open(file, "w", encoding="utf-8") as f:
            json.dump({"builder": "CustomProjectile", "params": params}, f, indent=1, ensure_ascii=False)
            f.write("\n")


def write_online_table():
    table = load("ZyrOnlineData.asset")
    sheets = table["sheets"]
    kor = sheets["Skill_kors"]
    cols = kor["columns"]
    rows = {dict(zip(cols, r))["SkillIndex"]: r for r in kor["rows"]}
    used = sorted({i for c in CLASSES for i in CLASS_SKILLS[c][0] + CLASS_SKILLS[c][1]})
    next_id = max(dict(zip(cols, r))["ID"] for r in kor["rows"]) + 1
    for index in used:
        if index in rows:
            continue
        s = SKILLS[index]
        values = {c: 0 for c in cols}
        values.update({"ID": next_id, "SkillIndex": index, "Name": s["HanSkillName"], "Damage": s["damage"],
                       "Mana": s["UseMana"], "Distance": 4, "Delay": 1000, "ReqEng": 20, "SkilluseType": 1,
                       "IconIndex": index, "DamageStat1": 1, "StatDivision1": 8})
        for c in CLASSES:
            if c in values and index in CLASS_SKILLS[c][0] + CLASS_SKILLS[c][1]:
                values[c] = 1
        rows[index] = [values[c] for c in cols]
        next_id += 1
    kor["rows"] = sorted(rows.values(), key=lambda r: r[0])
    stats = sheets["MonsterStats"]
    assert stats["columns"] == ["ID", "Stage_level", "Level", "HP", "damagemin", "damagemax", "defence",
                                "attackrating", "successfulbloking"]
    stats["rows"] = MONSTER_STATS
    save("ZyrOnlineData.asset", table)


def write_formulas():
    table = load("Game.asset")
    sheet = table["sheets"]["FormulaDatas"]
    assert sheet["columns"] == ["ID", "Index", "Formula", "SkillIndex", "Class", "SkillName", "MaxMin"]
    rows = [[1, 1, MONSTER_MAX, -1, "ALL", "Normal", "MAX"], [2, 2, MONSTER_MIN, -1, "ALL", "Normal", "MIN"]]
    rows += [[i, i, f, s, c, n, b] for i, f, s, c, n, b in OWN_FORMULAS]
    own = {(s, c) for _, _, s, c, _, _ in OWN_FORMULAS}
    next_id = 7
    for cls in CLASSES:
        for index in [0] + CLASS_SKILLS[cls][0] + CLASS_SKILLS[cls][1]:
            if (index, cls) in own:
                continue
            name = "Normal" if index == 0 else SKILLS[index]["SkillName"]
            for text, bound in ((PLAYER_MAX, "MAX"), (PLAYER_MIN, "MIN")):
                rows.append([next_id, next_id, text, index, cls, name, bound])
                next_id += 1
    sheet["rows"] = rows
    save("Game.asset", table)


if __name__ == "__main__":
    write_skill_table()
    write_online_table()
    write_formulas()
