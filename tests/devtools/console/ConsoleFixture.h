#pragma once
// The console manager on the panel test kit (an engine, the panel manager, the network manager
// with a recording sink), with its persistent folder a fresh one: each command it runs is written
// down with its converted arguments ("AddGold(100)", "Pvp(\"mappvp_a1_1.Text\")", "DoString(absent)").
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "base/Format.h"
#include "devtools/console/GMSystem.h"
#include "engine/GameObject.h"
#include "engine/Paths.h"
#include "support/TempFolder.h"
#include "support/ui/PanelKit.h"

namespace consoletest {

inline std::string Show(const console::Value& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, console::Text>)
                return v ? "\"" + *v + "\"" : std::string("absent");
            else if constexpr (std::is_same_v<V, std::nullptr_t>)
                return "none";
            else if constexpr (std::is_same_v<V, bool>)
                return v ? "true" : "false";
            else
                return base::Format("{0}", v);
        },
        value);
}

class ConsoleFixture : public ::testing::Test {
protected:
    ConsoleFixture() {
        engine::Paths::SetPersistentDataPath(saves.Path());
        kit = std::make_unique<testsupport::PanelKit>();
    }
    ~ConsoleFixture() override {
        kit.reset();
        engine::Paths::SetPersistentDataPath("");
    }

    // Adds the console (it wakes at once and reads its history file).
    GMSystem& Start() {
        gm = kit->root()->AddComponent<GMSystem>();
        gm->onCommand = [this](const std::string& name, const std::vector<console::Value>& args) {
            std::string call = name + "(";
            for (size_t i = 0; i < args.size(); ++i) call += (i ? ", " : "") + Show(args[i]);
            calls.push_back(call + ")");
        };
        return *gm;
    }

    testsupport::TempFolder saves;
    std::unique_ptr<testsupport::PanelKit> kit;
    GMSystem* gm = nullptr;
    std::vector<std::string> calls;
};

}  // namespace consoletest
