// Display instances of true GD&T (nx_write/drawings/gdt_instances.h).
#include "nx_write/drawings/gdt_instances.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_projection.h"
#include "nx_write/core/csys_writers.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_eval.h"
#include "platform/nx_ugopen/uf_gdt.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cstdlib>

namespace {

// Checks the type before callers cast the untyped entity pointer, so a wrong or empty id ends as a
// null pointer and not as a misread record. Only negative ids are refused by value: the store's
// upper bound is not known here, so an id must lie inside the store.
const void *record_of(const gco_data *entries, int id, int type)
{
    if (id < 0 || entries[id].header == nullptr || entries[id].header->entity_type != type)
        return nullptr;
    return entries[id].entity;
}

// A point of the text plane in the model: orient . p.
void to_model(const Gco_char_block2 *b, const double p[3], double out[3])
{
    for (int i = 0; i < 3; i++)
        out[i] = b->orient[i][0] * p[0] + b->orient[i][1] * p[1] + b->orient[i][2] * p[2];
}

// NX's text of a status, for the diagnostics.
const char *fail_text(int status, char buffer[UF_UI_MAX_STRING_BUFSIZE])
{
    if (UF_get_fail_message(status, buffer) != 0)
        return "Unable to obtain UF error message";
    return buffer;
}

// Only logs what NX knows of the object. The feature type is asked only when the tolerance types
// could not be had, and a failure here never stops the instance.
void put_diagnostics(tag_t object, int instance_type)
{
    char msg[UF_UI_MAX_STRING_BUFSIZE];
    int n = 0, *types = nullptr;
    int status = UF_GDT_ask_tolerance_types(object, &n, &types);
    if (status == 0) {
        progress_info("%d feature types ", n);
        for (int i = 0; i < n; i++)
            progress_info(": %d ", types[i]);
        progress_info(" \n");
        // NX allocated the list of types, so it goes back through UF_free and not free.
        UF_free(types);
        progress_info("Instance type requested %d\n", instance_type);
        return;
    }
    progress_info("Ask tol types returns %d\n", status);
    progress_info("Error %d asking tol types - %s \n", status, fail_text(status, msg));
    int feature_type = 0;
    status = UF_GDT_ask_feature_type(object, &feature_type);
    if (status == 0) {
        progress_info("Feature type %d\n", feature_type);
    } else {
        progress_info("Ask feature type returns %d\n", status);
        progress_info("Error %d asking feature type - %s \n", status, fail_text(status, msg));
    }
}

void put_object_type(const char *what, tag_t t)
{
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
    progress_info("%s %d ptype %d stype %d\n", what, (int)t, type, subtype);
}

}  // namespace

