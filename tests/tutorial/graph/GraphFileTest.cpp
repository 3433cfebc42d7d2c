// The graph file: the four-node example read, run and written back; what each bad entry does to
// the load; the text-file helpers.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "engine/Files.h"
#include "support/TempFolder.h"
#include "tests/tutorial/graph/GraphSupport.h"

namespace {

using namespace graphtest;
using nlohmann::json;

// NewGuide 1 takes its ID and priority from constants 3 and 4 and flows to EndGuide 2.
json Example() {
    // The positions, the "speed" entry and the assembly name after the comma in "$type" are there
    // to be lost: the first test checks that writing back gives X and Y as 0, an empty blackboard
    // and another name after the comma. Each call parses anew, so a caller may change its copy
    // freely.
    return json::parse(R"({
      "Nodes": [
        {"X": 120, "Y": -40, "Type": "XFlow.NewGuide", "ID": 1, "Value": null},
        {"X": 400, "Y": -40, "Type": "XFlow.EndGuide", "ID": 2, "Value": null},
        {"X": 0, "Y": 0, "Type": "XFlow.ConstantIntNode", "ID": 3,
         "Value": {"$type": "XFlow.IntVariable, Assembly-CSharp", "Value": 1}},
        {"X": 0, "Y": 60, "Type": "XFlow.ConstantIntNode", "ID": 4,
         "Value": {"$type": "XFlow.IntVariable, Assembly-CSharp", "Value": 0}}
      ],
      "Blackboard": {"Values": [{"Name": "speed", "Value": {"$type": "XFlow.FloatVariable, x", "Value": 1.5}}]},
      "Connections": [
        {"Type": 1, "Source": 3, "SourcePort": "value", "Target": 1, "TargetPort": "ID"},
        {"Type": 1, "Source": 4, "SourcePort": "value", "Target": 1, "TargetPort": "Priority"},
        {"Type": 0, "Source": 1, "SourcePort": "Out", "Target": 2, "TargetPort": "In"}
      ]
    })");
}

class GraphFile : public ::testing::Test {
protected:
    // The trace is one static list shared by every test in the process, so it is emptied here;
    // otherwise the steps of an earlier test would show up in the next one.
    GraphFile() {
        base::SetLogEcho(false);
        Trace().clear();
    }
    ~GraphFile() override { base::SetLogEcho(true); }
    // The load's error line, or "" when it loads.
    std::string LoadError(const json& file) {
        // A new graph for each call, so nothing from a load that failed halfway can reach the next
        // case.
        XFlow::Graph g;
        g.ForEditing = true;
        try {
            g.Load(file.dump(), classes);
        } catch (const XFlow::FlowError& e) {
            // Only a FlowError becomes text. An exception of another type passes through and fails
            // the test, which also checks that the loader reports bad input through its own error
            // type.
            return e.what();
        }
        return {};
    }
    XFlow::NodeClassRegistry classes = TestClasses();
    // Collects from its construction to the end of the test, so a line logged by an earlier load
    // in the same test is still found later.
    LogLines log;
};

TEST_F(GraphFile, TheExampleLoadsAndWritesBackTheSameGraphWithAnEmptyBlackboard) {
    XFlow::Graph g;
    g.ForEditing = true;
    // No class registry is passed, unlike in the other tests: the example uses only XFlow classes,
    // and the default has to know them.
    g.Load(Example().dump());
    ASSERT_EQ(g.Nodes().size(), 4u);
    EXPECT_EQ(g.GetNode(2)->ClassName(), "XFlow.EndGuide");
    EXPECT_EQ(std::static_pointer_cast<XFlow::IntVariable>(g.GetNode(3)->Value())->Value, 1);
    ASSERT_EQ(g.Connections().size(), 3u);
    // Compares node pointers: the connection has been resolved from the id 2 in the file to the
    // node object itself.
    EXPECT_EQ(g.GetNode(1)->GetFlowOut("Out")->Connections.front()->targetNode, g.GetNode(2));
    // Shows that the entry was read. Without this check, the empty blackboard expected below could
    // also come from a load that skipped it.
    EXPECT_NE(g.GetBlackboard().DataSource().find("speed"), g.GetBlackboard().DataSource().end());

    const json written = json::parse(g.Serialize());
    EXPECT_EQ(written["Blackboard"], json::parse(R"({"Values": []})"));
    ASSERT_EQ(written["Nodes"].size(), 4u);
    for (const json& n : written["Nodes"]) {
        EXPECT_EQ(n["X"], 0);
        EXPECT_EQ(n["Y"], 0);
    }
    EXPECT_EQ(written["Nodes"][0]["Value"], nullptr);
    // The part before the comma names the variable kind and is kept; the part after it is
    // replaced, here "Assembly-CSharp" by "tutorial".
    EXPECT_EQ(written["Nodes"][2]["Value"]["$type"], "XFlow.IntVariable, tutorial");
    EXPECT_EQ(written["Nodes"][2]["Value"].begin().key(), "$type");
    // Compared as parsed JSON: the order of the connections in the list counts, the order of the
    // members inside one connection does not.
    EXPECT_EQ(written["Connections"], Example()["Connections"]);
    // The written text: two-space indent, members in the file's order.
    EXPECT_NE(g.Serialize().find("\n  \"Nodes\": [\n    {\n      \"X\": 0,\n      \"Y\": 0,\n      \"Type\""),
              std::string::npos);

    XFlow::Graph back;
    back.ForEditing = true;
    back.Load(g.Serialize());
    // Loading the written text and writing it again must change nothing more; what the first write
    // drops is dropped once.
    EXPECT_EQ(json::parse(back.Serialize()), written);
    EXPECT_TRUE(back.GetBlackboard().DataSource().empty());
}

