// Runs a built program as run_program does, with its standard output and
// standard error kept apart.
#ifndef QX_TESTS_APPS_RUN_PROGRAM_STREAMS_H
#define QX_TESTS_APPS_RUN_PROGRAM_STREAMS_H

#include <string>
#include <utility>
#include <vector>

struct program_streams {
    int exit_code;       // -1 when it did not end normally
    std::string output;  // standard output
    std::string errors;  // standard error
};
program_streams run_program_streams(const std::string &program, const std::vector<std::string> &args,
                                    const std::string &directory,
                                    const std::vector<std::pair<std::string, std::string>> &env = {});

#endif
