// The "_ps" product-structure file: the reference table of the store's
// dittos (one entry per detail and mirroring), the name forms of its
// names and the numbered component lines.
//
// Every name that reaches a line of the file has gone through the name
// forms, which leave only letters, digits and a few marks, except a part
// name's base name: one that holds a blank or a control character (which
// would end the line and start a component of its own) is not written; the
// detail's TAG stands for it, with a warning.
#include "frame/v4write/product_structure.h"

#include "frame/log/progress_file.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/util/util_files.h"
#include "frame/v4write/part_driver.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/vector_matrix.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {
char replacement_char = '\0';  // '\0' until CADDS_REP_CHAR has been read
// Encoded name of the root, set by write_ps_file before the first component line; with concat_assy
// it is the front half of the ITEM-NAME of components that have a model.
std::string root_item_name;
// Indent of the log lines in columns: each nesting level of dittos adds 3 and takes them off
// again, and the _ps file itself is not indented by it.
int ps_indent = 0;
// The details whose components are being written, outermost first.
std::vector<int> ps_detail_path;

// The he_id and header tests come first because entity_type can be read only through a header; an
// entry failing either test has no type here.
bool is_type(const gco_data &e, int type)
{
    return e.he_id >= 0 && e.header && e.header->entity_type == type;
}

// The environment is read on the first call and the result kept until reset_ps_name_forms, so the
// notes about the variable appear once. A value of "XY" gives 'X'.
char replacement(void)
{
    if (replacement_char)
        return replacement_char;
    replacement_char = '+';
    const char *value = getenv("CADDS_REP_CHAR");
    if (value) {
        // An empty value leaves the default: a terminator cannot replace.
        if (value[0])
            replacement_char = value[0];
        if (strlen(value) != 1)
            progress_raw("Warning - replacement character provided too long\n");
        progress_raw("          Truncated to %c %c %c\n", '"', replacement_char, '"');
    }
    return replacement_char;
}

// Plain ASCII ranges, independent of the locale: accented letters and the bytes of UTF-8 sequences
// do not count as letters, so the name forms replace them.
bool is_letter_or_digit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

void strip_trailing_blanks(char *text)
{
    size_t n = strlen(text);
    while (n > 0 && text[n - 1] == ' ')
        text[--n] = '\0';
}

void lower_case(char *text)
{
    for (char *c = text; *c; c++)
        if (*c >= 'A' && *c <= 'Z')
            *c = char(*c - 'A' + 'a');
}

// The base name of a part name: after its last separator, before its
// extension.
std::string part_base_name(const char *part_name)
{
    // last_dir_separator gives -1 when there is no separator, so the + 1 then lands on the start
    // of the name. "lib/arm.v2.prt" gives "arm.v2": only the last extension goes.
    const char *base = part_name + last_dir_separator(part_name) + 1;
    const char *dot = strrchr(base, '.');
    return dot ? std::string(base, size_t(dot - base)) : std::string(base);
}

bool fits_a_line(const std::string &name)
{
    if (name.empty())
        return false;
    // Read as unsigned char, so that bytes above 127 do not turn negative and count as control
    // characters.
    for (unsigned char c : name)
        if (c <= ' ' || c == 0x7f)
            return false;
    return true;
}

// Linear search on the pair of detail and mirroring; mirrored must be exactly 0 or 1, as
// is_mirrored returns it. The index serves both to skip duplicates while building and to find the
// entry while writing.
int find_reference(const ps_reference *table, int count, int detail_id, int mirrored)
{
    for (int k = 0; k < count; k++)
        if (table[k].detail_id == detail_id && table[k].mirrored == mirrored)
            return k;
    return -1;
}

int is_mirrored(const ditto *d)
{
    double determinant = 0.0;
    // The first three rows of the placement are the 3x3 part and lie in one run of nine doubles;
    // row 3 is the translation. A negative determinant means the placement flips handedness; zero
    // counts as not mirrored.
    util_matrix3_determinant(&d->matrix[0][0], &determinant);
    return determinant < 0.0 ? 1 : 0;
}

