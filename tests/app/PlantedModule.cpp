// A module laid where the caller looks for its accessibility bridge, of another build: it
// carries another stamp, and its code, once loaded, leaves a mark (a file at
// $BINGO_PLANTED_MARKER), so a test sees whether the program loaded it at all.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace {

void LeaveMark()
{
    if (const char* marker = std::getenv("BINGO_PLANTED_MARKER")) {
        const int fd = ::open(marker, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
    }
}

__attribute__((constructor)) void OnLoad()
{
    LeaveMark();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const char plat_a11y_bridge_stamp[] = "bingo 0.9 of another build";

extern "C" __attribute__((visibility("default"))) void* plat_a11y_bridge_start(const char*)
{
    LeaveMark();
    return nullptr;
}

extern "C" __attribute__((visibility("default"))) void plat_a11y_bridge_stop(void*)
{
}
