/*
 * Runs the configuration script and answers calls and lookups on the table it returned, working
 * directly on the interpreter's stack. LoadConfigLua fetches and unpacks in a coroutine and hands
 * the text to RunConfigScript, which keeps the table as a registry reference; until that has
 * succeeded, ConfigCall and ConfigValue fail. Both find a name through PushConfigField, and
 * ProtectedCall turns Lua errors into a status. Methods that use the stack note its height as
 * `top` and return to it on every way out.
 */
#include "core/LuaManager.h"

#include <cmath>
#include <limits>

#include <lua.hpp>

#include "base/Log.h"
#include "config/Lzf.h"
#include "core/LuaSandbox.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "engine/Files.h"
#include "engine/WebRequest.h"
#include "engine/WebWait.h"

namespace {

constexpr size_t kMaxScriptSize = LuaManager::MaxScriptBytes;
constexpr int kMaxTableDepth = 32;

// t[k] with the table and the key on the stack, run under the budget: a table the script made
// may answer through an __index metamethod.
int Lookup(lua_State* L) {
    lua_gettable(L, 1);
    return 1;
}

// A result as a 32-bit whole number, or why not.
base::Result<int32_t> WholeNumber(lua_State* L, int index) {
    if (lua_isinteger(L, index)) {
        const lua_Integer v = lua_tointeger(L, index);
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            return base::Status::Fail("outside 32 bits");
        return static_cast<int32_t>(v);
    }
    // The type is tested rather than lua_isnumber, which also takes strings that read as numbers,
    // so "12" is refused.
    if (lua_type(L, index) == LUA_TNUMBER) {
        const lua_Number d = lua_tonumber(L, index);
        if (!std::isfinite(d) || d != std::trunc(d)) return base::Status::Fail("not a whole number");
        // The range is tested before the cast, because converting an out-of-range double to
        // int32_t is undefined in C++.
        if (d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max())
            return base::Status::Fail("outside 32 bits");
        return static_cast<int32_t>(d);
    }
    return base::Status::Fail(std::string("a ") + luaL_typename(L, index) + ", not a number");
}

// Walks a table with lua_next, building an object and testing whether the keys are exactly 1..n;
// if so, a second pass reads the items by index, as lua_next promises no order. {10, 20} gives
// [10,20], {10, x = 1} gives {"1":10,"x":1} and an empty table gives {}. Access is raw, so no
// metamethod runs here, outside the budget.
nlohmann::json ToJson(lua_State* L, int index, int depth) {
    switch (lua_type(L, index)) {
        case LUA_TBOOLEAN: return lua_toboolean(L, index) != 0;
        case LUA_TNUMBER:
            if (lua_isinteger(L, index)) return static_cast<int64_t>(lua_tointeger(L, index));
            return static_cast<double>(lua_tonumber(L, index));
        case LUA_TSTRING: {
            size_t n = 0;
            const char* s = lua_tolstring(L, index, &n);
            return std::string(s, n);
        }
        case LUA_TTABLE: break;
        default: return nullptr;
    }
    // The outermost table has depth 0, so 32 nested levels are converted and a table below them
    // becomes null; this also bounds the recursion depth for a table that contains itself.
    if (depth >= kMaxTableDepth) return nullptr;
    // A relative index such as -1 would name another slot as soon as the key is pushed.
    index = lua_absindex(L, index);
    const lua_Unsigned length = lua_rawlen(L, index);
    bool sequence = true;
    nlohmann::json object = nlohmann::json::object();
    nlohmann::json array = nlohmann::json::array();
    lua_Unsigned count = 0;
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        ++count;
        nlohmann::json value = ToJson(L, -1, depth + 1);
        // Keys are unique, so when all lie in 1..length and their count equals length, there is no
        // hole. Keys 1 and 3 with length 3 count only 2 and stay an object.
        if (!(lua_isinteger(L, -2) && lua_tointeger(L, -2) >= 1 &&
              static_cast<lua_Unsigned>(lua_tointeger(L, -2)) <= length))
            sequence = false;
        std::string key;
        if (lua_type(L, -2) == LUA_TSTRING || lua_type(L, -2) == LUA_TNUMBER) {
            lua_pushvalue(L, -2);  // tostring on a copy, so that lua_next keeps its key
            key = lua_tostring(L, -1);
            lua_pop(L, 1);
        } else {
            key = luaL_typename(L, -2);
        }
        object[key] = std::move(value);
        lua_pop(L, 1);
    }
    if (sequence && count == length && length > 0) {
        for (lua_Unsigned i = 1; i <= length; ++i) {
            lua_rawgeti(L, index, static_cast<lua_Integer>(i));
            array.push_back(ToJson(L, -1, depth + 1));
            lua_pop(L, 1);
        }
        return array;
    }
    return object;
}

}  // namespace

