// Solids through the outside converter; see solid_converter.h. The
// converter is a child program started from an argument vector (no shell);
// its temporary files carry an exclusive, unpredictable stem and are listed
// with the run's temporary files while they exist.
#include "nx_write/core/solid_converter.h"

#include "frame/log/child_process.h"
#include "frame/log/program_identity.h"
#include "frame/log/progress_file.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "frame/util/util_temp.h"
#include "gco/dump/dump_file.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/brep_extraction.h"
#include "nx_write/core/colours.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/core/body_matching.h"
#include "nx_write/core/solid_identities.h"
#include "nx_write/core/surface_check.h"
#include "nx_write/core/valprops.h"
#include "platform/kernel_ki/ki_attributes.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_brep.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ps.h"
#include "platform/os/os_modules.h"
#include "platform/os/os_temp_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

const int ATTR_DENSITY = 80002;
const int CONVERTER_VERSION = 361;

// State kept from call to call of one run.
struct converter_files {
    std::string shared_stem;   // kinds 28-30: the stem of the whole-store file
    int shared_num_ents = -1;  // the store as it was when that file was written
    const gco_data *shared_entries = nullptr;
    std::string gco_name;  // the current GCO file
    std::string ps_name;   // the current transmit name
} files;

const char *kind_word(int type)
{
    switch (type) {
    case BREPSOL:
        return "B-Rep";
    case FCETSOL:
        return "Facetted";
    case PRIMSOL:
        return "Primitive";
    case CSGSOL:
        return "CSG";
    default:
        return nullptr;
    }
}

bool exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

void remove_listed(const std::string &path)
{
    if (path.empty())
        return;
    std::remove(path.c_str());
    os_unlist_temp(path.c_str());
}

// A new exclusive stem in the temporary directory: the placeholder file of
// that name is made and listed; the files of the call add extensions to it.
std::string make_stem()
{
    std::string base = util_user_temp_dir();
    if (base.back() == '/')
        base.pop_back();
    // Not the run's "qx<pid>_" stem: files kept on request must outlive
    // the clean-up of a later run.
    std::string pattern = base + "/qxcug_" + std::to_string(getpid()) + "_XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    int fd = os_create_listed_temp(buf.data());
    if (fd < 0)
        return std::string();
    close(fd);
    return std::string(buf.data());
}

// The placeholder of a stem and every file made from it.
void forget_stem(const std::string &stem)
{
    remove_listed(stem);
}

std::string split_name(const std::string &stem, int part, const char *tail)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "-%2.2d", part);
    return stem + buf + tail;
}

// The converter's time in seconds: the converter_time word's, else five
// minutes and a second more for every 4 KB of its dump; 0 for no limit.
double converter_time_limit(const std::string &gco)
{
    if (converter_time_option >= 0)
        return converter_time_option;
    struct stat st;
    double bytes = stat(gco.c_str(), &st) == 0 ? double(st.st_size) : 0.0;
    return 300.0 + bytes / 4096.0;
}

// The folder of the running program with its final '/', "" when the system
// cannot say.
std::string own_directory()
{
    char dir[4096];
    return os_program_directory(dir, sizeof dir) == 0 ? std::string(dir) : std::string();
}

// Where the converter is looked for when neither QXC_LOAD_LIB nor QX_INST
// names a place: beside the running program, as an installation lays it
// out; the default installation (after the warnings) when it is not there.
std::string default_converter_directory(const char *name)
{
    std::string own = own_directory();
    if (!own.empty() && exists(own + name)) {
        progress_info("INFO : Setting SOLIDCONV executable location to : %s (beside the program) \n", own.c_str());
        return own;
    }
    std::string dir = "/opt/quillon/bin";
    progress_warning("WARNING : Neither QXC_LOAD_LIB nor QX_INST is set \n");
    progress_warning("WARNING : Setting SOLIDCONV executable location to : %s \n", dir.c_str());
    return dir;
}

// The converter program: QXC_LOAD_LIB, else QX_INST/bin, else beside the
// program; "" after the messages when it is missing.
std::string converter_program()
{
    char name[32];
    std::snprintf(name, sizeof name, "solidconv%2d", CONVERTER_VERSION);
    const char *lib = std::getenv("QXC_LOAD_LIB");
    const char *inst = std::getenv("QX_INST");
    std::string dir;
    if (lib && *lib) {
        dir = lib;
        progress_info("INFO : Setting SOLIDCONV executable location to : %s (from QXC_LOAD_LIB) \n", dir.c_str());
    } else if (inst && *inst) {
        dir = std::string(inst) + "/bin";
        progress_info("INFO : Setting SOLIDCONV executable location to : %s (from QX_INST) \n", dir.c_str());
    } else {
        dir = default_converter_directory(name);
    }
    if (dir.back() != '/')
        dir += '/';
    std::string program = dir + name;
    if (!exists(program)) {
        screen_print("ERROR : GCO->PS Converter (%s) not found \n", program.c_str());
        progress_error("ERROR : GCO->PS Converter (%s) not found \n", program.c_str());
        progress_error("ERROR : The environment variable QXC_LOAD_LIB needs setting to the location \n");
        progress_error("ERROR : of the %s executable, for example  /opt/quillon/bin \n", name);
        return std::string();
    }
    return program;
}

