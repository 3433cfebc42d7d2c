/*
 * Binds each node's ports to lambdas that capture the node: value outputs are computed when
 * something reads them, and a flow input runs its handler, which passes control on through
 * `o->Call()`. Handlers reach the runner through AgentOf and their inputs through In, and both
 * throw FlowError to end the chain. NewGuide and OnGuideEvent have no flow input; their Init hooks
 * them to the runner, so RegisterPort has to run first to make the inputs and set `o`.
 * BuiltInNodeClasses maps class names to the factories for these nodes.
 */
#include "tutorial/graph/Nodes.h"

#include <fmt/format.h>

#include "engine/Waits.h"
#include "tutorial/graph/GuideAgent.h"
#include "tutorial/graph/GuideNodes.h"

namespace XFlow {

GuideAgent& AgentOf(const Node& node) {
    // A dynamic_cast of a null Owner gives null, so a node without a graph, a graph without a
    // runner and a runner of another class all end in the throw below.
    GuideAgent* agent = node.graph ? dynamic_cast<GuideAgent*>(node.graph->Owner) : nullptr;
    if (!agent)
        throw FlowError(fmt::format("node {} ({}): the graph's runner is not a guide agent", node.ID, node.Name()));
    return *agent;
}

namespace {
ValueIn& In(const Node& node, const char* name) {
    ValueIn* port = node.GetValueInPort(name);
    // Ports are made in RegisterPort before anything can run; a missing one is a bug of the class.
    if (!port) throw FlowError(fmt::format("node {} has no value input \"{}\"", node.ID, name));
    return *port;
}
}  // namespace

// ---- values and variables -----------------------------------------------------------------------

void ConstantIntNode::RegisterPort() {
    // `value` is looked at on each read, so a variable put in after the ports were made is the one
    // delivered.
    AddValueOutPort("value", [this] { return value; });
}
void ConstantBoolNode::RegisterPort() {
    AddValueOutPort("value", [this] { return value; });
}
void ConstanctFloatNode::RegisterPort() {
    AddValueOutPort("value", [this] { return value; });
}
void ConstantStringNode::RegisterPort() {
    AddValueOutPort("value", [this] { return value; });
}

std::string ConstantStringNode::Name() const {
    const std::string text = Typed() ? Typed()->Text() : std::string();
    if (text.empty()) return "StringNode";
    // Characters, not bytes: a UTF-8 sequence is never cut.
    size_t chars = 0, cut = text.size();
    // Continuation bytes (10xxxxxx) are skipped, so `chars` counts lead bytes and `cut` becomes
    // the byte offset of the 26th character. With 26 three-byte characters `cut` is 75 and 25
    // whole characters remain; with exactly 25 it is never set and the text returns whole.
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (chars == 25) cut = i;
        ++chars;
    }
    if (chars < 26) return text;
    return text.substr(0, cut) + "...";
}

std::string GetVariable::Name() const {
    const std::string name = VariableName();
    return name.empty() ? std::string("GetVariable") : "$" + name;
}

void GetVariable::RegisterPort() {
    AddValueOutPort("value", [this]() -> std::shared_ptr<Variable> {
        // The node's own `value` holds only the variable's name; what is delivered comes from the
        // blackboard, or is null without one.
        return blackboard ? blackboard->GetData(VariableName()) : nullptr;
    });
}

void SetVariable::RegisterPort() {
    AddValueInPort("value");
    o = AddFlowOut("out");
    AddFlowIn("In", [this] {
        // Without a blackboard the input is still read and "out" still fires; only the storing is
        // left out.
        std::shared_ptr<Variable> v = In(*this, "value").Value();
        if (blackboard) blackboard->SetData(Typed() ? Typed()->Text() : std::string(), std::move(v));
        o->Call();
    });
}

// ---- guide flow -------------------------------------------------------------------------------

void NewGuide::RegisterPort() {
    AddValueInPort("ID");
    AddValueInPort("Priority");
    o = AddFlowOut("Out");
}

