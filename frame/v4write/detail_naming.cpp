// Sub-part file names: the prefix (the CATIA file's folder, or the whole
// CATIA file name with concat_assy, then QX_CATIA_PREFIX), the detail's
// cleaned TAG name (or its part name for ps_assy output) and the scale;
// a clash within the run adds the detail's gco id, a detail without a
// usable name is named by its gco id.
#include "frame/v4write/detail_naming.h"

#include "catia4_write/entities/text_writer.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/v4write/part_driver.h"
#include "gco/store/attributes_numbered.h"
#include "nx_write/features/detail_parts.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
bool is_unit_scale(double scale)
{
    return fabs(scale - 1.0) <= 1e-7;
}

// Length of the base name: what follows the last separator.
int base_length(const std::string &name)
{
    return int(name.size()) - (last_dir_separator(name.c_str()) + 1);
}

// A negative scale is a mirrored use: its sub-model holds the mirrored
// copy and has a name of its own, "psm-" in front for ps_assy output (the
// item name the "_ps" file gives a mirrored reference), "_MIRROR" behind
// otherwise.
std::string scaled(const char *prefix, const char *text, double scale)
{
    char tail[64] = "";
    if (!is_unit_scale(fabs(scale)))
        snprintf(tail, sizeof tail, "_%.6g", fabs(scale));
    if (scale >= 0.0)
        return std::string(prefix) + text + tail;
    if (translator_options.output_kind == CAT_OUT_PS_ASSY)
        return std::string(prefix) + "psm-" + text + tail;
    return std::string(prefix) + text + tail + "_MIRROR";
}

std::string with_id(const char *prefix, const char *text, double scale, int id)
{
    return scaled(prefix, text, scale) + "_" + std::to_string(id);
}

// A base name over the limit loses its surplus just in front of the
// position of the CATIA file name's length (the end of the top file's
// name with concat_assy), never in the folder part; what cannot go there
// goes from the end.
void cut_surplus(std::string &name, int limit, size_t catia_length)
{
    int surplus = base_length(name) - limit;
    if (surplus <= 0)
        return;
    const size_t base_start = size_t(last_dir_separator(name.c_str()) + 1);
    size_t end = std::min(catia_length, name.size());
    if (end < base_start)
        end = base_start;
    size_t start = end >= base_start + size_t(surplus) ? end - size_t(surplus) : base_start;
    name.erase(start, end - start);
    surplus -= int(end - start);
    if (surplus > 0)
        name.erase(name.size() - size_t(surplus));
}

detail_file_record *append_record(detail_file_record **details, const char *detail_name, const char *file_name,
                                  double scale, int detail_id)
{
    detail_file_record *record = static_cast<detail_file_record *>(calloc(1, sizeof(detail_file_record)));
    if (!record)
        return nullptr;
    snprintf(record->detail_name, sizeof record->detail_name, "%s", detail_name);
    snprintf(record->file_name, sizeof record->file_name, "%s", file_name);
    record->scale = scale;
    record->detail_id = detail_id;
    detail_file_record **end = details;
    while (*end)
        end = &(*end)->next;
    *end = record;
    return record;
}

bool name_taken(const detail_file_record *details, const std::string &name)
{
    for (const detail_file_record *r = details; r; r = r->next)
        if (r->file_name[0] && name == r->file_name)
            return true;
    return false;
}
}  // namespace

