// The screen as text: one line per visible widget, indented under the widget that holds it, with
// its path, its text and its state; labels folded into their widget's line; hidden objects, empty
// texts and plain images left out; outside bytes escaped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScreenText.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "tests/engine/UIFixture.h"

using namespace engine;

namespace {

class Tapped : public MonoBehaviour, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override {}
};

std::vector<std::string> Describe(const UINode& root) {
    std::vector<std::string> lines;
    DescribeWidgets(*root.gameObject(), "Shop", 0, lines);
    return lines;
}

}  // namespace

TEST_F(UITest, ScreenTextListsEachVisibleWidgetWithItsPathTextAndState) {
    UINode shop = root.Child("Shop").Stretch();
    shop.Text("Title", "Shop").Pos(0, 300).Size(400, 50);
    UINode buy = shop.Button("ButtonBuy", "", "Buy").Size(200, 80).Pos(-300, 0);
    buy.Text("Price", "120").Pos(0, -30).Size(100, 20);
    shop.Button("ButtonSell", "", "Sell").Size(200, 80).Pos(0, 0).Get<Button>()->SetInteractable(false);
    // A button under an image that takes the touch first.
    shop.Button("ButtonHidden", "", "").Size(100, 80).Pos(300, 0);
    shop.Image("Cover").Size(120, 100).Pos(300, 0);
    shop.Toggle("Music", true).Size(60, 60).Pos(-300, -150);
    shop.Slider("Volume", 0, 10, 2.5f).Size(200, 30).Pos(0, -150);
    UINode name = shop.Input("Name", "your name").Size(300, 40).Pos(300, -150);
    name.Get<InputField>()->SetText("ranger");
    shop.Child("Row").Size(100, 40).Pos(-300, -250).Add<ListItem>()->ItemIndex = 3;
    shop.Image("Icon").Size(40, 40).Pos(0, -250).Add<Tapped>();
    // Left out: an inactive branch, an empty text, a plain image.
    UINode gone = shop.Child("Gone").Active(false);
    gone.Button("ButtonGone", "", "Gone");
    shop.Text("Empty", "").Pos(500, -300);
    shop.Image("Back").Pos(500, 300);
    // Outside bytes in a shown text are escaped.
    shop.Text("Note", "a\x1B[31mb").Pos(0, 200).Size(400, 30);
    Tick();

    EXPECT_EQ(Describe(shop), (std::vector<std::string>{
                                  "text Shop/Title \"Shop\"",
                                  "button Shop/ButtonBuy \"Buy\" interactable",
                                  "  text Shop/ButtonBuy/Price \"120\"",
                                  "button Shop/ButtonSell \"Sell\" disabled",
                                  "button Shop/ButtonHidden interactable covered",
                                  "toggle Shop/Music on interactable",
                                  "slider Shop/Volume 2.5 (0 to 10) interactable",
                                  "input Shop/Name \"ranger\" interactable",
                                  "cell Shop/Row item 3",
                                  "touch Shop/Icon",
                                  "text Shop/Note \"a\\x1B[31mb\"",
                              }));
}
