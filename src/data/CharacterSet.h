/*
 * Holds one character's numbers, codes and texts as plain fields that start at zero or empty.
 * CharacterData::ReadRow fills them from the sheet and checks the limited codes against the
 * constants at the end of the class. The accessors then pick one language's text from the stored
 * three.
 */
#pragma once

#include <string>

namespace game {

// One row of a character table: a hero class, a guild member or a monster.
class CharacterSet {
public:
    int Index = 0;
    int ClassType = 0;
    int RaceType = 0;
    int Gender = 0;
    int Image = 0;
    float Scale = 0.0f;
    int BaseHP = 0;
    int GrowHP = 0;
    int maxMP = 0;
    int maxStamina = 0;
    int basicLevel = 0;
    int basicFaction = 0;
    // ReadRow accepts 0 to 3.
    int AttackType = 0;
    // May be -1; ReadRow reports anything lower.
    int Projectile = 0;
    int AttackEffect = 0;
    float AttackPower = 0.0f;
    float MagicPower = 0.0f;
    float AttackRange = 0.0f;
    float AttackDef = 0.0f;
    float MagicDef = 0.0f;
    float WaitDelay = 0.0f;
    float MoveSpeed = 0.0f;
    float AttackDelay = 0.0f;
    float ComboRate = 0.0f;
    float CriticalRate = 0.0f;
    float CriticalMultuplier = 0.0f;
    // ReadRow accepts 0 to 19, for Skill2 as well.
    int Skill1 = 0;
    float Skill1Cooldown = 0.0f;
    int Skill1Mana = 0;
    // ReadRow accepts 0 to 5, for Skill2Target as well.
    int Skill1Target = 0;
    float Skill1Param = 0.0f;
    int Skill1PType = 0;
    float Skill1Param2 = 0.0f;
    int Skill1Effect = 0;
    int Skill2 = 0;
    float Skill2Cooldown = 0.0f;
    int Skill2Mana = 0;
    int Skill2Target = 0;
    float Skill2Param = 0.0f;
    int Skill2PType = 0;
    float Skill2Param2 = 0.0f;
    int Skill2Effect = 0;
    int Join = 0;
    std::string Name_Korean;
    std::string Class_Korean;
    std::string Skill1Name_Korean;
    std::string Skill2Name_Korean;
    std::string Description_Korean;
    std::string Name_Japanese;
    std::string Class_Japanese;
    std::string Skill1Name_Japanese;
    std::string Skill2Name_Japanese;
    std::string Description_Japanese;
    std::string Name_English;
    std::string Class_English;
    std::string Skill1Name_English;
    std::string Skill2Name_English;
    std::string Description_English;

    // The texts in the player's language.
    const std::string& Name() const;
    // These return references into this row, so the row must outlive their use.
    const std::string& Class() const;
    const std::string& Skill1Name() const;
    const std::string& Skill2Name() const;
    const std::string& Description() const;

    // The ranges of the codes the battle indexes by.
    static constexpr int kAttackTypeCount = 4;
    // The highest valid value, not a count: compare with <=, but use < with the two counts.
    static constexpr int kLastSkillKind = 19;
    static constexpr int kSkillTargetModeCount = 6;
};

}  // namespace game
