#pragma once
// Small node classes and builders for the node-graph tests: a graph is put together in code (or
// read from a text with these classes added to the built-in ones) and its chains leave a trace.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "tutorial/graph/Graph.h"
#include "tutorial/graph/Nodes.h"

namespace graphtest {

// Every node of these classes writes into the trace its test reads.
inline std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

// Fires "Out" when Start() is called: the entry of a test chain.
class Start : public XFlow::Node {
public:
    std::string ClassName() const override { return "Test.Start"; }
    void RegisterPort() override { o = AddFlowOut("Out"); }
    void Fire() const { o->Call(); }

private:
    XFlow::FlowOut* o = nullptr;
};

// On "In" writes its label ("<id>") to the trace and fires "Out".
class Step : public XFlow::Node {
public:
    std::string ClassName() const override { return "Test.Step"; }
    void RegisterPort() override {
        o = AddFlowOut("Out");
        AddFlowIn("In", [this] {
            Trace().push_back(std::to_string(ID));
            o->Call();
        });
    }

private:
    XFlow::FlowOut* o = nullptr;
};

// On "In" writes "<id>=<what v reads as an integer>" and fires "Out".
class ReadInt : public XFlow::Node {
public:
    std::string ClassName() const override { return "Test.ReadInt"; }
    void RegisterPort() override {
        o = AddFlowOut("Out");
        AddValueInPort("v");
        AddFlowIn("In", [this] {
            Trace().push_back(std::to_string(ID) + "=" + std::to_string(GetValueInPort("v")->IntValue()));
            o->Call();
        });
    }

private:
    XFlow::FlowOut* o = nullptr;
};

// A flow input without a handler.
class Deaf : public XFlow::Node {
public:
    std::string ClassName() const override { return "Test.Deaf"; }
    void RegisterPort() override { AddFlowIn("In", nullptr); }
};

class Say : public XFlow::Node {
public:
    std::string ClassName() const override { return "XFlow.Say"; }
};

inline XFlow::NodeClassRegistry TestClasses() {
    XFlow::NodeClassRegistry classes = XFlow::BuiltInNodeClasses();
    classes.Register("Test.Start", &XFlow::MakeNode<Start>);
    classes.Register("Test.Step", &XFlow::MakeNode<Step>);
    classes.Register("Test.ReadInt", &XFlow::MakeNode<ReadInt>);
    classes.Register("Test.Deaf", &XFlow::MakeNode<Deaf>);
    return classes;
}

// Adds a node of class T under the id, loaded with its own default value (or the given one).
template <class T>
T* Add(XFlow::Graph& graph, int32_t id) {
    auto node = std::make_unique<T>();
    T* raw = node.get();
    node->Load(graph, id, node->Value());
    graph.AddNode(std::move(node));
    return raw;
}
template <class T>
T* Add(XFlow::Graph& graph, int32_t id, std::shared_ptr<XFlow::Variable> value) {
    auto node = std::make_unique<T>();
    T* raw = node.get();
    node->Load(graph, id, std::move(value));
    graph.AddNode(std::move(node));
    return raw;
}

inline void Connect(XFlow::Graph& graph, XFlow::ConnectType type, int32_t source, const char* sourcePort,
                    int32_t target, const char* targetPort) {
    auto c = std::make_unique<XFlow::Connection>(&graph);
    c->Connect(type, source, sourcePort, target, targetPort);
    graph.AddConnection(std::move(c));
}
inline void Flow(XFlow::Graph& g, int32_t s, int32_t t, const char* sp = "Out", const char* tp = "In") {
    Connect(g, XFlow::ConnectType::Flow, s, sp, t, tp);
}
inline void Value(XFlow::Graph& g, int32_t s, int32_t t, const char* tp, const char* sp = "value") {
    Connect(g, XFlow::ConnectType::Value, s, sp, t, tp);
}

// The engine's log lines while it lives.
class LogLines {
public:
    LogLines() {
        m_token = engine::Debug::AddLogHandler([this](std::string_view message, std::string_view, engine::LogType) {
            std::lock_guard lock(m_mutex);
            m_lines.emplace_back(message);
        });
    }
    ~LogLines() { engine::Debug::RemoveLogHandler(m_token); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    bool Has(const std::string& part) const {
        std::lock_guard lock(m_mutex);
        for (const std::string& l : m_lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    size_t Count(const std::string& part) const {
        std::lock_guard lock(m_mutex);
        size_t n = 0;
        for (const std::string& l : m_lines)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
    std::vector<std::string> Lines() const {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
    int64_t m_token = 0;
};

}  // namespace graphtest
