#include "core/LuaSandbox.h"

#include <algorithm>
#include <cstdlib>

#include <lua.hpp>

#include "base/Log.h"

// The functions below that Lua calls raise errors by longjmp (the library is C): none of them
// holds an object with a destructor when it may raise.

namespace luasandbox {
namespace {

constexpr int kHookEvery = 1000;  // instructions between budget checks

// What the allocator and the budget hook share, kept in the interpreter's extra space.
struct Limits {
    size_t used = 0;
    size_t cap = 0;
    int64_t left = 0;      // instructions left in the running call
    bool running = false;  // inside Call: allocations are charged
    bool spent = false;    // the budget ran out inside a library function
    lua_State* main = nullptr;
    size_t printed = 0;  // bytes `print` wrote since the interpreter opened
    bool printCut = false;
};

[[noreturn]] void RaiseExhausted(lua_State* L);

// Raises the budget's end at every instruction from now on.
void RaiseEveryInstruction(lua_State* L, lua_Debug*) { RaiseExhausted(L); }

Limits& LimitsOf(lua_State* L) { return **static_cast<Limits**>(lua_getextraspace(L)); }

void* Allocate(void* ud, void* ptr, size_t oldSize, size_t newSize) {
    auto* limits = static_cast<Limits*>(ud);
    if (!ptr) oldSize = 0;  // Lua passes the object type here for new blocks
    if (newSize == 0) {
        std::free(ptr);
        limits->used -= oldSize;
        return nullptr;
    }
    if (newSize > oldSize && limits->used - oldSize + newSize > limits->cap) return nullptr;
    // Work done inside library functions and the VM's own copies (`..`, `upper`, `format`,
    // `table.concat`, `string.rep`, `load`) runs no instruction hook but makes what it returns:
    // every byte allocated is charged. No error can be raised from here, so a spent budget arms
    // the hook to raise it at the next instruction; the call that spent it ends first (the
    // memory cap bounds it).
    if (limits->running && newSize > oldSize) {
        limits->left -= static_cast<int64_t>((newSize - oldSize) / kBytesPerInstruction);
        if (limits->left < 0 && !limits->spent) {
            limits->spent = true;
            lua_sethook(limits->main, RaiseEveryInstruction, LUA_MASKCOUNT, 1);
        }
    }
    void* block = std::realloc(ptr, newSize);
    if (block) limits->used = limits->used - oldSize + newSize;
    return block;
}

[[noreturn]] void RaiseExhausted(lua_State* L) {
    luaL_error(L, "instruction budget exceeded");
    std::abort();  // luaL_error does not return
}

[[noreturn]] void Exhausted(lua_State* L) {
    // From here on every instruction raises it: a pcall in the script that catches it gets
    // the error again at its next instruction, up to the run's own end.
    LimitsOf(L).spent = true;
    lua_sethook(L, RaiseEveryInstruction, LUA_MASKCOUNT, 1);
    RaiseExhausted(L);
}

void BudgetHook(lua_State* L, lua_Debug*) {
    Limits& limits = LimitsOf(L);
    limits.left -= kHookEvery;
    if (limits.left < 0) Exhausted(L);
}

void Charge(lua_State* L, double work) {
    Limits& limits = LimitsOf(L);
    limits.left -= work >= static_cast<double>(INT64_MAX / 2) ? INT64_MAX / 2 : static_cast<int64_t>(work);
    if (limits.left < 0) Exhausted(L);
}

// A reader function of `load`: the pieces it gives are parsed in C, so each is charged by its
// length (the same piece given again and again allocates nothing).
int ChargedReader(lua_State* L) {
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_call(L, 0, 1);
    size_t size = 0;
    if (lua_type(L, -1) == LUA_TSTRING) lua_tolstring(L, -1, &size);
    Charge(L, static_cast<double>(size));
    return 1;
}

// `load` that takes text chunks only.
int TextOnlyLoad(lua_State* L) {
    const int given = lua_gettop(L);
    size_t chunk = 0;
    if (lua_type(L, 1) == LUA_TSTRING) {
        lua_tolstring(L, 1, &chunk);
        Charge(L, static_cast<double>(chunk));  // the parse reads every byte
    } else if (lua_type(L, 1) == LUA_TFUNCTION) {
        lua_pushvalue(L, 1);
        lua_pushcclosure(L, ChargedReader, 1);
        lua_replace(L, 1);
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushvalue(L, 1);
    if (given >= 2)
        lua_pushvalue(L, 2);
    else
        lua_pushnil(L);
    lua_pushliteral(L, "t");
    if (given >= 4) lua_pushvalue(L, 4);  // an explicit environment, nil included
    lua_call(L, given >= 4 ? 4 : 3, LUA_MULTRET);
    return lua_gettop(L) - given;
}

int LogPrint(lua_State* L) {
    Limits& limits = LimitsOf(L);
    // The lines land in the client's log in the saves folder: an interpreter's prints are capped
    // in all, and one notice says where they stopped.
    if (limits.printed >= kMaxPrintBytes) {
        if (!limits.printCut) {
            limits.printCut = true;
            base::LogWarning("ClientConfig.lua printed more than the sandbox's " + std::to_string(kMaxPrintBytes) +
                             " bytes; its further prints are dropped");
        }
        return 0;
    }
    const int n = lua_gettop(L);
    luaL_Buffer line;
    luaL_buffinit(L, &line);
    for (int i = 1; i <= n; ++i) {
        if (i > 1) luaL_addchar(&line, '\t');
        luaL_tolstring(L, i, nullptr);
        luaL_addvalue(&line);
    }
    luaL_pushresult(&line);
    size_t size = 0;
    const char* text = lua_tolstring(L, -1, &size);
    size = std::min(size, kMaxPrintBytes - limits.printed);
    limits.printed += size + 1;  // its line end included: empty lines count too
    base::LogInfo(std::string_view(text, size));
    return 0;
}

// Calls upvalue 1 (the library's own function) with every argument; gives all its results.
int CallOriginal(lua_State* L) {
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

const char* NameOf(lua_State* L) { return lua_tostring(L, lua_upvalueindex(2)); }

int GuardedSetMetatable(lua_State* L) {
    if (lua_type(L, 2) == LUA_TTABLE) {
        lua_pushliteral(L, "__gc");
        const bool finalizer = lua_rawget(L, 2) != LUA_TNIL;
        lua_pop(L, 1);
        // A finalizer would run with the budget's hook off, inside a garbage collection step.
        if (finalizer) return luaL_error(L, "setmetatable: __gc metamethods are not allowed in the sandbox");
    }
    return CallOriginal(L);
}

enum class Matcher { Find, Match, GMatch, GSub };

int GuardedMatch(lua_State* L) {
    const auto which = static_cast<Matcher>(lua_tointeger(L, lua_upvalueindex(3)));
    size_t subject = 0, patternSize = 0;
    luaL_checklstring(L, 1, &subject);
    const char* pattern = luaL_checklstring(L, 2, &patternSize);
    if (subject > kMaxSubject)
        return luaL_error(L, "%s: a subject of %I bytes is over the sandbox's %I", NameOf(L),
                          static_cast<lua_Integer>(subject), static_cast<lua_Integer>(kMaxSubject));
    if (patternSize > kMaxPattern)
        return luaL_error(L, "%s: a pattern of %I bytes is over the sandbox's %I", NameOf(L),
                          static_cast<lua_Integer>(patternSize), static_cast<lua_Integer>(kMaxPattern));
    const bool plain = which == Matcher::Find && lua_toboolean(L, 4);
    // gmatch has no anchor: its '^' is a plain item there.
    const std::string_view text(pattern, patternSize);
    const double work =
        PatternWork(which == Matcher::GMatch && text.starts_with('^') ? text.substr(1) : text, subject, plain);
    if (work > kMaxMatchWork)
        return luaL_error(L, "%s: the pattern could backtrack too long on a subject of %I bytes", NameOf(L),
                          static_cast<lua_Integer>(subject));
    Charge(L, work);
    return CallOriginal(L);
}

int GuardedRep(lua_State* L) {
    size_t piece = 0, separator = 0;
    luaL_checklstring(L, 1, &piece);
    const lua_Integer n = luaL_checkinteger(L, 2);
    luaL_optlstring(L, 3, "", &separator);
    // The library copies the pieces one by one, also when there is nothing to copy.
    if (n <= 0 || piece + separator == 0) {
        lua_pushliteral(L, "");
        return 1;
    }
    // Charged after the copy, which the memory cap bounds: a result too large fails as such.
    const int results = CallOriginal(L);
    Charge(L, static_cast<double>(n));
    return results;
}

// A length the table functions loop over in C: the table's own, never a metamethod's.
lua_Unsigned PlainLength(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    if (lua_getmetatable(L, 1)) {
        lua_pushliteral(L, "__len");
        const bool custom = lua_rawget(L, -2) != LUA_TNIL;
        lua_pop(L, 2);
        if (custom) luaL_error(L, "%s: a table with a __len metamethod is not taken in the sandbox", NameOf(L));
    }
    return lua_rawlen(L, 1);
}

int GuardedShift(lua_State* L) {
    Charge(L, static_cast<double>(PlainLength(L)));
    return CallOriginal(L);
}

int GuardedMove(lua_State* L) {
    const lua_Integer from = luaL_checkinteger(L, 2);
    const lua_Integer to = luaL_checkinteger(L, 3);
    if (to >= from) {
        const lua_Unsigned span = static_cast<lua_Unsigned>(to) - static_cast<lua_Unsigned>(from);
        if (span >= static_cast<lua_Unsigned>(kMaxTableSpan))
            return luaL_error(L, "%s: a span over the sandbox's %I elements", NameOf(L),
                              static_cast<lua_Integer>(kMaxTableSpan));
        Charge(L, static_cast<double>(span + 1));
    }
    return CallOriginal(L);
}

// table.sort compares in C, where no instruction hook runs (a comparison function's own work is
// counted as it runs): charged n log2 n for the table's own length.
int GuardedSort(lua_State* L) {
    const lua_Unsigned n = PlainLength(L);
    double steps = static_cast<double>(n);
    for (lua_Unsigned m = n; m > 1; m >>= 1) steps += static_cast<double>(n);
    Charge(L, steps);
    return CallOriginal(L);
}

// Library functions whose loop in C makes nothing new (values pushed onto a stack that has grown
// before, bytes compared or scanned) are charged what they loop over.

// string.byte(s, i, j): the values it pushes, positions counted as the library counts them.
int GuardedByte(lua_State* L) {
    size_t size = 0;
    luaL_checklstring(L, 1, &size);
    const auto length = static_cast<lua_Integer>(size);
    lua_Integer first = luaL_optinteger(L, 2, 1);
    lua_Integer last = luaL_optinteger(L, 3, first);
    if (first < 0) first = first < -length ? 1 : length + first + 1;
    if (first == 0) first = 1;
    if (last > length) last = length;
    if (last < 0) last = last < -length ? 0 : length + last + 1;
    if (last >= first) Charge(L, static_cast<double>(last) - static_cast<double>(first) + 1);
    return CallOriginal(L);
}

// table.unpack(t, i, j): the values it pushes (j defaults to the length, a metamethod's included).
int GuardedUnpack(lua_State* L) {
    const lua_Integer first = luaL_optinteger(L, 2, 1);
    const lua_Integer last = lua_isnoneornil(L, 3) ? luaL_len(L, 1) : luaL_checkinteger(L, 3);
    if (last >= first) Charge(L, static_cast<double>(last) - static_cast<double>(first) + 1);
    return CallOriginal(L);
}

// Functions that walk all their arguments (select, math.min, math.max): one step each.
int GuardedArguments(lua_State* L) {
    Charge(L, static_cast<double>(lua_gettop(L)));
    return CallOriginal(L);
}

// Functions that scan their string arguments (tonumber, rawequal, string.pack, string.unpack,
// string.packsize): their lengths.
int GuardedScan(lua_State* L) {
    double bytes = 0;
    for (int i = 1, n = lua_gettop(L); i <= n; ++i)
        if (lua_type(L, i) == LUA_TSTRING) {
            size_t size = 0;
            lua_tolstring(L, i, &size);
            bytes += static_cast<double>(size);
        }
    Charge(L, bytes);
    return CallOriginal(L);
}

// Replaces library.name by `guard` over the library's own function.
void Guard(lua_State* L, const char* library, const char* name, lua_CFunction guard, int code = 0) {
    lua_getglobal(L, library);
    lua_getfield(L, -1, name);
    lua_pushfstring(L, "%s.%s", library, name);
    lua_pushinteger(L, code);
    lua_pushcclosure(L, guard, 3);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

void OpenLibraries(lua_State* L) {
    luaL_requiref(L, LUA_GNAME, luaopen_base, 1);
    luaL_requiref(L, LUA_STRLIBNAME, luaopen_string, 1);
    luaL_requiref(L, LUA_MATHLIBNAME, luaopen_math, 1);
    luaL_requiref(L, LUA_TABLIBNAME, luaopen_table, 1);
    lua_settop(L, 0);
    for (const char* gone : {"dofile", "loadfile", "collectgarbage"}) {
        lua_pushnil(L);
        lua_setglobal(L, gone);
    }
    lua_getglobal(L, "load");
    lua_pushcclosure(L, TextOnlyLoad, 1);
    lua_setglobal(L, "load");
    lua_pushcfunction(L, LogPrint);
    lua_setglobal(L, "print");
    lua_getglobal(L, "setmetatable");
    lua_pushliteral(L, "setmetatable");
    lua_pushcclosure(L, GuardedSetMetatable, 2);
    lua_setglobal(L, "setmetatable");
    // The string table is also the strings' metatable's __index: s:find is guarded as well.
    Guard(L, LUA_STRLIBNAME, "find", GuardedMatch, static_cast<int>(Matcher::Find));
    Guard(L, LUA_STRLIBNAME, "match", GuardedMatch, static_cast<int>(Matcher::Match));
    Guard(L, LUA_STRLIBNAME, "gmatch", GuardedMatch, static_cast<int>(Matcher::GMatch));
    Guard(L, LUA_STRLIBNAME, "gsub", GuardedMatch, static_cast<int>(Matcher::GSub));
    Guard(L, LUA_STRLIBNAME, "rep", GuardedRep);
    Guard(L, LUA_TABLIBNAME, "insert", GuardedShift);
    Guard(L, LUA_TABLIBNAME, "remove", GuardedShift);
    Guard(L, LUA_TABLIBNAME, "move", GuardedMove);
    Guard(L, LUA_TABLIBNAME, "sort", GuardedSort);
    Guard(L, LUA_STRLIBNAME, "byte", GuardedByte);
    Guard(L, LUA_TABLIBNAME, "unpack", GuardedUnpack);
    Guard(L, LUA_GNAME, "select", GuardedArguments);
    Guard(L, LUA_MATHLIBNAME, "min", GuardedArguments);
    Guard(L, LUA_MATHLIBNAME, "max", GuardedArguments);
    for (const char* name : {"tonumber", "rawequal"}) Guard(L, LUA_GNAME, name, GuardedScan);
    for (const char* name : {"pack", "unpack", "packsize"}) Guard(L, LUA_STRLIBNAME, name, GuardedScan);
}

// The end of a bracketed set starting at `at` ('['), or the pattern's end when it is not closed
// (the library refuses such a pattern itself). As the library reads it: the first member may be
// ']', and '%' escapes the next character.
size_t SetEnd(std::string_view p, size_t at) {
    size_t i = at + 1;
    if (i < p.size() && p[i] == '^') ++i;
    do {
        if (i >= p.size()) return p.size();
        if (p[i++] == '%' && i < p.size()) ++i;
    } while (i < p.size() && p[i] != ']');
    return i < p.size() ? i + 1 : p.size();
}

}  // namespace

double PatternWork(std::string_view p, size_t subject, bool plain) {
    const double size = static_cast<double>(subject) + 1;
    const double length = static_cast<double>(std::max<size_t>(p.size(), 1));
    if (plain || p.find_first_of("^$*+?.([%-") == std::string_view::npos) return size * length;
    double work = length;
    size_t i = 0;
    if (p.starts_with('^'))
        i = 1;
    else
        work *= size;  // every start position
    constexpr double kSaturated = 1e30;
    while (i < p.size() && work < kSaturated) {
        const char c = p[i];
        if (c == '(' || c == ')' || (c == '$' && i + 1 == p.size())) {
            ++i;
            continue;
        }
        if (c == '%' && i + 1 < p.size()) {
            const char k = p[i + 1];
            if (k == 'b') {  // a balance scans the subject
                work *= size;
                i += 4;
                continue;
            }
            if (k == 'f') {  // a frontier is one test
                i = i + 2 < p.size() && p[i + 2] == '[' ? SetEnd(p, i + 2) : i + 2;
                continue;
            }
            if (k >= '0' && k <= '9') {  // a back-reference compares a capture
                work *= size;
                i += 2;
                continue;
            }
        }
        // One single-character item, then perhaps its repetition.
        const size_t end = c == '[' ? SetEnd(p, i) : (c == '%' ? i + 2 : i + 1);
        i = std::min(end, p.size());
        if (i < p.size()) {
            const char q = p[i];
            if (q == '*' || q == '+' || q == '-') {
                work *= size;
                ++i;
            } else if (q == '?') {
                work *= 2;
                ++i;
            }
        }
    }
    return work;
}

lua_State* Open(size_t memoryCap) {
    auto* limits = new Limits();
    limits->cap = memoryCap;
    lua_State* L = lua_newstate(Allocate, limits);
    if (!L) {
        delete limits;
        return nullptr;
    }
    *static_cast<Limits**>(lua_getextraspace(L)) = limits;
    limits->main = L;
    OpenLibraries(L);
    return L;
}

void Close(lua_State* L) {
    if (!L) return;
    Limits* limits = &LimitsOf(L);
    lua_close(L);
    delete limits;
}

int Call(lua_State* L, int argCount, int64_t instructions) {
    Limits& limits = LimitsOf(L);
    limits.left = instructions;
    limits.spent = false;
    limits.running = true;
    lua_sethook(L, BudgetHook, LUA_MASKCOUNT, kHookEvery);
    const int status = lua_pcall(L, argCount, LUA_MULTRET, 0);
    lua_sethook(L, nullptr, 0, 0);
    limits.running = false;
    return status;
}

}  // namespace luasandbox
