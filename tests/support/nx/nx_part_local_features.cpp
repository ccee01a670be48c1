// Test support: the NX part builder's rows of features that change a solid
// on its own edges or faces (blends, chamfers, tapers, hollows, face
// offsets), and their rows of the example part of solid features.
#include "tests/support/nx/nx_part_builder.h"
#include "tests/support/nx/nx_part_pick.h"

#include "platform/nx_ugopen/uf_eval.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_blends.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_taper.h"
#include "platform/nx_ugopen/uf_part.h"

#include <cmath>

namespace {

const double NEAR = 1e-6;  // part units: how far a point may lie from its edge or face

double value(const nxb_object &row, size_t i)
{
    return i < row.values.size() ? row.values[i] : 0.0;
}

}  // namespace

// The edges (subtype 3) or faces of a body that the row's points from
// value `first` on pick, three values a point (part units) on the edge or
// face. Null when a point picks nothing.
uf_list_p_t nxb_picked(tag_t body, const nxb_object &row, size_t first, bool edges)
{
    uf_list_p_t all = nullptr, out = nullptr;
    if ((edges ? UF_MODL_ask_body_edges(body, &all) : UF_MODL_ask_body_faces(body, &all)) != 0 ||
        UF_MODL_create_list(&out) != 0) {
        UF_MODL_delete_list(&all);
        return nullptr;
    }
    int n = 0;
    UF_MODL_ask_list_count(all, &n);
    bool all_found = true;
    for (size_t at = first; at + 2 < row.values.size(); at += 3) {
        // Part units, as the evaluators of a body's edges and faces answer.
        double p[3] = {value(row, at), value(row, at + 1), value(row, at + 2)};
        bool found = false;
        for (int i = 0; i < n && !found; i++) {
            tag_t t = NULL_TAG;
            UF_EVAL_p_t ev = nullptr;
            double parm = 0, q[3];
            if (UF_MODL_ask_list_item(all, i, &t) == 0 && UF_EVAL_initialize(t, &ev) == 0 &&
                UF_EVAL_evaluate_closest_point(ev, p, &parm, q) == 0)
                found = std::hypot(q[0] - p[0], q[1] - p[1], q[2] - p[2]) < NEAR;
            UF_EVAL_free(ev);
            if (found)
                UF_MODL_put_list_item(out, t);
        }
        all_found = all_found && found;
    }
    UF_MODL_delete_list(&all);
    if (!all_found)
        UF_MODL_delete_list(&out);
    return out;
}

namespace {

char *text(const nxb_object &row, size_t i)
{
    return const_cast<char *>(i < row.texts.size() ? row.texts[i].c_str() : "0");
}

}  // namespace

bool nxb_is_local_feature(const nxb_object &row)
{
    const std::string &k = row.feature;
    return k == "BLEND" || k == "CHAMFER" || k == "TAPER" || k == "HOLLOW" || k == "OFFSET";
}

int nxb_add_local_feature(const nxb_object &row, const std::vector<tag_t> &made, tag_t *tag)
{
    *tag = NULL_TAG;
    tag_t body = NULL_TAG;
    if (row.members.empty() || row.members[0] < 0 || row.members[0] >= (int)made.size() ||
        UF_MODL_ask_feat_body(made[row.members[0]], &body) != 0 || body == NULL_TAG)
        return NX_ERR_BAD_ARGUMENT;
    const bool taper = row.feature == "TAPER";
    uf_list_p_t list = nxb_picked(body, row, taper ? 6 : 0, row.feature == "BLEND" || row.feature == "CHAMFER");
    if (list == nullptr)
        return NX_ERR_NOT_FOUND;
    int status;
    if (row.feature == "BLEND") {
        status = UF_MODL_create_blend(text(row, 0), list, 0, 0, 0, 0.0, tag);
    } else if (row.feature == "CHAMFER") {
        status = UF_MODL_create_chamfer(row.subtype, text(row, 0), text(row, 1), text(row, 2), list, tag);
    } else if (taper) {
        double origin[3] = {value(row, 0), value(row, 1), value(row, 2)};
        double dir[3] = {value(row, 3), value(row, 4), value(row, 5)};
        status = UF_MODL_create_face_taper(origin, dir, text(row, 0), list, tag);
    } else if (row.feature == "HOLLOW") {
        status = UF_MODL_create_hollow(text(row, 0), list, tag);
    } else {
        status = UF_MODL_create_face_offset(text(row, 0), list, tag);
    }
    UF_MODL_delete_list(&list);
    return status;
}

void nxb_add_local_example_rows(std::vector<nxb_object> &rows)
{
    auto add = [&rows](const char *kind, std::vector<double> values, std::vector<std::string> texts,
                       std::vector<int> members, int subtype) {
        nxb_object row;
        row.type = NXB_FEATURE;
        row.feature = kind;
        row.values = std::move(values);
        row.texts = std::move(texts);
        row.members = std::move(members);
        row.subtype = subtype;
        rows.push_back(row);
    };
    // 10 mm cubes: one vertical edge blended r 2, 1000 - 10 (4 - pi); one
    // chamfered 2, 980; one hollowed by 1 inside with its top open, 424.
    double x = 200;
    const char *kinds[3] = {"BLEND", "CHAMFER", "HOLLOW"};
    for (const char *kind : kinds) {
        int cube = (int)rows.size();
        add("BLOCK", {x, 0, 0}, {"10", "10", "10"}, {}, 0);
        bool hollow = kind[0] == 'H';
        add(kind, {x + (hollow ? 5 : 10), hollow ? 5.0 : 10.0, hollow ? 10.0 : 5.0}, {hollow ? "-1" : "2"}, {cube},
            kind[0] == 'C' ? UF_CHAMFER_SINGLE_OFFSET : 0);
        x += 20;
    }
}
