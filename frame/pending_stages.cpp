// Stand-ins for stages that are not built yet; see frame/pending_stages.h.
// Each is weak so that the real definition wins wherever it is linked in;
// delete a stand-in when its real stage lands.
#include "frame/pending_stages.h"

#include "frame/progress_file.h"
#include "frame/run_log.h"
#include "frame/translator_options.h"

#include <cstdio>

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
QX_PENDING void print_option_table(const char *)
{
    // The system information belongs to the option table's section.
    bool xml = g_run_log.progress_xml && g_run_log.progress_file &&
               g_run_log.progress_options_enabled;
    if (xml) {
        fputs("<qx_options Description=\"Print of Selected and Default Options\">\n",
              g_run_log.progress_file);
        g_run_log.xml_section = XML_SECTION_OPTIONS;
    }
    print_system_info();
    not_built("The option table");
    if (xml) {
        fputs("</qx_options>\n", g_run_log.progress_file);
        g_run_log.xml_section = XML_SECTION_NONE;
    }
}
