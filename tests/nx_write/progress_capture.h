// The progress file of a writer test: a temporary file standing in for it,
// read back whole.
#ifndef QX_TESTS_NX_WRITE_PROGRESS_CAPTURE_H
#define QX_TESTS_NX_WRITE_PROGRESS_CAPTURE_H

#include <cstdio>
#include <string>

// Everything written to the file so far; it stays open for writing.
inline std::string captured_progress(FILE *progress)
{
    fflush(progress);
    long end = ftell(progress);
    std::string s((size_t)(end > 0 ? end : 0), '\0');
    rewind(progress);
    s.resize(fread(&s[0], 1, s.size(), progress));
    fseek(progress, 0, SEEK_END);
    return s;
}

#endif
