// Slots: references bound by path when their component wakes, refused by name when the path finds
// nothing, remapped into a copy by the clone itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/Object.h"
#include "engine/Slot.h"
#include "engine/ui/Text.h"
#include "tests/engine/EngineFixture.h"

namespace {

using engine::GameObject;

// Component type that the slots look for; its text tells one label from another after copying.
class Label : public engine::MonoBehaviour {
public:
    std::string text;
};

class Panel : public engine::MonoBehaviour {
public:
    // Declaring the copy constructor below suppresses the implicit default constructor, which
    // AddComponent<Panel>() relies on here.
    Panel() = default;
    // A copy constructor copies the slot members and does not apply the initializers written
    // beside them, so a copied slot gets its state from the source slot.
    Panel(const Panel&) = default;
    // The path starts at the children of the panel's own object: Frame, then its child Title,
    // which must carry a Label.
    engine::Slot<Label> title{this, "Frame/Title"};
    engine::Slot<GameObject> frame{this, "Frame"};
    engine::Slot<GameObject> self{this, ""};
    // Build never makes a "Hint" object, so this slot stays empty and must not count as an error.
    engine::Slot<Label> hint{this, "Hint", engine::SlotKind::Optional};
    // Has no path, so waking leaves it alone; code assigns it.
    engine::Slot<Label> pointed{this};
    // What the component saw when it woke.
    bool titleAtAwake = false;

protected:
    // Records whether title was already bound, which proves that binding comes before Awake.
    void Awake() override { titleAtAwake = title.get() != nullptr; }
};

// A tree built asleep: root (Panel) / Frame / Title (Label).
GameObject* Build(const std::string& name, bool withTitle = true) {
    GameObject* root = GameObject::Create(name);
    // Must come before AddComponent: on an active object the panel would wake and look for its
    // slots before the children exist.
    root->SetActive(false);
    root->AddComponent<Panel>();
    GameObject* frame = GameObject::Create("Frame");
    frame->transform()->SetParent(root->transform(), false);
    if (withTitle) {
        GameObject* title = GameObject::Create("Title");
        title->transform()->SetParent(frame->transform(), false);
        title->SetActive(false);  // inactive children are found too
        title->AddComponent<Label>();
    }
    return root;
}

TEST_F(EngineTest, SlotsBindByPathBeforeAwake) {
    GameObject* root = Build("Dialog");
    auto* panel = root->GetComponent<Panel>();
    EXPECT_EQ(panel->title.get(), nullptr) << "nothing is bound before the component wakes";
    root->SetActive(true);
    EXPECT_TRUE(panel->titleAtAwake);
    ASSERT_NE(panel->title.get(), nullptr);
    EXPECT_EQ(panel->title->gameObject()->name(), "Title");
    EXPECT_EQ(panel->frame.get(), root->transform()->Find("Frame")->gameObject());
    EXPECT_EQ(panel->self.get(), root);
    EXPECT_EQ(panel->hint.get(), nullptr) << "an optional slot may stay empty";
    // Holds although hint and pointed are empty, as neither is a required path.
    EXPECT_TRUE(panel->SlotsBound());
}

TEST_F(EngineTest, AMissingRequiredSlotNamesTheObjectComponentAndPath) {
    GameObject* root = Build("Dialog", false);
    // Opened before the activation below, because the message is logged while the component wakes.
    base::LogCapture log;
    root->SetActive(true);
    auto* panel = root->GetComponent<Panel>();
    EXPECT_FALSE(panel->SlotsBound());
    EXPECT_EQ(panel->title.get(), nullptr);
    // Frame exists in this tree and only Title is missing, so the error names the title slot. The
    // type names come from ReadableTypeName, so the test does not depend on how they are spelled.
    const std::string line = "Dialog: " + engine::ReadableTypeName(typeid(Panel)) + " finds no " +
                             engine::ReadableTypeName(typeid(Label)) + " at \"Frame/Title\"";
    EXPECT_TRUE(log.Contains(line)) << panel->SlotError();
    EXPECT_EQ(panel->SlotError(), line);
}

TEST_F(EngineTest, EachCopyOfATemplateBindsInItsOwnTree) {
    GameObject* tpl = Build("Dialog");
    GameObject* a = engine::Object::Instantiate(tpl);
    GameObject* b = engine::Object::Instantiate(tpl);
    // The copies are inactive like their template, so each binds only now, within its own tree.
    a->SetActive(true);
    b->SetActive(true);
    auto* pa = a->GetComponent<Panel>();
    auto* pb = b->GetComponent<Panel>();
    ASSERT_TRUE(pa->SlotsBound() && pb->SlotsBound());
    pa->title->text = "first";
    // The two panels hold different labels; a shared one would read "first" here.
    EXPECT_EQ(pb->title->text, "");
    EXPECT_EQ(pa->self.get(), a);
    EXPECT_EQ(pb->self.get(), b);
    EXPECT_EQ(tpl->GetComponent<Panel>()->title.get(), nullptr) << "the template never woke";
}

TEST_F(EngineTest, ACopyOfABoundComponentIsRemappedIntoTheCopy) {
    GameObject* original = Build("Item");
    original->SetActive(true);
    auto* source = original->GetComponent<Panel>();
    ASSERT_NE(source->title.get(), nullptr);
    source->title->text = "original";
    // The source is awake and bound, so its slots hold pointers into the original tree. Each has
    // to be redirected to the matching object in the copy.
    GameObject* copy = engine::Object::Instantiate(original);
    auto* made = copy->GetComponent<Panel>();
    ASSERT_NE(made->title.get(), nullptr);
    EXPECT_NE(made->title.get(), source->title.get());
    // Two steps up from the Title object, through Frame, must reach the copied root.
    EXPECT_EQ(made->title->gameObject()->transform()->parent()->parent()->gameObject(), copy);
    EXPECT_EQ(made->self.get(), copy);
    EXPECT_EQ(made->title->text, "original") << "the copy's own label, copied from the original's";
}

TEST_F(EngineTest, ASlotPointedByCodeIsNeverBoundButFollowsTheCopy) {
    GameObject* original = Build("Item");
    auto* source = original->GetComponent<Panel>();
    base::LogCapture log;
    original->SetActive(true);
    EXPECT_EQ(source->pointed.get(), nullptr) << "no path, nothing bound";
    EXPECT_TRUE(source->SlotsBound());
    EXPECT_FALSE(log.Contains("finds no"));
    // Points at a label inside the panel's own tree, so the copy has a counterpart to be
    // redirected to.
    source->pointed = source->title.get();
    GameObject* copy = engine::Object::Instantiate(original);
    auto* made = copy->GetComponent<Panel>();
    ASSERT_NE(made->pointed.get(), nullptr);
    EXPECT_EQ(made->pointed.get(), made->title.get()) << "the copy points at its own label";
}

}  // namespace
