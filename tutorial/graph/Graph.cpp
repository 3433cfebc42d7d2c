/*
 * Links nodes into a graph and runs control and data through it. Graph::Make loads the text and
 * then initialises the nodes; a connection finds its ports by name, so both nodes must be in the
 * graph with their ports registered before Connect. Control is pushed: a FlowOut calls its
 * connections, and each calls the FlowIn at its far end. Data is pulled: a ValueIn asks its first
 * connection, which asks the ValueOut behind it. Bad input throws FlowError, while Make and
 * RunGuarded catch standard exceptions and log them.
 */
#include "tutorial/graph/Graph.h"

#include <fmt/format.h>

#include <charconv>
#include <filesystem>
#include <system_error>

#include "base/AsciiCase.h"
#include "base/Format.h"
#include "base/IntParse.h"
#include "battle/sim/core/BattleFunc.h"
#include "engine/Debug.h"
#include "engine/Files.h"
#include "engine/Paths.h"

namespace XFlow {

// The first exception ends the chain: steps after it do not run, and what earlier steps did stays
// done. Only exceptions derived from std::exception are caught.
void RunGuarded(std::string_view label, const std::function<void()>& chain) {
    try {
        chain();
    } catch (const std::exception& e) {
        engine::Debug::LogError(fmt::format("#Flow# {}: {}", label, e.what()));
    }
}

// ---- variables --------------------------------------------------------------------------------

namespace {

float ReadFloat(std::string_view text) {
    std::string_view s = base::TrimBlanks(text);
    // std::from_chars takes a leading minus but no plus, so "+1.5" has to lose its sign first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    float value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    // Comparing the end pointer refuses trailing text: "1.5x" parses as 1.5 but stops at the x. A
    // number outside the range of float fails through the error code.
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size())
        throw FlowError(fmt::format("'{}' is not a number", text));
    return value;
}

template <class T>
std::string JoinList(const std::optional<std::vector<T>>& list) {
    // A list that was never set and a list with no items both come out as empty text.
    if (!list) return {};
    std::string out;
    for (size_t i = 0; i < list->size(); ++i) {
        if (i) out += ',';
        // The formatter writes the shortest text that reads back as the same float, such as 0.1,
        // where std::to_string would give 0.100000 and turn very small values into zero.
        if constexpr (std::is_same_v<T, float>)
            out += fmt::format("{}", (*list)[i]);
        else
            out += std::to_string((*list)[i]);
    }
    return out;
}

}  // namespace

void IntVariable::FromString(std::string_view text) {
    // Parsing goes into a local, so text that is refused leaves the old Value in place.
    int32_t v = 0;
    if (base::ParseInt32(text, v) != base::IntParse::Ok)
        throw FlowError(fmt::format("'{}' is not a 32-bit integer", text));
    Value = v;
}
std::string IntVariable::ToString() const { return std::to_string(Value); }

void FloatVariable::FromString(std::string_view text) { Value = ReadFloat(text); }
std::string FloatVariable::ToString() const { return fmt::format("{}", Value); }

void BoolVariable::FromString(std::string_view text) {
    // Blanks around the word and its case do not matter, so " TRUE " is accepted; "1" and "0" are
    // not.
    const std::string lower = base::AsciiLower(base::TrimBlanks(text));
    if (lower == "true")
        Value = true;
    else if (lower == "false")
        Value = false;
    else
        throw FlowError(fmt::format("'{}' is neither True nor False", text));
}

void ListIntVariable::FromString(std::string_view text) {
    Value = Util::ConvertListItemsFromString<int32_t>(text, ',');
}
std::string ListIntVariable::ToString() const { return JoinList(Value); }

void ListFloatVariable::FromString(std::string_view text) {
    Value = Util::ConvertListItemsFromString<float>(text, ',');
}
std::string ListFloatVariable::ToString() const { return JoinList(Value); }

namespace {
// One signature for all kinds, returning the base pointer, lets the registry hold every maker as
// the same type.
template <class V>
std::shared_ptr<Variable> MakeVariable() {
    return std::make_shared<V>();
}
}  // namespace

const engine::NameRegistry<VariableMaker>& VariableKinds() {
    // Built on the first call, so the table is complete even for a caller that runs during static
    // initialisation.
    static const engine::NameRegistry<VariableMaker> kinds = [] {
        engine::NameRegistry<VariableMaker> r;
        r.Register("XFlow.IntVariable", &MakeVariable<IntVariable>);
        r.Register("XFlow.FloatVariable", &MakeVariable<FloatVariable>);
        r.Register("XFlow.BoolVariable", &MakeVariable<BoolVariable>);
        r.Register("XFlow.StringVariable", &MakeVariable<StringVariable>);
        r.Register("XFlow.ListIntVariable", &MakeVariable<ListIntVariable>);
        r.Register("XFlow.ListFloatVariable", &MakeVariable<ListFloatVariable>);
        r.Register("XFlow.ListUnitVariable", &MakeVariable<ListUnitVariable>);
        r.Register("XFlow.Vector2Variable", &MakeVariable<Vector2Variable>);
        return r;
    }();
    return kinds;
}

