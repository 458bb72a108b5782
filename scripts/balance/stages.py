#!/usr/bin/env python3
"""Writes the stage tables content/tables/Stage_*.json from the design below.

The tables are the delivered content; this file is where their design lives. Edit the lists
here, run `scripts/balance/stages.py`, then `scripts/balance/balance` to see what the change did
to the balance, and commit both. Row 0 of every table holds column notes and is never read.
"""

import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TABLES = os.path.join(ROOT, "content", "tables")

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tables  # noqa: E402

COLUMNS = ["Row", "Name", "Name_Japanese", "Name_English", "Level", "Random", "Background", "Music",
           "MobCount", "isBoss", "Flag", "Gold", "Drop1", "Drop2", "Mob1", "Mob1Lv", "Mob2", "Mob2Lv",
           "Mob3", "Mob3Lv", "Mob4", "Mob4Lv"]

NOTES = {"Row": "row number k (checked against the position; not read by the game)",
         "Name": "(row 0 is never read: column notes)", "Name_Japanese": "", "Name_English": "",
         "Level": "stage level (members' level rolls; enemies with a level figure of 0)",
         "Random": "0: each slot its own Mob; 1: each enemy draws Mob1 (2 in 5) or Mob2-4; "
                   "n >= 2: slot id shifted by 0..n-1 (up for ids >= 1, down for ids <= 0)",
         "Background": "background picture number", "Music": "music track number",
         "MobCount": "enemies, 1 to 4", "isBoss": "above 0: boss stage", "Flag": "not read",
         "Gold": "gold figure of the rewards (also sets the experience)", "Drop1": "not read",
         "Drop2": "not read",
         "Mob1": "EnemyId: 0 or more monster row, -1 to -99 member row -id-1, -100 or less hero "
                 "class -id-100 (campaign Mob1 always a monster: the mission list names it)",
         "Mob1Lv": "level figure before the row's own level (0: the stage level)", "Mob2": "",
         "Mob2Lv": "", "Mob3": "", "Mob3Lv": "", "Mob4": "", "Mob4Lv": ""}

# --------------------------------------------------------------------------------------------
# Campaign areas. Each area is a run of places; a place gives a name, its monster pool and its
# stage count. Boss stages stand on their own. Levels and gold follow the area's curve.

# (Korean, Japanese, English)
AREA0 = [
    (("마을 외곽", "町はずれ", "Town Outskirts"), [40, 1, 0], 6),
    (("방앗간 길", "水車小屋の道", "Mill Road"), [1, 40, 2, 0], 6),
    (("밀밭", "麦畑", "Wheat Fields"), [2, 41, 40, 1], 6),
    (("늑대 고개", "狼峠", "Wolf Pass"), [0, 7, 41, 6], 6),
    (("오래된 돌다리", "古い石橋", "Old Stone Bridge"), [42, 40, 3, 41], 5),
    ("BOSS", ("회색곰의 동굴", "灰色熊の洞窟", "Grizzly's Cave"), [5], [7, 0]),
    (("개암나무 숲길", "ハシバミの森道", "Hazel Wood Path"), [3, 6, 42, 2], 6),
    (("버려진 초소", "見捨てられた見張り所", "Abandoned Outpost"), [43, 42, 41, 40], 6),
    (("갈대밭", "葦原", "Reed Beds"), [4, 9, 3, 1], 6),
    (("붉은 바위 협곡", "赤岩の峡谷", "Red Rock Gorge"), [8, 7, 43, 4], 6),
    (("고블린 요새", "ゴブリンの砦", "Goblin Stronghold"), [43, 42, 41, 7], 6),
    ("BOSS", ("고블린 족장의 왕좌", "ゴブリン族長の玉座", "Goblin Chieftain's Throne"), [44], [43, 42]),
]

AREA1 = [
    (("언덕 기슭", "丘のふもと", "Foot of the Hills"), [45, 16, 46], 6),
    (("양치기 오솔길", "羊飼いの小道", "Shepherd's Trail"), [16, 45, 47, 17], 6),
    (("진흙 웅덩이", "泥だまり", "Mud Pools"), [17, 19, 16, 9], 6),
    ("BOSS", ("로크의 둥지", "ロック鳥の巣", "Roc's Nest"), [14], [10, 10]),
    (("오크 채석장", "オークの石切り場", "Orc Quarry"), [48, 46, 49, 45], 6),
    (("거미줄 골짜기", "蜘蛛の巣の窪地", "Webbed Hollow"), [10, 18, 47, 50], 5),
    (("선돌 언덕", "立石の丘", "Standing Stones"), [18, 51, 19, 52], 5),
    (("오크 군단 야영지", "オークの戦陣", "Orc War Camp"), [53, 52, 54, 50], 6),
    ("BOSS", ("오크 대군주의 전당", "オーク大君主の広間", "Hall of the Orc Sovereign"), [55], [54, 53]),
]

