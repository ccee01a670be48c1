#include "frame/log/uf_check.h"

#include "frame/log/run_log.h"
#include "platform/nx_ugopen/uf.h"

int check_uf_status(const char *context, int status)
{
    if (status == 0)
        return 0;
    char message[UF_UI_MAX_STRING_BUFSIZE] = "";
    UF_get_fail_message(status, message);
    // The NX layer gives a text even for a code it does not know, so a
    // failed call never goes unreported.
    if (message[0])
        progress_error("ERROR : %s - %s\n", context ? context : "", message);
    return status;
}
