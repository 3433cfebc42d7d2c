// The Wait and Start kinds, and the kinds that act on the battle, the campaign map and the museum.
// A step whose values do not read, or whose battle, panel, museum map or campaign map is missing,
// is logged and passed over without setting `waiting`: the content can be downloaded, and a wait
// that nothing can release would stop the guide for good.
#include <algorithm>
#include <any>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "base/IntParse.h"
#include "base/TextSplit.h"
#include "base/ValueConvert.h"
#include "battle/session/BattleSystem.h"
#include "battle/sim/battle/Battle.h"
#include "config/Config.h"
#include "core/Common.h"
#include "core/Debuger.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Waits.h"
#include "modes/PveMapViews.h"
#include "modes/PveSystem.h"
#include "museum/MuseumPanelArgs.h"
#include "museum/MuseumSystem.h"
#include "player/Accessors.h"
#include "player/CardSetSystem.h"
#include "tutorial/BattleGuide.h"
#include "tutorial/GuideManager.h"
#include "tutorial/GuideMuseumView.h"

namespace {

// The values of a Wait or Start step after its sub-kind.
struct Values {
    // Views into the split text, so a Values must not outlive the event string it was made from.
    // In Wait and Start steps index 0 is the sub-kind and the parameters begin at 1: "5,3" gives
    // Int(0) = 5 and Int(1) = 3. StepSpawnBoss splits at '|' and has no sub-kind, so there index 0
    // is already the first value.
    std::vector<std::string_view> pieces;
    std::optional<int32_t> Int(size_t i) const {
        int32_t v = 0;
        // The index is tested first, so a step with too few values gives the same nullopt as one
        // whose text is no number; callers need no size check of their own.
        if (i >= pieces.size() || base::ParseInt32(base::TrimBlanks(pieces[i]), v) != base::IntParse::Ok)
            return std::nullopt;
        return v;
    }
    // "True"/"False" in any letter case.
    std::optional<bool> Bool(size_t i) const {
        if (i >= pieces.size()) return std::nullopt;
        std::string text(base::TrimBlanks(pieces[i]));
        // The cast to unsigned char is required: std::tolower is undefined for a negative char,
        // which bytes of non-ASCII text can be.
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (text == "true") return true;
        if (text == "false") return false;
        return std::nullopt;
    }
};

// Null both without a battle session and with a session that holds no battle. It is looked up anew
// on each call, so a result should not be kept across a suspension.
Battle* CurrentBattle() { return BattleSystem::Instance ? BattleSystem::Instance->m_battle : nullptr; }

// The number comes straight from step content, so it is checked against the registered panels
// before GetUI sees it; an unknown number gives nullptr.
UIController* Panel(int32_t number) {
    if (!UIManager::Instance || !UIManager::Instance->IsRegistered(static_cast<UIPanel>(number))) return nullptr;
    return UIManager::Instance->GetUI(static_cast<UIPanel>(number));
}

// Callers have to test the result, since it is null whenever the campaign system does not exist.
PveMapTouchView* MapTouch() { return PveSystem::Instance ? PveSystem::Instance->MapTouchView() : nullptr; }

// A vector step's "(x, y, d)" text.
std::optional<std::array<float, 3>> Vector3Of(std::string_view text) {
    std::string inner(base::TrimBlanks(text));
    // The size test must come first: it keeps front() and back() off an empty string and keeps
    // size() - 2 below from wrapping around.
    if (inner.size() < 2 || inner.front() != '(' || inner.back() != ')') return std::nullopt;
    // The parts are views into the local `inner`, so they are converted to floats before the
    // function returns. "(1, 2, 8)" loses its brackets, splits into "1", " 2" and " 8", and after
    // trimming gives {1, 2, 8}.
    const std::vector<std::string_view> parts = base::Split(std::string_view(inner).substr(1, inner.size() - 2), ',');
    if (parts.size() != 3) return std::nullopt;
    std::array<float, 3> out{};
    for (size_t i = 0; i < 3; ++i) {
        const base::Result<float> v = base::ConvertValue<float>(std::string(base::TrimBlanks(parts[i])));
        // One unreadable part fails the whole vector; a caller never gets a half-filled one.
        if (!v) return std::nullopt;
        out[i] = *v;
    }
    return out;
}

}  // namespace

