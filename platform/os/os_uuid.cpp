// New random identifiers from the system's random source.
#include "platform/os/os_uuid.h"

#include <cerrno>
#include <cstdio>
#include <sys/random.h>

namespace {

int failures_asked = 0;

// Fills the buffer from the random source; 0 or an errno value.
int random_bytes(unsigned char *out, size_t n)
{
    size_t got = 0;
    while (got < n) {
        ssize_t r = getrandom(out + got, n - got, 0);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        got += static_cast<size_t>(r);
    }
    return 0;
}

}  // namespace

extern "C" {

int os_new_uuid(char text[37])
{
    text[0] = '\0';
    if (failures_asked > 0) {
        failures_asked--;
        return EIO;
    }
    unsigned char b[16];
    int code = random_bytes(b, sizeof b);
    if (code != 0)
        return code;
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);  // the standard's variant
    std::snprintf(text, 37, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1], b[2],
                  b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return 0;
}

void os_test_fail_uuid(int count)
{
    failures_asked = count < 0 ? 0 : count;
}

}  // extern "C"
