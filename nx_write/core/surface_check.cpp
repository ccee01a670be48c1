// The surface check of written solids; see surface_check.h.
#include "nx_write/core/surface_check.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/record_vectors.h"
#include "gco/reports/paired_sort.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/brep_extraction.h"
#include "nx_write/core/nx_writer.h"
#include "parasolid/geometry/ps_lists.h"
#include "platform/kernel_ki/ki_curve_enquiry.h"
#include "platform/kernel_ki/ki_face_enquiry.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_mend.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_ps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Measures how far the points stored with each face of a solid lie from the surfaces NX made for
// it, and lists those out of tolerance. check_brep_ent_range drives this: it walks the NX faces of
// a body, finds the store face behind each, has that face's points measured, and gathers the
// failures of the whole body in one table, which is printed and then freed. The tolerance and
// plotting switches are fixed on first use and shared by all later checks. Points are converted to
// metres for the kernel, while tolerances and reported offsets stay in model units.
const int ATTR_FACE_POINT = 241103;
const int ATTR_FACE_SPLIT = 121203;

// Fixed once per process, with the options box.
struct check_settings {
    bool fixed = false;
    double tolerance = 0.0001;
    bool plot_errors = false;
    bool plot_facets = false;
} settings;

// A positive number from the environment, else 0 (a text that is not a
// number is refused with a warning).
double positive_env_number(const char *name)
{
    const char *text = std::getenv(name);
    if (!text || !*text)
        return 0;
    char *end = nullptr;
    double v = std::strtod(text, &end);
    // The whole text must be a number, so "0.01mm" is refused because of its tail. Written as !(v
    // > 0), the test also turns away NaN along with zero and negative values.
    if (end == text || *end != '\0' || !(v > 0)) {
        progress_warning("Warning - %s \"%s\" is not a positive number - not used\n", name, text);
        return 0;
    }
    return v;
}

// Runs its body once, however often it is called, so the options box is printed a single time and
// later changes to the options or the environment have no effect. Functions that read settings
// call it first.
void fix_settings(void)
{
    if (settings.fixed)
        return;
    settings.fixed = true;
    double uf = effective_units_factor(translator_options.units_factor);
    // The translator option wins over the environment variable, which is not even read when the
    // option is positive. Without either, the default of 0.0001 applies.
    double user = translator_options.surf_check_tol > 0 ? translator_options.surf_check_tol
                                                        : positive_env_number("QXL_SURF_CHCK_TOL");
    // The tolerance is given in millimetres and divided by the units factor to suit model units:
    // with 25.4 for inches, 0.0001 becomes about 0.0000039.
    settings.tolerance = (user > 0 ? user : 0.0001) / uf;
    // Only the presence of the variable counts; its value is not looked at.
    settings.plot_errors = translator_options.plot_surf_check_errors || std::getenv("QXL_CREATE_ERR_PTS");
    settings.plot_facets = std::getenv("QXL_CREATE_FACET_PTS") != nullptr;
    progress_info("\n");
    progress_info("<CHCK>+----------------------Surface Checking Options-----------------------+\n");
    progress_info("<CHCK>|                                                                     |\n");
    if (user > 0) {
        progress_info("<CHCK>| User Surface Offset Tolerance Setting : %1.10f             mm |\n", settings.tolerance);
    } else {
        progress_info("<CHCK>| Default Surface Offset Tolerance      : %1.10f             mm |\n", settings.tolerance);
        progress_info("<CHCK>| (please note environment variable 'QXL_SURF_CHCK_TOL' or command    |\n");
        progress_info("<CHCK>|  line option 'surf_check_tol' can be used to set this value)        |\n");
    }
    progress_info("<CHCK>|                                                                     |\n");
    if (settings.plot_errors) {
        progress_info("<CHCK>| Error point plotting ENABLED                                        |\n");
    } else {
        progress_info("<CHCK>| (please note environment variable 'QXL_CREATE_ERR_PTS' or command   |\n");
        progress_info("<CHCK>|  line option 'plot_surf_check_error_pts' can be used to set this    |\n");
        progress_info("<CHCK>|  value)                                                             |\n");
    }
    progress_info("<CHCK>|                                                                     |\n");
    if (settings.plot_facets) {
        progress_info("<CHCK>| Facet point plotting ENABLED                                        |\n");
    } else {
        progress_info("<CHCK>| (please note environment variable 'QXL_CREATE_FACET_PTS' can be used|\n");
        progress_info("<CHCK>|  to enable Facet point plotting)                                    |\n");
    }
    progress_info("<CHCK>+---------------------------------------------------------------------+\n");
}

