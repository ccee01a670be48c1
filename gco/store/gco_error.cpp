/*
 * Turns the store's error codes into text and writes the reports for them and for failed
 * allocations. Both report functions return to the caller, which must handle the failure itself.
 */
#include "gco/store/gco_error.h"

#include <cstdio>

#include "frame/log/run_log.h"

// Indexed by the error code, so the order must follow the enum: GCO_ALLOC_FAILED is 6 and gives
// the MALLOC / REALLOC text.
static const char *const k_error_texts[] = {
    "NO ERROR FOUND",
    "BAD OBJECT TYPE",
    "BAD ARGUMENT SENT TO CREATELIB",
    "BAD ARGUMENT SENT TO MODIFYLIB",
    "BAD ARGUMENT SENT TO COPYLIB",
    "BAD GCO POINTER FOUND",
    "MALLOC / REALLOC RETURNED A NULL POINTER",
    "NULL POINTER",
};

const char *gco_error_text(int code)
{
    if (code < 0 || code >= (int)(sizeof k_error_texts / sizeof k_error_texts[0]))
        return "";
    return k_error_texts[code];
}

void gco_error(int code, const char *name)
{
    printf("\n%%GCO_ERR%% %d in Function [%s]\n [%s]\n", code, name ? name : "", gco_error_text(code));
    // Flushed at once, so the report is not lost in the buffer if the program crashes soon after.
    fflush(stdout);
}

int check_malloc(const void *pointer, const char *name)
{
    if (pointer)
        return 0;
    screen_print("*****************************************\n");
    screen_print("* FATAL ERROR - Out of Memory in MALLOC *\n");
    screen_print("*****************************************\n");
    progress_error(" FATAL Error - Memory Allocation Error Encountered\n");
    progress_error("             - in Routine %s\n", name ? name : "");
    return -1;
}
