#pragma once
// The booted client's picture of its player as a flat, ordered list of (path, value): the player
// model field by field, and the parts of the player that other managers keep (the mail box, the
// museum, the daily zones, the climbing tower, the sign-in). Two pictures are compared path by
// path, so that a test reports each field that differs rather than "the players differ".
//
// Nested protocol records are walked through the records' generated field walk, so a field added
// to a record is compared without naming it here; the model's own classes are listed member by
// member below (a member added to them is added to their walk).
#include <map>
#include <string>
#include <vector>

namespace testsupport {

using PlayerFields = std::map<std::string, std::string>;

// The current managers' picture; empty before the first player load.
PlayerFields CurrentPlayerFields();

// One line per path whose value differs (or that only one side has): "path: before -> after".
// Paths that start with one of `kept` are passed over; a "*" in one stands for a key or name
// ("player.m_rune_info[*].UseNumber").
std::vector<std::string> FieldDifferences(const PlayerFields& before, const PlayerFields& after,
                                          const std::vector<std::string>& kept);

}  // namespace testsupport