bool is_face(const gco_data *entries, int id)
{
    return entries[id].header && entries[id].header->entity_type == FACE;
}

// The face's FACE_SPLIT_LIST tags.
std::vector<tag_t> split_tags(gco_data *entries, int id)
{
    std::vector<tag_t> out;
    int32_t *values = nullptr;
    int n = get_int_attribute_by_code(entries, id, ATTR_FACE_SPLIT, &values);
    for (int k = 0; k < n; k++)
        out.push_back(static_cast<tag_t>(values[k]));
    std::free(values);
    return out;
}

// The unit normal of a kernel surface at (u, v) by its tangents; false
// where it cannot be had.
bool surface_normal(int surface, const double uv[2], double n[3])
{
    // The tangents are taken as differences over a small forward step in u and in v. If the kernel
    // cannot evaluate a stepped point, there is no normal and the caller keeps the plain distance.
    const double h = 1e-6;
    double p0[3], pu[3], pv[3];
    const double uv_u[2] = {uv[0] + h, uv[1]}, uv_v[2] = {uv[0], uv[1] + h};
    int ifail = 0;
    ENPOPS(&surface, uv, p0, &ifail);
    if (ifail != 0)
        return false;
    ENPOPS(&surface, uv_u, pu, &ifail);
    if (ifail != 0)
        return false;
    ENPOPS(&surface, uv_v, pv, &ifail);
    if (ifail != 0)
        return false;
    double su[3], sv[3];
    for (int k = 0; k < 3; k++) {
        su[k] = pu[k] - p0[k];
        sv[k] = pv[k] - p0[k];
    }
    // The cross product of the two differences. They are not divided by h, since only the
    // direction matters and the result is normalised. Where the surface collapses in u or v, one
    // difference vanishes and no normal can be formed.
    n[0] = su[1] * sv[2] - su[2] * sv[1];
    n[1] = su[2] * sv[0] - su[0] * sv[2];
    n[2] = su[0] * sv[1] - su[1] * sv[0];
    return util_normalise_vector(n) == 0;
}

// Adds a line unless the same face already has one with identical text. Failed points that
// coincide to the printed digits therefore show up once, though the caller counts each of them.
// When memory runs out the line is dropped and the table stays usable.
void add_error(surface_check_errors *e, tag_t face, const std::string &text)
{
    for (int k = 0; k < e->count; k++)
        if (e->tags[k] == face && text == e->texts[k])
            return;
    if (e->count >= e->capacity) {
        int room = e->capacity + 100;
        tag_t *tags = static_cast<tag_t *>(std::realloc(e->tags, sizeof(tag_t) * static_cast<size_t>(room)));
        if (!tags)
            return;
        // Stored at once, because realloc may have freed the old block. If the second realloc
        // fails, the table still holds valid pointers, and the capacity is raised only when both
        // arrays have grown.
        e->tags = tags;
        char **texts = static_cast<char **>(std::realloc(e->texts, sizeof(char *) * static_cast<size_t>(room)));
        if (!texts)
            return;
        e->texts = texts;
        e->capacity = room;
    }
    e->tags[e->count] = face;
    e->texts[e->count] = strdup(text.c_str());
    // The line counts only if its text was copied, so every text below count is non-null and can
    // be compared, printed and freed.
    if (e->texts[e->count])
        e->count++;
}

