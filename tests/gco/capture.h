// Captures what the store writes to the progress file and to standard output.
#ifndef QX_TESTS_GCO_CAPTURE_H
#define QX_TESTS_GCO_CAPTURE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "frame/log/run_log.h"

// While alive, the run log's progress file is a temporary file.
class ProgressCapture {
public:
    ProgressCapture()
    {
        reset_run_log_state();
        file_ = tmpfile();
        g_run_log.progress_file = file_;
    }
    ~ProgressCapture()
    {
        g_run_log.progress_file = nullptr;
        if (file_)
            fclose(file_);
    }
    std::string text()
    {
        fflush(file_);
        long end = ftell(file_);
        std::string s((size_t)(end > 0 ? end : 0), '\0');
        rewind(file_);
        size_t n = fread(&s[0], 1, s.size(), file_);
        s.resize(n);
        fseek(file_, 0, SEEK_END);
        return s;
    }

private:
    FILE *file_;
};

#endif
