#!/usr/bin/env python3
"""Writes the scene data of the battle scenes (assets/resources/Scenes/*.json).

Each stage is a corridor along +z: the player starts at its south end, and its areas follow each
other northwards, 35 units apart. Area 1 is where the battle starts (it has no trigger: the start
of the battle opens it); every later area has a trigger sphere round its position, which the player
walks into when the area before it is cleared. A wave's slots stand on a circle round the wave's position.

What the player's control needs: the ground box on "Ground" is the walkable area's rectangle, its
top face at the walkable height (0), so a tap on the walkable ground strikes it; the follow camera
is the main camera the tap ray starts from; "input_front" gives the scene the battle's input front.

The five grounds serve all 45 stage levels: ground g (stage0g) carries one battle-area manager
for each level g, g + 5, ..., g + 40, laid out alike; the app manager switches on the one of the
chosen level and off the others.

Besides the game's scenes it writes two bench scenes of three hundred monsters (Scenes/Bench/, no
stage row names them), which bench/battle_stage.cpp fights in place of stage 5's scene: wave300,
stage 5's corridor ten areas long with two waves of fifteen an area, and pack300, stage 5's three
areas with every wave ten times as large (fifty).

Run it again after editing; tests/data/data_set_test.cpp checks what the scenes name.
"""

import json
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "resources", "Scenes")

GROUNDS = 5
LEVELS = 45

GOBLIN, ARCHER, GOLEM, ORC, SKELETON, KNIGHT = 1001, 1002, 1003, 1004, 1005, 1006
AREA_STEP = 35.0
HALF_WIDTH = 14.0


def walkable(length):
    # One walkable rectangle from z = -10 to the corridor's end.
    return {
        "vertices": [[-HALF_WIDTH, 0, -10], [HALF_WIDTH, 0, -10], [HALF_WIDTH, 0, length], [-HALF_WIDTH, 0, length]],
        "polygons": [[0, 3, 2, 1]],
    }


def boss_slot(monster):
    # A slot whose monster spawns as the stage's boss (its HP bar is the boss bar).
    return (monster, "Boss")


def wave(center, monsters, radius=4.0, facing=0):
    # Slots round the wave's position; `facing` 0 turns each monster to the player.
    n = len(monsters)
    slots = []
    for k, m in enumerate(monsters):
        a = 2 * math.pi * k / n + math.pi / 2
        x = round(center[0] + radius * math.cos(a), 2)
        z = round(center[2] + radius * math.sin(a), 2)
        spawn_type = None
        if isinstance(m, tuple):
            m, spawn_type = m
        slot = {"monster": m, "position": [x, 0, z], "dir": facing}
        if spawn_type:
            slot["type"] = spawn_type
        slots.append(slot)
    return {"position": list(center), "slots": slots}


def stage(level, areas, missions):
    built = []
    for i, waves in enumerate(areas):
        z = 10.0 + i * AREA_STEP
        center = [0.0, 0.0, z]
        area = {"position": center}
        if i > 0:
            area["trigger"] = 8
        area["enter_gate"] = [0.0, 0.0, z - 10]
        area["exit_gate"] = [0.0, 0.0, z + 12]
        area["waves"] = [wave(center, w, facing=(0 if j % 2 == 0 else 180)) for j, w in enumerate(waves)]
        built.append(area)
    length = 10.0 + len(areas) * AREA_STEP
    return {
        "walkable": walkable(length),
        "ground": {"center": [0, -0.5, length / 2 - 5], "size": [2 * HALF_WIDTH, 1, length + 10]},
        "player_start": [0, 0, -5],
        "generator": {"class": 1, "stage_level": level},
        "camera": {"distance": 14, "vertical_angle": 45, "horizontal_angle": 0},
        "input_front": True,
        "managers": [{"STAGELEVEL": level, "missions": missions, "areas": built}],
    }


def kill(monster, count):
    return {"type": "KILLMONSTER", "text": 1902, "success_text": 5140, "value1": monster, "value2": count}


def boss(monster):
    return {"type": "KILLBOSSMONSTER", "text": 1956, "success_text": 5142, "value1": monster, "value2": 1}


def drop(kills, count):
    return {"type": "DROPITEM", "text": 1903, "success_text": 5143, "value1": kills, "value2": count}


def time_limit(seconds):
    return {"type": "TIMELIMIT", "limit_time": seconds, "text": 1905, "success_text": 5141}