// Null for an id outside the store or an entry of another type, so callers may pass ids straight
// from a ditto.
const detail *detail_of(gco_block *store, int detail_id)
{
    if (detail_id < 0 || detail_id >= store->num_ents || !is_type(store->gco_data[detail_id], DETAIL))
        return nullptr;
    return static_cast<const detail *>(store->gco_data[detail_id].entity);
}

const ditto *ditto_at(gco_block *store, int id)
{
    if (id < 0 || id >= store->num_ents || !is_type(store->gco_data[id], DITTO))
        return nullptr;
    return static_cast<const ditto *>(store->gco_data[id].entity);
}

void put_indent(void)
{
    if (ps_indent > 0)
        progress_raw("%*s", ps_indent, "");
}

// The sub-models of the run's detail list that are not on disk.
void warn_missing_sub_models(const detail_file_record *details)
{
    if (translator_options.struct_read)
        return;
    for (const detail_file_record *r = details; r; r = r->next) {
        if (!r->file_name[0])
            continue;
        std::error_code failed;
        // The list holds names without ".model". With the error code overload a failed lookup does
        // not throw; it gives false and is warned about like a missing file.
        if (!std::filesystem::exists(std::string(r->file_name) + ".model", failed))
            progress_warning("Warning - Cannot find %s\n", r->file_name);
    }
}
}  // namespace

// The next name form reads CADDS_REP_CHAR again after this.
void reset_ps_name_forms(void)
{
    replacement_char = '\0';
    root_item_name.clear();
}