bool is_directory(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void check_schema_directory()
{
    const char *schema = std::getenv("P_SCHEMA");
    const char *inst = std::getenv("QX_INST");
    std::string dir;
    if (schema && *schema) {
        dir = schema;
        progress_info("INFO : Setting Parasolid schema files location to : %s (from P_SCHEMA) \n", dir.c_str());
    } else if (inst && *inst) {
        dir = std::string(inst) + "/ps_schema";
        progress_info("INFO : Setting Parasolid schema files location to : %s (from QX_INST) \n", dir.c_str());
    } else {
        // The installation the program belongs to: its bin folder's parent.
        std::string own = own_directory();
        size_t up = own.size() > 1 ? own.find_last_of('/', own.size() - 2) : std::string::npos;
        std::string beside = up != std::string::npos ? own.substr(0, up) + "/ps_schema" : std::string();
        if (!beside.empty() && is_directory(beside)) {
            progress_info("INFO : Setting Parasolid schema files location to : %s (beside the program) \n",
                          beside.c_str());
            return;
        }
        dir = "/opt/quillon/ps_schema";
        progress_warning("WARNING : Neither P_SCHEMA nor QX_INST is set \n");
        progress_warning("WARNING : Setting Parasolid schema files location to : %s \n", dir.c_str());
    }
    if (!is_directory(dir)) {
        progress_warning("WARNING : PARASOLID schema directory %s not found \n", dir.c_str());
        progress_warning(
            "WARNING : The environment variable P_SCHEMA needs setting to a valid "
            "Parasolid schema directory\n");
        progress_warning("WARNING : This may cause SOLIDCONV to return error code 530 or 970\n");
    }
}

// The converter's own progress file.
std::string converter_progress_file()
{
    const char *named = std::getenv("QXC_PROG_FILE");
    if (named && *named) {
        if (std::strcmp(named, "/dev/null") == 0)
            return named;
        std::string name = std::string(named) + "a6";
        progress_info("INFO : Progress file for GCO->PS converter set to %s\n", name.c_str());
        return name;
    }
    std::string own = g_run_log.progress_file_name ? g_run_log.progress_file_name : "";
    if (own.size() >= 2)
        own.resize(own.size() - 2);
    own += "a6";
    progress_info("INFO : Progress file for GCO->PS converter assumed to be %s\n", own.c_str());
    return own;
}

// The converter's progress file once its lines are in the run's: a side
// file removed, unless the converter's files are kept (QXC_NO_DEL_PS_FILES).
void drop_converter_progress(const std::string &progress)
{
    if (progress.empty() || progress == "/dev/null")
        return;
    if (std::getenv("QXC_NO_DEL_PS_FILES"))
        os_unlist_temp(progress.c_str());
    else
        remove_listed(progress);
}

// A converter without its kernel module converts no solid of this run or
// of any later one: the run stops as it would without the module itself,
// with the set-up failure code, and writes no part.
void stop_when_converter_has_no_kernel(int code)
{
    if (code != SOLID_CONVERTER_NO_KERNEL)
        return;
    char text[160];
    snprintf(text, sizeof text,
             "Error: the solid converter cannot load the modelling kernel (its completion code %d) - the run stops\n",
             SOLID_CONVERTER_NO_KERNEL);
    os_stop_for_missing_module(text);
}

std::string real_text(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", v);
    return buf;
}

// The option words in their fixed order.
void add_option_words(std::vector<std::string> &w, int type, int index,
                      const std::vector<std::pair<int, int>> *ranges = nullptr)
{
    const translator_option_state &o = translator_options;
    w.push_back(o.nocheck ? "nocheck" : "check");
    if (o.filefail)
        w.push_back("filefail");
    if (o.csg_prep) {
        w.push_back("csg_prep");
        w.push_back(real_text(o.csg_prep_tol > 0 ? o.csg_prep_tol : -1));
    }
    if (o.csg_shift != -1) {
        w.push_back("csg_shift");
        w.push_back(real_text(o.csg_shift));
    }
    if (o.heal) {
        w.push_back("heal");
        if (o.heal_tol >= 0)
            w.push_back(real_text(o.heal_tol));
    }
    if (o.pstolmodel != 0) {
        w.push_back("pstolmodel");
        w.push_back(std::to_string(o.pstolmodel));
    } else {
        w.push_back("nopstolmodel");
    }
    if (o.split_brep)
        w.push_back("split_brep");
    w.push_back(o.brep_prep ? "no_brep_prep" : "brep_prep");
    if (o.create_osol_topol)
        w.push_back("create_osol_topol");
    if (o.sew_increm == 0) {
        w.push_back("no_sew_increm");
    } else if (o.sew_increm > 1) {
        w.push_back("sew_increm");
        w.push_back(std::to_string(o.sew_increm));
    }
    if (o.csgfix)
        w.push_back("csgfix");
    if (type != BREPSOL) {
        w.push_back("from");
        w.push_back(std::to_string(index));
        w.push_back("to");
        w.push_back(std::to_string(index));
    } else if (ranges) {
        // The B-rep solids of a batch, each into a transmit file of its own.
        for (const std::pair<int, int> &r : *ranges) {
            w.push_back("from");
            w.push_back(std::to_string(r.first));
            w.push_back("to");
            w.push_back(std::to_string(r.second));
        }
        w.push_back("solid_files");
    }
    w.push_back("psver");
    w.push_back(std::to_string(CONVERTER_VERSION));
    if (o.pssew == 0) {
        w.push_back("nosew");
    } else {
        w.push_back("pssew");
        if (o.pssew_tol >= 0)
            w.push_back(real_text(o.pssew_tol));
    }
    if (o.pssimp)
        w.push_back("pssimp");
    if (o.pstrim)
        w.push_back("pstrim");
    if (!o.mergen)
        w.push_back("nomergen");
    // GD&T on the solid's faces needs the identities as much as associative
    // dimensions do.
    if (o.dim_assoc == 0 || nx_writer.gdt_on_faces != 0)
        w.push_back("assoc");
    if (o.mprops)
        w.push_back("mprops");
    if (o.create_wire)
        w.push_back("create_wire");
    if (!o.fsol_fix)
        w.push_back("no_fsol_fix");
    if (o.ps_fix_small)
        w.push_back("ps_fix_small");
    if (o.ps_fix_osol)
        w.push_back("ps_fix_osol");
    w.push_back(o.fix_degen ? "fix_degen" : "no_fix_degen");
    if (o.face_edge_tol > 0) {
        w.push_back("face_edge_tol");
        w.push_back(real_text(o.face_edge_tol));
    } else {
        w.push_back("no_face_edge_tol");
    }
    if (g_run_log.progress_xml)
        w.push_back("progress_xml");
    w.push_back(o.fix_pdegen ? "fix_pdegen" : "no_fix_pdegen");
}

// Says the converter's command in the progress file and gives the argument
// list a child is started with; it points into the words, which must outlive it.
std::vector<char *> announce_converter_words(std::vector<std::string> &words)
{
    progress_info("INFO : Invoking GCO->PS converter with the command :");
    for (const std::string &w : words)
        progress_continue(" %s", w.c_str());
    progress_continue("\n");
    std::vector<char *> argv;
    for (std::string &w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);
    return argv;
}

// The B-rep solids of one model pass and their one converter run.
enum { BATCH_PLANNED, BATCH_RAN, BATCH_NOT_FILED, BATCH_NO_PROGRAM, BATCH_NOT_STARTED };

struct solid_section {
    size_t begin = 0, end = 0;  // its lines, markers left out
    bool started = false;       // its begin line was seen
    bool finished = false;      // and its end line
    int code = -1;              // the end line's code
};

struct solid_batch {
    const gco_data *entries = nullptr;
    int num_ents = -1;
    std::vector<int> planned;  // ascending store indexes
    std::vector<char> taken;   // per planned solid: its turn came
    size_t left = 0;           // planned solids whose turn has not come
    int state = BATCH_PLANNED;
    int first = -1;  // the solid that started the run
    std::string stem;
    std::string gco;
    std::string progress;
    int code = 0;
    bool stopped = false;  // the converter hung or was killed
    bool keep_gco = false;
    std::vector<std::string> lines;  // the converter's progress file
    size_t tail = 0;                 // its closing lines begin here
    bool tail_copied = true;
    std::unordered_map<int, solid_section> sections;
} batch;

// The planned position of a solid of this store, or -1.
long batch_position(const gco_data *entries, int num_ents, int index)
{
    if (batch.planned.empty() || batch.entries != entries || batch.num_ents != num_ents)
        return -1;
    auto at = std::lower_bound(batch.planned.begin(), batch.planned.end(), index);
    if (at == batch.planned.end() || *at != index)
        return -1;
    // A solid written a second time has no transmit file of the batch left.
    const long k = long(at - batch.planned.begin());
    return batch.taken[(size_t)k] ? -1 : k;
}

std::string batch_solid_stem(int index)
{
    return batch.stem + "_" + std::to_string(index);
}

// The kinds a batch converts: a converter run with "solid_files" takes each
// of them in its ranges.
bool batch_kind(int type)
{
    return type == BREPSOL || type == FCETSOL || type == PRIMSOL || type == CSGSOL;
}

// Runs of the solids (ascending store indexes) with no other solid of
// those kinds between them.
std::vector<std::pair<int, int>> batch_ranges(const gco_data *entries, const std::vector<int> &planned)
{
    std::vector<std::pair<int, int>> ranges;
    size_t k = 0;
    while (k < planned.size()) {
        int lo = planned[k], hi = lo;
        size_t next = k + 1;
        for (int i = lo + 1; next < planned.size() && i <= planned[next]; i++) {
            if (i == planned[next]) {
                hi = i;
                next++;
                continue;
            }
            const gco_data &e = entries[i];
            if (e.header && batch_kind(e.header->entity_type))
                break;
        }
        ranges.emplace_back(lo, hi);
        k = next;
    }
    return ranges;
}

// The converter's lines cut at its solid markers.
void split_batch_lines(void)
{
    batch.sections.clear();
    size_t preamble = batch.lines.size();
    batch.tail = batch.lines.size();
    solid_section *open = nullptr;
    for (size_t i = 0; i < batch.lines.size(); i++) {
        const char *l = batch.lines[i].c_str();
        int id = 0, code = 0;
        char end = 0;
        // Only a line that opens with the converter's name can be a marker
        // (the formats' blanks match any run of blanks, their letters only
        // themselves): the others are not scanned twice.
        if (std::strncmp(l, "SOLIDCONV", 9) != 0)
            continue;
        if (std::sscanf(l, "SOLIDCONV solid %d end code %d%c", &id, &code, &end) == 3 && end == '\n') {
            solid_section &sec = batch.sections[id];
            if (sec.started && !sec.finished) {
                sec.end = i;
                sec.finished = true;
                sec.code = code;
            }
            open = nullptr;
            batch.tail = i + 1;
        } else if (std::sscanf(l, "SOLIDCONV solid %d begi%c", &id, &end) == 2 && end == 'n') {
            if (open && !open->finished)
                open->end = i;
            solid_section &sec = batch.sections[id];
            sec = solid_section();
            sec.started = true;
            sec.begin = i + 1;
            sec.end = batch.lines.size();
            open = &sec;
            if (preamble == batch.lines.size())
                preamble = i;
            batch.tail = batch.lines.size();
        }
    }
    // A solid the converter did not finish runs to the end of its lines.
    if (open)
        batch.tail = batch.lines.size();
    solid_converter_summary none;
    copy_converter_lines(batch.lines, 0, preamble, false, &none, true);
}

// A run that stops before every solid's turn came (the kernel module
// cannot be loaded): what the converter said of the solids still to come
// and its closing lines reach the progress file all the same.
void put_untaken_batch_lines(void)
{
    solid_converter_summary none;
    for (size_t k = 0; k < batch.planned.size(); k++) {
        auto sec = batch.sections.find(batch.planned[k]);
        if (!batch.taken[k] && sec != batch.sections.end() && sec->second.started)
            copy_converter_lines(batch.lines, sec->second.begin, sec->second.end, false, &none, false);
    }
    if (!batch.tail_copied)
        copy_converter_lines(batch.lines, batch.tail, batch.lines.size(), false, &none, false);
    batch.tail_copied = true;
}

// Files the store once and runs the converter once for every planned
// solid; the run's own lines go to the progress file here, each solid's
// at its turn.
void run_batch(gco_data *entries, int index)
{
    batch.first = index;
    batch.state = BATCH_NOT_FILED;
    batch.stem = make_stem();
    if (batch.stem.empty())
        return;
    batch.gco = batch.stem + ".gco";
    os_list_temp(batch.gco.c_str());
    if (put_gco_temp_file(batch.gco.c_str(), GCO_DUMP_BINARY, entries, batch.num_ents) != 0)
        return;
    std::string program = converter_program();
    if (program.empty()) {
        batch.state = BATCH_NO_PROGRAM;
        return;
    }
    check_schema_directory();
    batch.progress = converter_progress_file();
    if (batch.progress != "/dev/null")
        os_list_temp(batch.progress.c_str());
    // What a converter may leave: its solids' transmit files, and one of
    // the whole run's stem.
    for (int id : batch.planned)
        os_list_temp((batch_solid_stem(id) + ".xmt_txt").c_str());
    os_list_temp((batch.stem + ".xmt_txt").c_str());

    // A converter that dies or hangs in the middle of the batch is started
    // again for the solids it had not begun, so that one bad solid costs
    // that solid alone; each run begins at least one solid more, so the
    // runs are bounded by the batch.
    std::vector<int> todo = batch.planned;
    batch.lines.clear();
    while (!todo.empty()) {
        std::vector<std::pair<int, int>> ranges = batch_ranges(entries, todo);
        std::vector<std::string> words = {program, batch.gco, batch.stem, "progress_file", batch.progress};
        add_option_words(words, BREPSOL, index, &ranges);
        std::vector<char *> argv = announce_converter_words(words);

        // The limit is for each stretch in which the converter writes
        // nothing: it reports every solid as it finishes, so a long batch
        // is never cut short while a converter that hangs is still stopped.
        child_run run;
        double limit = converter_time_limit(batch.gco);
        int code = run_command_line_watched(argv.data(), limit, batch.progress.c_str(), &run);
        if (code < 0)
            code &= 0xFF;
        const bool first_run = batch.state != BATCH_RAN;
        batch.code = code;
        batch.state = BATCH_RAN;
        bool died = false;
        if (run.timed_out) {
            progress_error(
                "ERROR : GCO->PS converter did not end within %.0f seconds and was stopped "
                "(converter_time sets the limit)\n",
                limit);
            set_write_error_indicator();
            batch.stopped = died = true;
        } else if (run.signalled) {
            progress_error("ERROR : GCO->PS converter was ended by signal %d\n", code - 128);
            set_write_error_indicator();
            batch.stopped = died = true;
        } else if (first_run && code == CHILD_NOT_STARTED && !exists(batch_solid_stem(index) + ".xmt_txt")) {
            batch.state = BATCH_NOT_STARTED;
            return;
        }
        std::vector<std::string> lines;
        if (read_converter_progress(batch.progress.c_str(), &lines) != 0) {
            progress_error("ERROR : opening GCO->PS progress file for %s solid \n", "B-Rep");
            set_write_error_indicator();
        }
        // A later run's opening lines said once already.
        size_t from = 0;
        int id = 0;
        char end = 0;
        while (!first_run && from < lines.size() &&
               !(std::sscanf(lines[from].c_str(), "SOLIDCONV solid %d begi%c", &id, &end) == 2 && end == 'n'))
            from++;
        // The solids this run began: the next run takes those after them.
        std::vector<int> begun;
        for (size_t i = from; i < lines.size(); i++)
            if (std::strncmp(lines[i].c_str(), "SOLIDCONV", 9) == 0 &&
                std::sscanf(lines[i].c_str(), "SOLIDCONV solid %d begi%c", &id, &end) == 2 && end == 'n')
                begun.push_back(id);
        batch.lines.insert(batch.lines.end(), lines.begin() + static_cast<long>(from), lines.end());
        if (!died || begun.empty())
            break;
        std::vector<int> rest;
        for (int t : todo)
            if (t > begun.back())
                rest.push_back(t);
        if (rest.size() >= todo.size())
            break;
        if (!rest.empty())
            progress_info("INFO : GCO->PS converter started again for the %d solids after solid %d\n",
                          static_cast<int>(rest.size()), begun.back());
        todo.swap(rest);
    }
    batch.tail_copied = false;
    split_batch_lines();
    set_progress_stop_report(put_untaken_batch_lines);
    if (!batch.stopped)
        stop_when_converter_has_no_kernel(batch.code);
}

const char *heal_text(int code)
{
    static const char *const texts[] = {"Bad loop",
                                        "Dis-joint shell",
                                        "Non-manifold",
                                        "Topology error",
                                        "Unknown body fault",
                                        "Body inside out",
                                        "Self intersecting",
                                        "Degenerate geometry",
                                        "Invalid geometry",
                                        "Face-face inconsistency",
                                        "Uncategorisable face error",
                                        "Vertex not on curve (specify larger tol)",
                                        "Edge reversed",
                                        "Vertex not on surface (specify larger tol)",
                                        "Edge not on surface (specify larger tol)",
                                        "Loop inconsistent",
                                        "not G1 continuous"};
    return code >= 209 && code <= 225 ? texts[code - 209] : "";
}

// The consistency of a body at the debug level; its problems listed. The
// kernel's whole check of the body is asked only when its answer can be
// written: the heal checks the body itself.
void report_consistency(tag_t body, const char *when)
{
    if (!g_run_log.progress_debug_enabled && !translator_options.debug_level)
        return;
    int n = 0;
    int *problems = nullptr;
    tag_t *objects = nullptr;
    int s = UF_MODL_ask_body_consistency(body, &n, &problems, &objects);
    if (check_uf_status("UF_BREP_ask_body_consistency", s) != 0)
        return;
    if (n > 0)
        progress_debug("INFO : consistency issues %s healing\n", when);
    for (int i = 0; i < n; i++) {
        if (translator_options.debug_level) {
            int type = 0, subtype = 0;
            UF_OBJ_ask_type_and_subtype(objects[i], &type, &subtype);
            char context[96];
            std::snprintf(context, sizeof context, "  Tag %u, type %d, stype %d", objects[i], type, subtype);
            check_uf_status(context, problems[i]);
        }
    }
    UF_free(problems);
    UF_free(objects);
}

// Where the call's files are and what it learned, for the clean-up.
struct solid_call {
    int type = 0;
    const char *kind = "";
    std::string stem;
    bool reached_import = false;
    bool split = false;
    bool keep_gco = false;
    bool ge_proc = false;
    bool in_batch = false;  // its transmit file is the batch's, its own
};

void clean_up(const solid_call &c, int status)
{
    const char *no_del = std::getenv("QXC_NO_DEL_PS_FILES");
    if (status != 0) {
        if (c.reached_import && status > 0) {
            char message[133] = "";
            if (UF_get_fail_message(status, message) != 0)
                std::snprintf(message, sizeof message, "Unable to obtain UF error message");
            progress_error("ERROR : code %d, %s\n", status, message);
        }
        set_write_error_indicator();
    }
    if (c.ge_proc && !no_del) {
        if (c.split) {
            remove_listed(split_name(c.stem, 1, "_ge.xmt_txt"));
            remove_listed(split_name(c.stem, 2, "_ge.xmt_txt"));
        } else {
            remove_listed(c.stem + "_ge.xmt_txt");
        }
    }
    // Kinds 28-30 alone share the store's file and its stem.
    if (c.type != BREPSOL && !c.in_batch)
        return;
    if (!no_del && !c.keep_gco && !std::getenv("QXC_RETAIN_GCO")) {
        std::string gco = c.stem + ".gco";
        if (exists(gco) && std::remove(gco.c_str()) != 0) {
            progress_error("ERROR : in Deleting Temporary GCO file in %s solid for NX\n", c.kind);
            set_write_error_indicator();
        }
        os_unlist_temp(gco.c_str());
    }
    if (!no_del) {
        bool split = c.split || !c.reached_import;
        if (split) {
            remove_listed(split_name(c.stem, 1, ".xmt_txt"));
            remove_listed(split_name(c.stem, 2, ".xmt_txt"));
        }
        if (!c.split)
            remove_listed(c.stem + ".xmt_txt");
    }
    forget_stem(c.stem);
}

// Runs the user's processor on the transmit file; its status (-1: not run
// or not started).
int run_user_processor(solid_call &c, const char *program)
{
    progress_info("INFO : User Supplied ParaSolid Processor is :-%s\n", program);
    std::string in = c.stem + ".xmt_txt", out = c.stem + "_ge.xmt_txt";
    if (!exists(in)) {
        in = split_name(c.stem, 1, ".xmt_txt");
        out = split_name(c.stem, 1, "_ge.xmt_txt");
        c.split = true;
        if (!exists(in)) {
            progress_error("ERROR : locating split PS file (%s) for pre-processing\n", in.c_str());
            set_write_error_indicator();
            return -1;
        }
    }
    progress_info("INFO : Invoking User Supplied Processor with the command : %s %s %s\n", program, in.c_str(),
                  out.c_str());
    os_list_temp(out.c_str());
    char *words[] = {const_cast<char *>(program), const_cast<char *>(in.c_str()), const_cast<char *>(out.c_str()),
                     nullptr};
    int status = run_command_line(words);
    if (status == CHILD_NOT_STARTED && !exists(out)) {
        progress_error("ERROR : User Supplied Processor cannot be invoked - system error\n");
        set_write_error_indicator();
        return -1;
    }
    if (status == 0) {
        progress_info("INFO : User Supplied Processor successfully invoked \n");
    } else {
        progress_error("ERROR : %d in User Supplied Processor for %s solid \n", status, c.kind);
        set_write_error_indicator();
    }
    return status;
}

// Steps 15 to 21: import, finish and list every body. 0, an NX status or -1.
int import_bodies(gco_data *entries, int index, solid_call &c, const std::string &file, int colour, bool colour_known,
                  double density, bool density_known, const std::string &name_base, bool named, tag_t *tag_out)
{
    translator_option_state &o = translator_options;
    c.reached_import = true;
    uf_list_p_t list = nullptr;
    int s = UF_MODL_create_list(&list);
    if (s != 0) {
        progress_error("ERROR : in Creating List of bodies for %s solid for NX\n", c.kind);
        return s;
    }
    int n = 0;
    s = UF_PS_import_data(file.c_str(), &list);
    if (s != 0) {
        progress_error("ERROR : in Importing of %s solid for NX\n", c.kind);
        UF_MODL_delete_list(&list);
        return s;
    }
    s = UF_MODL_ask_list_count(list, &n);
    if (s != 0 || n < 1) {
        progress_error(s != 0 ? "ERROR : in Counting bodies in %s solid for NX\n"
                              : "ERROR : No bodies imported for %s solid for NX\n",
                       c.kind);
        UF_MODL_delete_list(&list);
        return s != 0 ? s : -1;
    }
    bool brep = c.type == BREPSOL;
    int *keep = nullptr;
    if (brep && n > 1 && !o.keep_all_bodies && survey_imported_bodies(n, list, &keep) == 0) {
        for (int i = 0; i < n; i++) {
            tag_t body = NULL_TAG;
            if (keep[i] != 0 || UF_MODL_ask_list_item(list, i, &body) != 0)
                continue;
            if (check_uf_status("UF_OBJ_delete_object", UF_OBJ_delete_object(body)) == 0)
                progress_info("INFO : Deleted (tiny + superfluous) sheet body (tag %u)\n", body);
        }
        std::free(keep);
    }
    bool identities = brep && solid_identities_wanted();
    if (identities) {
        int def = 0, lo = 0, hi = 0;
        get_brep_id_range(entries, index, &lo, &hi);
        if (find_ps_attribute_definition("QXL/HE_ID", &def) == 0 && def != 0) {
            for (int i = 0; i < n; i++) {
                tag_t body = NULL_TAG;
                if (check_uf_status("UF_MODL_ask_list_item", UF_MODL_ask_list_item(list, i, &body)) != 0)
                    continue;
                if (!o.keep_all_bodies && UF_OBJ_ask_status(body) != 3)
                    continue;
                match_body_faces_edges_ug(body, def, index, entries, lo, hi);
                if (o.surf_check)
                    check_brep_ent_range(body, entries, index, hi + 1);
                add_body_system_attrs_ug(body, index, entries, lo, hi);
            }
        }
    }
    std::vector<tag_t> solids;
    progress_info("INFO : The following bodies have been imported to NX:-\n");
    double uf = o.units_factor;
    for (int i = 0; i < n; i++) {
        tag_t body = NULL_TAG;
        if (UF_MODL_ask_list_item(list, i, &body) != 0) {
            progress_error("ERROR : in Printing bodies in %s solid for NX\n", c.kind);
            UF_MODL_delete_list(&list);
            return -1;
        }
        if (UF_OBJ_ask_status(body) != 3)
            continue;
        if (*tag_out == NULL_TAG)
            *tag_out = body;
        if (o.nocheck && o.heal_nx)
            heal_imported_body(body);
        if (colour_known)
            UF_OBJ_set_color(body, colour);
        if (density_known) {
            int units = units_are_inches(uf, 0.001) ? 1 : 3;
            double value = units == 1 ? density : density * 1000;
            int failed = 0;
            uf6548(&body, &value, &units, &failed);
        }
        std::string name = named ? imported_body_name(name_base, i) : std::string();
        if (name.empty() || UF_OBJ_set_name(body, name.c_str()) != 0)
            set_ent_name_ug(body);
        int body_type = 0;
        if (UF_MODL_ask_body_type(body, &body_type) != 0) {
            progress_error("ERROR : in getting body type in %s solid for NX\n", c.kind);
            UF_MODL_delete_list(&list);
            return -1;
        }
        char asked[UF_OBJ_NAME_BUFSIZE] = "";
        int length = 0;
        ask_ug_obj_name(body, asked, &length);
        UF_OBJ_disp_props_t props{};
        UF_OBJ_ask_display_properties(body, &props);
        progress_write_ents("INFO : Body %d : Tag %u : Type %s : Ident %s : Colour %d\n", i + 1, body,
                            body_type == UF_MODL_SOLID_BODY ? "SOLID BODY" : "SHEET BODY", asked, props.color);
        if (o.mprops && body_type == UF_MODL_SOLID_BODY)
            solids.push_back(body);
    }
    if (o.mprops && !solids.empty())
        compare_mass_props_ug(entries, index, (int)solids.size(), solids.data(), nullptr, nullptr);
    if (UF_MODL_delete_list(&list) != 0) {
        progress_error("ERROR : in Deleting body list in %s solid for NX\n", c.kind);
        return -1;
    }
    return 0;
}

}  // namespace