// Makes the action that ends a wait. It holds a Ref and tests it when run, because battles, panels
// and other systems keep the action and may run it after the manager is gone. It clears the single
// `waiting` flag and carries no mark of the step it was made for.
std::function<void()> GuideManager::Release() {
    engine::Ref<GuideManager> self(this);
    return [self] {
        if (GuideManager* manager = self.Get()) manager->waiting = false;
    };
}

// Logs the failure itself, so callers just return on nullptr. They call it after their own values
// have read, which keeps a step with a bad value down to one log line.
BattleGuide* GuideManager::CurrentBattleGuide(const GuideEvent& e) {
    BattleGuide* guide = BattleGuide::Of(CurrentBattle());
    if (!guide) LogStep(e, "no battle with guide hooks; passed over");
    return guide;
}

// Each case reads its values and finds its target before the guide is held, then leaves something
// behind that can end the wait: a Release() handed to another system, a number stored in a field,
// or a routine. Every path returns 0; the holding is done by `waiting` alone.
float GuideManager::StepWait(const GuideEvent& e) {
    const Values v{base::Split(e.p, ',')};
    const std::optional<int32_t> kind = v.Int(0);
    if (!kind) {
        LogStep(e, "no wait kind; passed over");
        return 0;
    }
    // Logs the index that failed. Cases with several values chain the calls, as in `level ?
    // number(2) : std::nullopt`, so that only the first bad value is reported and a test of the
    // last value covers the earlier ones.
    auto number = [&](size_t i) {
        std::optional<int32_t> n = v.Int(i);
        if (!n) LogStep(e, "value " + std::to_string(i) + " is no number; passed over");
        return n;
    };
    switch (static_cast<GuideWaitType>(*kind)) {
        case GuideWaitType::BattleEnd:
            // The flag is raised before the release is handed over. In the other order, a release
            // run during the call would be overwritten and the guide would stay held.
            waiting = true;
            SetAction(GuideAction::OnBattleEnd, Release());
            return 0;
        case GuideWaitType::OpenUI:
        case GuideWaitType::CloseUI: {
            const std::optional<int32_t> panel = number(1);
            if (!panel) return 0;
            UIController* ui = Panel(*panel);
            if (!ui) {
                LogStep(e, "no such panel; passed over");
                return 0;
            }
            const bool open = ui->gameObject()->activeInHierarchy();
            const bool opening = static_cast<GuideWaitType>(*kind) == GuideWaitType::OpenUI;
            // A panel already in the wanted state is passed, since the event for reaching that
            // state has already gone by. OpenUI on an active panel compares true with true,
            // CloseUI on an inactive one false with false; both return without waiting.
            if (open == opening) {
                Debuger::Log("自动通过");
                return 0;
            }
            waiting = true;
            (opening ? ui->OnOpened : ui->OnClosed) += Release();
            return 0;
        }
        case GuideWaitType::BuildTower: {
            const std::optional<int32_t> id = number(1);
            // The guide is looked up only when the id has read, so one null test covers both
            // failures, each already logged.
            BattleGuide* guide = id ? CurrentBattleGuide(e) : nullptr;
            if (!guide) return 0;
            waiting = true;
            guide->TechBuildTower(*id, Release());
            return 0;
        }
        case GuideWaitType::MoveHero:
        case GuideWaitType::DragSkill:
        case GuideWaitType::UseProp: {
            BattleGuide* guide = CurrentBattleGuide(e);
            if (!guide) return 0;
            const auto k = static_cast<GuideWaitType>(*kind);
            // A wait nothing could release (no input to watch, no item bar) is passed over.
            if (k == GuideWaitType::MoveHero) {
                // The result is the flag: TechMoveHero returns false when it set nothing up, and
                // the guide then goes on. The flag is written after the call returns, so this
                // relies on the release not running inside the call. The same holds for the two
                // branches below.
                waiting = guide->TechMoveHero(Release());
            } else if (k == GuideWaitType::DragSkill) {
                guide->TechSkill2(Release());
                waiting = true;
            } else {
                waiting = guide->WaitPropUsed(Release());
            }
            return 0;
        }
        case GuideWaitType::WaveEnd: {
            const std::optional<int32_t> wave = number(1);
            BattleGuide* guide = wave ? CurrentBattleGuide(e) : nullptr;
            if (!guide) return 0;
            waiting = true;
            guide->WaitWaveEnd(*wave, Release());
            return 0;
        }
        case GuideWaitType::ClickPve:
        case GuideWaitType::ClickPveOnly: {
            const std::optional<int32_t> level = number(1);
            if (!level) return 0;
            // No Release() is handed out here. The level number is left in click_pve or
            // click_pve_only, and the wait lasts until the code that handles the click clears
            // `waiting`.
            waiting = true;
            (static_cast<GuideWaitType>(*kind) == GuideWaitType::ClickPve ? click_pve : click_pve_only) = *level;
            return 0;
        }
        case GuideWaitType::CardSet: {
            const std::optional<int32_t> type = number(1);
            if (!type) return 0;
            // Checked before the flag is raised, because without the card set system there would
            // be nobody to hold the release.
            if (!CardSetSystem::Instance) {
                LogStep(e, "no card sets; passed over");
                return 0;
            }
            waiting = true;
            CardSetSystem::Instance->WaitSetTower(*type, Release());
            return 0;
        }
        case GuideWaitType::BornMonster: {
            const std::optional<int32_t> id = number(1);
            if (!id) return 0;
            // Needs no battle yet, unlike BuildTower or WaveEnd: the routine looks for one itself.
            // The flag has to be up for it, as the routine ends as soon as it finds `waiting`
            // false.
            waiting = true;
            StartCoroutine(WaitBornMonster(*id));
            return 0;
        }
        case GuideWaitType::PassPve: {
            const std::optional<int32_t> level = number(1);
            const std::optional<int32_t> difficulty = level ? number(2) : std::nullopt;
            // `difficulty` has a value only if `level` has one too, so this single test covers
            // both dereferences below.
            if (!difficulty) return 0;
            if (!PveSystem::Instance) {
                LogStep(e, "no campaign; passed over");
                return 0;
            }
            waiting = true;
            PveSystem::Instance->WaitPassPve(*level, *difficulty, Release());
            return 0;
        }
        case GuideWaitType::StartPve:
        case GuideWaitType::BattleStart:
        case GuideWaitType::ClickStatue: {
            const std::optional<int32_t> value = number(1);
            if (!value) return 0;
            waiting = true;
            // The conditional yields the field itself, not a copy of its value, so the one
            // assignment stores into whichever of the three fields belongs to the kind. As with
            // ClickPve, no release is handed out.
            const auto k = static_cast<GuideWaitType>(*kind);
            (k == GuideWaitType::StartPve      ? m_start_pve
             : k == GuideWaitType::BattleStart ? m_pve_battle_start
                                               : m_click_statue) = *value;
            return 0;
        }
        case GuideWaitType::BossNear: {
            const std::optional<int32_t> dist = number(1);
            BattleGuide* guide = dist ? CurrentBattleGuide(e) : nullptr;
            if (!guide) return 0;
            waiting = true;
            // Gets no Release(): the routine it starts clears the manager's `waiting` itself, so
            // the flag must already be set.
            guide->BossNear(*dist);
            return 0;
        }
        case GuideWaitType::MuseumPickup: {
            const std::optional<int32_t> count = number(1);
            if (!count) return 0;
            waiting = true;
            // Target and progress are set together, so pickups counted for an earlier wait do not
            // carry over into this one.
            m_museum_pickup_count = *count;
            m_museum_pickup_current = 0;
            engine::Debug::Log("wait MuseumPickup");
            return 0;
        }
        case GuideWaitType::CreateTourist: {
            const std::optional<int32_t> id = number(1);
            const std::optional<int32_t> x = id ? number(2) : std::nullopt;
            const std::optional<int32_t> y = x ? number(3) : std::nullopt;
            // The chain above makes `y` empty if any of the three values failed, so `id` and `x`
            // need no test of their own.
            if (!y) return 0;
            GuideMuseumView* museum = GuideManager::MuseumView();
            if (!museum) {
                LogStep(e, "no museum map; passed over");
                return 0;
            }
            waiting = true;
            museum->CreateTourist(*id, *x, *y, Release());
            return 0;
        }
    }
    // Reached only by a number without a case, since every case returns. The cast to the enum
    // accepts any integer, so this is where unknown kinds from content end up.
    LogStep(e, "no such wait kind; passed over");
    return 0;
}

