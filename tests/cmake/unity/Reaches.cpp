// Reaches a helper of the same name through a using-directive: in one unit with Hides.cpp, the call
// below would take Hides.cpp's helper.
namespace fixture {
inline int Unpacked(int packed) { return packed + 1; }
}  // namespace fixture
using namespace fixture;

namespace {

int Use() { return Unpacked(1); }

}  // namespace