// Cuts the text rather than rounding it: 1234.567891 becomes 1234.56789. Shorter numbers are not
// padded, so 12.5 gives 12.500000.
std::string cut10(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", v);
    return std::string(text).substr(0, 10);
}

// An object without a name is given one and asked again, so this call can change the NX part. The
// result is empty if there is still no name.
std::string name_of(tag_t object)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (UF_OBJ_ask_name(object, name) != 0 || name[0] == '\0') {
        set_ent_name_ug(object);
        UF_OBJ_ask_name(object, name);
    }
    return name;
}

void report_errors(tag_t body, const std::string &body_name, surface_check_errors &e)
{
    if (e.count == 0) {
        progress_info("<CHCK>+----------------------------------------------------------------+\n");
        progress_info("<CHCK>|                  Surface Checking OK for body '%10.10s'     |\n", body_name.c_str());
        progress_info("<CHCK>+----------------------------------------------------------------+\n");
        return;
    }
    // By NX face, the order of each face's lines kept. Tags are small
    // positive numbers, so their order as integers is their order as tags.
    std::vector<int32_t> faces(static_cast<size_t>(e.count));
    for (int i = 0; i < e.count; i++)
        faces[static_cast<size_t>(i)] = static_cast<int32_t>(e.tags[i]);
    // Texts move together with their tags, which the loop below writes back, so both arrays still
    // match by index. The printing relies on equal tags being adjacent.
    sort_ints_with_names(faces.data(), e.texts, e.count);
    for (int i = 0; i < e.count; i++)
        e.tags[i] = static_cast<tag_t>(faces[static_cast<size_t>(i)]);
    const char *rule = "<CHCK>|------------+---------+----------------------------------+-----------+\n";
    progress_error("\n");
    progress_error("<CHCK>+----------------------Surface Checking Errors------------------------+\n");
    progress_error("%s", rule);
    progress_error("<CHCK>| Body Id    | Face Id |       Point                      |  Offset   |\n");
    progress_error("%s", rule);
    tag_t previous = NULL_TAG;
    for (int i = 0; i < e.count; i++) {
        // The name is looked up and shown only on the first line of each face; its further lines
        // get blanks. The body name appears on the very first line alone.
        std::string face = e.tags[i] == previous ? std::string(8, ' ') : name_of(e.tags[i]);
        if (i > 0 && e.tags[i] != previous && !face.empty() && face[0] == 'E')
            progress_error("%s", rule);
        progress_error("<CHCK>| %-10.10s | %-7.7s | %s\n", i == 0 ? body_name.c_str() : "          ", face.c_str(),
                       e.texts[i]);
        previous = e.tags[i];
    }
    progress_error("%s", rule);
    if (settings.plot_errors)
        for (int i = 0; i < e.count; i++) {
            double p[3];
            tag_t point = NULL_TAG;
            // The position is read back from the report text, whose first three numbers are the
            // coordinates in model units. The plotted point thus has the precision of the printed
            // digits, not of the original point.
            if (std::sscanf(e.texts[i], "%lf %lf %lf", &p[0], &p[1], &p[2]) == 3)
                check_uf_status("UF_CURVE_create_point for error point", UF_CURVE_create_point(p, &point));
        }
    (void)body;
}

}  // namespace

// Gives the tolerance in model units. The first call may print the options box.
double surface_check_tolerance(void)
{
    fix_settings();
    return settings.tolerance;
}

