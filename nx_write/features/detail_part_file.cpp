// The sub-part file name and the component instance name of a detail that
// a ditto places: from the detail's own name, the CATIA model part name, a
// reference assembly name or an external part reference, the output part's
// name, and the ditto's scale and mirroring.
#include "nx_write/features/detail_parts.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"
#include "nx_write/core/nx_writer.h"

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {
enum {
    ATTR_EXT_PART_REF = 21002,  // the external part a pattern ditto refers to
    ATTR_NODE_TEXT = 21003,
    ATTR_REF_ASSY_NAME = 21101
};
// The first two limits count only the characters after the last path separator, since the builder
// compares the base name with them; a long directory does not use them up.
enum { PART_FILE_NAME_MAX = 3441, INSTANCE_NAME_MAX = 30, DETAIL_TEXT_MAX = 127 };

// Paths are compared as exact text, so a different case or separator counts as another path. The
// set is shared by the three path functions below and lasts until it is cleared.
std::set<std::string> &known_paths()
{
    static std::set<std::string> paths;
    return paths;
}

// Copies the heap text of an attribute and frees it. When the attribute is absent, *text keeps
// what it held.
bool text_by_code(gco_data *entries, int id, int code, std::string *text)
{
    char *t = code == ATTR_TAG ? get_tag_attribute(entries, id) : get_text_attribute_by_code(entries, id, code);
    if (!t)
        return false;
    *text = t;
    free(t);
    return true;
}

// The name built from text (a working copy, as the builder cleans it).
std::string part_name(const std::string &text, int *abbreviated, const std::string &prefix, int detail_id,
                      int name_index, double scale, int mirror, int max_base)
{
    // The builder moves the last path segment to the front and cleans it in place, so it needs a
    // writable, null-terminated buffer; text itself stays intact for later attempts.
    std::vector<char> candidate(text.begin(), text.end());
    candidate.push_back('\0');
    std::vector<char> out(prefix.size() + text.size() + PART_FILE_NAME_MAX + 64);
    // Any name_index but 0 asks for the numbered form. The mirror sign is multiplied into the
    // scale: detail 57 with index -1, scale 2 and mirror -1 gives x = -2 and, with an empty
    // prefix, "57_-2".
    build_detail_part_name_ug(out.data(), static_cast<int>(out.size()), candidate.data(), abbreviated, prefix.c_str(),
                              nx_writer.part_name, detail_id, name_index != 0, scale, 1.0, mirror, max_base);
    return out.data();
}

void copy_out(const std::string &text, char *out, int size)
{
    if (size <= 0)
        return;
    // One byte is kept for the terminator: "ABCDEFG" into 5 bytes becomes "ABCD".
    size_t n = text.size() < static_cast<size_t>(size - 1) ? text.size() : static_cast<size_t>(size - 1);
    memcpy(out, text.data(), n);
    out[n] = '\0';
}
}  // namespace

int detail_part_path_is_known(const char *path)
{
    return path && known_paths().count(path) ? 1 : 0;
}

// create_detail_sub_part calls this after the names are made and the path is unique. Noting it
// earlier would silence the first warnings and make the path look taken.
void note_detail_part_path(const char *path)
{
    if (path)
        known_paths().insert(path);
}

// Without this, the next run would give no warnings for repeated names, and unique_part_path would
// add "_1" to them.
void clear_detail_part_paths(void)
{
    known_paths().clear();
}

