// The section reader of EXTRUDE features: output objects and the section's
// report, with NX's object type names.
#include "nx_read/features/section_data.h"

#include "frame/log/run_log.h"
#include "frame/util/util_files.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_cfi.h"
#include "platform/nx_ugopen/uf_modl_mswp.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#define REPORT_UF(call, status) report_uf_call_error("section_data.cpp", __LINE__, call, status)

namespace {

const char *const kSectionRole = "Extrude Section";
const char *const kNotFound = "(uf_object_types.h not found)";

// The "#define UF_name value" lines of one type file in file order; empty
// when it could not be opened.
struct type_file {
    bool opened = false;
    std::vector<std::pair<std::string, int>> defines;
};

std::map<std::string, type_file> g_type_files;

// "#define UF_<name> <value>", the name a word of its own: false for any
// other line.
bool parse_define(const std::string &line, std::string *name, int *value)
{
    static const char prefix[] = "#define UF_";
    if (line.compare(0, sizeof prefix - 1, prefix) != 0)
        return false;
    size_t p = sizeof prefix - 1, q = p;
    while (q < line.size() && line[q] != ' ' && line[q] != '\t' && line[q] != '\r' && line[q] != '\n')
        q++;
    if (q == p)
        return false;
    size_t r = q;
    while (r < line.size() && (line[r] == ' ' || line[r] == '\t'))
        r++;
    if (r == q || r >= line.size())
        return false;
    char *end = nullptr;
    long v = std::strtol(line.c_str() + r, &end, 10);
    if (end == line.c_str() + r)
        return false;
    *name = line.substr(p, q - p);
    *value = (int)v;
    return true;
}

const type_file &type_file_at(const std::string &path)
{
    auto found = g_type_files.find(path);
    if (found != g_type_files.end())
        return found->second;
    type_file &f = g_type_files[path];
    // NX's type header is a regular file of settings size: a FIFO or a
    // device under its name would hold or flood the run.
    int why = UTIL_OPEN_CANNOT;
    size_t size = 0;
    char *text = util_read_settings_file(path.c_str(), &size, &why);
    if (!text) {
        if (why != UTIL_OPEN_CANNOT)
            progress_error("Error - type file %s %s - not read\n", path.c_str(), util_open_refusal(why));
        return f;
    }
    f.opened = true;
    std::istringstream in(std::string(text, size));
    free(text);
    std::string line, name;
    int value = 0;
    while (std::getline(in, line))
        if (parse_define(line, &name, &value))
            f.defines.emplace_back(name, value);
    return f;
}

// Where NX keeps its type header; empty when the installation is unknown.
std::string type_file_path()
{
    char *base = nullptr;
    REPORT_UF("UF_translate_variable(\"UGII_BASE_DIR\", &base_dir)", UF_translate_variable("UGII_BASE_DIR", &base));
    if (base == nullptr)
        return std::string();
    char api_dir[MAX_FSPEC_BUFSIZE] = "", file[MAX_FSPEC_BUFSIZE] = "";
    if (REPORT_UF("uc4575(base_dir, 100, \"ugopen\", api_dir)", uc4575(base, 100, "ugopen", api_dir)) != 0)
        return std::string();
    if (REPORT_UF("uc4575(api_dir, 0, \"uf_object_types.h\", uoth_file)",
                  uc4575(api_dir, 0, "uf_object_types.h", file)) != 0)
        return std::string();
    return file;
}

std::string name_of(int type, int subtype)
{
    if (type == UF_circle_type)
        return "arc";
    if (type == 65536)
        return "expression";
    if (type == 65537)
        return "part";
    const type_file &f = type_file_at(type_file_path());
    if (!f.opened)
        return kNotFound;
    std::string name = "Unknown type";
    size_t i = 0;
    for (; i < f.defines.size(); i++) {
        const std::string &n = f.defines[i].first;
        size_t cut = n.find("_type");
        if (cut != std::string::npos && f.defines[i].second == type) {
            name = n.substr(0, cut);
            break;
        }
    }
    for (i++; i < f.defines.size(); i++) {
        const std::string &n = f.defines[i].first;
        if (n.find("_type") != std::string::npos)
            break;
        if (f.defines[i].second != subtype)
            continue;
        std::string sub = n.substr(0, n.find("_subtype"));
        if (sub.compare(0, name.size(), name) == 0)
            name = sub;
        else
            name += "/" + sub;
        break;
    }
    for (char &c : name)
        if (c == '_')
            c = ' ';
    return name;
}

void report_list(const char *count_label, const char *entry_label, int n, const tag_t *tags)
{
    report_int(count_label, n);
    for (int jj = 0; jj < n && tags != nullptr; jj++) {
        report_int("jj", jj);
        report_section_object(entry_label, tags[jj]);
    }
}

}  // namespace