// Looks once a second for an open battle screen and hands the battle's guide the monster wait,
// once per battle. It ends when the wait is released or the manager is gone, and until then goes
// on across battles: if one ends without the monster appearing, the next is hooked too.
engine::Routine GuideManager::WaitBornMonster(int32_t monsterId) {
    // The watch mark: the battle whose guide watches, so that the next battle gets its own.
    Battle* watched = nullptr;
    // Taken before the first suspension. After each resume the manager is reached through this
    // reference and tested, because `this` may have been destroyed in between.
    engine::Ref<GuideManager> self(this);
    for (;;) {
        // Stands at the head of the loop so that the `continue` below also passes through it;
        // without a suspension on every turn the loop would never give control back.
        co_await engine::WaitForSeconds(1);
        GuideManager* manager = self.Get();
        if (!manager || !manager->waiting) co_return;
        UIController* screen = Panel(static_cast<int32_t>(UIPanel::Battle));
        const bool open = screen && screen->gameObject()->activeInHierarchy();
        Battle* battle = CurrentBattle();
        if (!open) {
            // The mark is a bare address, and a later battle could be allocated where the old one
            // was. Dropping it while the screen is closed makes sure the next battle is hooked, at
            // the price of hooking the same battle again if its screen is merely reopened.
            watched = nullptr;
            continue;
        }
        if (battle && battle != watched)
            if (BattleGuide* guide = BattleGuide::Of(battle)) {
                guide->WaitMonsterSpawn(monsterId, manager->Release());
                // Set only once a guide was found, so a battle that has none at this moment is
                // tried again on the next turn.
                watched = battle;
            }
    }
}