void LuaManager::Awake() {
    Instance = this;
    m_lua = luasandbox::Open(MemoryLimit);
    if (!m_lua) base::LogError("No Lua interpreter");
}

// The interpreter's housekeeping is an incremental step of its collector in each frame. Only the
// collector frees, so once a cycle has ended and the heap has not changed since, nothing can have
// become garbage: a step would only walk the live tables again, and most frames call no formula.
void LuaManager::Update() {
    if (!m_lua) return;
    if (m_cycleEnded && HeapBytes() == m_heapAtCycleEnd) return;
    m_cycleEnded = lua_gc(m_lua, LUA_GCSTEP, 0) != 0;
    // Measured after the step, because the step itself may have freed memory.
    if (m_cycleEnded) m_heapAtCycleEnd = HeapBytes();
}

size_t LuaManager::HeapBytes() const {
    return static_cast<size_t>(lua_gc(m_lua, LUA_GCCOUNT)) * 1024 + static_cast<size_t>(lua_gc(m_lua, LUA_GCCOUNTB));
}

void LuaManager::OnDestroy() {
    Close();
    // A manager that woke later has put itself in Instance, and that entry must stay.
    if (Instance == this) Instance = nullptr;
}

void LuaManager::Close() {
    if (!m_lua) return;
    luasandbox::Close(m_lua);
    m_lua = nullptr;
    // The reference died with the registry; clearing it makes ConfigLuaTable answer false.
    m_configTable = kNoRef;
}

// `top` is the height before the function was pushed: on success the results start at top + 1, on
// failure everything above it is dropped.
base::Status LuaManager::ProtectedCall(int argCount, int top, std::string_view what) {
    const int status = luasandbox::Call(m_lua, argCount, InstructionBudget);
    if (status == LUA_OK) return base::Status();
    // The text is copied before the stack is cut, since Lua may free the string once it is popped.
    // A number counts as text here; an error value such as a table does not.
    std::string error = lua_isstring(m_lua, -1) ? lua_tostring(m_lua, -1) : "an error without a message";
    lua_settop(m_lua, top);
    return base::Status::Fail(std::string(what) + ": " + error);
}

// Needs a kept table, which the callers check first. On success one value lies at top + 1, nil for
// an absent name.
base::Status LuaManager::PushConfigField(std::string_view name, int top) {
    lua_pushcfunction(m_lua, Lookup);
    lua_rawgeti(m_lua, LUA_REGISTRYINDEX, m_configTable);
    lua_pushlstring(m_lua, name.data(), name.size());
    return ProtectedCall(2, top, "the lookup");
}

void LuaManager::LoadConfigLua() { StartCoroutine(LoadRoutine()); }

engine::Routine LuaManager::LoadRoutine() {
    const std::string address =
        ResManager::Instance ? ResManager::Instance->GetFilePath(Setting::ConfigLuaFileName) : "";
    auto request = engine::WebRequest::Get(address);
    request->SetMaxBytes(kMaxScriptSize);
    request->Send();
    co_await engine::WaitForRequest(*request);
    if (!request->Succeeded()) {
        base::LogError("Loading error : " + address + "\n" + request->Error());
        co_return;
    }
    std::vector<uint8_t> bytes;
    try {
        bytes = table::LzfDecompress(request->Bytes(), kMaxScriptSize);
    } catch (const table::LzfError& e) {
        base::LogError("Loading error : " + address + "\n" + e.what());
        co_return;
    }
    std::string text(bytes.begin(), bytes.end());
    // A byte order mark would be a syntax error, since luaL_loadbufferx does not skip one as
    // luaL_loadfile does.
    if (base::Status run = RunConfigScript(engine::Files::StripBom(text)); !run) base::LogError(run.Error());
}

base::Status LuaManager::RunConfigScript(std::string_view script) {
    if (!m_lua) return base::Status::Fail("no Lua interpreter");
    const int top = lua_gettop(m_lua);
    if (luaL_loadbufferx(m_lua, script.data(), script.size(), "chunk", "t") != LUA_OK) {
        std::string error = lua_tostring(m_lua, -1);
        lua_settop(m_lua, top);
        return base::Status::Fail("ClientConfig.lua does not load: " + error);
    }
    if (base::Status run = ProtectedCall(0, top, "ClientConfig.lua"); !run) return run;
    const bool table = lua_gettop(m_lua) > top && lua_istable(m_lua, top + 1);
    if (table) {
        lua_pushvalue(m_lua, top + 1);
        // A repeated run releases the earlier table only here, so a script that fails or returns
        // no table leaves the earlier one in use.
        if (m_configTable != kNoRef) luaL_unref(m_lua, LUA_REGISTRYINDEX, m_configTable);
        m_configTable = luaL_ref(m_lua, LUA_REGISTRYINDEX);
    }
    lua_settop(m_lua, top);
    if (!table) return base::Status::Fail("ClientConfig.lua returns no table");
    return base::Status();
}

