// Sewing of one B-rep solid's sheets in passes, with its voids subtracted.
#include "parasolid/write/ps_solid_sewing.h"

#include "brep/prep/log_capture.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "parasolid/errors/ps_errors.h"
#include "parasolid/geometry/ps_lists.h"
#include "parasolid/write/ps_kernel_environment.h"
#include "parasolid/write/ps_sew_bodies.h"
#include "platform/kernel_ki/ki_body_ops.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_marks.h"
#include "platform/kernel_ki/ki_mass.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"
#include "platform/kernel_ki/pk_sew.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_map>
#include <cstdio>
#include <vector>

namespace {

int solid_entity_class(int tag)
{
    int types[20] = {0}, room = 20, n = 0, ifail = 0;
    ENENTY(&tag, &room, types, &n, &ifail);
    return ifail == 0 && n >= 2 ? types[1] : 0;
}

int solid_face_count(int body)
{
    int klass = KI_class_face, list = 0, count = 0, ifail = 0, ignored = 0;
    IDCOEN(&body, &klass, &list, &count, &ifail);
    if (list != 0)
        DELENT(&list, &ignored);
    return ifail == 0 ? count : 0;
}

int solid_body_type(int body)
{
    int type = 0, ifail = 0;
    ENBYTY(&body, &type, &ifail);
    return ifail == 0 ? type : 0;
}

// MASSPR with a selector: the first value of list `which` (0 periphery, 1
// amount, 3 centre: three values) into out; the kernel's code.
int solid_mass(int body, int selector, int which, double *out)
{
    double density = 1, accuracy = 0.95;
    int lists[5] = {0, 0, 0, 0, 0}, ifail = 0;
    MASSPR(&body, &density, &selector, &accuracy, &lists[0], &lists[1], &lists[2], &lists[3], &lists[4], &ifail);
    if (ifail == 0) {
        int start = 1, count = which == 3 ? 3 : 1;
        GTRLLI(&lists[which], &start, &count, out, &ifail);
    }
    int ignored = 0;
    for (int l : lists)
        if (l != 0)
            DELENT(&l, &ignored);
    return ifail;
}

// The volume line of a report: kernel cubic metres in model units, and
// the unit's word.
void solid_report_volume(const char *title, double kernel_volume, bool say_unit)
{
    double uf = translator_options.units_factor;
    double v = kernel_volume * 1e9 / (uf * uf * uf);
    if (v > 0.001)
        progress_info("%s %.5f", title, v);
    else if (v > 1e-6)
        progress_info("%s %.8f", title, v);
    else
        progress_info("%s %e", title, v);
    bool unknown = false;
    if (std::fabs(uf - 1) < 1e-7)
        progress_continue(" cubic mms\n");
    else if (units_are_inches(uf, 1e-7))
        progress_continue(" cubic ins\n");
    else if (std::fabs(uf - 1000) < 1e-7)
        progress_continue(" cubic metres\n");
    else {
        progress_continue(" cubic units\n");
        unknown = true;
    }
    if (unknown && say_unit)
        progress_info("INFO : 1 unit = %f mms\n", uf);
}

// A roll-back mark of either environment; 0 when it was set.
int solid_mark(int environment, int *mark)
{
    int code = 0;
    if (environment == PS_ENVIRONMENT_NX_JT)
        code = PK_MARK_create(mark);
    else
        ROLSMK(&code);
    return code;
}

int solid_goto(int environment, int mark)
{
    int code = 0;
    if (environment == PS_ENVIRONMENT_NX_JT)
        code = PK_MARK_goto(mark);
    else
        ROLBLM(&code);
    return code;
}

// Box a inside box b (low x, y, z, high x, y, z).
bool solid_box_inside(const double a[6], const double b[6])
{
    for (int k = 0; k < 3; k++)
        if (a[k] < b[k] || a[k + 3] > b[k + 3])
            return false;
    return true;
}

// The result of a subtraction: the bodies made, the list deleted.
std::vector<int> solid_results(int list, int count)
{
    std::vector<int> out(static_cast<size_t>(count > 0 ? count : 0));
    int start = 1, ifail = 0, ignored = 0;
    if (count > 0)
        GTTGLI(&list, &start, &count, out.data(), &ifail);
    if (list != 0)
        DELENT(&list, &ignored);
    return out;
}

// What makes two one-face sheets the same face: their vertices, the area
// and the centre of area, each to a tenth of a micrometre (kernel metres).
long long grid(double v)
{
    return std::llround(v * 1e7);
}

// The vertices of a one-face sheet as a sorted set on that grid; empty for
// a body that is no one-face sheet or whose vertices cannot be read.
std::string vertex_key(int body)
{
    if (solid_face_count(body) != 1)
        return std::string();
    std::vector<std::array<long long, 3>> points;
    int klass = KI_class_vertex, list = 0, count = 0, ifail = 0;
    IDCOEN(&body, &klass, &list, &count, &ifail);
    for (int vertex : solid_results(list, ifail == 0 ? count : 0)) {
        int point = 0;
        double xyz[3] = {0, 0, 0};
        IDPOFV(&vertex, &point, &ifail);
        if (ifail == 0 && point != 0)
            OUTPOI(&point, xyz, &ifail);
        if (ifail != 0)
            return std::string();
        points.push_back({grid(xyz[0]), grid(xyz[1]), grid(xyz[2])});
    }
    std::sort(points.begin(), points.end());
    std::string key;
    for (const auto &p : points)
        key += " " + std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    return key;
}

// A sheet met so far under its vertex key. Its area and centre are measured
// only when another sheet has the same vertices, so that the solids whose
// faces all differ (nearly all) pay no mass property per face.
struct seen_sheet {
    int body;
    int measured;  // 0 not yet, 1 measured, -1 cannot be measured
    std::string area;
};

void measure_sheet(seen_sheet *s)
{
    if (s->measured != 0)
        return;
    double area = 0, centre[3] = {0, 0, 0};
    if (solid_mass(s->body, 14003, 1, &area) != 0 || solid_mass(s->body, 14003, 3, centre) != 0) {
        s->measured = -1;
        return;
    }
    s->area = std::to_string(std::llround(area * 1e14));
    for (double c : centre)
        s->area += " " + std::to_string(grid(c));
    s->measured = 1;
}

// The one-face sheets that lie on another of the solid's faces (the same
// face listed twice, or faces made coincident) are deleted before sewing:
// sewing meets every copy at every edge, and its work grows with the
// number of ways the copies pair. The first of each kind is kept.
void delete_coincident_sheets(std::vector<int> *bodies)
{
    std::unordered_map<std::string, std::vector<seen_sheet>> seen;
    std::vector<int> kept;
    int deleted = 0;
    for (int body : *bodies) {
        std::string key = vertex_key(body);
        if (key.empty()) {
            kept.push_back(body);
            continue;
        }
        std::vector<seen_sheet> &same = seen[key];
        seen_sheet sheet{body, 0, std::string()};
        bool twin = false;
        if (!same.empty()) {
            measure_sheet(&sheet);
            for (size_t k = 0; k < same.size() && sheet.measured > 0 && !twin; k++) {
                measure_sheet(&same[k]);
                twin = same[k].measured > 0 && same[k].area == sheet.area;
            }
        }
        if (twin) {
            int ifail = 0;
            DELENT(&body, &ifail);
            deleted++;
            continue;
        }
        same.push_back(sheet);
        kept.push_back(body);
    }
    if (deleted > 0)
        progress_warning("WARNING : %d faces lie on other faces of the solid and were left out before sewing\n",
                         deleted);
    *bodies = kept;
}

// The diagonal of the box of a body's vertices (metres), a length its own
// box cannot be shorter than; 0 when it has fewer than two vertices or
// they cannot be read.
double vertex_box_diagonal(int body)
{
    int klass = KI_class_vertex, list = 0, count = 0, ifail = 0;
    IDCOEN(&body, &klass, &list, &count, &ifail);
    std::vector<int> vertices = solid_results(list, ifail == 0 ? count : 0);
    if (vertices.size() < 2)
        return 0;
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    for (size_t k = 0; k < vertices.size(); k++) {
        int point = 0;
        double xyz[3] = {0, 0, 0};
        IDPOFV(&vertices[k], &point, &ifail);
        if (ifail == 0 && point != 0)
            OUTPOI(&point, xyz, &ifail);
        if (ifail != 0 || point == 0)
            return 0;
        for (int i = 0; i < 3; i++) {
            lo[i] = k == 0 ? xyz[i] : std::min(lo[i], xyz[i]);
            hi[i] = k == 0 ? xyz[i] : std::max(hi[i], xyz[i]);
        }
    }
    return std::sqrt((hi[0] - lo[0]) * (hi[0] - lo[0]) + (hi[1] - lo[1]) * (hi[1] - lo[1]) +
                     (hi[2] - lo[2]) * (hi[2] - lo[2]));
}

// The sizes of one solid's sheets that bound its sewing tolerance: a
// tenth of the smallest box diagonal among them (metres), so that sewing
// never closes a gap as large as a face of the body. The fixed start of
// 1e-4 m sewed a 0.01 mm box across its 0.002 mm hole. The boxes are
// measured only where a tolerance asked could reach the limit (`sewing_limit_below`):
// a sheet's box is never shorter than the span of its vertices, and the
// kernel's box of a free-form face searches its whole surface, which was
// most of the time a sphere's or torus's solid took.
struct sheet_sizes {
    std::vector<int> bodies;
    std::vector<double> spans;  // of each body's vertices; 0 when unknown
    std::vector<bool> measured;
    double smallest = 0;  // the smallest box measured, 0 for none
};

sheet_sizes sheet_sizes_of(const std::vector<int> &bodies)
{
    sheet_sizes s;
    s.bodies = bodies;
    for (int body : bodies)
        s.spans.push_back(vertex_box_diagonal(body));
    s.measured.assign(bodies.size(), false);
    return s;
}

// The limit as far as it can lie below `tolerance`: the boxes of every sheet
// whose vertices span less than ten times it are measured (a tenth of a
// longer box is no limit below it); 0 when no box is known.
double sewing_limit_below(sheet_sizes *s, double tolerance)
{
    for (size_t k = 0; k < s->bodies.size(); k++) {
        if (s->measured[k] || s->spans[k] >= 10 * tolerance)
            continue;
        s->measured[k] = true;
        double b[6] = {0, 0, 0, 0, 0, 0};
        int ifail = 0, body = s->bodies[k];
        ENBXEN(&body, b, &ifail);
        if (ifail != 0)
            continue;
        const double d =
            std::sqrt((b[3] - b[0]) * (b[3] - b[0]) + (b[4] - b[1]) * (b[4] - b[1]) + (b[5] - b[2]) * (b[5] - b[2]));
        if (d > 0 && (s->smallest == 0 || d < s->smallest))
            s->smallest = d;
    }
    return 0.1 * s->smallest;
}

// The smallest face's diagonal for the messages: the smallest box measured,
// or a vertices' span where that is smaller.
double smallest_face_size(const sheet_sizes &s)
{
    double smallest = s.smallest;
    for (size_t k = 0; k < s.bodies.size(); k++)
        if (!s.measured[k] && s.spans[k] > 0 && (smallest == 0 || s.spans[k] < smallest))
            smallest = s.spans[k];
    return smallest;
}

}  // namespace

