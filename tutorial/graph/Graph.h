#pragma once
// The node-graph runtime: a tutorial written as nodes joined by flow connections (which node acts
// next) and value connections (what a node reads when it acts), with named variables on a
// blackboard that every node of the graph shares. Nothing runs on its own: a node acts only when
// its owner or another system calls into it, always on the main thread.
//
// Flow is synchronous and depth-first: firing an output runs the whole chain behind its first
// connection (up to a node that waits) before its second. Values are pulled: every read goes
// through the input's first connection to the source's handler again; nothing is cached.
//
// A broken chain (an unconnected input, a value of the wrong kind, a missing object) throws
// FlowError. It unwinds that chain only: whoever started the chain (the runner's start action, a
// callback a node handed to another system, the graph's Init) catches and logs it.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/OrderedMap.h"
#include "engine/Component.h"
#include "engine/NameRegistry.h"
#include "engine/Vector2.h"

class Unit;

namespace XFlow {

// The error of a running chain.
class FlowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs one chain start, logging a FlowError (or any other exception) under the label instead of
// letting it reach the caller: the systems that call back into a graph never see its errors.
void RunGuarded(std::string_view label, const std::function<void()>& chain);

// ---- variables --------------------------------------------------------------------------------

class Variable {
public:
    Variable() = default;
    explicit Variable(std::any value) : m_value(std::move(value)) {}
    virtual ~Variable() = default;

    // The full class name a graph file writes in "$type" ("XFlow.IntVariable").
    virtual std::string ClassName() const { return "XFlow.Variable"; }
    // Text to value; the base keeps nothing. A text the kind cannot read throws FlowError.
    virtual void FromString(std::string_view text) { (void)text; }
    // The kind's text form ("" for the base and the kinds without one).
    virtual std::string ToString() const { return {}; }
    // The untyped slot; the typed kinds read and write their own value through it.
    virtual void SetValue(std::any value) { m_value = std::move(value); }
    virtual std::any GetValue() const { return m_value; }

private:
    std::any m_value;
};

// A variable of one value type: a new one holds T's default.
template <class T>
class VariableOf : public Variable {
public:
    VariableOf() = default;
    explicit VariableOf(T value) : Value(std::move(value)) {}
    T Value{};

    void SetValue(std::any value) override {
        if (const T* v = std::any_cast<T>(&value))
            Value = *v;
        else
            throw FlowError(ClassName() + " cannot hold a value of another type");
    }
    std::any GetValue() const override { return Value; }
};

class IntVariable : public VariableOf<int32_t> {
public:
    using VariableOf::VariableOf;
    std::string ClassName() const override { return "XFlow.IntVariable"; }
    void FromString(std::string_view text) override;
    std::string ToString() const override;
};

class FloatVariable : public VariableOf<float> {
public:
    using VariableOf::VariableOf;
    std::string ClassName() const override { return "XFlow.FloatVariable"; }
    void FromString(std::string_view text) override;
    // The shortest text that reads back to the same float.
    std::string ToString() const override;
};

class BoolVariable : public VariableOf<bool> {
public:
    using VariableOf::VariableOf;
    std::string ClassName() const override { return "XFlow.BoolVariable"; }
    // "True" or "False" in any letter case.
    void FromString(std::string_view text) override;
    std::string ToString() const override { return Value ? "True" : "False"; }
    explicit operator bool() const { return Value; }
};

// A text; nothing (the file's null) reads as the empty text.
class StringVariable : public VariableOf<std::optional<std::string>> {
public:
    StringVariable() = default;
    explicit StringVariable(std::string value) : VariableOf(std::optional<std::string>(std::move(value))) {}
    std::string ClassName() const override { return "XFlow.StringVariable"; }
    void FromString(std::string_view text) override { Value = std::string(text); }
    std::string ToString() const override { return Value.value_or(std::string()); }
    std::string Text() const { return Value.value_or(std::string()); }
};

// Lists read from one text: items separated by ",", empty items skipped; nothing is the null list.
class ListIntVariable : public VariableOf<std::optional<std::vector<int32_t>>> {
public:
    ListIntVariable() = default;
    explicit ListIntVariable(std::vector<int32_t> value)
        : VariableOf(std::optional<std::vector<int32_t>>(std::move(value))) {}
    std::string ClassName() const override { return "XFlow.ListIntVariable"; }
    void FromString(std::string_view text) override;
    std::string ToString() const override;
};

class ListFloatVariable : public VariableOf<std::optional<std::vector<float>>> {
public:
    ListFloatVariable() = default;
    explicit ListFloatVariable(std::vector<float> value)
        : VariableOf(std::optional<std::vector<float>>(std::move(value))) {}
    std::string ClassName() const override { return "XFlow.ListFloatVariable"; }
    void FromString(std::string_view text) override;
    std::string ToString() const override;
};

// Battle units (not owned); no text form.
class ListUnitVariable : public VariableOf<std::vector<Unit*>> {
public:
    using VariableOf::VariableOf;
    std::string ClassName() const override { return "XFlow.ListUnitVariable"; }
};

class Vector2Variable : public VariableOf<engine::Vector2> {
public:
    using VariableOf::VariableOf;
    std::string ClassName() const override { return "XFlow.Vector2Variable"; }
};

// The kinds with a text form.
enum class VariableType { Int = 0, Float = 1, ListInt = 2, ListFloat = 3, String = 4, Bool = 5 };

using VariableMaker = std::shared_ptr<Variable> (*)();
// Variable kinds by full class name, for the graph file's "$type".
const engine::NameRegistry<VariableMaker>& VariableKinds();

// ---- ports and connections ----------------------------------------------------------------------

class Node;
class Graph;
class Connection;

using FlowHandler = std::function<void()>;
using ValueHandler = std::function<std::shared_ptr<Variable>()>;

class Port {
public:
    Port(std::string name, Node* node) : name(std::move(name)), node(node) {}
    virtual ~Port() = default;
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;