int make_unique_detail_name(char *name, int name_size, const char *part_name, const char *detail_name, int *fallback,
                            const char *prefix, const char *catia_file, int detail_id, int has_tag, double scale,
                            int limit, detail_file_record **details)
{
    *fallback = 0;
    name[0] = '\0';
    int code = has_tag == 0 ? 0 : -1;
    detail_file_record *record = nullptr;
    char base[DETAIL_NAME_SIZE] = "";
    std::string made;
    if (code != 0) {
        // A detail without a name is known by its gco id: met again at the
        // same scale it gets the file it was given.
        for (detail_file_record *r = *details; r; r = r->next)
            if (!r->detail_name[0] && r->detail_id == detail_id && fabs(r->scale - scale) <= 1e-5) {
                *fallback = 1;
                snprintf(name, size_t(name_size), "%s", r->file_name);
                return 0;
            }
    }
    if (code == 0) {
        snprintf(base, sizeof base, "%s", part_name && part_name[0] ? part_name : detail_name);
        for (detail_file_record *r = *details; r; r = r->next)
            if (strcmp(r->detail_name, detail_name) == 0 && fabs(r->scale - scale) <= 1e-5) {
                snprintf(name, size_t(name_size), "%s", r->file_name);
                return 0;
            }
        fix_cat_name_chars(base);
        made = scaled(prefix, base, scale);
        if (base_length(made) > limit || !base[0])
            code = -1;
    }
    for (;;) {
        if (code == 1) {
            made = with_id(prefix, base, scale, detail_id);
            if (base_length(made) > limit)
                code = -1;
        }
        if (code == -1) {
            *fallback = 1;
            made = scaled(prefix, std::to_string(detail_id).c_str(), scale);
        }
        if (code != 0)
            cut_surplus(made, limit, strlen(catia_file));
        if (name_taken(*details, made)) {
            if (code == 0) {
                code = 1;
                continue;
            }
            progress_warning("Warning: Unable to generate unique named file\n");
        }
        break;
    }
    // ".model" and the terminator must fit as well.
    if (int(made.size()) + 7 > name_size || made.size() >= DETAIL_FILE_NAME_SIZE) {
        progress_error("Error: the sub-part name %s of detail %d is too long for a file name - not written\n",
                       made.c_str(), detail_id);
        return -1;
    }
    // The record of the detail takes the name even when it clashes, so that
    // every later use of the detail at this scale finds the same file.
    record = append_record(details, has_tag == 0 ? detail_name : "", made.c_str(), scale, detail_id);
    if (!record) {
        progress_error("Out of Memory for detail processing - Aborting\n");
        return -1;
    }
    snprintf(name, size_t(name_size), "%s", made.c_str());
    return 1;
}

int make_detail_file_name(const char *catia_file, gco_data *entries, int detail_id, int mirror, double scale,
                          char *name, detail_file_record **details)
{
    const translator_option_state &o = translator_options;
    const char *mirror_text = mirror == 1 ? "no" : "yes";
    name[0] = '\0';
    std::string prefix;
    if (o.concat_assy) {
        prefix = std::string(catia_file) + "_";
    } else {
        // The folder, joined with '/' whichever separator the name used.
        int separator = last_dir_separator(catia_file);
        if (separator >= 0)
            prefix = std::string(catia_file, size_t(separator)) + "/";
    }
    if (const char *extra = getenv("QX_CATIA_PREFIX"))
        prefix += std::string(extra) + ".";
    char detail_name[DETAIL_NAME_SIZE] = "";
    // An empty TAG names nothing: the detail is named by its gco id.
    const int has_tag =
        copy_tag_attribute(entries, detail_id, detail_name, sizeof detail_name) == 0 && detail_name[0] ? 0 : -1;
    char part_name[DETAIL_NAME_SIZE] = "";
    if (o.output_kind == CAT_OUT_PS_ASSY &&
        (copy_mpartname_attribute(entries, detail_id, part_name, sizeof part_name) != 0 ||
         !is_user_detail_name(part_name)))
        part_name[0] = '\0';
    int fallback = 0;
    // The run's list keys on the signed scale: a mirrored use of a detail
    // never finds the unmirrored one's sub-model, nor the other way round.
    const double signed_scale = mirror < 0 ? -fabs(scale) : fabs(scale);
    int made = make_unique_detail_name(name, DETAIL_PATH_ROOM, part_name, detail_name, &fallback, prefix.c_str(),
                                       catia_file, detail_id, has_tag, signed_scale, DETAIL_BASE_NAME_LIMIT, details);
    if (made < 0) {
        name[0] = '\0';
        return -1;
    }
    strcat(name, ".model");
    if (made == 1) {
        progress_info("\nINFO >>>\n");
        progress_info("INFO ASSY:%s\n", catia_file);
        progress_info("INFO ASSY: DETAIL    :%s\n", detail_name);
        progress_info("INFO ASSY: GEOM FILE :%s\n", name);
        progress_info("INFO ASSY: QXLREF    : %d :SCALE : %f :MIRROR : %s\n", detail_id, scale, mirror_text);
        progress_info("INFO <<<\n\n");
    }
    return made;
}
