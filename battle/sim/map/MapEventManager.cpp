// The map's object events: the manager, and the kinds that act on a cell or on the hero (treasure
// box, neutral tower, grave door, window text, big mushroom).
#include <optional>
#include <string>

#include "base/Format.h"
#include "base/IntParse.h"
#include "base/TextSplit.h"
#include "battle/sim/core/BattleEvent.h"
#include "battle/sim/core/BattleLog.h"
#include "battle/sim/core/BattleStateWriter.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/map/MapEventText.h"
#include "battle/sim/map/MapEvents.h"
#include "battle/sim/setup/BattleFx.h"
#include "battle/sim/setup/UnitBattle.h"
#include "config/CommonRules.h"
#include "config/Config.h"

// All or nothing: "3#90" gives 3 and 90, while one bad part also discards the numbers read before
// it. The count is not checked here, so callers must test the size before indexing.
std::optional<std::vector<int32_t>> MapEventText::Parts(std::string_view text) {
    std::vector<int32_t> parts;
    for (std::string_view piece : base::Split(text, '#')) {
        int32_t value = 0;
        if (base::ParseInt32(piece, value) != base::IntParse::Ok) return std::nullopt;
        parts.push_back(value);
    }
    return parts;
}

// Only writes the log line. The constructors here return right after it, before they subscribe or
// touch the map, but the event object still joins the manager's list and its synced state.
void MapEventText::Refuse(const ObjEventInfo& info) {
    BattleLog::LogError(
        base::Format("map event {0} ({1}) makes nothing: \"{2}\"", info.IndexId, info.Name, info.EventStr));
}

// ---- MapEvent ------------------------------------------------------------------------------------

MapEvent::MapEvent(Map& m, MapEventManager& owner, const ObjEventInfo& info)
    : map(m), manager(owner), MapEventInfo(info) {}

// Dereferences without a check, as battle() does. MapEventManager::Init creates events only when
// the map has both a host and a side, and code that builds an event elsewhere must ensure the
// same.
IMapHost& MapEvent::host() const { return *map.Host(); }

UnitBattle& MapEvent::battle() const { return *map.Host()->Side(); }

FixVector2 MapEvent::Cell() const { return FixVector2(Fix64(MapEventInfo.X), Fix64(MapEventInfo.Y)); }

// The overrides here call this first, so the common fields precede those of the kind. Keep that
// order, since it is part of the written state.
void MapEvent::WriteSyncState(BattleStateWriter& w) const {
    w.Int("IndexId", MapEventInfo.IndexId);
    w.Int("BrushType", static_cast<int32_t>(MapEventInfo.BrushType));
}

// ---- MapEventManager -----------------------------------------------------------------------------

void MapEventManager::Init(const std::vector<std::shared_ptr<ObjEventInfo>>& events) {
    // Without a side the map's events have nothing to act on.
    if (!map.Host() || !map.Host()->Side()) return;
    // List order becomes creation order, and so the order of subscriptions and of the elements in
    // the synced state.
    for (const auto& info : events) {
        if (!info) continue;
        std::unique_ptr<MapEvent> made;
        switch (info->BrushType) {
            // No extra items are passed, so the box holds just what its text lists.
            case EnumBrushType::Treasurebox: made = std::make_unique<TreasureEvent>(map, *this, *info, nullptr); break;
            case EnumBrushType::NeutralTower: made = std::make_unique<NeutralTowerEvent>(map, *this, *info); break;
            case EnumBrushType::Fence: made = std::make_unique<FenceEvent>(map, *this, *info); break;
            case EnumBrushType::Villager: made = std::make_unique<RobberEvent>(map, *this, *info); break;
            case EnumBrushType::SnowBall: made = std::make_unique<SnowBallEvent>(map, *this, *info); break;
            case EnumBrushType::BigMushRoom: made = std::make_unique<BigMushRoomEvent>(map, *this, *info); break;
            case EnumBrushType::Ufo:
                made = std::make_unique<UfoEvent>(map, *this, *info);
                // RemoveMapEvent does not clear this flag, so it tells that such an event was
                // created, not that one is still in the list.
                m_hasUfoEvent = true;
                break;
            case EnumBrushType::Grave: made = std::make_unique<GraveEvent>(map, *this, *info); break;
            case EnumBrushType::WindowOut: made = std::make_unique<WindowOutEvent>(map, *this, *info); break;
            default: break;  // every other kind makes no event
        }
        if (made) mapEvents.push_back(std::move(made));
    }
}

// The list owns its events, so this destroys the object and the caller's pointer must not be used
// afterwards. The others keep their relative order, and a pointer that is not in the list changes
// nothing.
void MapEventManager::RemoveMapEvent(MapEvent* mapEvent) {
    std::erase_if(mapEvents, [mapEvent](const std::unique_ptr<MapEvent>& e) { return e.get() == mapEvent; });
}

