// Runs a printer with the INFO level of the run log going to a temporary
// file and returns what it wrote; standard output (gco_error reports) is
// left alone.
#ifndef QX_TESTS_GCO_CAPTURE_INFO_H
#define QX_TESTS_GCO_CAPTURE_INFO_H

#include "frame/log/run_log.h"

#include <cstdio>
#include <string>

template <typename F>
std::string capture_info(F print)
{
    FILE *f = tmpfile();
    FILE *saved = g_run_log.progress_file;
    int saved_info = g_run_log.progress_info_enabled;
    g_run_log.progress_file = f;
    g_run_log.progress_info_enabled = 1;
    print();
    g_run_log.progress_file = saved;
    g_run_log.progress_info_enabled = saved_info;
    std::string out;
    if (!f)
        return out;
    rewind(f);
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    fclose(f);
    return out;
}

// True when `text` holds `line` as one whole line (line without "\n").
inline bool has_line(const std::string &text, const std::string &line)
{
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

#endif
