// Brings in another entity under UsingSame.cpp's name: a clash.
namespace other {
struct Rig {};
}  // namespace other

namespace {
using other::Rig;
}  // namespace
