// The open panels as text: the window stack, then the shown panels from the top one down, each
// with its widgets, layer by layer as they are drawn; the guide layer's boxes when they show
// something.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ui/PanelScreen.h"
#include "core/ui/UIManager.h"
#include "engine/ui/UIBuilder.h"
#include "support/ui/PanelKit.h"

namespace {

using testsupport::PanelKit;

class ScreenForm : public UIController {};

TEST(PanelScreenTest, ListsTheShownPanelsFromTheTopWithTheirWidgets) {
    PanelKit kit;
    kit.Register(UIPanel::Main, PanelRootKind::AutoSorted, [](engine::UINode& root) {
        root.Add<ScreenForm>();
        root.Button("ButtonShop", "", "Shop").Size(200, 80).Pos(0, 0);
        root.Button("ButtonMail", "", "Mail").Size(200, 80).Pos(-400, 0);
    });
    kit.Register(UIPanel::Rename, PanelRootKind::Sorted, [](engine::UINode& root) {
        root.Add<ScreenForm>();
        root.Image("Frame").Size(400, 300).Pos(0, 0);
        root.Button("ButtonOK", "", "OK").Size(200, 80).Pos(0, -100);
    });
    kit.Register(UIPanel::Shop, PanelRootKind::Sorted, [](engine::UINode& root) { root.Add<ScreenForm>(); });
    kit.LoadPanels();
    kit.Open(UIPanel::Main);
    kit.Open(UIPanel::Rename);
    engine::UINode guide(kit.Find("UIRoot/Guide"));
    guide.Child("Dialogue").Size(300, 100).Pos(0, 250).Button("ButtonNext", "", "Next").Size(100, 40);
    kit.Step(2);

    const std::vector<std::string> lines = DescribeOpenPanels();
    std::string stack = "stack:";
    for (UIPanel panel : kit.Stack()) stack += " " + std::string(UIPanelName(panel));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         stack,
                         // The sorted layer is drawn over the guide layer.
                         "panel Rename",
                         "  button Rename/ButtonOK \"OK\" interactable",
                         "guide Dialogue",
                         "  button Dialogue/ButtonNext \"Next\" interactable",
                         "panel Main",
                         // Under the rename window's frame.
                         "  button Main/ButtonShop \"Shop\" interactable covered",
                         "  button Main/ButtonMail \"Mail\" interactable",
                     }));
    EXPECT_NE(stack, "stack:");

    // A closed panel is gone from the text.
    kit.Close(UIPanel::Rename);
    kit.Step(2);
    for (const std::string& line : DescribeOpenPanels()) EXPECT_EQ(line.find("Rename"), std::string::npos) << line;
}

}  // namespace