// Two switches in a row: the first handles the campaign, interface and museum kinds and lets the
// others fall out through its default, the second the kinds that go through the battle's guide.
// Most kinds act and let the guide go on; in this function only GuideBattlePve and
// ForceSelectTower set `waiting`.
float GuideManager::StepStart(const GuideEvent& e) {
    const Values v{base::Split(e.p, ',')};
    const std::optional<int32_t> kind = v.Int(0);
    if (!kind) {
        LogStep(e, "no start kind; passed over");
        return 0;
    }
    // Logs its own failure like `number` below, so a case can return on an empty result without
    // another message.
    auto flag = [&](size_t i) {
        std::optional<bool> b = v.Bool(i);
        if (!b) LogStep(e, "value " + std::to_string(i) + " is no True or False; passed over");
        return b;
    };
    auto number = [&](size_t i) {
        std::optional<int32_t> n = v.Int(i);
        if (!n) LogStep(e, "value " + std::to_string(i) + " is no number; passed over");
        return n;
    };
    const auto k = static_cast<GuideStartType>(*kind);
    switch (k) {
        case GuideStartType::GuideBattlePve: {
            const std::optional<int32_t> level = number(1);
            const std::optional<int32_t> difficulty = level ? number(2) : std::nullopt;
            if (!difficulty) return 0;
            const table::CheckPointDefine* row = nullptr;
            if (ResManager::Config) {
                auto it = ResManager::Config->_check_point_levels.find(*level);
                // Difficulty counts from 1 and the rows from 0: with three rows, 1 to 3 pick
                // indexes 0 to 2, while 0 and 4 leave `row` null. The lower bound is needed
                // because 0 would pass the size comparison and then wrap around to a huge index.
                if (it != ResManager::Config->_check_point_levels.end() && *difficulty >= 1 &&
                    static_cast<size_t>(*difficulty) <= it->second.size())
                    row = it->second[static_cast<size_t>(*difficulty) - 1];
            }
            if (!row || !BattleSystem::Instance) {
                LogStep(e, "no check point row at that level and difficulty; passed over");
                return 0;
            }
            // Started before anything waits, so a refused start leaves the guide running.
            if (!BattleSystem::Instance->StartBattlePve(*row)) {
                LogStep(e, "the battle did not start; passed over");
                return 0;
            }
            // The wait is for the loading panel to close, not for the battle to end, so the steps
            // that follow can act inside the battle. Without that panel the battle has still been
            // started and the guide goes on at once.
            UIController* loading = Panel(static_cast<int32_t>(UIPanel::BattleLoad));
            if (!loading) return 0;
            waiting = true;
            loading->OnClosed += Release();
            return 0;
        }
        case GuideStartType::GuideBattlePvp:
            // StartGuideRobotPvp is tested before it is called because it may be unset; an unset
            // starter and a failed start give the same log line.
            if (!StartGuideRobotPvp || !StartGuideRobotPvp()) LogStep(e, "no guided robot match started");
            return 0;
        case GuideStartType::VisiblePveMap:
        case GuideStartType::PveSkipEditTeam:
        case GuideStartType::LockMapCamera:
        case GuideStartType::LockCheckPoint:
        case GuideStartType::EnableBackKey:
        case GuideStartType::PveCameraVictorMove:
        case GuideStartType::SetMovePointEffect:
        case GuideStartType::LockMuseumCamera:
        case GuideStartType::LockMuseumClick: {
            // All of these kinds take one True or False, so it is read once here and the inner
            // switch only decides where it goes.
            const std::optional<bool> b = flag(1);
            if (!b) return 0;
            switch (k) {
                case GuideStartType::VisiblePveMap:
                    if (PveSystem::Instance) PveSystem::Instance->SetMapVisible(*b);
                    break;
                case GuideStartType::PveSkipEditTeam: SkipEditTeam = *b; break;
                case GuideStartType::LockMapCamera:
                case GuideStartType::LockCheckPoint:
                    if (PveMapTouchView* touch = MapTouch()) {
                        // The two calls have opposite senses. Locking the camera with True means
                        // SetMovable(false), while LockMap takes the value as it stands.
                        if (k == GuideStartType::LockMapCamera)
                            touch->SetMovable(!*b);
                        else
                            touch->LockMap(*b);
                    } else {
                        LogStep(e, "no campaign map; passed over");
                    }
                    break;
                case GuideStartType::EnableBackKey:
                    if (UIManager::Instance) UIManager::Instance->EnableBackKey(*b);
                    break;
                case GuideStartType::PveCameraVictorMove: VictorMove = *b; break;
                case GuideStartType::SetMovePointEffect: MovePointEffect = *b; break;
                default:
                    // The default stands for LockMuseumCamera and LockMuseumClick, the two kinds
                    // of the outer label list without a case here. A kind added to that list
                    // without its own inner case would end up as a museum click lock.
                    if (GuideMuseumView* museum = GuideManager::MuseumView()) {
                        if (k == GuideStartType::LockMuseumCamera)
                            museum->SetLockCamera(*b);
                        else
                            museum->SetLockClick(*b);
                    } else {
                        LogStep(e, "no museum map; passed over");
                    }
            }
            return 0;
        }
        case GuideStartType::GuidePvp: {
            // An unreadable number leaves the previous pvp_guide_id in place.
            if (const std::optional<int32_t> id = number(1)) pvp_guide_id = *id;
            return 0;
        }
        // Accepted without any effect. Without this case the kind would drop through both switches
        // and be logged as unknown.
        case GuideStartType::EnterBigLevel: return 0;
        case GuideStartType::GuideMuseum: UIManager::Open(MuseumArgs{.newbie = true}); return 0;
        case GuideStartType::TouristCreateSliver: {
            const std::optional<int32_t> id = number(1);
            const std::optional<int32_t> count = id ? number(2) : std::nullopt;
            if (!count) return 0;
            if (MuseumSystem::Instance) MuseumSystem::Instance->TouristDropDirect(*id, 5, *count);
            return 0;
        }
        // Not an error yet: the battle kinds leave here and are handled below.
        default: break;
    }
    // The battle's switches.
    if (k == GuideStartType::BattlePause) {
        // Works on the battle itself and not through its guide, so it also applies to a battle
        // made without one. A null `battle` has two causes; the `else if (b)` logs just the
        // missing battle, as a bad flag has already been logged.
        const std::optional<bool> b = flag(1);
        Battle* battle = b ? CurrentBattle() : nullptr;
        if (battle)
            battle->Pause(*b);
        else if (b)
            LogStep(e, "no battle; passed over");
        return 0;
    }
    switch (k) {
        case GuideStartType::HeroMovable:
        case GuideStartType::MonsterPause:
        case GuideStartType::LockBattleCamera: {
            const std::optional<bool> b = flag(1);
            BattleGuide* guide = b ? CurrentBattleGuide(e) : nullptr;
            if (!guide) return 0;
            // The last two branches are both LockBattleCamera: True locks, False unlocks.
            if (k == GuideStartType::HeroMovable)
                guide->SetHeroMovable(*b);
            else if (k == GuideStartType::MonsterPause)
                guide->PauseTimer(*b);
            else if (*b)
                guide->LockCamera();
            else
                guide->UnlockCamera();
            return 0;
        }
        case GuideStartType::AddProp:
        case GuideStartType::AddBuff:
        case GuideStartType::RemoveBuff:
        case GuideStartType::AddTowerBuff:
        case GuideStartType::RemoveTowerBuff:
        case GuideStartType::AddGold: {
            // The same number is a prop id, a buff id or an amount of gold, depending on the kind.
            // `k` does not change, so exactly one of the tests below matches and their order does
            // not matter.
            const std::optional<int32_t> n = number(1);
            BattleGuide* guide = n ? CurrentBattleGuide(e) : nullptr;
            if (!guide) return 0;
            if (k == GuideStartType::AddProp) guide->CreatPropImmediately(*n);
            if (k == GuideStartType::AddBuff) guide->AddHeroBuff(*n);
            if (k == GuideStartType::RemoveBuff) guide->RemoveHeroBuff(*n);
            if (k == GuideStartType::AddTowerBuff) guide->AddNeutralTowerBuff(*n);
            if (k == GuideStartType::RemoveTowerBuff) guide->RemoveNeutralTowerBuff(*n);
            if (k == GuideStartType::AddGold) guide->AddGold(*n);
            return 0;
        }
        case GuideStartType::HideInfoPage:
        case GuideStartType::StopPropUpdate:
        case GuideStartType::ForbidBuildEnd:
        case GuideStartType::ResetSkillCD:
        case GuideStartType::RevertBattleState:
        case GuideStartType::HeroToStone:
        case GuideStartType::StoneToHero: {
            BattleGuide* guide = CurrentBattleGuide(e);
            if (!guide) return 0;
            if (k == GuideStartType::HideInfoPage) guide->HideInfoPage();
            if (k == GuideStartType::StopPropUpdate) guide->PropStopWork();
            if (k == GuideStartType::ForbidBuildEnd) guide->ClearForbidBuild();
            if (k == GuideStartType::ResetSkillCD) guide->ResetSkillCD();
            if (k == GuideStartType::RevertBattleState) guide->ResetBattleState();
            if (k == GuideStartType::HeroToStone) guide->HeroToStone();
            if (k == GuideStartType::StoneToHero) guide->StoneToHero();
            return 0;
        }
        case GuideStartType::ForbidBuildStart: {
            // The cells contain commas themselves, so they are cut from the raw text after the
            // first comma and not taken from v.pieces. "n,(3,4)|(5,6)" gives "(3,4)|(5,6)" here,
            // where the split would have torn it into "(3", "4)|(5" and "6)".
            const size_t comma = e.p.find(',');
            const std::string cells = comma == std::string::npos ? std::string() : e.p.substr(comma + 1);
            engine::Debug::Log(cells);
            // Text without cells is not a failure: it parses to an empty list, and ForbidBuild is
            // then called with no cells.
            std::optional<std::vector<FixVector2>> parsed = Cells(cells);
            BattleGuide* guide = parsed ? CurrentBattleGuide(e) : nullptr;
            if (!parsed) LogStep(e, "the cells do not read; passed over");
            if (!guide) return 0;
            // The second argument is the action for a refused build. It captures nothing, so it
            // can stay with the guide for as long as the battle lasts.
            guide->ForbidBuild(std::move(*parsed), [] { accessors::TipsRed("Guide_Say_0"); });
            return 0;
        }
        case GuideStartType::InvokeClickTower: {
            const std::optional<int32_t> x = number(1);
            const std::optional<int32_t> y = x ? number(2) : std::nullopt;
            BattleGuide* guide = y ? CurrentBattleGuide(e) : nullptr;
            if (guide) guide->SelectTower(*x, *y);
            return 0;
        }
        case GuideStartType::ForceSelectTower: {
            // The values are the key of the tip object, the tower key and three floats. The size
            // is checked here because this piece is used as text and does not go through Int().
            engine::GameObject* tips = v.pieces.size() > 1 ? GetObjByKey(base::TrimBlanks(v.pieces[1])) : nullptr;
            const std::optional<int32_t> tower = number(2);
            std::optional<float> numbers[3];
            // Pieces 3, 4 and 5 become numbers[0] to [2], which FollowTower takes as adjust_x,
            // adjust_y and rotate. A missing piece is treated like one that does not convert.
            for (size_t i = 0; i < 3; ++i) {
                const base::Result<float> f =
                    i + 3 < v.pieces.size() ? base::ConvertValue<float>(std::string(base::TrimBlanks(v.pieces[i + 3])))
                                            : base::Result<float>::Fail("missing");
                if (f) numbers[i] = *f;
            }
            // Everything must have read before the battle is looked for, so the dereferences
            // further down need no more tests.
            BattleGuide* guide =
                tips && tower && numbers[0] && numbers[1] && numbers[2] ? CurrentBattleGuide(e) : nullptr;
            if (!guide) {
                if (!tips || !tower || !numbers[2]) LogStep(e, "no tip object or the values do not read; passed over");
                return 0;
            }
            if (!guide->towers.count(*tower)) {
                // Nothing could release the wait.
                LogStep(e, "no tower recorded under that key; passed over");
                return 0;
            }
            waiting = true;
            guide->FollowTower(tips, *tower, *numbers[0], *numbers[1], *numbers[2], Release());
            return 0;
        }
        default: break;
    }
    LogStep(e, "no such start kind; passed over");
    return 0;
}

