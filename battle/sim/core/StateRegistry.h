#pragma once
// Makers of state objects by class name. The state machine looks up the class of each enumeration
// value here ("Stand" -> "StandState"). State families register their classes explicitly (a static
// library drops files that nothing references, so self-registering objects would be lost). A
// battle takes its units' registry from its rules; a state machine outside a battle (the touch
// input's) is given the registry of its owner. There is no process-wide registry: two battles or
// two clients in one process share no writable state.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "battle/sim/core/IState.h"

class StateRegistry {
public:
    using Maker = std::function<std::unique_ptr<IState>()>;

    // Adds a maker; a name that is already registered keeps its first maker (answers false).
    bool Register(std::string className, Maker maker);
    template <class T>
    bool Register(std::string className) {
        return Register(std::move(className), [] { return std::unique_ptr<IState>(std::make_unique<T>()); });
    }

    bool Contains(std::string_view className) const { return m_makers.find(className) != m_makers.end(); }
    // A new object of the class, or null when no class of that name is registered.
    std::unique_ptr<IState> Make(std::string_view className) const;

private:
    std::map<std::string, Maker, std::less<>> m_makers;
};
