/*
 * Deals cards from a pool into a hand by weighted random picks, plays them against gold, and
 * offers techs that change the deck or the side. Init queues the first draw, and from then on each
 * wave end leads either to DrawCard or to DrawTech, while ChooseTech applies one offered tech and
 * queues a further draw. UseCard finds the hand card, hands it to the method for its card type,
 * and Consume takes it out of the hand unless that method refused. The useCnt of the pool entries
 * ties these together: Pick raises it, DeleteCard and ChooseTech give it back, and the Valid lists
 * read it.
 */
#include "battle/skills/DungenCard.h"

#include <algorithm>
#include <string>

#include "base/Format.h"
#include "base/Wrap32.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/setup/UnitSkills.h"
#include "battle/sim/units/GodTower.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Tower.h"
#include "config/Config.h"

namespace {

// A draw of cards comes this long after the start and after a tech choice.
const Fix64 kDrawDelay = Fix64(2);

// A useCount below 1 means no limit. With a useCount of 2 the entry is open at useCnt 0 and 1 and
// closed from 2 on.
bool Limited(int32_t useCount, int32_t useCnt) { return useCount >= 1 && useCnt >= useCount; }
// The waveLimit is the first wave at which the entry is open: 3 keeps it out while curWave is 0 to
// 2, and 0 or less sets no bound.
bool Early(int32_t waveLimit, int32_t curWave) { return waveLimit >= 1 && curWave < waveLimit; }

}  // namespace

DungenCard::DungenCard(Battle& battle) : m_battle(battle) {
    if (const table::DungeonsDefine* row = battle.Config().GetDungeons())
        m_row = *row;
    else
        BattleLog::LogError("the card dungeon has no dungeon row: an empty deck");
    // AddPoolCard skips ids it already has, so an id listed twice in the row still gives one entry
    // with one use count.
    for (int32_t id : m_row.Cards) AddPoolCard(id);
    // The handler captures this, so the deck has to stay at its address while subscribed; its copy
    // operations are deleted.
    m_waveEnd = battle.BattleEvent->WaveEnd.Subscribe([this](int32_t wave) { OnWaveEnd(wave); });
}

void DungenCard::Init() {
    ScheduleDraw();
    // The draw above is only queued, with a delay of 2, so the tech pool and the start values are
    // in place before cards are dealt.
    InitPoolTechCard();
    m_battle.BattleProperty->InitGold = m_row.InitGold;
    m_battle.BattleProperty->InitMovePoint = m_row.InitMovePoint;
}

// Each call queues a draw of its own: one from Init and one from every tech choice can be pending
// beside the draws of the wave ends.
void DungenCard::ScheduleDraw() {
    m_battle.BattleTimer->TimeOut(kDrawDelay, [this] { DrawCard(); });
}

bool DungenCard::IsExistCard(int32_t cardId) const {
    return std::any_of(m_pool.begin(), m_pool.end(), [cardId](const auto& p) { return p->cardDef->id == cardId; });
}

void DungenCard::AddPoolCard(int32_t cardId) {
    // An entry already there keeps its useCnt, so a tech that adds a card the pool holds neither
    // refreshes its uses nor doubles its weight.
    if (IsExistCard(cardId)) return;
    const table::DungeonsCardDefine* row = m_battle.Config().GetDungeonsCardByid(cardId);
    if (!row) {
        BattleLog::LogError(base::Format("dungeon card {0} has no row: not added to the pool", cardId));
        return;
    }
    auto entry = std::make_unique<PoolCard>();
    // The entry points at the config's row and copies nothing, so the card table has to stay in
    // place while the deck lives.
    entry->cardDef = row;
    m_pool.push_back(std::move(entry));
}

