#pragma once
// The balance formulas of "ClientConfig.lua": one embedded Lua 5.4 interpreter that runs the
// script once per client start and keeps the table it returns; any part calls a function of
// that table by name.
//
// The script is data and may arrive by download, so it runs in a sandbox (core/LuaSandbox.h): only
// the base, string, math and table libraries, without dofile, loadfile and collectgarbage, text
// chunks only (also through `load`), no finalizers, bounded pattern matching, a budget of
// instructions per run, call or lookup and a cap on the interpreter's memory. Results are whole
// numbers within 32 bits (a float with a whole value counts); anything else is refused, never cut.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Result.h"
#include "engine/Component.h"

struct lua_State;

// An argument of a formula: an integer, a number (battle values converted to floating point) or
// a boolean.
using LuaArg = std::variant<int64_t, double, bool>;

class LuaManager : public engine::MonoBehaviour {
public:
    static inline LuaManager* Instance = nullptr;
    // Instructions one run of the script, one call or one GetTable may take.
    int64_t InstructionBudget = 10'000'000;
    static constexpr size_t MemoryLimit = size_t{64} << 20;
    // The most bytes of the script the loader takes, as fetched and unpacked; its download by the
    // hot update is bounded the same.
    static constexpr size_t MaxScriptBytes = size_t{16} << 20;

    // Fetches the script (the downloaded copy when the hot update fetched one) and runs it; a
    // fetch error is logged and nothing runs.
    void LoadConfigLua();
    // Runs the text of the script as the chunk "chunk" and keeps the table it returns.
    base::Status RunConfigScript(std::string_view script);

    // All results of the named function, in order.
    base::Result<std::vector<int32_t>> ConfigCall(std::string_view name, const std::vector<LuaArg>& args);
    // Result `index` (from 0) of the named function.
    base::Result<int32_t> ConfigCallResult(std::string_view name, const std::vector<LuaArg>& args, size_t index);
    // Whether the script has run and returned a table.
    bool ConfigLuaTable() const { return m_configTable != kNoRef; }
    // A whole-number value of the configuration table ("total_refresh_count").
    base::Result<int32_t> ConfigValue(std::string_view name);
    lua_State* LuaEnv() const { return m_lua; }

    // Runs the text as the chunk "chunk" (as "return <text>;" with withReturn) and gives its first
    // result when that is a table: a list for keys 1..n, else an object keyed by the keys' text;
    // values that are not data (functions) are null. Nothing for an empty text or on an error.
    std::optional<nlohmann::json> GetTable(std::string_view text, bool withReturn);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static constexpr int kNoRef = -2;  // LUA_NOREF
    engine::Routine LoadRoutine();
    // Calls the function on top of the stack with the arguments under the budget; the results
    // replace it. The error text on failure (the stack is back to `top`).
    base::Status ProtectedCall(int argCount, int top, std::string_view what);
    // Pushes the configuration table's field `name` (looked up under the budget).
    base::Status PushConfigField(std::string_view name, int top);
    void Close();
    // The bytes the interpreter holds.
    size_t HeapBytes() const;

    lua_State* m_lua = nullptr;
    int m_configTable = kNoRef;
    // Whether the collector's last step ended a cycle, and the heap's size then.
    bool m_cycleEnded = false;
    size_t m_heapAtCycleEnd = 0;
};