// Reads "(x,y)|(x,y)" text. One malformed cell rejects the whole list, so a caller never forbids
// just part of what the step names.
std::optional<std::vector<FixVector2>> GuideManager::Cells(std::string_view text) {
    std::vector<FixVector2> cells;
    for (std::string_view piece : base::Split(text, '|')) {
        piece = base::TrimBlanks(piece);
        // Blank pieces are skipped, so a trailing '|' or empty text does no harm: "(3,4)|" gives
        // one cell.
        if (piece.empty()) continue;
        // A single character cannot be both '(' and ')', so whatever passes has at least two
        // characters and size() - 2 below cannot wrap around.
        if (piece.front() != '(' || piece.back() != ')') return std::nullopt;
        const std::vector<std::string_view> xy = base::Split(piece.substr(1, piece.size() - 2), ',');
        if (xy.size() != 2) return std::nullopt;
        const base::Result<float> x = base::ConvertValue<float>(std::string(base::TrimBlanks(xy[0])));
        const base::Result<float> y = base::ConvertValue<float>(std::string(base::TrimBlanks(xy[1])));
        if (!x || !y) return std::nullopt;
        // Coordinates are read as floats but cut to whole numbers toward zero before they become
        // fixed-point values: "(2.9,4)" is cell (2, 4).
        cells.emplace_back(Fix64(static_cast<int32_t>(*x)), Fix64(static_cast<int32_t>(*y)));
    }
    return cells;
}

