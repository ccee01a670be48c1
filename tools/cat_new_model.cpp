// Developer program: writes new CATIA V4 models with the project's model
// file writer, holding only their initial elements.
//   cat_new_model OUT [--mvs] [--units U] [--dimension D] [--title T]
//                 [--export] [--export-header F] [--models K] [--progress P]
// --export writes an export file whose header is found as the writer finds
// it; --export-header names the header file (and implies --export). With K
// models, model k > 1 goes to OUT with "_k" before its extension. Progress
// lines go to P, else to standard error. Exit code 0, or 1 when a model
// could not be written, 2 for a bad command line.
#include "frame/run/run_log.h"
#include "tests/support/cat_write_fixture.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
int usage(const char *why)
{
    fprintf(stderr, "cat_new_model: %s\n", why);
    fprintf(stderr, "usage: cat_new_model OUT [--mvs] [--units U] [--dimension D] [--title T] [--export]\n"
                    "                     [--export-header F] [--models K] [--progress P]\n");
    return 2;
}

bool positive_number(const char *text, double *out)
{
    char *end = nullptr;
    double v = strtod(text, &end);
    if (!end || *end != '\0' || !(v > 0) || v > 1e12)
        return false;
    *out = v;
    return true;
}

std::string model_path(const std::string &out, int k)
{
    if (k == 1)
        return out;
    size_t slash = out.find_last_of('/');
    size_t dot = out.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return out + "_" + std::to_string(k);
    return out.substr(0, dot) + "_" + std::to_string(k) + out.substr(dot);
}

// The title of a model given none: the output file's base name.
std::string base_name(const std::string &path)
{
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}
}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || argv[1][0] == '-')
        return usage("the output file comes first");
    std::string out = argv[1];
    cwf_model m;
    bool export_file = false;
    std::string header, title, progress;
    int models = 1;
    for (int i = 2; i < argc; ++i) {
        std::string w = argv[i];
        bool has_value = i + 1 < argc;
        if (w == "--mvs") {
            m.mvs = 1;
        } else if (w == "--export") {
            export_file = true;
        } else if (w == "--units" && has_value) {
            if (!positive_number(argv[++i], &m.units))
                return usage("--units takes a positive number of millimetres");
        } else if (w == "--dimension" && has_value) {
            if (!positive_number(argv[++i], &m.dimension))
                return usage("--dimension takes a positive number");
        } else if (w == "--title" && has_value) {
            title = argv[++i];
        } else if (w == "--export-header" && has_value) {
            header = argv[++i];
            export_file = true;
        } else if (w == "--models" && has_value) {
            char *end = nullptr;
            long k = strtol(argv[++i], &end, 10);
            if (*end != '\0' || k < 1 || k > 1000)
                return usage("--models takes a count from 1 to 1000");
            models = int(k);
        } else if (w == "--progress" && has_value) {
            progress = argv[++i];
        } else {
            return usage(("unknown or incomplete word " + w).c_str());
        }
    }
    reset_run_log_state();
    FILE *log = progress.empty() ? stderr : fopen(progress.c_str(), "w");
    if (!log) {
        fprintf(stderr, "cat_new_model: cannot open progress file %s\n", progress.c_str());
        return 2;
    }
    g_run_log.progress_file = log;
    m.options = [&](cat_write_options *o) {
        o->export_file = export_file ? 1 : 0;
        if (!header.empty())
            o->export_header = strdup(header.c_str());
    };
    int failed = 0;
    for (int k = 1; k <= models; ++k) {
        m.path = model_path(out, k);
        m.title = title.empty() ? base_name(m.path) : title;
        cwf_result r = cwf_write_model(m);
        if (!r.ok()) {
            fprintf(stderr, "cat_new_model: %s not written: output %d, create %d, close %d\n", m.path.c_str(),
                    r.allocate, r.create, r.close);
            failed = 1;
        }
    }
    g_run_log.progress_file = nullptr;
    if (log != stderr)
        fclose(log);
    return failed;
}