void MapEventManager::WriteSyncState(BattleStateWriter& w) const {
    w.Begin("MapEventManager"_kind);
    w.Bool("HasUfoEvent", m_hasUfoEvent);
    w.BeginList("mapEvents"_kind, mapEvents.size());
    for (size_t i = 0; i < mapEvents.size(); ++i) {
        w.BeginElement("MapEvent"_kind, i);
        mapEvents[i]->WriteSyncState(w);
        w.End();
    }
    w.End();
    w.End();
}

// ---- TreasureEvent -------------------------------------------------------------------------------

TreasureEvent::TreasureEvent(Map& m, MapEventManager& owner, const ObjEventInfo& info,
                             const std::vector<table::ItemStack>* itemModels)
    : MapEvent(m, owner, info) {
    // The text is read twice: here for the box type, then by HandleArgs for the items. Both must
    // succeed before the treasure reaches the map.
    const std::optional<TreasureType> type = GetTreasureType(info.EventStr);
    if (!HandleArgs() || !type) {
        MapEventText::Refuse(info);
        return;
    }
    treasureType = *type;
    // Items handed in by the creator follow those from the text.
    if (itemModels) items.insert(items.end(), itemModels->begin(), itemModels->end());
    map.AddOneTreasure(info.X, info.Y, items, static_cast<int32_t>(treasureType));
}

bool TreasureEvent::HandleArgs() {
    if (MapEventInfo.EventStr.empty()) return true;
    const std::vector<std::string_view> parts = base::Split(MapEventInfo.EventStr, '#');
    // Reads id and count pairs and leaves an odd last part for GetTreasureType. "1#50#2#10#3"
    // gives 50 of item 1 and 10 of item 2, and the final 3 makes it a BigBox. Pairs read before a
    // bad one stay in items, but the constructor then places no treasure.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        table::ItemStack item;
        if (base::ParseInt32(parts[i], item.id) != base::IntParse::Ok ||
            base::ParseInt32(parts[i + 1], item.count) != base::IntParse::Ok)
            return false;
        items.push_back(item);
    }
    return true;
}

std::optional<TreasureType> TreasureEvent::GetTreasureType(const std::string& eventStr) {
    if (eventStr.empty()) return TreasureType::SmallBox;
    const std::vector<std::string_view> parts = base::Split(eventStr, '#');
    // An even count is pairs alone, with no type at the end. A single part such as "1" is
    // therefore a type without items, here MPBox.
    if (parts.size() % 2 == 0) return TreasureType::SmallBox;
    int32_t type = 0;
    if (base::ParseInt32(parts.back(), type) != base::IntParse::Ok) return std::nullopt;
    return static_cast<TreasureType>(type);
}

void TreasureEvent::WriteSyncState(BattleStateWriter& w) const {
    MapEvent::WriteSyncState(w);
    w.Int("treasureType", static_cast<int32_t>(treasureType));
    w.Int("items", static_cast<int64_t>(items.size()));
}

// ---- NeutralTowerEvent ---------------------------------------------------------------------------

NeutralTowerEvent::NeutralTowerEvent(Map& m, MapEventManager& owner, const ObjEventInfo& info)
    : MapEvent(m, owner, info) {
    int32_t towerID = 0;
    // The row is looked up only after the id has parsed, so a bad number and an unknown tower are
    // refused alike.
    if (base::ParseInt32(info.EventStr, towerID) != base::IntParse::Ok || !battle().Config().GetTowerByid(towerID)) {
        MapEventText::Refuse(info);
        return;
    }
    // The tower spawns when the battle reports itself initialised, not while events are being
    // created. The handler captures this event, which must still exist then.
    battle().BattleEvent().BattleInited.Add(
        [this, towerID] { host().SpawnTower(towerID, Cell(), Fix64::Zero, Fix64::Zero, true, true); });
}

// ---- GraveEvent ----------------------------------------------------------------------------------

GraveEvent::GraveEvent(Map& m, MapEventManager& owner, const ObjEventInfo& info) : MapEvent(m, owner, info) {
    const std::optional<std::vector<int32_t>> parts = MapEventText::Parts(info.EventStr);
    // The door id and the direction are both required; further numbers are ignored.
    if (!parts || parts->size() < 2) {
        MapEventText::Refuse(info);
        return;
    }
    DoorID = (*parts)[0];
    dir = (*parts)[1];
    pos = FixVector3(Fix64(info.X), Fix64::Zero, Fix64(info.Y));
    state = State::Close;
    // Registered at construction rather than in the handler below, so GetDoor knows this position
    // before the battle is initialised.
    map.AddDoor(DoorID, info.X, info.Y);
    ::BattleEvent& events = battle().BattleEvent();
    // The wave handlers are added after the object is requested, so the first wave they see can
    // already animate it. Without a view go stays null; the state still advances, because it is
    // synced and must not depend on what is displayed.
    events.BattleInited.Add([this] {
        // Presentation: the grave's object, turned by -dir x 90 degrees about the vertical axis.
        if (map.View) go = map.View->ShowObject("Effect", "tomb1", pos);
        ::BattleEvent& hub = battle().BattleEvent();
        hub.WaveStart.Add([this](int32_t wave) { OnWaveStart(wave); });
        hub.WaveEnd.Add([this](int32_t wave) { OnWaveEnd(wave); });
    });
}