void DungenCard::InitPoolTechCard() {
    const BattleInfo& info = *m_battle.BattleInfo;
    const table::Config& config = m_battle.Config();
    // Clearing destroys the entries, and offered techs reach theirs through Pool, so this rebuild
    // belongs before the first DrawTech. It also starts all use counts afresh.
    m_techPool.clear();
    for (const table::DungeonsTechDefine& row : config.DungeonsTech) {
        // A NeedHeroType of -1 fits every hero; any other value has to equal the set-up hero's ID.
        if (row.NeedHeroType != -1 && row.NeedHeroType != info.hero.ID) continue;
        if (row.Type == table::DungeonTechType::AddPoolCard || row.Type == table::DungeonTechType::AddHandCard) {
            // A card without a row passes: there is nothing to test it by.
            if (const table::DungeonsCardDefine* card = config.GetDungeonsCardByid(row.Args1)) {
                // Args1 of the tech row is a card id, while Args1 of that card is a tower type for
                // a Tower card and a god tower id for a GodTower card.
                const int32_t arg = card->Args1;
                if (card->CardType == table::CardType::Tower &&
                    std::none_of(info.towerList.begin(), info.towerList.end(),
                                 [arg](const BattleInfo::Tower& t) { return t.Type == arg; }))
                    continue;
                if (card->CardType == table::CardType::GodTower && !info.GetGodTower(arg)) continue;
            }
        }
        // For this tech type Args1 is a rune id, and the tech is kept only when the set-up's
        // RuneList holds that rune.
        if (row.Type == table::DungeonTechType::AddRune &&
            std::none_of(info.RuneList.begin(), info.RuneList.end(),
                         [&row](const BattleInfo::Rune& r) { return r.Id == row.Args1; }))
            continue;
        auto entry = std::make_unique<PoolTechCard>();
        // Takes the address of the table's own row, which is why the loop variable has to be a
        // reference: the address of a copy would dangle after the iteration.
        entry->cardDef = &row;
        m_techPool.push_back(std::move(entry));
    }
}

// ---- draws ---------------------------------------------------------------------------------------

template <class Entry>
Entry* DungenCard::Pick(const std::vector<Entry*>& valid) {
    // The sum and the walk wrap in 32 bits on extreme weights, as every peer computes them.
    int32_t total = 0;
    for (const Entry* e : valid) total = base::WrapAdd(total, e->cardDef->Weight);
    if (valid.empty() || total <= 0) {
        // The generator needs a positive bound: nothing is picked and no number drawn.
        BattleLog::LogError(
            base::Format("dungeon pick skipped: {0} candidates of total weight {1}", valid.size(), total));
        return nullptr;
    }
    // Each entry owns a stretch of the range as long as its weight. With weights 5, 3 and 2 the
    // total is 10, and a draw of 6 goes to 1 and then to -2, which picks the second entry. A draw
    // of 5 goes to 0, which is not below 0, and also ends at the second.
    int32_t r = m_battle.Random->Next(total);
    for (Entry* e : valid) {
        r = base::WrapSub(r, e->cardDef->Weight);
        if (r < 0) {
            // The use is taken at the pick, not at the play, so the next Valid list built in the
            // same deal already sees it.
            ++e->useCnt;
            return e;
        }
    }
    // The full walk ends at the draw minus the total, which is negative for a draw below the
    // total, so such a draw returns inside the loop.
    return nullptr;
}

std::vector<PoolCard*> DungenCard::ValidCards() const {
    const int32_t wave = m_battle.SpawnManager->CurWave();
    std::vector<PoolCard*> valid;
    // Pool order is kept because Pick walks the list in order: the same random number on a
    // reordered list could pick another card.
    for (const auto& p : m_pool)
        if (!Limited(p->cardDef->UseCount, p->useCnt) && !Early(p->cardDef->WaveLimit, wave)) valid.push_back(p.get());
    return valid;
}