    std::string name;
    std::vector<Connection*> Connections;  // in the order attached; owned by the graph
    Node* node = nullptr;

    bool IsConnected() const { return !Connections.empty(); }
};

class FlowIn : public Port {
public:
    using Port::Port;
    FlowHandler flowHandler;
    void SetFlowHandler(FlowHandler handler) { flowHandler = std::move(handler); }
    void Call() const {
        if (flowHandler) flowHandler();
    }
};

class FlowOut : public Port {
public:
    using Port::Port;
    // Each connection in attachment order, each chain to its end before the next.
    void Call() const;
};

class ValueIn : public Port {
public:
    using Port::Port;
    // The value behind the first connection; an input without one is an error.
    std::shared_ptr<Variable> Value() const;
    int32_t IntValue() const;
    float FloatValue() const;
    std::string StringValue() const;
    bool BoolValue() const;
    // 0 unless exactly one connection feeds the input.
    int32_t IntOrDefalultValue() const { return Connections.size() == 1 ? IntValue() : 0; }
};

class ValueOut : public Port {
public:
    using Port::Port;
    ValueHandler valueHandler;
    void SetValueHandler(ValueHandler handler) { valueHandler = std::move(handler); }
    std::shared_ptr<Variable> Value() const { return valueHandler ? valueHandler() : nullptr; }
};

enum class ConnectType { Flow = 0, Value = 1 };

class Connection {
public:
    explicit Connection(Graph* graph) : graph(graph) {}

    ConnectType connectType = ConnectType::Flow;
    Graph* graph = nullptr;
    Node* sourceNode = nullptr;
    Port* sourcePort = nullptr;
    Node* targetNode = nullptr;
    Port* targetPort = nullptr;

    // Finds both nodes (each miss logged, the source first), then the source's output and the
    // target's input of those names (flow ports for Flow, value ports otherwise), and attaches
    // itself to both; a missing node or port throws FlowError.
    void Connect(ConnectType type, int32_t sourceId, std::string_view sourcePortName, int32_t targetId,
                 std::string_view targetPortName);
    void Call() const;
    std::shared_ptr<Variable> Value() const;
};

// ---- blackboard -------------------------------------------------------------------------------

class Blackboard {
public:
    // Logs "already exists name:{0}" for a name present, then stores (the later one wins).
    void AddData(const std::string& name, std::shared_ptr<Variable> variable);
    // Logs "cant find data by name:{0}" and answers nothing for an absent name.
    std::shared_ptr<Variable> GetData(const std::string& name) const;
    void SetData(const std::string& name, std::shared_ptr<Variable> variable);
    const base::OrderedMap<std::string, std::shared_ptr<Variable>>& DataSource() const { return dataSource; }

private:
    base::OrderedMap<std::string, std::shared_ptr<Variable>> dataSource;
};

// ---- nodes ------------------------------------------------------------------------------------

struct SerNode;

class Node {
public:
    Node() = default;
    virtual ~Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    int32_t ID = 0;
    Graph* graph = nullptr;
    Blackboard* blackboard = nullptr;

    // The full class name a graph file names ("XFlow.Say").
    virtual std::string ClassName() const = 0;
    // The node's stored value; typed nodes accept only their own kind (or nothing) and throw
    // FlowError for any other.
    virtual std::shared_ptr<Variable> Value() const { return value; }
    virtual void SetValue(std::shared_ptr<Variable> v) { value = std::move(v); }
    // The class name after its last ".".
    virtual std::string Name() const;
    // Once, after the whole graph is loaded.
    virtual void Init() {}
    // Never called: a graph lives as long as its owner.
    virtual void Destroy() {}
    // Graph, blackboard, ID and value from the file's record, then the ports.
    virtual void Load(Graph& graph, int32_t id, std::shared_ptr<Variable> recordValue);
    virtual void RegisterPort() {}

    FlowIn* AddFlowIn(const std::string& name, FlowHandler handler);
    FlowOut* AddFlowOut(const std::string& name);
    ValueIn* AddValueInPort(const std::string& name);
    ValueOut* AddValueOutPort(const std::string& name, ValueHandler handler);
    FlowIn* GetFlowIn(std::string_view name) const;
    FlowOut* GetFlowOut(std::string_view name) const;
    ValueIn* GetValueInPort(std::string_view name) const;
    ValueOut* GetValueOutPort(std::string_view name) const;
    // GetNode of each id in order (a missing id gives an empty entry after its log line).
    std::vector<Node*> GetChildren(const std::vector<int32_t>* ids) const;

