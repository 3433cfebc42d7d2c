// The Lua sandbox runs a script that may arrive by download: whatever its text, it loads or is
// refused, and a run ends within its budget (by error or by returning) with the interpreter
// still usable, its memory under the cap. A run that does not end is a hang the fuzzer reports.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <lua.hpp>

#include "base/Log.h"
#include "core/LuaSandbox.h"

namespace {

constexpr size_t kMemory = size_t{16} << 20;
constexpr int64_t kBudget = 200000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        base::SetLogEcho(false);
        return true;
    }();
    (void)quiet;
    lua_State* L = luasandbox::Open(kMemory);
    if (!L) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (luaL_loadbufferx(L, text.data(), text.size(), "fuzz", "t") == LUA_OK) {
        luasandbox::Call(L, 0, kBudget);
        lua_settop(L, 0);
        // A second run on the same interpreter works: a spent budget does not outlive its call.
        if (luaL_loadbufferx(L, "return 1 + 1", 12, "again", "t") != LUA_OK) __builtin_trap();
        if (luasandbox::Call(L, 0, kBudget) != LUA_OK || lua_tointeger(L, -1) != 2) __builtin_trap();
    }
    luasandbox::Close(L);
    return 0;
}
