/*
 * Takes a new name from the typed text to the reply. Open shows the price and the portrait;
 * OnClickOk strips the input and puts it through a row of checks, each of which ends in a tip and
 * leaves the dialog open. A name that passes goes to PlayerSystem, and OnRenameReply closes the
 * dialog or shows why the name was refused. The price is worked out from the rename count in Open
 * and again at the click, so the check does not rest on the label. The waiting state is raised
 * before the request and lowered when the reply comes, whether or not the dialog still exists.
 */
#include "player/panels/RenameController.h"

#include <optional>
#include <string>

#include "base/Log.h"
#include "core/Common.h"
#include "engine/LifeToken.h"
#include "engine/ui/UIBuilder.h"
#include "player/Accessors.h"
#include "player/ConfigFormulas.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/panels/InfoPlayerController.h"
#include "player/panels/PlayerPanelParts.h"

using namespace playerpanels;

// Decodes strictly and counts as it goes; the first malformed sequence ends it with no value,
// while an empty text gives 0. Callers can so tell "too short" from "not countable".
std::optional<size_t> playerpanels::Utf16Units(std::string_view text) {
    size_t units = 0;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        uint32_t code = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07u;
        } else {
            // Refuses continuation bytes without a lead, C0 and C1, which could only begin
            // overlong forms, and F5 upwards, which would pass U+10FFFF.
            return std::nullopt;
        }
        // A sequence cut off by the end of the text is refused here, which also keeps the reads of
        // text[i + k] in range.
        if (i + length > text.size()) return std::nullopt;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u) return std::nullopt;
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 0xE9.
            code = (code << 6) | (next & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF))
            return std::nullopt;
        // Code points from U+10000 take a surrogate pair in UTF-16: F0 9F 98 80 decodes to 0x1F600
        // and counts 2, though it is one character on screen.
        units += code >= 0x10000 ? 2 : 1;
        i += length;
    }
    return units;
}

