// WAVE links (uf_so.h, uf_wave.h): assembly-context transforms kept by the
// session, and LINKED_BODY features whose bodies are the kernel's placed
// copies of component bodies.
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_features/nx_feat.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_so.h"
#include "platform/nx_ugopen/uf_wave.h"

#include "platform/kernel_ki/ki_features.h"
#include "platform/kernel_ki/ki_session.h"

#include <cmath>
#include <map>
#include <vector>

using namespace nx;

namespace {

// A transform: the part it lives in, the part whose objects it places,
// and the kernel's rigid motion (3 x 4, row by row, metres).
struct Xform {
    tag_t part;
    tag_t from;
    double matrix[12];
    tag_t from_occ;  // the part occurrence it places from
};

std::map<tag_t, Xform> &xforms()
{
    static std::map<tag_t, Xform> table;
    return table;
}

std::string base_name(const std::string &path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

Part *part_of_object(tag_t tag)
{
    if (Part *p = find_part(tag))
        return p;
    Object *o = find_object(tag);
    return o != nullptr && o->alive ? o->part : nullptr;
}

// The live source body of a link, or null.
Object *link_source(const Feature &f)
{
    if (f.source.empty() || f.data.empty())
        return nullptr;
    for (Part *p : session().parts) {
        if (base_name(p->file_name) != f.source)
            continue;
        for (Object *o = next_object(p, nullptr); o != nullptr; o = next_object(p, o))
            if (o->alive && o->pid == (long long)f.data[0] && o->type == UF_solid_type && o->subtype == 0)
                return o;
    }
    return nullptr;
}

int link_record(tag_t feature, Feature **f)
{
    Object *o;
    return typed_feature(feature, UF_FEAT_TYPE_LINKED_BODY, 0, &o, f);
}

// The persistent ids of the instances from the root down to a part
// occurrence (empty for none): how a link keeps its assembly context
// across a save.
std::vector<double> instance_path(tag_t part_occ)
{
    std::vector<double> path;
    for (tag_t occ = part_occ; occ != NULL_TAG;) {
        Object *inst = find_object(UF_ASSEM_ask_inst_of_part_occ(occ));
        if (inst == nullptr)
            return {};
        path.insert(path.begin(), (double)inst->pid);
        tag_t up = NULL_TAG;
        if (UF_ASSEM_ask_parent_component(occ, &up) != 0)
            return {};
        // The root occurrence has no instance of its own.
        occ = up != NULL_TAG && UF_ASSEM_ask_inst_of_part_occ(up) != NULL_TAG ? up : NULL_TAG;
    }
    return path;
}

// The part occurrence an instance path names under the display part's
// root, or NULL_TAG.
tag_t occurrence_of_path(Part *part, const std::vector<double> &path)
{
    tag_t occ = NULL_TAG;
    Part *in = part;
    for (double pid : path) {
        Object *inst = nullptr;
        for (Object *o = next_object(in, nullptr); o != nullptr && inst == nullptr; o = next_object(in, o))
            if (o->alive && o->pid == (long long)pid)
                inst = o;
        if (inst == nullptr)
            return NULL_TAG;
        occ = UF_ASSEM_ask_part_occ_of_inst(occ, inst->tag);
        in = occ != NULL_TAG ? find_part(UF_ASSEM_ask_prototype_of_occ(occ)) : nullptr;
        if (in == nullptr)
            return NULL_TAG;
    }
    return occ;
}

}  // namespace

extern "C" int UF_SO_create_xform_assy_ctxt(tag_t object_in_part, tag_t from_part_occ, tag_t to_part_occ, tag_t *xform)
{
    NX_ENTER_INIT("UF_SO_create_xform_assy_ctxt");
    if (xform == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *xform = NULL_TAG;
    if (to_part_occ != NULL_TAG)
        return NX_ERR_NOT_SUPPORTED;
    Part *p = part_of_object(object_in_part);
    if (p == nullptr)
        return NX_ERR_BAD_TAG;
    double t[4][4];
    int status = UF_ASSEM_ask_transform_of_occ(from_part_occ, t);
    if (status != 0)
        return status;
    Xform x = {p->tag, UF_ASSEM_ask_prototype_of_occ(from_part_occ), {}, from_part_occ};
    // The occurrence's matrix rows are the component's axes in the parent:
    // a point of the component goes to origin + its coordinates along them.
    double k = kernel_per_unit(p);
    for (int r = 0; r < 3; r++) {
        for (int c = 0; c < 3; c++)
            x.matrix[4 * r + c] = t[c][r];
        x.matrix[4 * r + 3] = t[r][3] * k;
    }
    *xform = new_tag();
    xforms()[*xform] = x;
    return 0;
}

extern "C" int UF_SO_ask_scale_of_xform(tag_t xform, double *scale)
{
    NX_ENTER_INIT("UF_SO_ask_scale_of_xform");
    if (scale == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *scale = 0;
    auto x = xforms().find(xform);
    if (x == xforms().end())
        return find_object(xform) != nullptr && find_object(xform)->alive ? NX_ERR_SO_NOT_XFORM : NX_ERR_BAD_TAG;
    const double *m = x->second.matrix;
    *scale = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    return 0;
}

extern "C" int UF_WAVE_create_linked_body(tag_t body, tag_t xform, tag_t object_in_part, logical associative,
                                          tag_t *linked_feature)
{
    NX_ENTER_INIT("UF_WAVE_create_linked_body");
    if (linked_feature == nullptr || (associative != 0 && associative != 1))
        return NX_ERR_BAD_ARGUMENT;
    *linked_feature = NULL_TAG;
    Object *source;
    int ps = 0;
    int status = solid_object(body, &source, &ps);
    if (status != 0)
        return status;
    auto x = xforms().find(xform);
    if (x == xforms().end())
        return find_object(xform) != nullptr ? NX_ERR_WRONG_TYPE : NX_ERR_BAD_TAG;
    Part *p = part_of_object(object_in_part);
    if (p == nullptr)
        return NX_ERR_BAD_TAG;
    if (p->tag != x->second.part || source->part->tag != x->second.from || source->part == p)
        return NX_ERR_WRONG_TYPE;  // the transform places another part's objects, or in another part
    int copy = 0;
    if ((status = kernel_status(KF_copy_transformed(ps, x->second.matrix, &copy))) != 0)
        return status;
    Object *linked = nullptr;
    if ((status = add_body_object(p, copy, &linked)) != 0) {
        int drop = 0;
        DELENT(&copy, &drop);
        return status;
    }
    Object *f = add_solid_feature(p, UF_FEAT_TYPE_LINKED_BODY, "", {}, 0, linked, {});
    if (f == nullptr) {
        delete_object(linked);
        return NX_ERR_NO_MEMORY;
    }
    Feature &rec = p->features[f->index];
    track_body(rec, copy);
    rec.source = base_name(source->part->file_name);
    // The source's persistent id, then the instance path of the part
    // occurrence the transform places from.
    rec.data = {(double)source->pid};
    for (double pid : instance_path(x->second.from_occ))
        rec.data.push_back(pid);
    *linked_feature = f->tag;
    return 0;
}

extern "C" int UF_WAVE_ask_link_source(tag_t linked_feature, logical allow_load, tag_t *source)
{
    NX_ENTER_INIT("UF_WAVE_ask_link_source");
    (void)allow_load;
    if (source == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *source = NULL_TAG;
    Feature *f;
    int status = link_record(linked_feature, &f);
    if (status != 0)
        return status;
    if (Object *o = link_source(*f))
        *source = o->tag;
    return 0;
}

extern "C" int UF_WAVE_is_link_broken(tag_t linked_feature, logical *is_broken)
{
    NX_ENTER_INIT("UF_WAVE_is_link_broken");
    if (is_broken == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Feature *f;
    int status = link_record(linked_feature, &f);
    if (status != 0)
        return status;
    *is_broken = link_source(*f) == nullptr ? 1 : 0;
    return 0;
}

extern "C" int UF_WAVE_ask_link_xform(tag_t linked_feature, tag_t *xform)
{
    NX_ENTER_INIT("UF_WAVE_ask_link_xform");
    if (xform == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *xform = NULL_TAG;
    Feature *f;
    int status = link_record(linked_feature, &f);
    if (status != 0)
        return status;
    Object *feature = find_object(linked_feature);
    std::vector<double> path(f->data.size() > 1 ? f->data.begin() + 1 : f->data.end(), f->data.end());
    if (path.empty())
        return 0;  // placed where its source stands
    tag_t occ = occurrence_of_path(feature->part, path);
    if (occ == NULL_TAG)
        return NX_ERR_NOT_FOUND;
    // The transform as the context places it now, kept in the session.
    return UF_SO_create_xform_assy_ctxt(feature->part->tag, occ, NULL_TAG, xform);
}

extern "C" int UF_SO_ask_assy_ctxt_part_occ(tag_t xform, tag_t to_part_occ, tag_t *from_part_occ)
{
    NX_ENTER_INIT("UF_SO_ask_assy_ctxt_part_occ");
    if (from_part_occ == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *from_part_occ = NULL_TAG;
    if (to_part_occ != NULL_TAG)
        return NX_ERR_NOT_SUPPORTED;
    auto x = xforms().find(xform);
    if (x == xforms().end())
        return find_object(xform) != nullptr ? NX_ERR_WRONG_TYPE : NX_ERR_BAD_TAG;
    *from_part_occ = x->second.from_occ;
    return 0;
}
