// Body features NX makes through its interactive builders, made from their
// data by a test hook: sheets sewn by the kernel into one body (SEW), or a
// body made by no feature taken as the feature's (FLANGE, THRU_CURVE,
// THRU_CURVE_MESH, SKIN, BREP), or a face of a body split by curves
// (SUBDIVIDE_FACE, the body unchanged). The parameter enquiries of
// subdivided faces, thickened sheets and patches.
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_features/nx_feat.h"
#include "platform/nx_features/nx_feat_test.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_bodies.h"
#include "platform/nx_ugopen/uf_modl_sweep.h"
#include "platform/nx_ugopen/uf_obj.h"

#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"
#include "platform/kernel_ki/pk_sew.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace nx;

namespace {

const char TYPE_SEW[] = "SEW";
const char TYPE_SUBDIVIDE[] = "SUBDIVIDE_FACE";
// Roles are matched as whole strings by parents_in_role, so the leading and doubled spaces are
// part of the name and must stay as they are.
const char ROLE_SUBDIV_FACE[] = " Face  from SUBDIV";
const char ROLE_SUBDIV_CURVE[] = " curve  from SUBDIV";
// Sheets sew along edges that meet within this (metres).
const double SEW_TOLERANCE = 1e-5;

// These types take an existing body as it is; the match is exact, including case.
bool taken_type(const char *type)
{
    static const char *const types[] = {"FLANGE", "THRU_CURVE", "THRU_CURVE_MESH", "SKIN", "BREP"};
    for (const char *t : types)
        if (std::strcmp(type, t) == 0)
            return true;
    return false;
}

// The live body objects of the part among tags, with their kernel bodies.
int bodies_of(Part *p, int n, const tag_t *tags, std::vector<Object *> *objects, std::vector<int> *ps)
{
    // The outputs are filled as the loop goes, so after an error they may hold the bodies that
    // came before the bad one.
    if (n < 1 || tags == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    for (int i = 0; i < n; i++) {
        Object *o;
        int k = 0;
        int status = body_object(tags[i], &o, &k);
        if (status != 0)
            return status;
        if (o->part != p)
            return NX_ERR_WRONG_TYPE;
        // A body given twice is refused; in a sew it would otherwise be copied twice and joined
        // with itself.
        for (Object *seen : *objects)
            if (seen == o)
                return NX_ERR_BAD_ARGUMENT;
        objects->push_back(o);
        ps->push_back(k);
    }
    return 0;
}

// Sews copies of the sheets; when they make one body, it is the first
// sheet's object's and the other sheets go. Otherwise every body
// is as it was: NX_ERR_BAD_GEOMETRY.
int sew_sheets(Part *p, const std::vector<Object *> &sheets, const std::vector<int> &ps, Object **body)
{
    // Every body is checked before the first copy is made, so a wrong kind returns with nothing to
    // clean up.
    for (int k : ps) {
        int type = 0;
        if (PK_BODY_ask_type(k, &type) != 0)
            return NX_ERR_KERNEL_FAILED;
        if (type != UF_MODL_SHEET_BODY)
            return NX_ERR_WRONG_TYPE;
    }
    std::vector<int> copies;
    // DELENT takes the tag by address, hence the local copy. Its failure code is ignored because
    // this runs only on paths that already return an error.
    auto drop_all = [&](const std::vector<int> &tags) {
        for (int t : tags) {
            int ifail = 0, tag = t;
            DELENT(&tag, &ifail);
        }
    };
    // Each copy is made by writing the body out as text and reading it back, which leaves the
    // original out of the sew. When one copy fails, those made before it are deleted.
    for (int k : ps) {
        std::string text;
        int copy = 0;
        int status = body_to_text(k, &text);
        if (status == 0)
            status = body_from_text(text, &copy);
        if (status != 0) {
            drop_all(copies);
            return status;
        }
        copies.push_back(copy);
    }
    PK_BODY_sew_bodies_o_t options;
    std::memset(&options, 0, sizeof options);
    options.o_t_version = 8;
    options.number_of_iterations = 1;
    int n_sewn = 0, n_unsewn = 0, n_groups = 0, *sewn = nullptr, *unsewn = nullptr;
    PK_BODY_problem_group_t *groups = nullptr;
    int status = kernel_status(PK_BODY_sew_bodies((int)copies.size(), copies.data(), SEW_TOLERANCE, &options, &n_sewn,
                                                  &sewn, &n_unsewn, &unsewn, &n_groups, &groups));
    std::vector<int> left;
    // The sewn bodies go in first, so with exactly one of them it is left[0]. The tags are copied
    // out here because the kernel's arrays are freed just below.
    if (status == 0) {
        left.assign(sewn, sewn + n_sewn);
        left.insert(left.end(), unsewn, unsewn + n_unsewn);
    }
    PK_MEMORY_free(sewn);
    PK_MEMORY_free(unsewn);
    PK_MEMORY_free(groups);
    // The sew gave no result lists to go by, so the copies themselves are deleted.
    if (status != 0) {
        drop_all(copies);
        return status;
    }
    // Success means one sewn body and nothing left over. If two of three sheets join, there is one
    // sewn and one unsewn body: both are deleted and the original sheets stay untouched.
    if (n_sewn != 1 || n_unsewn != 0) {
        drop_all(left);
        return NX_ERR_BAD_GEOMETRY;
    }
    // The first sheet's object takes the sewn body, as the kernel keeps the
    // first body's tag; the other sheets go.
    drop_body(sheets[0]);
    // The first sheet's object is linked again after its old kernel body is dropped, so its tag
    // now stands for the sewn body.
    link_body_object(sheets[0], left[0]);
    // Starts at 1 because sheets[0] lives on as the result.
    for (size_t i = 1; i < sheets.size(); i++)
        delete_object(sheets[i]);
    *body = sheets[0];
    part_changed(p);
    return 0;
}

// Turns the hook's parallel arrays of references and roles into parents, in the given order. No
// references is valid, and the arrays may then be null.
int add_parents(Part *p, const nx_test_body_feature_t *x, std::vector<Parent> *parents)
{
    if (x->n_refs < 0 || (x->n_refs > 0 && (x->refs == nullptr || x->roles == nullptr)))
        return NX_ERR_BAD_ARGUMENT;
    for (int i = 0; i < x->n_refs; i++) {
        Object *o;
        int status = live_object(x->refs[i], &o);
        if (status != 0)
            return status;
        if (o->part != p || x->roles[i] == nullptr)
            return o->part != p ? NX_ERR_WRONG_TYPE : NX_ERR_BAD_ARGUMENT;
        parents->push_back({o, x->roles[i]});
    }
    return 0;
}

}  // namespace

// Runs in three stages: check the input and find the body, make the parameters, then sew if asked
// and add the feature. Everything the hook can refuse from its input alone is refused before the
// parameters exist, so only the later steps have to drop them.
extern "C" int nx_test_create_body_feature(const nx_test_body_feature_t *x, tag_t *feature)
{
    NX_ENTER_PART("nx_test_create_body_feature", p);
    if (x == nullptr || feature == nullptr || x->type == nullptr || x->n_params < 0 ||
        (x->n_params > 0 && x->params == nullptr))
        return NX_ERR_BAD_ARGUMENT;
    *feature = NULL_TAG;
    bool sew = std::strcmp(x->type, TYPE_SEW) == 0, subdivide = std::strcmp(x->type, TYPE_SUBDIVIDE) == 0;
    if (!sew && !subdivide && !taken_type(x->type))
        return NX_ERR_NOT_SUPPORTED;
    std::vector<Parent> parents;
    int status = add_parents(p, x, &parents);
    if (status != 0)
        return status;
    std::vector<Object *> bodies;
    std::vector<int> ps;
    Object *face = nullptr;
    if (subdivide) {
        if ((status = live_object(x->face, &face)) != 0)
            return status;
        // As the face may belong to another part, the part test comes first in the condition
        // below; only then is the iterator known to be from p's map.
        auto link = face->part->body_links.find(face->index);
        if (face->part != p || face->type != UF_solid_type || face->subtype != FACE_SUBTYPE ||
            link == p->body_links.end())
            return NX_ERR_WRONG_TYPE;
        if ((x->proj_type != 1 && x->proj_type != 2) || !finite_values(x->proj_vector, 3) || x->n_curves < 1 ||
            x->curves == nullptr)
            return NX_ERR_BAD_ARGUMENT;
        // The face and curves follow the caller's own references in the parent list.
        // UF_MODL_ask_subdiv_face_parms finds them again by role, so their position does not
        // matter, but the order of the curves is kept.
        parents.push_back({face, ROLE_SUBDIV_FACE});
        for (int i = 0; i < x->n_curves; i++) {
            Object *c;
            if ((status = live_object(x->curves[i], &c)) != 0)
                return status;
            if (c->part != p || (c->type != UF_line_type && c->type != UF_circle_type))
                return NX_ERR_WRONG_TYPE;
            parents.push_back({c, ROLE_SUBDIV_CURVE});
        }
        // The feature is put on the body that owns the face; the kernel is not called for a
        // subdivision.
        bodies.push_back(object_at(p, link->second.body));
    } else {
        if ((status = bodies_of(p, x->n_bodies, x->bodies, &bodies, &ps)) != 0)
            return status;
        // Only a sew may take several bodies; the other types stand for one existing body.
        if (!sew && bodies.size() != 1)
            return NX_ERR_BAD_ARGUMENT;
        // A body another feature made is that feature's.
        for (Object *b : bodies)
            if (last_feature_of(p, b) != nullptr)
                return NX_ERR_BAD_STATE;
    }
    // With no parameters the range is empty, so a null array is fine here.
    std::vector<const char *> texts(x->params, x->params + x->n_params);
    std::vector<uint32_t> slots;
    std::vector<double> values;
    if ((status = make_parameters(p, texts, &slots, &values)) != 0)
        return status;
    Object *body = bodies[0];
    // The parameters already exist at this point, so a failed sew has to drop them before
    // returning.
    if (sew && (status = sew_sheets(p, bodies, ps, &body)) != 0) {
        drop_parameters(p, slots);
        return status;
    }
    Object *f = add_solid_feature(p, x->type, "", slots, 0, body, parents);
    if (f == nullptr) {
        drop_parameters(p, slots);
        return NX_ERR_NO_MEMORY;
    }
    Feature &rec = p->features[f->index];
    // A subdivision stores the projection type and then the three vector components, four values
    // in all; UF_MODL_ask_subdiv_face_parms refuses any other count. The other types track the
    // kernel body that the object is linked to after any sewing.
    if (subdivide)
        rec.data = {(double)x->proj_type, x->proj_vector[0], x->proj_vector[1], x->proj_vector[2]};
    else
        track_body(rec, p->body_links[body->index].ps);
    *feature = f->tag;
    return 0;
}

namespace {

// The live parents of a feature of a role, in order.
std::vector<Object *> parents_in_role(Object *o, const Feature &f, const char *role)
{
    // Parents and roles are parallel lists, and the loop ends with the shorter one, so a parent
    // without a role is not returned. Parents that were deleted are left out.
    std::vector<Object *> out;
    const std::vector<uint32_t> &parents = list_of(o)->parents;
    for (size_t i = 0; i < parents.size() && i < f.roles.size(); i++) {
        Object *r = object_at(o->part, parents[i]);
        if (r->alive && f.roles[i] == role)
            out.push_back(r);
    }
    return out;
}

}  // namespace

extern "C" int UF_MODL_ask_subdiv_face_parms(tag_t feature, tag_t *face, tag_t **curves, int *n_curves, int *proj_type,
                                             double proj_vector[3])
{
    NX_ENTER_INIT("UF_MODL_ask_subdiv_face_parms");
    if (face == nullptr || curves == nullptr || n_curves == nullptr || proj_type == nullptr || proj_vector == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    Feature *f;
    int status = typed_feature(feature, TYPE_SUBDIVIDE, 0, &o, &f);
    if (status != 0)
        return status;
    if (f->data.size() != 4)
        return NX_ERR_WRONG_TYPE;
    std::vector<Object *> faces = parents_in_role(o, *f, ROLE_SUBDIV_FACE);
    std::vector<Object *> found = parents_in_role(o, *f, ROLE_SUBDIV_CURVE);
    *curves = nullptr;
    *n_curves = 0;
    // With no live curves the array stays null and the count 0, and the enquiry still succeeds.
    if (!found.empty() && (status = tags_of(found, curves, n_curves)) != 0)
        return status;
    *face = faces.empty() ? NULL_TAG : faces[0]->tag;
    *proj_type = (int)f->data[0];
    // The vector starts at index 1, after the projection type.
    for (int i = 0; i < 3; i++)
        proj_vector[i] = f->data[1 + i];
    return 0;
}

extern "C" int UF_MODL_ask_thicken_sheet_parms(tag_t feature, tag_t *sheet_body, char **thickness1, char **thickness2)
{
    NX_ENTER_INIT("UF_MODL_ask_thicken_sheet_parms");
    if (sheet_body == nullptr || thickness1 == nullptr || thickness2 == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    Feature *f;
    int status = typed_feature(feature, UF_FEAT_TYPE_THICKEN, 2, &o, &f);
    if (status != 0)
        return status;
    // Both texts are fetched before either is tested, so the failure path can free the two
    // together; freeing a null pointer does nothing. On success both pass to the caller, who has
    // to free them.
    char *a = parameter_text(o->part, f->params[0], 1), *b = parameter_text(o->part, f->params[1], 1);
    if (a == nullptr || b == nullptr) {
        std::free(a);
        std::free(b);
        return NX_ERR_BAD_FORMULA;
    }
    // If the sheet has been deleted since, the body comes back as NULL_TAG and the thicknesses are
    // still returned.
    std::vector<Object *> sheets = parents_in_role(o, *f, "Sheet Body");
    *sheet_body = sheets.empty() ? NULL_TAG : sheets[0]->tag;
    *thickness1 = a;
    *thickness2 = b;
    return 0;
}

extern "C" int UF_MODL_ask_patch_body_parms(tag_t feature, tag_t *target_body, tag_t *tool_body, int *reverse_flag)
{
    NX_ENTER_INIT("UF_MODL_ask_patch_body_parms");
    if (target_body == nullptr || tool_body == nullptr || reverse_flag == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    Feature *f;
    int status = typed_feature(feature, UF_FEAT_TYPE_PATCH, 0, &o, &f);
    if (status != 0)
        return status;
    // The target is read from the feature's own body, not from its parents, because a patch
    // changes the target in place.
    Object *target = feature_body(o->part, *f);
    *target_body = target != nullptr ? target->tag : NULL_TAG;
    *tool_body = NULL_TAG;
    // The tool parent is the feature that last made the tool body, so the body is reached through
    // that feature's record. The tag stays NULL_TAG when the tool had no feature; with several
    // tool parents the last one with a body counts. The reverse flag is read from the one value
    // UF_MODL_patch_body stores, and is 0 if the data has another size.
    for (Object *t : parents_in_role(o, *f, ROLE_TOOL)) {
        auto tf = o->part->features.find(t->index);
        Object *b = tf != o->part->features.end() ? feature_body(o->part, tf->second) : nullptr;
        if (b != nullptr)
            *tool_body = b->tag;
    }
    *reverse_flag = f->data.size() == 1 ? (int)f->data[0] : 0;
    return 0;
}
