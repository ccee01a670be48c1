// The solid road as a user runs it: `make_example_model --many N KIND`
// writes a V4 model of N exact solids of one kind, `v4read_vo2406` reads it
// and writes the NX part in a process of its own (the converter started as
// the writer starts it, with the default words), and `vo2406_v4write`
// writes that part back to CATIA V4; beside them Open CASCADE makes the
// same solids with its primitive makers, checks them and writes their
// B-rep text, in a forked child (solid_program_occt.cpp). Beside those,
// the fair peer: in another child the project's V4 reader takes the faces
// of the same model file (their surfaces as the model holds them, a patch
// grid as a B-spline surface of its degree; not timed), then Open CASCADE
// makes one face per face of the model, sews, makes, orients, checks and
// writes each solid (fair_solid_occt.cpp; timed from the faces on). Every
// kind at 1, 10, 100 and 1,000 solids, and the 30 spheres, cones and tori
// of a mixed model.
//
// Figures, CPU (user and system, the converter's included) of whole
// processes, the median of three runs below 1,000 solids and one run at
// 1,000: v4read_cpu_ms_per_solid, occt_cpu_ms_per_solid and their ratio
// cpu_ours_over_occt; fair_peer_cpu_ms_per_solid, fair_peer_faces_per_solid
// and cpu_ours_over_fair_peer (the translator's whole process over the fair
// peer's own work, whose solids must all check valid, and after the first
// run have their kind's closed-form volume, relative 1e-6, else the row is
// an error);
// v4write_cpu_ms_per_solid and v4write_over_occt; the
// run's resident peak (peak_MB, the largest of the translator and its
// converter) and peak_over_allowance, the peak over 64 MB plus three times
// the model file (at most 1 is within the goal); at 1,000 solids
// exponent_100_1000 and exponent_10_1000, the growth of the translator's
// CPU time between those sizes (1 is linear). The part of the first run
// must hold N valid solid bodies of the kind's closed-form volume
// (relative 1e-6, nxpart_list's listing) and both programs must end with
// code 0, else the row is an error. Pin it to one core (taskset) for
// figures to compare.
#include <benchmark/benchmark.h>

#include "bench/fair_solid_faces.h"
#include "bench/measured_child.h"
#include "bench/solid_program_occt.h"
#ifdef QX_HAVE_OCCT
#include "bench/fair_solid_occt.h"
#endif
#include "platform/os/math_constants.h"
#include "tests/support/cat/cat_model_writer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const char *const sp_measured_run = MEASURED_RUN_PROGRAM;

// The closed-form volume (mm^3) of a solid of the example writer, by the
// start of its name (the kind's name, then its number).
double volume_of(const std::string &name)
{
    if (name.rfind("BOX", 0) == 0)
        return 24;
    if (name.rfind("CYLINDER", 0) == 0)
        return QX_PI * 1.5 * 1.5 * 2;
    for (const tmw_exact_solid_kind &k : tmw_exact_solid_kinds())
        if (name.rfind(k.name, 0) == 0 && std::isdigit(static_cast<unsigned char>(name[std::strlen(k.name)])))
            return k.volume;
    return -1;
}

// The closed-form volume (mm^3) of a solid of the kind word.
double volume_of_kind(const std::string &word)
{
    if (word == "box" || word == "cylinder")
        return volume_of(word == "box" ? "BOX1" : "CYLINDER1");
    for (const tmw_exact_solid_kind &k : tmw_exact_solid_kinds())
        if (word == k.word)
            return k.volume;
    return -1;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

long sp_file_size(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? long(st.st_size) : -1;
}

// The standard output of a program run with the words, "" when it cannot
// be started.
std::string program_output(const std::vector<std::string> &words)
{
    std::vector<std::string> all = words;
    std::vector<char *> argv;
    for (std::string &w : all)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0)
        return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid;
    int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    char buf[65536];
    for (ssize_t n; error == 0 && (n = read(fds[0], buf, sizeof buf)) > 0;)
        out.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    if (error == 0)
        waitpid(pid, &status, 0);
    return out;
}