std::vector<PoolTechCard*> DungenCard::ValidTechs() const {
    const int32_t wave = m_battle.SpawnManager->CurWave();
    const auto godTowers = static_cast<int64_t>(m_battle.BuildManager->godTowers().size());
    std::vector<PoolTechCard*> valid;
    for (const auto& p : m_techPool) {
        const table::DungeonsTechDefine& row = *p->cardDef;
        if (Limited(row.UseCount, p->useCnt) || Early(row.WaveLimit, wave)) continue;
        // A value of -1 switches off each of the three conditions from here on. This one reads the
        // level raised by cards, not the set-up's hero level.
        if (row.NeedHeroLv != -1 && m_heroLevel < row.NeedHeroLv) continue;
        // The bound is exclusive: a NeedLessGodTower of 2 offers the tech while 0 or 1 god towers
        // stand.
        if (row.NeedLessGodTower != -1 && godTowers >= row.NeedLessGodTower) continue;
        // The dictionary is keyed by the id of the card row, not by the id of a card in hand, so
        // any played copy of that row opens the tech.
        if (row.NeedUsedCard != -1 && !m_usedCards.contains(row.NeedUsedCard)) continue;
        valid.push_back(p.get());
    }
    return valid;
}

// The id is raised before it is used, and cards from draws and from techs share the one counter. A
// null pool marks a card that took no use from the pool, so deleting it gives none back.
HandCard* DungenCard::NewHandCard(const table::DungeonsCardDefine& row, PoolCard* pool) {
    m_cardId = base::WrapAdd(m_cardId, 1);
    m_madeCards.push_back(std::make_unique<HandCard>(*this, m_cardId, row, pool));
    return m_madeCards.back().get();
}

void DungenCard::DrawCard() {
    // Deals no more than the hand has room for: with MaxCardNum 8, 7 cards in hand and PickCardNum
    // 3 it is 1. A full hand gives 0 or less, the loop does not run, and the event still goes out
    // with an empty list.
    const int32_t n = std::min(base::WrapSub(m_row.MaxCardNum, static_cast<int32_t>(m_hand.size())), m_row.PickCardNum);
    std::vector<PoolCard*> picked;
    // The valid list is built anew for each pick, so a card with a UseCount of 1 cannot come up
    // twice in one deal.
    for (int32_t i = 0; i < n; ++i)
        if (PoolCard* p = Pick(ValidCards())) picked.push_back(p);
    std::vector<HandCard*> dealt;
    // All picks are made before the first card. Making a skill card can spawn a unit, and this
    // order keeps that work from falling between the random numbers of one deal.
    for (PoolCard* p : picked) dealt.push_back(NewHandCard(*p->cardDef, p));
    m_hand.insert(m_hand.end(), dealt.begin(), dealt.end());
    m_battle.BattleEvent->DispatchDrawCard(dealt);
}

void DungenCard::DrawTech() {
    std::vector<PoolTechCard*> picked;
    // As in DrawCard, the list is rebuilt for each pick. A tech whose UseCount leaves room can
    // fill more than one place of the same offer.
    for (int32_t i = 0; i < m_row.MaxTechNum; ++i)
        if (PoolTechCard* p = Pick(ValidTechs())) picked.push_back(p);
    // A new offer replaces an open one, whose uses stay taken.
    m_offer.clear();
    // Every place gets an id of its own, even for a repeated tech, and ChooseTech tells the places
    // apart by it. This counter is separate from the one of the cards.
    for (PoolTechCard* p : picked) {
        m_techCardId = base::WrapAdd(m_techCardId, 1);
        m_madeTechs.push_back(std::make_unique<HandTechCard>(*this, m_techCardId, *p));
        m_offer.push_back(m_madeTechs.back().get());
    }
    m_battle.BattleEvent->DispatchDrawTechCard(m_offer);
}

void DungenCard::OnWaveEnd(int32_t wave) {
    // A TechWave of 0 would leave the modulo undefined; it counts as 1. A negative one works as
    // the remainder computes it.
    const int64_t techWave = m_row.TechWave == 0 ? 1 : m_row.TechWave;
    // With a TechWave of 3 the waves 0 and 1 deal cards, and wave 2 makes an offer since 2 + 1
    // divides by 3. The sum is taken in 64 bits, so the highest wave number cannot overflow.
    if ((static_cast<int64_t>(wave) + 1) % techWave != 0)
        DrawCard();
    else
        DrawTech();
}

// ---- techs ---------------------------------------------------------------------------------------