// ---- the battle, campaign map and museum kinds -------------------------------------------------

float GuideManager::StepMoveBattleCamera(const GuideEvent& e) {
    const auto at = Vector3Of(e.p);
    // Of the two failures only the unreadable vector is logged in this function; a missing guide
    // has been logged by the lookup.
    BattleGuide* guide = at ? CurrentBattleGuide(e) : nullptr;
    if (!at) LogStep(e, "no vector; passed over");
    if (guide) guide->SetCameraPos((*at)[0], (*at)[1], (*at)[2]);
    return 0;
}

float GuideManager::StepMoveMuseumCamera(const GuideEvent& e) {
    const auto at = Vector3Of(e.p);
    if (!at) {
        LogStep(e, "no vector; passed over");
        return 0;
    }
    // The view is asked for on each step and may be null when no museum map is there, so it is not
    // kept between steps.
    if (GuideMuseumView* museum = GuideManager::MuseumView())
        museum->SetCameraPos((*at)[0], (*at)[1], (*at)[2]);
    else
        LogStep(e, "no museum map; passed over");
    return 0;
}

float GuideManager::StepMovePveCamera(const GuideEvent& e) {
    const auto at = Vector3Of(e.p);
    if (!at) {
        LogStep(e, "no vector; passed over");
        return 0;
    }
    if (PveMapTouchView* touch = MapTouch())
        touch->SetCameraPos((*at)[0], (*at)[1], (*at)[2]);
    else
        LogStep(e, "no campaign map; passed over");
    return 0;
}

