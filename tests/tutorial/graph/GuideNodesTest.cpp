// The node kinds of the tutorial graph on the panel test kit with the guide layer built (real panels
// through the panel manager, a scene tree with the paths the nodes name): what each kind reads, which output it fires
// and when, what it asks of the runner, the managers and the battle guide of the held battle, and that a missing door
// fails the chain instead of crashing or waiting for ever.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/sim/battle/Battle.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/SpawnManager.h"
#include "battle/skills/ActiveSkill.h"
#include "engine/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIBuilder.h"
#include "modes/PveMapViews.h"
#include "player/CardSetModel.h"
#include "player/CardSetSystem.h"
#include "player/HeroModel.h"
#include "player/HeroSystem.h"
#include "support/ClientParts.h"
#include "tests/tutorial/GuideLayerFixture.h"
#include "tests/tutorial/SampleBattles.h"
#include "tests/tutorial/graph/GraphSupport.h"
#include "tutorial/BattleGuide.h"
#include "tutorial/graph/GuideAgent.h"
#include "tutorial/graph/GuideNodes.h"

// Named, not anonymous: the test files of a folder share unity batches.
namespace nodekinds {

using namespace guidetest;
using XFlow::FlowError;

// A value source holding any variable (or nothing).
class Held : public XFlow::Node {
public:
    // Held and Mark give the node under test a neighbour on both sides: a value to read on its
    // inputs, a record of what it fired on its outputs.
    std::string ClassName() const override { return "Test.Held"; }
    void RegisterPort() override {
        // The variable is read when the port is asked, not when it is registered, so it can be set
        // after the node is added. A null pointer is handed on as it is.
        AddValueOutPort("value", [this] { return value; });
    }
};

// Records its label when its "In" is reached.
class Mark : public XFlow::Node {
public:
    std::string ClassName() const override { return "Test.Mark"; }
    std::string label;
    // Not owned: it points at the fixture's list, which has to outlive the mark. Make sets it
    // before a flow can reach the mark, because the port follows the pointer unchecked.
    std::vector<std::string>* fired = nullptr;
    void RegisterPort() override {
        AddFlowIn("In", [this] { fired->push_back(label); });
    }
};

// One fed input of the node under test: the name of its port and the constant to put there. A port
// with no entry in the list stays unconnected, which is how the tests check unfed inputs.
struct Input {
    const char* port;
    std::shared_ptr<XFlow::Variable> value;
};
// These four helpers fix the kind of the variable as well as its value. The kind matters:
// CheckBoolVariable throws for I(1) although it takes B(false).
std::shared_ptr<XFlow::Variable> I(int32_t v) { return std::make_shared<XFlow::IntVariable>(v); }
std::shared_ptr<XFlow::Variable> S(std::string v) { return std::make_shared<XFlow::StringVariable>(std::move(v)); }
std::shared_ptr<XFlow::Variable> B(bool v) { return std::make_shared<XFlow::BoolVariable>(v); }
std::shared_ptr<XFlow::Variable> F(float v) { return std::make_shared<XFlow::FloatVariable>(v); }
using Fired = std::vector<std::string>;

// Stands in for the campaign map's touch view and keeps the last flag given to SetMovable and
// SetLockOverview. Both flags start at the opposite of what the test expects, so a node that calls
// nothing cannot pass.
struct FakeMapTouch : PveMapTouchView {
    bool movable = true, overview = false;
    engine::Camera* MapCamera() const override { return nullptr; }
    void LookAt(engine::Transform&, float) override {}
    bool LooAtLandCenter(int32_t, float) override { return false; }
    void SetMovable(bool flag) override { movable = flag; }
    void LockMap(bool) override {}
    void SetLockOverview(bool flag) override { overview = flag; }
    void SetCameraPos(float, float, float) override {}
};

// Runs one node at a time: Make builds a graph round it, In starts it, and fired lists the outputs
// it reached, in order. The agent's routines are replaced by recorders, so a test sees what a node
// asked for and decides itself when the answer comes.
class NodeKinds : public GuideLayerFixture {
protected:
    NodeKinds() {
        engine::GameObject* root = kit.root();
        agent = root->AddComponent<XFlow::GuideAgent>();
        // The two managers have to be made before their Instance pointers are copied into the
        // fields below.
        testsupport::MakeManagers<CardSetSystem, HeroSystem>(*root);
        heroes = HeroSystem::Instance;
        cards = CardSetSystem::Instance;
        XFlow::AgentRoutines& r = agent->routines;
        r.Say = [this](XFlow::GuideAgent&, const std::string& who, int32_t dir, const std::string& word,
                       std::function<void(int32_t)> answer) {
            said.push_back(who + "|" + std::to_string(dir) + "|" + word);
            // The parameter hides the field of the same name, so this-> is needed; without it the
            // callback would be moved onto itself and the test would have nothing to call.
            this->answer = std::move(answer);
            return true;
        };
        r.Step = [this](XFlow::GuideAgent&, int32_t part, std::function<void()> done) {
            parts.push_back(part);
            // Kept, not called: the part counts as running until the test calls partDone, which
            // lets it check that nothing fires before then.
            partDone = std::move(done);
        };
        r.AssistMove = [this](XFlow::GuideAgent&, std::vector<engine::Vector2> points, std::function<void()> done) {
            walks.push_back(std::move(points));
            // An empty callback means that the runner has nobody to tell when the walk ends; the
            // node fires Out by itself.
            EXPECT_FALSE(done) << "the node waits for no walk";
        };
        // The scene tree the interface kinds name.
        engine::UINode tree(engine::GameObject::Create("GuideTest"));
        // The two bare children differ in name alone, and HideUI logs a line for EventHint but
        // none for Plain.
        tree.Child("EventHint");
        tree.Child("Plain");
        tree.Button("Btn");
        // One on and one off, so that switching Tog2 on has a visible effect on both once they
        // share a group.
        tree.Toggle("Tog", true);
        tree.Toggle("Tog2", false);
        // Stays out of the group on purpose: ClickInvoke throws for a toggle without one.
        tree.Toggle("Loose", false);
        // Placed away from the origin so that local and world positions differ; a follower pinned
        // at 10,20 in world terms would fail the local position check.
        tree.Child("Target").Pos(100, 50);
        group = tree.gameObject()->AddComponent<engine::ToggleGroup>();
        // Lets the group be left with no toggle on. The OnlyClick test switches Tog off while it
        // is the one that is on, which a strict group would undo.
        group->allowSwitchOff = true;
        Obj("Tog")->GetComponent<engine::Toggle>()->SetGroup(group);
        Obj("Tog2")->GetComponent<engine::Toggle>()->SetGroup(group);
        // Set last, so Tree cannot be used before this point; the lines above go through Obj for
        // that reason.
        m_tree = tree.gameObject();
        kit.Step();
    }
    ~NodeKinds() override {
        // The graph goes while the scene objects its nodes worked on still exist. Left to the
        // member's own destruction it would go after this body, and so after the tree.
        m_graph.reset();
        engine::Object::DestroyImmediate(m_tree);
    }