char *ps_name_form(const char *name, char *out, int out_size, int encode)
{
    if (out_size < 1)
        return out;
    const char rep = replacement();
    std::string text = name ? name : "";
    // Blanks are trimmed before the loop because the '/' and '=' rules depend on a character being
    // the first one.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    size_t first = 0;
    while (first < text.size() && text[first] == ' ')
        first++;
    text.erase(0, first);
    for (size_t i = 0; i < text.size(); i++) {
        char &c = text[i];
        if (is_letter_or_digit(c)) {
            if (encode && c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
            else if (!encode && c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
            continue;
        }
        if (encode) {
            if (c == '/')
                c = i == 0 ? '=' : '.';
            else if (c == '_')
                c = '&';
            else if (c == '.')
                c = '@';
            else if (c == '=' || !strchr("#$%&+-@", c))
                c = rep;
        } else {
            if (c == '=')
                c = i == 0 ? '/' : rep;
            else if (c == '&')
                c = '_';
            else if (c == '@')
                c = '.';
            else if (!strchr("%_.-+#$@", c))
                c = rep;
        }
    }
    snprintf(out, size_t(out_size), "%s", text.c_str());
    return out;
}

// Returns -1 at the first failure. count goes up only after an entry is complete, so a half-filled
// entry is not counted. The table must be built before any ditto component is written, as the
// writer only looks entries up.
int build_ps_reference_table(gco_block *store, ps_reference *table, int room, int *count)
{
    *count = 0;
    gco_data *entries = store->gco_data;
    for (int id = 0; id < store->num_ents; id++) {
        const ditto *d = ditto_at(store, id);
        if (!d)
            continue;
        const int mirrored = is_mirrored(d);
        if (find_reference(table, *count, d->detail_id, mirrored) >= 0)
            continue;
        if (*count >= room) {
            progress_error("Error - out of memory processing Structure\n");
            return -1;
        }
        ps_reference &r = table[*count];
        // Clearing the entry also sets reference_kind to 0, which stands unless a part name is
        // used below.
        memset(&r, 0, sizeof r);
        r.detail_id = d->detail_id;
        r.instance_counter = 1;
        r.instance_number = 1;
        r.mirrored = mirrored;
        if (!detail_of(store, d->detail_id) || copy_tag_attribute(entries, d->detail_id, r.tag, sizeof r.tag) != 0) {
            progress_error("Error in accessing tag for detail id %d\n", d->detail_id);
            return -1;
        }
        // Room for the "psmirror-" and "psm-" in front.
        char part_name[PS_NAME_SIZE] = "";
        char reference[PS_NAME_SIZE - 10] = "";
        // The reference name has three sources: without a part name the lower-case form of the
        // TAG, with a part name starting with '#' the encoded TAG, otherwise the part name's base
        // name as it is.
        if (copy_mpartname_attribute(entries, d->detail_id, part_name, sizeof part_name) != 0) {
            ps_name_form(r.tag, reference, sizeof reference, 0);
        } else if (part_name[0] == '#') {
            ps_name_form(r.tag, reference, sizeof reference, 1);
        } else {
            std::string base = part_base_name(part_name);
            if (fits_a_line(base)) {
                snprintf(reference, sizeof reference, "%s", base.c_str());
                // -1 marks a detail named by its part name. Being nonzero, it makes the component
                // a model reference even when the detail has no geometry of its own.
                r.reference_kind = -1;
            } else {
                progress_warning(
                    "Warning - part name %s of detail %d cannot stand in the _ps file - its TAG is "
                    "used\n",
                    part_name, d->detail_id);
                ps_name_form(r.tag, reference, sizeof reference, 1);
            }
        }
        strip_trailing_blanks(r.tag);
        strip_trailing_blanks(reference);
        char node[PS_NAME_SIZE - 10];
        ps_name_form(r.tag, node, sizeof node, 0);
        if (mirrored) {
            snprintf(r.node_name, sizeof r.node_name, "psmirror-%s", node);
            snprintf(r.reference_name, sizeof r.reference_name, "psm-%s", reference);
        } else {
            snprintf(r.node_name, sizeof r.node_name, "%s", node);
            snprintf(r.reference_name, sizeof r.reference_name, "%s", reference);
        }
        // The name form lowers letters of the TAG, but the replacement character it puts in may
        // itself be a capital.
        lower_case(r.node_name);
        (*count)++;
    }
    return 0;
}

// Every line of a component starts with its number, which comes from the shared counter, so
// numbers run on through all nesting levels. The parent must be the full COMPONENT-NAME of a
// component, instance suffix included, or "NULL" for the root.
void write_ps_component(const char *node_name, const char *item_name, int instance, const char *parent,
                        const double orientation[6], int reference_kind, int *component, FILE *f)
{
    const int n = ++(*component);
    const bool root = strcmp(parent, "NULL") == 0;
    fprintf(f, "%d COMPONENT-NAME %s_%d\n", n, node_name, instance);
    fprintf(f, "%d CLASS-NAME %s\n", n, node_name);
    fprintf(f, "%d INSTANCE %d\n", n, instance);
    fprintf(f, "%d PARENT-NAME %s\n", n, parent);
    if (root)
        fprintf(f, "%d ITEM-NAME %s\n", n, item_name);
    else if (reference_kind != 0 && translator_options.concat_assy)
        fprintf(f, "%d ITEM-NAME %s/%s\n", n, root_item_name.c_str(), item_name);
    else if (reference_kind != 0)
        fprintf(f, "%d ITEM-NAME %s\n", n, item_name);
    // T is the root, P a component with a CATIA model, C a pure grouping node; the last kind also
    // gets no ITEM-NAME line above.
    if (root)
        fprintf(f, "%d TYPE T PS Y\n", n);
    else if (reference_kind != 0)
        fprintf(f, "%d TYPE P CATMODEL N\n", n);
    else
        fprintf(f, "%d TYPE C NONE N\n", n);
    fprintf(f, "%d COMPONENT-ORDER 1\n", n);
    fprintf(f, "%d ORIENTATION %.8f %.8f %.8f %.10f %.10f %.10f\n", n, orientation[0], orientation[1], orientation[2],
            orientation[3], orientation[4], orientation[5]);
}

// Writes the component and then, depth first, the dittos inside its detail. A detail placed twice
// has its whole subtree written twice, each time with fresh instance numbers. Returns 0, -1 for a
// failed lookup or a cycle, or 1 when no angles could be found.
int write_ps_ditto_component(gco_block *store, int ditto_id, ps_reference *table, int count, const char *parent,
                             int *component, FILE *f)
{
    const ditto *d = ditto_at(store, ditto_id);
    if (!d)
        return -1;
    const int mirrored = is_mirrored(d);
    const int k = find_reference(table, count, d->detail_id, mirrored);
    const detail *members = detail_of(store, d->detail_id);
    if (k < 0 || !members) {
        progress_error("Error in scan for detail %d\n", d->detail_id);
        return -1;
    }
    // Only the chain of enclosing details is checked: A may place B twice side by side, but A
    // placing B placing A would recurse without end.
    for (int id : ps_detail_path)
        if (id == d->detail_id) {
            progress_error("Error: detail %d places itself through its dittos - not written again\n", d->detail_id);
            return -1;
        }
    ps_reference &r = table[k];
    // A mirrored reference's model holds the detail with every coordinate
    // negated: the negated rotation (a rotation again) puts each of its
    // points where the mirroring placement puts the detail's own.
    double rotation[9];
    // Negating a 3x3 matrix negates its determinant, so the mirrored case ends positive. A mirror
    // in z, diag(1, 1, -1), becomes diag(-1, -1, 1), a half turn about z, which Euler angles can
    // express.
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            rotation[3 * i + j] = d->matrix[i][j] * (mirrored ? -1.0 : 1.0);
    double orientation[6];
    if (util_matrix_to_euler_angles(rotation, orientation + 3) != 0) {
        progress_error("Error in angles calculation for detail %d\n", d->detail_id);
        return 1;
    }
    // The translation is taken without the sign change, since negating both the model's points and
    // the rotation cancels out and leaves the offset as it was.
    for (int j = 0; j < 3; j++)
        orientation[j] = d->matrix[3][j] * translator_options.units_factor / 10.0;
    // A zero is written as a zero, never as "-0".
    for (double &value : orientation)
        if (value == 0.0)
            value = 0.0;
    ps_indent += 3;
    // Counted on the first placement only, or the number would grow with each instance. Dittos and
    // designs are left out: a TAG-named detail with two dittos and three lines gets 3, one with
    // dittos alone keeps 0 and becomes a grouping node. A -1 turns to 1 at the first counted
    // member.
    if (r.instance_counter == 1)
        for (int m = 0; m < members->num_ents; m++) {
            const int id = members->ents[m];
            if (id >= 0 && id < store->num_ents &&
                (is_type(store->gco_data[id], DITTO) || is_type(store->gco_data[id], DESIGN)))
                continue;
            r.reference_kind = r.reference_kind < 0 ? 1 : r.reference_kind + 1;
        }
    write_ps_component(r.node_name, r.reference_name, r.instance_number, parent, orientation, r.reference_kind,
                       component, f);
    put_indent();
    progress_info("GCO ditto id %d output as node %s_%d\n", ditto_id, r.node_name, r.instance_number);
    // Built before the instance number goes up, because the nested components must name the parent
    // just written.
    const std::string own = std::string(r.node_name) + "_" + std::to_string(r.instance_number);
    // The table entry stays where it is: nested writes look entries up,
    // they never add any.
    r.instance_counter++;
    r.instance_number++;
    ps_detail_path.push_back(d->detail_id);
    int status = 0;
    for (int m = 0; m < members->num_ents; m++) {
        const int id = members->ents[m];
        if (!ditto_at(store, id))
            continue;
        // A failing nested ditto does not stop its siblings; the first nonzero status is kept and
        // handed up.
        int nested = write_ps_ditto_component(store, id, table, count, own.c_str(), component, f);
        if (status == 0)
            status = nested;
    }
    ps_detail_path.pop_back();
    ps_indent -= 3;
    return status;
}

int write_ps_file(const char *output_path, gco_block *store, ps_reference *table, int count, int root_geometry)
{
    std::string folder = output_path;
    // Without this "out/asm1/" would leave nothing after its last separator; now the root becomes
    // "asm1" and its ITEM-NAME "ASM1". A lone "/" is kept.
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    std::error_code failed;
    // Creates one level only. A failure is not reported here but shows when the file inside the
    // folder cannot be opened.
    if (!std::filesystem::exists(folder, failed))
        std::filesystem::create_directory(folder, failed);
    const std::string path = folder + "/_ps";
    int why = 0;
    FILE *f = util_open_side_file(path.c_str(), getenv("QX_APPEND_TO_CONFIRM_FILE") ? 1 : 0, &why);
    if (!f) {
        progress_error("Error - failure to open _ps file for write access\n");
        progress_error("File name %s\n", output_path);
        // Falls back to 1, so that a failed open cannot be returned as 0.
        return why ? why : 1;
    }
    char root[PS_NAME_SIZE];
    char encoded[PS_NAME_SIZE];
    const char *last = folder.c_str() + last_dir_separator(folder.c_str()) + 1;
    ps_name_form(last, root, sizeof root, 0);
    root_item_name = ps_name_form(last, encoded, sizeof encoded, 1);
    const double placed_at_origin[6] = {0, 0, 0, 0, 0, 0};
    int component = 0;
    write_ps_component(root, root_item_name.c_str(), 1, "NULL", placed_at_origin, 0, &component, f);
    progress_info("Root node output as %s_1\n", root);
    const std::string root_parent = std::string(root) + "_1";
    if (root_geometry > 0) {
        const std::string node = std::string("geom-") + root;
        // Kind 1 makes this a model component under the root. The item name is cut to 20
        // characters, "geom-" and the first 15 of the root name.
        write_ps_component(node.c_str(), node.substr(0, 20).c_str(), 1, root_parent.c_str(), placed_at_origin, 1,
                           &component, f);
        progress_info("Root Node Geometry Present... Added Node %s_1 to contain it\n", node.c_str());
    }
    // Both are file-level state, cleared so that nothing carries over from an earlier file.
    ps_indent = 0;
    ps_detail_path.clear();
    int status = 0;
    // Only dittos with usage 'n' start a component under the root; others are reached through the
    // detail that holds them. Unlike the nested loop, this one stops at the first failure.
    for (int id = 0; id < store->num_ents && status == 0; id++) {
        const gco_data &e = store->gco_data[id];
        if (is_type(e, DITTO) && e.entity && e.header->usage == 'n')
            status = write_ps_ditto_component(store, id, table, count, root_parent.c_str(), &component, f);
    }
    // Buffered lines may reach the disk only here, so a full disk can first show at the close; -1
    // then replaces the earlier status.
    if (fclose(f) != 0) {
        progress_raw("Error in close of text file\n");
        progress_error("Error - failure to close _ps file\n");
        progress_error("File name %s\n", path.c_str());
        return -1;
    }
    return status;
}

int write_product_structure_catia(const char *catia_file, char *, int, gco_block *store, detail_file_record *details,
                                  int *, int *, int *)
{
    int details_count = 0, root_geometry = 0;
    for (int id = 0; id < store->num_ents; id++) {
        const gco_data &e = store->gco_data[id];
        if (is_type(e, DETAIL))
            details_count++;
        else if (e.he_id >= 0 && e.header && e.header->usage == 'n' && !is_type(e, DITTO) && !is_type(e, DESIGN))
            root_geometry++;
    }
    // A detail needs at most two entries, plain and mirrored. The extra one keeps the table from
    // being empty when there are no details, so a ditto naming a missing detail gets the TAG error
    // and not the out of memory one.
    const int room = 2 * details_count + 1;
    std::vector<ps_reference> table(static_cast<size_t>(room));
    int count = 0;
    int status = build_ps_reference_table(store, table.data(), room, &count);
    if (status == 0) {
        warn_missing_sub_models(details);
        status = write_ps_file(catia_file, store, table.data(), count, root_geometry);
    }
    // Failure is passed on through write_status and the final status line; the return value is 0
    // either way.
    if (status != 0)
        translator_options.write_status = 1;
    print_final_status("CATIA _ps", "", catia_file, 0, status == 0 ? 1 : 3);
    return 0;
}