float GuideManager::StepSpawnBoss(const GuideEvent& e) {
    // This kind has no sub-kind and is split at '|': "54|6" is monster 54 at distance 6. Pieces
    // after the second are ignored.
    const Values v{base::Split(e.p, '|')};
    const std::optional<int32_t> id = v.Int(0);
    const std::optional<int32_t> dist = v.Int(1);
    if (!id || !dist) {
        LogStep(e, "no monster id and distance; passed over");
        return 0;
    }
    // The final true is SpawnBoss's needHeroStand, fixed here and not open to the step's content.
    // The step does not wait for the boss to appear.
    if (BattleGuide* guide = CurrentBattleGuide(e)) guide->SpawnBoss(*id, *dist, true);
    return 0;
}

float GuideManager::StepSpawnHelper(const GuideEvent& e) {
    // Exactly two pieces are required, so "3|4|5" is rejected, unlike in StepSpawnBoss where extra
    // pieces are ignored.
    const std::vector<std::string_view> xy = base::Split(e.p, '|');
    const base::Result<float> x = xy.size() == 2 ? base::ConvertValue<float>(std::string(base::TrimBlanks(xy[0])))
                                                 : base::Result<float>::Fail("missing");
    const base::Result<float> y = xy.size() == 2 ? base::ConvertValue<float>(std::string(base::TrimBlanks(xy[1])))
                                                 : base::Result<float>::Fail("missing");
    if (!x || !y) {
        LogStep(e, "no x and y; passed over");
        return 0;
    }
    if (BattleGuide* guide = CurrentBattleGuide(e)) guide->SpawnHelper(*x, *y);
    return 0;
}

