// NX session start and the output part. The part is built under a
// temporary name beside the one asked for and moved onto it only after a
// successful save, so a failed run never destroys the user's previous part.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>
#include <unistd.h>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_disp.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/os/os_files.h"
#include "platform/os/os_temp_files.h"

namespace fs = std::filesystem;

namespace {
std::string final_part_file;  // the name the user asked for, with ".prt"
std::string temp_part_file;   // where the part lives until it is committed

void print_fail_message(int status)
{
    char message[UF_UI_MAX_STRING_BUFSIZE] = "";
    if (UF_get_fail_message(status, message) == 0)
        progress_error("ERROR : %s\n", message);
}

// NX's text of a status, or an empty text.
std::string fail_text(int status)
{
    char message[UF_UI_MAX_STRING_BUFSIZE] = "";
    if (UF_get_fail_message(status, message) != 0)
        message[0] = '\0';
    return message;
}

bool ends_with_prt(const std::string &s)
{
    return s.size() >= 4 && s.compare(s.size() - 4, 4, ".prt") == 0;
}

bool accessible(const std::string &file)
{
    return !file.empty() && access(file.c_str(), R_OK) == 0;
}

// Claims the temporary name: created exclusively, never through a link,
// so that it cannot clobber another process's file. The claim is given
// back at once (NX creates the part itself, refusing an existing name),
// and the part file is later written by rename, which never follows links
// either. 0, or -1 when the name is taken.
int claim_temporary_name(const std::string &temp)
{
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (fd < 0) {
        progress_error("ERROR : Cannot create the temporary NX part file %s - %s\n", temp.c_str(), strerror(errno));
        return -1;
    }
    close(fd);
    unlink(temp.c_str());
    return 0;
}

// Opens the seed part and saves it under the output's temporary name with
// every component removed. 0 when the seed became the output part, 1 when
// it was ignored, -1 when the output part cannot be made.
int open_from_seed(const std::string &seed, int nx_units, int kind, tag_t *part_out)
{
    UF_PART_load_status_t load = {};
    int status = UF_PART_open(seed.c_str(), part_out, &load);
    UF_PART_free_load_status(&load);
    if (status != 0) {
        progress_error("Error - can't open seed part '%s'\n", seed.c_str());
        print_fail_message(status);
        progress_error("ERROR : Seed part ignored\n");
        return 1;
    }
    int num = 0;
    UF_ATTR_part_attr_t *attrs = nullptr;
    if (check_uf_status("UF_ATTR_ask_part_attrs", UF_ATTR_ask_part_attrs(*part_out, &num, &attrs)) == 0) {
        const char *which = kind == 1 ? "master_part_attr" : "drawing_part_attr";
        if (nx_writer.debug) {
            progress_debug(kind == 1 ? "Num master part attrs = %d\n" : "Num drawing part attrs = %d\n", num);
            for (int i = 0; i < num; i++) {
                progress_debug("<INFO> - %s[%d].title = '%s'\n", which, i, attrs[i].title);
                progress_debug("<INFO> - %s[%d].value.type = '%d'\n", which, i, attrs[i].value.type);
                if (attrs[i].value.type == UF_ATTR_string && attrs[i].value.value.string)
                    progress_debug("<INFO> - %s[%d].value.value.string = '%s'\n", which, i,
                                   attrs[i].value.value.string);
            }
        }
        UF_free(attrs);
    }
    int seed_units = 0;
    UF_PART_ask_units(*part_out, &seed_units);
    if (nx_writer.debug)
        progress_debug("<INFO> - Seed part units = %d, units = %d\n", seed_units, nx_units);
    if (seed_units != nx_units) {
        progress_error("ERROR : Units mis-match between seed part '%s' and expected\n", seed.c_str());
        progress_error("ERROR : Seed part ignored\n");
        status = UF_PART_close(*part_out, 1, 1);
        if (status != 0) {
            progress_error("ERROR : Error %d in closing seed part '%s' \n", status, seed.c_str());
            print_fail_message(status);
        }
        *part_out = NULL_TAG;
        return 1;
    }
    // The output part holds the seed's settings, not its components.
    std::vector<tag_t> instances;
    for (tag_t inst = UF_ASSEM_cycle_inst_of_part(*part_out, NULL_TAG); inst != NULL_TAG;
         inst = UF_ASSEM_cycle_inst_of_part(*part_out, inst))
        instances.push_back(inst);
    for (tag_t inst : instances)
        UF_ASSEM_remove_instance(inst);
    status = UF_PART_save_as(temp_part_file.c_str());
    if (status != 0) {
        std::string text = fail_text(status);
        screen_print("Error in saving seed part '%s' as '%s' - return code %d\n", seed.c_str(), final_part_file.c_str(),
                     status);
        screen_print("%s\n", text.c_str());
        progress_error("%s\n", text.c_str());
        return -1;
    }
    progress_write_ents("<INFO> - seed part '%s' successfully saved as '%s'\n", seed.c_str(), final_part_file.c_str());
    UF_OBJ_cre_settings_t settings = {};
    if (check_uf_status("UF_OBJ_ask_def_cre_settings", UF_OBJ_ask_def_cre_settings(&settings)) == 0 &&
        nx_writer.debug) {
        progress_debug("<INFO> - Seed part default obj create settings :\n");
        progress_debug("<INFO> -      Colour = %d\n", settings.color);
        progress_debug("<INFO> -   Line Font = %d\n", settings.font);
        progress_debug("<INFO> -      Width  = %d\n", settings.width);
    }
    if (getenv("QX_DEL_SEED_DWGS") && translator_options.krw_option) {
        int count = 0;
        tag_t *drawings = nullptr;
        if (check_uf_status("UF_DRAW_ask_drawings", UF_DRAW_ask_drawings(&count, &drawings)) == 0) {
            if (count > 0 && nx_writer.debug) {
                progress_debug("<INFO> - Seed part has %d drawings\n", count);
                for (int i = 0; i < count; i++)
                    progress_debug("<INFO> - Dwg %d Tag '%d'\n", i, (int)drawings[i]);
            }
            if (count > 0) {
                UF_DRAW_info_t info = {};
                if (check_uf_status("UF_DRAW_ask_drawing_info", UF_DRAW_ask_drawing_info(drawings[0], &info)) == 0)
                    nx_writer.proj_angle_second = info.projection_angle == 1 ? 1 : 2;
            }
            for (int i = 0; i < count; i++)
                if (check_uf_status("UF_OBJ_delete_object", UF_OBJ_delete_object(drawings[i])) == 0 && nx_writer.debug)
                    progress_debug("<INFO> - Seed part drawing '%d' deleted\n", (int)drawings[i]);
            UF_free(drawings);
        }
    }
    status = UF_PART_save();
    if (status != 0) {
        screen_print("Error in save of part for NX - return code %d\n", status);
        screen_print("%s\n", fail_text(status).c_str());
        return -1;
    }
    return 0;
}
}  // namespace