void DungenCard::ChooseTech(int32_t cardId) {
    // Searches the open offer only, so an id from an offer that was since replaced is ignored
    // without any change.
    const auto it =
        std::find_if(m_offer.begin(), m_offer.end(), [cardId](const HandTechCard* t) { return t->cardId == cardId; });
    if (it == m_offer.end()) return;
    HandTechCard* chosen = *it;
    // The offer stays as it is: a second choice of it gives the others' uses back again and
    // applies the tech again, as the rules have it.
    for (HandTechCard* t : m_offer)
        if (t->cardId != cardId) t->Pool->useCnt = base::WrapSub(t->Pool->useCnt, 1);
    const table::DungeonsTechDefine& row = *chosen->CardDef;
    switch (row.Type) {
        case table::DungeonTechType::AddPoolCard: AddPoolCard(row.Args1); break;
        case table::DungeonTechType::AddHandCard: TechCardAddToHand(row.Args1); break;
        case table::DungeonTechType::SkillLevel: AddSkillLevel(row.Args1); break;
        case table::DungeonTechType::SkillPrice:
            // Costs are worked out when asked for, so cards in hand need no update, only the
            // event, and that only when a skill card is among them.
            m_reducedSkillPrice = base::WrapAdd(m_reducedSkillPrice, row.Args1);
            if (std::any_of(m_hand.begin(), m_hand.end(), [](const HandCard* c) { return c->IsSkill(); }))
                m_battle.BattleEvent->DispatchCardChanged();
            break;
        case table::DungeonTechType::AddFeature:
            m_battle.HeroFeature->AddFeature(row.Args1, m_battle.BattleInfo->hero.Level);
            break;
        case table::DungeonTechType::AddRune: m_battle.HeroFeature->AddRune(row.Args1); break;
        // A wake tech has no effect of its own in the battle: it is offered, chosen and listed.
        case table::DungeonTechType::AddWake:
        case table::DungeonTechType::None: break;
    }
    m_chosen.push_back(chosen);
    // The wave end that made the offer dealt no cards; this queued draw deals them after the
    // choice.
    ScheduleDraw();
    m_battle.BattleEvent->DispatchChooseTechCard();
}

void DungenCard::TechCardAddToHand(int32_t cardId) {
    // With a full hand the card is not made and no id is taken, but ChooseTech still lists the
    // tech as chosen and queues its draw.
    if (static_cast<int64_t>(m_hand.size()) >= m_row.MaxCardNum) {
        m_battle.Fx->ShowRedTip("Dungeons_CardMax");
        return;
    }
    const table::DungeonsCardDefine* row = m_battle.Config().GetDungeonsCardByid(cardId);
    if (!row) {
        // No card id is used up: ids travel in the input log.
        BattleLog::LogError(base::Format("dungeon card {0} has no row: not added to the hand", cardId));
        return;
    }
    HandCard* card = NewHandCard(*row, nullptr);
    m_hand.push_back(card);
    m_battle.BattleEvent->DispatchDrawCard({card});
}

void DungenCard::AddSkillLevel(int32_t levels) {
    // The level is raised first because LevelUp reads it back through SkillLevel. Skill cards made
    // later start at the new level, and cards without a skill ignore the call.
    m_skillLevel = base::WrapAdd(m_skillLevel, levels);
    for (HandCard* card : m_hand) card->LevelUp();
}

// ---- plays ---------------------------------------------------------------------------------------

void DungenCard::Spend(int32_t cost) { m_battle.Gold(m_battle.Gold() - Fix64(cost)); }

void DungenCard::Consume(HandCard* card) {
    // Looked up again: the play ran battle code that could have changed the hand.
    if (const auto it = std::find(m_hand.begin(), m_hand.end(), card); it != m_hand.end()) m_hand.erase(it);
    // The card leaves the hand before the event, so listeners see the hand without it. The card
    // object stays alive in m_madeCards, which keeps the read of its row below valid.
    m_battle.BattleEvent->DispatchCardChanged();
    m_usedCards[card->CardDef().id] = true;
}