void reset_ug_object_type_names(void)
{
    g_type_files.clear();
}

void lookup_ug_object_type_name(int type, int subtype, char *name, int size)
{
    if (name == nullptr || size <= 0)
        return;
    std::snprintf(name, (size_t)size, "%s", name_of(type, subtype).c_str());
}

int report_uf_call_error(const char *unit, int line, const char *call, int status)
{
    if (status == 0)
        return 0;
    char header[256], message[UF_UI_MAX_STRING_BUFSIZE] = "";
    std::snprintf(header, sizeof header, "*** ERROR code %d at line %d in %s:\n+++ ", status, line, unit);
    UF_get_fail_message(status, message);
    progress_info("%s %s\n %s\n", header, message, call);
    return status;
}

void report_int(const char *label, int value)
{
    progress_info("%s = %d\n", label, value);
}

void report_double(const char *label, double value)
{
    progress_info("%s = %f\n", label, value);
}

void report_logical(const char *label, int value)
{
    progress_info(value ? "%s = TRUE\n" : "%s = FALSE\n", label);
}

void report_section_object(const char *label, tag_t object)
{
    if (object == NULL_TAG)
        return;
    int type = 0, subtype = 0;
    REPORT_UF("UF_OBJ_ask_type_and_subtype(object, &type, &subtype)",
              UF_OBJ_ask_type_and_subtype(object, &type, &subtype));
    char name[160];
    lookup_ug_object_type_name(type, subtype, name, (int)sizeof name);
    progress_info("%s = eid %d:  %s (%d/%d)\n", label, (int)object, name, type, subtype);
}

void report_double_array(const char *label, const double *values, int rows, int columns)
{
    std::string indent(std::strlen(label) + 3, ' ');
    for (int r = 0, k = 0; r < rows; r++) {
        if (columns <= 0)
            continue;
        if (r == 0)
            progress_info("%s = ", label);
        else
            progress_info("%s", indent.c_str());
        for (int c = 0; c < columns; c++, k++)
            progress_info(c == 0 ? "%f" : ", %f", values[k]);
        progress_info("\n");
    }
}

