/*
 * Gives callers the current process id as a plain int.
 */
#include "platform/os_process.h"

#include <unistd.h>

int os_process_id(void)
{
    return static_cast<int>(getpid());
}