void NewGuide::Init() {
    // This comes before AgentOf, which would throw in an editing tool whose graph has no guide
    // agent as runner.
    if (graph && graph->ForEditing) return;
    GuideAgent& agent = AgentOf(*this);
    const int32_t id = In(*this, "ID").IntValue();
    const int32_t priority = In(*this, "Priority").IntValue();
    agent.NewGuide(id, priority, [this] { o->Call(); });
}

void OnGuideEvent::RegisterPort() {
    AddValueInPort("EventType");
    AddValueInPort("Arg");
    o = AddFlowOut("Out");
}

void OnGuideEvent::Init() {
    GuideAgent& agent = AgentOf(*this);
    m_subscription = agent.OnGuideEvent.Subscribe([this](int32_t kind, const std::any&) {
        // EventType is read inside the guard because In can throw, and this runs from the runner's
        // event, not from a chain of the graph.
        RunGuarded(fmt::format("guide event {} at node {}", kind, ID), [&] {
            if (kind == In(*this, "EventType").IntValue()) o->Call();
        });
    });
}

void StartGuide::RegisterPort() {
    AddValueInPort("Id");
    o = AddFlowOut("Out");
    AddFlowIn("In", [this] {
        if (AgentOf(*this).StartGuide(In(*this, "Id").IntValue())) o->Call();
    });
}

void SavePoint::RegisterPort() {
    AddValueInPort("GuideId");
    o = AddFlowOut("Out");
    AddFlowIn("In", [this] {
        AgentOf(*this).SavePoint(In(*this, "GuideId").IntValue());
        o->Call();
    });
}

void EndGuide::RegisterPort() {
    AddFlowIn("In", [this] { AgentOf(*this).EndGuide(); });
}

void WaitTime::RegisterPort() {
    AddValueInPort("Time");
    o = AddFlowOut("Out");
    AddFlowIn("In", [this] {
        GuideAgent& agent = AgentOf(*this);
        const float seconds = In(*this, "Time").FloatValue();
        // The time is fixed here and the handler returns at once; each "In" starts a routine of
        // its own, so two calls give two "Out".
        agent.StartCoroutine(Wait(seconds));
    });
}

engine::Routine WaitTime::Wait(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    // The chain that fired "In" has already returned by now, so an error further on needs a guard
    // of its own.
    RunGuarded(fmt::format("WaitTime node {}", ID), [this] { o->Call(); });
}

// ---- the class list ----------------------------------------------------------------------------

const NodeClassRegistry& BuiltInNodeClasses() {
    // Built once, on the first call. Each key has to equal the ClassName() of its class letter for
    // letter, unusual spellings included.
    static const NodeClassRegistry classes = [] {
        NodeClassRegistry r;
        r.Register("XFlow.ConstantIntNode", &MakeNode<ConstantIntNode>);
        r.Register("XFlow.ConstantBoolNode", &MakeNode<ConstantBoolNode>);
        r.Register("XFlow.ConstantStringNode", &MakeNode<ConstantStringNode>);
        r.Register("XFlow.ConstanctFloatNode", &MakeNode<ConstanctFloatNode>);
        r.Register("XFlow.GetVariable", &MakeNode<GetVariable>);
        r.Register("XFlow.SetVariable", &MakeNode<SetVariable>);
        r.Register("XFlow.NewGuide", &MakeNode<NewGuide>);
        r.Register("XFlow.OnGuideEvent", &MakeNode<OnGuideEvent>);
        r.Register("XFlow.StartGuide", &MakeNode<StartGuide>);
        r.Register("XFlow.SavePoint", &MakeNode<SavePoint>);
        r.Register("XFlow.EndGuide", &MakeNode<EndGuide>);
        r.Register("XFlow.WaitTime", &MakeNode<WaitTime>);
        RegisterGuideNodeClasses(r);
        return r;
    }();
    return classes;
}

}  // namespace XFlow
