// PROMOTION features (uf_modl_feat_enquiries.h): a solid body of a
// component brought into the assembly that shows it, as a body of the
// assembly's own, a copy of the component's body placed where the
// component's occurrence puts it. The feature keeps the component's file
// name and the body's persistent id, as a linked body keeps its source.
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_core/nx_assem_model.h"
#include "platform/nx_features/nx_feat.h"
#include "platform/nx_features/nx_feat_history.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_modl_feat_enquiries.h"
#include "platform/nx_ugopen/uf_obj.h"

#include "platform/kernel_ki/ki_features.h"
#include "platform/kernel_ki/ki_session.h"

#include <string>

using namespace nx;

namespace {

const char PROMOTION[] = "PROMOTION";

std::string base_name(const std::string &path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The kernel's rigid motion (3 x 4, row by row, metres) of a part
// occurrence in its root part: the occurrence's matrix rows are the
// component's axes in the root, so a point of the component goes to the
// origin plus its coordinates along them.
int occurrence_motion(tag_t part_occurrence, const Part *root, double m[12])
{
    double t[4][4];
    int status = UF_ASSEM_ask_transform_of_occ(part_occurrence, t);
    if (status != 0)
        return status;
    const double k = kernel_per_unit(root);
    for (int r = 0; r < 3; r++) {
        for (int c = 0; c < 3; c++)
            m[4 * r + c] = t[c][r];
        m[4 * r + 3] = t[r][3] * k;
    }
    return 0;
}

}  // namespace

extern "C" int UF_MODL_create_promotion(tag_t body, tag_t *promotion)
{
    if (promotion == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *promotion = NULL_TAG;
    NX_ENTER_PART("UF_MODL_create_promotion", p);
    Object *occ = find_object(body);
    if (occ == nullptr || !occ->alive)
        return NX_ERR_BAD_TAG;
    // Only an occurrence of a solid body, in the work part's own tree.
    tag_t part_occurrence = NULL_TAG, prototype = NULL_TAG;
    if (!object_occurrence(body, &part_occurrence, &prototype) || occ->part != p)
        return NX_ERR_WRONG_TYPE;
    Object *source;
    int ps = 0;
    int status = solid_object(prototype, &source, &ps);
    if (status != 0)
        return status == NX_ERR_BAD_TAG ? NX_ERR_WRONG_TYPE : status;
    double m[12];
    if ((status = occurrence_motion(part_occurrence, p, m)) != 0)
        return status;
    int copy = 0;
    if ((status = kernel_status(KF_copy_transformed(ps, m, &copy))) != 0)
        return status;
    Object *promoted = nullptr;
    if ((status = add_body_object(p, copy, &promoted)) != 0) {
        int drop = 0;
        DELENT(&copy, &drop);
        return status;
    }
    // The occurrence's display: its layer and colour are the body's.
    promoted->layer = occ->layer;
    promoted->color = occ->color;
    // The feature holds its body, as the other PROMOTION features do
    // (UF_MODL_ask_prom_feat_of_solid finds it so).
    Object *f = create_feature(p, PROMOTION, {promoted});
    if (f == nullptr) {
        delete_object(promoted);
        return NX_ERR_NO_MEMORY;
    }
    Feature &rec = p->features[f->index];
    rec.body = promoted->index;
    track_body(rec, copy);
    rec.source = base_name(source->part->file_name);
    rec.data = {(double)source->pid};
    keep_state(p, rec);
    part_changed(p);
    *promotion = f->tag;
    return 0;
}
