// Outside files of the battle runner: a set-up (its sides' inputs included) or a saved input log
// (JSON), or a battle log's bytes. The first byte chooses the reader (0: set-up, 1: input log, 2: battle log bytes). A
// reader either answers or fails with one line naming the file; what it answers is written and read back unchanged. A
// set-up is also made into set-up records (the rows it names are missing, so each side fails naming the row); battle
// logs naming tower 10101 make set-ups.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Log.h"
#include "battle/convert/BattleConvert.h"
#include "battle/convert/RunFiles.h"
#include "config/Config.h"

namespace {

const table::Config& Rows() {
    static const std::unique_ptr<table::Config> config = [] {
        base::SetLogEcho(false);
        auto c = std::make_unique<table::Config>();
        table::TowerDefine tower;  // so that battle logs naming it make set-ups
        tower.id = 10101;
        tower.TowerType = 101;
        tower.Level = 1;
        c->Tower.push_back(tower);
        c->BuildIndexes();
        c->PreSet();
        return c;
    }();
    return *config;
}

void OneLine(const std::string& error, std::string_view file) {
    if (error.find('\n') != std::string::npos || error.rfind(file, 0) != 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
        case 0: {
            auto setup = battlerun::ReadSetup(text, "fuzz.json");
            if (!setup) {
                OneLine(setup.Error(), "fuzz.json: ");
                return 0;
            }
            auto again = battlerun::ReadSetup(battlerun::WriteSetup(*setup), "again.json");
            if (!again || !(*again == *setup)) __builtin_trap();
            for (const battlerun::SideSpec& side : setup->sides)
                if (battlerun::MakeInfo(side, Rows())) __builtin_trap();
            return 0;
        }
        case 1: {
            auto logs = battlerun::ReadLogs(text, "fuzz.json");
            if (!logs) {
                OneLine(logs.Error(), "fuzz.json: ");
                return 0;
            }
            auto again = battlerun::ReadLogs(battlerun::WriteLogs(*logs), "again.json");
            if (!again || !(*again == *logs)) __builtin_trap();
            return 0;
        }
        default: {
            const std::vector<uint8_t> bytes(data + 1, data + size);
            std::string why;
            auto info = BattleConvert::DeserializeBattleInfo(bytes, Rows(), &why);
            if (!info) {
                if (why.empty()) __builtin_trap();
                return 0;
            }
            auto again = BattleConvert::DeserializeBattleInfo(BattleConvert::SerializeBattleInfo(*info), Rows(), &why);
            if (!again || again->BattleRecord->Inputs != info->BattleRecord->Inputs) __builtin_trap();
            return 0;
        }
    }
}
