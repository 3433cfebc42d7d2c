#!/usr/bin/env python3
"""Splits a callgrind profile of measured client frames into the battle's own simulation and the
client around it.

    split-frame.py CALLGRIND_OUT BUILD_DIR [ROOT] [--arcs N]

The logic is the inclusive cost of ROOT (default "BattleUpdate::Update(float, float)", the step the
client's stepper calls) less every call that leaves the battle's libraries for the client's: the
battle reaches its views (unit views, bars, effects, the map, the input's idle view) and the
client's callbacks only through such calls, and whatever runs under them is the client's. A
function counts as the battle's when the battle's static libraries define it and as the client's
when only the others do; the standard library and base/ count as whoever calls them. Each call is
taken as a whole (callgrind keeps costs per caller and callee, not per call chain), so a battle
function that a view calls outside the step and that calls a view again would be subtracted too:
--arcs N lists the N largest calls subtracted, to see that each belongs to the step.
"""
import argparse
import collections
import os
import re
import subprocess
import sys

BATTLE_LIBS = ["battle/sim/libbattle_sim.a", "battle/skills/libbattle_skills.a", "battle/ai/libbattle_ai.a",
               "battle/run/libbattle_run.a", "battle/convert/libbattle_convert.a"]
CLIENT_LIBS = ["engine/libengine.a", "core/libcore.a", "libmanagers.a", "libpanels.a", "app/libclient_app.a",
               "app/libclient_program.a", "net/libnet.a", "tutorial/model/libtutorial_model.a",
               "tutorial/content/libtutorial_content.a", "tests/libscreentestkit.a", "tests/libtestsupport.a",
               "tests/libscreentestkit_bench.a", "tests/libpaneltestkit_bench.a", "tests/libtestsupport_bench.a"]


def defined(build, libs):
    names = set()
    for lib in libs:
        path = os.path.join(build, lib)
        if not os.path.exists(path):
            continue
        out = subprocess.run(["nm", "-C", "--defined-only", path], capture_output=True, text=True).stdout
        for line in out.splitlines():
            parts = line.split(" ", 2)
            if len(parts) == 3 and parts[1] in "TtWw":
                names.add(parts[2])
    return names


def qualified(name):
    """The function's qualified name without its return type and parameters."""
    depth = 0
    start = 0
    for i, ch in enumerate(name):
        if ch in "<":
            depth += 1
        elif ch == ">":
            depth -= 1
        elif ch == " " and depth == 0:
            start = i + 1
        elif ch == "(" and depth == 0:
            return name[start:i]
    return name[start:]


def library_code(name):
    """The standard library's own code, which counts as its caller's; a callback's handler does not:
    it runs the code of whoever made the callback."""
    q = qualified(name)
    if q.startswith("std::_Function_handler<"):
        return False
    return q.startswith(("std::", "__gnu_cxx::", "__cxxabiv1::", "operator new", "operator delete"))


def parse(path):
    """Self costs per function and inclusive costs per (caller, callee), summed over positions."""
    names = {}
    self_cost = collections.Counter()
    arcs = collections.Counter()
    fn = cfn = None
    pending_call = False
    ref = re.compile(r"\((\d+)\)(?: (.*))?")

    def name_of(text):
        m = ref.match(text)
        if not m:
            return text
        if m.group(2) is not None:
            names[m.group(1)] = m.group(2)
        return names[m.group(1)]

    with open(path) as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            if line.startswith("fn="):
                fn = name_of(line[3:])
            elif line.startswith("cfn="):
                cfn = name_of(line[4:])
            elif line.startswith("calls="):
                pending_call = True
            elif line[0].isdigit() or line[0] in "+-*":
                fields = line.split()
                cost = int(fields[1]) if len(fields) > 1 else 0
                if pending_call:
                    arcs[(fn, cfn)] += cost
                    pending_call = False
                else:
                    self_cost[fn] += cost
    return self_cost, arcs


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("profile")
    ap.add_argument("build")
    ap.add_argument("root", nargs="?", default="BattleUpdate::Update(float, float)")
    ap.add_argument("--arcs", type=int, default=0)
    args = ap.parse_args()

    battle = defined(args.build, BATTLE_LIBS)
    client = defined(args.build, CLIENT_LIBS) - battle
    self_cost, arcs = parse(args.profile)

    def plain(name):
        return re.sub(r"'\d+$", "", name)

    total = sum(self_cost.values())
    root = self_cost[args.root] + sum(c for (a, _), c in arcs.items() if a == args.root)
    if root == 0:
        sys.exit(f"no cost under {args.root}")
    leaving = [(c, a, b) for (a, b), c in arcs.items() if plain(a) in battle and not library_code(a) and plain(b) in client and not library_code(b)]
    views = sum(c for c, _, _ in leaving)
    logic = root - views
    print(f"frames total  {total:>14,}")
    print(f"step          {root:>14,}  (the step as a whole, views included)  frame / step {total / root:.3f}")
    print(f"views in step {views:>14,}")
    print(f"logic         {logic:>14,}  frame / logic {total / logic:.3f}")
    for c, a, b in sorted(leaving, reverse=True)[: args.arcs]:
        print(f"  {c:>12,}  {a}  ->  {b}")


if __name__ == "__main__":
    main()