// Searches the ids first to last, both included, in two passes, so that a face whose own tag
// matches is preferred to one that merely lists the tag among its split faces. On success the
// caller owns *tags and must free it; on false *tags is null and *ntags is 0.
bool find_gco_face_for_ug_face(gco_data *entries, int first, int last, tag_t face, int *gco_face, int *ntags,
                               tag_t **tags)
{
    *gco_face = -1;
    *ntags = 0;
    *tags = nullptr;
    for (int id = first; id <= last && *gco_face < 0; id++)
        if (is_face(entries, id) && entries[id].tg_id == static_cast<int32_t>(face)) {
            *gco_face = id;
            if (nx_writer.debug)
                progress_debug("<SURF_CHCK> - Gco Face %d has matching ug tag %d\n", id, (int)face);
        }
    for (int id = first; id <= last && *gco_face < 0; id++) {
        if (!is_face(entries, id))
            continue;
        std::vector<tag_t> split = split_tags(entries, id);
        if (std::find(split.begin(), split.end(), face) != split.end()) {
            *gco_face = id;
            if (nx_writer.debug)
                progress_debug("<SURF_CHCK> - Gco Face %d (tg_id = %d) has matching label in split face list\n", id,
                               entries[id].tg_id);
        }
    }
    if (*gco_face < 0)
        return false;
    std::vector<tag_t> list = split_tags(entries, *gco_face);
    // The face itself goes last. A store face split into 51 and 52 and matched by its own tag 50
    // gives 51, 52, 50; matched through 52 it gives 51, 52, 52.
    list.push_back(face);
    *tags = static_cast<tag_t *>(std::malloc(sizeof(tag_t) * list.size()));
    if (!*tags)
        return false;
    std::copy(list.begin(), list.end(), *tags);
    *ntags = static_cast<int>(list.size());
    return true;
}

