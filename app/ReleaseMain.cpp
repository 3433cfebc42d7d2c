// The release client program: the client without the developer scenes (no launcher, no review
// account, no access-code gate), linked from the same objects as the developer program.
#include "app/ClientProgram.h"

int main(int argc, char** argv) { return clientapp::RunClientProgram(argc, argv, {}); }
