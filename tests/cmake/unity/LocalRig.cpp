// Spells "Rig" only for a type of its own, which hides any other file's: no clash with either.
int LocalRigSize() {
    struct Rig {
        int parts[2];
    };
    return sizeof(Rig);
}
