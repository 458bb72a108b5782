#pragma once

#include <vector>

#include "battle/BattleFixture.h"
#include "battle/Projectile.h"
#include "battle/Thunder.h"

namespace battle_test {

// A party of the guild master and three members against three enemies, set up but not fighting,
// so that only the skills under test act.
class SkillTest : public BattleTest {
protected:
    void SetUpParty(int enemies = 3) {
        for (int slot = 0; slot < 4; ++slot)
            AddPlayer(slot, slot);
        AddEnemies(Stage(enemies, {0, 1, 2, 3}));
        SetUp2();
        for (game::Character* c : All()) {
            c->nowMP = c->maxMP = 100.0f;
            c->myTarget = 0;
        }
        audio.Clear();
    }

    std::vector<game::Character*> All() {
        std::vector<game::Character*> out;
        for (const auto& side : {gm->Party, gm->BossMob})
            for (const engine::Ref<game::Character>& c : side)
                if (c) out.push_back(c.get());
        return out;
    }

    // Skill num of c becomes the given kind and numbers.
    static void Give(game::Character& c, int kind, int mode, float P, float P2 = 0.0f, int ptype = 0,
                     int mana = 0, float cooldown = 10.0f, int num = 0) {
        const auto n = static_cast<std::size_t>(num);
        c.Skill[n] = kind;
        c.SkillTarget[n] = mode;
        c.SkillParam[n] = P;
        c.SkillParam2[n] = P2;
        c.SkillPType[n] = ptype;
        c.SkillMana[n] = mana;
        c.SkillCoolDown[n] = cooldown;
        c.SkillName[n] = "Skill" + std::to_string(kind);
        c.SkillCount[n] = 0.0f;
    }

    void Seconds(float s) { driver.Step(static_cast<int>(s / 0.02f + 0.5f)); }
};

}  // namespace battle_test
