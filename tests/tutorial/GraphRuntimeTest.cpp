// The node-graph runtime on graphs put together in code: flow order, value pulls, typed reads and
// the chain errors, the blackboard, node names, and the typed variables' text forms.
#include <gtest/gtest.h>

#include "base/Log.h"
#include "tests/tutorial/GraphSupport.h"

namespace {

using namespace graphtest;
using XFlow::ConnectType;

class GraphRuntime : public ::testing::Test {
protected:
    GraphRuntime() {
        // Some tests make chains fail on purpose, so the log's echo is off while they run; the
        // destructor turns it back on for the tests that follow.
        base::SetLogEcho(false);
        // The trace is reached through a free function and is no member of the fixture, so entries
        // of an earlier test are cleared here.
        Trace().clear();
    }
    ~GraphRuntime() override { base::SetLogEcho(true); }
    XFlow::Graph g;
    LogLines log;
};

TEST_F(GraphRuntime, FlowRunsDepthFirstInConnectionOrderAndValuesArePulledThroughTheFirstConnection) {
    Start* start = Add<Start>(g, 1);
    Add<Step>(g, 2);
    Add<Step>(g, 3);
    Add<Step>(g, 4);
    Add<Deaf>(g, 5);
    Add<ReadInt>(g, 6);
    Add<XFlow::ConstantIntNode>(g, 7, std::make_shared<XFlow::IntVariable>(7));
    Add<XFlow::ConstantIntNode>(g, 8, std::make_shared<XFlow::IntVariable>(8));
    // 1 -> 2 -> 4 first, then 1 -> 3; 3 -> a flow input without handler, then the reader.
    Flow(g, 1, 2);
    // Node 1's second connection runs after the whole branch behind its first one, so the trace
    // reads 2, 4, 3 and not 2, 3, 4.
    Flow(g, 1, 3);
    Flow(g, 2, 4);
    Flow(g, 3, 5);
    Flow(g, 3, 6);
    // Two constants feed the same input. The reader takes the connection made first, so it records
    // 6=7 and the 8 is never seen.
    Value(g, 7, 6, "v");
    Value(g, 8, 6, "v");
    start->Fire();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"2", "4", "3", "6=7"}));

    // An output without connections does nothing.
    Trace().clear();
    static_cast<Step*>(g.GetNode(4))->GetFlowIn("In")->Call();
    EXPECT_EQ(Trace(), std::vector<std::string>{"4"});
}

TEST_F(GraphRuntime, TypedReadsAndTheirErrorsUnwindOnlyTheirChain) {
    Start* bad = Add<Start>(g, 1);
    Start* good = Add<Start>(g, 2);
    Add<ReadInt>(g, 3);
    Add<Step>(g, 4);
    Add<ReadInt>(g, 5);
    Add<XFlow::ConstantStringNode>(g, 6, std::make_shared<XFlow::StringVariable>("seven"));
    Add<XFlow::ConstantIntNode>(g, 7, std::make_shared<XFlow::IntVariable>(3));
    Flow(g, 1, 3);
    Flow(g, 1, 4);  // never reached: the reader before it fails
    // A string constant is wired to a reader of ints. The connection itself is accepted, and the
    // fault shows only when the value is read.
    Value(g, 6, 3, "v");
    Flow(g, 2, 5);
    Value(g, 7, 5, "v");

    // RunGuarded catches the error and logs it under the given label, so the test goes on. The
    // trace stays empty because the failing reader comes before node 4.
    XFlow::RunGuarded("bad chain", [&] { bad->Fire(); });
    EXPECT_TRUE(Trace().empty());
    EXPECT_TRUE(
        log.Has("#Flow# bad chain: value input \"v\" of node 3 holds XFlow.StringVariable, not an IntVariable"));
    XFlow::RunGuarded("good chain", [&] { good->Fire(); });
    EXPECT_EQ(Trace(), std::vector<std::string>{"5=3"});

    // Reads by kind, and IntOrDefalultValue with none, one and two connections.
    XFlow::ValueIn* in = g.GetNode(5)->GetValueInPort("v");
    EXPECT_EQ(in->IntOrDefalultValue(), 3);
    EXPECT_THROW(in->StringValue(), XFlow::FlowError);
    EXPECT_THROW(in->BoolValue(), XFlow::FlowError);
    // The second connection separates the two reads: IntOrDefalultValue falls back to 0 unless
    // there is exactly one, while IntValue still takes the first and gives 3.
    Value(g, 6, 5, "v");
    EXPECT_EQ(in->IntOrDefalultValue(), 0);
    EXPECT_EQ(in->IntValue(), 3);
    XFlow::ValueIn* lonely = Add<ReadInt>(g, 9)->GetValueInPort("v");
    // Without a connection the defaulting read gives 0, but a plain Value throws.
    EXPECT_EQ(lonely->IntOrDefalultValue(), 0);
    EXPECT_THROW(lonely->Value(), XFlow::FlowError);
    // A constant hands out its own variable at every read, and one holding nothing fails a typed read.
    EXPECT_EQ(in->Value().get(), g.GetNode(7)->Value().get());
    XFlow::ValueIn* empty = Add<ReadInt>(g, 10)->GetValueInPort("v");
    Add<XFlow::ConstantIntNode>(g, 11, nullptr);
    Value(g, 11, 10, "v");
    // A constant holding null hands the null on through Value; it is the typed read that turns it
    // into an error.
    EXPECT_EQ(empty->Value(), nullptr);
    EXPECT_THROW(empty->IntValue(), XFlow::FlowError);
}

