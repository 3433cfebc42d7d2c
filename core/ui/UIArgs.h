#pragma once
// Open arguments of panels. Any value travels as std::any; a panel fixes the order and types of
// its own arguments. UIArgs is the named bag that panels with named arguments take first:
//
//     UIArgs args;
//     args["type"] = table::BattleType::Pve;
//     args["pveId"] = int32_t{12};
//     UIManager::Open(UIPanel::ScenesLoad, {args});
#include <any>
#include <string>
#include <vector>

#include "base/OrderedMap.h"

using UIObjects = std::vector<std::any>;

class UIArgs : public base::OrderedMap<std::string, std::any> {
public:
    // True and the value when the key holds exactly a T (no conversion: an integer is not an
    // enumeration, nor the reverse; a stored nothing never matches); else the default and false.
    template <class T>
    bool TryGet(const std::string& key, T& value, const T& defaultValue = T{}) const {
        auto it = find(key);
        if (it != end() && it->second.has_value()) {
            if (const T* v = std::any_cast<T>(&it->second)) {
                value = *v;
                return true;
            }
        }
        value = defaultValue;
        return false;
    }
};