base::Result<std::vector<int32_t>> LuaManager::ConfigCall(std::string_view name, const std::vector<LuaArg>& args) {
    auto fail = [&](const std::string& why) -> base::Result<std::vector<int32_t>> {
        base::LogError("ConfigCall " + std::string(name) + ": " + why);
        return base::Status::Fail("ConfigCall " + std::string(name) + ": " + why);
    };
    if (!m_lua || !ConfigLuaTable()) return fail("the configuration script has not run");
    const int top = lua_gettop(m_lua);
    if (base::Status found = PushConfigField(name, top); !found) return fail(found.Error());
    if (!lua_isfunction(m_lua, -1)) {
        lua_settop(m_lua, top);
        return fail("no such function");
    }
    for (const LuaArg& arg : args) {
        if (const auto* i = std::get_if<int64_t>(&arg))
            lua_pushinteger(m_lua, *i);
        else if (const auto* d = std::get_if<double>(&arg))
            lua_pushnumber(m_lua, *d);
        else
            lua_pushboolean(m_lua, std::get<bool>(arg) ? 1 : 0);
    }
    if (base::Status call = ProtectedCall(static_cast<int>(args.size()), top, "the call"); !call)
        return fail(call.Error());
    std::vector<int32_t> results;
    // One unfit result refuses the whole call; the message counts from 0, so the value at top + 1
    // is result 0. A function that returns nothing gives an empty list, not a failure.
    for (int i = top + 1; i <= lua_gettop(m_lua); ++i) {
        base::Result<int32_t> v = WholeNumber(m_lua, i);
        if (!v) {
            lua_settop(m_lua, top);
            return fail("result " + std::to_string(i - top - 1) + " is " + v.Error());
        }
        results.push_back(*v);
    }
    lua_settop(m_lua, top);
    return results;
}

base::Result<int32_t> LuaManager::ConfigCallResult(std::string_view name, const std::vector<LuaArg>& args,
                                                   size_t index) {
    base::Result<std::vector<int32_t>> results = ConfigCall(name, args);
    if (!results) return results.Status();
    if (index >= results->size()) {
        const std::string why = "ConfigCall " + std::string(name) + ": no result " + std::to_string(index);
        base::LogError(why);
        return base::Status::Fail(why);
    }
    return (*results)[index];
}

// Unlike ConfigCall it logs nothing; the failure is only returned. An absent name arrives as nil
// and fails as "a nil, not a number".
base::Result<int32_t> LuaManager::ConfigValue(std::string_view name) {
    if (!m_lua || !ConfigLuaTable()) return base::Status::Fail("the configuration script has not run");
    const int top = lua_gettop(m_lua);
    if (base::Status found = PushConfigField(name, top); !found)
        return base::Status::Fail("configuration value " + std::string(name) + ": " + found.Error());
    base::Result<int32_t> v = WholeNumber(m_lua, -1);
    lua_settop(m_lua, top);
    if (!v) return base::Status::Fail("configuration value " + std::string(name) + " is " + v.Error());
    return v;
}

std::optional<nlohmann::json> LuaManager::GetTable(std::string_view text, bool withReturn) {
    if (text.empty() || !m_lua) return std::nullopt;
    base::LogInfo(std::string(text));
    // Turns an expression into a chunk: "{1, 2}" becomes "return {1, 2};". Without withReturn the
    // text needs its own return statement.
    const std::string code = withReturn ? "return " + std::string(text) + ";" : std::string(text);
    const int top = lua_gettop(m_lua);
    if (luaL_loadbufferx(m_lua, code.data(), code.size(), "chunk", "t") != LUA_OK) {
        base::LogError(std::string("lua do string error ") + lua_tostring(m_lua, -1));
        lua_settop(m_lua, top);
        return std::nullopt;
    }
    if (base::Status run = ProtectedCall(0, top, "chunk"); !run) {
        base::LogError("lua do string error " + run.Error());
        return std::nullopt;
    }
    std::optional<nlohmann::json> table;
    // No result at all is logged; a first result of another type gives nothing without a log line.
    if (lua_gettop(m_lua) == top)
        base::LogError("lua do string error " + std::string(text));
    else if (lua_istable(m_lua, top + 1))
        table = ToJson(m_lua, top + 1, 0);
    lua_settop(m_lua, top);
    return table;
}