TEST_F(GraphFile, BlackboardsConstantsAndFlowOrderAsTheFileGivesThem) {
    // Node 1 is connected to 3 before 2, against the order of the node list, so the trace can tell
    // which of the two orders the flow follows.
    json file = json::parse(R"({
      "Nodes": [
        {"Type": "Test.Start", "ID": 1},
        {"Type": "Test.Step", "ID": 2},
        {"Type": "Test.Step", "ID": 3},
        {"Type": "Test.ReadInt", "ID": 4},
        {"Type": "XFlow.ConstantIntNode", "ID": 5, "Value": null},
        {"Type": "XFlow.ConstantStringNode", "ID": 6, "Value": {"$type": "XFlow.StringVariable, m", "Value": null}},
        {"Type": "XFlow.GetVariable", "ID": 7, "Value": {"$type": "XFlow.StringVariable, m", "Value": "l"}}
      ],
      "Blackboard": {"Values": [
        {"Name": "l", "Value": {"$type": "XFlow.ListIntVariable, m", "Value": [1, 2]}},
        {"Name": "l", "Value": {"$type": "XFlow.ListFloatVariable, m", "Value": [0.5]}},
        {"Name": "none", "Value": null}
      ]},
      "Connections": [
        {"Type": 0, "Source": 1, "SourcePort": "Out", "Target": 3, "TargetPort": "In"},
        {"Type": 0, "Source": 1, "SourcePort": "Out", "Target": 2, "TargetPort": "In"},
        {"Type": 1, "Source": 5, "SourcePort": "value", "Target": 4, "TargetPort": "v"}
      ]
    })");
    XFlow::Graph g;
    g.Load(file.dump(), classes);
    static_cast<Start*>(g.GetNode(1))->Fire();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"3", "2"}));
    // A repeated name warns and keeps the second; a null constant yields nothing.
    EXPECT_TRUE(log.Has("already exists name:l"));
    // The first "l" is an integer list and the second a float list, so the cast gives null if the
    // first one was kept.
    auto l = std::dynamic_pointer_cast<XFlow::ListFloatVariable>(g.GetBlackboard().GetData("l"));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(*l->Value, std::vector<float>{0.5f});
    EXPECT_EQ(g.GetNode(5)->GetValueOutPort("value")->Value(), nullptr);
    EXPECT_EQ(g.GetNode(6)->Name(), "StringNode");
    // The node's own value is the name "l". Its output must be the very object the blackboard
    // holds, since shared pointers compare by address and a copy would fail.
    EXPECT_EQ(g.GetNode(7)->GetValueOutPort("value")->Value(), l);

    // Without a blackboard, or with null: an empty one.
    for (const char* board : {"", R"(, "Blackboard": null)"}) {
        // The board text is pasted in after the "Nodes" member, which is why the second variant
        // starts with a comma and the first leaves just {"Nodes": []}.
        XFlow::Graph e;
        e.Load(std::string(R"({"Nodes": [])") + board + "}", classes);
        EXPECT_TRUE(e.GetBlackboard().DataSource().empty()) << board;
    }
}

