// NX Open session calls of the stand-in: initialisation, release, status
// texts, memory hand-back, customer defaults and environment.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_H
#define QX_PLATFORM_NX_UGOPEN_UF_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/nx_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

int UF_initialize(void);
int UF_terminate(void);
// 1 when the session is initialised, 0 otherwise.
int UF_is_initialized(void);
// The text of a status into the caller's buffer of UF_UI_MAX_STRING_BUFSIZE.
// Returns 0 for a known code; for an unknown one the buffer still receives
// a clear text but the result is NX_ERR_NOT_FOUND.
int UF_get_fail_message(int fail_code, char message[UF_UI_MAX_STRING_BUFSIZE]);
// Releases what a UF call handed out.
void UF_free(void *data);
void UF_free_string_array(int count, char **strings);
// Memory for the caller to hand to NX or give back with UF_free: null with
// NX_ERR_NO_MEMORY in *error_code when there is none (0 otherwise).
void *UF_allocate_memory(unsigned int nbytes, int *error_code);
// The release text, a new heap string.
int UF_get_release(char **release);
// The session's system log file name, a new heap string.
int UF_ask_syslog_filename(char **filename);
// A customer default by name, a new heap string. NX_ERR_NOT_FOUND when unknown.
int UF_get_customer_default(const char *name, int units, char **value);
// The value of an environment variable, pointing into the environment (not freed);
// a null value when it is not set.
int UF_translate_variable(const char *variable, char **translation);

#ifdef __cplusplus
}
#endif

#endif