namespace {

using accessors::LoadedPlayer;

// The input without its spaces and its carriage-return-line-feed pairs.
std::string Stripped(std::string text) {
    std::string out;
    out.reserve(text.size());
    // Works on bytes, which cannot split a character, since every byte of a multi-byte UTF-8
    // sequence is 0x80 or above. "A b\r\nc" becomes "Abc"; a lone carriage return or line feed
    // stays.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') continue;
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // Steps onto the line feed; the loop's own increment then passes it.
            ++i;
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

}  // namespace

void RenameController::Build(engine::UINode& root) {
    root.Button("Bg").Stretch().Tint({0, 0, 0, 0.7f});
    engine::UINode window = root.Child("Window");
    window.Image("Frame").Size(800, 500);
    engine::UINode head = window.Button("ButtonHead");
    head.Size(140, 140).Pos(0, 150);
    // The pictures let clicks through to the button beneath them.
    head.Image("Head").Size(120, 120).Raycast(false);
    head.Image("Frame").Size(140, 140).Raycast(false);
    window.Input("Input", "UI_Rename_Input").Size(500, 70).Pos(0, 20);
    window.Text("Tips", "", 22).Size(600, 40).Pos(0, -50).Raycast(false);
    window.Button("ButtonCancel", "btn_blue", "Common_Button_No").Size(220, 90).Pos(-160, -170);
    engine::UINode ok = window.Button("ButtonOk", "btn_yellow", "Common_Button_Yes");
    ok.Size(220, 90).Pos(160, -170);
    ok.Image("CostIcon").Size(40, 40).Pos(-60, -30).Raycast(false);
    ok.Text("Cost", "", 22).Size(100, 30).Pos(10, -30).Raycast(false);
}

void RenameController::Awake() {
    auto close = [this] { UIManager::Close(this); };
    if (m_button_background) m_button_background->onClick.AddListener(close, Life());
    if (m_button_cancel) m_button_cancel->onClick.AddListener(close, Life());
    if (m_button_ok) m_button_ok->onClick.AddListener([this] { OnClickOk(); }, Life());
    if (Button_Head)
        Button_Head->onClick.AddListener(
            [] {
                // Opened without arguments, the panel shows the own profile, the one that has the
                // chooser; the chooser is then shown directly.
                if (InfoPlayerController* info = UIManager::Open<InfoPlayerController>())
                    SetShown(info->Obj_Head.get(), true);
            },
            Life());
    // Cleared here only: an old refusal still shows when the dialog opens again.
    SetText(m_tips.get(), "");
    // Keeps the dialog's portrait current when the player picks another one in the chooser opened
    // from here.
    if (PlayerSystem::Instance)
        m_headFrameChange =
            PlayerSystem::Instance->on_player_headframe_change.Subscribe([this] { ShowHeadFrame(); }, Life());
}

void RenameController::Open() {
    UIController::Open();
    // The price depends on how often the player has renamed, so it is worked out anew at each
    // opening.
    const PlayerModel* player = LoadedPlayer();
    // A price the script cannot give shows none; the player manager then charges nothing.
    const std::optional<ItemModel> cost = player ? player::RenameCost(player->m_rename_count) : std::nullopt;
    const table::Config* config = Tables();
    SetIcon(m_image_cost.get(), cost && config ? config->GetItemByid(cost->m_id) : nullptr);
    SetText(m_text_cost.get(), cost ? std::to_string(cost->m_count) : std::string());
    ShowHeadFrame();
}

void RenameController::ShowHeadFrame() {
    const PlayerSystem* players = PlayerSystem::Instance;
    SetIcon(Image_Head.get(), players ? players->GetHeadItemInfo() : nullptr);
    SetIcon(Image_Frame.get(), players ? players->GetFrameItemInfo() : nullptr);
}

void RenameController::OnClickOk() {
    const PlayerModel* player = LoadedPlayer();
    if (!player || !PlayerSystem::Instance) return;
    // The checks and the request use the stripped name, so an input of spaces alone counts as 0
    // units.
    const std::string name = Stripped(m_input ? m_input->text() : std::string());
    // A text that cannot be counted in UTF-16 units is refused as illegal characters.
    const std::optional<size_t> units = Utf16Units(name);
    if (!units) {
        SetText(m_tips.get(), Corvane::UILocalize::Get("CN_Incorrect_Characters", std::string()));
        return;
    }
    // Both limits are inclusive and count UTF-16 units, not bytes or visible characters.
    if (*units < kMinUnits || *units > kMaxUnits) {
        SetText(m_tips.get(), Corvane::UILocalize::Get("CN_Overlength", static_cast<int32_t>(kMinUnits),
                                                       static_cast<int32_t>(kMaxUnits)));
        return;
    }
    // The check returns the offending text, which the tip quotes; an empty result lets the name
    // pass.
    if (const std::string illegal = Common::CheckStringIllegal(name); !illegal.empty()) {
        SetText(m_tips.get(), Corvane::UILocalize::Get("CN_Incorrect_Characters", illegal));
        return;
    }
    // Without a price the balance is not looked at, and the rename goes ahead.
    if (const std::optional<ItemModel> cost = player::RenameCost(player->m_rename_count))
        if (!ItemSystem::Instance || !ItemSystem::Instance->EnoughItem(*cost)) {
            SetText(m_tips.get(), Corvane::UILocalize::Get("Common_Need_Crystal"));
            return;
        }
    if (UIManager::Instance) UIManager::Instance->SetActiveWaiting(true);
    // The dialog can be gone before the reply comes, so the callback holds a reference it can test
    // instead of this. Without a dialog it still has to end the waiting state.
    engine::Ref<RenameController> self(this);
    PlayerSystem::Instance->ReName(name, [self](int32_t code) {
        if (RenameController* dialog = self.Get())
            dialog->OnRenameReply(code);
        else if (UIManager::Instance)
            UIManager::Instance->SetActiveWaiting(false);
    });
}

void RenameController::OnRenameReply(int32_t code) {
    if (UIManager::Instance) UIManager::Instance->SetActiveWaiting(false);
    switch (code) {
        case 0: {
            // The player manager stores the name after this callback; the main screen follows its
            // rename event.
            const std::string name = PlayerSystem::Instance ? PlayerSystem::Instance->m_new_name : std::string();
            UIManager::Close(this);
            TipsNormalText(Corvane::UILocalize::Get("CN_Success"));
            // Writes the name into the profile panel if the manager has one, because that panel's
            // text was filled at its opening.
            if (UIManager::Instance)
                if (auto* info = UIManager::Instance->GetUI<InfoPlayerController>(UIPanel::InfoPlayer))
                    SetText(info->m_text_name.get(), name);
            break;
        }
        // A refusal keeps the dialog and its input, so the player can correct the name and confirm
        // again.
        case 1: SetText(m_tips.get(), Corvane::UILocalize::Get("CN_Used")); break;
        case 2: SetText(m_tips.get(), Corvane::UILocalize::Get("CN_Incorrect")); break;
        // Other codes end the waiting state and leave the dialog as it is, with no new tip.
        default: break;
    }
}