    const base::OrderedMap<std::string, std::unique_ptr<ValueOut>>& PortValueOutDict() const {
        return portValueOutDict;
    }
    const base::OrderedMap<std::string, std::unique_ptr<ValueIn>>& PortValueInDict() const { return portValueInDict; }
    const base::OrderedMap<std::string, std::unique_ptr<FlowIn>>& FlowInDict() const { return flowInDict; }
    const base::OrderedMap<std::string, std::unique_ptr<FlowOut>>& FlowOutDict() const { return flowOutDict; }

protected:
    std::shared_ptr<Variable> value;

private:
    base::OrderedMap<std::string, std::unique_ptr<ValueOut>> portValueOutDict;
    base::OrderedMap<std::string, std::unique_ptr<ValueIn>> portValueInDict;
    base::OrderedMap<std::string, std::unique_ptr<FlowIn>> flowInDict;
    base::OrderedMap<std::string, std::unique_ptr<FlowOut>> flowOutDict;
};

// A node whose value is one variable kind: it accepts that kind or nothing.
template <class V>
class TypedValueNode : public Node {
public:
    void SetValue(std::shared_ptr<Variable> v) override {
        if (v && !std::dynamic_pointer_cast<V>(v))
            throw FlowError(ClassName() + " takes a " + V().ClassName() + ", not a " + v->ClassName());
        value = std::move(v);
    }
    V* Typed() const { return static_cast<V*>(value.get()); }
};

using NodeMaker = std::unique_ptr<Node> (*)();
using NodeClassRegistry = engine::NameRegistry<NodeMaker>;
// The node classes of this folder by full class name. A runner with further classes passes a
// copy that it extended.
const NodeClassRegistry& BuiltInNodeClasses();
template <class T>
std::unique_ptr<Node> MakeNode() {
    return std::make_unique<T>();
}

// ---- graph ------------------------------------------------------------------------------------

// The base of graph runners: a component with nothing of its own.
class GraphOwner : public engine::MonoBehaviour {
protected:
    GraphOwner() = default;
    GraphOwner(const GraphOwner&) = default;
};

class Graph {
public:
    Graph() = default;
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    // The graph of a file's text, loaded and initialised with its owner; a bad file or a chain
    // that fails inside Init gives nothing, with the reason in `why` (also logged).
    static std::unique_ptr<Graph> Make(std::string_view text, GraphOwner* owner, std::string* why = nullptr,
                                       const NodeClassRegistry& classes = BuiltInNodeClasses());

    Blackboard& GetBlackboard() { return *m_blackboard; }
    const base::OrderedMap<int32_t, std::unique_ptr<Node>>& Nodes() const { return nodes; }
    const std::vector<std::unique_ptr<Connection>>& Connections() const { return m_connections; }
    GraphOwner* Owner = nullptr;
    // Set for a graph loaded by an editing tool: entry nodes then register nothing in Init.
    bool ForEditing = false;

    // Replaces the blackboard with an empty one and builds the graph from the file's text
    // (blackboard, nodes with their ports, connections). Throws FlowError naming the place.
    void Load(std::string_view text, const NodeClassRegistry& classes = BuiltInNodeClasses());
    // Init on every node, in the order they were added.
    void Init();
    // Logs "cant find node by id:{0}" and answers nothing for an absent id.
    Node* GetNode(int32_t id) const;
    // Adds a node under its id (a taken id throws FlowError).
    Node* AddNode(std::unique_ptr<Node> node);
    Connection* AddConnection(std::unique_ptr<Connection> connection);

    // The graph in the file's form, two-space indented (an empty blackboard, X and Y 0).
    std::string Serialize() const;
    // Writes a text into the persistent data folder ("<folder>/<fileName>"), logging the path.
    static bool CreatePersisitentFile(std::string_view fileName, std::string_view data);
    static bool MakeDir(std::string_view path);

private:
    std::unique_ptr<Blackboard> m_blackboard = std::make_unique<Blackboard>();
    base::OrderedMap<int32_t, std::unique_ptr<Node>> nodes;
    std::vector<std::unique_ptr<Connection>> m_connections;
};

// ---- utilities ---------------------------------------------------------------------------------

namespace Util {
// The pieces of a text split at the separator, empty pieces skipped, each read as T (int32_t,
// float or std::string); a piece that is no such number throws FlowError.
template <class T>
std::vector<T> ConvertListItemsFromString(std::string_view text, char separator);
// The whole text of a file: empty when there is none; a UTF-8 or UTF-16 byte-order mark is
// honoured and removed.
std::string ReadTextFile(std::string_view path);
// Creates the folder when missing and writes the text as UTF-8 with a byte-order mark.
bool WriteTextFile(std::string_view path, std::string_view data);
bool MakeDir(std::string_view path);
}  // namespace Util

}  // namespace XFlow
