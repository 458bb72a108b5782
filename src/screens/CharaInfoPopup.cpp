#include "screens/CharaInfoPopup.h"

#include <algorithm>
#include <string>

#include "data/CharacterSet.h"
#include "engine/Input.h"
#include "engine/TextUtil.h"
#include "engine/ui/PictureSource.h"
#include "flow/GameManager.h"
#include "flow/ScreenSwitch.h"
#include "progress/PlayerData.h"
#include "screens/SkillInfoPopup.h"
#include "widgets/ZoomBox.h"

namespace game {

namespace {

// Yields 0 for an index outside the list, so a row without a stored entry reads as level 0,
// experience 0 or affection 0.
int At(const std::vector<int>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : 0;
}

std::string Line(int label, const std::string& value) {
    return GameManager::Str(label) + " : " + value;
}

std::string Join(std::initializer_list<std::string> lines) {
    std::string out;
    for (const std::string& l : lines) {
        // The break goes in front of each line after the first, so the text has no trailing one.
        if (!out.empty()) out += "\r\n";
        out += l;
    }
    return out;
}

// A float as the game shows it: at most seven significant digits, so 1.06 x 10 reads 10.6.
std::string Number(float v) {
    return engine::text::SevenDigits(v);
}

// A delay of 0 is a content fault; it shows 0 rather than dividing by it.
std::string Rate(float delay) {
    // Ten divided by the delay, with the fraction cut off: a delay of 0.75 shows 13.
    return delay > 0.0f ? std::to_string(static_cast<int>(10.0f / delay)) : std::string("0");
}

using screen_switch::SetText;

void SetBar(const engine::Ref<engine::Image>& bar, float fraction) {
    if (!bar) return;
    const engine::Vec3 scale = bar->transform().localScale();
    // Only x changes, so the bar keeps its height. The clamp matters for affection, which can be
    // negative and would otherwise flip the bar.
    bar->transform().SetLocalScale({std::clamp(fraction, 0.0f, 1.0f), scale.y, scale.z});
}

}  // namespace

const CharacterSet* CharaInfoPopup::RowOf(bool isHero, bool isMob, int row) {
    const GameManager* gm = GameManager::one.get();
    if (gm == nullptr) return nullptr;
    // isHero wins when both flags are set. LevelOf and the sprite choice in SetData test in the
    // same order, so table, level and picture stay on the same kind; keep the three in step.
    const engine::Ref<CharacterData>& table = isHero  ? gm->HeroCharaData
                                              : isMob ? gm->BossCharaData
                                                      : gm->NPCCharaData;
    return table ? table->Row(row).get() : nullptr;
}

int CharaInfoPopup::LevelOf(bool isHero, bool isMob, int row) {
    const PlayerData* player = PlayerData::one.get();
    if (player == nullptr) return 0;
    return At(isHero ? player->ClassLevel : isMob ? player->AllMobKilled : player->AllGuildLevel, row);
}

std::string CharaInfoPopup::CombatColumn1(const CharacterSet& row, int L, bool isMob) {
    // Defence grows by one percent for each level above the first, except for mobs: at level 11
    // the factor is 1.1, so an AttackDef of 20 shows 22.
    const float e = isMob ? 1.0f : 1.0f + static_cast<float>(L - 1) * 0.01f;
    // AttackType is an offset from string 177, so the strings from there must follow the order of
    // its values. Health is linear in the level: BaseHP 100 with GrowHP 12 at level 5 gives 160.
    // Attack power loses its fraction before the level is added, so 7.9 at level 5 shows 12.
    return Join({Line(257, GameManager::Str(177 + row.AttackType)),
                 Line(147, std::to_string(row.BaseHP + L * row.GrowHP)),
                 Line(149, std::to_string(L + static_cast<int>(row.AttackPower))),
                 Line(151, Rate(row.WaitDelay)), Line(153, Rate(row.AttackDelay)),
                 Line(155, Number(row.CriticalRate) + "%"), Line(157, Number(e * row.AttackDef))});
}

std::string CharaInfoPopup::CombatColumn2(const CharacterSet& row, int L, bool isMob) {
    const float e = isMob ? 1.0f : 1.0f + static_cast<float>(L - 1) * 0.01f;
    // Seven lines, like CombatColumn1, with label numbers that alternate between the two, so a
    // line added to one column shifts it against the other. Magic points gain 2 per level: maxMP
    // 30 at level 5 shows 40. The critical multiplier is stored as a factor, so 1.5 reads 150%.
    return Join({Line(258, GameManager::Str(row.Projectile == 0 ? 259 : 260)),
                 Line(148, std::to_string(row.maxMP + 2 * L)),
                 Line(150, std::to_string(L + static_cast<int>(row.MagicPower))),
                 Line(152, Number(row.MoveSpeed)), Line(154, Number(row.ComboRate) + "%"),
                 Line(156, Number(row.CriticalMultuplier * 100.0f) + "%"),
                 Line(158, Number(e * row.MagicDef))});
}

void CharaInfoPopup::SetData(bool isHero, bool isMob, bool displaySummonButton, int setNumber) {
    GameManager* gm = GameManager::one.get();
    const PlayerData* player = PlayerData::one.get();
    if (gm == nullptr || player == nullptr) return;
    Hero = isHero;
    Mob = isMob;
    SetNum = setNumber;
    gm->PlaySound(4);
    gm->MenuDepth = 1;
    const int price = gm->myPrice ? gm->myPrice->GetPrice_SummonHero(player->SumHero) : 0;
    SetText(SummonPrice, GameManager::Str(85, std::to_string(price)));
    const int L = LevelOf(isHero, isMob, setNumber);
    using screen_switch::Show;
    if (isHero) {
        Show(SummonButton, displaySummonButton);
        Show(DivorceButton, false);
        Show(ExpGuage, true);
        Show(LoveGuage, false);
        const int need = 50 * L + 50;
        const int exp = At(player->ClassExp, setNumber);
        SetBar(FocusExpBar, static_cast<float>(exp) / static_cast<float>(need));
        SetText(FocusExpText,
                GameManager::Str(142) + " : " + std::to_string(exp) + " / " + std::to_string(need));
    } else if (isMob) {
        Show(SummonButton, false);
        Show(DivorceButton, false);
        Show(ExpGuage, false);
        Show(LoveGuage, false);
    } else {
        Show(SummonButton, false);
        Show(DivorceButton, player->EngagedNPC == setNumber);
        Show(ExpGuage, false);
        Show(LoveGuage, true);
        RefreshLove();
    }
    const CharacterSet* row = RowOf(isHero, isMob, setNumber);
    if (row != nullptr) {
        const engine::Ref<SpriteSet>& sprites = isHero  ? gm->HeroSpriteData
                                                : isMob ? gm->BossSpriteData
                                                        : gm->NPCSpriteData;
        if (engine::PictureRef picture = FocusImage ? FindPicture(sprites, row->Image) : nullptr)
            FocusImage->SetPicture(std::move(picture));
        SetText(FocusName, row->Name());
        SetText(Description, row->Description());
        const std::string level = GameManager::Str(140) + " " + std::to_string(L);
        SetText(FocusClass, isMob ? level : row->Class() + " (" + level + ")");
        SetText(FocusLevel, level);
        SetText(FocusData1, CombatColumn1(*row, L, isMob));
        SetText(FocusData2, CombatColumn2(*row, L, isMob));
        SetText(FocusSkill1, row->Skill1Name());
        SetText(FocusSkill2, row->Skill2Name());
        SetText(FocusSkill1Desc, gm->getSkillDesc(L, row->Skill1, row->Skill1Target, row->Skill1PType,
                                                  row->Skill1Param, row->Skill1Param2));
        SetText(FocusSkill2Desc, gm->getSkillDesc(L, row->Skill2, row->Skill2Target, row->Skill2PType,
                                                  row->Skill2Param, row->Skill2Param2));
    }
    if (myZoom) myZoom->Activate(1);
}

void CharaInfoPopup::RefreshLove() {
    const PlayerData* player = PlayerData::one.get();
    if (player == nullptr) return;
    // Affection may be below zero, as after a divorce. The bar is then empty and the text reads 0
    // / 1000, while the stored value stays negative.
    const int a = At(player->AllGuildFaction, SetNum);
    SetBar(FocusLoveBar, static_cast<float>(a) / 1000.0f);
    SetText(FocusLoveText,
            GameManager::Str(146) + " : " + std::to_string(std::clamp(a, 0, 1000)) + " / 1000");
}

void CharaInfoPopup::Update() {
    const GameManager* gm = GameManager::one.get();
    if (gm == nullptr || !myZoom) return;
    // Lets other code close the pop-up by lowering MenuDepth. This runs on each Update while the
    // depth is 0, so Finish must tolerate repeated calls. Escape is taken only at depth 1, which
    // leaves the key alone while something deeper is open.
    if (gm->MenuDepth <= 0)
        myZoom->Finish();
    else if (gm->MenuDepth == 1 && engine::Input::GetKeyDown(engine::Key::Escape))
        ButtonOK();
}

void CharaInfoPopup::ButtonOK() {
    GameManager* gm = GameManager::one.get();
    if (gm == nullptr) return;
    gm->MenuDepth = 0;
    gm->PlaySound(11);
    if (myZoom) myZoom->Finish();
}

void CharaInfoPopup::OpenSkillInfo(int num) {
    const GameManager* gm = GameManager::one.get();
    if (gm != nullptr && gm->SkillPopup) gm->SkillPopup->SetData(Hero, Mob, SetNum, num);
}

void CharaInfoPopup::Divorce() {
    GameManager* gm = GameManager::one.get();
    const PlayerData* player = PlayerData::one.get();
    if (gm == nullptr || player == nullptr || Hero || Mob || player->EngagedNPC != SetNum) return;
    gm->PlaySound(27);
    const CharacterSet* row = RowOf(false, false, SetNum);
    const std::string name = row != nullptr ? row->Name() : std::string();
    if (!gm->myMessage) return;
    const engine::Ref<CharaInfoPopup> self(*this);
    gm->myMessage->SetMessage(GameManager::Str(102),
                              GameManager::Str(103, name) + "\r\n" + GameManager::Str(104), -1, 1, [self] {
                                  if (CharaInfoPopup* p = self.get()) p->DivorceOK();
                              });
}

void CharaInfoPopup::DivorceOK() {
    GameManager* gm = GameManager::one.get();
    PlayerData* player = PlayerData::one.get();
    if (gm == nullptr || player == nullptr || Hero || Mob || player->EngagedNPC != SetNum) return;
    player->EngagedNPC = -1;
    if (SetNum >= 0 && SetNum < static_cast<int>(player->AllGuildFaction.size()))
        player->AllGuildFaction[static_cast<std::size_t>(SetNum)] = -100;
    const CharacterSet* row = RowOf(false, false, SetNum);
    const std::string name = row != nullptr ? row->Name() : std::string();
    if (gm->myMessage)
        gm->myMessage->SetMessage(GameManager::Str(102),
                                  GameManager::Str(105, name) + "\r\n" + GameManager::Str(106, name), -1, 0,
                                  nullptr);
    if (gm->myGuildMenu) gm->myGuildMenu->ReloadGuildCharacters(false);
    player->SavePlayer();
    // The former spouse's record too, so the affection loss survives a restart.
    player->SaveNPC(SetNum);
    RefreshLove();
}

}  // namespace game