int sew_brep_solid_bodies(int is_brep, int nfailed, int *tags, int capacity, int *ntags)
{
    if (*ntags < 0 || *ntags > capacity) {
        progress_error("Error in sewing - %d tags for an array of %d\n", *ntags, capacity);
        return -1;
    }
    std::vector<int> bodies, assemblies, set_aside;
    for (int k = 0; k < *ntags; k++) {
        int klass = solid_entity_class(tags[k]);
        if (klass == KI_class_assembly)
            assemblies.push_back(tags[k]);
        else if (klass == KI_class_body)
            bodies.push_back(tags[k]);
    }
    delete_coincident_sheets(&bodies);
    const std::vector<int> started(bodies);
    int mode = is_brep ? (nfailed == 0 ? 1 : 2) : 3;
    int environment =
        ps_kernel_environment("INFO : Sewing in PS environment (%d)\n", "INFO : Sewing in NX/JT environment (%d)\n");
    void *host = nullptr;
    int code = PK_ERROR_ask_callbacks(&host);
    if (code != 0)
        progress_error("ERROR : %d Asking Parasolid Error handling \n", code);
    if (host != nullptr) {
        void *none = nullptr;
        code = PK_ERROR_register_callbacks(&none);
        if (code != 0)
            progress_error("ERROR : %d Registering Null Parasolid Error handling \n", code);
    }
    double start_tolerance = translator_options.pssew_tol > 0 ? translator_options.pssew_tol / 1000 : 1e-4;
    sheet_sizes sizes = sheet_sizes_of(bodies);
    // Twice the start: a box's tenth at or above that cannot lower the start.
    double limit = sewing_limit_below(&sizes, 2 * start_tolerance);
    if (limit > 0 && start_tolerance > limit) {
        progress_info(
            "INFO : Sewing tolerance %g metres is more than a tenth of the smallest face (%g metres) - "
            "%g metres used\n",
            start_tolerance, 10 * limit, limit);
        start_tolerance = limit;
    }
    double tolerance = start_tolerance;
    const char *prefix = translator_options.csgfix ? "" : "Failed ";
    if (mode == 1)
        progress_info("INFO : %sBrep Solid with ALL faces successfully translated separately\n", prefix);
    else if (mode == 2)
        progress_info("INFO : %sBrep Solid with NOT ALL faces successfully translated separately\n", prefix);
    else
        progress_info("INFO : Open Solid with more than one face successfully translated separately\n");
    progress_info("INFO : Invoking Parasolid Sewing - tolerance = %g metres\n", tolerance);

    PK_BODY_sew_bodies_o_t options;
    fill_ps_sew_options(4, &options);
    std::vector<int> sewn_out, unsewn_out;
    int sew_error = 0, solids = 0, n_groups_last = 0;
    for (int pass = 0; pass < 4; pass++) {
        int mark = 0;
        bool marked = solid_mark(environment, &mark) == 0;
        FILE *saved = nullptr;
        char *path = nullptr;
        bool captured = begin_log_capture(&saved, &path) == 0;
        const std::vector<int> &given = pass == 3 ? started : bodies;
        int n_sewn = 0, n_unsewn = 0, n_groups = 0, *sewn = nullptr, *unsewn = nullptr;
        PK_BODY_problem_group_t *groups = nullptr;
        sew_error = PK_BODY_sew_bodies(static_cast<int>(given.size()), given.data(), tolerance, &options, &n_sewn,
                                       &sewn, &n_unsewn, &unsewn, &n_groups, &groups);
        sewn_out.assign(sewn, sewn + n_sewn);
        unsewn_out.assign(unsewn, unsewn + n_unsewn);
        n_groups_last = n_groups;
        if ((code = PK_MEMORY_free(sewn)) != 0)
            progress_error("ERROR : %d Freeing sewn body array \n", code);
        if ((code = PK_MEMORY_free(unsewn)) != 0)
            progress_error("ERROR : %d Freeing unsewn body array \n", code);
        if ((code = PK_MEMORY_free(groups)) != 0)
            progress_error("ERROR : %d Freeing problem groups array \n", code);
        solids = 0;
        int removed = 0;
        std::vector<int> kept_aside;
        if (sew_error == 0) {
            for (int body : sewn_out) {
                if (solid_body_type(body) == KI_body_solid) {
                    solids++;
                    progress_info("INFO : Solid body with %d faces\n", solid_face_count(body));
                } else {
                    progress_info("INFO : Sheet body with %d faces\n", solid_face_count(body));
                }
            }
            // A one-face sheet that sewed to nothing is set aside.
            for (int body : unsewn_out) {
                int faces = solid_face_count(body);
                if (faces > 1 || pass == 3)
                    progress_info("INFO : Sheet body with %d faces\n", faces);
                else if (std::find(bodies.begin(), bodies.end(), body) != bodies.end()) {
                    kept_aside.push_back(body);
                    removed++;
                }
            }
        }
        bool last = sew_error != 0 || solids >= static_cast<int>(sewn_out.size()) || mode != 1 || pass == 3 || !marked;
        if (last) {
            for (int body : kept_aside)
                set_aside.push_back(body);
            if (sew_error == 0)
                for (int body : kept_aside)
                    unsewn_out.erase(std::find(unsewn_out.begin(), unsewn_out.end(), body));
            if (captured)
                commit_log_capture(saved, path);
            break;
        }
        for (int body : kept_aside) {
            set_aside.push_back(body);
            bodies.erase(std::find(bodies.begin(), bodies.end(), body));
        }
        const bool doubled = pass < 2 && removed == 0;
        if (pass == 2)
            tolerance = start_tolerance;
        solid_goto(environment, mark);
        // Measured after going back, while the sheets are as they came.
        if (doubled) {
            limit = sewing_limit_below(&sizes, 2 * tolerance);
            tolerance = limit > 0 ? std::min(2 * tolerance, limit) : 2 * tolerance;
        }
        if (captured)
            discard_log_capture(saved, path);
    }

    std::vector<int> out;
    if (sew_error != 0) {
        ps_solid_error_flag = 1;
        progress_error("Error %d in attempting to sew bodies\n", sew_error);
        out = started;
    } else {
        progress_info("INFO : SEWING :");
        progress_continue(" After: %d Sewn ;", static_cast<int>(sewn_out.size()));
        progress_continue(" %d Unsewn ;", static_cast<int>(unsewn_out.size()));
        progress_continue(" %d Problems\n", n_groups_last);
        if (tolerance > start_tolerance + 1e-7)
            progress_info("INFO : SEWING : tolerance increased to %g metres\n", tolerance);
        // Voids: the largest solid first, the solids inside it subtracted.
        bool subtracted = false;
        if (mode == 1 && solids >= 2) {
            std::vector<double> volumes(sewn_out.size(), 0);
            size_t largest = 0;
            for (size_t k = 0; k < sewn_out.size(); k++) {
                if (solid_mass(sewn_out[k], 14002, 1, &volumes[k]) == 0)
                    solid_report_volume("INFO : Shell with volume", volumes[k], k == 0);
                if (volumes[k] > volumes[largest])
                    largest = k;
            }
            std::swap(sewn_out[0], sewn_out[largest]);
            double outer[6] = {0};
            PK_TOPOL_find_box(sewn_out[0], outer);
            std::vector<int> tools, apart;
            for (size_t k = 1; k < sewn_out.size(); k++) {
                double box[6] = {0};
                // A lump beside the largest is a body of its own, not a void.
                if (solid_body_type(sewn_out[k]) == KI_body_solid && PK_TOPOL_find_box(sewn_out[k], box) == 0 &&
                    solid_box_inside(box, outer))
                    tools.push_back(sewn_out[k]);
                else
                    apart.push_back(sewn_out[k]);
            }
            int mark = 0;
            if (!tools.empty() && solid_mark(environment, &mark) == 0) {
                int list = 0, results = 0, n_results = 0, ifail = 0;
                create_ps_tag_list(tools.data(), static_cast<int>(tools.size()), &list);
                SUBBYS(&sewn_out[0], &list, &results, &n_results, &ifail);
                std::vector<int> made = solid_results(results, n_results);
                if (ifail == 0 && n_results == 1) {
                    progress_info("INFO : Single body created from %d sewn bodies\n",
                                  static_cast<int>(tools.size()) + 1);
                    subtracted = true;
                    tools.clear();
                } else {
                    progress_error("Failure to subtract all void bodies\n");
                    progress_error("Attempt to subtract one at a time\n");
                    solid_goto(environment, mark);
                    std::vector<int> left;
                    for (int tool : tools) {
                        int one_mark = 0;
                        solid_mark(environment, &one_mark);
                        int one = 0;
                        create_ps_tag_list(&tool, 1, &one);
                        SUBBYS(&sewn_out[0], &one, &results, &n_results, &ifail);
                        made = solid_results(results, n_results);
                        if (ifail != 0 || n_results != 1) {
                            solid_goto(environment, one_mark);
                            if (ifail == KI_non_manifold)
                                progress_error("Subtraction failure due to non-manifold condition\n");
                            else
                                progress_error("Subtraction failure due to error %d\n", ifail != 0 ? ifail : n_results);
                            left.push_back(tool);
                            continue;
                        }
                        progress_info("Subtract of %d from %d successful\n", tool, sewn_out[0]);
                        progress_info("INFO : Single body %d created from 2 sewn bodies, %d and %d\n", sewn_out[0],
                                      sewn_out[0], tool);
                        subtracted = true;
                    }
                    tools = left;
                }
            }
            std::vector<int> remaining = {sewn_out[0]};
            remaining.insert(remaining.end(), tools.begin(), tools.end());
            remaining.insert(remaining.end(), apart.begin(), apart.end());
            sewn_out = remaining;
            if (subtracted && solid_body_type(sewn_out[0]) == KI_body_solid) {
                double volume = 0;
                int failed = solid_mass(sewn_out[0], 14002, 1, &volume);
                if (failed != 0)
                    progress_info("INFO : Body mass properties calculation failed %d\n", failed);
                else
                    solid_report_volume("INFO : Final body with volume", volume, true);
            }
        }
        out = sewn_out;
        out.insert(out.end(), unsewn_out.begin(), unsewn_out.end());
    }
    // The last pass hands over the sheets set aside too: each comes back once.
    if (sew_error == 0)
        for (int body : set_aside)
            if (std::find(out.begin(), out.end(), body) == out.end())
                out.push_back(body);
    // A B-rep solid whose faces were all made but did not all sew into its
    // solid is not that solid: a solid beside sheets is the body without
    // the sheets' faces (a box without its hole). It is refused, with the
    // faces left out and the tolerance against the smallest face, rather
    // than handed on as if whole.
    if (sew_error == 0 && mode == 1) {
        int solid_bodies = 0, sheet_faces = 0, sheets = 0;
        for (int body : out) {
            if (solid_body_type(body) == KI_body_solid) {
                solid_bodies++;
            } else {
                sheets++;
                sheet_faces += solid_face_count(body);
            }
        }
        if (solid_bodies > 0 && sheets > 0) {
            ps_solid_error_flag = 1;
            progress_error(
                "Error - %d face(s) in %d sheet(s) did not sew into the solid at %g metres (smallest face "
                "%g metres) - the solid is refused\n",
                sheet_faces, sheets, tolerance, smallest_face_size(sizes));
            for (int body : out) {
                int ignored = 0;
                DELENT(&body, &ignored);
            }
            out.clear();
        }
    }
    out.insert(out.end(), assemblies.begin(), assemblies.end());
    if (static_cast<int>(out.size()) > capacity)
        out.resize(static_cast<size_t>(capacity));
    std::copy(out.begin(), out.end(), tags);
    *ntags = static_cast<int>(out.size());

    if (translator_options.mprops) {
        double uf = translator_options.units_factor, s = 1000 / uf;
        for (int k = 0; k < *ntags; k++) {
            int type = solid_body_type(tags[k]);
            if (type != KI_body_solid && type != KI_body_sheet)
                continue;
            double value = 0, centre[3] = {0, 0, 0};
            if (type == KI_body_solid) {
                if (solid_mass(tags[k], 14003, 1, &value) == 0)
                    progress_info("Solid body volume %f ", value * s * s * s);
                else
                    progress_info("Solid body volume access failed\n");
                if (solid_mass(tags[k], 14003, 0, &value) == 0)
                    progress_continue(" body area %f\n", value * s * s);
                else
                    progress_continue("\nSolid body area access failed\n");
            } else {
                if (solid_mass(tags[k], 14003, 1, &value) == 0)
                    progress_info("Sheet body area %f\n", value * s * s);
                else
                    progress_info("Sheet body area access failed\n");
            }
            if (solid_mass(tags[k], 14003, 3, centre) == 0)
                progress_info(type == KI_body_solid ? "Centre of gravity %f, %f, %f\n" : "Centre of area %f, %f, %f\n",
                              centre[0] * s, centre[1] * s, centre[2] * s);
            else
                progress_info("C.O.G. access failed\n");
        }
    }
    code = PK_ERROR_register_callbacks(&host);
    if (code != 0)
        progress_error("ERROR : %d Registering UG Parasolid Error handling \n", code);
    return sew_error == 0 ? 0 : -1;
}