STAGES = {
    1: stage(1, [[[GOBLIN, GOBLIN], [GOBLIN, GOBLIN]], [[GOBLIN, GOBLIN, ARCHER]]],
             [kill(GOBLIN, 6), time_limit(180)]),
    2: stage(2, [[[GOBLIN, GOBLIN, ARCHER], [GOBLIN, GOBLIN, GOBLIN]], [[ARCHER, ARCHER, GOBLIN, GOBLIN], [GOLEM]]],
             [kill(ARCHER, 3), drop(5, 2), time_limit(180)]),
    3: stage(3, [[[GOBLIN, GOBLIN, ARCHER], [SKELETON, SKELETON]], [[SKELETON, SKELETON, ARCHER], [GOLEM, GOBLIN]],
                 [[ORC, SKELETON, SKELETON]]],
             [kill(SKELETON, 4), drop(5, 3), time_limit(240)]),
    4: stage(4, [[[SKELETON, SKELETON, SKELETON], [ARCHER, ARCHER, GOBLIN, GOBLIN]],
                 [[GOLEM, SKELETON, SKELETON], [ORC, ARCHER, ARCHER]], [[ORC, ORC, SKELETON, SKELETON]]],
             [kill(ORC, 3), drop(5, 4), time_limit(240)]),
    # Thirty monsters: three areas of two waves of five.
    5: stage(5, [[[GOBLIN] * 5, [ARCHER, ARCHER, GOBLIN, GOBLIN, GOBLIN]],
                 [[SKELETON] * 5, [GOLEM, SKELETON, SKELETON, ARCHER, ARCHER]],
                 [[ORC, ORC, SKELETON, SKELETON, SKELETON], [boss_slot(KNIGHT), ORC, SKELETON, SKELETON, ARCHER]]],
             [boss(KNIGHT), drop(5, 6), time_limit(360)]),
}


# The raid: one area, the dark knight with its escorts in one wave; its stage level is no stage
# row's, so the raid's battle-area manager is its own.
RAID_LEVEL = 100


def raid():
    return stage(RAID_LEVEL, [[[KNIGHT, ORC, ORC, SKELETON, SKELETON]]], [boss(KNIGHT)])


def tower():
    # One area round the nine fixed positions (x -5..26, z -33..-7), the player north-west of it.
    # The floor's waves are built from its table row, out of the template wave and slot; the
    # first mission is overwritten from the row.
    return {
        "walkable": {
            "vertices": [[-15, 0, -45], [35, 0, -45], [35, 0, 5], [-15, 0, 5]],
            "polygons": [[0, 3, 2, 1]],
        },
        "ground": {"center": [10, -0.5, -20], "size": [50, 1, 50]},
        "player_start": [8, 0, -20],
        "generator": {"class": 1, "stage_level": 1},
        "camera": {"distance": 16, "vertical_angle": 50, "horizontal_angle": 0},
        "input_front": True,
        "managers": [{
            "STAGELEVEL": 1,
            "missions": [{"type": "MONSTERCOUNT", "text": 1901, "success_text": 5139, "value2": 10}],
            "areas": [{"position": [8, 0, -20]}],
        }],
        "tower": {"wave": [0, 0, 0], "slot": {"monster": GOBLIN}},
    }


def with_later_levels(ground, scene):
    # The ground's first manager again for every later level it serves.
    first = scene["managers"][0]
    for level in range(ground + GROUNDS, LEVELS + 1, GROUNDS):
        scene["managers"].append(dict(first, STAGELEVEL=level))
    return scene


# The bench scene: stage 5's three waves of each kind three times over (fifteen on the same 4-unit
# circle, so every monster of a wave senses every other), two waves an area, ten areas.
BENCH_WAVES = [
    [GOBLIN] * 15,
    [ARCHER, ARCHER, GOBLIN, GOBLIN, GOBLIN] * 3,
    [SKELETON] * 15,
    [GOLEM, SKELETON, SKELETON, ARCHER, ARCHER] * 3,
    [ORC, ORC, SKELETON, SKELETON, SKELETON] * 3,
]


def bench_scene(areas):
    assert sum(len(w) for a in areas for w in a) == 300
    return stage(5, areas, [boss(KNIGHT), time_limit(3600)])


def bench_wave300():
    waves = [BENCH_WAVES[k % len(BENCH_WAVES)] for k in range(20)]
    waves[-1] = [boss_slot(KNIGHT)] + waves[-1][1:]
    return bench_scene([[waves[2 * i], waves[2 * i + 1]] for i in range(10)])


def bench_pack300():
    # Stage 5's waves, each ten times over, on the same 4-unit circles.
    return bench_scene([[[GOBLIN] * 50, [ARCHER, ARCHER, GOBLIN, GOBLIN, GOBLIN] * 10],
                        [[SKELETON] * 50, [GOLEM, SKELETON, SKELETON, ARCHER, ARCHER] * 10],
                        [[ORC, ORC, SKELETON, SKELETON, SKELETON] * 10,
                         [boss_slot(KNIGHT), ORC, SKELETON, SKELETON, ARCHER] + [ORC, SKELETON, SKELETON, SKELETON, ARCHER] * 9]])


def main():
    os.makedirs(OUT, exist_ok=True)
    os.makedirs(os.path.join(OUT, "Bench"), exist_ok=True)
    for name, data in (("wave300", bench_wave300()), ("pack300", bench_pack300())):
        with open(os.path.join(OUT, "Bench", name + ".json"), "w", encoding="utf-8") as f:
            json.dump(data, f, indent=1)
            f.write("\n")
    scenes = {"stage%02d" % n: with_later_levels(n, s) for n, s in STAGES.items()}
    scenes["tower01"] = tower()
    scenes["Raid_Stage"] = raid()
    for name, data in scenes.items():
        with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(data, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