void report_section_rules(int n_rules, const int *rule_types, const UF_SC_input_data_t *rules)
{
    report_int("n_rules", n_rules);
    for (int ii = 0; ii < n_rules && rule_types != nullptr && rules != nullptr; ii++) {
        report_int("ii", ii);
        report_int("rule_types[ii]", rule_types[ii]);
        const UF_SC_input_data_t &r = rules[ii];
        switch (rule_types[ii]) {
        case UF_SC_EDGE_DUMB_EDGES:
            report_int("UF_SC_EDGE_DUMB_EDGES", UF_SC_EDGE_DUMB_EDGES);
            report_list("rules[ii].edge_dumb_input.num_edges", "rules[ii].edge_dumb_input.edges[jj]",
                        r.edge_dumb_input.num_edges, r.edge_dumb_input.edges);
            break;
        case UF_SC_EDGE_CHAIN_EDGES:
            report_int("UF_SC_EDGE_CHAIN_EDGES", UF_SC_EDGE_CHAIN_EDGES);
            report_section_object("rules[ii].edge_chain_input.start_edge", r.edge_chain_input.start_edge);
            report_section_object("rules[ii].edge_chain_input.end_edge", r.edge_chain_input.end_edge);
            report_logical("rules[ii].edge_chain_input.from_start", r.edge_chain_input.from_start);
            break;
        case UF_SC_EDGE_TANGENT_EDGES:
            report_int("UF_SC_EDGE_TANGENT_EDGES", UF_SC_EDGE_TANGENT_EDGES);
            report_section_object("rules[ii].edge_tangent_input.start_edge", r.edge_tangent_input.start_edge);
            report_section_object("rules[ii].edge_tangent_input.end_edge", r.edge_tangent_input.end_edge);
            report_logical("rules[ii].edge_tangent_input.from_start", r.edge_tangent_input.from_start);
            report_double("rules[ii].edge_tangent_input.angle_tol", r.edge_tangent_input.angle_tol);
            report_logical("rules[ii].edge_tangent_input.same_convexity", r.edge_tangent_input.same_convexity);
            break;
        case UF_SC_EDGE_FACE_EDGES:
            report_int("UF_SC_EDGE_FACE_EDGES", UF_SC_EDGE_FACE_EDGES);
            report_list("rules[ii].edge_face_input.num_faces", "rules[ii].edge_face_input.faces[jj]",
                        r.edge_face_input.num_faces, r.edge_face_input.faces);
            break;
        case UF_SC_EDGE_BODY_EDGES:
            report_int("UF_SC_EDGE_BODY_EDGES", UF_SC_EDGE_BODY_EDGES);
            report_section_object("rules[ii].edge_body_input.body", r.edge_body_input.body);
            break;
        case UF_SC_EDGE_FEATURE_EDGES:
            report_int("UF_SC_EDGE_FEATURE_EDGES", UF_SC_EDGE_FEATURE_EDGES);
            report_list("rules[ii].edge_feature_input.num_features", "rules[ii].edge_feature_input.features[jj]",
                        r.edge_feature_input.num_features, r.edge_feature_input.features);
            break;
        case UF_SC_EDGE_SHBNDARY_EDGES:
            report_int("UF_SC_EDGE_SHBNDARY_EDGES", UF_SC_EDGE_SHBNDARY_EDGES);
            report_section_object("rules[ii].edge_shbndary_input.sheet", r.edge_shbndary_input.sheet);
            break;
        case UF_SC_EDGE_BOUNDARY_EDGES:
            report_int("UF_SC_EDGE_BOUNDARY_EDGES", UF_SC_EDGE_BOUNDARY_EDGES);
            report_list("rules[ii].edge_boundary_input.num_faces_n_features",
                        "rules[ii].edge_boundary_input.faces_n_features[jj]",
                        r.edge_boundary_input.num_faces_n_features, r.edge_boundary_input.faces_n_features);
            break;
        case UF_SC_EDGE_VERTEX_EDGES:
            report_int("UF_SC_EDGE_VERTEX_EDGES", UF_SC_EDGE_VERTEX_EDGES);
            report_section_object("rules[ii].edge_vertex_input.start_edge", r.edge_vertex_input.start_edge);
            report_logical("rules[ii].edge_vertex_input.from_start", r.edge_vertex_input.from_start);
            break;
        case UF_SC_EDGE_VERTEX_TANGENT_EDGES:
            report_int("UF_SC_EDGE_VERTEX_TANGENT_EDGES", UF_SC_EDGE_VERTEX_TANGENT_EDGES);
            report_section_object("rules[ii].edge_vertex_tangent_input.start_edge",
                                  r.edge_vertex_tangent_input.start_edge);
            report_logical("rules[ii].edge_vertex_tangent_input.from_start", r.edge_vertex_tangent_input.from_start);
            report_double("rules[ii].edge_vertex_tangent_input.angle_tol", r.edge_vertex_tangent_input.angle_tol);
            report_logical("rules[ii].edge_vertex_tangent_input.same_convexity",
                           r.edge_vertex_tangent_input.same_convexity);
            break;
        case UF_SC_EDGE_INTERSECT_EDGES:
            report_int("UF_SC_EDGE_INTERSECT_EDGES", UF_SC_EDGE_INTERSECT_EDGES);
            report_list("rules[ii].edge_intersect_input. num_faces_n_features1",
                        "rules[ii].edge_intersect_input.faces_n_features1[jj]",
                        r.edge_intersect_input.num_faces_n_features1, r.edge_intersect_input.faces_n_features1);
            report_list("rules[ii].edge_intersect_input. num_faces_n_features2",
                        "rules[ii].edge_intersect_input.faces_n_features2[jj]",
                        r.edge_intersect_input.num_faces_n_features2, r.edge_intersect_input.faces_n_features2);
            break;
        case UF_SC_EDGE_MSEEDTAN_EDGES:
            report_int("UF_SC_EDGE_MSEEDTAN_EDGES", UF_SC_EDGE_MSEEDTAN_EDGES);
            report_list("rules[ii].edge_mseedtan_input.num_seed_edges", "rules[ii].edge_mseedtan_input.seed_edges[jj]",
                        r.edge_mseedtan_input.num_seed_edges, r.edge_mseedtan_input.seed_edges);
            report_double("rules[ii].edge_mseedtan_input.angle_tol", r.edge_mseedtan_input.angle_tol);
            report_logical("rules[ii].edge_mseedtan_input.same_convexity", r.edge_mseedtan_input.same_convexity);
            break;
        case UF_SC_FACE_DUMB_FACES:
            report_int("UF_SC_FACE_DUMB_FACES", UF_SC_FACE_DUMB_FACES);
            report_list("rules[ii].face_dumb_input.num_faces", "rules[ii].face_dumb_input.faces[jj]",
                        r.face_dumb_input.num_faces, r.face_dumb_input.faces);
            break;
        case UF_SC_FACE_REGION_FACES:
            report_int("UF_SC_FACE_REGION_FACES", UF_SC_FACE_REGION_FACES);
            report_section_object("rules[ii].face_region_input.seed_face", r.face_region_input.seed_face);
            report_list("rules[ii].face_region_input.num_bndary_faces", "rules[ii].face_region_input.bndary_faces[jj]",
                        r.face_region_input.num_bndary_faces, r.face_region_input.bndary_faces);
            report_section_rules(r.face_region_input.n_boundary_rules, r.face_region_input.boundary_rule_types,
                                 r.face_region_input.boundary_rules);
            break;
        case UF_SC_FACE_TANGENT_FACES:
            report_int("UF_SC_FACE_TANGENT_FACES", UF_SC_FACE_TANGENT_FACES);
            report_section_object("rules[ii].face_tangent_input.seed_face", r.face_tangent_input.seed_face);
            report_list("rules[ii].face_tangent_input.num_bndary_faces",
                        "rules[ii].face_tangent_input.bndary_faces[jj]", r.face_tangent_input.num_bndary_faces,
                        r.face_tangent_input.bndary_faces);
            report_double("rules[ii].face_tangent_input.angle_tol", r.face_tangent_input.angle_tol);
            report_section_rules(r.face_tangent_input.n_boundary_rules, r.face_tangent_input.boundary_rule_types,
                                 r.face_tangent_input.boundary_rules);
            break;
        case UF_SC_FACE_FEATURE_FACES:
            report_int("UF_SC_FACE_FEATURE_FACES", UF_SC_FACE_FEATURE_FACES);
            report_list("rules[ii].face_feature_input.num_features", "rules[ii].face_feature_input.features[jj]",
                        r.face_feature_input.num_features, r.face_feature_input.features);
            break;
        case UF_SC_FACE_BODY_FACES:
            report_int("UF_SC_FACE_BODY_FACES", UF_SC_FACE_BODY_FACES);
            report_section_object("rules[ii].face_body_input.body", r.face_body_input.body);
            break;
        case UF_SC_FACE_ADJACENT_FACES:
            report_int("UF_SC_FACE_ADJACENT_FACES", UF_SC_FACE_ADJACENT_FACES);
            report_section_object("rules[ii].face_adjacent_input.seed", r.face_adjacent_input.seed);
            break;
        case UF_SC_CURVE_DUMB_CURVES:
            report_int("UF_SC_CURVE_DUMB_CURVES", UF_SC_CURVE_DUMB_CURVES);
            report_list("rules[ii].curve_dumb_input.num_curves", "rules[ii].curve_dumb_input.curves[jj]",
                        r.curve_dumb_input.num_curves, r.curve_dumb_input.curves);
            break;
        case UF_SC_CURVE_FEATURE_CURVES:
            report_int("UF_SC_CURVE_FEATURE_CURVES", UF_SC_CURVE_FEATURE_CURVES);
            report_list("rules[ii].curve_feature_input.num_features", "rules[ii].curve_feature_input.features[jj]",
                        r.curve_feature_input.num_features, r.curve_feature_input.features);
            break;
        case UF_SC_CURVE_FEAT_CHAIN_CURVES:
            report_int("UF_SC_CURVE_FEAT_CHAIN_CURVES", UF_SC_CURVE_FEAT_CHAIN_CURVES);
            report_list("rules[ii].curve_feat_chain_input.num_features",
                        "rules[ii].curve_feat_chain_input.features[jj]", r.curve_feat_chain_input.num_features,
                        r.curve_feat_chain_input.features);
            report_section_object("rules[ii].curve_feat_chain_input.seed_curve", r.curve_feat_chain_input.seed_curve);
            report_section_object("rules[ii].curve_feat_chain_input.end_curve", r.curve_feat_chain_input.end_curve);
            report_logical("rules[ii].curve_feat_chain_input.from_seed_start",
                           r.curve_feat_chain_input.from_seed_start);
            report_double("rules[ii].curve_feat_chain_input.gap_tol", r.curve_feat_chain_input.gap_tol);
            break;
        case UF_SC_CURVE_FEAT_TANGENT_CURVES:
            report_int("UF_SC_CURVE_FEAT_TANGENT_CURVES", UF_SC_CURVE_FEAT_TANGENT_CURVES);
            report_list("rules[ii].curve_feat_tangent_input.num_features",
                        "rules[ii].curve_feat_tangent_input.features[jj]", r.curve_feat_tangent_input.num_features,
                        r.curve_feat_tangent_input.features);
            report_section_object("rules[ii].curve_feat_tangent_input.seed_curve",
                                  r.curve_feat_tangent_input.seed_curve);
            report_section_object("rules[ii].curve_feat_tangent_input.end_curve", r.curve_feat_tangent_input.end_curve);
            report_double("rules[ii].curve_feat_tangent_input.gap_angle_tols[0]",
                          r.curve_feat_tangent_input.gap_angle_tols[0]);
            report_double("rules[ii].curve_feat_tangent_input.gap_angle_tols[1]",
                          r.curve_feat_tangent_input.gap_angle_tols[1]);
            break;
        case UF_SC_BODY_DUMB_BODIES:
            report_int("UF_SC_BODY_DUMB_BODIES", UF_SC_BODY_DUMB_BODIES);
            report_list("rules[ii].body_dumb_input.num_bodies", "rules[ii].body_dumb_input.bodies[jj]",
                        r.body_dumb_input.num_bodies, r.body_dumb_input.bodies);
            break;
        default:
            break;
        }
    }
}

