#pragma once
// A configuration made of rows built in code, written with the table writer, read back and
// prepared, as a real load does it.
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
    std::string error;
    auto config = table::LoadConfigData(table::WriteTableData(rows), &error);
    EXPECT_NE(config, nullptr) << error;
    if (!config) return nullptr;
    // As the loader does: failed lookups reach the engine log from here on.
    config->TableLogger.AddTarget(std::make_shared<table::DebuggerTarget>());
    EXPECT_TRUE(table::PrepareConfig(*config, &error)) << error;
    return config;
}

}  // namespace tabletest