int init_ug_session(int *out)
{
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
    if (UF_get_release(&release) == 0) {
        progress_info("Unigraphics release %s\n", release ? release : "");
        UF_free(release);
    }
    if (g_run_log.progress_debug_enabled) {
        char *syslog = nullptr;
        if (check_uf_status("UF_ask_syslog_filename", UF_ask_syslog_filename(&syslog)) == 0) {
            progress_debug("INFO : NX syslog '%s'\n", syslog ? syslog : "");
            UF_free(syslog);
        }
    }
    if (out)
        *out = 0;
    return 0;
}

int restore_load_options_ug(void)
{
    std::string file;
    const char *v = getenv("UGII_LOAD_OPTIONS");
    if (v)
        file = v;
    else if (accessible("load_options.def"))
        file = "load_options.def";
    if (!file.empty()) {
        progress_info("INFO: Reading load options file '%s'\n", file.c_str());
        int s = UF_ASSEM_restore_load_options(file.c_str());
        if (s == 1)
            progress_error("Warning - The LOAD OPTIONS file %s does not exist\n", file.c_str());
        else if (s == 2)
            progress_error("Error - The LOAD OPTIONS file %s is invalid\n", file.c_str());
        else if (s != 0)
            progress_error("Error %d restoring load options - %s\n", s, fail_text(s).c_str());
    }
    UF_ASSEM_options_t options = {};
    int s = check_uf_status("UF_ASSEM_ask_assem_options", UF_ASSEM_ask_assem_options(&options));
    if (s != 0)
        return s;
    if (nx_writer.debug) {
        progress_debug("<ASSY_OPT> - assem_options.load_components = %d\n", options.load_components);
        progress_debug("<ASSY_OPT> - assem_options.load_fully = %d\n", options.load_fully);
        progress_debug("<ASSY_OPT> - assem_options.load_wave_data = %d\n", options.load_wave_data);
    }
    bool changed = options.load_components || options.load_fully || options.load_wave_data;
    options.load_components = options.load_fully = options.load_wave_data = 0;
    if (changed) {
        s = check_uf_status("UF_ASSEM_set_assem_options", UF_ASSEM_set_assem_options(&options));
        if (s == 0)
            progress_info("INFO: UG load options have been changed to support 'assy_close' option\n");
    }
    return s;
}

