// Test hooks of the NX stand-in: start from a clean session, and make the next
// call of a named UF function fail with a chosen status.
#ifndef QX_PLATFORM_NX_NX_TEST_H
#define QX_PLATFORM_NX_NX_TEST_H

#ifdef __cplusplus
extern "C" {
#endif

// Closes every part without saving and ends the session; the next call starts
// from a session that is not initialised. Tags already handed out stay unused.
void nx_test_reset(void);
// The next call of `function` (its exact name, "UF_PART_save") returns `status`
// without doing anything. Several functions may be armed at once; arming one
// again replaces its status. A status of 0 disarms it.
void nx_test_fail_next(const char *function, int status);

#ifdef __cplusplus
}
#endif

#endif
