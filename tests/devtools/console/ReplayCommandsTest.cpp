// The console's description printers on a small configuration, and its replay commands on files
// of the persistent folder and on the recording network sink.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/Log.h"
#include "battle/session/BattlePanelArgs.h"
#include "battle/session/BattleSystem.h"
#include "core/Base64.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/XFile.h"
#include "core/ui/UIController.h"
#include "core/ui/UIManager.h"
#include "engine/ui/UIBuilder.h"
#include "protocol/battle/battle_log.h"
#include "pvp/PvpSystem.h"
#include "support/ClientParts.h"
#include "tests/battle/convert/ConvertFixture.h"
#include "tests/devtools/console/ConsoleFixture.h"

using consoletest::ConsoleFixture;

namespace {

// Keeps the Info lines in order and drops those that begin with " para", so that a test can
// compare a printer's output as a whole. The search is tied to position 0: the same word later in
// a line does not drop it.
std::vector<std::string> InfoLines(const base::LogCapture& capture) {
    std::vector<std::string> out;
    for (const auto& line : capture.Lines())
        if (line.level == base::LogLevel::Info && line.text.rfind(" para", 0) != 0) out.push_back(line.text);
    return out;
}

// The loading panel: keeps the record of each open.
class LoadPanel : public UIController {
public:
    // Static, because the tests never hold the panel object itself. The list outlives every panel
    // and is shared by all tests of the process, so the fixture empties it before each one; its
    // shared pointers keep the records alive for the checks.
    static inline std::vector<std::shared_ptr<BattleInfo>> opened;
    bool TakeTypedArgs(const std::any& typed, const UIObjects&, std::string&) override {
        // The pointer form of any_cast gives null for another type instead of throwing, so foreign
        // arguments and a record without an own side are both refused with false and not kept.
        const auto* args = std::any_cast<BattleLoadArgs>(&typed);
        if (args && args->self) opened.push_back(args->self);
        return args && args->self;
    }
};

class ReplayCommands : public ConsoleFixture {
protected:
    // The tables are in place before the panels load and the console starts, and the loading panel
    // is registered before LoadPanels. The battle and PvP managers are made last, and their
    // instances are kept for the tests.
    ReplayCommands() {
        std::shared_ptr<table::Config> config = convertfixture::MakeConfig([](table::Config& c) {
            // Both skills have a row, so when skill 12 is not printed the cause is its tech's type
            // and not a missing skill.
            for (int32_t id : {11, 12}) {
                table::ActiveSkillDefine skill;
                skill.id = id;
                skill.Desc = "skill " + std::to_string(id);
                c.ActiveSkill.push_back(skill);
            }
            // The two texts of a skin differ, which makes the flag of the skin printer visible in
            // its output.
            for (int32_t item : {501, 502}) {
                table::HeroSkinDefine skin;
                skin.id = item;
                skin.ItemId = item;
                skin.ItemPieceId = item;
                skin.Desc = "worn by the hero " + std::to_string(item);
                skin.TDesc = "worn by a god tower " + std::to_string(item);
                c.HeroSkin.push_back(skin);
            }
        });
        // After the load's checks, which refuse two skill-level techs naming one skill: the
        // printer still walks whatever rows the table holds.
        auto tech = [&](table::TechActionType type, std::vector<int32_t> args) {
            table::TechDefine row;
            row.TechActionType = type;
            row.TechArgs1 = std::move(args);
            config->Tech.push_back(row);
        };
        // Of these four rows only the first and the last are printed: the second names no skill
        // and the third is of another type. Both name skill 11, so a correct printer writes it
        // twice and a printer that merges repeats is caught.
        tech(table::TechActionType::UpgradeTowerSkillLevel, {11, 5});
        tech(table::TechActionType::UpgradeTowerSkillLevel, {});
        tech(static_cast<table::TechActionType>(1), {12});
        tech(table::TechActionType::UpgradeTowerSkillLevel, {11});
        ResManager::Config = config;
        kit->Register(UIPanel::BattleLoad, PanelRootKind::Sorted, [](engine::UINode& root) { root.Add<LoadPanel>(); });
        kit->LoadPanels();
        LoadPanel::opened.clear();
        Start();
        testsupport::MakeManagers<PvpSystem, BattleSystem>(*kit->root());
        battles = BattleSystem::Instance;
        pvp = PvpSystem::Instance;
    }
    // The configuration is a static shared with other tests, so it is taken away again here.
    ~ReplayCommands() override { ResManager::Config = nullptr; }

