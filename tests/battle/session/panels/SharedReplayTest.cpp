// Shared replays on the battle-screen kit (the sample tables): the records box sending what each
// record id names, the clipboard watcher handing a shared id over once (also across a restart and
// after a guide), the report card of a recorded battle, the replay-video overlay and the share
// request.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "battle/session/BattleSystem.h"
#include "battle/session/ReceiveData.h"
#include "battle/session/panels/MainRecPanel.h"
#include "battle/session/panels/ReplayVideo.h"
#include "battle/view/hud/VideoReport.h"
#include "config/Config.h"
#include "core/SaveManager.h"
#include "core/ui/UIController.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SystemInfo.h"
#include "engine/Transform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UIBuilder.h"
#include "protocol/battle/battle_log.h"
#include "services/ShareManager.h"
#include "services/android/AndroidDevice.h"
#include "services/android/AndroidJava.h"
#include "services/android/AndroidProxyBridge.h"
#include "support/ClientParts.h"
#include "tests/battle/view/BattleScreenKit.h"
#include "tutorial/GuideManager.h"

namespace {

namespace S = SprotoType;
using table::BattleType;
using testsupport::BattleScreenKit;

// The settings panel's records box, alone on a panel of its own.
void RegisterRecordsBox(testsupport::PanelKit& panels) {
    panels.Register(UIPanel::Setting, PanelRootKind::AutoSorted, [](engine::UINode& root) {
        root.Add<GameLoadingController>();
        // Built hidden: the box shows only after its Open is called, which RecordsKit does once
        // the panel is up.
        engine::UINode rec = root.Image("WinRec").Stretch().Active(false);
        MainRecPanel::Build(rec);
    });
}

// Opens the settings panel and then the box, so a test starts with an empty, visible input. Box()
// looks the component up by path at each call and dereferences it unchecked, so it may be used
// only while the panel exists. Sent() returns copies, which stay valid when the sink records more.
class RecordsKit : public BattleScreenKit {
public:
    RecordsKit() : BattleScreenKit(RegisterRecordsBox) {
        panels.Open(UIPanel::Setting);
        Box().Open("");
    }
    MainRecPanel& Box() const { return *panels.Find("Setting/WinRec")->GetComponent<MainRecPanel>(); }
    // What went to the server, the panel reports aside.
    std::vector<testsupport::RecordingSink::Sent> Sent() {
        std::vector<testsupport::RecordingSink::Sent> out;
        for (const auto& s : panels.sink().sent)
            if (s.tag != 149) out.push_back(s);
        return out;
    }
};

// A new kit is made for each case, so the sent requests and the tips start empty and one case's
// traffic cannot satisfy the next.
TEST(RecordsBox, EachRecordIdSendsTheRequestItNamesOrShowsItsTipAndTheBoxStaysOpen) {
    struct Case {
        const char* id;
        int32_t tag;  // 0: nothing sent
        std::string fields;
        bool tip;
    };
    // The first character selects the request and is dropped: "41234" asks for PvP log 1234,
    // "11234" for shared log 1234 of battle type 1. "&77&abc" is split at the "&" into user 77 and
    // log abc. An unknown first letter sends nothing and shows the tip, while an empty input does
    // neither.
    const std::vector<Case> cases = {
        {"41234", S::GetPvpBattleLog::Tag, "1234", false},
        {"11234", S::GetBattleLog::Tag, "1234 1 shared", false},
        {"&77&abc", S::GetPveabnormalLog::Tag, "77 abc", false},
        {"x1234", 0, "", true},
        {"", 0, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        RecordsKit kit;
        kit.panels.SetTexts({{"UI_Videotape2", "not a record id"}});
        if (*c.id) kit.panels.Type("Setting/WinRec/Input", c.id);
        // Checks that the id really reached the input field; otherwise a failed typing would look
        // like the empty case, which also sends nothing.
        ASSERT_EQ(kit.Box().m_input_rid->text(), c.id);
        ASSERT_TRUE(kit.panels.Click("Setting/WinRec/ButtonWatch"));
        const auto sent = kit.Sent();
        ASSERT_EQ(sent.size(), c.tag ? 1u : 0u);
        if (c.tag) {
            ASSERT_EQ(sent[0].tag, c.tag);
            const std::span<const uint8_t> bytes(sent[0].bytes);
            std::string fields;
            if (c.tag == S::GetPvpBattleLog::Tag) fields = S::GetPvpBattleLog::request(bytes).log_id();
            if (c.tag == S::GetBattleLog::Tag) {
                const S::GetBattleLog::request r(bytes);
                // The decoded fields are flattened into one string, here "1234 1 shared", so a
                // single comparison covers requests with different fields.
                fields = r.log_id() + " " + std::to_string(r.battle_type()) + (r.is_share() ? " shared" : "");
            }
            if (c.tag == S::GetPveabnormalLog::Tag) {
                const S::GetPveabnormalLog::request r(bytes);
                fields = std::to_string(r.uid()) + " " + r.log_id();
            }
            EXPECT_EQ(fields, c.fields);
        }
        const auto tips = testsupport::RedTipsOf(*kit.tips, testsupport::TipLines::Made);
        EXPECT_EQ(tips, c.tip ? std::vector<std::string>{"not a record id"} : std::vector<std::string>{});
        EXPECT_TRUE(kit.panels.IsActive("Setting/WinRec")) << "the box stays open";
    }
    // Cancel hides the box alone; the settings panel that holds it stays open.
    RecordsKit kit;
    ASSERT_TRUE(kit.panels.Click("Setting/WinRec/ButtonCancel"));
    EXPECT_FALSE(kit.panels.IsActive("Setting/WinRec"));
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::Setting));
}

