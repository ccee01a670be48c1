// The feature audit file of the run.
#include "gco/store/feature_audit_file.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "frame/log/run_log.h"
#include "platform/os/os_files.h"

namespace {
FILE *g_audit_file = nullptr;
}  // namespace

int open_feature_audit_file(void)
{
    const char *path = getenv("QX_FEATURE_AUDIT_FILE");
    if (!path || g_audit_file)
        return 0;
    // An earlier run's file is read and updated in place; a new one is
    // written at its end.
    int created = 0;
    int fd = os_open_update_no_follow(path, &created);
    if (fd >= 0) {
        // Records are finished in place, so writes must go where the file
        // is positioned, not always to its end.
        if (created)
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_APPEND);
        g_audit_file = fdopen(fd, "r+b");
        if (!g_audit_file)
            close(fd);
    }
    if (!g_audit_file) {
        progress_error("ERROR : No feature audit file available\n");
        progress_error("ERROR : Check permissions on file %s\n", path);
        return -1;
    }
    return 0;
}

void close_feature_audit_file(void)
{
    if (g_audit_file)
        fclose(g_audit_file);
    g_audit_file = nullptr;
}

FILE *feature_audit_stream(void)
{
    return g_audit_file;
}
