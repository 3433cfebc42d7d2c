#pragma once
// A configuration made of rows built in code, written with the table writer and read back
// through the client's loader (reader, indexes, PreSet).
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

}  // namespace tabletest