void heal_imported_body(tag_t body)
{
    report_consistency(body, "BEFORE");
    double uf = effective_units_factor(translator_options.units_factor);
    int n = 0;
    UF_BREP_state_t *states = nullptr;
    int s = UF_BREP_heal_body(body, 4, translator_options.heal_nx_tol / uf, &n, &states);
    if (s == 0) {
        progress_debug("INFO : UF_BREP_heal_body returns %d problem states\n", n);
        for (int i = 0; i < n; i++)
            progress_debug("INFO: state %d code %d (%s) is %s", i, states[i].code, heal_text(states[i].code),
                           (states[i].flags & 1) ? "fixed\n" : "NOT fixed\n");
    }
    UF_free(states);
    report_consistency(body, "AFTER");
}

// The body's name: the base, with "#i" after the first, never longer than
// 128 characters (the suffix then overwrites the base's end).
std::string imported_body_name(const std::string &base, int i)
{
    std::string name = base;
    if (i > 0) {
        std::string suffix = "#" + std::to_string(i);
        if (name.size() + suffix.size() > 128)
            name.resize(128 > suffix.size() ? 128 - suffix.size() : 0);
        name += suffix;
    }
    if (name.size() > 128)
        name.resize(128);
    return name;
}

void get_solid_face_colour(gco_data *entries, int index, int32_t *kind_out, int32_t *colour_out)
{
    *kind_out = -1;
    *colour_out = -1;
    const brep *b = static_cast<const brep *>(entries[index].entity);
    if (!b || b->nshells < 1)
        return;
    int32_t reference = -1, kind = -1, value = -1;
    bool any = false;
    int at = 0;
    for (int s = 0; s < b->nshells; s++)
        for (int f = 0; f < b->nfaces[s]; f++, at++) {
            int32_t c = -1, k = -1;
            if (get_colour_attribute(entries, b->faceid[at], &k, &c) != 0)
                return;  // a face without a colour: no common colour
            if (c < 0)
                continue;
            if (reference < 0)
                reference = c;
            else if (c != reference)
                return;
            kind = k;
            value = c;
            any = true;
        }
    if (!any)
        return;
    *kind_out = kind;
    *colour_out = value;
}