AREA2 = [
    (("잿빛 늪", "灰色の沼", "Ashen Marsh"), [21, 20, 23], 7),
    (("까마귀 수렁", "カラスの泥沼", "Crow Mire"), [22, 21, 23, 20], 6),
    (("무너진 수도원", "崩れた修道院", "Ruined Abbey"), [24, 21, 22, 23], 6),
    (("안개 묘지", "霧の墓地", "Misty Graveyard"), [25, 24, 20, 26], 6),
    (("가라앉은 마을", "沈んだ村", "Sunken Village"), [12, 13, 11, 25], 6),
    ("BOSS", ("해골룡의 무덤", "骸骨竜の墓", "Skeletal Dragon's Grave"), [30], [26, 25]),
    (("해골 늪", "骸骨の沼", "Bone Bog"), [26, 21, 25, 22], 6),
    (("망자의 길", "亡者の道", "Road of the Dead"), [27, 25, 23, 26], 6),
    (("검은 탑", "黒の塔", "Black Tower"), [28, 24, 27, 26], 6),
    (("저주받은 성채", "呪われた城塞", "Cursed Citadel"), [29, 25, 28, 26], 6),
    (("영혼의 골짜기", "魂の谷", "Vale of Souls"), [24, 29, 27, 13], 6),
    (("리치의 지하묘지", "リッチの地下墓所", "Lich's Catacombs"), [28, 29, 27, 24], 8),
    ("BOSS", ("고대 리치의 옥좌", "古のリッチの玉座", "Throne of the Ancient Lich"), [31], [29, 28]),
]

AREA3 = [
    (("불탄 국경", "焼けた国境", "Burnt Frontier"), [32, 36, 33], 5),
    (("유황 황무지", "硫黄の荒野", "Sulfur Wastes"), [33, 35, 36, 34], 5),
    ("BOSS", ("화염룡의 둥지", "火竜の巣", "Fire Dragon's Lair"), [15], [36, 36]),
    (("용암의 강", "溶岩の川", "River of Lava"), [34, 37, 35, 36], 5),
    ("BOSS", ("인페르노 드레이크의 둥지", "インフェルノドレイクの巣", "Inferno Drake's Roost"), [38], [37, 34]),
    (("마신성 성문", "魔神城の門", "Archdemon's Gate"), [37, 35, 34, 33], 4),
    ("BOSS", ("마신의 옥좌", "魔神の玉座", "Throne of the Archdemon"), [39], [37, 36, 35]),
]

# Per area: places, background, music, first and last stage level, first and last gold.
AREAS = [
    (AREA0, 0, 1, 1, 34, 30, 260),
    (AREA1, 1, 1, 17, 48, 260, 620),
    (AREA2, 2, 1, 44, 88, 620, 1500),
    (AREA3, 3, 1, 76, 100, 1500, 2600),
]

# The number of enemies by the stage's place within its place run: the first stages of a place
# are small fights, its last a crowd.
COUNT_PATTERN = {
    0: [[1], [1, 1, 2, 1, 2, 2], [2, 1, 2, 3, 2, 3], [2, 3, 2, 3, 3, 4]],
}


def load_tuning():
    """Per-stage strength factors that `balance --tune` found (stage code "AREA-INDEX")."""
    try:
        with open(TUNING_FILE, encoding="utf-8") as f:
            return json.load(f)
    except FileNotFoundError:
        return {}


TUNING_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tuning.json")
TUNING = load_tuning()


def mob_counts(area, place_index, stages, global_position):
    """Enemies per stage of a place: the first place of the campaign starts with single foes."""
    if area == 0 and place_index == 0:
        return [1, 1, 1, 2, 1, 2][:stages]
    if area == 0 and place_index <= 2:
        base = [1, 2, 2, 3, 2, 3]
    elif area == 0:
        base = [2, 2, 3, 3, 3, 4]
    else:
        base = [2, 3, 3, 4, 3, 4, 4, 4]
    return base[:stages]