// Measures every stored point of one store face against all the NX faces made from it together, so
// a point only has to lie on one of them. Returns the number of points within tolerance and adds
// those outside to *failed, which the caller sets to 0 beforehand. *failed becomes -1 when
// measuring itself breaks down.
int check_face_points_ug(gco_data *entries, int gco_face, int ntags, const tag_t *tags, tag_t face, int *failed,
                         surface_check_errors *errors)
{
    fix_settings();
    (void)face;
    // The surfaces of the NX faces (the face itself when its surface is
    // not known), and which NX face each stands for.
    std::vector<int> measured;
    std::vector<tag_t> owner;
    for (int k = 0; k < ntags; k++) {
        tag_t ps = NULL_TAG;
        if (check_uf_status("UF_PS_ask_ps_tag_of_object for surface checking",
                            UF_PS_ask_ps_tag_of_object(tags[k], &ps)) != 0)
            continue;
        int f = static_cast<int>(ps), surface = 0, sense = 0, ifail = 0;
        IDSOFF(&f, &surface, &sense, &ifail);
        // A surface carries on past the edges of its face, so a point slightly outside the trimmed
        // boundary is not reported for that alone. Both vectors grow in step, which lets an index
        // in one find its partner in the other.
        measured.push_back(ifail == 0 && surface != 0 ? surface : f);
        owner.push_back(tags[k]);
    }
    int list = 0;
    if (measured.empty() || create_ps_tag_list(measured.data(), static_cast<int>(measured.size()), &list) != 0) {
        progress_error("<INFO> - Error writing tag_list for faces\n");
        *failed = -1;
        return 0;
    }
    int row = -1, within = 0, ignored = 0;
    // Converts model units to the metres of the kernel: a factor of 1 gives 0.001, so 25 mm
    // becomes 0.025, and 25.4 for inches gives 0.0254. Distances are divided by it on the way
    // back.
    double scale = translator_options.units_factor / 1000;
    double tol = settings.tolerance;
    Gco_attribute *items = entries[gco_face].attributes ? entries[gco_face].attributes->items : nullptr;
    int count = entries[gco_face].attributes ? entries[gco_face].attributes->count : 0;
    for (row = 0; row < count; row++) {
        double v[5] = {0, 0, 0, 0, 0};
        // Goes in as the room in v and comes back as the number of values read, so it has to be
        // set again for each row. Rows with fewer than three values hold no point and are skipped.
        int nv = 5;
        if (items[row].code != ATTR_FACE_POINT || get_attribute_double_values(entries, gco_face, row, &nv, v) != 0 ||
            nv < 3)
            continue;
        double p[3] = {v[0] * scale, v[1] * scale, v[2] * scale};
        if (settings.plot_facets) {
            // NX takes the point in model units, so the unscaled values are used here and not p.
            double at[3] = {v[0], v[1], v[2]};
            tag_t point = NULL_TAG;
            if (check_uf_status("UF_CURVE_create_point for facet point", UF_CURVE_create_point(at, &point)) == 0)
                check_uf_status("UF_OBJ_set_color for facet point", UF_OBJ_set_color(point, 4));
        }
        double q[3], uv[2], distance = 0;
        int nearest = 0, ifail = 0;
        // The nearest entity comes back inside a list of its own, from which GTTGLI takes the
        // first item.
        CLPTEN(&list, p, q, uv, &distance, &nearest, &ifail);
        if (ifail != 0) {
            progress_error("<INFO> - Error %d getting min dist from gco face %d\n", ifail, gco_face);
            *failed = -1;
            break;
        }
        int entity = 0, start = 1, one = 1;
        GTTGLI(&nearest, &start, &one, &entity, &ifail);
        // Released for every point, or the session would fill up with lists. The separate status
        // keeps the result of GTTGLI intact for the test that follows.
        DELENT(&nearest, &ignored);
        if (ifail != 0) {
            progress_error("<INFO> - Error %d getting min face ps tag from list\n", ifail);
            *failed = -1;
            break;
        }
        double d = distance / scale;
        // Second chance for a point that seems too far off: only its offset along the normal
        // counts, not a sideways gap past the end of the surface. If a flat surface ends at x =
        // 10, a point at x = 10.5 lying 0.00005 above its plane has a distance of about 0.5 but an
        // offset of 0.00005, which passes a tolerance of 0.0001. The smaller of the two is kept.
        if (!(d < tol)) {
            double n[3];
            if (surface_normal(entity, uv, n)) {
                double offset = std::fabs((q[0] - p[0]) * n[0] + (q[1] - p[1]) * n[1] + (q[2] - p[2]) * n[2]) / scale;
                d = offset < d ? offset : d;
            }
        }
        // Finds the NX face to name in the report. The loop does not stop at a match, so when
        // several faces share one surface the last of them is named.
        tag_t nx_face = NULL_TAG;
        for (size_t k = 0; k < measured.size(); k++)
            if (measured[k] == entity)
                nx_face = owner[k];
        if (nx_writer.debug)
            progress_debug("<INFO> - Face (ug tag %d), Pt (%f %f %f) - min dist = %f\n", (int)nx_face, p[0] / scale,
                           p[1] / scale, p[2] / scale, d);
        if (d < tol) {
            within++;
        } else if (d > tol) {
            (*failed)++;
            char offset[32];
            std::snprintf(offset, sizeof offset, "%7.7f", d);
            // The coordinates must stay in front, separated by blanks, since report_errors scans
            // them back for plotting. A point 12.5 0 3.25 that is off by 0.0123 reads "12.500000
            // 0.000000 3.250000 | 0.0123000 |".
            std::string text =
                cut10(p[0] / scale) + " " + cut10(p[1] / scale) + " " + cut10(p[2] / scale) + " | " + offset + " |";
            add_error(errors, nx_face, text);
            if (nx_writer.debug) {
                progress_debug("Min Dist from point to gco face %d, he_id = %d (ug_tag = %d) = %f\n", gco_face,
                               entries[gco_face].he_id, (int)nx_face, d);
                progress_debug("        Point = %f %f %f\n", p[0] / scale, p[1] / scale, p[2] / scale);
                progress_debug("Point on face = %f %f %f\n", q[0] / scale, q[1] / scale, q[2] / scale);
            }
        }
    }
    // The breaks above also lead here, so the list of surfaces is released after a kernel error
    // too.
    DELENT(&list, &ignored);
    return within;
}