TEST_F(GraphRuntime, TheBlackboardAndTheVariableNodes) {
    XFlow::Blackboard& board = g.GetBlackboard();
    // Asking for an unknown name logs a line and gives null, and does not throw.
    EXPECT_EQ(board.GetData("hp"), nullptr);
    EXPECT_TRUE(log.Has("cant find data by name:hp"));
    board.AddData("hp", std::make_shared<XFlow::IntVariable>(1));
    // Adding a name twice is logged, yet the later value wins, so hp reads 2.
    board.AddData("hp", std::make_shared<XFlow::IntVariable>(2));
    EXPECT_TRUE(log.Has("already exists name:hp"));
    EXPECT_EQ(std::static_pointer_cast<XFlow::IntVariable>(board.GetData("hp"))->Value, 2);

    // SetVariable stores what "value" reads; GetVariable reads the board at every read.
    Start* start = Add<Start>(g, 1);
    auto* set = Add<XFlow::SetVariable>(g, 2, std::make_shared<XFlow::StringVariable>("hp"));
    Add<XFlow::ConstantIntNode>(g, 3, std::make_shared<XFlow::IntVariable>(40));
    auto* get = Add<XFlow::GetVariable>(g, 4, std::make_shared<XFlow::StringVariable>("hp"));
    Add<ReadInt>(g, 5);
    Flow(g, 1, 2);
    Value(g, 3, 2, "value");
    Flow(g, 2, 5, "out");
    Value(g, 4, 5, "v");
    // Node 2 pulls 40 from node 3 and stores it under hp before the flow goes on. Node 5 then
    // pulls through node 4, which reads the board at that moment, so the trace shows 40 and not
    // the earlier 2.
    start->Fire();
    EXPECT_EQ(Trace(), std::vector<std::string>{"5=40"});
    EXPECT_EQ(set->Name(), "SetVariable");
    EXPECT_EQ(get->Name(), "$hp");
    EXPECT_EQ(XFlow::GetVariable().Name(), "$abc");
    // Variable nodes and constants take their own kind or nothing.
    EXPECT_THROW(get->SetValue(std::make_shared<XFlow::IntVariable>(1)), XFlow::FlowError);
    EXPECT_THROW(XFlow::ConstantIntNode().SetValue(std::make_shared<XFlow::FloatVariable>(1.0f)), XFlow::FlowError);
    // An empty variable name cannot be shown after the dollar sign, so the node falls back to the
    // name of its kind.
    get->SetValue(std::make_shared<XFlow::StringVariable>(""));
    EXPECT_EQ(get->Name(), "GetVariable");
}