// The cardId is the id of the card in hand, not of its row. An id that is no longer in the hand,
// such as a second play of the same card, does nothing.
void DungenCard::UseCard(int32_t cardId, int32_t x, int32_t y) {
    const auto it =
        std::find_if(m_hand.begin(), m_hand.end(), [cardId](const HandCard* c) { return c->CardId() == cardId; });
    if (it == m_hand.end()) return;
    HandCard& card = **it;
    // Only the four types that assign used can keep the card in the hand, and they refuse before
    // any gold is spent.
    bool used = true;
    switch (card.CardDef().CardType) {
        // Build cards are used up whatever the build answers.
        case table::CardType::Tower: UseTowerCard(card, x, y); break;
        case table::CardType::TowerLevel: used = UseTowerLevelCard(card); break;
        case table::CardType::HeroLevel: used = UseHeroLevelCard(card); break;
        case table::CardType::GodTowerLevel: used = UseGodTowerLevelCard(card); break;
        case table::CardType::MovePoint: used = UseMovePointCard(card); break;
        case table::CardType::Skill:
            // Charged without a gold test, as the rules have it.
            Spend(card.GetCost());
            // Here x and y are raw fixed-point values, while the build cards read them as whole
            // grid cells.
            card.UseSkill(x, y);
            break;
        case table::CardType::GodTower: UseGodTowerCard(card, x, y); break;
        case table::CardType::None: break;
    }
    if (used) Consume(&card);
}

void DungenCard::UseTowerCard(HandCard& card, int32_t x, int32_t y) {
    const int32_t type = card.CardDef().Args1;
    const Fix64 cost(card.GetCost());
    // A tower of the same type on that very cell is upgraded in place of a new build. The loop is
    // left right after the upgrade, so it never goes on over a list the upgrade may have changed.
    for (Tower* tower : m_battle.BuildManager->towers())
        if (tower->Prop->TowerDefine->TowerType == type && tower->Prop->GridPos == BattleGrid(x, y)) {
            // The build rules leave a top-level tower (or one without its next row) standing.
            m_battle.BuildManager->UpgradeTower(tower, cost);
            return;
        }
    const table::TowerDefine* row = m_battle.Config().GetTowerByTypeAndLevel(type, 1);
    if (!row) {
        BattleLog::LogError(base::Format("dungeon card {0}: tower type {1} has no level 1 row, nothing built",
                                         card.CardDef().id, type));
        return;
    }
    // No Spend here: the cost travels with the build call, as it does with the upgrade above.
    m_battle.Actions->SpawnTower(row->id, FixVector2(Fix64(x), Fix64(y)), Fix64::Zero, cost, false, true);
}

bool DungenCard::UseTowerLevelCard(HandCard& card) {
    const int32_t style = card.CardDef().Args1;
    const int32_t max = GetMaxTowerLevel(style);
    // The first play for a style stores level 1 even if the card is then refused. That entry shows
    // in the sync state, so it is part of what peers compare.
    const int32_t current = m_towerLevels.try_emplace(style, 1).first->second;
    if (current >= max) {
        m_battle.Fx->ShowRedTip("Dungeons_LevelMax1");
        return false;
    }
    // No gold test here, as the rules have it: the gold stops at 0.
    Spend(card.GetCost());
    // Args1 is the style and Args2 the number of levels. From level 2 with an Args2 of 3 and a max
    // of 4 the sum 5 is cut to 4, at the full price.
    m_towerLevels[style] = BattleFunc::Clamp(base::WrapAdd(current, card.CardDef().Args2), 1, max);
    // LevelUp is given no level, so the new one has to be stored before the towers are told.
    for (Tower* tower : m_battle.BuildManager->towers())
        if (static_cast<int32_t>(tower->Prop->TowerDefine->TowerStyle) == style) tower->LevelUp();
    return true;
}

