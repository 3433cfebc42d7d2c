// Reaches UsingSame.cpp's namespace through a using-directive: by "Rig" it means the entity that
// UsingSame.cpp's using-declaration names, so the two may share a batch; UsingOther.cpp's "Rig" is
// another entity and would make the name ambiguous here.
using namespace kit;

int RigSize() { return sizeof(Rig); }