int find_ps_attribute_definition(const char *name, int *def_out)
{
    int length = (int)std::strlen(name), def = 0, ifail = 0;
    ENDFNM(&length, name, &def, &ifail);
    if (ifail == 0 && def != 0) {
        progress_info("NOTE. '%s' attributes are preserved\n", name);
        *def_out = def;
        return 0;
    }
    if (ifail != 0)
        progress_error("Error %d attempting to get '%s' attribute type tag\n", ifail, name);
    progress_warning("Warning - '%s' attributes have NOT been preserved\n", name);
    return -1;
}

void plan_solid_batch(gco_data *entries, int num_ents, const std::vector<int> &solids)
{
    end_solid_batch();
    // Without the converter's lines the solids cannot be told apart.
    const char *named = std::getenv("QXC_PROG_FILE");
    if (solids.size() < 2 || (named && std::strcmp(named, "/dev/null") == 0))
        return;
    batch.entries = entries;
    batch.num_ents = num_ents;
    batch.planned = solids;
    std::sort(batch.planned.begin(), batch.planned.end());
    batch.planned.erase(std::unique(batch.planned.begin(), batch.planned.end()), batch.planned.end());
    batch.taken.assign(batch.planned.size(), 0);
    batch.left = batch.planned.size();
}

bool solid_batch_waiting(void)
{
    return !batch.planned.empty() && batch.state == BATCH_PLANNED;
}

