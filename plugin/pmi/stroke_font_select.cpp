// The fonts of a stroking pass: the font mapping file chosen, the font file
// table built from it (or the four language fonts without one), and the
// strokes of just the characters the store's model dimensions use.
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/util/util_temp.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "plugin/pmi/dim_extents.h"
#include "plugin/pmi/dim_stroking.h"
#include "plugin/pmi/stroke_fonts.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

// True only for an existing regular file: stat follows symbolic links, so a link to a file passes,
// while a directory, a null path or a path that cannot be looked up does not.
bool regular_file(const char *path)
{
    struct stat st;
    return path && stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// The copy comes from malloc because its holders are plain char pointers released with free; it is
// null without memory.
char *copy_text(const std::string &text)
{
    char *copy = static_cast<char *>(malloc(text.size() + 1));
    if (copy)
        memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// QX_INST/data/stroked_data/, or the temporary directory without QX_INST.
std::string font_directory()
{
    const char *inst = getenv("QX_INST");
    if (inst && *inst)
        return std::string(inst) + "/data/stroked_data/";
    progress_error("ERROR : QX_INST not set\n");
    char dir[1024];
    if (get_temp_dir(dir, sizeof dir) != 0)
        return "/tmp/";
    return dir;
}

}  // namespace

// A usable file named by the environment variable wins; a name that leads nowhere is only
// reported, and font_map.txt of the font directory is tried next. The caller owns *path, which is
// null whenever the answer is -1. stroke_gco_block then runs the pass without a mapping file.
int get_stroked_font_map_file(char **path)
{
    *path = nullptr;
    const char *named = getenv("QX_MAP_FONT_STROKED_FILE");
    if (named && *named) {
        if (regular_file(named)) {
            progress_info("\nINFO : Stroked font mapping file set to '%s'\n", named);
            progress_info("INFO :    via environment variable QX_MAP_FONT_STROKED_FILE\n");
            *path = copy_text(named);
            return *path ? 0 : -1;
        }
        progress_info("\nINFO : environment variable QX_MAP_FONT_STROKED_FILE = '%s'\n", named);
        progress_info("INFO :   but file does NOT EXIST - checking Quillon supplied file\n");
    }
    const std::string candidate = font_directory() + "font_map.txt";
    if (!regular_file(candidate.c_str())) {
        progress_info("\nINFO : Unable to set stroked font mapping file\n");
        progress_info("\nINFO :  derived font mapping file '%s' does not exist\n", candidate.c_str());
        return -1;
    }
    progress_info("\nINFO : Stroked font mapping file set to (Quillon default) '%s'\n", candidate.c_str());
    progress_info("INFO : ==> You can change this either by\n");
    progress_info("     :      setting the environment variable QX_MAP_FONT_STROKED_FILE\n");
    progress_info("     :     or by\n");
    progress_info("     :      using the command line arg \n");
    progress_info("     :               map_font_stroked file-name \n");
    *path = copy_text(candidate);
    return *path ? 0 : -1;
}

// Works in a fixed order: empty the tables, register the font files, gather the characters of all
// model dimensions, then read each font once for just those characters. The answer is the number
// of fonts that failed, which stroke_dim2_entities turns into -1.
int load_stroke_char_data(gco_block *store)
{
    // The pass owns every table it fills: nothing of an earlier pass or of a
    // frame used outside one is kept.
    reset_stroke_fonts();
    // While this is set, load_installation_stroke_fonts leaves the tables alone, so it cannot mix
    // its own fonts into those of the pass.
    stroke_fonts_prepared = 1;
    const std::string dir = font_directory();
    const char *map = translator_options.stroked_font_map;
    if (map && read_font_mapping_file(map, &stroke_font_mapping, &default_font_id) == 0) {
        for (int32_t i = 0; i < stroke_font_mapping.count; i++) {
            // Several font names may map to one id, but a file is registered once per id. With two
            // lines mapped to KOREAN, the file named on the first serves both.
            const int32_t id = stroke_font_mapping.font_ids[i];
            bool known = false;
            for (int32_t k = 0; k < stroke_font_files.count; k++)
                known = known || stroke_font_files.font_ids[k] == id;
            if (known)
                continue;
            const char *file = stroke_font_mapping.font_files[i];
            add_stroke_font_file(id, (dir + (file ? file : default_stroke_font_file(id))).c_str());
        }
        if (stroke_font_mapping.count == 0)
            default_font_id = 1;
    } else {
        // Without a mapping table, font_id_from_name picks among these four ids by the beginning
        // of the name, so each of them needs its file here.
        const int32_t ids[4] = {STROKE_FONT_KOREAN, STROKE_FONT_CHINESE, STROKE_FONT_JAPANESE, STROKE_FONT_ENGLISH};
        for (int32_t id : ids)
            add_stroke_font_file(id, (dir + default_stroke_font_file(id)).c_str());
        default_font_id = STROKE_FONT_ENGLISH;
    }

    // The gatherers grow this array and the codes inside it; both belong to this function and are
    // released at its end.
    font_char_list *lists = nullptr;
    int32_t nlists = 0;
    for (int id = 0; store && id < store->num_ents; id++) {
        const gco_data &e = store->gco_data[id];
        // The same test as model_dimension in the engine. The two must agree, or a dimension would
        // be stroked whose characters were never gathered.
        if (e.he_id < 0 || !e.header || e.header->entity_type != DIMENSION2 || e.header->realm != 'm' || !e.entity)
            continue;
        const dimension2 *d = static_cast<const dimension2 *>(e.entity);
        progress_debug("INFO : Getting char stroke data for dim2 id %d, type = %d\n", id, d->dim_type);
        // Each gatherer takes the sub-texts of its own form (UTF-8 for font
        // id -2, GCO codes for the others), so both see every sub-text once.
        if (dim2_has_stroke_font_text(d))
            collect_utf8_stroke_chars(d, &lists, &nlists, &unknown_font_names);
        collect_gco_stroke_chars(d, &lists, &nlists, &unknown_font_names);
    }
    // Without a list nothing was allocated, so there is nothing to read or release.
    if (nlists == 0)
        return 0;
    if (unknown_font_names.count > 0) {
        char name[FONT_MAP_MAPPED_MAX + 1];
        int32_t font_id;
        get_default_stroke_font(name, &font_id);
        progress_info("\nWarning : The following fontnames are unknown to the Quillon stroking system\n");
        progress_info("INFO : The following fontnames will be mapped to the default font '%s'\n", name);
        progress_info("INFO :  ==> use a fontname mapping file if you wish to change this\n");
        for (int32_t i = 0; i < unknown_font_names.count; i++)
            progress_info("     :  '%s'\n", unknown_font_names.names[i]);
        progress_info("\n");
    }
    int missing = 0;
    for (int32_t i = 0; i < nlists; i++) {
        font_char_list *list = &lists[i];
        // The substitute character goes in before the sort, because read_stroked_font_file walks
        // the codes in ascending order and would miss one appended later.
        add_unfilled_square_char(list);
        remove_duplicate_ints(list->codes, &list->count);
        progress_debug("INFO : There are %d unicode chars for font %d\n", list->count, list->font_id);
        for (int32_t k = 0; k < list->count; k++)
            progress_debug("%d%c", list->codes[k], (k % 10 == 9 || k == list->count - 1) ? '\n' : ' ');
        if (read_stroked_font_file(list, &stroke_font_records, &nstroke_font_records) != 0) {
            progress_error("ERROR : The stroke data of font %d could not be loaded\n", list->font_id);
            // One bad font does not stop the others: their texts can still be drawn.
            missing++;
        }
    }
    for (int32_t i = 0; i < nlists; i++)
        free(lists[i].codes);
    free(lists);
    return missing;
}