int make_detail_part_names(gco_data *entries, int num_ents, int ditto_id, int mirror, double scale, char *path,
                           int path_size, char *instance, int instance_size)
{
    // Both results are emptied first, so the early returns leave valid empty strings; the return
    // value is 0 there too and tells nothing.
    copy_out("", path, path_size);
    copy_out("", instance, instance_size);
    if (ditto_id < 0 || ditto_id >= num_ents || !entries[ditto_id].entity || !entries[ditto_id].header ||
        entries[ditto_id].header->entity_type != DITTO)
        return 0;
    int d = static_cast<const ditto *>(entries[ditto_id].entity)->detail_id;
    if (d < 0 || d >= num_ents)
        return 0;
    const std::string top = nx_writer.part_name;
    std::string prefix;
    // For an output part "/jobs/wing" the prefix is "/jobs/wing_" with concat_assy, else "/jobs/".
    // A detail RIB then leads to "/jobs/wing_RIB" or "/jobs/RIB", and the "wing_" counts towards
    // the length limits.
    if (translator_options.concat_assy)
        prefix = top + "_";
    else
        prefix = top.substr(0, static_cast<size_t>(detail_path_base(top.c_str()) - top.c_str()));

    std::string detail_text;
    // Stays -1, which forces the entry number as the name, until a tag or a usable model part name
    // is found.
    int name_index = -1;
    if (text_by_code(entries, d, ATTR_TAG, &detail_text)) {
        if (detail_text.size() > DETAIL_TEXT_MAX)
            detail_text.resize(DETAIL_TEXT_MAX);
        name_index = 0;
    }
    std::string geom_text;
    bool from_file = false, ref_assy = false;
    std::string mpart;
    // A generated name such as "#12" is refused here, and the detail's own text is used as if no
    // model part name existed.
    if (text_by_code(entries, d, ATTR_MPARTNAME, &mpart) && is_user_detail_name(mpart.c_str())) {
        geom_text = mpart;
        from_file = true;
        name_index = 0;
        // A detail holding nothing but one point takes its own name for the file instead of the
        // model part name.
        const detail *members = static_cast<const detail *>(entries[d].entity);
        if (members && members->num_ents == 1 && members->ents[0] >= 0 && members->ents[0] < num_ents &&
            entries[members->ents[0]].header && entries[members->ents[0]].header->entity_type == POINT)
            geom_text = detail_text;
        std::string ext;
        // The external reference renames the file when leaf_geom is off. When it is on, the file
        // name stays and the node text, if present, replaces the detail text, which mainly drives
        // the instance name.
        if (text_by_code(entries, d, ATTR_EXT_PART_REF, &ext)) {
            std::string node;
            if (!translator_options.leaf_geom)
                geom_text = ext;
            else if (text_by_code(entries, d, ATTR_NODE_TEXT, &node))
                detail_text = node;
        }
    } else {
        geom_text = detail_text;
    }
    std::string ref;
    // The reference assembly name counts only when no usable model part name was found.
    if (!from_file && text_by_code(entries, d, ATTR_REF_ASSY_NAME, &ref)) {
        geom_text = ref;
        from_file = ref_assy = true;
    }
    if (nx_writer.debug)
        progress_debug("geom_file_text is %s,inum = %d\n", geom_text.c_str(), name_index);

    int abbreviated = 0;
    bool first_abbrev = false, second_abbrev = false;
    std::string file = part_name(geom_text, &abbreviated, prefix, d, name_index, scale, mirror, PART_FILE_NAME_MAX);
    // The builder reports a numbered result when the name was too long. A second try makes sense
    // only for from_file, because otherwise geom_text already is the detail text and would give
    // the same result.
    if (abbreviated && from_file) {
        first_abbrev = true;
        progress_debug("Re-processing with geom_file_text '%s'\n", detail_text.c_str());
        file = part_name(detail_text, &abbreviated, prefix, d, name_index, scale, mirror, PART_FILE_NAME_MAX);
        second_abbrev = abbreviated != 0;
    }
    // Drops an extension already in the name so that it is not doubled below. The first match
    // counts and everything after it goes too; starting at 1 keeps at least one character.
    size_t cut = file.find(".prt", 1);
    if (cut != std::string::npos)
        file.resize(cut);
    // Taken before the extension is added, as it may become the instance name.
    std::string base = detail_path_base(file.c_str());
    file += ".prt";
    progress_debug("File Name for this detail is '%s'\nug2file_name = '%s'\n", file.c_str(), base.c_str());
    // Only asks; the path is noted later by the caller. Further dittos that lead to the same noted
    // path therefore pass without messages.
    bool is_new = !detail_part_path_is_known(file.c_str());
    if (is_new)
        progress_info("\nINFO >>>\n");
    if (is_new && first_abbrev) {
        progress_warning("INFO [WARNING] < Geomfile derived from geometry part name \n");
        progress_warning("INFO [WARNING]   '%s'\n", geom_text.c_str());
        progress_warning("INFO [WARNING]   exceeds UG max\n");
        progress_warning("INFO [WARNING]   DETAIL name will be used instead\n");
        if (second_abbrev)
            progress_warning("INFO [WARNING]   DETAIL name also exceeds UG max\n");
        progress_warning("INFO [WARNING]   Geomfile name has been abbreviated to '%s' >\n", file.c_str());
    }

    std::string node;
    // Neither text fitted the file name, so the generated base name serves for the instance too.
    if (first_abbrev && second_abbrev) {
        node = base;
        if (is_new) {
            progress_warning("INFO [WARNING] < Node text derived from ");
            progress_warning("detail name exceeds NX max\n");
            progress_warning("INFO [WARNING]   Node text name has been abbreviated to '%s' >\n", node.c_str());
        }
    } else {
        // The order is the reverse of the file name's: detail text first, then geom_text. The
        // limit of 30 includes the concat prefix and scale suffix: "wing_" plus a 26-character
        // name makes 31 and falls back.
        int node_abbrev = 0, node_abbrev2 = 0;
        std::string text =
            part_name(detail_text, &node_abbrev, prefix, d, name_index, scale, mirror, INSTANCE_NAME_MAX);
        // The second result stands even when it is numbered as well. Without from_file there is no
        // second try, and node_abbrev2 stays 0.
        if (node_abbrev && from_file) {
            progress_debug("re-processing with geom_file_text '%s'\n", geom_text.c_str());
            text = part_name(geom_text, &node_abbrev2, prefix, d, name_index, scale, mirror, INSTANCE_NAME_MAX);
        }
        // Removes the directory that came with the prefix; a concat_assy prefix remains part of
        // the instance name.
        node = detail_path_base(text.c_str());
        if (is_new && node_abbrev) {
            progress_warning("INFO [WARNING] < Node text derived from ");
            progress_warning("Detail name exceeds NX max\n");
            if (from_file)
                progress_warning("INFO [WARNING]   GEOM FILE name will be used instead\n");
            if (node_abbrev2) {
                progress_warning("INFO [WARNING]   GEOM FILE name also exceeds NX max\n");
                progress_warning("INFO [WARNING]   Node text name has been abbreviated to '%s' >\n", node.c_str());
            }
        }
    }
    if (is_new && nx_writer.debug) {
        progress_debug("INFO ASSY:%s:\n", top.c_str());
        progress_debug("INFO ASSY:[INPUT] :DETAIL    :%s:\n", detail_text.c_str());
        progress_debug("INFO ASSY:[OUTPUT]:NODE TEXT :%s:\n", node.c_str());
        if (from_file && ref_assy)
            progress_debug("INFO ASSY:[INPUT] :REF ASSY  :%s:\n", geom_text.c_str());
        else if (from_file)
            progress_debug("INFO ASSY:[INPUT] :GEOM FILE :%s:\n", geom_text.c_str());
        else
            progress_debug("INFO ASSY:[INPUT] :GEOM FILE :<not specified>:\n");
        progress_debug("INFO ASSY:[OUTPUT]:GEOM FILE :%s:\n", file.c_str());
        progress_debug("INFO ASSY:[GCO]:ID:%d:SCALE:%f:MIRROR:%s:\n", d, scale, mirror < 0 ? "yes" : "no");
        progress_debug("INFO <<<\n\n");
    }
    // The path buffer must hold the whole name, since create_detail_sub_part takes the last four
    // characters off as the extension.
    copy_out(file, path, path_size);
    copy_out(node, instance, instance_size);
    return 0;
}
