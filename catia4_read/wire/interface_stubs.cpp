/*
 * Both routines leave their arguments unread and report success through ier.
 */
#include "catia4_read/wire/interface_stubs.h"

void cat_clear_ier3(const void *, const void *, int *ier)
{
    *ier = 0;
}

void cat_clear_ier4(const void *, const void *, const void *, int *ier)
{
    *ier = 0;
}
