/*
 * Draws the daily sign-in tab with its day cells and sends the claim. The static Build functions
 * make the node tree, and the Slot members find those nodes by path, so the names on both sides
 * must match. UpdateSignView is the way in: it clones the day cells while there are none, then
 * marks each one from the day reached and from SignSymbol, which is true once the current day is
 * taken. A click sends the request and turns the button off, but marks no day itself.
 */
#include "commerce/panels/SignController.h"

#include <string>

#include "base/Format.h"
#include "base/Log.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/XUtility.h"
#include "core/ui/ItemPicture.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "screens/main/MainController.h"

namespace {

// Null without a loaded config, which callers handle just like a missing row.
const table::DailySignDefine* SignRow(int32_t id) {
    const table::Config* config = ResManager::Config.get();
    return config ? config->GetDailySignById(id) : nullptr;
}

void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

engine::UINode Row(engine::UINode& page, const char* name, float y) {
    engine::UINode row = page.Child(name).Size(980, 130).Pos(0, y);
    // With force-expand off the cells stay together at a fixed gap: seven cells of 130 and six
    // gaps of 10 take 970 of the row's 980.
    auto* line = row.Add<engine::HorizontalLayoutGroup>();
    line->spacing = 10;
    line->childForceExpandWidth = false;
    line->childForceExpandHeight = false;
    return row;
}

}  // namespace

// ---- a day cell -------------------------------------------------------------------------------

void SignIcon::Build(engine::UINode& cell) {
    cell.Size(130, 130);
    cell.Image("Icon").Size(90, 90).Pos(0, 10).Raycast(false);
    cell.Image("God").Size(90, 90).Pos(0, 10).Raycast(false);
    cell.Child("Stars").Size(90, 18).Pos(0, -30).Image("Star").Size(18, 18).Raycast(false);
    cell.Image("Quality").Size(100, 100).Pos(0, 10).Raycast(false);
    cell.Image("Head").Size(90, 90).Pos(0, 10).Raycast(false);
    cell.Text("Day").Size(120, 24).Pos(0, 52).Raycast(false);
    cell.Text("Value").Size(120, 24).Pos(0, -52).Raycast(false);
    cell.Image("Reach").Size(130, 130).Raycast(false);
    cell.Image("Get").Size(60, 60).Raycast(false);
    // The three buttons lie exactly over the icon, the day and the value. Those graphics ignore
    // raycasts, so a tap reaches the button.
    cell.Button("Info1").Size(90, 90).Pos(0, 10);
    cell.Button("Info2").Size(120, 24).Pos(0, 52);
    cell.Button("Info3").Size(120, 24).Pos(0, -52);
    engine::UINode info = cell.Child("Info").Size(240, 100).Pos(0, 120);
    info.Text("Name").Size(240, 30).Pos(0, 30).Raycast(false);
    info.Text("Des").Size(240, 60).Pos(0, -15).Raycast(false);
    cell.Add<SignIcon>();
}

// Each of the three tap areas shows the same info. The lambda holds this, so Life() goes along to
// bind the listener to the cell's lifetime.
void SignIcon::Awake() {
    for (engine::Button* info : {Button_Info1.get(), Button_Info2.get(), Button_Info3.get()})
        if (info) info->onClick.AddListener([this] { ShowInfo(); }, Life());
}

void SignIcon::InitSignInfo(int32_t id) {
    SignId = id;
    const table::DailySignDefine* row = SignRow(id);
    const table::ItemDefine* item = row ? ItemRowOf(row->ItemId) : nullptr;
    // 0 stands for no item: ShowInfo then returns and leaves its texts alone.
    m_itemId = row ? row->ItemId : 0;
    // Heads and frames show their plain icon here, never the head picture.
    ShowItemPicture(*this, {Image_Icon, Image_God, Image_HeroQuality, HeroStarGo, HeadImage}, item, false);
    // Set before the missing-row return, so a cell without a reward still shows its day. The
    // number is the day in the cycle: row 30 shows day 2.
    if (Text_Day) Text_Day->SetText(Corvane::UILocalize::Get("Activity_Day_Info", SignSystem::GetSignDay(id)));
    if (!row) {
        base::LogError(base::Format("sign-in cell {0}: no reward row; the cell stays empty", id));
        if (Text_Value) Text_Value->SetText("");
        return;
    }
    if (Text_Value) Text_Value->SetText(std::to_string(row->Number));
}

void SignIcon::ShowInfo() {
    const table::ItemDefine* item = m_itemId ? ItemRowOf(m_itemId) : nullptr;
    if (!item) return;
    if (Text_Name) Text_Name->SetText(Corvane::UILocalize::Get(item->Name));
    if (Text_Des) Text_Des->SetText(Corvane::UILocalize::Get(item->Desc));
}

// Approach leaves both marks off and the picture in colour. Both marks are set on each call, so a
// cell can go from Reach to Get without a reset. The quality and head images are not grayed.
void SignIcon::SetIconStatus(EnumSignType status) {
    SetActive(Obj_Get.get(), status == EnumSignType::Get);
    SetActive(Obj_Reach.get(), status == EnumSignType::Reach);
    const bool gray = status == EnumSignType::Get;
    XUtility::SetGray(Image_Icon.get(), gray);
    XUtility::SetGray(Image_God.get(), gray);
}

