#pragma once
// Small builders of hand-made table bytes for the reader tests.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include <gtest/gtest.h>

#include "config/Config.h"
#include "tools/tablewriter/TableWriter.h"

namespace tabletest {

// The configuration of a read that the test expects to succeed; nullptr (and a failure naming
// the error) otherwise.
inline std::unique_ptr<table::Config> Loaded(base::Result<std::unique_ptr<table::Config>> read) {
    EXPECT_TRUE(read.Ok()) << read.Error();
    return read ? std::move(read).Value() : nullptr;
}

inline int32_t Tag(int32_t code, int32_t index) {
    return static_cast<int32_t>((static_cast<uint32_t>(code) << 16) | static_cast<uint32_t>(index));
}

// Header plus one root field of table `number` whose record is written by `fill`.
inline std::vector<uint8_t> FileWithRow(int32_t number, const std::function<void(table::TableWriter&)>& fill) {
    table::TableWriter w;
    w.WriteHeader();
    w.WriteTag(10, number);
    size_t mark = w.BeginStruct();
    fill(w);
    w.EndStruct(mark);
    return w.Take();
}

}  // namespace tabletest