// Works by projecting one anchor point onto the curve of each written edge and keeping the
// closest. Call it before create_gdt_instance_ug for the same record: that one takes its attach
// point from the terminator symbol this one moves.
int find_nearest_face_edge(gco_data *entries, int face_id, int dim2_id, int *edge_id)
{
    const face *f = static_cast<const face *>(record_of(entries, face_id, FACE));
    dimension2 *d = static_cast<dimension2 *>(const_cast<void *>(record_of(entries, dim2_id, DIMENSION2)));
    if (f == nullptr || d == nullptr || d->ntext < 1 || d->text == nullptr || d->text[0] == nullptr)
        return -1;
    const Gco_char_block2 *b = d->text[0];
    const bool symbols = d->nsymbols > 0 && d->term_symbols != nullptr && d->term_symbols[0] != nullptr;
    // The anchor is in text plane coordinates. A symbol replaces only x and y; the depth stays
    // that of the text origin, because the symbol position used here is two-dimensional.
    double anchor[3] = {b->origin[0], b->origin[1], b->origin[2]};
    if (!symbols) {
        int total = 0;
        for (int dom = 0; dom < f->ndom; dom++)
            total += f->nedges[dom];
        // With edges {0, 57} the answer is 57, with {31, 57} it is 31. A lone first edge is handed
        // out as it stands, even when it is 0.
        if (total > 0)
            *edge_id = f->edgeptr[0] > 0 || total < 2 ? f->edgeptr[0] : f->edgeptr[1];
        // A datum feature goes on to the search with its text origin as anchor, and a winner there
        // replaces the edge just set.
        if (d->dim_type != DIM2_KIND_DATUM_FEATURE)
            return 0;
    } else {
        anchor[0] = d->term_symbols[0]->position.x;
        anchor[1] = d->term_symbols[0]->position.y;
    }
    double W[3];
    to_model(b, anchor, W);
    // Also the search limit: an edge 1000000 or more away never wins.
    double best = 1000000;
    int winner = -1;
    // edgeptr is one flat list over all loops of the face, so k runs on while j starts again with
    // each loop.
    for (int dom = 0, k = 0; dom < f->ndom; dom++)
        for (int j = 0; j < f->nedges[dom]; j++, k++) {
            int id = f->edgeptr[k];
            const edge *e = static_cast<const edge *>(record_of(entries, id, EDGE));
            // record_of lets id 0 through, so it is refused here. An edge without a positive tg_id
            // has no NX object to attach to.
            if (id <= 0 || e == nullptr || entries[id].tg_id <= 0)
                continue;
            double foot[3], t = 0, dist = 0;
            // Written as a negated "less than" so that a distance that is not a number is refused
            // too. Of two equally near edges the earlier one stays.
            if (project_point_to_gco_curve(entries, e->curvid, W, foot, &t, &dist) != 0 || !(dist < best))
                continue;
            best = dist;
            winner = id;
            if (symbols) {
                // The symbol moves onto the edge, in the text plane.
                double q[2];
                // The inverse of to_model: the axes are the columns of orient, so the transposed
                // matrix leads back to the plane as long as they are unit and perpendicular. W was
                // fixed before the loop, so moving the symbol for each better edge does not
                // disturb later distances.
                for (int c = 0; c < 2; c++)
                    q[c] = b->orient[0][c] * foot[0] + b->orient[1][c] * foot[1] + b->orient[2][c] * foot[2];
                d->term_symbols[0]->position.x = q[0];
                d->term_symbols[0]->position.y = q[1];
            }
        }
    if (winner < 0)
        return -1;
    *edge_id = winner;
    return 0;
}

// The origin stays at zero because text coordinates are measured from the model origin along the
// plane's axes, as in to_model. A text origin can therefore be used unchanged while this system is
// the WCS.
int create_text_csys_ug(const Gco_char_block2 *block, tag_t *csys)
{
    const double origin[3] = {0, 0, 0};
    progress_info("Csys origin %f, %f, %f\n", origin[0], origin[1], origin[2]);
    double matrix[9];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            matrix[3 * i + j] = block->orient[i][j];  // the axes in the columns
    return create_csys_ug(origin, matrix, csys) == -1 ? -1 : 0;
}

