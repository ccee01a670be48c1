// Developer program: writes new CATIA V4 models with the project's model
// file writer, holding only their initial elements.
//   cat_new_model OUT [--mvs] [--units U] [--dimension D] [--title T]
//                 [--export] [--export-header F] [--models K] [--progress P]
//                 [--startpart S]
// --export writes an export file whose header is found as the writer finds
// it; --export-header names the header file (and implies --export). With K
// models, model k > 1 goes to OUT with "_k" before its extension. Progress
// lines go to P, else to standard error. With a start part S the models take
// its header records, model-level elements, drafts, views and standards,
// and its units and model dimension unless --units or --dimension give
// them. Exit code 0, or 1 when a model
// could not be written, 2 for a bad command line.
#include "catia4_write/file/start_part.h"
#include "frame/log/run_log.h"
#include "tests/support/cat/cat_write_fixture.h"
#include "tools/tool_words.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
const char kUsage[] =
    "usage: cat_new_model OUT [--mvs] [--units U] [--dimension D] [--title T] [--export]\n"
    "                     [--export-header F] [--models K] [--progress P] [--startpart S]\n";

int usage(const char *why)
{
    fprintf(stderr, "cat_new_model: %s\n", why);
    fputs(kUsage, stderr);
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
    const tool_option options[] = {
        {"--mvs", 0},           {"--export", 0}, {"--units", 1},    {"--dimension", 1}, {"--title", 1},
        {"--export-header", 1}, {"--models", 1}, {"--progress", 1}, {"--startpart", 1}, {nullptr, 0}};
    const int words = tool_words(argc, argv, options);
    if (words != TOOL_GO_ON) {
        fputs(kUsage, words == TOOL_HELP ? stdout : stderr);
        return words;
    }
    std::string out;
    cwf_model m;
    bool export_file = false;
    std::string header, title, progress, start_part;
    bool units_given = false, dimension_given = false;
    int models = 1;
    for (int i = 1; i < argc; ++i) {
        std::string w = argv[i];
        bool has_value = i + 1 < argc;
        if (w.rfind("--", 0) != 0 && out.empty()) {
            out = w;
        } else if (w == "--mvs") {
            m.mvs = 1;
        } else if (w == "--export") {
            export_file = true;
        } else if (w == "--units" && has_value) {
            if (!positive_number(argv[++i], &m.units))
                return usage("--units takes a positive number of millimetres");
            units_given = true;
        } else if (w == "--dimension" && has_value) {
            if (!positive_number(argv[++i], &m.dimension))
                return usage("--dimension takes a positive number");
            dimension_given = true;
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
        } else if (w == "--startpart" && has_value) {
            start_part = argv[++i];
        } else {
            return usage(("unknown or incomplete word " + w).c_str());
        }
    }
    if (out.empty())
        return usage("no output file");
    reset_run_log_state();
    FILE *log = progress.empty() ? stderr : fopen(progress.c_str(), "w");
    if (!log) {
        fprintf(stderr, "cat_new_model: cannot open progress file %s\n", progress.c_str());
        return 2;
    }
    g_run_log.progress_file = log;
    // The start part is opened once for the run and closed at its end.
    cat_start_part sp{};
    if (!start_part.empty()) {
        int r = open_start_part(&sp, start_part.c_str(), m.mvs);
        const char *why = r == 1   ? "Error STARTPART %s not defined\n"
                          : r == 2 ? "Error failed to open STARTPART %s\n"
                          : r == 3 ? "Error failed to read STARTPART %s\n"
                          : r == 6 ? "Error STARTPART not valid format\n"
                                   : "Error reading STARTPART %s\n";
        if (r != 0) {
            fprintf(stderr, why, start_part.c_str());
            progress_error(why, start_part.c_str());
            if (log != stderr)
                fclose(log);
            g_run_log.progress_file = nullptr;
            return 1;
        }
        progress_options("\nUsing start part %s\n", start_part.c_str());
        m.start_part = &sp;
        if (!units_given)
            m.units = sp.units;
        if (!dimension_given)
            m.dimension = sp.model_dim;
    }
    m.options = [&](cat_write_options *o) {
        o->mdim_given = dimension_given ? 1 : 0;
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
    close_start_part(&sp);
    g_run_log.progress_file = nullptr;
    if (log != stderr)
        fclose(log);
    return failed;
}
