// The feature audit file named by QX_FEATURE_AUDIT_FILE: one run keeps it
// open, and the readers and writers of feature histories add and finish
// their body records in it.
#ifndef QX_GCO_STORE_FEATURE_AUDIT_FILE_H
#define QX_GCO_STORE_FEATURE_AUDIT_FILE_H

#include <cstdio>

// Opens the file for reading and writing at any position (an existing file
// keeps its lines; a missing one is created empty), never through a
// symbolic link. 0 when QX_FEATURE_AUDIT_FILE is not set, when the file is
// open already or was opened; -1 with two error lines when it cannot be.
int open_feature_audit_file(void);
// Closes the file when it is open.
void close_feature_audit_file(void);
// The open file, or null.
FILE *feature_audit_stream(void);

#endif