// ---- ports and connections ----------------------------------------------------------------------

void FlowOut::Call() const {
    // A chain behind an earlier connection may not add connections (graphs are never reshaped),
    // but index by position anyway so that nothing dangles.
    for (size_t i = 0; i < Connections.size(); ++i) Connections[i]->Call();
}

// Only the first connection is read, whatever else is connected. The result can be null, which
// TypedRead reports.
std::shared_ptr<Variable> ValueIn::Value() const {
    if (Connections.empty())
        throw FlowError(fmt::format("value input \"{}\" of node {} has no connection", name, node ? node->ID : 0));
    return Connections.front()->Value();
}

namespace {
template <class V>
const V& TypedRead(const ValueIn& in, const char* kind) {
    const std::shared_ptr<Variable> v = in.Value();
    // The cast gives null both for a variable of another kind and for no variable at all; the
    // message tells the two apart by naming the class or "nothing". No conversion takes place, so
    // an IntVariable read through FloatValue throws.
    const V* typed = dynamic_cast<const V*>(v.get());
    if (!typed)
        throw FlowError(fmt::format("value input \"{}\" of node {} holds {}, not {}", in.name,
                                    in.node ? in.node->ID : 0, v ? v->ClassName() : std::string("nothing"), kind));
    // The variable lives on in the node or blackboard that handed it out.
    return *typed;
}
}  // namespace

int32_t ValueIn::IntValue() const { return TypedRead<IntVariable>(*this, "an IntVariable").Value; }
float ValueIn::FloatValue() const { return TypedRead<FloatVariable>(*this, "a FloatVariable").Value; }
std::string ValueIn::StringValue() const { return TypedRead<StringVariable>(*this, "a StringVariable").Text(); }
bool ValueIn::BoolValue() const { return TypedRead<BoolVariable>(*this, "a BoolVariable").Value; }

void Connection::Connect(ConnectType type, int32_t sourceId, std::string_view sourcePortName, int32_t targetId,
                         std::string_view targetPortName) {
    connectType = type;
    sourceNode = graph->GetNode(sourceId);
    targetNode = graph->GetNode(targetId);
    // With both nodes missing, the source id is the one named in the exception; GetNode has logged
    // each of them.
    if (!sourceNode || !targetNode)
        throw FlowError(base::Format("cant find node by id:{0}", sourceNode ? targetId : sourceId));
    // Flow and value ports live in separate maps, so one node may use the same name for both, and
    // the connection type decides which is meant.
    if (type == ConnectType::Flow) {
        sourcePort = sourceNode->GetFlowOut(sourcePortName);
        targetPort = targetNode->GetFlowIn(targetPortName);
    } else {
        sourcePort = sourceNode->GetValueOutPort(sourcePortName);
        targetPort = targetNode->GetValueInPort(targetPortName);
    }
    const char* kind = type == ConnectType::Flow ? "flow" : "value";
    if (!sourcePort) throw FlowError(fmt::format("node {} has no {} output \"{}\"", sourceId, kind, sourcePortName));
    if (!targetPort) throw FlowError(fmt::format("node {} has no {} input \"{}\"", targetId, kind, targetPortName));
    // Both ends are entered only after every check has passed, so a refused connection leaves
    // neither port pointing at it. The ports keep raw pointers, so the connection must stay alive
    // and at the same address while they are in use.
    sourcePort->Connections.push_back(this);
    targetPort->Connections.push_back(this);
}

void Connection::Call() const {
    if (connectType != ConnectType::Flow) return;
    if (const auto* in = dynamic_cast<const FlowIn*>(targetPort)) in->Call();
}

std::shared_ptr<Variable> Connection::Value() const {
    // A flow connection carries no data; the null it gives ends as "nothing" in TypedRead's error.
    if (connectType != ConnectType::Value) return nullptr;
    if (const auto* out = dynamic_cast<const ValueOut*>(sourcePort)) return out->Value();
    return nullptr;
}

// ---- blackboard -------------------------------------------------------------------------------

void Blackboard::AddData(const std::string& name, std::shared_ptr<Variable> variable) {
    // A duplicate name is only warned about: the new variable still replaces the old one. SetData
    // replaces without the warning.
    if (dataSource.find(name) != dataSource.end())
        engine::Debug::LogWarning(base::Format("already exists name:{0}", name));
    dataSource.insert_or_assign(name, std::move(variable));
}

