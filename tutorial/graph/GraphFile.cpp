// The graph file: one JSON object {"Nodes", "Blackboard", "Connections"}; variables carry their
// kind in "$type" ("XFlow.IntVariable, <module>": only the class name before the comma counts).
// Any bad entry stops the load with one line naming its place; nothing is repaired or skipped.
#include <fmt/format.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "base/IntParse.h"
#include "tutorial/graph/Graph.h"

namespace XFlow {

namespace {

using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;

// The module name a written "$type" carries after the class name.
constexpr const char* kModule = "tutorial";

// One line whatever the file holds: control characters of names and texts are shown escaped.
std::string OneLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        // The cast matters where char is signed: without it the bytes of a non-ASCII UTF-8 letter,
        // 0x80 and above, would be negative, pass the test and be escaped. A line feed comes out
        // as \x0a.
        if (static_cast<unsigned char>(c) < 0x20)
            out += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
        else
            out += c;
    }
    return out;
}

// Joins place and reason into one FlowError, such as "Nodes[3].ID: not a whole number"; an empty
// place leaves the reason alone. Being noreturn, it lets callers dereference a pointer right after
// the check that failed on null.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw FlowError(OneLine(where.empty() ? what : where + ": " + what));
}

// Nullptr means the key is absent. A key that holds null still gives a pointer, so callers test
// is_null themselves where that matters. The pointer leads into the parsed document and is valid
// only as long as that is.
const json* Member(const json& object, const char* name) {
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

// The parser stores a whole number without a minus sign as unsigned and one with it as signed, so
// each form is compared in its own type before narrowing. 3000000000 is reported as out of range,
// while 1.0 is held as floating point and refused as not whole.
int32_t ReadInt32(const json& v, const std::string& where) {
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) {
            const auto u = v.get<uint64_t>();
            if (u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return static_cast<int32_t>(u);
        } else {
            const auto i = v.get<int64_t>();
            if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
                return static_cast<int32_t>(i);
        }
        Fail(where, v.dump() + " is out of the 32-bit range");
    }
    Fail(where, "not a whole number");
}

std::string ReadString(const json& v, const std::string& where) {
    if (!v.is_string()) Fail(where, "not a text");
    return v.get<std::string>();
}

float ReadFloat(const json& v, const std::string& where) {
    if (!v.is_number()) Fail(where, "not a number");
    return v.get<float>();
}

// Null gives no list and [] gives an empty one, and the two stay distinct in the variable. The
// reader gets each item with its own place, such as "Nodes[2].Value.Value[0]", so a bad item can
// be found in a long list.
template <class T, class Read>
std::optional<std::vector<T>> ReadList(const json& v, const std::string& where, Read read) {
    if (v.is_null()) return std::nullopt;
    if (!v.is_array()) Fail(where, "not a list");
    std::vector<T> out;
    out.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) out.push_back(read(v[i], fmt::format("{}[{}]", where, i)));
    return out;
}

// A variable object, or nothing for null.
std::shared_ptr<Variable> ReadVariable(const json& v, const std::string& where) {
    if (v.is_null()) return nullptr;
    if (!v.is_object()) Fail(where, "not a variable object");
    const json* type = Member(v, "$type");
    if (!type) Fail(where, "a variable object without \"$type\"");
    const std::string full = ReadString(*type, where + ".$type");
    std::string_view name(full);
    // "XFlow.IntVariable, tutorial" is cut to "XFlow.IntVariable"; without a comma find gives npos
    // and the whole text stays. The name is a view into full, which has to live until the lookup
    // and its error message are done.
    name = name.substr(0, name.find(','));
    name = base::TrimBlanks(name);
    const VariableMaker* maker = VariableKinds().Find(name);
    if (!maker) Fail(where + ".$type", fmt::format("no variable kind {}", name));
    std::shared_ptr<Variable> made = (*maker)();
    const json* value = Member(v, "Value");
    // Without "Value" the new variable keeps the default of its kind. A "Value" of null is another
    // case: texts, lists and vectors accept it, while int, float and bool fail on it.
    if (!value) return made;
    const std::string at = where + ".Value";
    // The concrete type that the registry made picks the reader. A new kind needs a branch here
    // and one in WriteVariable: without them its "Value" is ignored on reading and written as an
    // empty list.
    if (auto* i = dynamic_cast<IntVariable*>(made.get()))
        i->Value = ReadInt32(*value, at);
    else if (auto* f = dynamic_cast<FloatVariable*>(made.get()))
        f->Value = ReadFloat(*value, at);
    else if (auto* b = dynamic_cast<BoolVariable*>(made.get())) {
        if (!value->is_boolean()) Fail(at, "not true or false");
        b->Value = value->get<bool>();
    } else if (auto* s = dynamic_cast<StringVariable*>(made.get())) {
        if (value->is_null())
            s->Value.reset();
        else
            s->Value = ReadString(*value, at);
    } else if (auto* li = dynamic_cast<ListIntVariable*>(made.get())) {
        li->Value = ReadList<int32_t>(*value, at, ReadInt32);
    } else if (auto* lf = dynamic_cast<ListFloatVariable*>(made.get())) {
        lf->Value = ReadList<float>(*value, at, ReadFloat);
    } else if (auto* v2 = dynamic_cast<Vector2Variable*>(made.get())) {
        // Null keeps the default vector. In an object either coordinate may be left out and counts
        // as 0, so {"x": 3} gives (3, 0).
        if (!value->is_null()) {
            if (!value->is_object()) Fail(at, "not an object {\"x\", \"y\"}");
            const json* x = Member(*value, "x");
            const json* y = Member(*value, "y");
            v2->Value = engine::Vector2(x ? ReadFloat(*x, at + ".x") : 0.0f, y ? ReadFloat(*y, at + ".y") : 0.0f);
        }
    } else if (dynamic_cast<ListUnitVariable*>(made.get())) {
        // Units exist only in a running battle: a file can hold no more than an empty list.
        if (!value->is_null() && !(value->is_array() && value->empty())) Fail(at, "units cannot be stored");
    }
    return made;
}

