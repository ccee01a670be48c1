// Identifiers of bodies written into the kernel.
#include "parasolid/attributes/ps_monikers.h"

#include "frame/log/run_log.h"
#include "platform/os/os_uuid.h"

#include <cstdlib>
#include <cstring>

// Hands out a heap copy of a fresh UUID, or of one constant when none can be generated, so callers
// need handle only a null pointer.
const char PS_FIXED_MONIKER_UUID[] = "6c1e0f54-9d3a-4b8e-a2f7-3b5d9e04c118";

char *new_moniker_uuid(void)
{
    char text[37];
    int code = os_new_uuid(text);
    if (code != 0) {
        progress_error("ERROR : %d generating UUID for monikers\n", code);
        std::strcpy(text, PS_FIXED_MONIKER_UUID);
    }
    return strdup(text);
}