std::shared_ptr<Variable> Blackboard::GetData(const std::string& name) const {
    auto it = dataSource.find(name);
    if (it == dataSource.end()) {
        // A missing name is logged and gives null rather than throwing, so callers have to check
        // the result.
        engine::Debug::LogError(base::Format("cant find data by name:{0}", name));
        return nullptr;
    }
    return it->second;
}

void Blackboard::SetData(const std::string& name, std::shared_ptr<Variable> variable) {
    dataSource.insert_or_assign(name, std::move(variable));
}

// ---- nodes ------------------------------------------------------------------------------------

std::string Node::Name() const {
    const std::string full = ClassName();
    // Keeps what follows the last dot: "A.B.C" gives "C", and a name without a dot is returned
    // whole.
    const size_t dot = full.rfind('.');
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

void Node::Load(Graph& g, int32_t id, std::shared_ptr<Variable> recordValue) {
    // The graph, blackboard and id are set first so that SetValue and RegisterPort can use them.
    // Ports are registered last, when the recorded value is already in place.
    graph = &g;
    blackboard = &g.GetBlackboard();
    ID = id;
    SetValue(std::move(recordValue));
    RegisterPort();
}

namespace {
template <class P, class Map>
P* FindPort(const Map& map, std::string_view name) {
    auto it = map.find(std::string(name));
    return it == map.end() ? nullptr : it->second.get();
}
template <class P, class Map>
P* GetOrAdd(Map& map, const std::string& name, Node* node) {
    auto it = map.find(name);
    // Registering a name again returns the existing port, so its connections and any pointers to
    // it stay valid.
    if (it != map.end()) return it->second.get();
    auto port = std::make_unique<P>(name, node);
    P* raw = port.get();
    map.insert({name, std::move(port)});
    return raw;
}
}  // namespace

FlowIn* Node::AddFlowIn(const std::string& name, FlowHandler handler) {
    FlowIn* port = GetOrAdd<FlowIn>(flowInDict, name, this);
    // The handler is replaced even on a port that already existed, so the last registration wins.
    port->SetFlowHandler(std::move(handler));
    return port;
}
FlowOut* Node::AddFlowOut(const std::string& name) { return GetOrAdd<FlowOut>(flowOutDict, name, this); }
ValueIn* Node::AddValueInPort(const std::string& name) { return GetOrAdd<ValueIn>(portValueInDict, name, this); }
ValueOut* Node::AddValueOutPort(const std::string& name, ValueHandler handler) {
    ValueOut* port = GetOrAdd<ValueOut>(portValueOutDict, name, this);
    port->SetValueHandler(std::move(handler));
    return port;
}
FlowIn* Node::GetFlowIn(std::string_view name) const { return FindPort<FlowIn>(flowInDict, name); }
FlowOut* Node::GetFlowOut(std::string_view name) const { return FindPort<FlowOut>(flowOutDict, name); }
ValueIn* Node::GetValueInPort(std::string_view name) const { return FindPort<ValueIn>(portValueInDict, name); }
ValueOut* Node::GetValueOutPort(std::string_view name) const { return FindPort<ValueOut>(portValueOutDict, name); }

std::vector<Node*> Node::GetChildren(const std::vector<int32_t>* ids) const {
    std::vector<Node*> out;
    if (!ids || !graph) return out;
    out.reserve(ids->size());
    // An unknown id adds a null entry instead of being skipped, which keeps results in line with
    // the ids: {3, 9} without a node 9 gives node 3 and then null. Callers must check each entry.
    for (int32_t id : *ids) out.push_back(graph->GetNode(id));
    return out;
}

// ---- graph ------------------------------------------------------------------------------------

void Graph::Init() {
    // Make calls this after loading has finished, so a node's Init can look up other nodes by id.
    for (auto it = nodes.begin(); it != nodes.end(); ++it) it->second->Init();
}

Node* Graph::GetNode(int32_t id) const {
    auto it = nodes.find(id);
    if (it == nodes.end()) {
        engine::Debug::LogError(base::Format("cant find node by id:{0}", id));
        return nullptr;
    }
    return it->second.get();
}

Node* Graph::AddNode(std::unique_ptr<Node> node) {
    if (!node) throw FlowError("no node to add");
    // The id is the map key, so it must be set before the node is added; changing it later would
    // leave the node filed under the old one.
    const int32_t id = node->ID;
    if (nodes.find(id) != nodes.end()) throw FlowError(fmt::format("two nodes with the id {}", id));
    Node* raw = node.get();
    nodes.insert({id, std::move(node)});
    return raw;
}

Connection* Graph::AddConnection(std::unique_ptr<Connection> connection) {
    // The vector holds owning pointers, so its growth moves those and not the connections, and the
    // raw pointers kept by ports stay valid.
    m_connections.push_back(std::move(connection));
    return m_connections.back().get();
}

std::unique_ptr<Graph> Graph::Make(std::string_view text, GraphOwner* owner, std::string* why,
                                   const NodeClassRegistry& classes) {
    auto graph = std::make_unique<Graph>();
    // Set before loading, so the owner is already known while nodes are being created and
    // initialised.
    graph->Owner = owner;
    try {
        graph->Load(text, classes);
        graph->Init();
    } catch (const std::exception& e) {
        // A failure in loading or in any node's Init discards the whole graph, so callers get
        // either a complete graph or null. The reason goes to the log and, if asked for, into why,
        // which is left alone on success.
        engine::Debug::LogError(fmt::format("#Flow# the graph is not made: {}", e.what()));
        if (why) *why = e.what();
        return nullptr;
    }
    return graph;
}

bool Graph::CreatePersisitentFile(std::string_view fileName, std::string_view data) {
    const std::string path = engine::Paths::PersistentDataPath() + "/" + std::string(fileName);
    engine::Debug::Log(path);
    return Util::WriteTextFile(path, data);
}

bool Graph::MakeDir(std::string_view path) { return Util::MakeDir(path); }

// ---- utilities ---------------------------------------------------------------------------------

namespace Util {

template <class T>
std::vector<T> ConvertListItemsFromString(std::string_view text, char separator) {
    // The battle parser's format error is passed on as FlowError, so list text fails in the same
    // way as the other variables' text. Other exceptions go through unchanged.
    try {
        return BattleFunc::ConvertListItemsFromString<T>(text, separator);
    } catch (const ListItemFormatError& e) {
        throw FlowError(e.what());
    }
}
// The template's body is in a source file, so other sources can link only to the item types
// instantiated here; a new type needs its own line.
template std::vector<int32_t> ConvertListItemsFromString<int32_t>(std::string_view, char);
template std::vector<float> ConvertListItemsFromString<float>(std::string_view, char);
template std::vector<std::string> ConvertListItemsFromString<std::string>(std::string_view, char);

namespace {
// UTF-16 (either byte order) to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    // Joins two bytes into one unit: 41 00 in little-endian order and 00 41 in big-endian order
    // both give 0x41. The caller must make sure that byte i + 1 exists.
    auto unit = [&](size_t i) -> uint32_t {
        const auto a = static_cast<uint8_t>(bytes[i]), b = static_cast<uint8_t>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    // Writes one code point as one to four UTF-8 bytes, six bits in each byte after the first.
    // U+20AC takes the three-byte branch and becomes E2 82 AC.
    auto put = [&](uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | cp >> 6);
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | cp >> 12);
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | cp >> 18);
            out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    };
    // Steps by whole units, so an odd byte at the end is dropped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const uint32_t u = unit(i);
        // A high surrogate counts only if a full unit follows it, hence the check on i + 3. The
        // pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the extra step of 2
        // moves past its second half.
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
            const uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                put(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // Only the lone surrogate is replaced; the unit after it is still read on its own in the
        // next round.
        put(u >= 0xD800 && u < 0xE000 ? 0xFFFD : u);
    }
    return out;
}
}  // namespace

