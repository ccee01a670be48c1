/*
 * Turns an integer status into a thrown exception and gates a call by its name: a status armed for
 * that name is taken first, so it wins over an uninitialized session.
 */
#include "platform/nx_core/nx_open_entry.h"

#include "platform/nx_core/nx_model.h"
#include "platform/nx_ugopen/nx_open_exception.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_ui.h"

namespace nx_open {

void raise_status(int code)
{
    char message[UF_UI_MAX_STRING_BUFSIZE];
    UF_get_fail_message(code, message);
    throw exception{message, code};
}

void enter_call(const char *name)
{
    int injected = nx::take_failure(name);
    if (injected != 0)
        raise_status(injected);
    if (!nx::session().initialized)
        raise_status(NX_ERR_NOT_INITIALIZED);
}

}  // namespace nx_open