void end_solid_batch(void)
{
    if (batch.planned.empty()) {
        batch = solid_batch();
        return;
    }
    set_progress_stop_report(nullptr);
    if (!batch.tail_copied) {
        solid_converter_summary none;
        copy_converter_lines(batch.lines, batch.tail, batch.lines.size(), false, &none, false);
    }
    if (!batch.stem.empty()) {
        const bool keep_ps = std::getenv("QXC_NO_DEL_PS_FILES") != nullptr;
        const bool keep_gco = keep_ps || batch.keep_gco || std::getenv("QXC_RETAIN_GCO") != nullptr;
        if (!keep_gco)
            remove_listed(batch.gco);
        else
            os_unlist_temp(batch.gco.c_str());
        // The files of solids whose turn never came, and any of the run's.
        for (size_t k = 0; k < batch.planned.size(); k++) {
            std::string stem = batch_solid_stem(batch.planned[k]);
            if (!batch.taken[k] && !keep_ps) {
                remove_listed(stem + ".xmt_txt");
                remove_listed(split_name(stem, 1, ".xmt_txt"));
                remove_listed(split_name(stem, 2, ".xmt_txt"));
            } else if (!batch.taken[k]) {
                os_unlist_temp((stem + ".xmt_txt").c_str());
            }
        }
        if (!keep_ps) {
            remove_listed(batch.stem + ".xmt_txt");
            remove_listed(split_name(batch.stem, 1, ".xmt_txt"));
            remove_listed(split_name(batch.stem, 2, ".xmt_txt"));
        } else {
            os_unlist_temp((batch.stem + ".xmt_txt").c_str());
        }
        forget_stem(batch.stem);
        drop_converter_progress(batch.progress);
    }
    batch = solid_batch();
}