ordered_json WriteVariable(const std::shared_ptr<Variable>& v) {
    // No variable and a kind missing from the registry are both written as null: ReadVariable
    // turns null back into no variable, but would stop the whole load on an unknown kind.
    if (!v || !VariableKinds().Has(v->ClassName())) return nullptr;
    ordered_json out;
    out["$type"] = v->ClassName() + ", " + kModule;
    // The closing else takes ListUnitVariable: its units are dropped and [] is written, the only
    // array ReadVariable accepts for that kind.
    if (auto* i = dynamic_cast<const IntVariable*>(v.get()))
        out["Value"] = i->Value;
    else if (auto* f = dynamic_cast<const FloatVariable*>(v.get()))
        out["Value"] = f->Value;
    else if (auto* b = dynamic_cast<const BoolVariable*>(v.get()))
        out["Value"] = b->Value;
    else if (auto* s = dynamic_cast<const StringVariable*>(v.get()))
        out["Value"] = s->Value ? ordered_json(*s->Value) : ordered_json(nullptr);
    else if (auto* li = dynamic_cast<const ListIntVariable*>(v.get()))
        out["Value"] = li->Value ? ordered_json(*li->Value) : ordered_json(nullptr);
    else if (auto* lf = dynamic_cast<const ListFloatVariable*>(v.get()))
        out["Value"] = lf->Value ? ordered_json(*lf->Value) : ordered_json(nullptr);
    else if (auto* v2 = dynamic_cast<const Vector2Variable*>(v.get()))
        out["Value"] = ordered_json{{"x", v2->Value.x}, {"y", v2->Value.y}};
    else
        out["Value"] = ordered_json::array();
    return out;
}

// A missing list and a null one both count as empty. The result is a reference, so the caller
// supplies the empty array and keeps it alive; one created in here would be gone on return.
const json& ArrayMember(const json& root, const char* name, const json& empty) {
    const json* v = Member(root, name);
    if (!v || v->is_null()) return empty;
    if (!v->is_array()) Fail(name, "not a list");
    return *v;
}

}  // namespace