float GuideManager::StepUnderBattle(const GuideEvent& e) {
    int32_t type = 0;
    if (base::ParseInt32(base::TrimBlanks(e.p), type) != base::IntParse::Ok) {
        LogStep(e, "no tower type; passed over");
        return 0;
    }
    // Without the card set system or a default set there is nothing to change, and the step ends
    // without a log line.
    const auto set = CardSetSystem::Instance ? CardSetSystem::Instance->GetDefaultCardSet() : nullptr;
    if (!set) return 0;
    auto& list = set->m_towers;
    // Edits the set's own list through the reference and removes every entry of that type: {7, 2,
    // 7} with type 7 becomes {2}. A type that is not in the list changes nothing.
    list.erase(std::remove(list.begin(), list.end(), type), list.end());
    return 0;
}

float GuideManager::StepLockPve(const GuideEvent& e) {
    int32_t value = 0;
    if (base::ParseInt32(base::TrimBlanks(e.p), value) != base::IntParse::Ok) {
        LogStep(e, "no number; passed over");
        return 0;
    }
    // Any number but 0 locks the overview, negative ones included; 0 unlocks it.
    if (PveMapTouchView* touch = MapTouch())
        touch->SetLockOverview(value != 0);
    else
        LogStep(e, "no campaign map; passed over");
    return 0;
}

// ---- the scripted scene --------------------------------------------------------------------

GuideScene& GuideManager::Scene() {
    // Built on first use and kept for later calls. The runner's closures capture a bare `this`,
    // which works because the manager owns the scene that holds them; they must not be handed to
    // anything that outlives the manager.
    if (!m_scene) {
        GuideScene::Runner runner;
        runner.find = [this](const std::string& path) { return GetObj(path); };
        runner.start = [this](engine::Routine routine) { StartCoroutine(std::move(routine)); };
        // Writes the same `waiting` flag as the wait steps, so the scene can hold and release the
        // guide without knowing the manager's fields.
        runner.hold = [this](bool hold) { waiting = hold; };
        m_scene = std::make_unique<GuideScene>(*this, std::move(runner));
    }
    return *m_scene;
}

float GuideManager::StepScene(const GuideEvent& e) {
    // Starts one of the four scripted routines and returns without waiting for it. Step3 is the
    // default, so any further event type routed to this method would run it as well.
    switch (static_cast<GuideEventType>(e.t)) {
        case GuideEventType::Step: StartCoroutine(Step()); break;
        case GuideEventType::Step1: StartCoroutine(Step1()); break;
        case GuideEventType::Step2: StartCoroutine(Step2()); break;
        default: StartCoroutine(Step3()); break;
    }
    return 0;
}

float GuideManager::StepAssistMove(const GuideEvent& e) {
    std::vector<int32_t> numbers;
    for (std::string_view piece : base::Split(e.p, '|')) {
        piece = base::TrimBlanks(piece);
        // Skipped before the numbers are paired, so an empty piece does not shift or break a pair:
        // "1||2" still gives the point (1, 2).
        if (piece.empty()) continue;
        int32_t n = 0;
        if (base::ParseInt32(piece, n) != base::IntParse::Ok) {
            LogStep(e, "\"" + std::string(piece) + "\" is no number; passed over");
            return 0;
        }
        numbers.push_back(n);
    }
    std::vector<engine::Vector2> points;
    // Takes the numbers two at a time as x and y: "1|2|3|4" gives (1, 2) and (3, 4), and in
    // "1|2|3" the unpaired 3 is dropped. Written as i + 1 < size() because size() - 1 would wrap
    // around on an empty list.
    for (size_t i = 0; i + 1 < numbers.size(); i += 2)
        points.emplace_back(static_cast<float>(numbers[i]), static_cast<float>(numbers[i + 1]));
    // The points are moved into the routine, since the local vector is gone by the time it
    // resumes. It is started even when the text held no complete pair, so it has to cope with an
    // empty list.
    StartCoroutine(AssistMove(std::move(points)));
    return 0;
}
