// The entries NX calls in a library it loads: `ufusr` for a menu action of a
// plug-in (the action name, a return code NX does not read, the name's
// length); an option dialog library's `ufsta` takes the same arguments.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_EXIT_H
#define QX_PLATFORM_NX_UGOPEN_UF_EXIT_H

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*uf_user_entry)(char *param, int *retcode, int param_len);

void ufusr(char *param, int *retcode, int param_len);

#ifdef __cplusplus
}
#endif

#endif
