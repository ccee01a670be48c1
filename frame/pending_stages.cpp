// Stand-ins for stages that are not built yet; see frame/pending_stages.h.
// Each is weak so that the real definition wins wherever it is linked in;
// delete a stand-in when its real stage lands.
#include "frame/pending_stages.h"

#include "frame/run_log.h"
#include "frame/translator_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#define QX_PENDING __attribute__((weak))

namespace {
void not_built(const char *stage)
{
    progress_info("INFO : %s is not built yet\n", stage);
}
}  // namespace

// catia4_read/: selection masks
QX_PENDING int ent_type_mask[34];
QX_PENDING int layer_sel_mask[1025];
QX_PENDING int noshow_mode;
QX_PENDING int layer_filter_mode = -1;
QX_PENDING void add_set_mask_cat(const char *, int) { not_built("The set name list"); }
QX_PENDING void add_tag_mask_cat(const char *, int) { not_built("The entity tag list"); }
QX_PENDING void set_set_mask_all(int) {}
QX_PENDING void set_tag_mask_all(int) {}
QX_PENDING int read_mask_file_catia(const char *mask_file)
{
    if (!mask_file || !mask_file[0])
        return 0;
    not_built("The mask file reader");
    return -1;
}

// catia4_read/: model file access
QX_PENDING void install_builtin_char_tables(void) {}
QX_PENDING int read_cat_assembly(const char *, gco_block *)
{
    not_built("The CATIA V4 assembly file reader");
    return -1;
}
QX_PENDING int read_cat_session(const char *, gco_block *)
{
    not_built("The CATIA V4 session file reader");
    return -1;
}

// The CATIA V4 reader driver
QX_PENDING int get_cat_gco(gco_block *)
{
    not_built("The CATIA V4 reader driver");
    return -1;
}
QX_PENDING void close_cat_model(char *) {}

// The NX writer
QX_PENDING int put_UG_gco_block(const char *, gco_block *)
{
    not_built("The NX writer");
    return -1;
}

// Listing
QX_PENDING void list_gco_entities(gco_data *, int *) { not_built("The entity listing"); }
QX_PENDING void print_mask_table(void) { not_built("The mask table"); }
QX_PENDING void print_option_table(const char *) { not_built("The option table"); }

// Progress file and run framing: the least a run needs to leave its
// progress file and confirm file behind.
QX_PENDING void make_progress_file_name(void)
{
    const char *name = getenv("QXC_PROG_FILE");
    if (name && strlen(name) >= 2) {
        set_progress_file_name(name);
        return;
    }
    const char *dir = nullptr;
    for (const char *var : {"QXC_TEMP_DIR", "TEMP", "TMP"}) {
        const char *v = getenv(var);
        if (v && strlen(v) >= 2) {
            dir = v;
            break;
        }
    }
    std::string path = dir ? dir : "/tmp";
    if (path.back() != '/')
        path += '/';
    path += "qxcprogress";
    path += g_run_log.input_system_code;
    path += g_run_log.output_system_code;
    path += ".log";
    set_progress_file_name(path.c_str());
}

QX_PENDING int open_progress_file(void)
{
    if (!g_run_log.progress_file_name)
        return -1;
    FILE *f = fopen(g_run_log.progress_file_name, g_run_log.append_progress ? "a" : "w");
    if (!f) {
        screen_print("Failed To Open %s Progress File\n", "New");
        screen_print("Check permissions on file [%s]\n", g_run_log.progress_file_name);
        return -1;
    }
    g_run_log.progress_file = f;
    return 0;
}

QX_PENDING int print_banner(const char *input_name, const char *input_suffix,
                            const char *output_name, const char *output_suffix,
                            const char *version, int count, const char *const *labels,
                            const char *const *values)
{
    screen_print("\n  %s%s - %s%s Trannex Version %s\n\n", input_name, input_suffix, output_name,
                 output_suffix, version);
    progress_header("  %s%s - %s%s Trannex Version %s\n\n", input_name, input_suffix,
                    output_name, output_suffix, version);
    for (int i = 0; i < count; i++) {
        screen_print("    %-13s: %s\n", labels[i], values[i]);
        progress_header("    %-13s: %s\n", labels[i], values[i]);
    }
    not_built("The banner box");
    return 0;
}

QX_PENDING void begin_read_leg(const char *, const char *) {}
QX_PENDING void end_read_leg(void) {}
QX_PENDING void begin_write_leg(const char *, const char *) {}
QX_PENDING void end_write_leg(void) {}
QX_PENDING void end_progress_xml(void) {}

QX_PENDING int write_confirm_file(const char *message)
{
    const translator_option_state *o = &translator_options;
    if (o->confirm <= 0)
        return 0;
    const char *dir = getenv("TEMP");
    std::string path = std::string(dir ? dir : "/tmp") + "/qx_confirm" + std::to_string(o->confirm);
    FILE *f = fopen(path.c_str(), "a");
    if (!f)
        return -1;
    int code = o->read_status == -998 ? 13 : o->read_status == 0 ? 0 : 1;
    if (o->write_status)
        code = 2;
    if (message && strlen(message) <= 1000)
        fprintf(f, "%d,%s\n", code, message);
    else
        fprintf(f, "%d\n", code);
    fclose(f);
    return 0;
}

QX_PENDING int write_early_confirm_file(int count, char **words, const char *message)
{
    if (translator_options.confirm == 0) {
        for (int i = 1; i + 1 < count; i++)
            if (strcmp(words[i], "confirm") == 0)
                translator_options.confirm = atoi(words[i + 1]);
    }
    return write_confirm_file(message);
}
