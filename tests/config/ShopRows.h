#pragma once
// Shop rows built in code for the tests of the pack offers (and the player model's fixture, which
// the fuzz target and the benchmark share, hence no test framework here).
#include <cstdint>
#include <string>

#include "tools/tablewriter/ConfigFile.h"

namespace tabletest {

// A pack offer of `group` at `priority`: shop id group x 100 + priority, lasting 1000 s, with
// store ids made from the shop id (the stores' ids are unique keys).
inline table::ShopDefine& AddPackRow(table::ConfigTables& t, int32_t group, int32_t priority) {
    table::ShopDefine& row = t.Shop.emplace_back();
    row.id = group * 100 + priority;
    row.GoodsType = table::GoodsType::Pack;
    row.group_id = group;
    row.priority = priority;
    row.during_time = 1000;
    row.ProductId = "product" + std::to_string(row.id);
    row.IosId = "ios" + std::to_string(row.id);
    return row;
}

}  // namespace tabletest