TEST_F(GraphRuntime, NamesAndLookups) {
    EXPECT_EQ(Say().Name(), "Say");
    EXPECT_EQ(Add<Step>(g, 1)->Name(), "Step");
    EXPECT_EQ(g.GetNode(9), nullptr);
    EXPECT_TRUE(log.Has("cant find node by id:9"));
    const std::vector<int32_t> ids{1, 9};
    // The result keeps one place per id, so an unknown id gives a null entry and the positions
    // still match the list. A null list gives an empty result.
    const std::vector<XFlow::Node*> children = g.GetNode(1)->GetChildren(&ids);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0], g.GetNode(1));
    EXPECT_EQ(children[1], nullptr);
    EXPECT_TRUE(g.GetNode(1)->GetChildren(nullptr).empty());

    struct Case {
        std::shared_ptr<XFlow::Variable> value;
        std::string intName;
    };
    EXPECT_EQ(XFlow::ConstantIntNode().Name(), "0");
    EXPECT_EQ(XFlow::ConstantBoolNode().Name(), "True");
    EXPECT_EQ(XFlow::ConstanctFloatNode().Name(), "0");
    EXPECT_EQ(XFlow::ConstantStringNode().Name(), "StringNode");
    XFlow::ConstantIntNode none;
    // A node holding null shows its kind, whereas a new int node holds a 0 and shows that.
    none.SetValue(nullptr);
    EXPECT_EQ(none.Name(), "IntNode");
    XFlow::ConstantStringNode text;
    // The limit is 25 characters: a text of exactly 25 is shown whole, and one of 30 becomes its
    // first 25 and three dots.
    text.SetValue(std::make_shared<XFlow::StringVariable>(std::string(25, 'a')));
    EXPECT_EQ(text.Name(), std::string(25, 'a'));
    text.SetValue(std::make_shared<XFlow::StringVariable>(std::string(30, 'b')));
    EXPECT_EQ(text.Name(), std::string(25, 'b') + "...");
    // Characters, not bytes: 26 two-byte letters are cut after the 25th.
    std::string wide;
    // Each letter takes two bytes, so the text has 52 bytes and its first 25 letters end at byte
    // 50. A cut by bytes would fall inside a letter, after the 12th.
    for (int i = 0; i < 26; ++i) wide += "\xC3\xA9";
    text.SetValue(std::make_shared<XFlow::StringVariable>(wide));
    EXPECT_EQ(text.Name(), wide.substr(0, 50) + "...");
}

TEST(GraphVariables, TextFormsAndListsReadLikeTheBattlesListReader) {
    XFlow::ListIntVariable ints;
    // Empty pieces are dropped and do not count as zeros, so the text written back is the shorter
    // "1,2".
    ints.FromString(",1,,2,");
    EXPECT_EQ(ints.Value, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(ints.ToString(), "1,2");
    EXPECT_EQ(XFlow::ListIntVariable().ToString(), "");

    XFlow::BoolVariable flag;
    for (const char* text : {"true", "TRUE", "True"}) {
        flag.FromString(text);
        EXPECT_TRUE(flag.Value) << text;
    }
    flag.FromString("fAlSe");
    EXPECT_EQ(flag.ToString(), "False");
    EXPECT_EQ(XFlow::BoolVariable(true).ToString(), "True");
    // Upper and lower case do not matter, but a word other than true or false is an error and not
    // a silent false.
    EXPECT_THROW(flag.FromString("yes"), XFlow::FlowError);

    // A float's text reads back to the same value.
    for (float v : {0.1f, 1.0f / 3.0f, -2.5f, 1e-7f, 123456.78f}) {
        XFlow::FloatVariable f(v), back;
        back.FromString(f.ToString());
        EXPECT_EQ(back.Value, v) << f.ToString();
    }
    XFlow::IntVariable i;
    i.FromString("-42");
    EXPECT_EQ(i.ToString(), "-42");
    EXPECT_THROW(i.FromString("4x"), XFlow::FlowError);
    EXPECT_EQ(XFlow::StringVariable().ToString(), "");

    struct ListCase {
        const char* text;
        std::vector<int32_t> ints;
    };
    for (const ListCase& c :
         {ListCase{"1,2,3", {1, 2, 3}}, ListCase{",1,,2,", {1, 2}}, ListCase{"", {}}, ListCase{"7", {7}}}) {
        EXPECT_EQ(XFlow::Util::ConvertListItemsFromString<int32_t>(c.text, ','), c.ints) << c.text;
    }
    EXPECT_EQ(XFlow::Util::ConvertListItemsFromString<float>("0.5,2", ','), (std::vector<float>{0.5f, 2.0f}));
    EXPECT_EQ(XFlow::Util::ConvertListItemsFromString<std::string>("a,,b", ','), (std::vector<std::string>{"a", "b"}));
    // Only empty pieces are skipped; a piece that is no number fails the whole list, even after a
    // good one.
    EXPECT_THROW(XFlow::Util::ConvertListItemsFromString<int32_t>("1,a", ','), XFlow::FlowError);
}

}  // namespace