// Whether the part holds `count` valid solid bodies, each of its kind's
// closed-form volume (relative 1e-6; the listing's volumes are cubic
// metres, the model's millimetres); else why not.
bool part_exact(const std::string &part, long count, std::string *why)
{
    std::istringstream in(program_output({NXPART_LIST_PROGRAM, part}));
    long found = 0;
    for (std::string line; std::getline(in, line);) {
        const size_t name = line.find(" name '"), body = line.find("' body ");
        if (name == std::string::npos || body == std::string::npos)
            continue;
        const std::string n = line.substr(name + 7, body - name - 7);
        const size_t v = line.find(" volume ");
        const double want = volume_of(n) * 1e-9, got = v == std::string::npos ? -1 : std::atof(line.c_str() + v + 8);
        if (line.find("' body solid ") == std::string::npos || line.find(" check ok") == std::string::npos ||
            want <= 0 || std::fabs(got - want) > 1e-6 * want) {
            *why = "not a valid solid of its volume: " + line;
            return false;
        }
        found++;
    }
    if (found != count) {
        *why = std::to_string(found) + " solid bodies in the part for " + std::to_string(count) + " solids";
        return false;
    }
    return true;
}

// The road's sewing tolerance, 1e-4 m, in the example models' millimetres.
const double kSewingTolerance = 0.1;

struct fair_peer_answer {
    double cpu_seconds, wall_seconds;
    long faces;
    char why[200];
};

// The fair peer in a child: the faces of the model read through the V4
// reader (not timed), then Open CASCADE making, sewing, checking and
// writing the solids from them (timed). Every solid must check valid and,
// with measure, have the closed-form volume of one of the kinds (relative
// 1e-6), n of each, else *why.
bool fair_peer_run(const std::string &model, const std::vector<std::string> &kinds, int n, bool measure,
                   fair_peer_answer *out)
{
    *out = fair_peer_answer{0, 0, 0, ""};
    double peak = 0;
    const bool ok = answer_in_child(
        [&](fair_peer_answer *a) {
            std::vector<fs_solid> solids;
            std::string why;
            auto refuse = [&](const std::string &w) {
                snprintf(a->why, sizeof a->why, "%s", w.c_str());
                return true;
            };
            if (read_fair_solid_faces(model.c_str(), &solids, &why) != 0)
                return refuse("the fair peer cannot take the model's faces: " + why);
            if (solids.size() != kinds.size() * size_t(n))
                return refuse(std::to_string(solids.size()) + " B-rep solids read from the model");
#ifdef QX_HAVE_OCCT
            fs_peer_figures f;
            if (fair_solid_occt(solids, kSewingTolerance, measure, &f) != 0)
                return refuse("Open CASCADE cannot make a solid of the model's faces");
            if (size_t(f.valid) != solids.size())
                return refuse(std::to_string(f.valid) + " of the fair peer's solids valid");
            // The reader's store need not keep the model's order of
            // kinds: each solid counts for the kind of its volume.
            std::vector<int> of_kind(kinds.size(), 0);
            for (size_t i = 0; i < f.volumes.size(); i++) {
                size_t k = 0;
                while (k < kinds.size() && (of_kind[k] == n || std::fabs(f.volumes[i] - volume_of_kind(kinds[k])) >
                                                                   1e-6 * volume_of_kind(kinds[k])))
                    k++;
                if (k == kinds.size())
                    return refuse("the fair peer's solid " + std::to_string(i + 1) + " has the volume " +
                                  std::to_string(f.volumes[i]) + " mm3, none of its kinds'");
                of_kind[k]++;
            }
            a->cpu_seconds = f.cpu_seconds;
            a->wall_seconds = f.wall_seconds;
            a->faces = f.faces;
#endif
            return true;
        },
        out, &peak);
    if (!ok && out->why[0] == '\0')
        snprintf(out->why, sizeof out->why, "the fair peer's child failed");
    return ok && out->why[0] == '\0';
}

std::vector<std::string> kind_words(const std::string &kinds)
{
    std::vector<std::string> words;
    std::stringstream list(kinds);
    for (std::string w; std::getline(list, w, ',');)
        words.push_back(w);
    return words;
}

struct sp_row {
    std::string kinds;  // the example writer's KIND
    int n;              // solids of each kind
    long solids;        // in all
};

// The translator's CPU seconds per kind and size, for the exponents.
std::map<std::string, std::map<int, double>> &cpu_by_size()
{
    static std::map<std::string, std::map<int, double>> seen;
    return seen;
}

