// The same using-declaration as UsingSame.cpp: no clash.
namespace {
using kit::Rig;
Rig MakeRig() { return {}; }
}  // namespace