std::string ReadTextFile(std::string_view path) {
    // A missing file gives empty text without a log entry, while a failed read is logged. The
    // result alone does not tell either from an empty file.
    if (!engine::Files::IsFile(path)) return {};
    engine::FileResult<std::vector<uint8_t>> read = engine::Files::ReadBytes(path);
    if (!read) {
        engine::Debug::LogError(read.Error());
        return {};
    }
    const std::vector<uint8_t>& b = read.Value();
    const std::string_view bytes(reinterpret_cast<const char*>(b.data()), b.size());
    // The byte order mark picks the decoder and is cut off before decoding. Text without a UTF-16
    // mark is passed on as it is, less any mark StripBom removes.
    if (bytes.size() >= 2 && b[0] == 0xFF && b[1] == 0xFE) return Utf16ToUtf8(bytes.substr(2), false);
    if (bytes.size() >= 2 && b[0] == 0xFE && b[1] == 0xFF) return Utf16ToUtf8(bytes.substr(2), true);
    return std::string(engine::Files::StripBom(bytes));
}

bool WriteTextFile(std::string_view path, std::string_view data) {
    const engine::FileStatus written =
        engine::Files::WriteText(path, data, engine::Bom::With, engine::MissingFolders::Create);
    if (!written) engine::Debug::LogError(written.Error());
    return static_cast<bool>(written);
}

bool MakeDir(std::string_view path) {
    // A folder that already exists counts as success, so callers may ask for the same one
    // repeatedly.
    if (engine::Files::IsDirectory(path)) return true;
    const engine::FileStatus made = engine::Files::CreateDirectories(path);
    if (!made) engine::Debug::LogError(made.Error());
    return static_cast<bool>(made);
}

}  // namespace Util

}  // namespace XFlow
