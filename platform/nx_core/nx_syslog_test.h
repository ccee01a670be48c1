// The system log's file at the end of a stand-in session, for the host
// stand-in and the tests: UF_terminate removes it unless it is kept.
#ifndef QX_PLATFORM_NX_CORE_NX_SYSLOG_TEST_H
#define QX_PLATFORM_NX_CORE_NX_SYSLOG_TEST_H

#ifdef __cplusplus
extern "C" {
#endif

// Whether UF_terminate leaves the system log's file for the user to read
// (it removes it by default).
void nx_test_keep_syslog(int keep);
// The system log's file of the session, "" while none was asked for.
const char *nx_test_syslog_path(void);

#ifdef __cplusplus
}
#endif

#endif