// The clipboard of the Android stand-in, read through the client's platform bridge.
class ClipboardKit : public BattleScreenKit {
public:
    // The clipboard method is defined before the activity starts, and the bridge and platform are
    // set before the managers are made. Restart comes last because it creates the watcher, which
    // depends on all of these.
    ClipboardKit() {
        device.Define(std::string(android::kShareUtilClass)).staticMethods["GetClipContent"] =
            [this](const android::Object&, const android::Args&) -> android::Value { return clip; };
        device.StartActivity();
        engine::SystemInfo::Current().android = &bridge;
        engine::SystemInfo::Current().platform = engine::RuntimePlatform::Android;
        testsupport::MakeManagers<GuideManager, ShareManager>(*panels.root());
        guides = GuideManager::Instance;
        Restart();
    }
    // SystemInfo outlives the kit and holds a plain pointer to the bridge member, so it is cleared
    // before that member is destroyed.
    ~ClipboardKit() { engine::SystemInfo::Current().android = nullptr; }
    // The device's lambda captures this, and SystemInfo points at this object's bridge; a copy
    // would still read the clipboard text of the kit it was copied from.
    ClipboardKit(const ClipboardKit&) = delete;
    ClipboardKit& operator=(const ClipboardKit&) = delete;

    // The saves and the watcher as a new start of the game makes them, from the saved files.
    void Restart() {
        // Both pointers are null on the first call, which therefore only creates. Later the old
        // components are destroyed at once, so two watchers never answer the same foreground
        // event. The settings are loaded before the new watcher exists, so it finds the last
        // ShareRepId from its first look.
        if (watcher) engine::Object::DestroyImmediate(watcher);
        if (saves) engine::Object::DestroyImmediate(saves);
        saves = panels.root()->AddComponent<SaveManager>();
        saves->LoadSetting();
        watcher = panels.root()->AddComponent<ReceiveData>();
    }
    // The game comes back to the foreground with this on the clipboard.
    void Foreground(std::string text) {
        // The text is in place before the resume notice, since the watcher reads the clipboard in
        // response to it; the step then lets its work run.
        clip = std::move(text);
        panels.engine().NotifyPause(false);
        panels.Step();
    }
    // Counts whole lines, so looking for "1234" does not match a line for "41234". The watcher
    // logs "OnReplay" when it finds an id and "OnReceiveRid" when it hands one over; only the
    // second is counted here. The capture has to exist before the event under test.
    size_t HandedOver(const base::LogCapture& log, const std::string& rid) const {
        size_t n = 0;
        for (const auto& line : log.Lines()) n += line.text == "OnReceiveRid : " + rid;
        return n;
    }

    android::Device device;
    // Declared after device, so the service is installed on a constructed device and removed
    // before that device is destroyed.
    SdkService<android::Device>::Install use{device};
    AndroidProxyBridge bridge;
    std::string clip;
    GuideManager* guides = nullptr;
    SaveManager* saves = nullptr;
    ReceiveData* watcher = nullptr;
};

