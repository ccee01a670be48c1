// NX session start and the output part. The part is built under a
// temporary name beside the one asked for and moved onto it only after a
// successful save, so a failed run never destroys the user's previous part.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <filesystem>
#include <unistd.h>

#include "frame/run_log.h"
#include "frame/translator_options.h"
#include "frame/uf_check.h"
#include "nx_write/nx_writer.h"
#include "platform/nx/uf.h"
#include "platform/nx/uf_modl.h"
#include "platform/nx/uf_part.h"

namespace fs = std::filesystem;

namespace {
// Starts the NX session and takes the output part through its life on disk: opened under a
// temporary name, then either committed or discarded. The two file names below are the state
// shared by these calls. open_ug_output_part sets both, and a successful commit or a discard
// clears the temporary one, which is how the later call knows that nothing is left to do. The part
// must be saved before it is committed, since the commit only renames the file.
std::string final_part_file;  // the name the user asked for, with ".prt"
std::string temp_part_file;   // where the part lives until it is committed

void print_fail_message(int status)
{
    char message[UF_UI_MAX_STRING_BUFSIZE] = "";
    if (UF_get_fail_message(status, message) == 0)
        progress_error("ERROR : %s\n", message);
}

bool ends_with_prt(const std::string &s)
{
    // The comparison is case-sensitive, so "gear.PRT" becomes "gear.PRT.prt".
    return s.size() >= 4 && s.compare(s.size() - 4, 4, ".prt") == 0;
}
}  // namespace

int init_ug_session(int *out)
{
    // A session that is already running is used as it is. The second query below, not the status
    // of UF_initialize, decides whether the start succeeded.
    if (UF_is_initialized() != 1) {
        int status = UF_initialize();
        if (status != 0) {
            char message[UF_UI_MAX_STRING_BUFSIZE] = "";
            if (UF_get_fail_message(status, message) == 0)
                progress_error("Initialization failed because %s\n", message);
            else
                progress_error("Initialization failed for unknown reason %d\n", status);
        }
    }
    if (UF_is_initialized() != 1) {
        progress_error("Error initialising the UG system\n");
        return -1;
    }
    char *release = nullptr;
    // The release is only logged; failing to get it does not fail the start. UF allocates the
    // string, so UF_free releases it.
    if (UF_get_release(&release) == 0) {
        progress_info("Unigraphics release %s\n", release ? release : "");
        UF_free(release);
    }
    if (out)
        *out = 0;
    return 0;
}

int open_ug_output_part(const char *name, int, int units, int, tag_t *part_out)
{
    std::string file = name ? name : "";
    if (!ends_with_prt(file))
        file += ".prt";

    double uf = translator_options.units_factor;
    int nx_units;
    double limit;
    // English is tested first, so a units factor of 25.4 gives an inch part even when units is 1.
    // The two limits are nearly the same length: 3.94e-7 inch times 25.4 is about 1.0e-5 mm.
    if (units == 2 || std::fabs(uf - 25.4) < 0.01) {
        nx_units = UF_PART_ENGLISH;
        limit = 3.94e-7;
    } else if (units == 1 || std::fabs(uf - 1.0) < 0.01) {
        nx_units = UF_PART_METRIC;
        limit = 1.001e-5;
    } else {
        screen_print("Error in part units - only Metric or English supported by NX\n");
        progress_error("ERROR : Error in part units - only Metric or English supported by NX\n");
        return -1;
    }

    // The existing part stays until the new one is saved; it is replaced
    // by commit_ug_output_part.
    std::error_code ec;
    if (fs::exists(file, ec))
        progress_warning("WARNING : Existing NX part file %s will be replaced\n", file.c_str());

    fs::path target(file);
    // For "out/gear.prt" and process 123 this is "out/.qx123_gear.prt". Staying in the target's
    // directory keeps the later rename within one file system, and the process id keeps parallel
    // runs apart.
    std::string temp = (target.parent_path() /
                        (".qx" + std::to_string(getpid()) + "_" + target.filename().string()))
                           .string();
    fs::remove(temp, ec);
    // Recorded before NX creates anything, so that discard_ug_output_part can remove whatever a
    // failure further down leaves behind.
    final_part_file = file;
    temp_part_file = temp;

    int status = UF_PART_new(temp.c_str(), nx_units, part_out);
    if (status != 0) {
        screen_print("Error in creation of new part (%s) for NX - return code %d\n", file.c_str(),
                     status);
        print_fail_message(status);
        return -1;
    }
    status = UF_PART_save();
    if (status != 0) {
        screen_print("Error in save of new part for NX - return code %d\n", status);
        print_fail_message(status);
        return -1;
    }
    // Closing ends the tag that UF_PART_new gave; the reopening below stores the one the caller
    // must use.
    status = UF_PART_close(*part_out, 1, 1);
    if (status != 0) {
        progress_error("ERROR : Error %d in closing a new part in Unigraphics system\n", status);
        print_fail_message(status);
        return -1;
    }
    UF_PART_load_status_t load = {};
    status = UF_PART_open(temp.c_str(), part_out, &load);
    // Freed before the status is tested, so that the failure path does not leak it.
    UF_PART_free_load_status(&load);
    if (status != 0) {
        progress_error("ERROR : Error %d in re-opening a new part in Unigraphics system\n", status);
        print_fail_message(status);
        return -1;
    }
    progress_write_ents("INFO : Part %s successfully opened - Part tag %d \n", file.c_str(),
                        (int)*part_out);

    double tolerance = 0.0;
    status = UF_MODL_ask_distance_tolerance(&tolerance);
    if (status == 0) {
        // Keeps the tolerance as found in the part, before it is tightened below. If the query
        // fails, the old value stays and the opening still succeeds.
        nx_writer.dist_tolerance = tolerance;
        // The tolerance is only ever tightened: in a metric part 0.01 is lowered to 1.001e-5,
        // while 1e-6 stays.
        if (tolerance > limit) {
            status = UF_MODL_set_distance_tolerance(limit);
            if (status != 0) {
                progress_error(
                    "ERROR : Error %d in setting distance tolerance in Unigraphics system\n",
                    status);
                print_fail_message(status);
                return -1;
            }
        }
    }
    return 0;
}

int commit_ug_output_part(void)
{
    if (temp_part_file.empty())
        return -1;
    std::error_code ec;
    // The rename replaces an existing file of that name. With the error code passed, a failure is
    // reported through ec instead of thrown.
    fs::rename(temp_part_file, final_part_file, ec);
    if (ec) {
        progress_error("ERROR : Error in replacing NX part file %s \n", final_part_file.c_str());
        // The temporary name is kept here, so a discard after a failed commit still removes the
        // file.
        return -1;
    }
    temp_part_file.clear();
    return 0;
}

// Does nothing after a successful commit or before any opening, so it can be called on every way
// out. A failed removal is ignored and the name is forgotten all the same.
void discard_ug_output_part(void)
{
    if (temp_part_file.empty())
        return;
    std::error_code ec;
    fs::remove(temp_part_file, ec);
    temp_part_file.clear();
}
