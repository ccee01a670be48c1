// Runs a built program as a user would: in its own directory, with the
// environment given, and collects its exit code and standard output.
#ifndef QX_TESTS_APPS_RUN_PROGRAM_H
#define QX_TESTS_APPS_RUN_PROGRAM_H

#include <string>
#include <utility>
#include <vector>

#ifdef V4READ_PROGRAM
// The translator under test, built beside the tests.
inline const std::string v4read_program = V4READ_PROGRAM;
#endif

struct program_run {
    int exit_code;       // -1 when it did not end normally
    std::string output;  // standard output and standard error
};

// Runs program with the arguments (program name excluded) in directory,
// with the variables set on top of the test's environment.
program_run run_program(const std::string &program, const std::vector<std::string> &args, const std::string &directory,
                        const std::vector<std::pair<std::string, std::string>> &env = {});

// The same as a user without privileges when the tests run as root, so that
// file permissions hold for the program. The directory must be open to it.
program_run run_program_unprivileged(const std::string &program, const std::vector<std::string> &args,
                                     const std::string &directory,
                                     const std::vector<std::pair<std::string, std::string>> &env = {});

// Starts program with the arguments in directory without waiting, the
// variables set on top of the test's environment and its standard output
// thrown away; its process id, or -1.
int start_program(const std::string &program, const std::vector<std::string> &args, const std::string &directory,
                  const std::vector<std::pair<std::string, std::string>> &env = {});

// Waits, at most `seconds`, until the file exists; whether it does.
bool wait_for_file(const std::string &path, double seconds);

// A fresh, empty directory under the system's temporary directory.
std::string make_scratch_dir(void);

// A scratch directory removed with everything in it at the end of a test.
struct scratch_dir {
    std::string dir = make_scratch_dir();
    scratch_dir() = default;
    scratch_dir(const scratch_dir &) = delete;
    scratch_dir &operator=(const scratch_dir &) = delete;
    ~scratch_dir();
    std::string path(const std::string &name) const { return dir + "/" + name; }
};
#ifdef V4READ_PROGRAM
struct tmw_model;
// Writes the CATIA V4 model as `model_file` in the directory and has
// v4read_vo2406 translate it into the NX part `part_file` there (temporary
// files in the directory too).
program_run write_part_of_model(const tmw_model &model, const std::string &directory, const std::string &model_file,
                                const std::string &part_file);
#endif

// Whole content of a file ("" when missing).
std::string read_file(const std::string &path);
// Last non-empty line of a text.
std::string last_line(const std::string &text);

#endif