bool DungenCard::UseHeroLevelCard(HandCard& card) {
    // The set-up's hero level is the cap while the battle's own level starts at 1: a set-up level
    // of 5 leaves four levels to gain, and one of 1 refuses every such card.
    const int32_t max = m_battle.BattleInfo->hero.Level;
    if (m_heroLevel >= max) {
        m_battle.Fx->ShowRedTip("Dungeons_Tips3");
        return false;
    }
    Spend(card.GetCost());
    m_heroLevel = BattleFunc::Clamp(base::WrapAdd(m_heroLevel, card.CardDef().Args1), 1, max);
    // Without a hero the level is still stored and the gold still spent.
    if (m_battle.Hero) m_battle.Hero->LevelUp();
    return true;
}

bool DungenCard::UseGodTowerLevelCard(HandCard& card) {
    const int32_t max = GetMaxGodTowerLevel();
    if (m_godTowerLevel >= max) {
        m_battle.Fx->ShowRedTip("Dungeons_LevelMax3");
        return false;
    }
    // The level cap is tested first, so a capped card shows the level tip even when gold is short
    // as well.
    if (m_battle.Gold() < Fix64(card.GetCost())) {
        m_battle.Fx->ShowRedTip("Battle_Need_Gold");
        return false;
    }
    Spend(card.GetCost());
    m_godTowerLevel = BattleFunc::Clamp(base::WrapAdd(m_godTowerLevel, card.CardDef().Args1), 1, max);
    // One level counts for all god towers, so each one standing is told, whichever card raised it.
    for (GodTower* godTower : m_battle.BuildManager->godTowers()) godTower->LevelUp();
    return true;
}

bool DungenCard::UseMovePointCard(HandCard& card) {
    if (m_battle.Gold() < Fix64(card.GetCost())) {
        BattleLog::LogError("Dungeon need more gold");
        return false;
    }
    Spend(card.GetCost());
    const int32_t points = card.CardDef().Args1;
    if (m_battle.Hero) m_battle.Hero->Prop->MovePoint(base::WrapAdd(m_battle.Hero->Prop->MovePoint(), points));
    // The hero gets the full points; only the number shown flying is divided, and it rounds toward
    // 0, so 25 points show 2.
    m_battle.Fx->FlyDungeonMovePoints(points / 10);
    return true;
}

void DungenCard::UseGodTowerCard(HandCard& card, int32_t x, int32_t y) {
    const int32_t id = card.CardDef().Args1;
    if (!m_battle.BattleInfo->GetGodTower(id)) {
        BattleLog::LogError(
            base::Format("dungeon card {0}: god tower {1} is not in the set-up, nothing built", card.CardDef().id, id));
        return;
    }
    // The cost goes along with the spawn call and is not spent here, so the early return above
    // costs no gold.
    m_battle.Actions->SpawnGodTower(id, FixVector2(Fix64(x), Fix64(y)), Fix64::Zero, Fix64(card.GetCost()));
}

void DungenCard::DeleteCard(int32_t cardId) {
    const auto it =
        std::find_if(m_hand.begin(), m_hand.end(), [cardId](const HandCard* c) { return c->CardId() == cardId; });
    if (it == m_hand.end()) return;
    // The pointer is copied out first because the erase makes the iterator invalid. The card
    // itself lives on in m_madeCards.
    HandCard* card = *it;
    m_hand.erase(it);
    // No gold back; a dealt copy gives its draw back.
    if (PoolCard* pool = card->Pool()) pool->useCnt = base::WrapSub(pool->useCnt, 1);
    m_battle.BattleEvent->DispatchCardChanged();
}

// ---- levels --------------------------------------------------------------------------------------

int32_t DungenCard::GetMaxTowerLevel(int32_t towerStyle) {
    // Each style is worked out once. The map is written to the sync state, so even asking for a
    // new style changes that state: call this only from steps that every peer runs.
    if (const auto it = m_towerMaxLevels.find(towerStyle); it != m_towerMaxLevels.end()) return it->second;
    // A style with no tower in the set-up keeps the cap 1, so its level cards are refused from the
    // start.
    int32_t max = 1;
    for (const BattleInfo::Tower& t : m_battle.BattleInfo->towerList) {
        const table::TowerDefine* row = m_battle.Config().GetTowerByid(t.ID);
        if (row && static_cast<int32_t>(row->TowerStyle) == towerStyle) max = std::max(max, t.Level);
    }
    m_towerMaxLevels.emplace(towerStyle, max);
    return max;
}

