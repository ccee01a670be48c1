// Expressions and sketches. An expression that names another is retried
// in a later pass, so the store's order does not matter; a pass that makes
// nothing ends the passes, and what is left is reported.
#include "nx_write/core/expressions_sketches.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_sketch.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/sketch_extents.h"
#include "nx_write/core/nx_writer.h"
#include "nx_read/core/sketch_objects.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_sket.h"

namespace {

// Creates NX expressions and sketches from store entries. wr_expressions_ug keeps a list of ids
// not yet made and goes over it in passes. wr_sketch_ug opens a sketch, sets its preferences, adds
// the curves that collect_sketch_geometry_ug gathers, then updates and terminates it; curves
// without a usable NX object are written on the way through write_sketch_entry_ug. The open sketch
// and the work coordinate system are state of the NX session, so once a sketch is initialised each
// way out terminates it and puts the coordinate system back.
bool is_type(gco_data *entries, int num_ents, int id, int type)
{
    return id >= 0 && id < num_ents && entries[id].he_id >= 0 && entries[id].header && entries[id].entity &&
           entries[id].header->entity_type == type;
}

const char *status_text(int status)
{
    switch (status) {
    case 1:
        return "Not evaluated";
    case 2:
        return "Under constrained";
    case 3:
        return "Well constrained";
    case 4:
        return "Over constrained";
    case 5:
        return "Inconsistently constrained";
    default:
        return "Unknown";
    }
}

// The character size of the sketch's first dimension text, or -1.
double first_dimension_height(gco_data *entries, int num_ents, const sketch *rd)
{
    // Every link down to the first piece of text is tested, and any gap gives -1, which makes
    // wr_sketch_ug fall back on the size taken from the extents.
    if (rd->no_of_dim2s < 1 || !rd->dim2_ids || !is_type(entries, num_ents, rd->dim2_ids[0], DIMENSION2))
        return -1;
    const dimension2 *d = (const dimension2 *)entries[rd->dim2_ids[0]].entity;
    if (d->ntext < 1 || !d->text || !d->text[0] || d->text[0]->nstxt < 1 || !d->text[0]->stxt || !d->text[0]->stxt[0])
        return -1;
    return d->text[0]->stxt[0]->params.height;
}

}  // namespace

int write_sketch_entry_ug(gco_data *entries, int num_ents, int id)
{
    // The usage is 'n' just for the call and 'g' afterwards, whatever it was before and whether or
    // not the writing succeeded.
    entries[id].header->usage = 'n';
    int status = process_entity("", entries, num_ents, id, 1.0, nx_identity_placement);
    entries[id].header->usage = 'g';
    return status;
}

int wr_expressions_ug(gco_data *entries, int num_ents, int count, const int *indexes)
{
    const bool diags = translator_options.feat_diags != 0;
    std::vector<int> left;
    // Ids that are out of range or not expressions are dropped without a message.
    for (int k = 0; k < count; ++k)
        if (is_type(entries, num_ents, indexes[k], EXPRESSION))
            left.push_back(indexes[k]);
    int status = 0;
    // For a = b + 1, b = c * 2, c = 5 stored in that order, the first pass makes c, the second b
    // and the third a. As a pass must make at least one to be followed by another, count passes
    // are enough for the worst order.
    for (int pass = 0; pass < count && !left.empty(); ++pass) {
        std::vector<int> failed;
        for (int id : left) {
            const expression *rd = (const expression *)entries[id].entity;
            tag_t tag = NULL_TAG;
            status = UF_MODL_create_exp_tag(rd->expression ? rd->expression : "", &tag);
            if (status == 0) {
                entries[id].tg_id = (int32_t)tag;
                progress_write_ents("INFO : gco id %d UG id %d ent type Expression \n", id, (int)tag);
                if (diags)
                    progress_debug("<FEAT> : expression '%s' created UG id %d\n", rd->expression, (int)tag);
                continue;
            }
            // Provisional, as a later pass that succeeds puts the tag in its place.
            entries[id].tg_id = -1;
            failed.push_back(id);
            // With diagnostics on, this can name an expression that a later pass still makes; the
            // report after the passes is the final word.
            if (diags) {
                check_uf_status("Failure to create expression object", status);
                progress_error("ERROR : expression '%s' not created\n", rd->expression ? rd->expression : "");
            }
        }
        // A pass that made nothing leaves nothing for the next one to make.
        bool progress = failed.size() < left.size();
        // The sizes had to be compared before this swap, which makes the failures the list of the
        // next pass.
        left.swap(failed);
        if (!progress)
            break;
    }
    if (!left.empty()) {
        for (int id : left) {
            const expression *rd = (const expression *)entries[id].entity;
            progress_error("ERROR : expression '%s' (gco id %d) not created\n", rd->expression ? rd->expression : "",
                           id);
        }
        progress_error("ERROR : not all expressions created\n");
        set_write_error_indicator();
    }
    // Although each attempt overwrites it, the status is 0 exactly when nothing is left: the last
    // pass either made all it was given or failed on every one.
    return status;
}

