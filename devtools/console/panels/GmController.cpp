/*
 * Runs a two-sided command panel. A submitted line goes through GMSystem::DoString and, on
 * success, is echoed and the history buttons are rebuilt; a history button runs its line without
 * either step. A server line is echoed and sent as it stands, and an add_item line is then also
 * parsed for the local items. Build creates the controls under the names the header's slots use,
 * and Awake attaches the handlers. The GMSystem, NetManager and ItemSystem instances are tested
 * before use, so a missing one drops its step quietly.
 */
#include "devtools/console/panels/GmController.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "base/Log.h"
#include "base/TextSplit.h"
#include "base/ValueConvert.h"
#include "core/ClientRoot.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIBuilder.h"
#include "net/NetManager.h"
#include "player/ItemSystem.h"
#include "protocol/meta/console.h"

namespace {

// The local commands as the help lists them (the two keyboard shortcuts are handled by nothing).
constexpr std::string_view kLocalHelpLines[] = {
    "AddLife 100 -- 添加100生命 ",
    "AddGold 100 -- 添加100金币",
    "AddMP 10 -- 添加10点行动力",
    "SetSpd 5 -- 设置最大播放速度为5",
    "SetWave 3 -- 调到第3波",
    "PrintActiveSkillDesc 1 -- 打印所有主动技能的描述",
    "PrintPassiveSkillDesc 1-- 打印所有被动技能的描述",
    "PrintHeroSkinDesc true  -- 打印所有皮肤的描述",
    "Replay true abc -- 播放id为abc的录像 第一个参数是否为pvp",
    "ResetSkillCD-- 重置技能cd",
    "Pve 1-- 玩PVE关卡",
    "ShowFps true -- 显示fps",
    "AddItem 1 100 -- 添加道具(道具id,数量)",
    "SpawnMonster 1 -- 创建一个ID为1的怪(测试关卡只能创建id为1的怪)",
    "KillUnit 1  -- 杀死id为1的单位",
    "AddActiveSkill 1 2  -- 对id为1的单位添加id为2的主动技能",
    "AddPassiveSkill 1 2 -- 对id为1的单位添加id为2的被动技能",
    "SkipPve true -- 开启跳过pve",
    "StartAI true -- 开启AI,需要在非战斗界面使用",
    "AIRandomBuild true -- 开启AI随机建造",
    "AppointTowerId 0 -- 指定建造塔ID",
    "Pvp -- 机器人pvp",
    "Test 1 mapName -- 测试场景 参数为英雄id 地图名选填",
    "AutoTest -- 自动测试",
    "DrawCard -- 地下城抽卡",
    "DrawTech -- 地下城抽科技",
    "AddStatue 33001 添加博物馆雕像(不带雕像编号则解锁全部雕像)",
    "CheckConfig 检查配置文件错误",
    "ctrl+q 隐藏ui",
    "ctrl+w 暂停游戏",
    "TestClimb id 测试爬塔",
    "AutoTestClimb 自动测试爬塔",
};

// The game server's own vocabulary; the client interprets only add_item.
constexpr std::string_view kServerHelpLines[] = {
    "add_item 1 100--添加道具1,数量100",
    "age 5--开启第5时代",
    "add_all_item 100--添加所有道具，每样100个",
    "add_item 7 100 --添加博物馆经验100点",
    "open_all_pvp_chest 开打所有pvp宝箱 ",
    "add_medal 10 添加10个勋章",
    "open_pve_progress 101 通关到101",
    "reset_invade_battle 重置入侵",
    "modify_ability 100  增减匹配值",
    "open_all_pokedex 开启所有图鉴",
    "add_hero_exp 1 1000 为英雄id为1的添加1000点经验",
    "upgrade_all_tower 5 升级塔到指定等级",
    "add_ai_time 1000 增加AI使用时间1000秒",
    "add_statue 33001 添加博物馆雕像(不带雕像编号则解锁全部雕像)",
    "upgrade_rune 10 升级所有符文符文之语",
};

// The first text inside a history button shows its line.
engine::Text* LabelOf(engine::GameObject* button) {
    if (!button) return nullptr;
    if (auto* text = button->GetComponent<engine::Text>()) return text;
    return button->GetComponentInChildren<engine::Text>(true);
}

// A word of the server line read as the console reads integers.
base::Result<int32_t> IntegerWord(const std::vector<std::string_view>& words, size_t i, std::string_view what) {
    // Tested before words[i] is read: "add_item 7" has two words, so asking for index 2 fails with
    // "add_item: no count" instead of reading past the end.
    if (i >= words.size()) return base::Result<int32_t>::Fail("add_item: no " + std::string(what));
    base::Result<int32_t> value = base::ConvertValue<int32_t>(std::string(words[i]));
    if (!value) return base::Result<int32_t>::Fail("add_item: the " + std::string(what) + " " + value.Error());
    return value;
}

}  // namespace