void remove_solid_converter_files(void)
{
    end_solid_batch();
    remove_shared_solid_files();
}

void remove_shared_solid_files(void)
{
    bool keep_ps = std::getenv("QXC_NO_DEL_PS_FILES") != nullptr;
    bool keep_gco = keep_ps || std::getenv("QXC_RETAIN_GCO") != nullptr;
    if (!files.shared_stem.empty()) {
        if (!keep_gco)
            remove_listed(files.shared_stem + ".gco");
        if (!keep_ps) {
            remove_listed(files.shared_stem + ".xmt_txt");
            remove_listed(split_name(files.shared_stem, 1, ".xmt_txt"));
            remove_listed(split_name(files.shared_stem, 2, ".xmt_txt"));
        }
        forget_stem(files.shared_stem);
    }
    files = converter_files();
}

namespace {

// Steps 3 to 11 for a solid of the batch: the run is started by the first
// of them to come; each takes its own lines and summary from it and the
// name of its own transmit file. 0 or -1 as convert_alone. A B-rep solid
// has its node in the solid summary and its summary read, as alone; a
// facetted, primitive or CSG solid has its lines copied as they stand.
int convert_in_batch(gco_data *entries, int index, long at, solid_call &c)
{
    const bool brep = c.type == BREPSOL;
    bsolid_summary_node *node = brep ? append_bsolid_summary(entries[index].he_id, index) : nullptr;
    if (batch.state == BATCH_PLANNED)
        run_batch(entries, index);
    batch.taken[(size_t)at] = 1;
    batch.left--;
    c.stem = batch_solid_stem(index);
    c.in_batch = true;
    auto fail = [&](bool files) {
        if (files)
            clean_up(c, -1);
        else
            set_write_error_indicator();
        if (batch.left == 0)
            end_solid_batch();
        return -1;
    };
    switch (batch.state) {
    case BATCH_NOT_FILED:
        if (brep)
            progress_error("ERROR : in filing of brep solid for NX in GCO format\n");
        else
            progress_error("ERROR : in filing of %s solid for UG in GCO format\n", c.kind);
        return fail(false);
    case BATCH_NO_PROGRAM:
        // The first solid's run said where it looked; each solid says so.
        if (index != batch.first)
            converter_program();
        return fail(true);
    case BATCH_NOT_STARTED:
        progress_error("ERROR : GCO->PS converter cannot be invoked - system error\n");
        progress_error("ERROR : This is usually caused by lack of processes ");
        progress_error("ERROR : - try closing some processes and resubmit job.\n");
        return fail(true);
    default:
        break;
    }
    auto found = batch.sections.find(index);
    const solid_section *sec = found != batch.sections.end() ? &found->second : nullptr;
    if (!sec || !sec->finished) {
        solid_converter_summary partial;
        if (sec)
            copy_converter_lines(batch.lines, sec->begin, sec->end, false, &partial, false);
        if (batch.stopped) {
            // A converter that hung or died costs the solids it had not
            // finished, each by name.
            progress_error("ERROR : Solid %d (%s %d) was not converted: the GCO->PS converter ended before it\n", index,
                           source_id_label, entries[index].he_id);
            return fail(true);
        }
        if (batch.code > 0)
            report_solid_converter_exit_code(batch.code);
        if (brep) {
            progress_warning("WARNING : Solid Summary not obtained from SOLIDCONV conversion\n");
            progress_warning("WARNING : No of BSolids = %d No of successes = %d No failed %d \n", -1, -1, -1);
            if (std::getenv("DEBUG_FIX_SOLID"))
                batch.keep_gco = true;
        }
        return fail(true);
    }
    int code = sec->code;
    if (code > 0) {
        set_write_error_indicator();
        report_solid_converter_exit_code(code);
    }
    solid_converter_summary sum;
    copy_converter_lines(batch.lines, sec->begin, sec->end, brep, &sum, false);
    // Copied once, as the solid's turn comes: no later solid reads them.
    for (size_t i = sec->begin; i < sec->end && i < batch.lines.size(); i++)
        std::string().swap(batch.lines[i]);
    bool created = code == 0 || code == 1 || sum.file_created;
    if (brep && !(sum.solids == 1 && sum.successes + sum.failures == 1)) {
        progress_warning("WARNING : Solid Summary not obtained from SOLIDCONV conversion\n");
        progress_warning("WARNING : No of BSolids = %d No of successes = %d No failed %d \n", sum.solids, sum.successes,
                         sum.failures);
        if (std::getenv("DEBUG_FIX_SOLID"))
            batch.keep_gco = true;
    }
    if (node) {
        node->ok_faces = sum.ok_faces;
        node->failed_faces = sum.failed_faces;
        if (sum.failures == 0 && created)
            node->success = 1;
    }
    if (!created)
        return fail(true);
    return 0;
}

// Steps 3 to 11 for a solid converted alone: its file, its converter run,
// its lines and the decision. 0 when its transmit file is there to import;
// -1 after the failure's messages and clean-up.
int convert_alone(gco_data *entries, int num_ents, int index, solid_call &c)
{
    const bool brep = c.type == BREPSOL;
    // 3. The B-rep's own copy, and its node in the summary.
    gco_block copy;
    bsolid_summary_node *node = nullptr;
    if (brep) {
        init_gco_block(&copy, -1);
        if (copy_brep_block(entries, index, &copy) != 0) {
            progress_error("ERROR : in copying of brep solid for UG\n");
            free_gco_block(&copy);
            return -1;
        }
        node = append_bsolid_summary(entries[index].he_id, index);
    }

    // 4, 5. The stem and the GCO file. The shared file of kinds 28-30 is
    // written again when the store changed since it was written.
    bool shared_fresh =
        !brep && !files.shared_stem.empty() && files.shared_entries == entries && files.shared_num_ents == num_ents;
    if (shared_fresh) {
        c.stem = files.shared_stem;
    } else {
        if (!brep && !files.shared_stem.empty())
            remove_shared_solid_files();
        c.stem = make_stem();
    }
    if (c.stem.empty()) {
        progress_error("ERROR : in filing of %s solid for NX in GCO format\n", c.kind);
        set_write_error_indicator();
        if (brep)
            free_gco_block(&copy);
        return -1;
    }
    std::string gco = c.stem + ".gco";
    files.gco_name = gco;
    if (brep) {
        os_list_temp(gco.c_str());
        int filed = put_gco_temp_file(gco.c_str(), GCO_DUMP_BINARY, copy.gco_data, copy.num_ents);
        if (free_gco_block(&copy) != 0)
            progress_error("ERROR : in freeing brep solid block for NX \n");
        if (filed != 0) {
            remove_listed(gco);
            forget_stem(c.stem);
            progress_error_ret("ERROR : in filing of brep solid for NX in GCO format\n");
            set_write_error_indicator();
            return -1;
        }
    } else if (!shared_fresh) {
        os_list_temp(gco.c_str());
        files.shared_stem = c.stem;
        files.shared_entries = entries;
        files.shared_num_ents = num_ents;
        if (put_gco_temp_file(gco.c_str(), GCO_DUMP_BINARY, entries, num_ents) != 0) {
            progress_error("ERROR : in filing of %s solid for UG in GCO format\n", c.kind);
            set_write_error_indicator();
            remove_shared_solid_files();
            return -1;
        }
    }

    // 6 to 9. The converter, its schema, its progress file, its words.
    std::string program = converter_program();
    if (program.empty()) {
        clean_up(c, -1);
        return -1;
    }
    check_schema_directory();
    files.ps_name = c.stem;
    std::string progress = converter_progress_file();
    if (progress != "/dev/null")
        os_list_temp(progress.c_str());
    std::vector<std::string> words = {program, gco, c.stem, "progress_file", progress};
    add_option_words(words, c.type, index);
    std::vector<char *> argv = announce_converter_words(words);
    os_list_temp((c.stem + ".xmt_txt").c_str());

    // 10. Running, for a time that grows with the dump's size.
    child_run run;
    double limit = converter_time_limit(gco);
    int code = run_command_line_limited(argv.data(), limit, &run);
    // The wait gives an exit byte as a signed value: 255 arrives as -1.
    if (code < 0)
        code &= 0xFF;
    if (run.timed_out) {
        progress_error(
            "ERROR : GCO->PS converter did not end within %.0f seconds and was stopped "
            "(converter_time sets the limit)\n",
            limit);
        set_write_error_indicator();
        clean_up(c, -1);
        return -1;
    }
    if (run.signalled) {
        progress_error("ERROR : GCO->PS converter was ended by signal %d\n", code - 128);
        set_write_error_indicator();
        clean_up(c, -1);
        return -1;
    }
    if (code == CHILD_NOT_STARTED && !exists(c.stem + ".xmt_txt")) {
        progress_error("ERROR : GCO->PS converter cannot be invoked - system error\n");
        progress_error("ERROR : This is usually caused by lack of processes ");
        progress_error("ERROR : - try closing some processes and resubmit job.\n");
        clean_up(c, -1);
        return -1;
    }
    if (code > 0) {
        set_write_error_indicator();
        report_solid_converter_exit_code(code);
    }

    // 11. The converter's progress file, and the decision.
    solid_converter_summary sum;
    if (copy_converter_progress(progress.c_str(), brep, &sum) != 0) {
        progress_error("ERROR : opening GCO->PS progress file for %s solid \n", c.kind);
        set_write_error_indicator();
    }
    drop_converter_progress(progress);
    stop_when_converter_has_no_kernel(code);
    bool created = code == 0 || code == 1 || sum.file_created;
    if (brep) {
        if (!(sum.solids == 1 && sum.successes + sum.failures == 1)) {
            progress_warning("WARNING : Solid Summary not obtained from SOLIDCONV conversion\n");
            progress_warning("WARNING : No of BSolids = %d No of successes = %d No failed %d \n", sum.solids,
                             sum.successes, sum.failures);
            if (std::getenv("DEBUG_FIX_SOLID"))
                c.keep_gco = true;
        }
        if (node) {
            node->ok_faces = sum.ok_faces;
            node->failed_faces = sum.failed_faces;
            if (sum.failures == 0 && created)
                node->success = 1;
        }
    }
    if (!created) {
        clean_up(c, -1);
        return -1;
    }
    return 0;
}

}  // namespace

