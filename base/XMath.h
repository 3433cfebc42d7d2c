#pragma once
// Decimal text to single precision, by hand, the same on every device and in every locale.
#include <string_view>

class XMath {
public:
    // Every character is a sign ('-' anywhere makes the result negative), a mark (any other
    // non-digit: the last one starts the fraction again) or a digit; white space at both ends is
    // trimmed. There is no exponent form and nothing is refused: "1e3" gives 1.3, "" gives 0.
    // The whole part accumulates in single precision; each fractional digit d at distance n from
    // the mark adds (float)(d / 10^n), with 10^n the correctly rounded double.
    static float ToFloat(std::string_view text);
};
