// The headless client: runs the frame loop for a number of frames and exits.
#include <cstdio>

int main() {
    std::puts("client: nothing to run yet");
    return 0;
}
