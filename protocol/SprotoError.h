#pragma once
// The one error of the sproto codec: the bytes are not a well-formed record or packed stream.
#include <stdexcept>
#include <string>

namespace sproto {

class DecodeError : public std::runtime_error {
public:
    explicit DecodeError(const std::string& what) : std::runtime_error("sproto: " + what) {}
};

}  // namespace sproto