// ---- the tab ----------------------------------------------------------------------------------

void SignController::Build(engine::UINode& page) {
    page.Size(1000, 640);
    engine::UINode first = Row(page, "Row1_7", 220);
    engine::UINode cell = first.Child("SignIcon");
    SignIcon::Build(cell);
    Row(page, "Row8_14", 80);
    Row(page, "Row15_21", -60);
    Row(page, "Row22_28", -200);
    page.Text("AlreadySignDay").Size(400, 30).Pos(-250, -290).Raycast(false);
    engine::UINode button = page.Button("ButtonSign", "btn_yellow", "Activity_Sign").Size(200, 64).Pos(300, -290);
    button.Image("TipsRed", "tips_red").Size(24, 24).Pos(90, 25).Raycast(false);
    page.Add<SignController>();
}

void SignController::Awake() {
    if (Button_Sign) Button_Sign->onClick.AddListener([this] { OnClickSign(); }, Life());
}

// Hides the dot at the first enable only. UpdateSignView decides it from then on, and a later
// enable must not undo that.
void SignController::OnEnable() {
    if (m_shownOnce) return;
    m_shownOnce = true;
    SetActive(Obj_TipsRed.get(), false);
}

// A claim made here can change what the main screen's tips should show, so they are checked again
// when the tab goes away.
void SignController::OnDisable() {
    if (MainController* main = UIManager::Panel<MainController>()) main->CheckTipsStatus();
}

void SignController::Update() {
    if (SignSystem::Instance) SignSystem::Instance->CheckDayChange();
}

void SignController::UpdateSignView(int32_t signId) {
    SignSystem* sign = SignSystem::Instance;
    ViewSignId = SignSystem::GetSignDay(signId);
    // An active model would take a place in the first row beside the seven real cells: eight cells
    // and their gaps need 1110, more than the row's 980.
    if (Model) SetActive(Model->gameObject(), false);
    if (SignList.empty()) {
        // The cycle of the first view decides the cells for good.
        if (sign) sign->RepeatTest(signId);
        // Reads IsRepeatSign, so RepeatTest has to come first. Without a sign system the first
        // cycle is used.
        InitView(sign && sign->IsRepeatSign);
    }
    UpdateView(ViewSignId);
    SetActive(Obj_TipsRed.get(), !(sign && sign->SignSymbol));
}

// Expects an empty SignList, since a second call would add another set of cells. Without a model
// the list stays empty and the next UpdateSignView tries again.
void SignController::InitView(bool isRepeat) {
    SignSystem* sign = SignSystem::Instance;
    ShowButton(!(sign && sign->SignSymbol));
    if (!Model) return;
    const int32_t base = isRepeat ? SignSystem::kCycle : 0;
    for (int32_t id = base + 1; id <= base + SignSystem::kCycle; ++id) {
        SignIcon* cell = UIManager::CloneChildren(Model.get());
        if (!cell) continue;
        const int32_t day = id - base;
        // Null for days 1 to 7: those clones stay in the model's own row. Row id 43 of the second
        // cycle has base 28, so it is day 15 and goes to the third row.
        engine::Transform* row = day >= 22   ? Transform22_28.get()
                                 : day >= 15 ? Transform15_21.get()
                                 : day >= 8  ? Transform8_14.get()
                                             : nullptr;
        if (row) cell->transform()->SetParent(row, false);
        cell->gameObject()->SetName("SignIcon" + std::to_string(day));
        cell->InitSignInfo(id);
        SignList.push_back(cell);
    }
}

// v is a day in the cycle, not a row id. With v at 5 and not yet taken, days 1 to 4 are Get, day 5
// is Reach and the rest Approach; once taken, day 5 is Get too.
void SignController::UpdateView(int32_t v) {
    const bool taken = SignSystem::Instance && SignSystem::Instance->SignSymbol;
    for (SignIcon* cell : SignList) {
        const int32_t d = SignSystem::GetSignDay(cell->SignId);
        const EnumSignType status = d < v    ? EnumSignType::Get
                                    : d == v ? (taken ? EnumSignType::Get : EnumSignType::Reach)
                                             : EnumSignType::Approach;
        cell->SetIconStatus(status);
    }
    if (Text_AlreadySignDay) Text_AlreadySignDay->SetText(Corvane::UILocalize::Get("Activity_Day_Tip", v));
}

void SignController::ShowButton(bool enabled) {
    if (!Button_Sign) return;
    auto* image = Button_Sign->gameObject()->GetComponent<engine::Image>();
    XUtility::SetGray(image, !enabled);
    Button_Sign->SetInteractable(enabled);
}

void SignController::OnClickSign() {
    SignSystem* sign = SignSystem::Instance;
    if (!sign || sign->SignSymbol) return;
    sign->CS_SignGet();
    // Turned off at once, so a second click cannot send another request before SignSymbol changes.
    if (Button_Sign) Button_Sign->SetInteractable(false);
}
