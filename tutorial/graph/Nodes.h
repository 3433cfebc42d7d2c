#pragma once
// The value, variable and guide-flow node classes. Each makes its ports in RegisterPort; the
// handler of the flow input "In" reads the inputs it needs at that moment, acts, and fires an output.
#include <cstdint>
#include <string>

#include "base/Event.h"
#include "engine/Routine.h"
#include "tutorial/graph/Graph.h"

namespace XFlow {

class GuideAgent;

// The graph's runner as a guide agent; any other runner fails the chain.
GuideAgent& AgentOf(const Node& node);

// ---- values and variables -----------------------------------------------------------------------

class ConstantIntNode : public TypedValueNode<IntVariable> {
public:
    ConstantIntNode() { value = std::make_shared<IntVariable>(0); }
    std::string ClassName() const override { return "XFlow.ConstantIntNode"; }
    std::string Name() const override { return value ? value->ToString() : "IntNode"; }
    void RegisterPort() override;
};

class ConstantBoolNode : public TypedValueNode<BoolVariable> {
public:
    ConstantBoolNode() { value = std::make_shared<BoolVariable>(true); }
    std::string ClassName() const override { return "XFlow.ConstantBoolNode"; }
    std::string Name() const override { return value ? value->ToString() : "BoolNode"; }
    void RegisterPort() override;
};

class ConstantStringNode : public TypedValueNode<StringVariable> {
public:
    ConstantStringNode() { value = std::make_shared<StringVariable>(std::string()); }
    std::string ClassName() const override { return "XFlow.ConstantStringNode"; }
    // "StringNode" for an empty text, the text below 26 characters, else 25 of them and "...".
    std::string Name() const override;
    void RegisterPort() override;
};

class ConstanctFloatNode : public TypedValueNode<FloatVariable> {
public:
    ConstanctFloatNode() { value = std::make_shared<FloatVariable>(0.0f); }
    std::string ClassName() const override { return "XFlow.ConstanctFloatNode"; }
    std::string Name() const override { return value ? value->ToString() : "FloatNode"; }
    void RegisterPort() override;
};

// Reads the blackboard's variable of its name at every read.
class GetVariable : public TypedValueNode<StringVariable> {
public:
    GetVariable() { value = std::make_shared<StringVariable>(std::string("abc")); }
    std::string ClassName() const override { return "XFlow.GetVariable"; }
    std::string Name() const override;
    void RegisterPort() override;
    std::string VariableName() const { return Typed() ? Typed()->Text() : std::string(); }
};

// On "In" stores what "value" reads under its name, then fires "out".
class SetVariable : public TypedValueNode<StringVariable> {
public:
    SetVariable() { value = std::make_shared<StringVariable>(std::string("abc")); }
    std::string ClassName() const override { return "XFlow.SetVariable"; }
    std::string Name() const override { return "SetVariable"; }
    void RegisterPort() override;

private:
    FlowOut* o = nullptr;
};

// ---- guide flow -------------------------------------------------------------------------------

// Entry: in Init (not for an editing tool) registers its guide with the runner; the start action
// fires "Out".
class NewGuide : public Node {
public:
    std::string ClassName() const override { return "XFlow.NewGuide"; }
    void RegisterPort() override;
    void Init() override;

private:
    FlowOut* o = nullptr;
};

// Entry: fires "Out" on every runner guide event whose kind equals EventType (read at the event).
class OnGuideEvent : public Node {
public:
    std::string ClassName() const override { return "XFlow.OnGuideEvent"; }
    void RegisterPort() override;
    void Init() override;

private:
    FlowOut* o = nullptr;
    base::Subscription m_subscription;
};

// Fires "Out" only when the runner took the guide (none was running).
class StartGuide : public Node {
public:
    std::string ClassName() const override { return "XFlow.StartGuide"; }
    void RegisterPort() override;

private:
    FlowOut* o = nullptr;
};

class SavePoint : public Node {
public:
    std::string ClassName() const override { return "XFlow.SavePoint"; }
    void RegisterPort() override;

private:
    FlowOut* o = nullptr;
};

// Ends the running guide; the runner offers the next. Fires nothing.
class EndGuide : public Node {
public:
    std::string ClassName() const override { return "XFlow.EndGuide"; }
    void RegisterPort() override;
};

// Waits Time seconds of scaled frame time in a routine on the runner, then fires "Out".
class WaitTime : public Node {
public:
    std::string ClassName() const override { return "XFlow.WaitTime"; }
    void RegisterPort() override;

private:
    engine::Routine Wait(float seconds);
    FlowOut* o = nullptr;
};

}  // namespace XFlow