std::string seed_part_name(int kind, int has_dittos)
{
    const translator_option_state &o = translator_options;
    if (!has_dittos && o.seed_part[0])
        return o.seed_part;
    if (has_dittos && o.seed_assembly[0])
        return o.seed_assembly;
    const char *v = nullptr;
    if (kind == 1)
        v = getenv("QX_MASTER_SEED_PART");
    else if (kind == 2)
        v = getenv("QX_DRAWING_SEED_PART");
    return v ? v : "";
}

std::string find_seed_part(const std::string &name)
{
    if (name.empty())
        return "";
    std::string file = ends_with_prt(name) ? name : name + ".prt";
    if (accessible(file))
        return file;
    const char *dir = getenv("KRW_UGII_SEED_PART");
    if (!dir)
        dir = getenv("QXL_UGII_SEED_DIR");
    if (!dir)
        return "";
    char joined[4096];
    join_path_ug(dir, file.c_str(), joined, sizeof joined);
    return accessible(joined) ? joined : "";
}

namespace {

int open_output_part_file(const char *name, int kind, int units, int has_dittos, tag_t *part_out)
{
    std::string file = name ? name : "";
    if (!ends_with_prt(file)) {
        file += ".prt";
        if (nx_writer.debug)
            progress_debug("INFO : File name '%s'\n", file.c_str());
        // The user named another file: say which one is written.
        progress_info("INFO : NX part file %s\n", file.c_str());
    }

    double uf = translator_options.units_factor;
    int nx_units;
    double limit;
    if (units == 2 || units_are_inches(uf, 0.01)) {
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

    // The part is renamed onto its name at the end: never onto a device,
    // a FIFO or a folder.
    if (!os_is_replaceable_output(file.c_str())) {
        screen_print("Error - the NX part file %s exists and is not a regular file\n", file.c_str());
        progress_error("ERROR : the NX part file %s exists and is not a regular file - not written\n", file.c_str());
        return -1;
    }
    // The existing part stays until the new one is saved; it is replaced
    // by commit_ug_output_part.
    std::error_code ec;
    if (fs::exists(fs::symlink_status(file, ec)))
        progress_warning("WARNING : Existing NX part file %s will be replaced\n", file.c_str());

    fs::path target(file);
    std::string temp = (target.parent_path() / ("." + os_temp_stem() + target.filename().string())).string();
    final_part_file = file;
    temp_part_file.clear();
    // Parts that killed runs left half-written go first; this run's own
    // is listed, so that a signal that ends the run removes it.
    os_remove_stale_temps(target.parent_path().empty() ? "." : target.parent_path().c_str());
    if (os_list_temp(temp.c_str()) != 0 || claim_temporary_name(temp) != 0) {
        os_unlist_temp(temp.c_str());
        return -1;
    }
    temp_part_file = temp;

    std::string seed_name = seed_part_name(kind, has_dittos);
    std::string seed;
    if (!seed_name.empty()) {
        if (nx_writer.debug)
            progress_debug("<INFO> - Seed part '%s' specified\n", seed_name.c_str());
        seed = find_seed_part(seed_name);
        if (nx_writer.debug)
            progress_debug("<INFO> - Seed part '%s', access = %d\n", (seed.empty() ? seed_name : seed).c_str(),
                           seed.empty() ? 0 : 1);
    }
    int from_seed = 1;
    if (!seed.empty()) {
        from_seed = open_from_seed(seed, nx_units, kind, part_out);
        if (from_seed < 0)
            return -1;
    }
    int status;
    if (from_seed != 0) {
        status = UF_PART_new(temp.c_str(), nx_units, part_out);
        if (status != 0) {
            screen_print("Error in creation of new part (%s) for NX - return code %d\n", file.c_str(), status);
            screen_print("%s\n", fail_text(status).c_str());
            return -1;
        }
        status = UF_PART_save();
        if (status != 0) {
            screen_print("Error in save of new part for NX - return code %d\n", status);
            screen_print("%s\n", fail_text(status).c_str());
            return -1;
        }
    }
    status = UF_PART_close(*part_out, 1, 1);
    if (status != 0) {
        progress_error("ERROR : Error %d in closing a new part in Unigraphics system\n", status);
        print_fail_message(status);
        return -1;
    }
    UF_PART_load_status_t load = {};
    status = UF_PART_open(temp.c_str(), part_out, &load);
    UF_PART_free_load_status(&load);
    if (status != 0) {
        progress_error("ERROR : Error %d in re-opening a new part in Unigraphics system\n", status);
        print_fail_message(status);
        return -1;
    }
    progress_write_ents("INFO : Part %s successfully opened - Part tag %d \n", file.c_str(), (int)*part_out);

    UF_DISP_system_params_t params = {};
    status = UF_DISP_ask_system_parameters(&params);
    if (status != 0) {
        progress_error("ERROR : Error %d in asking system parameters in Unigraphics system\n", status);
        print_fail_message(status);
        return -1;
    }
    if (params.values[18] == 1) {
        params.values[18] = 2;
        status = UF_DISP_set_system_parameters(&params);
        if (status != 0) {
            progress_error("ERROR : Error %d in setting system parameters in Unigraphics system\n", status);
            print_fail_message(status);
            return -1;
        }
    }

    double tolerance = 0.0;
    status = UF_MODL_ask_distance_tolerance(&tolerance);
    if (status == 0) {
        nx_writer.dist_tolerance = tolerance;
        if (tolerance > limit) {
            status = UF_MODL_set_distance_tolerance(limit);
            if (status != 0) {
                progress_error("ERROR : Error %d in setting distance tolerance in Unigraphics system\n", status);
                print_fail_message(status);
                return -1;
            }
        }
    }
    return 0;
}

// Drawing parts made while their master is open: each keeps a temporary
// name of its own and is renamed onto its final name after the master.
struct pending_part {
    std::string final_file;
    std::string temp_file;
};
std::vector<pending_part> drawing_part_files;

void remove_temporary(const std::string &temp)
{
    std::error_code ec;
    // Only a regular file that this run wrote is removed.
    if (fs::is_regular_file(fs::symlink_status(temp, ec)))
        fs::remove(temp, ec);
    os_unlist_temp(temp.c_str());
}

}  // namespace

int open_ug_output_part(const char *name, int kind, int units, int has_dittos, tag_t *part_out)
{
    if (kind != 2 || temp_part_file.empty())
        return open_output_part_file(name, kind, units, has_dittos, part_out);
    // A drawing part of the open master: the master's names stay the
    // output's, the drawing part's wait for the master's commit.
    std::string master_final = final_part_file, master_temp = temp_part_file;
    temp_part_file.clear();
    int status = open_output_part_file(name, kind, units, has_dittos, part_out);
    if (!temp_part_file.empty()) {
        if (status == 0)
            drawing_part_files.push_back({final_part_file, temp_part_file});
        else
            remove_temporary(temp_part_file);
    }
    final_part_file = master_final;
    temp_part_file = master_temp;
    return status;
}

void release_ug_drawing_part_slot(const char *final_file)
{
    for (const pending_part &d : drawing_part_files)
        if (d.final_file == final_file)
            os_unlist_temp(d.temp_file.c_str());
}

const char *ug_output_part_final_name(void)
{
    return final_part_file.c_str();
}

int commit_ug_output_part(void)
{
    if (temp_part_file.empty())
        return -1;
    if (!os_is_replaceable_output(final_part_file.c_str())) {
        progress_error("ERROR : Error in replacing NX part file %s - not a regular file\n", final_part_file.c_str());
        return -1;
    }
    std::error_code ec;
    // rename replaces the directory entry: an existing file or link of the
    // final name is replaced, never followed.
    fs::rename(temp_part_file, final_part_file, ec);
    if (ec) {
        progress_error("ERROR : Error in replacing NX part file %s \n", final_part_file.c_str());
        return -1;
    }
    os_unlist_temp(temp_part_file.c_str());
    temp_part_file.clear();
    int result = 0;
    for (const pending_part &d : drawing_part_files) {
        if (!os_is_replaceable_output(d.final_file.c_str())) {
            progress_error("ERROR : Error in replacing NX part file %s - not a regular file\n", d.final_file.c_str());
            remove_temporary(d.temp_file);
            result = -1;
            continue;
        }
        fs::rename(d.temp_file, d.final_file, ec);
        if (ec) {
            progress_error("ERROR : Error in replacing NX part file %s \n", d.final_file.c_str());
            remove_temporary(d.temp_file);
            result = -1;
            continue;
        }
        os_unlist_temp(d.temp_file.c_str());
    }
    drawing_part_files.clear();
    return result;
}

void discard_ug_output_part(void)
{
    for (const pending_part &d : drawing_part_files)
        remove_temporary(d.temp_file);
    drawing_part_files.clear();
    if (temp_part_file.empty())
        return;
    std::error_code ec;
    // Only a regular file that this run wrote is removed.
    if (fs::is_regular_file(fs::symlink_status(temp_part_file, ec)))
        fs::remove(temp_part_file, ec);
    os_unlist_temp(temp_part_file.c_str());
    temp_part_file.clear();
}