    // Searches the scene from its top by full path, so it works before m_tree is set. An engine
    // search of this kind finds active objects, so a test that hides things uses Tree instead.
    engine::GameObject* Obj(const std::string& name) const { return engine::GameObject::Find("GuideTest/" + name); }
    // Searches below the kept root and therefore also finds hidden children. The name must exist:
    // the result is followed without a check.
    engine::GameObject* Tree(const std::string& name) const { return m_tree->transform()->Find(name)->gameObject(); }

    // The node under test (id 1) in a new graph run by the agent: a source on each input, a mark
    // on each output.
    template <class T>
    T* Make(const std::vector<Input>& inputs, const std::vector<const char*>& outs = {"Out"}) {
        // Replaces the previous graph and destroys its nodes, so a node pointer from an earlier
        // Make is dead after this line. A wait left pending by an earlier case is dropped with its
        // graph.
        m_graph = std::make_unique<XFlow::Graph>();
        m_graph->Owner = agent;
        // An expectation on fired therefore covers the latest node alone, summed over all the In
        // calls made on it.
        fired.clear();
        T* node = graphtest::Add<T>(*m_graph, 1);
        // Sources take the first numbers and marks go on from there: with two inputs and two
        // outputs the sources are 10 and 11 and the marks 12 and 13. Id 1 is the node under test,
        // and a test that adds a node of its own needs an id clear of this run.
        int32_t id = 10;
        for (const Input& in : inputs) {
            graphtest::Add<Held>(*m_graph, id, in.value);
            // The id is raised here, after its last use for this source, so the next source or the
            // first mark gets a fresh one.
            graphtest::Value(*m_graph, id++, 1, in.port);
        }
        for (const char* out : outs) {
            Mark* mark = graphtest::Add<Mark>(*m_graph, id);
            // The label is the port's name, so fired reads as a list of output names and can be
            // compared directly.
            mark->label = out;
            mark->fired = &fired;
            graphtest::Flow(*m_graph, 1, id++, out);
        }
        return node;
    }
    // Calls the port directly with no runner between, so an error thrown in the chain reaches the
    // test and EXPECT_THROW can see it.
    static void In(XFlow::Node* node) { node->GetFlowIn("In")->Call(); }
    // Belongs to the graph of the latest Make, so variables have to be set after Make and before
    // In.
    XFlow::Blackboard& Board() { return m_graph->GetBlackboard(); }

