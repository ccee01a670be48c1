// The environment every test program starts from, whatever the caller's.
//
// Before any test code runs, each test program (every qx_test program links
// test_env.cpp) pins its environment: TEMP, TMP and TMPDIR all name one fresh
// folder of its own, made inside the caller's temporary folder and removed
// with everything in it when the program ends; XDG_CONFIG_HOME names a
// folder inside it; every variable of the translator family (QX*, KOV_*,
// UGII_*, NX_*, P_SCHEMA, ...) is unset, the test harness's own
// QX_SOURCE_DIR and QX_BINARY_DIR apart. A test that wants one set sets it
// itself (env_guard, or the variables run_program takes).
#ifndef QX_TESTS_SUPPORT_ENV_TEST_ENV_H
#define QX_TESTS_SUPPORT_ENV_TEST_ENV_H

#include <string>
#include <utility>
#include <vector>

// The pinned temporary folder of this test program ("" before the pin, or
// when no folder could be made).
const std::string &test_env_temp_dir(void);

// Whether the variable belongs to the translator family (and is unset at
// the start of a test program).
bool test_env_is_family_variable(const char *name);

// The variables a program started by a test must not inherit from the
// caller: the temporary folders and every family variable now set (their
// names), for `env -u` or a spawn environment of its own.
std::vector<std::string> test_env_caller_variables(void);

// The families' names a test program unsets at its start: the prefixes, then
// the whole names. Each list ends with a null pointer.
extern const char *const test_env_family_prefixes[];
extern const char *const test_env_family_names[];

#endif