void report_curve_struct_data(UF_CURVE_struct_p_t curve)
{
    int type = 0;
    double *d = nullptr;
    if (REPORT_UF("UF_CURVE_ask_curve_struct_data(curve_struct, &type, &curve_data)",
                  UF_CURVE_ask_curve_struct_data(curve, &type, &d)) != 0 ||
        d == nullptr)
        return;
    switch (type) {
    case UF_point_type:
        progress_info("Point:\n ");
        progress_info(" Absolute coordinates:");
        report_double_array("curve_data", d, 1, 3);
        break;
    case UF_line_type:
        progress_info("Line:\n");
        progress_info(" Start coordinates:  ");
        report_double_array("&curve_data[3]", d + 3, 1, 3);
        progress_info(" End coordinates:  ");
        report_double_array("&curve_data[6]", d + 6, 1, 3);
        break;
    case UF_circle_type:
        progress_info("Arc:\n");
        progress_info(" Start angle (radians):  ");
        report_double("curve_data[3]", d[3]);
        progress_info(" End angle (radians):  ");
        report_double("curve_data[4]", d[4]);
        progress_info(" Center coordinates:  ");
        report_double_array("&curve_data[6]", d + 6, 1, 3);
        progress_info(" X axis of construction plane:  ");
        report_double_array("&curve_data[9]", d + 9, 1, 3);
        progress_info(" Y axis of construction plane:  ");
        report_double_array("&curve_data[12]", d + 12, 1, 3);
        break;
    case UF_conic_type:
        progress_info("Conic:\n");
        progress_info(" Center coordinates:  ");
        report_double_array("&curve_data[8]", d + 8, 1, 3);
        progress_info(" axis1:  ");
        report_double_array("&curve_data[11]", d + 11, 1, 3);
        progress_info(" axis2:  ");
        report_double_array("&curve_data[14]", d + 14, 1, 3);
        break;
    case UF_spline_type: {
        int poles = (int)d[3], knots = (int)(d[3] + d[4]);
        progress_info("Spline:\n");
        progress_info(" Number of poles:  ");
        report_double("curve_data[3]", d[3]);
        progress_info(" Order:  ");
        report_double("curve_data[4]", d[4]);
        progress_info(" Knots:  ");
        report_double_array("&curve_data[5]", d + 5, 1, knots);
        progress_info(" Poles:  ");
        report_double_array("(&curve_data[5])+(int)(curve_data[3]+curve_data[4])", d + 5 + knots, poles, 4);
        break;
    }
    default:
        progress_info("Unknown curve type ");
        report_int("type", type);
        break;
    }
    UF_free(d);
}