// Wave numbers count from 0, so with 5 waves the last is 4.
bool GraveEvent::IsLastWave(int32_t wave) const {
    return wave == static_cast<int32_t>(battle().Map().Waves().size()) - 1;
}

bool GraveEvent::WaveUsesDoor(int32_t wave) const {
    const std::vector<SheetInfo>& waves = battle().Map().Waves();
    // OnWaveStart asks about wave + 1, so the index is checked before use.
    if (wave < 0 || static_cast<size_t>(wave) >= waves.size()) return false;
    for (int32_t door : waves[static_cast<size_t>(wave)].DoorID)
        if (door == DoorID) return true;
    return false;
}

// Moves at most one state per wave start, looking one wave ahead. With 6 waves and a door used
// only by wave 3, the start of wave 2 gives ReadyToOpen, the start of wave 3 Opening, and the end
// of wave 3 Closed. Closed is final, as no branch leaves it.
void GraveEvent::OnWaveStart(int32_t wave) {
    if (IsLastWave(wave)) return;
    if (state == State::Close) {
        if (!WaveUsesDoor(wave + 1)) return;
        state = State::ReadyToOpen;
        if (go) go->PlayAnim("stand2");
    } else if (state == State::ReadyToOpen) {
        state = State::Opening;
        if (go) go->PlayAnim("stand3");
    }
}

void GraveEvent::OnWaveEnd(int32_t wave) {
    if (IsLastWave(wave) || state != State::Opening) return;
    // The grave closes only when no remaining wave uses its door. If waves 2 and 4 share it, the
    // end of wave 2 changes nothing.
    const auto count = static_cast<int32_t>(battle().Map().Waves().size());
    for (int32_t later = wave + 1; later < count; ++later)
        if (WaveUsesDoor(later)) return;
    state = State::Closed;
    if (go) go->PlayAnim("stand1");
}

void GraveEvent::WriteSyncState(BattleStateWriter& w) const {
    MapEvent::WriteSyncState(w);
    w.Int("DoorID", DoorID);
    w.Int("state", static_cast<int32_t>(state));
}

// ---- WindowOutEvent ------------------------------------------------------------------------------

WindowOutEvent::WindowOutEvent(Map& m, MapEventManager& owner, const ObjEventInfo& info) : MapEvent(m, owner, info) {
    const BattleGrid at(info.X, info.Y);
    // The text is read through MapEventInfo when the hero arrives, so the ObjEventInfo must
    // outlive the event. The subscription stays, and each arrival shows the text again.
    battle().BattleEvent().HeroMoveEvent.Add([this, at](BattleGrid g, bool&) {
        if (g == at) battle().Fx().ShowTalk(MapEventInfo.EventStr);
    });
}

// ---- BigMushRoomEvent ----------------------------------------------------------------------------

IMapSceneObject* BigMushRoomEvent::InitModel(Map& map, BattleGrid pos) {
    if (!map.View) return nullptr;
    const std::string name = BrushTypeName(static_cast<int32_t>(EnumBrushType::BigMushRoom));
    // The name is joined as name, '^', name, 1, so a brush called "A" would ask for "A^A1".
    return map.View->ShowObject("", base::Format("{0}^{1}{2}", name, name, 1),
                                FixVector3(Fix64(pos.x), Fix64::Zero, Fix64(pos.y)));
}

BigMushRoomEvent::BigMushRoomEvent(Map& m, MapEventManager& owner, const ObjEventInfo& info)
    : MapEvent(m, owner, info) {
    const BattleGrid p(info.X, info.Y);
    const table::CommonDefine* common = battle().Config().GetCommon();
    // A missing common row and a row without a mushroom buff both end in the refusal below.
    const auto buff = common ? table::CommonRules::MushroomBuff(*common) : std::nullopt;
    if (!buff) {
        MapEventText::Refuse(info);
        return;
    }
    // Requested once at construction and captured by the handler; it is null without a view.
    IMapSceneObject* model = InitModel(map, p);
    const int32_t buffID = buff->first;
    const int32_t duration = buff->second;
    battle().BattleEvent().HeroMoveEvent.Add([this, p, model, buffID, duration](BattleGrid g, bool&) {
        // Stays subscribed: every later arrival on the cell adds the buff again.
        if (g != p) return;
        if (model) model->SetActive(false);
        battle().Fx().PlaySound("mushroom", false);
        map.RemoveBrush(p.x, p.y, EnumBrushType::BigMushRoom);
        // With no hero the buff is skipped, though the model and brush are already gone. The hero
        // is passed for both unit arguments.
        if (Unit* hero = host().HeroUnit()) host().AddBuff(hero, hero, buffID, Fix64(duration), 1, Fix64::Zero);
    });
}
