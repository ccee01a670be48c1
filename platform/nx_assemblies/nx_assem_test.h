// Test hook of the NX stand-in's customer defaults, which the assemblies
// answer (nx_assem_enquiry.cpp). The session's own hooks are in nx_test.h
// of platform/nx_core.
#ifndef QX_PLATFORM_NX_ASSEMBLIES_NX_ASSEM_TEST_H
#define QX_PLATFORM_NX_ASSEMBLIES_NX_ASSEM_TEST_H

#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

// Sets a customer default as a site would (an empty text: unset there);
// a null value gives back the built-in one. nx_test_reset forgets them.
void nx_test_set_customer_default(const char *name, const char *value);

#ifdef __cplusplus
}
#endif

#endif