void read_section_rules(tag_t section, int *count, tag_t **tags, char ***names)
{
    int n_rules = 0;
    UF_MODL_section_rule_t *rules = nullptr;
    tag_t start = NULL_TAG;
    double start_point[3] = {0, 0, 0}, direction[3] = {0, 0, 0};
    if (REPORT_UF("UF_MODL_ask_section(section, &n_rules, &sec_rules, &starting_object, starting_point, direction)",
                  UF_MODL_ask_section(section, &n_rules, &rules, &start, start_point, direction)) != 0)
        return;
    int total = 0;
    for (int ii = 0; ii < n_rules; ii++)
        total += rules[ii].n_output_objects > 0 ? rules[ii].n_output_objects : 0;
    tag_t *out_tags = nullptr;
    char **out_names = nullptr;
    if (total > 0) {
        out_tags = static_cast<tag_t *>(std::malloc(sizeof(tag_t) * (size_t)total));
        out_names = static_cast<char **>(std::calloc((size_t)total, sizeof(char *)));
    }
    int n = 0;
    for (int ii = 0; ii < n_rules; ii++) {
        UF_MODL_section_rule_t &r = rules[ii];
        report_int("ii", ii);
        report_section_rules(r.n_rules, r.rule_types, r.rules);
        report_double("sec_rules[ii].chaining_tolerance", r.chaining_tolerance);
        report_double("sec_rules[ii].distance_tolerance", r.distance_tolerance);
        report_section_object("sec_rules[ii].start_connector", r.start_connector);
        report_section_object("sec_rules[ii].end_connector", r.end_connector);
        report_double_array("sec_rules[ii].help_point", r.help_point, 1, 3);
        report_double_array("sec_rules[ii].intersection_point_1", r.intersection_point_1, 1, 3);
        report_double_array("sec_rules[ii].intersection_point_2", r.intersection_point_2, 1, 3);
        report_int("sec_rules[ii].n_output_objects", r.n_output_objects);
        for (int jj = 0; jj < r.n_output_objects && r.output_objects != nullptr; jj++) {
            const UF_MODL_output_object_t &o = r.output_objects[jj];
            report_section_object("sec_rules[ii].output_objects[jj].output_object", o.output_object);
            if (out_tags != nullptr && out_names != nullptr && n < total) {
                out_tags[n] = o.output_object;
                out_names[n] = strdup(kSectionRole);
                n++;
            }
            report_section_object("sec_rules[ii].output_objects[jj].start_connected_object", o.start_connected_object);
            report_double_array("sec_rules[ii].output_objects[jj].start_point", o.start_point, 1, 3);
            report_section_object("sec_rules[ii].output_objects[jj].end_connected_object", o.end_connected_object);
            report_double_array("sec_rules[ii].output_objects[jj].end_point", o.end_point, 1, 3);
        }
        REPORT_UF("UF_MODL_free_section_data(&sec_rules[ii])", UF_MODL_free_section_data(&r));
    }
    if (n > 0) {
        *count = n;
        *tags = out_tags;
        *names = out_names;
    } else {
        std::free(out_tags);
        std::free(out_names);
    }
    if (n_rules > 0)
        UF_free(rules);
    report_section_object("starting_object", start);
    report_double_array("starting_point", start_point, 1, 3);
    report_double_array("direction", direction, 1, 3);
}

int get_section_data(tag_t section, int *count, tag_t **tags, char ***names)
{
    *count = 0;
    *tags = nullptr;
    *names = nullptr;
    read_section_rules(section, count, tags, names);
    int n_curves = 0;
    int *indices = nullptr;
    UF_CURVE_struct_p_t *curves = nullptr;
    REPORT_UF("UF_MODL_ask_output_curves_from_section( section, &n_curves, &indices, &curve_structs)",
              UF_MODL_ask_output_curves_from_section(section, &n_curves, &indices, &curves));
    report_int("n_curves", n_curves);
    for (int jj = 0; jj < n_curves && indices != nullptr && curves != nullptr; jj++) {
        report_int("jj", jj);
        report_int("indices[jj]", indices[jj]);
        report_curve_struct_data(curves[jj]);
    }
    if (n_curves > 0) {
        UF_free(indices);
        UF_free(curves);
    }
    return 0;
}

void free_section_data(int count, tag_t **tags, char ***names)
{
    if (names != nullptr && *names != nullptr) {
        for (int i = 0; i < count; i++)
            std::free((*names)[i]);
        std::free(*names);
        *names = nullptr;
    }
    if (tags != nullptr) {
        std::free(*tags);
        *tags = nullptr;
    }
}
