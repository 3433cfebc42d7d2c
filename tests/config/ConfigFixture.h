#pragma once
// A configuration made of rows built in code, written with the table writer and read back
// through the client's loader (reader, indexes, PreSet).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "config/Config.h"
#include "tools/tablewriter/ConfigFile.h"

namespace tabletest {

inline std::unique_ptr<table::Config> Prepared(const std::function<void(table::ConfigTables&)>& fill) {
    table::ConfigTables rows;
    fill(rows);
    // As the client does: failed lookups reach the engine log from the presets on.
    auto loaded = table::ConfigFromBin(table::WriteConfigBin(rows), {std::make_shared<table::DebuggerTarget>()});
    EXPECT_TRUE(loaded.Ok()) << loaded.Error();
    return loaded ? std::move(loaded).Value() : nullptr;
}

// An item row as the reward and shop tests make them: a stack no test fills, and the icon, name and
// description keys formed from its id.
inline table::ItemDefine& AddItemRow(table::ConfigTables& t, int32_t id, int32_t type, std::string model = "") {
    table::ItemDefine& row = t.Item.emplace_back();
    row.id = id;
    row.item_type = type;
    row.StackCount = 9999999;
    row.Icon = "Icon_Item_" + std::to_string(id);
    row.Name = "item_" + std::to_string(id) + "_name";
    row.Desc = "item_" + std::to_string(id) + "_desc";
    row.Model = std::move(model);
    return row;
}

}  // namespace tabletest
