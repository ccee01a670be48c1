// Test hooks of the NX stand-in's drafting: the font names the session
// knows, the tolerance types a GD&T object answers, and a point or line
// moved as an edit of the model would. The session's own hooks are in
// nx_test.h of platform/nx_core.
#ifndef QX_PLATFORM_NX_DRAFTING_NX_DRF_TEST_H
#define QX_PLATFORM_NX_DRAFTING_NX_DRF_TEST_H

#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

// The font names the session knows (UF_UGFONT_add_font refuses others);
// n < 0 gives back the stand-in's own list.
void nx_test_set_known_fonts(int n, const char *const *names);

// Has a live GD&T object (type 251) answer `types` to
// UF_GDT_ask_tolerance_types from now on, as NX may for an object that is
// more than one kind at once (n < 0: its own types again). Session only,
// never saved. 0, NX_ERR_BAD_TAG, NX_ERR_WRONG_TYPE or NX_ERR_BAD_ARGUMENT.
int nx_test_set_gdt_tolerance_types(tag_t object, int n, const int *types);

// Moves a point or line of a part by delta (part units), as an edit of
// the model would: the member views showing it go out of date. 0,
// NX_ERR_BAD_TAG, NX_ERR_BAD_ARGUMENT or NX_ERR_NOT_SUPPORTED for other
// kinds.
int nx_test_move_object(tag_t object, const double delta[3]);

#ifdef __cplusplus
}
#endif

#endif
