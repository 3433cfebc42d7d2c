#pragma once
// The few errors the battle core raises. They mirror the runtime errors the battle rules name
// (argument out of range, missing key, duplicate key), so callers and tests can tell them apart.
#include <stdexcept>
#include <string>

// An argument outside its allowed range; ParamName names the argument ("minValue").
class ArgumentOutOfRangeError : public std::out_of_range {
public:
    ArgumentOutOfRangeError(std::string paramName, const std::string& message)
        : std::out_of_range(message), ParamName(std::move(paramName)) {}
    std::string ParamName;
};

// A lookup of a key that a map does not hold.
class KeyNotFoundError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// An argument that breaks a rule, such as adding a key twice.
class ArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A text that is not the number the rules read from it (the runtime's format error).
class NumberFormatError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};