TEST_F(GraphFile, EveryBadEntryStopsTheLoadWithOneLineNamingItsPlace) {
    struct Case {
        const char* name;
        std::function<void(json&)> spoil;
        std::string error;
    };
    // The places in the messages are zero-based list positions, not ids: Nodes[2] is the constant
    // with ID 3, and Connections[2] is the flow from node 1 to node 2. The whole message is
    // compared, so a reworded error must be changed here too.
    const std::vector<Case> cases = {
        {"not an object", [](json& f) { f = json::array(); }, "the graph is not a JSON object"},
        {"unknown class", [](json& f) { f["Nodes"][3]["Type"] = "XFlow.Foo"; },
         "Nodes[3].Type: no node class XFlow.Foo"},
        {"bad $type", [](json& f) { f["Nodes"][2]["Value"]["$type"] = "XFlow.Nope, m"; },
         "Nodes[2].Value.$type: no variable kind XFlow.Nope"},
        {"no $type", [](json& f) { f["Nodes"][2]["Value"].erase("$type"); },
         "Nodes[2].Value: a variable object without \"$type\""},
        {"duplicate id", [](json& f) { f["Nodes"][3]["ID"] = 3; }, "Nodes[3].ID: a second node with the id 3"},
        {"wrong-kind constant",
         [](json& f) {
             // The JSON library turns a braced list of pairs that all begin with a string into an
             // object, so this is {"$type": ..., "Value": true} and not a nested array.
             f["Nodes"][2]["Value"] = {{"$type", "XFlow.BoolVariable, m"}, {"Value", true}};
         },
         "Nodes[2].Value: XFlow.ConstantIntNode takes a XFlow.IntVariable, not a XFlow.BoolVariable"},
        {"int out of range", [](json& f) { f["Nodes"][2]["Value"]["Value"] = 4294967296LL; },
         "Nodes[2].Value.Value: 4294967296 is out of the 32-bit range"},
        {"missing node", [](json& f) { f["Connections"][2]["Target"] = 7; }, "Connections[2]: cant find node by id:7"},
        {"missing port", [](json& f) { f["Connections"][0]["TargetPort"] = "id"; },
         "Connections[0]: node 1 has no value input \"id\""},
        {"flow port named as value", [](json& f) { f["Connections"][2]["Type"] = 1; },
         "Connections[2]: node 1 has no value output \"Out\""},
        {"nodes not a list", [](json& f) { f["Nodes"] = 5; }, "Nodes: not a list"},
    };
    for (const Case& c : cases) {
        json file = Example();
        c.spoil(file);
        const std::string error = LoadError(file);
        EXPECT_EQ(error, c.error) << c.name;
    }
    // Text that is no JSON at all.
    XFlow::Graph g;
    EXPECT_THROW(g.Load("{\"Nodes\": [", classes), XFlow::FlowError);
    // The JSON library reports a number too large for a double as out_of_range, not as a parse
    // error, so a loader that translated only parse errors would let this one escape as a foreign
    // exception.
    EXPECT_THROW(g.Load("[1e99999]", classes), XFlow::FlowError);
    // A missing node is logged with its id before the load fails.
    json file = Example();
    file["Connections"][2]["Target"] = 7;
    LoadError(file);
    EXPECT_TRUE(log.Has("cant find node by id:7"));
    // Made with an owner, a failed load leaves nothing.
    std::string why;
    // Make does not throw as Load does: it returns null and puts the same message into the string
    // it is given.
    EXPECT_EQ(XFlow::Graph::Make(file.dump(), nullptr, &why, classes), nullptr);
    EXPECT_EQ(why, "Connections[2]: cant find node by id:7");
}

TEST_F(GraphFile, TextFilesKeepTheirTextWhateverTheMark) {
    testsupport::TempFolder dir;
    const std::string path = dir.File("deep/er/graph.ue");
    // Neither the file nor its folders exist yet: reading gives an empty text, and the write below
    // has to create "deep/er" itself.
    EXPECT_EQ(XFlow::Util::ReadTextFile(path), "");
    ASSERT_TRUE(XFlow::Util::WriteTextFile(path, "h\xC3\xA9"));
    std::ifstream in(path, std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file starts with the three-byte UTF-8 mark, followed by the text unchanged. It is read
    // raw here because ReadTextFile takes the mark off again.
    EXPECT_EQ(raw, "\xEF\xBB\xBFh\xC3\xA9");
    EXPECT_EQ(XFlow::Util::ReadTextFile(path), "h\xC3\xA9");
    // UTF-16 in both byte orders, with a letter outside the basic plane.
    std::ofstream(path, std::ios::binary) << std::string("\xFF\xFEh\0\xE9\0\x3D\xD8\x00\xDE", 10);
    // After the mark FF FE the low byte comes first: 68 00 is "h", E9 00 is U+00E9, and 3D D8 00
    // DE is the surrogate pair D83D DE00. That pair is 0x10000 + (0x3D << 10) + 0x200 = U+1F600,
    // in UTF-8 F0 9F 98 80.
    EXPECT_EQ(XFlow::Util::ReadTextFile(path), "h\xC3\xA9\xF0\x9F\x98\x80");
    // The length is given because the text holds zero bytes, at which a plain literal would end.
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // it is read.
    std::ofstream(path, std::ios::binary) << std::string("\xFE\xFF\0h\0\xE9", 6);
    EXPECT_EQ(XFlow::Util::ReadTextFile(path), "h\xC3\xA9");
    EXPECT_TRUE(XFlow::Graph::MakeDir(dir.File("made")));
    EXPECT_TRUE(engine::Files::IsDirectory(dir.File("made")));
}

}  // namespace