void BM_SolidProgram(benchmark::State &state, sp_row row)
{
    const std::string &dir = bench_scratch_dir();
    const std::string model = dir + "/many.model", part = dir + "/many.prt", back = dir + "/back.model";
    std::remove(model.c_str());
    run_figures made =
        run_measured(sp_measured_run, {MAKE_EXAMPLE_PROGRAM, "--many", std::to_string(row.n), row.kinds, model}, {});
    if (!made.ok) {
        state.SkipWithError("the model cannot be made");
        return;
    }
    const double model_bytes = double(sp_file_size(model));
    const std::vector<std::string> env = {"QXC_TEMP_DIR=" + dir, "TEMP=" + dir, "QXC_PROG_FILE=" + dir + "/many.log",
                                          std::string("QXC_LOAD_LIB=") + SOLIDCONV_DIR};
    const int runs = row.n >= 1000 ? 1 : 3;
    std::vector<double> read_cpu, write_cpu, occt_cpu, fair_cpu, peaks;
    long fair_faces = 0;
    for (auto _ : state) {
        double wall = 0;
        for (int k = 0; k < runs; k++) {
            std::remove(part.c_str());
            run_figures r = run_measured(sp_measured_run, {V4READ_PROGRAM, model, part}, env);
            std::string why;
            if (!r.ok || (k == 0 && !part_exact(part, row.solids, &why))) {
                state.SkipWithError(r.ok ? why.c_str() : "v4read_vo2406 did not end with code 0");
                return;
            }
            std::remove(back.c_str());
            run_figures w = run_measured(sp_measured_run, {V4WRITE_PROGRAM, part, back, "", "noditto"}, env);
            if (!w.ok) {
                state.SkipWithError("vo2406_v4write did not end with code 0");
                return;
            }
#ifdef QX_HAVE_OCCT
            // Every solid of the peer valid, or its time is no peer's.
            run_figures o = timed_in_child([&] {
                long faces = 0;
                return solid_program_occt(row.kinds.c_str(), row.n, &faces) == row.solids;
            });
            if (!o.ok) {
                state.SkipWithError("Open CASCADE's peer failed");
                return;
            }
#else
            run_figures o = {true, 0, 0, 0};
#endif
            fair_peer_answer fair;
            if (!fair_peer_run(model, kind_words(row.kinds), row.n, k == 0, &fair)) {
                state.SkipWithError(fair.why);
                return;
            }
            fair_cpu.push_back(fair.cpu_seconds);
            fair_faces = fair.faces;
            wall += r.seconds;
            read_cpu.push_back(r.cpu_seconds);
            write_cpu.push_back(w.cpu_seconds);
            occt_cpu.push_back(o.cpu_seconds);
            peaks.push_back(r.peak_bytes);
        }
        state.SetIterationTime(wall / runs);
    }
    const double ours = median(read_cpu), back_cpu = median(write_cpu), occt = median(occt_cpu);
    const double fair = median(fair_cpu);
    const double peak = *std::max_element(peaks.begin(), peaks.end());
    cpu_by_size()[row.kinds][row.n] = ours;
    state.counters["solids"] = double(row.solids);
    state.counters["model_MB"] = model_bytes / 1048576.0;
    state.counters["v4read_cpu_ms_per_solid"] = 1e3 * ours / double(row.solids);
    state.counters["occt_cpu_ms_per_solid"] = 1e3 * occt / double(row.solids);
    state.counters["cpu_ours_over_occt"] = occt > 0 ? ours / occt : 0;
    state.counters["fair_peer_cpu_ms_per_solid"] = 1e3 * fair / double(row.solids);
    state.counters["fair_peer_faces_per_solid"] = double(fair_faces) / double(row.solids);
    state.counters["cpu_ours_over_fair_peer"] = fair > 0 ? ours / fair : 0;
    state.counters["v4write_cpu_ms_per_solid"] = 1e3 * back_cpu / double(row.solids);
    state.counters["v4write_over_occt"] = occt > 0 ? back_cpu / occt : 0;
    state.counters["peak_MB"] = peak / 1048576.0;
    state.counters["peak_over_allowance"] = peak / (64.0 * 1048576.0 + 3 * model_bytes);
    const std::map<int, double> &sizes = cpu_by_size()[row.kinds];
    for (int from : {10, 100}) {
        auto at = sizes.find(from);
        if (row.n == 1000 && at != sizes.end() && at->second > 0)
            state.counters["exponent_" + std::to_string(from) + "_1000"] =
                std::log(ours / at->second) / std::log(1000.0 / from);
    }
}

const bool registered = [] {
    for (const char *kind : {"box", "cylinder", "cone", "sphere", "torus", "hole", "bspline"})
        for (int n : {1, 10, 100, 1000})
            benchmark::RegisterBenchmark((std::string("BM_SolidProgram/") + kind + "/" + std::to_string(n)).c_str(),
                                         BM_SolidProgram, sp_row{kind, n, n})
                ->UseManualTime()
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SolidProgram/sphere,cone,torus/10", BM_SolidProgram,
                                 sp_row{"sphere,cone,torus", 10, 30})
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