TEST(ClipboardIds, AShareTextIsHandedOverOnceAlsoAfterARestartAndOtherTextIsIgnored) {
    ClipboardKit kit;
    base::LogCapture log;
    // The id is the text between the two "#" marks; the words around them are dropped.
    kit.Foreground("Watch this #41234# now");
    EXPECT_EQ(kit.HandedOver(log, "41234"), 1u);
    EXPECT_EQ(kit.saves->m_setting.ShareRepId, "41234");
    kit.Foreground("Watch this #41234# now");
    // The new SaveManager has only the saved files to read from, so the id found next shows that
    // it was written out when it was handed over.
    kit.Restart();
    EXPECT_EQ(kit.saves->m_setting.ShareRepId, "41234") << "kept in the saved settings";
    kit.Foreground("Watch this #41234# now");
    EXPECT_EQ(kit.HandedOver(log, "41234"), 1u) << "the same id is acted on once";
    // Fewer than two "#", an empty clipboard, going to the background: nothing.
    for (const char* other : {"no id here", "one # only", ""}) kit.Foreground(other);
    // A valid new id is placed on the clipboard before the pause, so the missing "OnReplay" line
    // is due to the pause itself and not to a text without an id.
    kit.clip = "x #19# y";
    kit.panels.engine().NotifyPause(true);
    kit.panels.Step();
    EXPECT_FALSE(log.Contains("OnReplay : 19"));
    EXPECT_EQ(kit.saves->m_setting.ShareRepId, "41234");
    // The same text is handed over on the return, which shows that going to the background did not
    // use it up. An id different from the stored one counts as new.
    kit.Foreground("x #19# y");
    EXPECT_EQ(kit.HandedOver(log, "19"), 1u);
}

TEST(ClipboardIds, AnIdWaitsWhileAGuideRunsThenGoesOn) {
    ClipboardKit kit;
    base::LogCapture log;
    // A nonzero excute_id means that a guide is running; setting it back to 0 ends it.
    kit.guides->excute_id = 1;
    kit.Foreground("#11234#");
    EXPECT_TRUE(log.Contains("OnReplay : 11234"));
    kit.panels.StepSeconds(2);
    EXPECT_EQ(kit.HandedOver(log, "11234"), 0u);
    // The id is not stored while it waits. Were it stored on discovery, it would already count as
    // acted on and could be lost if the game closed during the guide.
    EXPECT_EQ(kit.saves->m_setting.ShareRepId, "");
    kit.guides->excute_id = 0;
    // No second foreground event is sent: the waiting id goes on by itself within kWait of the
    // guide's end, and the extra 0.1 s keeps the check off the exact boundary.
    kit.panels.StepSeconds(ReceiveData::kWait + 0.1);
    EXPECT_EQ(kit.HandedOver(log, "11234"), 1u);
}

// ---- the report card ------------------------------------------------------------------------------

class ReportKit : public BattleScreenKit {
public:
    ReportKit() {
        // The client's table load runs the presets (the weapon techs by tower type); the kit's does not.
        config->PreSet();
        panels.SetTexts({{"Video_Gate_Name1", "level {0} {1}"},
                         {"Video_Gate_Name2", "endless {0}"},
                         {"Video_Gate_Name4", "match {0}"},
                         {"UI_Difficulty0", "normal"},
                         {"Tech_U_level", "Lv{0}"}});
        engine::UINode node(engine::GameObject::Create("Report"));
        node.gameObject()->transform()->SetParent(panels.Find("UIRoot")->transform(), false);
        VideoReport::Build(node);
        card = node.Add<VideoReport>();
        // A marker text: if it is still there after Init, the card left the line alone, which an
        // empty text could not tell apart from a cleared line.
        card->LevelInfoText->SetText("before");
    }
    // A check point of the tables at the level given (the tables are this kit's own copy).
    int32_t PointAtLevel(int32_t level) {
        // Rewrites the first check point in place and returns its id, so each call changes the row
        // that an earlier call set up. Difficulty 0 selects the text UI_Difficulty0, shown as
        // "normal".
        table::CheckPointDefine& point = config->CheckPoint.front();
        point.Level = level;
        point.Difficult = 0;
        return point.id;
    }
    VideoReport* card = nullptr;
};

