#!/usr/bin/env bash
# The symbol check's own test: small objects compiled here, each hiding one process-wide slot of a
# kind that reading the sources' spelling let through, and what the check must say about them.
# Run through `scripts/check-statics.sh --self-test` (the test suite does).
set -euo pipefail
checker=$1
cxx=${CXX:-c++}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=selftest-expect.sh
. "$(dirname "$0")/selftest-expect.sh"

cat >"$work/allow.txt" <<'EOF'
family instances: one client at a time
  .*::Instance
family constant sentinels: made once, never written
  .*::kEmpty
EOF

# compile NAME SOURCE: an object of the source, optimised as the release build is.
compile() {
  printf '%s\n' "$2" >"$work/$1.cpp"
  "$cxx" -std=c++20 -O2 -c "$work/$1.cpp" -o "$work/$1.o"
}

# expect NAME EXIT_CODE [TEXT]: runs the check on $work/$NAME.o and compares.
expect() { expect_run "$1" "$2" "${3:-}" "$checker" --allow "$work/allow.txt" --objects "$work/$1.o"; }

compile clean '
#include <array>
#include <string>
#include <string_view>
struct View { virtual ~View(); virtual int Count() const { return 1; } };
View::~View() = default;
struct Panel { static inline Panel* Instance = nullptr; };
Panel* Find() { return Panel::Instance; }
const std::string& Missing() { static const std::string kEmpty; return kEmpty; }
constexpr std::array<std::string_view, 2> kNames{"a", "b"};
std::string_view Name(int i) { return kNames[static_cast<unsigned>(i) % 2]; }'
expect clean 0

compile alias '
#include <functional>
struct ADController {
    using adDelegate = std::function<void(bool)>;
    static inline adDelegate adResultCallBack;
};
void Show(ADController::adDelegate cb) { ADController::adResultCallBack = std::move(cb); }'
expect alias 1 'ADController::adResultCallBack'

compile local_sink '
#include <functional>
#include <string_view>
namespace { std::function<void(std::string_view)>& Sink() { static std::function<void(std::string_view)> s; return s; } }
void SetSink(std::function<void(std::string_view)> s) { Sink() = std::move(s); }
void Write(std::string_view line) { if (Sink()) Sink()(line); }'
expect local_sink 1 'Sink()::s'

compile current '
struct GuideBattleView { static GuideBattleView* Current; virtual ~GuideBattleView() = default; };
GuideBattleView* GuideBattleView::Current = nullptr;
void Bind(GuideBattleView* v) { GuideBattleView::Current = v; }'
expect current 1 'GuideBattleView::Current'

compile s_view '
struct IShareView { virtual void Show() = 0; };
struct ShareManager { static inline IShareView* s_view = nullptr; };
void SetView(IShareView* v) { ShareManager::s_view = v; }
void Show() { if (ShareManager::s_view) ShareManager::s_view->Show(); }'
expect s_view 1 'ShareManager::s_view'

compile installed '
#include <functional>
namespace XFlow {
struct AgentRoutines { std::function<void()> waitArrive; static AgentRoutines& Installed(); };
AgentRoutines& AgentRoutines::Installed() { static AgentRoutines routines; return routines; }
}
void Run() { if (XFlow::AgentRoutines::Installed().waitArrive) XFlow::AgentRoutines::Installed().waitArrive(); }'
expect installed 1 'XFlow::AgentRoutines::Installed()::routines'

compile language '
#include <string>
struct Common { static inline std::string PublisherLanguageCode; };
void SetLanguage(std::string code) { Common::PublisherLanguageCode = std::move(code); }
std::size_t LanguageLength() { return Common::PublisherLanguageCode.size(); }'
expect language 1 'Common::PublisherLanguageCode'

compile inline_pointer '
struct LanguageCodeSource { virtual int Code() = 0; };
struct Root { static inline LanguageCodeSource* Source = nullptr; };
void Install(LanguageCodeSource* s) { Root::Source = s; }
int Code() { return Root::Source ? Root::Source->Code() : 0; }'
expect inline_pointer 1 'Root::Source'

# A thread-local slot is process-wide too: every thread of the process has one.
compile thread_local_slot '
thread_local int t_depth = 0;
int Enter() { return ++t_depth; }'
expect thread_local_slot 1 't_depth'

# A malformed allow-list is refused rather than read as allowing everything.
printf 'family no reason\n  .*\n' >"$work/bad.txt"
expect_run "a family without its reason is refused" 2 'a family needs a name and its reason' \
  "$checker" --allow "$work/bad.txt" --objects "$work/clean.o"

if [ "$failures" -ne 0 ]; then
  echo "check-statics self-test: $failures case(s) failed"
  exit 1
fi
echo "check-statics self-test: all cases passed"