const std::string& GmController::LocalHelp() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. A newline precedes each line, so the text starts with an empty line and does
    // not end in a newline.
    static const std::string text = [] {
        std::string t;
        for (size_t i = 0; i < std::size(kLocalHelpLines); ++i) {
            t += '\n';
            t += kLocalHelpLines[i];
        }
        return t;
    }();
    return text;
}

const std::string& GmController::ServerHelp() {
    static const std::string text = [] {
        // Here each line ends in a newline, unlike in LocalHelp: OnclickToServer appends its echo
        // to this text, and the first echoed command then starts on its own line.
        std::string t = "\n";
        for (std::string_view line : kServerHelpLines) {
            t += line;
            t += '\n';
        }
        return t;
    }();
    return text;
}

// A control renamed here must also be renamed in the header's slots; "Info" is looked up by name
// in OutputTextWidget as well.
void GmController::Build(engine::UINode& root) {
    root.Image("Bg").Stretch().Tint({0, 0, 0, 0.8f});
    root.Input("InputField", "command").Size(520, 60).Pos(-330, 310);
    root.Button("SubmitButton", "btn_yellow", "Submit").Size(140, 60).Pos(0, 310);
    root.Text("Info", "", 20).Size(620, 280).Pos(-310, 120).Raycast(false);
    root.Text("HelpInfo", "", 16).Size(620, 300).Pos(-310, -200).Raycast(false);
    root.Input("m_input_server", "server command").Size(400, 60).Pos(250, 310);
    root.Button("m_button_to_server", "btn_blue", "To server").Size(140, 60).Pos(530, 240);
    root.Button("CloseButton", "btn_close").Size(70, 60).Pos(595, 320);
    root.Text("m_text_server_info", "", 16).Size(500, 300).Pos(300, 40).Raycast(false);
    engine::UINode records = root.Child("RecordParent");
    records.Size(460, 300).Pos(300, -200);
    auto* grid = records.Add<engine::GridLayoutGroup>();
    // Two columns of 220 with a gap of 10 take 450 of the parent's 460, and five rows of 50 with
    // four gaps take 290 of its 300. Ten history buttons fit; an eleventh opens a sixth row that
    // ends at 350, beyond the parent's area.
    grid->cellSize = {220, 50};
    grid->spacing = {10, 10};
    grid->constraint = engine::GridConstraint::FixedColumnCount;
    grid->constraintCount = 2;
    // The template of the history buttons, outside their parent.
    engine::UINode record = root.Button("RecordButton", "btn_blue");
    // Inactive, so the template itself is neither seen nor clicked. Its size equals the grid's
    // cell.
    record.Size(220, 50).Active(false);
    record.Text("Text", "", 18).Stretch().Raycast(false);
}

// The handlers are added here and not in Open, so reopening the panel does not make one click run
// a command twice.
void GmController::Awake() {
    if (CloseButton) CloseButton->onClick.AddListener([this] { OnClickClose(); }, Life());
    if (SubmitButton) SubmitButton->onClick.AddListener([this] { OnClickSubmit(); }, Life());
    if (m_button_to_server) m_button_to_server->onClick.AddListener([this] { OnclickToServer(); }, Life());
    if (HelpInfo) HelpInfo->SetText(LocalHelp());
    if (m_text_server_info) m_text_server_info->SetText(ServerHelp());
}

void GmController::Open() {
    SetKeyboardTestEnabled(false);
    // The history may have grown while the panel was closed, so the buttons are rebuilt at each
    // opening.
    InitRecordButtons();
}

void GmController::Close() { SetKeyboardTestEnabled(true); }

