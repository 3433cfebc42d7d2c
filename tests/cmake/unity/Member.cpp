// Calls only a member of the same name, which no helper of another file can hide.
struct Holder {
    int Unpacked(int v) const { return v; }
};

int UseMember(const Holder& h) { return h.Unpacked(2); }