// Runs in a fixed order: switch the WCS to the text plane, find the attach point, create the
// instance, then put the WCS back. The environment variable is tested first, so with it unset not
// even a bad record gives -1.
int create_gdt_instance_ug(gco_data *entries, int dim2_id, tag_t attach, tag_t object, int instance_type)
{
    if (getenv("QX_CREATE_DISPLAY_INSTANCE") == nullptr)
        return 0;
    const dimension2 *d = static_cast<const dimension2 *>(record_of(entries, dim2_id, DIMENSION2));
    if (d == nullptr || d->ntext < 1 || d->text == nullptr || d->text[0] == nullptr)
        return -1;
    const Gco_char_block2 *b = d->text[0];
    put_diagnostics(object, instance_type);
    char msg[UF_UI_MAX_STRING_BUFSIZE];

    // The text plane is the WCS while the instance is made.
    tag_t csys = NULL_TAG, saved = NULL_TAG;
    // True only once the WCS has really been switched; the restoring at the end depends on it.
    // When no csys could be made, the instance is still tried in the current WCS.
    bool changed = false;
    if (create_text_csys_ug(b, &csys) == 0) {
        // The old WCS must be asked before the new one is set, or there would be nothing to return
        // to.
        int status = UF_CSYS_ask_wcs(&saved);
        if (status != 0) {
            progress_info("Error %d asking WCS - %s \n", status, fail_text(status, msg));
            set_write_error_indicator();
            UF_OBJ_delete_object(csys);  // nothing is left of the attempt
            return -1;
        }
        progress_info("Change to dim2 id %d WCS\n", dim2_id);
        changed = check_uf_status("UF_CSYS_set_wcs", UF_CSYS_set_wcs(csys)) == 0;
        if (!changed)
            UF_OBJ_delete_object(csys);
    }

    // O stays in text plane coordinates while A is worked out in model coordinates; both go to NX
    // in these different systems.
    const double *O = b->origin;
    double A[3];
    if (d->nsymbols > 0 && d->term_symbols != nullptr && d->term_symbols[0] != nullptr) {
        const double p[3] = {d->term_symbols[0]->position.x, d->term_symbols[0]->position.y, O[2]};
        to_model(b, p, A);
    } else {
        double W[3], parm = 0;
        to_model(b, O, W);
        UF_EVAL_p_t eval = nullptr;
        // Without a symbol, the attach point is the point of the attached object closest to the
        // text origin. The evaluator is freed whether or not the evaluation worked.
        bool found = UF_EVAL_initialize(attach, &eval) == 0 && UF_EVAL_evaluate_closest_point(eval, W, &parm, A) == 0;
        if (eval != nullptr)
            UF_EVAL_free(eval);
        // A holds nothing usable after a failed evaluation, so the text origin in the model stands
        // in for it.
        for (int i = 0; i < 3; i++)
            A[i] = found ? A[i] : W[i];
    }

    tag_t view = NULL_TAG;
    char view_name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_VIEW_ask_work_view(&view);
    UF_OBJ_ask_name(view, view_name);
    progress_info("Work View %d name %s\n", (int)view, view_name);
    put_object_type("PMI Entity", object);
    put_object_type("Attach Point Entity", attach);
    progress_info("Attach point %f, %f, %f\n", A[0], A[1], A[2]);
    progress_info("Origin point %f, %f, %f\n", O[0], O[1], O[2]);
    progress_info("View tag %d\n", (int)view);
    progress_info("att tag %d\n", (int)attach);
    int information = 0;
    UF_GDT_ask_instance_display_information(&information);
    progress_info("Instance display information %d\n", information);
    progress_info("Set Instance display information returns %d\n", UF_GDT_set_instance_display_information(1));

    progress_info("Create instance for p_tag %d\n", (int)object);
    tag_t instance = NULL_TAG;
    int status = UF_GDT_create_instance(instance_type, object, view, attach, O, A, &instance);
    progress_info("Create instance returns %d inst_tag %d\n", status, (int)instance);
    // Kept apart from status, which is used again for restoring the WCS. Trouble there sets the
    // write error indicator but leaves the returned tag as it is.
    int result = (int)instance;
    if (status != 0) {
        check_uf_status("calling UF_GDT_create_instance", status);
        result = -1;
    }

    // The csys is deleted only after the old WCS is back. If that fails the csys stays, since it
    // is still the WCS.
    if (changed) {
        status = UF_CSYS_set_wcs(saved);
        if (status != 0) {
            progress_error("Error %d resetting WCS - %s \n", status, fail_text(status, msg));
            set_write_error_indicator();
        } else if ((status = UF_OBJ_delete_object(csys)) != 0) {
            progress_error("Error %d deleting coordinate system UG tag %d \n", status, (int)csys);
            set_write_error_indicator();
        } else {
            progress_info("Csys restored to original and dim2 csys deleted\n");
        }
    }
    return result;
}
