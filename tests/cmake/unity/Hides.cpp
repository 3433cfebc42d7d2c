// A batched test file whose helper would hide the one Reaches.cpp means (scripts/check-unity-names.pl).
namespace {

int Unpacked(int packed) { return packed; }

}  // namespace