double sketch_char_size_of_box(const double box[6])
{
    double dx = box[3] - box[0], dy = box[4] - box[1], dz = box[5] - box[2];
    // A box from (0,0,0) to (30,40,0) has a diagonal of 50 and gives a size of about 0.893.
    return std::sqrt(dx * dx + dy * dy + dz * dz) / 56.0;
}

double sketch_char_size_ug(gco_data *entries, int num_ents, int index)
{
    // Starts inside out, minimum above maximum, so that the first point measured can set both
    // sides.
    double box[6] = {100000, 100000, 100000, -100000, -100000, -100000};
    if (calc_sketch_extents(entries, num_ents, index, box) != 0)
        return -1;
    const bool diags = translator_options.feat_diags != 0;
    if (diags) {
        progress_debug("<FEAT> : Sketch min extents : %f, %f, %f\n", box[0], box[1], box[2]);
        progress_debug("<FEAT> : Sketch max extents : %f, %f, %f\n", box[3], box[4], box[5]);
    }
    double size = sketch_char_size_of_box(box);
    if (diags)
        progress_debug("<FEAT> : Sketch diagonal length %f, implies char size %f\n", size * 56.0, size);
    return size;
}

// The result is 0 in every case, so the caller goes by the count. The array is allocated with
// malloc and belongs to the caller, who must free it; with a count of 0 it is null.
int collect_sketch_geometry_ug(gco_data *entries, int num_ents, int index, int *count, tag_t **tags)
{
    *count = 0;
    *tags = nullptr;
    const sketch *rd = (const sketch *)entries[index].entity;
    if (!rd || rd->no_of_geoms <= 0 || !rd->geom_ids)
        return 0;
    const bool diags = translator_options.feat_diags != 0;
    std::vector<tag_t> out;
    for (int k = 0; k < rd->no_of_geoms; ++k) {
        int id = rd->geom_ids[k];
        if (id < 0 || id >= num_ents || entries[id].he_id < 0 || !entries[id].header) {
            progress_warning("WARNING Sketch Geometry curve %d being ignored\n", id);
            continue;
        }
        gco_data *g = &entries[id];
        bool usable = false;
        // A tag alone is not trusted: NX is asked what the object is, and it is reused only if its
        // type maps to that of the entry.
        if (g->tg_id > 0) {
            int type = 0, subtype = 0;
            int s = UF_OBJ_ask_type_and_subtype((tag_t)g->tg_id, &type, &subtype);
            if (diags)
                check_uf_status("Failure to ask type of sketch geometry object", s);
            // 0 stands for no match, so an object that NX cannot identify is written again as
            // well.
            int gco = s == 0 ? map_ug_geom_type_to_gco(type, subtype) : 0;
            usable = gco != 0 && gco == g->header->entity_type;
            if (!usable && diags)
                progress_warning("WARNING Sketch Geometry curve %d UG tag %d being reprocessed\n", id, (int)g->tg_id);
        }
        // Success needs a positive tag as well as status 0, since the tag is what goes into the
        // list.
        if (!usable)
            usable = write_sketch_entry_ug(entries, num_ents, id) == 0 && g->tg_id > 0;
        if (!usable) {
            progress_warning("WARNING Sketch Geometry curve %d being ignored\n", id);
            continue;
        }
        out.push_back((tag_t)g->tg_id);
    }
    if (out.empty())
        return 0;
    *tags = static_cast<tag_t *>(malloc(out.size() * sizeof(tag_t)));
    // The count is still 0 here, so a failed allocation looks to the caller like a sketch without
    // geometry.
    if (!*tags)
        return 0;
    memcpy(*tags, out.data(), out.size() * sizeof(tag_t));
    *count = (int)out.size();
    return 0;
}