void Graph::Load(std::string_view text, const NodeClassRegistry& classes) {
    // The new blackboard has to be in place before any node loads, because Node::Load hands each
    // node the graph's blackboard. A throw further down leaves the entries added so far in the
    // graph, so a graph whose Load failed is not fit to run.
    m_blackboard = std::make_unique<Blackboard>();
    json root;
    try {
        // The library reports bad JSON with its own exception type; it is turned into a FlowError
        // here so that callers of Load have one type to catch.
        root = json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        Fail("", fmt::format("not JSON: {}", e.what()));
    }
    if (!root.is_object()) Fail("", "the graph is not a JSON object");
    const json empty = json::array();

    if (const json* board = Member(root, "Blackboard"); board && !board->is_null()) {
        if (!board->is_object()) Fail("Blackboard", "not an object");
        const json& values = ArrayMember(*board, "Values", empty);
        for (size_t i = 0; i < values.size(); ++i) {
            const std::string at = fmt::format("Blackboard.Values[{}]", i);
            const json& entry = values[i];
            if (!entry.is_object()) Fail(at, "not an object");
            const json* name = Member(entry, "Name");
            if (!name) Fail(at, "no \"Name\"");
            const json* value = Member(entry, "Value");
            // An entry without "Value", or with null there, still claims its name, with no
            // variable behind it. When a name occurs twice, AddData logs it and the later entry
            // wins.
            m_blackboard->AddData(ReadString(*name, at + ".Name"),
                                  value ? ReadVariable(*value, at + ".Value") : nullptr);
        }
    }

    const json& nodeRecords = ArrayMember(root, "Nodes", empty);
    for (size_t i = 0; i < nodeRecords.size(); ++i) {
        const std::string at = fmt::format("Nodes[{}]", i);
        const json& record = nodeRecords[i];
        if (!record.is_object()) Fail(at, "not an object");
        const json* type = Member(record, "Type");
        const json* id = Member(record, "ID");
        if (!type) Fail(at, "no \"Type\"");
        if (!id) Fail(at, "no \"ID\"");
        const std::string className = ReadString(*type, at + ".Type");
        const int32_t nodeId = ReadInt32(*id, at + ".ID");
        const NodeMaker* maker = classes.Find(className);
        if (!maker) Fail(at + ".Type", fmt::format("no node class {}", className));
        // AddNode refuses a taken id as well, but it is called outside the try block below, so its
        // error would not say which record is at fault.
        if (nodes.find(nodeId) != nodes.end()) Fail(at + ".ID", fmt::format("a second node with the id {}", nodeId));
        std::unique_ptr<Node> node = (*maker)();
        const json* value = Member(record, "Value");
        std::shared_ptr<Variable> v = value ? ReadVariable(*value, at + ".Value") : nullptr;
        try {
            // A typed node throws here when the record's variable is of another kind, and the
            // catch adds the place. The node joins the graph only afterwards, so while it loads,
            // GetNode finds neither it nor the nodes that follow in the file.
            node->Load(*this, nodeId, std::move(v));
        } catch (const FlowError& e) {
            Fail(at + ".Value", e.what());
        }
        AddNode(std::move(node));
    }

    // Connections come last because Connect looks up both ends by id and port name. With all nodes
    // present, a connection may point to a node listed earlier or later.
    const json& connectionRecords = ArrayMember(root, "Connections", empty);
    for (size_t i = 0; i < connectionRecords.size(); ++i) {
        const std::string at = fmt::format("Connections[{}]", i);
        const json& record = connectionRecords[i];
        if (!record.is_object()) Fail(at, "not an object");
        auto need = [&](const char* name) -> const json& {
            const json* v = Member(record, name);
            if (!v) Fail(at, fmt::format("no \"{}\"", name));
            return *v;
        };
        const int32_t type = ReadInt32(need("Type"), at + ".Type");
        const int32_t source = ReadInt32(need("Source"), at + ".Source");
        const std::string sourcePort = ReadString(need("SourcePort"), at + ".SourcePort");
        const int32_t target = ReadInt32(need("Target"), at + ".Target");
        const std::string targetPort = ReadString(need("TargetPort"), at + ".TargetPort");
        // The ports keep raw pointers to the connection. It is created on the heap, so its address
        // stays the same when ownership passes to the graph below.
        auto connection = std::make_unique<Connection>(this);
        try {
            // Only 0 means flow; any other number, 7 as well as 1, becomes a value connection and
            // is written back as 1 by Serialize.
            connection->Connect(type == 0 ? ConnectType::Flow : ConnectType::Value, source, sourcePort, target,
                                targetPort);
        } catch (const FlowError& e) {
            Fail(at, e.what());
        }
        AddConnection(std::move(connection));
    }
}

std::string Graph::Serialize() const {
    ordered_json root;
    ordered_json nodeRecords = ordered_json::array();
    for (auto it = nodes.begin(); it != nodes.end(); ++it) {
        const Node& node = *it->second;
        ordered_json record;
        record["X"] = 0;
        record["Y"] = 0;
        record["Type"] = node.ClassName();
        record["ID"] = node.ID;
        // A node without a stored value gets an explicit null, which Load treats the same as a
        // missing "Value".
        record["Value"] = WriteVariable(node.Value());
        nodeRecords.push_back(std::move(record));
    }
    root["Nodes"] = std::move(nodeRecords);
    // The writer keeps no variables: a graph's blackboard is filled by its nodes when it runs.
    root["Blackboard"] = ordered_json{{"Values", ordered_json::array()}};
    ordered_json connectionRecords = ordered_json::array();
    for (const auto& c : m_connections) {
        ordered_json record;
        record["Type"] = static_cast<int32_t>(c->connectType);
        // An end that was never connected is written as id 0 with an empty port name instead of
        // dereferencing null.
        record["Source"] = c->sourceNode ? c->sourceNode->ID : 0;
        record["SourcePort"] = c->sourcePort ? c->sourcePort->name : std::string();
        record["Target"] = c->targetNode ? c->targetNode->ID : 0;
        record["TargetPort"] = c->targetPort ? c->targetPort->name : std::string();
        connectionRecords.push_back(std::move(record));
    }
    root["Connections"] = std::move(connectionRecords);
    // The dump throws the JSON library's own exception, not a FlowError, if a stored text is not
    // valid UTF-8.
    return root.dump(2);
}

}  // namespace XFlow
