// Brings in the one type that UsingAlso.cpp brings in too: the same using-declaration twice in one
// unit names one entity, so the two may share a batch (scripts/check-unity-names.pl).
namespace kit {
struct Rig {};
}  // namespace kit

namespace {
using kit::Rig;
}  // namespace