int wr_sketch_ug(gco_data *entries, int num_ents, int index)
{
    const sketch *rd = (const sketch *)entries[index].entity;
    if (!is_type(entries, num_ents, index, SKETCH)) {
        progress_error("ERROR : gco id %d is not a sketch\n", index);
        return -1;
    }
    const bool diags = translator_options.feat_diags != 0;
    tag_t wcs = NULL_TAG;
    // Remembered so that it can be restored on the ways out, after the sketch calls may have moved
    // it.
    UF_CSYS_ask_wcs(&wcs);
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (copy_tag_attribute(entries, index, name, sizeof name) == 0)
        clean_ug_obj_name(name);
    // A leading blank counts as no name. Entry 42 is then called SKETCH_42, which keeps the
    // fallback names distinct by index.
    if (name[0] == '\0' || name[0] == ' ')
        snprintf(name, sizeof name, "SKETCH_%d", index);
    tag_t sketch_tag = NULL_TAG;
    int status = check_uf_status("Failure to initialise sketch", UF_SKET_initialize_sketch(name, &sketch_tag));
    if (status == 0) {
        // NX takes the X, Y and Z axes in turn, while cpln holds the Z triple first. A cpln of
        // 0,0,1, 1,0,0, 0,1,0 becomes the identity 1,0,0, 0,1,0, 0,0,1.
        const double matrix[9] = {rd->cpln[3], rd->cpln[4], rd->cpln[5], rd->cpln[6], rd->cpln[7],
                                  rd->cpln[8], rd->cpln[0], rd->cpln[1], rd->cpln[2]};
        const tag_t objects[2] = {NULL_TAG, NULL_TAG};
        const int references[2] = {0, 0};
        status = check_uf_status("Failure to create sketch",
                                 UF_SKET_create_sketch(name, 2, matrix, objects, references, 0, &sketch_tag));
        // Initialising succeeded, so the sketch must be closed here; when initialising itself
        // failed there is nothing to terminate.
        if (status != 0)
            UF_SKET_terminate_sketch();
    }
    if (status != 0) {
        check_uf_status("Failure to reset CSYS", UF_CSYS_set_wcs(wcs));
        return status;
    }
    UF_SKET_preferences_t prefs = {};
    status = check_uf_status("Failure to ask sketch preferences", UF_SKET_ask_preferences(&prefs));
    if (status == 0) {
        // The height of the first dimension text goes first, then the size from the extents; if
        // neither is positive, the character size NX reported is kept.
        double size = first_dimension_height(entries, num_ents, rd);
        if (size <= 0)
            size = sketch_char_size_ug(entries, num_ents, index);
        // All nine flags are overwritten, so none of the session's settings survive: only index 7
        // is on.
        for (int k = 0; k < 9; ++k)
            prefs.flags[k] = k == 7 ? 1 : 0;
        if (size > 0)
            prefs.char_size = size;
        status = check_uf_status("Failure to set sketch preferences", UF_SKET_set_preferences(&prefs));
    }
    if (status != 0) {
        UF_SKET_terminate_sketch();
        check_uf_status("Failure to reset CSYS", UF_CSYS_set_wcs(wcs));
        return status;
    }
    int count = 0;
    tag_t *geometry = nullptr;
    collect_sketch_geometry_ug(entries, num_ents, index, &count, &geometry);
    // The names are noted before the curves are added, because the check below compares them with
    // the names afterwards.
    std::vector<std::vector<char>> before((size_t)count);
    for (int k = 0; k < count; ++k) {
        before[(size_t)k].assign(UF_OBJ_NAME_BUFSIZE, '\0');
        int s = UF_OBJ_ask_name(geometry[k], before[(size_t)k].data());
        // A curve without a name is normal and is not logged; its buffer is filled with zeros and
        // so reads as an empty name.
        if (s != 0 && s != NX_ERR_NO_NAME)
            check_uf_status("Failure to ask sketch geometry name", s);
    }
    // A failure does not end the function: the curves are still checked one by one and the sketch
    // is updated and terminated.
    if (count > 0)
        status = check_uf_status("Failure to add objects to sketch", UF_SKET_add_objects(sketch_tag, count, geometry));
    int added = 0;
    for (int k = 0; k < count; ++k) {
        char after[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(geometry[k], after);
        // A changed name is taken as the sign that the curve joined the sketch; one that kept its
        // name is reported as not added.
        if (strcmp(after, before[(size_t)k].data()) != 0) {
            added++;
            if (diags)
                progress_debug("SKETCH : Geometry tag %d name %s added to sketch %s as %s \n", (int)geometry[k],
                               before[(size_t)k].data(), name, after);
        } else {
            progress_warning("WARNING : Geometry tag %d name %s not added to sketch %s \n", (int)geometry[k],
                             before[(size_t)k].data(), name);
        }
    }
    free(geometry);
    progress_info("INFO : %d Geometry entities out of %d successfully added to sketch %s\n", added, count, name);
    int update = check_uf_status("Failure to update sketch", UF_SKET_update_sketch(sketch_tag));
    if (update == 0) {
        int state = 0, needed = 0;
        if (check_uf_status("Failure to ask sketch status", UF_SKET_ask_sketch_status(sketch_tag, &state, &needed)) ==
            0)
            progress_debug("SKETCH %s STATUS (1) : %s - %d constraints required\n", name, status_text(state), needed);
        // The tag is stored only after a successful update, even if adding curves failed and that
        // status is still returned.
        entries[index].tg_id = (int32_t)sketch_tag;
        print_entity_written_ug(index, sketch_tag, 0, "Sketch");
    } else {
        // Replaces an earlier failure to add curves.
        status = update;
    }
    int end = check_uf_status("Failure to terminate sketch", UF_SKET_terminate_sketch());
    // A failure to terminate is returned only when nothing failed before it.
    if (status == 0)
        status = end;
    // Logged if it fails, but without effect on the result.
    check_uf_status("Failure to reset CSYS", UF_CSYS_set_wcs(wcs));
    return status;
}

int put_sketch_ug(const char *, gco_data *entries, int num_ents, int index)
{
    // Set before the sketch is begun, so that the sketch is created on the layer of its entry.
    set_work_layer_ug(entries[index].header->layer_number);
    return wr_sketch_ug(entries, num_ents, index);
}