    XFlow::GuideAgent* agent = nullptr;
    HeroSystem* heroes = nullptr;
    CardSetSystem* cards = nullptr;
    engine::ToggleGroup* group = nullptr;
    Fired fired;
    std::vector<std::string> said;
    std::function<void(int32_t)> answer;
    std::vector<int32_t> parts;
    std::function<void()> partDone;
    std::vector<std::vector<engine::Vector2>> walks;

private:
    std::unique_ptr<XFlow::Graph> m_graph;
    engine::GameObject* m_tree = nullptr;
};

// ---- conditions -------------------------------------------------------------------------------

TEST_F(NodeKinds, ConditionsFireExactlyOneOutput) {
    // Hero 7 stands at level 5. The cases below sit on both sides of that: asked for 4 or 5 the
    // hero is high enough, asked for 6 it is not, so equality counts as reached.
    players->m_player->m_heroes[7] = std::make_shared<HeroModel>(*ResManager::Config, 7, 5, 0, 1, 0);
    struct Case {
        int32_t lv;
        const char* out;
    };
    for (const Case& c : {Case{4, ">="}, Case{5, ">="}, Case{6, "<"}}) {
        In(Make<XFlow::CheckHeroLevel>({{"HeroId", I(7)}, {"Lv", I(c.lv)}}, {"<", ">="}));
        EXPECT_EQ(fired, Fired{c.out}) << c.lv;
    }
    // A missing hero: the line, nothing fired, Lv not even read.
    In(Make<XFlow::CheckHeroLevel>({{"HeroId", I(9)}, {"Lv", S("no number")}}, {"<", ">="}));
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(LogHas("no hero： 9"));

    // Level 101 is passed and 102 is not, so the same kind of node has to give both answers.
    PassLevel(101);
    In(Make<XFlow::IsPassPve>({{"Level", I(101)}, {"Difficult", I(1)}}, {"Yes", "No"}));
    EXPECT_EQ(fired, Fired{"Yes"});
    In(Make<XFlow::IsPassPve>({{"Level", I(102)}, {"Difficult", I(1)}}, {"Yes", "No"}));
    EXPECT_EQ(fired, Fired{"No"});

    In(Make<XFlow::CheckBoolVariable>({{"Variable", B(false)}}, {"True", "False"}));
    EXPECT_EQ(fired, Fired{"False"});
    // A value of another kind fails the chain.
    auto* check = Make<XFlow::CheckBoolVariable>({{"Variable", I(1)}}, {"True", "False"});
    EXPECT_THROW(In(check), FlowError);
}

TEST_F(NodeKinds, IsNullOrEmptyFiresTrueForAVariableTheBoardLacks) {
    // Obj is left out of the list because Make can feed constants only; the source is joined to
    // the port by hand below.
    auto* node = Make<XFlow::IsNullOrEmpty>({}, {"True", "False"});
    // Fed by a GetVariable whose name is on no board.
    graphtest::Add<XFlow::GetVariable>(*node->graph, 50, S("nothing"));
    graphtest::Value(*node->graph, 50, 1, "Obj");
    In(node);
    EXPECT_EQ(fired, Fired{"True"});
    EXPECT_TRUE(LogHas("cant find data by name:nothing"));

    In(Make<XFlow::IsNullOrEmpty>({{"Obj", S("")}}, {"True", "False"}));
    EXPECT_EQ(fired, Fired{"False"}) << "a constant, even an empty text, is something";
}

// ---- waits and dialogue -------------------------------------------------------------------------

TEST_F(NodeKinds, PanelWaitsFireInsideInForAnOpenPanelElseAtItsOpening) {
    // The node takes its panel as a plain number, so the enum values are cast once here.
    const int32_t main = static_cast<int32_t>(UIPanel::Main), list = static_cast<int32_t>(UIPanel::HeroList);
    kit.Open(UIPanel::Main);
    kit.Step();
    // Type 1 waits for a panel to open, type 2 for one to close. Main is already open, so no later
    // opening will come, and the node has to go on at once or the chain would hang.
    In(Make<XFlow::Wait>({{"Type", I(1)}, {"Arg", I(main)}}));
    EXPECT_EQ(fired, Fired{"Out"}) << "during the In call itself";

    In(Make<XFlow::Wait>({{"Type", I(1)}, {"Arg", I(list)}}));
    EXPECT_TRUE(fired.empty());
    kit.Open(UIPanel::HeroList);
    kit.Step();
    EXPECT_EQ(fired, Fired{"Out"});
    // Closing and opening again raises a second opening; a listener that stayed behind would put a
    // second Out in the list.
    kit.Close(UIPanel::HeroList);
    kit.Open(UIPanel::HeroList);
    kit.Step();
    EXPECT_EQ(fired, Fired{"Out"}) << "one-shot";

    // HeroList is open at this point, so the closing wait really has to wait.
    In(Make<XFlow::Wait>({{"Type", I(2)}, {"Arg", I(list)}}));
    EXPECT_TRUE(fired.empty());
    kit.Close(UIPanel::HeroList);
    kit.Step();
    EXPECT_EQ(fired, Fired{"Out"});

    // A panel number the manager does not know fails the chain.
    EXPECT_THROW(In(Make<XFlow::Wait>({{"Type", I(1)}, {"Arg", I(999)}})), FlowError);
}

TEST_F(NodeKinds, LevelWaitsFireOnceOnTheirLevelAndEachInAddsOne) {
    struct Case {
        int32_t type;
        std::function<void(int32_t)> report;
    };
    // Pairs a wait type with the event that ends it, so both run through the same steps: a wrong
    // level, the right one, and the right one again.
    const Case cases[] = {
        {12, [this](int32_t level) { battles->on_pve_start.Raise(level); }},
        {14, [this](int32_t level) { pve->DispatchClickBattleStart(level); }},
    };
    for (const Case& c : cases) {
        auto* wait = Make<XFlow::Wait>({{"Type", I(c.type)}, {"Arg", I(5)}});
        In(wait);
        c.report(4);
        EXPECT_TRUE(fired.empty()) << c.type;
        c.report(5);
        EXPECT_EQ(fired, Fired{"Out"}) << c.type;
        c.report(5);
        EXPECT_EQ(fired, Fired{"Out"}) << c.type << ": removed before it fired";
        // Two In calls without a report between them leave two listeners. The next report of level
        // 5 fires both, and with the Out from before the list holds 1 + 2 = 3 entries.
        In(wait);
        In(wait);
        c.report(5);
        EXPECT_EQ(fired, (Fired{"Out", "Out", "Out"})) << c.type;
    }
}

TEST_F(NodeKinds, WaitKindsWithNothingToWaitForNeverFire) {
    // These types are accepted and the chain simply stops here: no output and no error, in
    // contrast to type 19 below, which throws.
    for (int32_t type : {0, 16, 17, 18}) {
        In(Make<XFlow::Wait>({{"Type", I(type)}, {"Arg", I(1)}}));
        kit.Step(3);
        EXPECT_TRUE(fired.empty()) << type;
    }
    // The campaign click kinds only log each click and leave the tap allowed.
    for (int32_t type : {6, 7}) {
        // The click below is on the very number given as Arg, so the silence is not caused by a
        // level that does not match.
        In(Make<XFlow::Wait>({{"Type", I(type)}, {"Arg", I(3)}}));
        bool canClick = true;
        pve->DispatchClickPve(3, canClick);
        EXPECT_TRUE(canClick);
        EXPECT_TRUE(fired.empty()) << type;
    }
    EXPECT_TRUE(LogHas("expect click pve, waitType errorClickPve"));
    EXPECT_TRUE(LogHas("expect click pve, waitType errorClickPveOnly"));
    EXPECT_THROW(In(Make<XFlow::Wait>({{"Type", I(19)}})), FlowError);
}

TEST_F(NodeKinds, SayHandsTheLineToTheRunnerAndAnAnswerPicksItsOutput) {
    // Answers count from 0 and outputs from 1: answer 0 fires Out1 and answer 2 fires Out3.
    auto* say = Make<XFlow::Say>({{"Who", S("npc")}, {"Word", S("hello")}}, {"Out1", "Out2", "Out3"});
    In(say);
    EXPECT_EQ(said, std::vector<std::string>{"npc|0|hello"}) << "an unfed Dir reads 0";
    EXPECT_TRUE(fired.empty());
    answer(0);
    EXPECT_EQ(fired, Fired{"Out1"});
    // The callback can be called again; the node does not drop it after the first answer.
    answer(2);
    EXPECT_EQ(fired, (Fired{"Out1", "Out3"}));
    // Would need an Out4. The call returns normally and the error ends up in the log, since the
    // answer arrives from outside the In call and no test code above it expects a throw.
    answer(3);
    EXPECT_EQ(fired.size(), 2u);
    EXPECT_TRUE(LogHas("no answer 3")) << "the chain that delivered it fails, logged";

    In(Make<XFlow::Say>({{"Who", S("npc")}, {"Dir", I(1)}, {"Word", S("w")}}, {"Out1"}));
    EXPECT_EQ(said.back(), "npc|1|w");

    // With no routine to show the line, no answer could ever come, so the node throws.
    agent->routines.Say = nullptr;
    EXPECT_THROW(In(Make<XFlow::Say>({{"Who", S("a")}, {"Word", S("b")}})), FlowError);
}

// ---- the scene through the runner -----------------------------------------------------------------

TEST_F(NodeKinds, StepRunsItsPartAndAssistMoveWalksThePairsAtOnce) {
    for (int32_t part : {0, 1, 2, 3}) {
        In(Make<XFlow::Step>({{"Step", I(part)}}));
        EXPECT_EQ(parts.back(), part);
        EXPECT_TRUE(fired.empty());
        // Out follows from this call and not from In.
        partDone();
        EXPECT_EQ(fired, Fired{"Out"}) << part;
    }
    // An unknown part is neither run nor treated as an error: no fifth entry is recorded, no Out
    // fires and the chain ends there.
    In(Make<XFlow::Step>({{"Step", I(4)}}));
    EXPECT_EQ(parts.size(), 4u) << "no routine";
    EXPECT_TRUE(fired.empty());

    struct Case {
        const char* path;
        std::vector<engine::Vector2> points;
    };
    // Numbers are taken in pairs, empty pieces are skipped and an odd last number is dropped:
    // "1,2,3" gives one point (1,2), and ",4,,5," gives (4,5). "7" has no complete pair, so the
    // runner is handed an empty list.
    const Case cases[] = {
        {"1,2,3", {{1, 2}}}, {"1,1,3,1", {{1, 1}, {3, 1}}}, {",4,,5,", {{4, 5}}}, {"7", {}}, {"", {}},
    };
    for (const Case& c : cases) {
        In(Make<XFlow::AssistMove>({{"Path", S(c.path)}}));
        EXPECT_EQ(fired, Fired{"Out"}) << c.path;
        // An assertion that ends the test, because the loop below indexes the recorded walk and
        // would run past its end if it were shorter.
        ASSERT_EQ(walks.back().size(), c.points.size()) << c.path;
        for (size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_EQ(walks.back()[i].x, c.points[i].x) << c.path;
            EXPECT_EQ(walks.back()[i].y, c.points[i].y) << c.path;
        }
    }
    // A piece that is not a number fails the chain, unlike an empty piece, which is passed over.
    EXPECT_THROW(In(Make<XFlow::AssistMove>({{"Path", S("1,x")}})), FlowError);
}

TEST_F(NodeKinds, TheAgentsOwnRoutinesServeTheSceneNodes) {
    // Puts the real routines in place of the recorders, so said, parts and walks stay empty in
    // this test.
    agent->routines = XFlow::AgentRoutines::OfTheAgent();
    // The opening scene's second part ends one frame after its start, and the node goes on then.
    In(Make<XFlow::Step>({{"Step", I(1)}}));
    EXPECT_TRUE(fired.empty());
    // A few frames more than the one needed; the single Out also shows that the extra frames do
    // not fire it again.
    kit.Step(3);
    EXPECT_EQ(fired, Fired{"Out"});
    // No assistant in this scene: the walk ends at once and the node goes on.
    In(Make<XFlow::AssistMove>({{"Path", S("1,1")}}));
    EXPECT_EQ(fired, Fired{"Out"});
    // The line shows in the box of its side; the box's own buttons answer nothing, so nothing fires.
    kit.Find("Dialogue_Left")->SetActive(false);
    In(Make<XFlow::Say>({{"Who", S("leader1")}, {"Dir", I(0)}, {"Word", S("Guide_Say_1")}}, {"Out1"}));
    EXPECT_TRUE(kit.IsActive("Dialogue_Left"));
    EXPECT_FALSE(kit.IsActive("Dialogue_right"));
    EXPECT_TRUE(fired.empty());
}

// ---- interface ------------------------------------------------------------------------------------

TEST_F(NodeKinds, ObjectsByPathAreShownAndHidden) {
    // The line comes before the object goes.
    bool activeAtLine = false;
    const int64_t token =
        engine::Debug::AddLogHandler([&](std::string_view message, std::string_view, engine::LogType) {
            // Looks at the object while the line is being logged, which is the one moment that
            // tells whether the line comes before the hiding.
            if (message == "HIDE UIGuideTest/EventHint") activeAtLine = Tree("EventHint")->activeSelf();
        });
    In(Make<XFlow::HideUI>({{"UI", S("GuideTest/EventHint")}}));
    // The handler refers to a local of this test, so it must be gone before the test ends.
    // Removing it here also keeps later lines from changing the flag.
    engine::Debug::RemoveLogHandler(token);
    EXPECT_EQ(fired, Fired{"Out"});
    EXPECT_TRUE(activeAtLine);
    EXPECT_FALSE(Tree("EventHint")->activeSelf());
    In(Make<XFlow::HideUI>({{"UI", S("GuideTest/Plain")}}));
    EXPECT_EQ(LogCount("HIDE UIGuideTest/Plain"), 0u);
    EXPECT_FALSE(Tree("Plain")->activeSelf());

    // Plain was hidden just above, so this also shows that the node finds an inactive object by
    // its path.
    In(Make<XFlow::ShowUI>({{"UI", S("GuideTest/Plain")}}));
    EXPECT_EQ(fired, Fired{"Out"});
    EXPECT_TRUE(Tree("Plain")->activeSelf());
    In(Make<XFlow::SetUIVisible>({{"UI", S("GuideTest/Plain")}, {"Visible", B(false)}}));
    EXPECT_FALSE(Tree("Plain")->activeSelf());

    for (const char* kind : {"hide", "show"}) {
        // The two kinds are different types, so one branch is cast to the common base to give the
        // expression a type. The node is built outside EXPECT_THROW, so the error can only come
        // from the In call.
        auto* node = std::string(kind) == "hide"
                         ? static_cast<XFlow::Node*>(Make<XFlow::HideUI>({{"UI", S("GuideTest/None")}}))
                         : Make<XFlow::ShowUI>({{"UI", S("GuideTest/None")}});
        EXPECT_THROW(In(node), FlowError) << kind;
        EXPECT_TRUE(fired.empty()) << kind;
    }
    EXPECT_TRUE(LogHas("#Flow# cant find object by name:GuideTest/None"));
}

TEST_F(NodeKinds, SetUIListVisibleStopsAtTheFirstNameTheBoardLacks) {
    // UIList holds names of board variables, not paths; the path of an object is the value of its
    // variable.
    auto* node = Make<XFlow::SetUIListVisible>({{"UIList", S("a,b,c")}, {"Visible", B(false)}});
    Board().SetData("a", S("GuideTest/Plain"));
    Board().SetData("c", S("GuideTest/EventHint"));
    // Pieces are handled as they are read: a is hidden, b is not found and throws, and c is never
    // reached. What was done before the error is not undone.
    EXPECT_THROW(In(node), FlowError);
    EXPECT_TRUE(LogHas("cant find data by name:b"));
    EXPECT_FALSE(Tree("Plain")->activeSelf());
    EXPECT_TRUE(Tree("EventHint")->activeSelf()) << "later pieces left";
    EXPECT_TRUE(fired.empty());

    // The same node runs again from the start of the list, and hiding Plain a second time does no
    // harm.
    Board().SetData("b", S("GuideTest/Btn"));
    In(node);
    EXPECT_EQ(fired, Fired{"Out"});
    EXPECT_FALSE(Tree("EventHint")->activeSelf());
    EXPECT_FALSE(Tree("Btn")->activeSelf());
}

TEST_F(NodeKinds, ClicksAreRaisedAllowedAndRefusedInThePlayersPlace) {
    auto* button = Tree("Btn")->GetComponent<engine::Button>();
    auto* tog = Tree("Tog")->GetComponent<engine::Toggle>();
    auto* tog2 = Tree("Tog2")->GetComponent<engine::Toggle>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    // Port names differ between the kinds: "ui" here and on CanClick, "Button" on CantClick, "UI"
    // on HideUI and ShowUI.
    In(Make<XFlow::ClickInvoke>({{"ui", S("GuideTest/Btn")}}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(fired, Fired{"Out"});
    // For a toggle the click means switching it on, and the group then switches Tog off.
    In(Make<XFlow::ClickInvoke>({{"ui", S("GuideTest/Tog2")}}));
    EXPECT_TRUE(tog2->isOn());
    EXPECT_FALSE(tog->isOn());
    In(Make<XFlow::ClickInvoke>({{"ui", S("GuideTest/Plain")}}));
    // With nothing to click the node logs the path and still goes on, whereas OnlyClick fails for
    // the same object.
    EXPECT_EQ(fired, Fired{"Out"});
    EXPECT_TRUE(LogHas("未找到按钮:GuideTest/Plain"));
    EXPECT_THROW(In(Make<XFlow::ClickInvoke>({{"ui", S("GuideTest/Loose")}})), FlowError) << "a toggle in no group";

    In(Make<XFlow::CantClick>({{"Button", S("GuideTest/Btn")}}));
    EXPECT_FALSE(button->enabled());
    EXPECT_EQ(fired, Fired{"Out"});
    In(Make<XFlow::CanClick>({{"ui", S("GuideTest/Btn")}}));
    EXPECT_TRUE(button->enabled());
    In(Make<XFlow::CantClick>({{"Button", S("GuideTest/Tog")}}));
    EXPECT_FALSE(tog->enabled());
    In(Make<XFlow::CanClick>({{"ui", S("GuideTest/None")}}));
    EXPECT_EQ(fired, Fired{"Out"}) << "a missing object is passed over";

    In(Make<XFlow::SwitchBackKey>({{"Enable", B(false)}}));
    EXPECT_FALSE(UIManager::Instance->enable_back_key);
    EXPECT_EQ(fired, Fired{"Out"});
}

TEST_F(NodeKinds, OnlyClickFiresOnceOnTheFingersClickThroughTheMasksItRaises) {
    // The path below leads into this panel, so it has to be open and stepped before the node looks
    // for the button.
    kit.Open(UIPanel::Main);
    kit.Step();
    auto* wait = Make<XFlow::OnlyClick>({{"ui", S("UIRoot/UIpanel/Main/ButtonA")}});
    In(wait);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(wait->wait_button.Get(), ButtonAt("UIRoot/UIpanel/Main/ButtonA"));
    EXPECT_TRUE(MasksOn());
    // Another control under the masks is not clicked.
    int others = 0;
    // Counts clicks that get through to a second button, so the masks are tested by their effect
    // and not just by MasksOn.
    ButtonAt("UIRoot/UIpanel/Main/ButtonB")->onClick.AddListener([&] { ++others; });
    kit.Click("UIRoot/UIpanel/Main/ButtonB");
    EXPECT_EQ(others, 0);
    EXPECT_TRUE(fired.empty());
    // The awaited one is, once.
    kit.Click("UIRoot/UIpanel/Main/ButtonA");
    EXPECT_EQ(fired, Fired{"Out"});
    kit.Click("UIRoot/UIpanel/Main/ButtonA");
    EXPECT_EQ(fired, Fired{"Out"}) << "the listener removed itself";
    EXPECT_TRUE(MasksOn()) << "no node lowers them";

    // A toggle's change, to either state.
    auto* tog = Tree("Tog")->GetComponent<engine::Toggle>();
    In(Make<XFlow::OnlyClick>({{"ui", S("GuideTest/Tog")}}));
    // Set from code and to the opposite of the current state, because setting a toggle to the
    // state it already has raises no change.
    tog->SetIsOn(!tog->isOn());
    EXPECT_EQ(fired, Fired{"Out"});

    // Neither control: the line, and the chain fails instead of waiting on nothing.
    EXPECT_THROW(In(Make<XFlow::OnlyClick>({{"ui", S("GuideTest/Plain")}})), FlowError);
    EXPECT_TRUE(LogHas("未找到按钮:GuideTest/Plain"));
}

TEST_F(NodeKinds, ObjectsArePinnedAndTweened) {
    engine::GameObject* plain = Tree("Plain");
    engine::GameObject* target = Tree("Target");
    // Hidden beforehand, so the activeSelf check below shows that the node also shows what it
    // pins.
    plain->SetActive(false);
    In(Make<XFlow::FollowTarget>(
        {{"Source", S("GuideTest/Plain")}, {"Target", S("GuideTest/Target")}, {"pos", S("10,20,90")}}));
    EXPECT_EQ(fired, Fired{"Out"});
    EXPECT_TRUE(plain->activeSelf());
    // The source becomes a child of the target, and the first two numbers of pos are its local
    // position there.
    EXPECT_EQ(plain->transform()->parent(), target->transform());
    EXPECT_NEAR(plain->transform()->localPosition().x, 10, 1e-3);
    EXPECT_NEAR(plain->transform()->localPosition().y, 20, 1e-3);
    In(Make<XFlow::FollowTarget>(
        {{"Source", S("GuideTest/None")}, {"Target", S("GuideTest/Target")}, {"pos", S("1,2,3")}}));
    EXPECT_EQ(fired, Fired{"Out"}) << "also when an object is missing";
    // The first call moved Plain under Target, so its path is now GuideTest/Target/Plain. Both
    // objects exist here; what fails is a pos of two numbers.
    EXPECT_THROW(In(Make<XFlow::FollowTarget>(
                     {{"Source", S("GuideTest/Target")}, {"Target", S("GuideTest/Target/Plain")}, {"pos", S("1,2")}})),
                 FlowError);

    engine::GameObject* btn = Tree("Btn");
    // Out fires before the object has moved, so a graph that needs the end of the move has to wait
    // for it separately. With 0.5 as Speed the move is over within the 0.7 seconds stepped below.
    In(Make<XFlow::MoveTween>({{"ui", S("GuideTest/Btn")}, {"Position", S("30,40,0")}, {"Speed", F(0.5f)}}));
    EXPECT_EQ(fired, Fired{"Out"}) << "at once";
    kit.StepSeconds(0.7);
    EXPECT_NEAR(btn->transform()->localPosition().x, 30, 1e-3);
    EXPECT_NEAR(btn->transform()->localPosition().y, 40, 1e-3);
    EXPECT_THROW(In(Make<XFlow::MoveTween>({{"ui", S("GuideTest/None")}, {"Position", S("1,2,3")}, {"Speed", F(1)}})),
                 FlowError);
}

TEST_F(NodeKinds, PlayStartMovieGoesOnWhenTheMovieEnds) {
    In(Make<XFlow::PlayStartMovie>({}));
    EXPECT_TRUE(fired.empty());
    kit.Step();
    EXPECT_TRUE(kit.Click("TipsEffect/StartMovie/SkipButton"));
    EXPECT_EQ(fired, Fired{"Out"});
    // Lets time run on after the skip, in case the movie's own end would report a second time.
    kit.StepSeconds(13);
    EXPECT_EQ(fired, Fired{"Out"}) << "once";

    // Without the guide layer's movie the chain fails.
    engine::GameObject* movie = kit.Find("UIRoot/Guide/TipsEffect/StartMovie");
    // Ends the test here if the path is wrong, since the next line destroys the object.
    ASSERT_NE(movie, nullptr);
    engine::Object::DestroyImmediate(movie);
    EXPECT_THROW(In(Make<XFlow::PlayStartMovie>({})), FlowError);
}

// ---- managers -------------------------------------------------------------------------------------

TEST_F(NodeKinds, TeamAndCampaignMapKinds) {
    // Hero 3 with towers 1, 2 and 3. Taking out tower 2 leaves 1 and 3 in their order; tower 9 is
    // not in the set, so nothing changes and the node still goes on.
    players->m_player->m_card_set[CardSetType::Default] =
        std::make_shared<CardSetModel>(0, std::vector<int32_t>{3}, std::vector<int32_t>{1, 2, 3});
    In(Make<XFlow::UnderBattle>({{"TowerType", I(2)}}));
    EXPECT_EQ(cards->GetDefaultCardSet()->m_towers, (std::vector<int32_t>{1, 3}));
    In(Make<XFlow::UnderBattle>({{"TowerType", I(9)}}));
    EXPECT_EQ(cards->GetDefaultCardSet()->m_towers, (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(fired, Fired{"Out"});

    EXPECT_THROW(In(Make<XFlow::LockPve>({{"Lock", B(true)}})), FlowError) << "no campaign map";
    FakeMapTouch touch;
    // The system now points at a local of this test, so the pointer is cleared at the end, before
    // the local goes.
    pve->m_touch_view.Set(&touch);
    In(Make<XFlow::LockPve>({{"Lock", B(true)}}));
    EXPECT_TRUE(touch.overview);
    In(Make<XFlow::LockMapCamera>({{"Lock", B(true)}}));
    EXPECT_FALSE(touch.movable);
    EXPECT_EQ(fired, Fired{"Out"});
    pve->m_touch_view.Set(nullptr);
}

TEST_F(NodeKinds, BattleKindsWithoutAHeldBattleFailTheChain) {
    // Functions rather than ready nodes, because Make destroys the graph of the one before: built
    // in advance, all but the last would be dead pointers by the time the loop ran them.
    std::vector<std::pair<const char*, std::function<XFlow::Node*()>>> kinds = {
        {"AddBuff",
         [&] {
             return Make<XFlow::AddBuff>({{"BuffID", I(8001)}});
         }},
        {"MonsterPause",
         [&] {
             return Make<XFlow::MonsterPause>({{"Pause", B(true)}});
         }},
        {"BattlePause",
         [&] {
             return Make<XFlow::BattlePause>({{"Pause", B(true)}});
         }},
        {"HeroSkill", [&] { return Make<XFlow::HeroSkill>({}); }},
        {"LockBattleCamera",
         [&] {
             return Make<XFlow::LockBattleCamera>({{"Lock", B(false)}});
         }},
        {"Wait 3",
         [&] {
             return Make<XFlow::Wait>({{"Type", I(3)}, {"Arg", I(1)}});
         }},
        {"Wait 15",
         [&] {
             return Make<XFlow::Wait>({{"Type", I(15)}, {"Arg", I(3)}});
         }},
        // Check points the configuration lacks: a level without one, difficulties 0 and past the list.
        {"BattlePve 999",
         [&] {
             return Make<XFlow::BattlePve>({{"Level", I(999)}, {"Difficult", I(1)}});
         }},
        {"BattlePve 0",
         [&] {
             return Make<XFlow::BattlePve>({{"Level", I(101)}, {"Difficult", I(0)}});
         }},
        {"BattlePve 2",
         [&] {
             return Make<XFlow::BattlePve>({{"Level", I(101)}, {"Difficult", I(2)}});
         }},
    };
    for (const auto& [name, make] : kinds) {
        EXPECT_THROW(In(make()), FlowError) << name;
        EXPECT_TRUE(fired.empty()) << name;
    }
    // One line for each of the three BattlePve cases, so a check point that is not found is logged
    // as well as thrown.
    EXPECT_EQ(LogCount("#Flow#BattlePve"), 3u);
}

// ---- on a sample battle held by the battle session --------------------------------------------------

class BattleNodeKinds : public NodeKinds {
protected:
    BattleNodeKinds() : run(samplebattles::Run()) {
        run->Step();
        // A plain pointer into the battle that run owns.
        battles->m_battle = &run->Side();
    }
    // This body runs before run is destroyed, so the session never points at a battle that is
    // gone.
    ~BattleNodeKinds() override { battles->m_battle = nullptr; }
    Battle& battle() { return run->Side(); }

    std::unique_ptr<BattleRun> run;
};

TEST_F(BattleNodeKinds, BuffsGoOnAndOffTheHero) {
    In(Make<XFlow::AddBuff>({{"BuffID", I(8001)}}));
    EXPECT_EQ(fired, Fired{"Out"});
    // The buff is there straight after In, with no battle frame between; removal below takes
    // effect only once a frame has run.
    EXPECT_NE(battle().Hero->BuffManager->GetBuff(8001), nullptr);
    In(Make<XFlow::RemoveBuff>({{"BuffID", I(8001)}}));
    EXPECT_EQ(fired, Fired{"Out"});
    run->Step();
    EXPECT_EQ(battle().Hero->BuffManager->GetBuff(8001), nullptr) << "gone at the next frame";
}

TEST_F(BattleNodeKinds, MonsterPauseStopsSpawningAndBattlePausePausesTheBattle) {
    In(Make<XFlow::MonsterPause>({{"Pause", B(true)}}));
    EXPECT_EQ(fired, Fired{"Out"});
    // The first wave called, as the start button's input does.
    battle().SpawnManager->SpawnWave(0);
    // Counted after the wave is called and before a frame runs, so whatever the wave spawns over
    // the next 600 frames would show as a difference.
    const size_t before = battle().Monsters.size();
    for (int32_t frame = 0; frame < 600; ++frame) run->Step();
    EXPECT_EQ(battle().Monsters.size(), before);
    In(Make<XFlow::MonsterPause>({{"Pause", B(false)}}));
    // Stops at the first new monster; the frame limit turns a pause that is never lifted into a
    // failed check instead of an endless loop.
    for (int32_t frame = 0; frame < 600 && battle().Monsters.size() == before; ++frame) run->Step();
    EXPECT_GT(battle().Monsters.size(), before) << "spawning goes on when resumed";

    In(Make<XFlow::BattlePause>({{"Pause", B(true)}}));
    EXPECT_TRUE(battle().Pause());
}

TEST_F(BattleNodeKinds, HeroAndBossKindsReachTheBattleGuide) {
    In(Make<XFlow::SetHeroMovable>({{"Movable", B(false)}}));
    EXPECT_FALSE(battle().Hero->Prop->Moveable);
    // A standing hero: the boss comes at once.
    const size_t before = battle().Monsters.size();
    In(Make<XFlow::SpawnBoss>({{"MonsterId", I(5001)}, {"Dist", I(4)}}));
    EXPECT_EQ(fired, Fired{"Out"});
    EXPECT_EQ(battle().Monsters.size(), before + 1);
    EXPECT_NE(samplebattles::Guide(*run).boss, nullptr);
    // Three numbers or the chain fails.
    EXPECT_THROW(In(Make<XFlow::MoveBattleCamera>({{"Pos", S("1,2")}})), FlowError);
    In(Make<XFlow::MoveBattleCamera>({{"Pos", S("1,2,12")}}));
    EXPECT_EQ(fired, Fired{"Out"});
}

TEST_F(BattleNodeKinds, HeroSkillFiresAfterEveryCast) {
    In(Make<XFlow::HeroSkill>({}));
    EXPECT_TRUE(fired.empty());
    // Raising the event by hand is enough, as the node listens for the cast and does not need the
    // skill to run.
    ActiveSkillBase* skill = battle().Hero->ActiveSkills.front();
    bool cancel = false;
    battle().BattleEvent->DispatchHeroUseSkill(skill, cancel);
    EXPECT_EQ(fired, Fired{"Out"});
    // Reset so that the second cast starts as the first did. Unlike the one-shot waits, the
    // listener stays and adds an Out for this cast too.
    cancel = false;
    battle().BattleEvent->DispatchHeroUseSkill(skill, cancel);
    EXPECT_EQ(fired, (Fired{"Out", "Out"})) << "a cancelled cast too";
}

TEST_F(BattleNodeKinds, BattleWaitsFireOnTheirEventAndBossNearNever) {
    // Type 5 waits for the end of the wave numbered in Arg, so the end of wave 2 passes without
    // effect.
    In(Make<XFlow::Wait>({{"Type", I(5)}, {"Arg", I(3)}}));
    battle().BattleEvent->DispatchWaveEnd(2);
    EXPECT_TRUE(fired.empty());
    battle().BattleEvent->DispatchWaveEnd(3);
    EXPECT_EQ(fired, Fired{"Out"});

    // With a battle held this type is accepted, where without one it throws, yet its output does
    // not fire.
    In(Make<XFlow::Wait>({{"Type", I(15)}, {"Arg", I(3)}}));
    kit.StepSeconds(2);
    EXPECT_TRUE(fired.empty());
    // No battle screen watches the input here: nothing could release a hero-move wait.
    EXPECT_THROW(In(Make<XFlow::Wait>({{"Type", I(4)}})), FlowError);
}

}  // namespace nodekinds