// Returns -1 only when the faces of the body cannot be listed. Points out of tolerance do not
// change the result of 0; they appear in the report alone.
int check_brep_ent_range(tag_t body, gco_data *entries, int index, int num_ents)
{
    fix_settings();
    // One flag per store entry, indexed by entry id, so num_ents must be greater than every id in
    // the range of the solid.
    std::vector<char> done(static_cast<size_t>(num_ents > 0 ? num_ents : 1), 0);
    std::string body_name = name_of(body);
    uf_list_p_t faces = nullptr;
    if (check_uf_status("Error from UF_MODL_ask_body_faces", UF_MODL_ask_body_faces(body, &faces)) != 0)
        return -1;
    int n = 0;
    if (check_uf_status("Error from UF_MODL_ask_list_count for body faces", UF_MODL_ask_list_count(faces, &n)) != 0) {
        UF_MODL_delete_list(&faces);
        return -1;
    }
    int first = 0, last = 0;
    get_brep_id_range(entries, index, &first, &last);
    if (nx_writer.debug)
        progress_debug("<SURF_CHCK> : check_brep_ent_range for solid %d (hi=%d, lo=%d, gco_count=%d)\n", index, last,
                       first, num_ents);
    // One table for all faces of the body, so that the report can sort and group the lines by
    // face.
    surface_check_errors errors{nullptr, nullptr, 0, 0};
    for (int i = 0; i < n; i++) {
        tag_t face = NULL_TAG;
        if (UF_MODL_ask_list_item(faces, i, &face) != 0)
            continue;
        int gco_face = -1, ntags = 0;
        tag_t *tags = nullptr;
        // No tags are handed over when nothing is found, so there is nothing to free before moving
        // on.
        if (!find_gco_face_for_ug_face(entries, first, last, face, &gco_face, &ntags, &tags)) {
            progress_error("<SURF_CHCK : ERR> - no matching gco face found for UG face tag %d\n", (int)face);
            continue;
        }
        if (nx_writer.debug)
            progress_debug("<SURF_CHCK> : UG face (tag %d) matches gco face %d\n", (int)face, gco_face);
        // Several NX faces can lead to the same store face when it was split. The first one
        // measures its points against the whole set, and repeating that for the others would only
        // count the same points again.
        if (done[static_cast<size_t>(gco_face)]) {
            if (nx_writer.debug)
                progress_debug("<SURF_CHCK> : UG face (tag %d) already processed in gco face %d\n", (int)face,
                               gco_face);
            std::free(tags);
            continue;
        }
        done[static_cast<size_t>(gco_face)] = 1;
        int failed = 0;
        int ok = check_face_points_ug(entries, gco_face, ntags, tags, face, &failed, &errors);
        std::free(tags);
        // A breakdown is logged in every run, whereas the summaries of passed and failed points
        // appear only in debug mode.
        if (failed < 0)
            progress_error("<SURF_CHCK> : ERROR - evaluating min dist for face %d\n", gco_face);
        else if (nx_writer.debug && failed > 0 && ok > 0)
            progress_debug("<SURF_CHCK> : Warning - %d points failed (%d OK) on face tag %d\n", failed, ok, (int)face);
        else if (nx_writer.debug && failed == 0)
            progress_debug("<SURF_CHCK> :  Successful (%d) face point checking for gco face id %d (ug_face_tag = %d)\n",
                           ok, gco_face, (int)face);
        else if (nx_writer.debug)
            progress_debug("<SURF_CHCK> : ERROR - No matching points (%d failed) on gco face %d\n", failed, gco_face);
    }
    UF_MODL_delete_list(&faces);
    report_errors(body, body_name, errors);
    // The report only reorders the texts, so each is still held once and freed once. This has to
    // wait until the report is printed.
    for (int k = 0; k < errors.count; k++)
        std::free(errors.texts[k]);
    std::free(errors.texts);
    std::free(errors.tags);
    return 0;
}
