#pragma once
// The quick road of FormatNumber's "F" and "N" for a caller that formats a number every frame (a
// countdown) into a text it keeps: the text FormatNumber(v, "F<decimals>" or "N<decimals>",
// digits) gives, written over `out` in place.
#include <string>

namespace base {

// `digits` is the value's kept significant digits (7 for a float, 15 for a double); `group` puts
// the thousands' commas of "N". False, with `out` unspecified, for a value the quick road does not
// take (too large, too near a half at the last decimal, not finite): FormatNumber formats it then.
bool QuickFixed(double v, int digits, int decimals, bool group, std::string& out);

}  // namespace base
