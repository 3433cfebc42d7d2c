/*
 * Presents a sweep's result in two stages. OnSweepDone runs at once: it opens the window, spends
 * the energy, adds the museum cards that energy earns and starts Reveal. Reveal then works over
 * many frames, turning on the icon cells one by one, passing first the loose items and then the
 * chests to the ChestHelper on the same object, and bringing the buttons back at the end.
 * m_revealing spans both stages, and with chests to open it is cleared only by the chest screen's
 * callback.
 */
#include "modes/windows/SweepWindow.h"

#include <algorithm>
#include <string>
#include <utility>

#include "commerce/ChestHelper.h"
#include "config/CommonRules.h"
#include "config/Config.h"
#include "core/Common.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/XUtility.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/LifeToken.h"
#include "engine/Transform.h"
#include "engine/Waits.h"
#include "engine/ui/UIBuilder.h"
#include "museum/MuseumSystem.h"
#include "player/ItemSystem.h"

namespace {

void Show(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

}  // namespace

void SweepWindow::Build(engine::UINode& window) {
    window.Add<SweepWindow>();
    window.Image("Bg").Stretch().Tint({0, 0, 0, 0.8f});
    window.Text("Title", "UI_SweepResult").Size(500, 50).Pos(0, 220);
    engine::UINode items = window.Child("Items").Size(800, 260).Pos(0, 40);
    engine::UINode item = items.Image("Item").Size(100, 100).Active(false);
    item.Text("Count").Size(100, 24).Pos(0, -40);
    item.Add<ItemIcon>();
    window.Button("ButtonClose", "btn_blue", "UI_Close").Size(200, 80).Pos(-150, -200);
    engine::UINode sweep = window.Button("ButtonSweep", "btn_yellow", "UI_SweepAgain").Size(200, 80).Pos(150, -200);
    sweep.Text("Cost").Size(200, 30).Pos(0, -60);
}

void SweepWindow::Awake() {
    chestHelper = gameObject()->GetComponent<ChestHelper>();
    // A helper already on this object is reused, so one is added only when the lookup finds
    // nothing.
    if (!chestHelper) chestHelper = gameObject()->AddComponent<ChestHelper>();
    if (CloseButton) CloseButton->onClick.AddListener([this] { OnClickClose(); }, Life());
    if (SweepButton) SweepButton->onClick.AddListener([this] { OnClickSweep(); }, Life());
}

void SweepWindow::OnClickClose() { gameObject()->SetActive(false); }

void SweepWindow::OnClickSweep() {
    // A greyed button still asks the host: its own checks give the reason with a tip.
    if (continueSweepAction) continueSweepAction();
}

void SweepWindow::ShowButtons(bool shown) {
    Show(CloseButton.get(), shown);
    Show(SweepButton.get(), shown);
}

// energy is the price of the sweep just made and is spent here; nextEnergy is only written on the
// button as the price of another. A false canContinueSweep greys the button but leaves it
// clickable.
void SweepWindow::OnSweepDone(int32_t energy, int32_t nextEnergy, const ChestRecords& chests, const ItemRecords& items,
                              std::function<void()> continueSweep, bool canContinueSweep) {
    gameObject()->SetActive(true);
    continueSweepAction = std::move(continueSweep);
    XUtility::SetGray(SweepImage.get(), !canContinueSweep);
    ShowButtons(false);
    // Container is a GameObject and Show takes a component, hence the detour through its
    // transform. The cells stay hidden until Reveal has filled them.
    Show(Container.get() ? Container->transform() : nullptr, false);
    // A free sweep (energy 0) spends nothing and earns no museum cards.
    if (energy != 0 && ItemSystem::Instance) {
        ItemSystem::Instance->UseItem(ItemId::Energy, energy, true);
        const table::Config* config = ResManager::Config.get();
        if (const table::CommonDefine* common = config ? config->GetCommon() : nullptr)
            ItemSystem::Instance->AddItem(static_cast<int32_t>(ItemId::MuseumExpCard),
                                          table::CommonRules::MuseumCardsForEnergy(*common, energy), true);
    }
    if (EneryCostText) EneryCostText->SetText(Corvane::UILocalize::Get("UI_EnergyUse", nextEnergy));
    // m_revealing tells whether an earlier reveal may still hold m_reveal; stopping it first keeps
    // two reveals from driving the same cells.
    if (m_revealing) StopCoroutine(m_reveal);
    m_revealing = true;
    m_reveal = StartCoroutine(Reveal(Common::ConverToChestList(&chests), Common::ConvertToItemModels(&items)));
}

// The lists are taken by value so that they live in the coroutine's own frame: references to the
// caller's temporaries would dangle after the first co_await.
engine::Routine SweepWindow::Reveal(std::vector<::Chest> chests, std::vector<ItemModel> items) {
    ChestHelper* helper = chestHelper;
    engine::GameObject* container = Container.get();
    if (!helper || !container) {
        m_revealing = false;
        ShowButtons(true);
        co_return;
    }
    helper->SetItems(std::move(items), {}, std::move(chests), false);
    helper->InitAllItemNodes(container, IconTemplate ? IconTemplate->gameObject() : nullptr);
    container->SetActive(true);
    engine::Transform* cells = container->transform();
    for (int32_t i = 0; i < cells->childCount(); ++i) cells->GetChild(i)->gameObject()->SetActive(false);
    // Bounded by both counts: 5 items over 8 cells turn on 5 cells in about 1 second and leave 3
    // hidden, while surplus items get no cell.
    const int32_t shown = std::min(static_cast<int32_t>(helper->allItems.size()), cells->childCount());
    for (int32_t i = 0; i < shown; ++i) {
        cells->GetChild(i)->gameObject()->SetActive(true);
        co_await engine::WaitForSeconds(kRevealStep);
    }
    if (helper->HasNotInChestItem()) {
        helper->UseNotInChestItems(false);
        // The gains' pop-ups (a level-up among them) come first; the buttons wait for the queue.
        while (UIManager::Instance && !UIManager::Instance->m_tips_panels.empty())
            co_await engine::WaitForSeconds(kTipsPoll);
    }
    if (helper->HasChest()) {
        // The chest screen may outlive this window.
        engine::Ref<SweepWindow> self(this);
        // The coroutine ends right after this call, so on this path the buttons return only
        // through the callback, which does nothing if the window is gone by then.
        helper->OpenChest(
            true,
            [self] {
                if (SweepWindow* window = self.Get()) {
                    window->m_revealing = false;
                    window->ShowButtons(true);
                }
            },
            false);
    } else {
        m_revealing = false;
        ShowButtons(true);
    }
}
