/*
 * Makes battles from set-ups and runs them to the end. MakeRun is the shared base: it turns each
 * side into a set-up record, a freshly parsed map and an input log, builds a one-side or paired
 * BattleRun from them, and starts the automatic player unless the run is a replay. PlaySetup steps
 * such a run while gathering hashes, digests, logs and a summary line per side; MakeBattle hands
 * the run over unstepped, and StateAt steps it to one frame and dumps it. Faults in loading or
 * making come back as failed Results, passed up with the file or side they concern.
 */
#include "tools/battlerun/Play.h"

#include <algorithm>
#include <cstdio>

#include "base/FileRead.h"
#include "base/Log.h"
#include "base/TextEscape.h"
#include "battle/convert/BattleConvert.h"
#include "battle/sim/map/MapInfoLoad.h"
#include "battle/sim/units/Hero.h"
#include "battle/skills/HandCard.h"
#include "config/Config.h"

namespace battlerun {

base::Result<std::unique_ptr<DataFolder>> DataFolder::Load(const std::string& folder) {
    using R = base::Result<std::unique_ptr<DataFolder>>;
    const std::string path = folder + "/Config.bin";
    base::Result<std::vector<uint8_t>> bytes = base::ReadFileBytes(path);
    if (!bytes) return R::Fail(bytes.Error());
    auto config = table::ConfigFromBin(*bytes);
    if (!config) return R::Fail(path + ": " + config.Error());
    auto data = std::unique_ptr<DataFolder>(new DataFolder());
    data->m_folder = folder;
    data->m_config = std::move(config).Value();
    return data;
}

// The name is turned into a path before anything is read, so a refused name never reaches the file
// system. MakeRun passes the MapID of the side's record here, which in a replay from battle logs
// comes out of the bytes.
base::Result<std::shared_ptr<const MapInfo>> DataFolder::Map(const std::string& name, int32_t side) {
    using R = base::Result<std::shared_ptr<const MapInfo>>;
    const std::optional<std::string> path = MapInfoLoad::MapFilePath(m_folder, name);
    if (!path) return R::Fail("map " + base::QuoteText(name) + " is not a plain file name of the data folder");
    base::Result<std::vector<uint8_t>> bytes = base::ReadFileBytes(*path);
    if (!bytes) return R::Fail(bytes.Error());
    // The loader can fail in two ways, a null map or an exception; both become a failed Result
    // with the path in front, so callers have one kind of failure to handle.
    try {
        std::shared_ptr<const MapInfo> map = MapInfoLoad(*m_config).LoadMapFile(*bytes, side);
        if (!map) return R::Fail(*path + ": the map does not parse");
        return map;
    } catch (const std::exception& e) {
        return R::Fail(*path + ": " + e.what());
    }
}

namespace {

// What MakeRun hands back. fx stays null unless the recorder was asked for, so readers test it
// first.
struct Made {
    std::unique_ptr<BattleRun> run;
    std::vector<std::shared_ptr<BattleInfo>> infos;
    std::shared_ptr<BattleFxRecorder> fx;
};

// The set-up record of one side from its battle log bytes, with what the bytes leave out taken
// from the set-up file.
base::Result<std::shared_ptr<BattleInfo>> InfoFromBytes(const std::vector<uint8_t>& bytes, const SideSpec& spec,
                                                        const table::Config& config) {
    using R = base::Result<std::shared_ptr<BattleInfo>>;
    std::string why;
    std::shared_ptr<BattleInfo> info = BattleConvert::DeserializeBattleInfo(bytes, config, &why);
    if (!info) return R::Fail(why);
    info->Side = spec.mapSide;
    info->Playerinfo.uid = spec.uid;
    info->Playerinfo.name = spec.name;
    info->IsRobot = spec.robot;
    info->IsTest = spec.test;
    // Derived from the battle type in the bytes, not from the set-up file: true for each type but
    // Dungen.
    info->UseDefenseAI = info->BattleType != table::BattleType::Dungen;
    for (const LevelSpec& p : spec.items) info->PropList.push_back({p.id, p.level});
    return info;
}

base::Result<Made> MakeRun(DataFolder& data, const Setup& setup, const ReplayFrom* from, const DefenseAISwitches& ai,
                           bool fx) {
    using R = base::Result<Made>;
    // A non-null `from` is enough to make this a replay, whichever source it holds: IsReplay is
    // set on each side and the automatic player is left unstarted.
    const bool replay = from != nullptr;
    const SavedLogs* logs = from ? from->logs : nullptr;
    const auto* bytes = from ? from->battleLogs : nullptr;
    // Both counts are checked before the loop because it indexes the logs and the bytes with the
    // set-up's side number. A one-side log with a two-side set-up stops here instead of reading
    // past the end.
    if (logs && logs->sides.size() != setup.sides.size())
        return R::Fail("the log has " + std::to_string(logs->sides.size()) + " sides, the set-up " +
                       std::to_string(setup.sides.size()));
    if (bytes && bytes->size() != setup.sides.size())
        return R::Fail("there are " + std::to_string(bytes->size()) + " battle logs for " +
                       std::to_string(setup.sides.size()) + " sides");
    Made made;
    std::vector<BattleRun::SideSetup> sides;
    for (size_t i = 0; i < setup.sides.size(); ++i) {
        const SideSpec& spec = setup.sides[i];
        auto info = bytes ? InfoFromBytes((*bytes)[i], spec, data.Config()) : MakeInfo(spec, data.Config());
        if (!info) return R::Fail("side " + std::to_string(i) + ": " + info.Error());
        (*info)->IsReplay = replay;
        // The map name comes from the record, not from spec.map, so a replay from battle logs
        // loads the map those logs name. The side to parse it for still comes from the set-up.
        auto map = data.Map((*info)->MapID, spec.mapSide);
        if (!map) return R::Fail(map.Error());
        made.infos.push_back(*info);
        // A played side plays the set-up's inputs as a resumed battle replays its log: up to their
        // last frame the battle reads them, then the side goes on live. A replay has them in its
        // saved log.
        BattleRecord::InputLog inputs = logs ? logs->sides[i] : BattleRecord::InputLog{};
        if (!replay && !spec.inputs.empty()) {
            inputs = spec.inputs;
            (*info)->LastFrameID(spec.inputs.rbegin()->first);
        }
        // In a replay from battle logs alone, `inputs` is empty here, since the inputs came in
        // with the deserialized record. The map and inputs are moved, while the record is shared
        // with made.infos.
        sides.push_back({*info, std::move(*map), std::move(inputs), ai});
    }
    BattleSystems systems;
    if (fx) {
        // One recorder takes both kinds of view request, so its Lines keep them in a single
        // sequence.
        made.fx = std::make_shared<BattleFxRecorder>();
        systems.Views.Fx = made.fx;
        systems.Views.Presentation = made.fx;
    }
    // A set-up has one side or two: a count other than one takes the pair path, which reads
    // sides[0] and sides[1].
    auto run = sides.size() == 1
                   ? BattleRun::Make(data.Config(), std::move(sides[0]), systems)
                   : BattleRun::MakePair(data.Config(), std::move(sides[0]), std::move(sides[1]), systems);
    if (!run) return R::Fail(run.Error());
    made.run = std::move(*run);
    // The automatic player plays every side of a played run, as a player who switched it on at
    // the start: the battle screen's switch sets it going, restarts it and, on a PvE screen, lets
    // it leave walk-only mode (a hero-replacing map would otherwise only walk the hero).
    if (!replay)
        for (size_t i = 0; i < made.run->SideCount(); ++i)
            if (IDefenseAI* player = made.run->Side(i).DefenseAI.get()) {
                player->SetStartAI(true);
                // The switch-on steps belong to the concrete DefenseAI; another IDefenseAI gets
                // just SetStartAI.
                if (auto* defense = dynamic_cast<DefenseAI*>(player)) {
                    defense->UsedAI = true;
                    defense->RestartAI();
                    if (!made.run->Info(i).IsPvp()) defense->AlisSpecial();
                }
            }
    return made;
}

}  // namespace

base::Result<RunRecord> PlaySetup(DataFolder& data, const Setup& given, const PlayOptions& options,
                                  const ReplayFrom* replay, std::string_view setupFile) {
    using R = base::Result<RunRecord>;
    RunRecord record;
    record.setup = given;
    // The seed goes into the record's own copy, so a saved set-up names the seed asked for.
    // hasSeed is a separate flag because 0 can be a seed too. InfoFromBytes takes no seed from the
    // set-up, so a replay from battle logs keeps the one in the bytes.
    if (options.hasSeed)
        for (SideSpec& side : record.setup.sides) side.seed = options.seed;
    auto made = MakeRun(data, record.setup, replay, options.ai, options.fx);
    if (!made) return R::Fail(base::EscapeText(std::string(setupFile)) + ": " + made.Error());
    BattleRun& run = *made->run;
    std::vector<int32_t> kills(run.SideCount(), 0);
    // The handlers refer to `kills` and `run`. Declared after both, the subscriptions are
    // destroyed before them; keep that order.
    std::vector<base::Subscription> subscriptions;
    for (size_t i = 0; i < run.SideCount(); ++i)
        if (run.Side(i).BattleEvent)
            subscriptions.push_back(
                run.Side(i).BattleEvent->MonsterDead.Subscribe([&kills, i](Monster*) { ++kills[i]; }));
    // With the view trace, the card dungeon's deck too: what each draw deals and each offer holds
    // (card id:row), and each choice.
    if (options.fx)
        for (size_t i = 0; i < run.SideCount(); ++i)
            if (run.Side(i).DungenCard) {
                ::BattleEvent& events = *run.Side(i).BattleEvent;
                subscriptions.push_back(events.DrawCard.Subscribe([&run](const HandCardList& cards) {
                    std::string line;
                    for (const HandCard* c : cards)
                        line += " " + std::to_string(c->CardId()) + ":" + std::to_string(c->CardDef().id);
                    std::printf("deck %d draw%s\n", run.Frame(), line.c_str());
                }));
                subscriptions.push_back(events.DrawTechCard.Subscribe([&run](const HandTechCardList& techs) {
                    std::string line;
                    for (const HandTechCard* t : techs)
                        line += " " + std::to_string(t->cardId) + ":" + std::to_string(t->CardDef->id);
                    std::printf("deck %d offer%s\n", run.Frame(), line.c_str());
                }));
                // This event carries no cards, so the handler reads the hand from the side's
                // DungenCard when it fires.
                subscriptions.push_back(events.CardChanged.Subscribe([&run, i] {
                    std::string line;
                    for (const HandCard* c : run.Side(i).DungenCard->HandCards())
                        line += " " + std::to_string(c->CardId()) + ":" + std::to_string(c->CardDef().id);
                    std::printf("deck %d hand%s\n", run.Frame(), line.c_str());
                }));
                // The choice is read as the last entry of ChosenTechs(), which relies on it being
                // added before the event fires.
                subscriptions.push_back(events.ChooseTechCard.Subscribe([&run, i] {
                    const auto& chosen = run.Side(i).DungenCard->ChosenTechs();
                    std::printf("deck %d chose %d:%d\n", run.Frame(), chosen.back()->cardId,
                                chosen.back()->CardDef->id);
                }));
            }
    // Counts the recorder lines already printed, so each call prints just the new ones, under the
    // frame the run has reached.
    size_t fxPrinted = 0;
    auto printFx = [&] {
        if (!made->fx) return;
        for (; fxPrinted < made->fx->Lines.size(); ++fxPrinted)
            std::printf("fx %d %s\n", run.Frame(), made->fx->Lines[fxPrinted].c_str());
    };
    const int32_t every = options.digestEvery;
    auto stateOfFrame = [&] {
        // A 0 is stored for skipped frames so that the index stays the frame number: with every =
        // 5, entries 0, 5 and 10 hold digests and 1 to 4 hold 0.
        if (every > 0) record.digests.push_back(record.frames % every == 0 ? run.StateDigest() : 0);
        if (options.traceHashes) record.hashes.push_back(run.StateHash());
    };
    // Frame 0 is handled before the first step: requests made while building the battle are
    // printed, and the first hash and digest describe the starting state.
    printFx();
    stateOfFrame();
    while (!run.IsOver() && record.frames < options.maxFrames) {
        run.Step();
        ++record.frames;
        printFx();
        stateOfFrame();
    }
    // Fills in the last frame when it missed the interval: with every = 5 and 12 frames, entry 12
    // was stored as 0 and is replaced here.
    if (every > 0 && record.frames % every != 0) record.digests.back() = run.StateDigest();
    // Without tracing this is the sole hash, and FinalHash() needs it, as it reads the back of the
    // list.
    if (!options.traceHashes) record.hashes.push_back(run.StateHash());
    // Asked of the run, not of the frame count: a battle that ends exactly on frame maxFrames has
    // not timed out.
    record.timedOut = !run.IsOver();
    for (size_t i = 0; i < run.SideCount(); ++i) {
        record.logs.sides.push_back(run.Info(i).BattleRecord->Inputs);
        if (options.battleLogs) record.battleLogs.push_back(BattleConvert::SerializeBattleInfo(run.Info(i)));
    }
    for (size_t i = 0; i < run.SideCount(); ++i) {
        const Battle& b = run.Side(i);
        const SideSpec& spec = record.setup.sides[i];
        const char* state = run.GameState(i) == GameState::Win    ? "Win"
                            : run.GameState(i) == GameState::Lose ? "Lose"
                            : run.GameState(i) == GameState::Draw ? "Draw"
                                                                  : "Unfinish";
        const std::string end = Battle::GetResultStatus(b);
        const Fix64 score = b.BattleResult ? b.BattleResult->KillMonsterScore() : Fix64();
        char line[1024];
        // The c_str() pointers of temporaries stay valid until this call returns. An empty end
        // line prints as "-", so the field is never blank.
        std::snprintf(line, sizeof line,
                      "battle %s side %zu map %s seed %d frames %d state %s end %s gold %s life %d kills %d "
                      "score %s hash %s",
                      base::EscapeText(record.setup.name.empty() ? std::string(setupFile) : record.setup.name).c_str(),
                      i, base::EscapeText(spec.map).c_str(), spec.seed, b.Frame(), state,
                      end.empty() ? "-" : base::EscapeText(end).c_str(), b.Gold().ToString().c_str(),
                      b.Hero && b.Hero->Prop ? b.Hero->Prop->Life : 0, kills[i], score.ToString().c_str(),
                      Hex(record.FinalHash()).c_str());
        record.lines.push_back(line);
    }
    return record;
}

base::Result<std::unique_ptr<BattleRun>> MakeBattle(DataFolder& data, const Setup& setup, const ReplayFrom* replay,
                                                    const DefenseAISwitches& ai) {
    auto made = MakeRun(data, setup, replay, ai, false);
    if (!made) return base::Result<std::unique_ptr<BattleRun>>::Fail(made.Error());
    return std::move(made->run);
}

// Builds the battle anew and steps it from the start, so the cost grows with `frame`; 0 gives the
// state before any step, and a battle that ends sooner gives its final state. There is no seed
// option here: to revisit a run played with another seed, pass the set-up from its RunRecord and
// the same `ai`.
base::Result<std::string> StateAt(DataFolder& data, const Setup& setup, const ReplayFrom* replay, int32_t frame,
                                  const DefenseAISwitches& ai) {
    auto made = MakeRun(data, setup, replay, ai, false);
    if (!made) return base::Result<std::string>::Fail(made.Error());
    for (int32_t f = 0; f < frame && !made->run->IsOver(); ++f) made->run->Step();
    return made->run->StateDump();
}

}  // namespace battlerun
