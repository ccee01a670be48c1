// Patterns of the NX stand-in: a pattern part's content placed on the
// current drawing as one object. The pattern keeps a reference to its
// pattern part and how many objects it held; the content itself stays in
// the pattern part, as NX's pattern keeps it.
#include "platform/nx_drafting/nx_patterns.h"

#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_part_rows.h"
#include "platform/nx_drafting/nx_pmi_drafting.h"
#include "platform/nx_drafting/nx_view_model.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_patt.h"
#include "platform/nx_ugopen/uf_tabnot.h"

#include <cmath>
#include <cstring>
#include <sys/stat.h>

using namespace nx;
using json = nlohmann::json;
using nx::part_values::whole_at;
using nx::part_values::whole_of;

namespace {

// Places a pattern part on the current drawing as one object, answers enquiries about it, and
// writes and reads its record in the part file. The placement stays in the object's own values,
// while the file name, scale option, display parameters and content count sit in the part's
// patterns map under the object's index. uc5823 makes both halves, and the calls that take a
// pattern tag reach the record through pattern_of. pattern_json and read_pattern carry the record
// through saving and loading, so their keys and limits must agree.
bool regular_file(const std::string &path)
{
    // stat follows symbolic links, so a link to a regular file passes, while a directory or a
    // missing path does not.
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The objects a pattern part shows: what is displayable, without the
// part's WCS and standard furniture.
int content_of(const Part *p)
{
    int n = 0;
    // The walk starts from null and ends when next_object gives null.
    for (Object *o = nullptr; (o = next_object(p, o));)
        if (is_displayable_type(o->type) && o != p->wcs && o->type != UF_coordinate_system_type &&
            o->type != UF_group_type && o->type != UF_expression_type)
            n++;
    return n;
}

std::string pattern_name_of(const std::string &file)
{
    // "/lib/frame.prt" gives the base "frame.prt" and then "frame". The last four characters go
    // whatever they are, and a base of four or fewer is kept whole, so ".prt" stays ".prt".
    size_t slash = file.rfind('/');
    std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    return base.size() > 4 ? base.substr(0, base.size() - 4) : base;
}

int pattern_of(tag_t tag, Object **obj, Pattern **data)
{
    // The type check comes first because the index is a key into the patterns map just for pattern
    // objects. The pointer handed out is into the map itself, so writing through it changes the
    // stored record.
    int status = typed_object(tag, UF_pattern_type, obj);
    if (status != 0)
        return status;
    *data = &(*obj)->part->patterns[(*obj)->index];
    return 0;
}

bool flag(int v)
{
    return v == 0 || v == 1;
}

}  // namespace

extern "C" int uc5823(const char *file, const char *pattern_name, int scale_option,
                      const double placement[UF_PATT_PLACEMENT_VALUES], tag_t *pattern)
{
    NX_ENTER_PART("uc5823", p);
    if (pattern == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *pattern = NULL_TAG;
    // The first nine placement values must pass as an orientation matrix, the next three are the
    // origin, and the value at 12 must not be zero. read_pattern repeats the matrix and nonzero
    // tests on loading, so a change here belongs there too.
    if (file == nullptr || pattern_name == nullptr || placement == nullptr ||
        !finite_values(placement, UF_PATT_PLACEMENT_VALUES) || check_matrix(placement) != 0 || placement[12] == 0 ||
        (scale_option != 1 && scale_option != 2))
        return NX_ERR_BAD_ARGUMENT;
    std::string path = part_file_name(file);
    if (path.empty())
        return NX_ERR_BAD_FILE_NAME;
    // An empty pattern name falls back to the file's base name, and the length limit below applies
    // to that derived name as well.
    std::string name = pattern_name[0] != '\0' ? std::string(pattern_name) : pattern_name_of(path);
    if (name.size() > UF_OBJ_NAME_NCHARS)
        return NX_ERR_NAME_TOO_LONG;
    // The pattern is made dependent on the drawing's sheet view further down, so a drawing without
    // one is refused here.
    Object *drawing = p->current_drawing;
    if (drawing == nullptr || sheet_view_of(drawing) == nullptr)
        return NX_ERR_NO_DRAWING;
    if (!regular_file(path))
        return NX_ERR_FILE_NOT_FOUND;
    // The pattern part is read whole and let go: what it holds is counted,
    // and a file that is no part is refused before anything is made.
    Part *source = nullptr;
    int status = load_part_file(path, &source);
    if (status != 0)
        return status;
    // The count is taken once, at placement. Later edits of the pattern part do not alter the
    // number stored.
    int content = content_of(source);
    destroy_part(source);

    Shape shape;
    shape.type = UF_pattern_type;
    shape.named = true;
    set_values(shape, placement, UF_PATT_PLACEMENT_VALUES);
    Object *o = create_object(p, shape);
    if (o == nullptr)
        return NX_ERR_NO_MEMORY;
    // The object already exists here, so a failure in naming or dependency deletes it again and
    // the caller's tag stays null.
    if (set_object_name(o, name) != 0 || set_dependency(o, sheet_view_of(drawing)) != 0) {
        delete_object(o);
        return NX_ERR_NO_MEMORY;
    }
    // The map entry is made after the last step that can refuse, so a refused call leaves no
    // record behind.
    Pattern &data = p->patterns[o->index];
    data.archive = path;
    data.scale_option = scale_option;
    data.content = content;
    part_changed(p);
    *pattern = o->tag;
    return 0;
}

extern "C" int uc5822(tag_t pattern, char pattern_name[UF_OBJ_NAME_BUFSIZE], char archive_name[MAX_FSPEC_BUFSIZE],
                      int *view_dependency, int *layer, int *retrieve_status,
                      double placement[UF_PATT_PLACEMENT_VALUES])
{
    NX_ENTER_INIT("uc5822");
    if (pattern_name == nullptr || archive_name == nullptr || view_dependency == nullptr || layer == nullptr ||
        retrieve_status == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    Pattern *data;
    int status = pattern_of(pattern, &o, &data);
    if (status != 0)
        return status;
    // The archive name is the path stored at placement. The retrieve status is worked out anew
    // from the disk at each call: 1 while a regular file is there, 2 once it is gone.
    copy_text(pattern_name, UF_OBJ_NAME_BUFSIZE, name_of(o));
    copy_text(archive_name, MAX_FSPEC_BUFSIZE, data->archive);
    *view_dependency = dependent_view(o) != nullptr ? 1 : 0;
    *layer = o->layer;
    *retrieve_status = regular_file(data->archive) ? 1 : 2;
    // The placement is optional: a null pointer skips it, unlike the other outputs, which are
    // required.
    if (placement != nullptr)
        std::memcpy(placement, o->d, UF_PATT_PLACEMENT_VALUES * sizeof(double));
    return 0;
}

extern "C" int UF_PATT_set_params(tag_t pattern, int origin_marker, int boundary, int content_display)
{
    NX_ENTER_INIT("UF_PATT_set_params");
    Object *o;
    Pattern *data;
    int status = pattern_of(pattern, &o, &data);
    if (status != 0)
        return status;
    if (!flag(origin_marker) || !flag(boundary) || !flag(content_display))
        return NX_ERR_BAD_ARGUMENT;
    const int params[3] = {origin_marker, boundary, content_display};
    // The part is marked changed just when a value differs, so setting the same three flags again
    // does not count as an edit.
    if (std::memcmp(params, data->params, sizeof params) != 0)
        part_changed(o->part);
    std::memcpy(data->params, params, sizeof params);
    return 0;
}

extern "C" int UF_PATT_ask_params(tag_t pattern, int *origin_marker, int *boundary, int *content_display)
{
    NX_ENTER_INIT("UF_PATT_ask_params");
    if (origin_marker == nullptr || boundary == nullptr || content_display == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    Pattern *data;
    int status = pattern_of(pattern, &o, &data);
    if (status != 0)
        return status;
    *origin_marker = data->params[0], *boundary = data->params[1], *content_display = data->params[2];
    return 0;
}

extern "C" int UF_PATT_ask_content_count(tag_t pattern, int *count)
{
    NX_ENTER_INIT("UF_PATT_ask_content_count");
    if (count == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    Pattern *data;
    int status = pattern_of(pattern, &o, &data);
    if (status != 0)
        return status;
    *count = data->content;
    return 0;
}

extern "C" int UF_DRF_ask_origin(tag_t object, double origin[3])
{
    NX_ENTER_INIT("UF_DRF_ask_origin");
    if (origin == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    int status = live_object(object, &o);
    if (status != 0)
        return status;
    PmiDrafting pmi;
    // PMI instances are tried first because they can carry the drafting types tested below, yet
    // their origin comes from the PMI data and not from the object's own values.
    if (pmi_drafting_view(o, pmi)) {
        std::memcpy(origin, pmi.origin, sizeof pmi.origin);
        return 0;
    }
    // Notes, dimensions and tabular notes keep their origin first, a
    // pattern after its orientation.
    bool first = o->type == UF_drafting_entity_type || o->type == UF_dimension_type || o->type == UF_tabular_note_type;
    // For a pattern, values 0 to 8 are the orientation, so the origin is read from 9, 10 and 11.
    // Types without a known place for it give null and end as a wrong type.
    const double *at = o->type == UF_pattern_type ? o->d + 9 : first ? o->d : nullptr;
    if (at == nullptr)
        return NX_ERR_WRONG_TYPE;
    std::memcpy(origin, at, 3 * sizeof(double));
    return 0;
}

namespace nx {

json pattern_json(const Object *o)
{
    if (o->type != UF_pattern_type)
        return json();
    // find is used so that writing a part never adds an empty record, as indexing the map would.
    auto it = o->part->patterns.find(o->index);
    if (it == o->part->patterns.end())
        return json();
    const Pattern &d = it->second;
    // The three numbers in braces become a JSON array, the form read_pattern asks for.
    return {{"archive", d.archive},
            {"content", d.content},
            {"params", {d.params[0], d.params[1], d.params[2]}},
            {"scale_option", d.scale_option}};
}

int read_pattern(Object *o, const json &j)
{
    // The placement must already be in the object's values when this runs, since it is checked
    // here and not read from the JSON.
    if (o->type != UF_pattern_type || !j.is_object() || check_matrix(o->d) != 0 || o->d[12] == 0)
        return NX_ERR_DAMAGED_PART_FILE;
    try {
        Pattern d;
        d.archive = j.at("archive").get<std::string>();
        d.content = (int)whole_at(j, "content", INT32_MIN, INT32_MAX, "pattern");
        d.scale_option = (int)whole_at(j, "scale_option", INT32_MIN, INT32_MAX, "pattern");
        const json &params = j.at("params");
        if (!params.is_array() || params.size() != 3)
            return NX_ERR_DAMAGED_PART_FILE;
        for (int i = 0; i < 3; i++)
            d.params[i] = whole_of<int>(params[(size_t)i], "pattern", "params");
        // Whether the pattern part still exists is not checked, so a part opens without it and
        // uc5822 then reports status 2.
        if (d.archive.empty() || d.archive.size() > MAX_FSPEC_NCHARS || d.content < 0 ||
            (d.scale_option != 1 && d.scale_option != 2) || !flag(d.params[0]) || !flag(d.params[1]) ||
            !flag(d.params[2]))
            return NX_ERR_DAMAGED_PART_FILE;
        // The record is stored after all checks have passed, so damaged data does not replace what
        // the map holds.
        o->part->patterns[o->index] = d;
    } catch (const json::exception &) {
        return NX_ERR_DAMAGED_PART_FILE;
    } catch (const PartFileDamaged &) {
        return NX_ERR_DAMAGED_PART_FILE;
    }
    return 0;
}

}  // namespace nx