int wr_solid_ug(gco_data *entries, int num_ents, int index, tag_t *tag_out)
{
    translator_option_state &o = translator_options;
    *tag_out = NULL_TAG;
    if (o.dev_debug)
        progress_info("DEBG : Begin wr_solid_ug\n");
    auto finish = [&](int result) {
        if (o.dev_debug)
            progress_info("DEBG : End wr_solid_ug [%d]\n", result);
        return result;
    };
    solid_call c;
    c.type = entries[index].header ? entries[index].header->entity_type : 0;
    c.kind = kind_word(c.type);
    if (!c.kind) {
        progress_error("ERROR : Invalid Solid type found -- %d\n", c.type);
        set_write_error_indicator();
        return finish(-1);
    }
    const bool brep = c.type == BREPSOL;

    // 1. Colour, density and name base.
    int colour = 0;
    bool colour_known = false, density_known = false;
    double density = 0;
    if (brep) {
        int32_t kind = -1, value = -1;
        get_solid_face_colour(entries, index, &kind, &value);
        if (value >= 0) {
            map_gco_colour_ug(kind, value, &colour);
            colour_known = true;
        }
        int row = 0, n = 1;
        double d = 0;
        if (get_attribute_index(entries, index, ATTR_DENSITY, &row) == 0 &&
            get_attribute_double_values(entries, index, row, &n, &d) == 0 && n >= 1) {
            density = d;
            density_known = true;
        }
    } else {
        // The COLOUR attribute holds the colour kind, then its value.
        int32_t kind = -1, value = -1;
        if (get_colour_attribute(entries, index, &kind, &value) == 0) {
            colour = value;
            colour_known = true;
        }
    }
    std::string name_base;
    bool named = false;
    if (char *tag = get_tag_attribute(entries, index)) {
        clean_ug_obj_name(tag);
        name_base = tag;
        named = true;
        std::free(tag);
    }

    // 2. Identity range, for the diagnostics.
    if (brep && solid_identities_wanted() && nx_writer.debug) {
        int lo = 0, hi = 0;
        get_brep_id_range(entries, index, &lo, &hi);
        progress_debug("<SURF_CHCK> - gco solid %d ranges (%d - %d)\n", index, lo, hi);
    }

    // 3 to 11. The solid's converter run: its own, or the batch's.
    const long planned_at = batch_position(entries, num_ents, index);
    if ((planned_at >= 0 ? convert_in_batch(entries, index, planned_at, c)
                         : convert_alone(entries, num_ents, index, c)) != 0)
        return finish(-1);

    // 12. The user's processor.
    int ge_status = -1;
    const char *ge = std::getenv("QXC_GE_PROC");
    if (ge && *ge) {
        c.ge_proc = true;
        ge_status = run_user_processor(c, ge);
    }

    // 13. Extra save.
    if (o.nx_extra_save) {
        progress_debug("INFO : PS file created - saving...\n");
        int s = UF_PART_save();
        if (check_uf_status("UF_PART_save", s) != 0)
            progress_debug("Error in UF_PART_save - %d\n", s);
    }

    // 14. The file to import.
    std::string file = c.stem + (ge_status == 0 ? "_ge.xmt_txt" : ".xmt_txt");
    if (!exists(file)) {
        file = split_name(c.stem, 1, ge_status == 0 ? "_ge.xmt_txt" : ".xmt_txt");
        c.split = true;
        if (!exists(file)) {
            progress_error("ERROR : locating split PS file (%s) to import into NX\n", file.c_str());
            clean_up(c, -1);
            return finish(-1);
        }
        progress_info("INFO : ParaSolid split file (%s) will be imported to NX\n", file.c_str());
    } else if (ge_status == 0) {
        progress_info("INFO : User processed ParaSolid file will be imported to NX\n");
    }
    files.ps_name = file;

    // 15 to 21.
    int status =
        import_bodies(entries, index, c, file, colour, colour_known, density, density_known, name_base, named, tag_out);
    clean_up(c, status);
    if (planned_at >= 0 && batch.left == 0)
        end_solid_batch();
    if (status != 0)
        return finish(-1);
    if (o.nx_extra_save) {
        progress_debug("INFO : Solid created - Saving...\n");
        check_uf_status("UF_PART_save", UF_PART_save());
    }
    return finish(0);
}

// The dispatch's stubs: the entity's layer becomes the work layer first.
namespace {
int put_solid(gco_data *entries, int num_ents, int index, tag_t *tag)
{
    set_work_layer_ug(entries[index].header->layer_number);
    return wr_solid_ug(entries, num_ents, index, tag);
}
}  // namespace

int put_brep_solid_ug(gco_data *entries, int num_ents, int index, tag_t *tag)
{
    return put_solid(entries, num_ents, index, tag);
}
int put_facetted_solid_ug(gco_data *entries, int num_ents, int index, tag_t *tag)
{
    return put_solid(entries, num_ents, index, tag);
}
int put_primitive_solid_ug(gco_data *entries, int num_ents, int index, tag_t *tag)
{
    return put_solid(entries, num_ents, index, tag);
}
