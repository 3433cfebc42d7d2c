// Every built panel of the list wakes in a booted client: each slot of its components finds what
// its path names, and each tie it declares to a manager binds to that manager's live instance, so
// that a misspelt path or a tie to nothing shows here and not when the panel first opens.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/ui/PanelLinks.h"
#include "core/ui/PanelTemplates.h"
#include "core/ui/PanelWake.h"
#include "core/ui/UIManager.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "support/screens/ScreenKit.h"
#include "tests/app/PanelLinkChecks.h"

namespace {

TEST(PanelWakeAll, EveryBuiltPanelWakesWithAllItsSlotsAndDeclaredTiesBound) {
    testsupport::ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    std::set<const engine::Component*> owners;
    for (const PanelTemplates::Entry& entry : PanelTemplates::Entries()) {
        SCOPED_TRACE(UIPanelName(entry.panel));
        UIController* panel = WakePanel(entry.panel);
        ASSERT_NE(panel, nullptr) << "does not wake";
        for (engine::Component* part : panel->gameObject()->GetComponentsInChildren<engine::Component>(true)) {
            EXPECT_TRUE(part->SlotsBound()) << part->SlotError();
            owners.insert(part);
        }
    }
    size_t ties = 0;
    const std::vector<PanelLink*> live = PanelLinks::Live();
    for (PanelLink* link : live) {
        if (!owners.count(link->Owner())) continue;
        ++ties;
        EXPECT_TRUE(link->Reaches() || testsupport::SupersededOffer(link, live)) << link->Describe();
    }
    EXPECT_GT(ties, 0u);
}

}  // namespace