// The component is looked up afresh on each call, and a missing client root or component makes the
// call do nothing. An Open without its Close would leave the component off.
void GmController::SetKeyboardTestEnabled(bool enabled) {
    engine::GameObject* root = ClientRoot::Instance ? ClientRoot::Instance->RootObject() : nullptr;
    if (!root) return;
    if (engine::Component* keys = root->GetComponent(kKeyboardTestComponent)) keys->SetEnabled(enabled);
}

void GmController::OnClickClose() { UIManager::Close(this); }

void GmController::OnClickSubmit() {
    if (!GMSystem::Instance || !InputField) return;
    const std::string line = InputField->text();
    // A failed line is logged but not echoed, and the typed text stays in the input for
    // correction.
    if (base::Status s = GMSystem::Instance->DoString(line); !s) {
        base::LogError(s.Error());
        return;
    }
    // The echo follows the run, so text the command prints through AppendOutput while running
    // stands above its own line.
    AppendOutput(line + "\n");
    InitRecordButtons();
}

void GmController::InitRecordButtons() {
    if (!GMSystem::Instance || !RecordParent || !RecordButton) return;
    // Copies of the lines: the handlers keep them even when the history changes.
    const std::vector<std::string> lines = GMSystem::Instance->m_GMRecord.CMDList;
    const auto n = static_cast<int32_t>(lines.size());
    UIManager::ClonePrefab(RecordParent.get(), RecordButton->gameObject(), n);
    engine::Transform* parent = RecordParent->transform();
    // Bounded by both counts, so a parent with fewer children than there are lines is not read
    // past its end.
    for (int32_t i = 0; i < n && i < parent->childCount(); ++i) {
        engine::GameObject* child = parent->GetChild(i)->gameObject();
        if (engine::Text* label = LabelOf(child)) label->SetText(lines[static_cast<size_t>(i)]);
        auto* button = child->GetComponent<engine::Button>();
        if (!button) continue;
        // A button kept from an earlier call still has its old handler; without this, one click
        // would run the old line and the new one.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this, line = lines[static_cast<size_t>(i)]] { RunRecord(line); }, Life());
    }
}

// The reference points at the string held by the clicked button's handler. Rebuilding the buttons
// here would remove that handler while its string is still in use, so InitRecordButtons is not
// called.
void GmController::RunRecord(const std::string& line) {
    if (InputField) InputField->SetText(line);
    if (!GMSystem::Instance) return;
    if (base::Status s = GMSystem::Instance->DoString(line); !s) base::LogError(s.Error());
}

void GmController::OnclickToServer() {
    const std::string line = m_input_server ? m_input_server->text() : std::string();
    if (m_text_server_info) m_text_server_info->SetText(m_text_server_info->text() + line + "\n");
    SprotoType::GmDebug::request request;
    request.args(line);
    // Sent before the line is examined: a malformed add_item still goes to the server, and only
    // the local addition is dropped.
    if (NetManager::Instance) NetManager::Instance->Send(request);
    // The words are views into line, so line has to outlive them. The match below is exact, so the
    // local spelling AddItem does not count.
    const std::vector<std::string_view> words = base::Split(line, ' ');
    if (words[0] != "add_item") return;
    base::Result<int32_t> id = IntegerWord(words, 1, "item id");
    // The count is read only when the id is good; the 0 just fills the result, and the id's error
    // is the one logged. "add_item 1 100" gives id 1 and count 100, so AddItem(1, 100, true)
    // follows.
    base::Result<int32_t> count = id ? IntegerWord(words, 2, "count") : base::Result<int32_t>(0);
    if (!id || !count) {
        base::LogError(!id ? id.Error() : count.Error());
        return;
    }
    if (ItemSystem::Instance) ItemSystem::Instance->AddItem(*id, *count, true);
}

engine::Text* GmController::OutputTextWidget() const {
    if (Info) return Info.get();
    engine::Transform* found = transform()->Find("Info");
    return found ? found->gameObject()->GetComponent<engine::Text>() : nullptr;
}

// No newline is added: callers that want separate lines bring their own, as OnClickSubmit does.
// Without a text widget the text is dropped.
void GmController::AppendOutput(std::string_view text) {
    if (engine::Text* info = OutputTextWidget()) info->SetText(info->text() + std::string(text));
}

std::string GmController::OutputText() const {
    const engine::Text* info = OutputTextWidget();
    return info ? info->text() : std::string();
}
