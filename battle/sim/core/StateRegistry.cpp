/*
 * Looks makers up by class name: the first registration of a name stays, and an empty maker yields
 * null.
 */
#include "battle/sim/core/StateRegistry.h"

bool StateRegistry::Register(std::string className, Maker maker) {
    return m_makers.emplace(std::move(className), std::move(maker)).second;
}

std::unique_ptr<IState> StateRegistry::Make(std::string_view className) const {
    const auto it = m_makers.find(className);
    if (it == m_makers.end() || !it->second) return nullptr;
    return it->second();
}
