/*
 * Copies one sheet row into a CharacterSet and starts the table's own import. ReadRow goes through
 * the cells in one pass, storing each under its field, and then checks the finished values of the
 * codes that have limits. It reports a bad code through the reader it was given, so whoever
 * supplied that reader learns the outcome there.
 */
#include "data/CharacterData.h"

namespace game {

void CharacterData::Start() {
    // The constructor sets autoUpdate, so a table connects at start unless the flag is cleared
    // before then.
    if (autoUpdate) DoConnect();
}

void CharacterData::ReadRow(SheetRowReader& r, int k, CharacterSet& row) const {
    row.Index = k;
    // The quoted names are the sheet's headings and often differ from the fields: "Size" fills
    // Scale and "Pdef" fills AttackDef. Renaming a field must leave its heading alone.
    row.basicLevel = r.Int("Level");
    row.basicFaction = r.Int("Faction");
    row.ClassType = r.Int("ClassType");
    row.RaceType = r.Int("Race");
    row.Gender = r.Int("Gender");
    row.Image = r.Int("Image");
    row.Scale = r.Float("Size");
    row.BaseHP = r.Int("BaseHP");
    row.GrowHP = r.Int("GrowHP");
    row.maxMP = r.Int("maxMP");
    row.maxStamina = r.Int("Stamina");
    row.AttackType = r.Int("AttType");
    row.Projectile = r.Int("Projectile");
    row.AttackEffect = r.Int("AttEffect");
    row.AttackPower = r.Float("Attack");
    row.MagicPower = r.Float("Magic");
    row.AttackRange = r.Float("Range");
    row.AttackDef = r.Float("Pdef");
    row.MagicDef = r.Float("Mdef");
    row.WaitDelay = r.Float("Delay");
    row.MoveSpeed = r.Float("Speed");
    row.AttackDelay = r.Float("AttDly");
    row.ComboRate = r.Float("Combo");
    row.CriticalRate = r.Float("CritRate");
    row.CriticalMultuplier = r.Float("CritMulti");
    // Both skills use the same set of headings, prefixed S1 and S2, so a cell added for one
    // normally needs its twin.
    row.Skill1 = r.Int("Skill1");
    row.Skill1Cooldown = r.Float("S1CD");
    row.Skill1Target = r.Int("S1Target");
    row.Skill1Mana = r.Int("S1Mana");
    row.Skill1Param = r.Float("S1Param");
    row.Skill1PType = r.Int("S1PType");
    row.Skill1Param2 = r.Float("S1Param2");
    row.Skill1Effect = r.Int("S1Effect");
    row.Skill2 = r.Int("Skill2");
    row.Skill2Cooldown = r.Float("S2CD");
    row.Skill2Target = r.Int("S2Target");
    row.Skill2Mana = r.Int("S2Mana");
    row.Skill2Param = r.Float("S2Param");
    row.Skill2PType = r.Int("S2PType");
    row.Skill2Param2 = r.Float("S2Param2");
    row.Skill2Effect = r.Int("S2Effect");
    // A heading without a language suffix holds the Korean text.
    row.Name_Korean = r.Text("Name");
    row.Name_Japanese = r.Text("Name_Japanese");
    row.Name_English = r.Text("Name_English");
    row.Class_Korean = r.Text("Class");
    row.Class_Japanese = r.Text("Class_Japanese");
    row.Class_English = r.Text("Class_English");
    row.Skill1Name_Korean = r.Text("S1Name");
    row.Skill1Name_Japanese = r.Text("S1Name_Japanese");
    row.Skill1Name_English = r.Text("S1Name_English");
    row.Skill2Name_Korean = r.Text("S2Name");
    row.Skill2Name_Japanese = r.Text("S2Name_Japanese");
    row.Skill2Name_English = r.Text("S2Name_English");
    row.Description_Korean = r.Text("Description");
    row.Description_Japanese = r.Text("Description_Japanese");
    row.Description_English = r.Text("Description_English");
    row.Join = r.Int("Join");

    // The codes the battle looks up by.
    r.Check(row.AttackType >= 0 && row.AttackType < CharacterSet::kAttackTypeCount, "AttType",
            "damage kind out of range 0 to 3");
    // The last skill kind is itself valid, hence <=: 19 passes and 20 fails. The limits for
    // AttType and the targets are counts, so there 4 and 6 already fail.
    r.Check(row.Skill1 >= 0 && row.Skill1 <= CharacterSet::kLastSkillKind, "Skill1",
            "skill kind out of range 0 to 19");
    r.Check(row.Skill2 >= 0 && row.Skill2 <= CharacterSet::kLastSkillKind, "Skill2",
            "skill kind out of range 0 to 19");
    r.Check(row.Skill1Target >= 0 && row.Skill1Target < CharacterSet::kSkillTargetModeCount, "S1Target",
            "target mode out of range 0 to 5");
    r.Check(row.Skill2Target >= 0 && row.Skill2Target < CharacterSet::kSkillTargetModeCount, "S2Target",
            "target mode out of range 0 to 5");
    r.Check(row.Image >= 0, "Image", "negative picture number");
    // Unlike a picture number, which starts at 0, a projectile may also be -1.
    r.Check(row.Projectile >= -1, "Projectile", "projectile below -1");
}

}  // namespace game