def level_figure(target, count, basic):
    """The Mob level figure whose fought level (after the row's own level and the campaign's
    crowd reduction) comes closest to target; the smallest such figure."""
    best, best_gap = 1, None
    for figure in range(1, 600):
        fought = tables.fought_level(figure + basic, count, campaign=True)
        gap = abs(fought - target)
        if best_gap is None or gap < best_gap:
            best, best_gap = figure, gap
    return best


# How strong each enemy of a crowd is against a lone foe of the stage's level: the party's damage
# is shared among them, so each holds less.
CROWD_SHARE = {1: 1.3, 2: 1.4, 3: 1.45, 4: 1.5}
BOSS_SHARE = {1: 1.3, 3: 1.4, 4: 1.4}


def campaign_rows(area_number):
    places, background, music, lv0, lv1, gold0, gold1 = AREAS[area_number]
    total = sum(1 if p[0] == "BOSS" else p[2] for p in places)
    rows = []
    k = 0
    monsters = tables.monsters()
    for place_index, place in enumerate(places):
        if place[0] == "BOSS":
            _, names, bosses, guards = place
            entries = [(names, bosses + guards, len(bosses + guards), True)]
        else:
            names, pool, stages = place
            counts = mob_counts(area_number, place_index, stages, k)
            entries = []
            for n in range(stages):
                count = counts[n]
                start = (n * 1) % len(pool)
                ids = [pool[(start + j) % len(pool)] for j in range(4)]
                label = tuple(f"{names[i]} {n + 1}" for i in range(3))
                entries.append((label, ids, count, False))
        for names, ids, count, boss in entries:
            t = k / max(1, total - 1)
            level = round(lv0 + (lv1 - lv0) * t)
            gold = int(round((gold0 + (gold1 - gold0) * t) / 5.0)) * 5
            if boss:
                gold = int(gold * 1.5 // 5) * 5
            share = (BOSS_SHARE if boss else CROWD_SHARE).get(count, 1.0)
            # The first stages of the campaign stay gentle: a new party learns the last hit there.
            if area_number == 0 and k < 12:
                share = 1.0 + (share - 1.0) * k / 12
            share *= TUNING.get(f"{area_number}-{k}", 1.0)
            row = {"Row": k, "Name": names[0], "Name_Japanese": names[1], "Name_English": names[2],
                   "Level": level, "Random": 0, "Background": background, "Music": music,
                   "MobCount": count, "isBoss": 1 if boss else 0, "Flag": 0, "Gold": gold,
                   "Drop1": 0, "Drop2": 0}
            # Every fourth ordinary stage of a crowd draws its enemies from the place's pool.
            random_draw = (not boss) and count >= 2 and k % 4 == 3 and len(set(ids)) > 1
            row["Random"] = 1 if random_draw else 0
            for slot in range(4):
                mob = ids[slot % len(ids)] if slot < len(ids) or random_draw else ids[0]
                if slot >= count and not random_draw:
                    mob, figure = 0, 0
                else:
                    basic = monsters[mob]["Level"]
                    target = level * share
                    figure = level_figure(target, count, basic)
                row[f"Mob{slot + 1}"] = mob
                row[f"Mob{slot + 1}Lv"] = figure
            rows.append(row)
            k += 1
    return rows


# --------------------------------------------------------------------------------------------
# Special missions, by SpecialMissionType. Row 0's name is the mission's banner.

def special(names, level, gold, background, entries, random=0, strength=1.0):
    """entries: (names or None, [ids], count, [levels]) per stage row; strength scales the
    monster level figures (the estimator found the missions easy at their listed levels)."""
    rows = []
    for k, (label, ids, count, levels) in enumerate(entries):
        label = names if k == 0 else label
        row = {"Row": k, "Name": label[0], "Name_Japanese": label[1], "Name_English": label[2],
               "Level": level, "Random": random if isinstance(random, int) else random[k],
               "Background": background, "Music": 1, "MobCount": count, "isBoss": 0, "Flag": 0,
               "Gold": gold, "Drop1": 0, "Drop2": 0}
        for slot in range(4):
            row[f"Mob{slot + 1}"] = ids[slot] if slot < len(ids) else 0
            # Member and class forms are whole characters with their skills: they keep their
            # listed levels.
            scale = strength if slot < len(ids) and ids[slot] >= 0 else 1.0
            row[f"Mob{slot + 1}Lv"] = round(levels[slot] * scale) if slot < len(levels) else 0
        rows.append(row)
    return rows


def sub(names, place):
    return tuple(f"{names[i]} · {place[i]}" for i in range(3))


def special_tables():
    t = {}
    road = ("길목 순찰", "街道パトロール", "Road Patrol")
    t[0] = special(road, 12, 180, 0, [
        (None, [40, 41, 42, 1], 3, [12, 12, 12, 12]),
        (sub(road, ("동쪽 길", "東の街道", "East Road")), [0, 7, 6, 2], 3, [12, 12, 12, 12]),
        (sub(road, ("남쪽 길", "南の街道", "South Road")), [45, 46, 40, 41], 3, [12, 12, 12, 12]),
        (sub(road, ("국경 검문소", "国境の関所", "Border Checkpoint")), [43, 42, 47, 41], 4,
         [11, 11, 11, 11]),
        (sub(road, ("상인의 길", "商人の道", "Merchants' Way")), [2, 3, 4, 9], 3, [12, 12, 12, 12]),
    ], random=[1, 1, 1, 1, 1], strength=1.5)
    ruins = ("유적 순찰", "遺跡パトロール", "Ruins Patrol")
    t[1] = special(ruins, 30, 420, 1, [
        (None, [21, 22, 20, 23], 3, [30, 30, 30, 30]),
        (sub(ruins, ("무너진 신전", "崩れた神殿", "Fallen Temple")), [24, 21, 26, 25], 3,
         [30, 30, 30, 30]),
        (sub(ruins, ("지하 수로", "地下水路", "Sunken Aqueduct")), [17, 18, 19, 16], 3,
         [30, 30, 30, 30]),
        (sub(ruins, ("봉인된 회랑", "封印の回廊", "Sealed Gallery")), [27, 25, 22, 24], 4,
         [28, 28, 28, 28]),
    ], random=[1, 1, 1, 1], strength=1.4)
    # Monday: the destinies themselves: hero-class forms (EnemyId -100 - class).
    destiny = ("운명의 시련", "運命の試練", "Trial of Destiny")
    t[2] = special(destiny, 15, 0, 5, [
        (None, [-101, -102], 2, [15, 15]),
        (sub(destiny, ("검과 활", "剣と弓", "Sword and Bow")), [-101, -103], 2, [15, 15]),
        (sub(destiny, ("마법과 기도", "魔法と祈り", "Spell and Prayer")), [-102, -104], 2, [15, 15]),
        (sub(destiny, ("네 갈래 길", "四つの道", "Four Paths")), [-101, -102, -103, -104], 4,
         [13, 13, 13, 13]),
    ], strength=1.4)
    # Tuesday: sparring with guild members (EnemyId -1 - member row).
    bond = ("우정의 날", "絆の日", "Bonding Day")
    t[3] = special(bond, 12, 0, 5, [
        (None, [-5, -6], 2, [12, 12]),
        (sub(bond, ("대련", "手合わせ", "Sparring Match")), [-7, -8, -9], 3, [11, 11, 11]),
        (sub(bond, ("합동 훈련", "合同訓練", "Joint Drill")), [-11, -13, -10], 3, [11, 11, 11]),
        (sub(bond, ("친선 시합", "親善試合", "Friendly Bout")), [-14, -16], 2, [12, 12]),
    ], strength=1.4)
    # Wednesday: big single foes, where a smite that recharges three times as fast counts.
    smite = ("천벌의 시련", "天罰の試練", "Trial of Smite")
    t[4] = special(smite, 20, 0, 5, [
        (None, [5], 1, [20]),
        (sub(smite, ("로크", "ロック鳥", "The Roc")), [14], 1, [20]),
        (sub(smite, ("고블린 족장", "ゴブリン族長", "The Goblin Chieftain")), [44], 1, [20]),
        (sub(smite, ("해골룡", "骸骨竜", "The Skeletal Dragon")), [30], 1, [18]),
    ])
    bless = ("가호 사냥", "加護探し", "Blessing Hunt")
    t[5] = special(bless, 16, 0, 5, [
        (None, [16, 17, 19], 3, [16, 16, 16]),
        (sub(bless, ("빛나는 연못", "光る泉", "Shining Pool")), [18, 16, 17], 3, [16, 16, 16]),
        (sub(bless, ("요정의 숲", "妖精の森", "Fairy Wood")), [10, 6, 3], 3, [16, 16, 16]),
    ], strength=1.4)
    train = ("수련장", "修練場", "Training Grounds")
    t[6] = special(train, 25, 120, 5, [
        (None, [48, 45, 46], 3, [25, 25, 25]),
        (sub(train, ("허수아비 마당", "かかしの広場", "Scarecrow Yard")), [45, 45, 49], 3,
         [25, 25, 25]),
        (sub(train, ("교관의 시험", "教官の試験", "Drill Sergeant's Test")), [-17, -15, -3], 3,
         [24, 24, 24]),
        (sub(train, ("투기장", "闘技場", "Arena")), [53, 48, 50], 3, [25, 25, 25]),
    ], strength=1.4)
    expedition = ("대원정", "大遠征", "Grand Expedition")
    t[7] = special(expedition, 36, 500, 5, [
        (None, [48, 25, 12, 36], 4, [36, 36, 36, 36]),
        (sub(expedition, ("북쪽 설원", "北の雪原", "Northern Snowfields")), [12, 13, 11, 29], 4,
         [36, 36, 36, 36]),
        (sub(expedition, ("남쪽 사막", "南の砂漠", "Southern Desert")), [4, 8, 53, 34], 4,
         [36, 36, 36, 36]),
        (sub(expedition, ("동쪽 늪지", "東の湿地", "Eastern Fens")), [9, 17, 18, 27], 4,
         [36, 36, 36, 36]),
    ], random=[1, 1, 1, 1], strength=1.15)
    # Sunday enemies strike twice as hard and stand five times as large: small foes only.
    treasure = ("보물 사냥", "宝探し", "Treasure Hunt")
    t[8] = special(treasure, 8, 60, 5, [
        (None, [40, 40], 2, [6, 6]),
        (sub(treasure, ("황금 쥐", "黄金のネズミ", "Golden Rats")), [1, 1, 1], 3, [5, 5, 5]),
        (sub(treasure, ("보석 슬라임", "宝石スライム", "Jewel Slime")), [16], 1, [8]),
        (sub(treasure, ("도굴꾼 고블린", "墓荒らしゴブリン", "Grave-robbing Goblins")), [40, 42], 2,
         [6, 6]),
    ])
    return t


def dungeon_rows():
    floor = ("던전 [0]층", "ダンジョン [0]階", "Dungeon Floor [0]")
    d = ("던전", "ダンジョン", "Dungeon")
    # Random 3: each id moves by 0 to 2 (up for monster rows, down for member and hero forms),
    # so every id + 2 stays inside its table and its family.
    return special(floor, 1, 0, 6, [
        (None, [40, 41, 1], 3, [1, 1, 1]),
        (sub(d, ("야수 소굴", "獣の巣穴", "Beast Den")), [1, 6, 2], 3, [1, 1, 1]),
        (sub(d, ("슬라임 웅덩이", "スライムの溜まり", "Slime Pit")), [16, 17, 16], 3, [1, 1, 1]),
        (sub(d, ("오크 초소", "オークの見張り所", "Orc Post")), [45, 47, 49], 3, [1, 1, 1]),
        (sub(d, ("납골당", "納骨堂", "Ossuary")), [20, 21, 23, 22], 4, [1, 1, 1, 1]),
        (sub(d, ("마족의 틈", "魔族の裂け目", "Demon Rift")), [32, 33, 35], 3, [1, 1, 1]),
        (sub(d, ("경쟁 길드", "ライバルギルド", "Rival Guild")), [-5, -9, -13], 3, [1, 1, 1]),
        (sub(d, ("거울의 방", "鏡の間", "Hall of Mirrors")), [-101, -102], 2, [1, 1]),
        (sub(d, ("고블린 보물고", "ゴブリンの宝物庫", "Goblin Hoard")), [42, 41, 40, 40], 4,
         [1, 1, 1, 1]),
        (sub(d, ("수호자의 방", "守護者の間", "Guardian's Chamber")), [5], 1, [2]),
    ], random=3)


def write(name, rows):
    notes = {c: NOTES.get(c, "") for c in COLUMNS}
    lines = [json.dumps(notes, ensure_ascii=False)]
    for row in rows:
        lines.append(json.dumps({c: row[c] for c in COLUMNS}, ensure_ascii=False))
    with open(os.path.join(TABLES, name), "w", encoding="utf-8") as out:
        out.write("[\n  " + ",\n  ".join(lines) + "\n]\n")


def main():
    TUNING.clear()
    TUNING.update(load_tuning())
    tables._cache.clear()
    for a in range(4):
        write(f"Stage_Area{a}.json", campaign_rows(a))
    for typ, rows in special_tables().items():
        write(f"Stage_Event{typ}.json", rows)
    write("Stage_Dungeon0.json", dungeon_rows())


if __name__ == "__main__":
    main()