    BattleSystem* battles = nullptr;
    PvpSystem* pvp = nullptr;
};

TEST_F(ReplayCommands, TheWeaponPrinterTakesOnlySkillLevelTechsWithASkillAndTheSkinPrinterEveryRow) {
    const table::Config& config = *ResManager::Config;
    {
        base::LogCapture capture;
        ASSERT_TRUE(gm->DoString("PrintWeaponDesc 3"));
        // The expected text comes from the table's own call with the number given in the command.
        // The test therefore fixes which rows are printed and in which order, not the wording.
        const std::string desc = config.GetWeaponDesc(11, 3);
        // Without this check two empty texts would compare as equal and prove nothing.
        ASSERT_NE(desc, "");
        EXPECT_EQ(InfoLines(capture), (std::vector<std::string>{"id 11", desc, "id 11", desc}));
    }
    {
        base::LogCapture capture;
        ASSERT_TRUE(gm->DoString("PrintWeaponUpgradeDesc 2"));
        const std::string desc = config.GetWeaponUpgradeDesc(11, 2);
        EXPECT_EQ(InfoLines(capture), (std::vector<std::string>{"id 11", desc, "id 11", desc}));
    }
    {
        base::LogCapture capture;
        // If the two texts were the same, a printer that turned its flag round would pass
        // unnoticed.
        ASSERT_NE(config.GetHeroSkinDesc(501, false), config.GetHeroSkinDesc(501, true));
        ASSERT_TRUE(gm->DoString("PrintHeroSkinDesc false"));
        // One line for each skin in table order, with no "id" line between them, unlike the weapon
        // printers.
        EXPECT_EQ(InfoLines(capture),
                  (std::vector<std::string>{config.GetHeroSkinDesc(501, false), config.GetHeroSkinDesc(502, false)}));
    }
}

TEST_F(ReplayCommands, AReplayFileIsReadRawOrAsStrictBase64AndStartsNothingWhenItDoesNotDecode) {
    const SprotoType::pvp::BattleField field =
        convertfixture::Field({convertfixture::Side(1), convertfixture::Side(2)});
    const std::vector<uint8_t> fieldBytes = field.encode();
    const std::vector<uint8_t> logBytes = convertfixture::MinimalLog().encode();
    // The same field is stored once as base64 and once as raw bytes, so both ways of reading must
    // lead to the same kind of match.
    ASSERT_TRUE(XFile::CreatePersisitentFile("field64", base64::Encode(fieldBytes)));
    ASSERT_TRUE(XFile::CreatePersisitentFile("fieldRaw", std::span<const uint8_t>(fieldBytes)));
    ASSERT_TRUE(XFile::CreatePersisitentFile("log", std::span<const uint8_t>(logBytes)));
    // Padding in the middle of the text, which a strict reader must refuse; the file after it is
    // valid but for one leading blank.
    ASSERT_TRUE(XFile::CreatePersisitentFile("bad64", "QUJD=RE="));
    ASSERT_TRUE(XFile::CreatePersisitentFile("blank64", " " + base64::Encode(fieldBytes)));
    const std::vector<uint8_t> none, junk{0x07, 0x00, 0x01};
    ASSERT_TRUE(XFile::CreatePersisitentFile("empty", std::span<const uint8_t>(none)));
    ASSERT_TRUE(XFile::CreatePersisitentFile("junk", std::span<const uint8_t>(junk)));

    struct Case {
        const char* line;
        const char* error;  // part of the command's error; empty: the match starts
        bool pvpType;       // the battle type became Pvp
    };
    // The first flag chooses a PvP field over a battle log, the second base64 text over raw bytes,
    // and the last word names the file. With neither a second flag nor a name, as in the first
    // case, the file is battleSave.
    const Case cases[] = {
        {"ReplayBattleSave false", "no replay file battleSave", false},
        // The version "7" is not the client's: no check here; both sides open as a replay.
        {"ReplayBattleSave true true field64", "", true},
        {"ReplayBattleSave true false fieldRaw", "", true},
        // The log is of no replay version: the starter refuses it.
        {"ReplayBattleSave false false log", "cannot be replayed", false},
        {"ReplayBattleSave true true bad64", "not base64", false},
        {"ReplayBattleSave true true blank64", "not base64", false},
        {"ReplayBattleSave false false empty", "is empty", false},
        {"ReplayBattleSave true true empty", "no replay text", false},
        {"ReplayBattleSave false false junk", "is not a battle log", false},
        {"ReplayBattleSave false false ../x", "no replay file ../x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Set back for each case, because a match started by an earlier one would leave Pvp behind
        // and a refused command would seem to have changed the type.
        battles->m_battle_type = table::BattleType::Pve;
        base::LogCapture capture;
        // The list grows over the whole loop, so each case counts from its own start: one more for
        // a match, none for an error.
        const size_t opened = LoadPanel::opened.size();
        base::Status s = gm->DoString(c.line);
        if (*c.error == '\0') {
            ASSERT_TRUE(s.Ok()) << s.Error();
            ASSERT_EQ(LoadPanel::opened.size(), opened + 1);
            EXPECT_EQ(LoadPanel::opened.back(), pvp->selfBattleInfo);
            ASSERT_NE(pvp->opponentBattleInfo, nullptr);
            EXPECT_TRUE(pvp->selfBattleInfo->IsReplay);
            EXPECT_TRUE(pvp->opponentBattleInfo->IsReplay);
            EXPECT_EQ(battles->m_stage, BattleSystem::BattleStage::Battling);
            // A started match leaves the stage at Battling; it is put back so that the next case
            // begins outside a battle.
            battles->m_stage = BattleSystem::BattleStage::UnBattle;
            continue;
        }
        ASSERT_FALSE(s.Ok());
        EXPECT_NE(s.Error().find(c.error), std::string::npos) << s.Error();
        EXPECT_EQ(LoadPanel::opened.size(), opened);
        EXPECT_EQ(battles->m_battle_type == table::BattleType::Pvp, c.pvpType);
        // Compared as a string_view because == on two char pointers would compare addresses, not
        // text.
        if (std::string_view(c.line) == "ReplayBattleSave false") {
            EXPECT_TRUE(capture.Contains("ReadByteFile null : "));
        }
    }
    EXPECT_FALSE(XFile::LoadPersisitentByteFile("battleSave")) << "a named file leaves battleSave alone";
    EXPECT_FALSE(XFile::LoadPersisitentByteFile("../x"));
}

TEST_F(ReplayCommands, TheAbnormalLogReplyReplacesBattleSaveAndReplaysIt) {
    SprotoType::GetPveabnormalLog::response reply;
    // Two replies with different ids: the second shows that the file is replaced, neither kept nor
    // added to.
    for (const char* id : {"first", "second"}) {
        SprotoType::battle::BattleLog log = convertfixture::MinimalLog();
        log.log_id(id);
        // The log needs the client's own replay version, since the starter refuses a log of any
        // other, as the "cannot be replayed" case above shows.
        log.version(Setting::RepVersion());
        reply.mutable_battle_log() = log;
        const size_t before = LoadPanel::opened.size();
        gm->SCGetPveabnormalLog(reply);
        EXPECT_EQ(*XFile::LoadPersisitentByteFile("battleSave"), log.encode());
        // The file read back opens as a replay.
        ASSERT_EQ(LoadPanel::opened.size(), before + 1) << id;
        EXPECT_TRUE(LoadPanel::opened.back()->IsReplay);
        // The id could only come from the log just saved, so the replay opened is this reply's and
        // not the one before.
        EXPECT_EQ(LoadPanel::opened.back()->LogID, id);
    }
    SprotoType::GetPveabnormalLog::response empty;
    // Holds the second log at this point, so the comparison below would notice both a deleted and
    // an emptied file.
    const auto kept = XFile::LoadPersisitentByteFile("battleSave");
    gm->SCGetPveabnormalLog(empty);
    EXPECT_EQ(XFile::LoadPersisitentByteFile("battleSave"), kept) << "a reply without a log writes nothing";
}

TEST_F(ReplayCommands, TheServerAsksAreSentAndWaitForNothing) {
    auto& sent = kit->sink().sent;
    // Emptied so that the indexes 0 to 2 below belong to the three commands alone.
    sent.clear();
    // The flag chooses the request: false asks for a battle log, true for a PvP battle log, which
    // carries only the id.
    ASSERT_TRUE(gm->DoString("Replay false L7"));
    ASSERT_TRUE(gm->DoString("Replay true B9"));
    ASSERT_TRUE(gm->DoString("ReplayCheat -5 L3"));
    ASSERT_EQ(sent.size(), 3u);

    SprotoType::GetBattleLog::request log;
    log.log_id("L7");
    log.is_share(false);
    EXPECT_EQ(sent[0].tag, SprotoType::GetBattleLog::request::Tag);
    EXPECT_EQ(sent[0].text, log.ToString());
    // This local hides the fixture's member of the same name for the rest of the test.
    SprotoType::GetPvpBattleLog::request pvp;
    pvp.log_id("B9");
    EXPECT_EQ(sent[1].tag, 212);
    EXPECT_EQ(sent[1].text, pvp.ToString());
    SprotoType::GetPveabnormalLog::request cheat;
    // The negative number must reach the request with its sign.
    cheat.uid(-5);
    cheat.log_id("L3");
    EXPECT_EQ(sent[2].tag, 1022);
    EXPECT_EQ(sent[2].text, cheat.ToString());
}

}  // namespace