TEST(ReportCard, TheLevelLineByBattleKindAndLeftAsItIsForAPointTheTablesLack) {
    struct Case {
        const char* what;
        BattleType type;
        int32_t level;  // the check point's level; 0: a mode naming no check point
        int32_t mode;   // 0: the kind x 100000 + the check point
        const char* shown;
    };
    // The last two digits of a campaign level are the part after the dash: 10203 gives 102 and 3,
    // shown as "102-3". Endless level 20315 is shown as 315. Mode 199999 splits into kind 1 and
    // check point 99999, which the tables lack, so the line is not touched.
    const std::vector<Case> cases = {
        {"campaign", BattleType::Pve, 10203, 0, "level 102-3 normal"},
        {"endless", BattleType::Endless, 20315, 0, "endless 315"},
        {"PvP: the whole mode", BattleType::Pvp, 0, 412345, "match 412345"},
        {"campaign of another player's tables", BattleType::Pve, 0, 199999, "before"},
        {"invasion: no line", BattleType::Invade, 10203, 0, "before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportKit kit;
        auto info = kit.Setup("campaign-1011");
        info->BattleType = c.type;
        // Packs the kind above the check point: for an endless battle, kind 2, the mode is 200000
        // plus the point's id. The point's level is set only when the case gives no mode of its
        // own.
        info->Mode = c.mode ? c.mode : static_cast<int32_t>(c.type) * 100000 + kit.PointAtLevel(c.level);
        kit.card->Init(*info);
        EXPECT_EQ(kit.card->LevelInfoText->text(), c.shown);
    }
}

TEST(ReportCard, CellsForTheLineUpAndAWeaponTechTheRecordLacksShowsLevelOneAndZero) {
    ReportKit kit;
    auto info = kit.Setup("campaign-1011");
    // A tower with a weapon tech: in the record at level 3 and 25 %, then not at all.
    const auto withWeapon = std::find_if(info->towerList.begin(), info->towerList.end(),
                                         [&](const auto& t) { return kit.config->_tech_skill.count(t.Type) != 0; });
    ASSERT_NE(withWeapon, info->towerList.end()) << "a sample tower has a weapon tech";
    // The position is kept because the cells follow the order of the line-up: the cell at this
    // index shows this tower.
    const auto index = static_cast<int32_t>(withWeapon - info->towerList.begin());
    // A copy, so that the last check compares with the level from before Init and not with the
    // record itself.
    const BattleInfo::Tower tower = *withWeapon;
    const auto weapon = kit.config->_tech_skill.find(tower.Type);
    const int32_t techType = weapon->second->TechType;
    // Any record of this tech is removed first, which leaves the level 3 and 25 % added next as
    // the only entry that the card can find.
    std::erase_if(info->techs, [&](const BattleInfo::Tech& t) { return t.ID == techType; });
    info->techs.push_back({techType, 3, 25, {}});
    info->RuneList = {{999999, 4}};
    kit.card->Init(*info);
    engine::Transform* towers = kit.panels.Find("UIRoot/Report/Towers")->transform();
    int32_t shown = 0;
    // Only active cells are counted, as the parent may also hold hidden ones; the number shown has
    // to equal the size of the line-up.
    for (int32_t i = 0; i < towers->childCount(); ++i) shown += towers->GetChild(i)->gameObject()->activeSelf();
    EXPECT_EQ(shown, static_cast<int32_t>(info->towerList.size()));
    VideoReportTower* first = towers->GetChild(index)->gameObject()->GetComponent<VideoReportTower>();
    EXPECT_EQ(first->WeaponLvText->text(), "Lv3");
    EXPECT_EQ(first->WeaponValueText->text(), "25%");
    // A rune without its row: no name, no picture.
    VideoReportRune* rune = kit.card->RuneTemplate.get();
    EXPECT_TRUE(rune->gameObject()->activeSelf());
    EXPECT_EQ(rune->RuneName->text(), "");
    EXPECT_EQ(rune->LevelText->text(), "Lv4");
    EXPECT_EQ(rune->IconImage->sprite(), nullptr);
    // The card keeps a pointer to the record and not a copy, so the record has to outlive the
    // card's use of it.
    EXPECT_EQ(kit.card->info, info.get());

    std::erase_if(info->techs, [&](const BattleInfo::Tech& t) { return t.ID == techType; });
    info->RuneList.clear();
    // Init runs again on the same card, so the values of the first run must be overwritten: a
    // missing tech has to give level 1 and 0 %, not the earlier 3 and 25 %.
    kit.card->Init(*info);
    EXPECT_EQ(first->WeaponLvText->text(), "Lv1");
    EXPECT_EQ(first->WeaponValueText->text(), "0%");
    EXPECT_FALSE(rune->gameObject()->activeSelf()) << "no runes: the cells hide";
    // The card reads the record only.
    EXPECT_EQ(info->towerList[index].Level, tower.Level);
}

// ---- the replay-video overlay and sharing ---------------------------------------------------------

TEST(ReplayVideoOverlay, MadeOnceFromLevel21KeptHiddenAndAMissingTemplateShowsTheAlert) {
    // The SDK level is global state. The destructor puts 30 back even when a failed ASSERT leaves
    // the test early, and being declared before the kit it runs after the kit is gone.
    struct Restore {
        ~Restore() { engine::SystemInfo::Current().androidSdkLevel = 30; }
    } restore;
    BattleScreenKit kit;
    ReplayVideoObj::RegisterTemplates();
    engine::Resources::Add(ReplayVideoObj::kTemplatePath,
                           std::make_shared<engine::PrefabAsset>(
                               "ReplayVideoCanvas", engine::TemplateBuilders::Build("ReplayVideoCanvas", "canvas")));
    // One below the limit: the object is still placed, but without a canvas, although the template
    // is registered.
    engine::SystemInfo::Current().androidSdkLevel = 20;
    EXPECT_EQ(ReplayVideoObj::PlaceInScene()->replayVideoCanvas, nullptr);
    EXPECT_EQ(engine::GameObject::Find("ReplayVideoObj/ReplayVideoCanvas"), nullptr);

    engine::SystemInfo::Current().androidSdkLevel = 21;
    ReplayVideoObj* first = ReplayVideoObj::PlaceInScene();
    ASSERT_NE(first->replayVideoCanvas, nullptr);
    ReplayVideoObj* second = ReplayVideoObj::PlaceInScene();
    EXPECT_EQ(second->replayVideoCanvas, first->replayVideoCanvas) << "made once";
    engine::Transform* root = first->replayVideoCanvas->transform()->Find("VideoRoot");
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->gameObject()->activeSelf());
    // Configured, never navigated: its operations do nothing.
    root->gameObject()->SetActive(true);
    auto* video = root->gameObject()->GetComponent<ReplayVideoController>();
    ASSERT_NE(video, nullptr);
    const engine::WebViewSettings& web = video->TempView->settings;
    EXPECT_TRUE(web.javaScriptEnabled && web.zoomEnabled && web.useWideViewPort && !web.backButtonEnabled);
    EXPECT_EQ(web.urlSchemes, std::vector<std::string>{"bilibili"});
    video->openUrl("https://video.example.invalid/1");
    video->Open();
    EXPECT_EQ(video->TempView->url(), "");

    // Without its template (a damaged install): the alert and the log line, no canvas.
    engine::Object::DestroyImmediate(first->gameObject());
    engine::Object::DestroyImmediate(second->gameObject());
    // With the old canvas destroyed and the template removed, the next placement can neither reuse
    // a canvas nor build one, which leads to the alert. The SDK level is still 21, so the level
    // check does not end it earlier.
    engine::Resources::Clear();
    android::Device device;
    std::vector<std::string> alerts;
    device.Define(std::string(android::kShareUtilClass)).staticMethods["ShowAlertDialog"] =
        [&](const android::Object&, const android::Args& args) -> android::Value {
        alerts.push_back(std::get<std::string>(args.at(0)) + ": " + std::get<std::string>(args.at(1)));
        return {};
    };
    device.StartActivity();
    SdkService<android::Device>::Install use{device};
    base::LogCapture log;
    EXPECT_EQ(ReplayVideoObj::PlaceInScene()->replayVideoCanvas, nullptr);
    // The alert is queued for the device's UI thread; without this call the queue would not run
    // and the list of alerts would stay empty.
    device.RunUiThread();
    EXPECT_TRUE(log.Contains("replayVideoCanvas is null"));
    EXPECT_EQ(alerts, std::vector<std::string>{std::string(ReplayVideoObj::kAlertTitle) + ": " +
                                               ReplayVideoObj::kAlertMessage});
}

TEST(ShareReplay, TheShareRequestCarriesTheLogIdTheFlagAndTheKind) {
    BattleScreenKit kit;
    kit.battles->ShareReplay("L77", true, BattleType::Endless);
    kit.battles->ShareReplay("L78", false, BattleType::Pvp);
    std::vector<std::string> sent;
    for (const auto& s : kit.panels.sink().sent) {
        // The sink also records other messages, so only share requests are decoded; reading other
        // bytes as this type would give meaningless fields.
        if (s.tag != S::ShareReplay::Tag) continue;
        const S::ShareReplay::request r{std::span<const uint8_t>(s.bytes)};
        sent.push_back(r.log_id() + " " + std::to_string(r.shared()) + " " + std::to_string(r.pve_type()));
    }
    // The fields are the log id, the flag as 1 or 0, and the battle type's number, with Endless as
    // 2 and Pvp as 4.
    EXPECT_EQ(sent, (std::vector<std::string>{"L77 1 2", "L78 0 4"}));
}

}  // namespace
