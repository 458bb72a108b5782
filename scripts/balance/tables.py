"""The content tables and the battle's stat rules, for the balance scripts.

Rows are read from content/tables as the game delivers them (element 0 of a character or stage
table holds column notes). The stat rules are the fighter's: hit points BaseHP + GrowHP x L,
powers and defences by the level factor g(L) = 1 + 0.01 (L - 1), an enemy's powers raised to its
level, its defences by 1 + 0.002 (L - 1), and the campaign's crowd reduction of enemy levels.
"""

import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TABLES = os.path.join(ROOT, "content", "tables")

_cache = {}


def _load(name):
    if name not in _cache:
        with open(os.path.join(TABLES, name), encoding="utf-8") as f:
            _cache[name] = json.load(f)
    return _cache[name]


def _rows(name):
    # The import keeps rows from 1 on; the extra "Row" column is the content check's.
    return [r for r in _load(name)[1:] if r.get("Name")]


def heroes():
    return _rows("HeroCharaData.json")


def members():
    return _rows("NPCCharaData.json")


def monsters():
    return _rows("BossCharaData.json")


def stages(kind, number):
    """kind: "Area", "Event" or "Dungeon"."""
    return _rows(f"Stage_{kind}{number}.json")


def prices():
    return _load("Price.json")


def enemy_row(enemy_id):
    """The character row an EnemyId names: monster, member (-1..-99) or hero class (-100..)."""
    if enemy_id >= 0:
        return monsters()[enemy_id]
    if enemy_id >= -99:
        return members()[-enemy_id - 1]
    return heroes()[-enemy_id - 100]


def possible_ids(stage):
    """Every EnemyId the battle can draw for the stage's enemy slots."""
    mobs = [stage[f"Mob{s}"] for s in range(1, 5)]
    count = stage["MobCount"]
    random = stage["Random"]
    found = set()
    for slot in range(count):
        if random == 0:
            found.add(mobs[slot])
        elif random == 1 or random < 0:
            found.update(mobs)
        else:
            base = mobs[slot]
            for r in range(random):
                found.add(base + r if base >= 1 else base - r)
    return found


def g(level):
    return 1.0 + 0.01 * (level - 1)


def fought_level(level, count, campaign):
    """An enemy's level after the campaign's crowd reduction and the lone foe's bonus."""
    if level >= 10 and campaign:
        level = level - int(level / (10 - count)) * (count - 1)
    if count <= 1:
        level = level + level // 5
    return level


def fighter(row, level, enemy, sunday=False):
    """The battle stats of a fighter made from a character row at a level (already final)."""
    f_atk = g(level) * (2 if sunday else 1)
    f_sk = g(level) if sunday else min(g(level), 2.0)
    atk = row["Attack"] * f_atk
    mag = row["Magic"] * f_atk
    if enemy:
        atk = max(atk, level)
        mag = max(mag, level)
        f_def = 1 + 0.002 * (level - 1)
    else:
        f_def = g(level)
    return {
        "name": row["Name_English"], "level": level, "class": row["ClassType"], "race": row["Race"],
        "hp": row["BaseHP"] + row["GrowHP"] * level, "mp": row["maxMP"] * f_atk,
        "atk": atk, "mag": mag, "type": row["AttType"], "proj": row["Projectile"],
        "range": max(0.5, row["Range"]), "pdef": row["Pdef"] * f_def, "mdef": row["Mdef"] * f_def,
        "delay": row["Delay"], "attdly": row["AttDly"], "speed": row["Speed"],
        "combo": row["Combo"], "crit": row["CritRate"], "critx": row["CritMulti"],
        "skills": [
            {"kind": row["Skill1"], "cd": row["S1CD"], "target": row["S1Target"],
             "mana": row["S1Mana"], "param": row["S1Param"] * f_sk, "ptype": row["S1PType"],
             "param2": row["S1Param2"]},
            {"kind": row["Skill2"], "cd": row["S2CD"], "target": row["S2Target"],
             "mana": row["S2Mana"], "param": row["S2Param"] * f_sk, "ptype": row["S2PType"],
             "param2": row["S2Param2"]},
        ],
    }


# The damage factor of an attacker's class against a defender's race.
MATCHUP = {(1, 1): 1.2, (1, 3): 0.9, (1, 7): 0.8, (2, 4): 0.9, (2, 5): 1.2, (3, 3): 1.5,
           (3, 4): 1.1, (4, 3): 1.5, (4, 4): 2.0, (4, 8): 2.0}


def reduced(damage, kind, target, projectile):
    f = 1.2 if projectile else 1.0
    if kind == 0:
        return damage * 100 / (f * target["pdef"] + 100)
    if kind == 1:
        return damage * 100 / (f * target["mdef"] + 100)
    if kind == 3:
        return damage * 100 / (f * (target["pdef"] + target["mdef"]) + 100)
    return damage