int32_t DungenCard::GetMaxGodTowerLevel() const {
    int32_t max = 1;
    for (const BattleInfo::Hero& g : m_battle.BattleInfo->godTowers) max = std::max(max, g.Level);
    return max;
}

// Looks up without inserting, so reading a level leaves the synced map as it is, unlike the first
// play of a level card.
int32_t DungenCard::TowerLevel(table::TowerStyle style) const {
    const auto it = m_towerLevels.find(static_cast<int32_t>(style));
    return it == m_towerLevels.end() ? 1 : it->second;
}

// ---- state ---------------------------------------------------------------------------------------

void DungenCard::WriteSyncState(BattleStateWriter& w) const {
    w.Begin("DungenCard"_kind);
    w.BeginList("PoolCardList"_kind, m_pool.size());
    for (size_t i = 0; i < m_pool.size(); ++i) {
        w.BeginElement("PoolCard"_kind, i);
        w.Int("card", m_pool[i]->cardDef->id);
        w.Int("useCnt", m_pool[i]->useCnt);
        w.End();
    }
    w.End();
    w.BeginList("HandCardList"_kind, m_hand.size());
    for (size_t i = 0; i < m_hand.size(); ++i) {
        const HandCard& c = *m_hand[i];
        w.BeginElement("HandCard"_kind, i);
        w.Int("CardId", c.CardId());
        w.Int("card", c.CardDef().id);
        w.Bool("fromPool", c.Pool() != nullptr);
        // A card without a caster or a skill writes 0 in these fields, which keeps the shape of
        // every element the same.
        w.Int("caster", c.Caster() ? c.Caster()->Prop->ID : 0);
        w.Int("skillLevel", c.activeSkill() ? c.activeSkill()->Level : 0);
        w.End();
    }
    w.End();
    w.BeginList("PoolTechCardList"_kind, m_techPool.size());
    for (size_t i = 0; i < m_techPool.size(); ++i) {
        w.BeginElement("PoolTechCard"_kind, i);
        w.Int("tech", m_techPool[i]->cardDef->id);
        w.Int("useCnt", m_techPool[i]->useCnt);
        w.End();
    }
    w.End();
    const auto techs = [&w](std::string_view name, const std::vector<HandTechCard*>& list) {
        w.BeginList(name, list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            w.BeginElement("HandTechCard"_kind, i);
            w.Int("cardId", list[i]->cardId);
            w.Int("tech", list[i]->CardDef->id);
            w.End();
        }
        w.End();
    };
    techs("HandTechCardList", m_offer);
    techs("ChoosedHandTechCard", m_chosen);
    w.BeginList("UseCardDict"_kind, m_usedCards.size());
    size_t i = 0;
    // The map runs in key order, so the order in which cards were played does not change what is
    // written.
    for (const auto& [card, used] : m_usedCards) {
        w.BeginElement("UsedCard"_kind, i++);
        w.Int("card", card);
        w.Bool("used", used);
        w.End();
    }
    w.End();
    const auto levels = [&w](std::string_view name, const std::map<int32_t, int32_t>& map) {
        w.BeginList(name, map.size());
        size_t k = 0;
        for (const auto& [style, level] : map) {
            w.BeginElement("StyleLevel"_kind, k++);
            w.Int("style", style);
            w.Int("level", level);
            w.End();
        }
        w.End();
    };
    levels("TowerLevelDict", m_towerLevels);
    levels("TowerMaxLevelDict", m_towerMaxLevels);
    // The counters are written too, since they decide the ids of the next cards and techs, and
    // recorded inputs name cards by those ids.
    w.Int("cardId", m_cardId);
    w.Int("techCardId", m_techCardId);
    w.Int("HeroLevel", m_heroLevel);
    w.Int("GodTowerLevel", m_godTowerLevel);
    w.Int("SkillLevel", m_skillLevel);
    w.Int("ReducedSkillPrice", m_reducedSkillPrice);
    w.End();
}
