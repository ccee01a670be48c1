// Cross-hatched areas as NX crosshatches.
#include "nx_write/dimensions/xhatch_writer.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_view.h"
#include "gco/records/rec_xhatch.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/dimensions/dim2_notes.h"
#include "nx_write/dimensions/dim_graphics.h"
#include "nx_write/dimensions/xhatch_checks.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_sket.h"
#include "platform/nx_ugopen/uf_view.h"
#include "platform/os/math_constants.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Turns one cross-hatch record into an NX crosshatch, and falls back to an assorted-parts
// dimension of its hatch lines when that cannot be done. wr_xhatch_ug first settles the drawing
// and view, then fills a boundary_set either from the record's own graphics or from entities
// already written to NX, so the boundary entities must have their NX tags by then. The set, the
// hatch preferences and the view go to NX, and a result that does not match the record's hatch
// lines is deleted. Failures on the way set one fallback flag, which is acted on at the end. A
// hatch with no drawing is made in the modelling display state, and the earlier state has to be
// put back afterwards.
bool trace()
{
    return nx_writer.debug != 0;
}

// The entry whose he_id is `gco`, searched from the last entry down.
int entry_of(gco_data *entries, int num_ents, int gco)
{
    // Where two entries share an he_id the later one wins. The result is an index into entries,
    // not an id.
    for (int i = num_ents - 1; i >= 0; i--)
        if (entries[i].header && entries[i].he_id == gco)
            return i;
    return -1;
}

// The boundary of a hatch as NX tags, boundary by boundary, with the GCO
// entries of its members (-1 for boundary lines made from graphics).
struct boundary_set {
    // Splits tags into boundaries in order: counts {4, 3} means tags 0 to 3 bound the first area
    // and tags 4 to 6 the second.
    std::vector<int> counts;
    std::vector<tag_t> tags;
    // Runs parallel to tags, so anything that adds to or re-orders one must do the same to the
    // other.
    std::vector<int> ids;
};

// Boundary members from the record's graphics: one NX line per line record.
void members_from_graphics(gco_data *entries, int id, const xhatch *x, double u, double v, boundary_set &b)
{
    int32_t colour = 0, second = 0;
    // A return of 0 means the record carries a colour; otherwise the lines keep the colour NX
    // gives them.
    bool coloured = get_colour_attribute(entries, id, &colour, &second) == 0;
    for (int i = 0; i < x->ngraphics; i++) {
        const dim2_graphics *g = x->graphics ? x->graphics[i] : nullptr;
        tag_t t = NULL_TAG;
        if (!g || g->sub_type != DIM2_LINE) {
            // The tag stays null and is still pushed below, which keeps the positions in step with
            // nbnd_graphics. wr_xhatch_ug finds the null tag later and takes the fallback.
            progress_error("Error - Invalid graphics type for Cross Hatch Boundary\n");
        } else {
            const dim2_line &l = g->dim_graphics.dim_line;
            // The drawing's offset is taken off, since the record counts from another origin than
            // the NX sheet: with (u, v) = (100, 50) a start of (120, 80) becomes (20, 30). For a
            // model hatch both are 0 and the points pass unchanged.
            UF_CURVE_line_t line = {{l.start.x - u, l.start.y - v, 0}, {l.end.x - u, l.end.y - v, 0}};
            int status = UF_CURVE_create_line(&line, &t);
            if (status != 0) {
                char message[133] = "Unable to obtain error message";
                UF_get_fail_message(status, message);
                progress_error("Error %d Creating Line - %s\n", status, message);
                t = NULL_TAG;
            } else if (coloured) {
                UF_OBJ_set_color(t, colour);
            }
        }
        b.tags.push_back(t);
        b.ids.push_back(-1);
    }
    for (int k = 0; k < x->nbnds && x->nbnd_graphics; k++)
        b.counts.push_back(x->nbnd_graphics[k]);
}

// Boundary members from the record's entities; members not written are
// dropped, and empty boundaries with them. -1 when no usable boundary
// remains (the fallback follows).
int members_from_entities(gco_data *entries, int num_ents, int id, xhatch *x, bool has_drawing, boundary_set &b)
{
    if (x->nents <= 0 || !x->ent_list) {
        progress_error("Error No boundary geometry for Cross Hatching %d\n", id);
        return -1;
    }
    // The index at runs on through ent_list across the boundaries. With counts {4, 3} the second
    // boundary starts at member 4.
    int model = 0, draw = 0, at = 0, nb_before = x->nbnds;
    std::vector<int> kept_list, kept_counts;
    if (trace())
        progress_debug("<DIM_INFO> - %d Xhatch boundary tags :\n", x->nents);
    for (int k = 0; k < x->nbnds && x->nbnd_graphics; k++) {
        int kept = 0;
        // The step advances at together with i, so a skipped member still uses up its place in
        // ent_list. The test against nents stops counts that add up to more than the list holds.
        for (int i = 0; i < x->nbnd_graphics[k] && at < x->nents; i++, at++) {
            int e = entry_of(entries, num_ents, x->ent_list[at]);
            // A tg_id of 0 or -1 is taken as an entity without an NX object, which cannot bound a
            // hatch.
            if (e < 0 || entries[e].tg_id == -1 || entries[e].tg_id == 0) {
                if (trace() && e < 0)
                    progress_debug("<DIM_INFO> - Warning - Boundary entity %d not found !\n", x->ent_list[at]);
                continue;
            }
            if (trace())
                progress_debug("<DIM_INFO> - tag %d - gco id %d, line_tag %d, realm '%c', realm_id %d\n", at,
                               x->ent_list[at], entries[e].tg_id, entries[e].header->realm,
                               entries[e].header->realm_id);
            // Curves of a view lie on the drawing as drawing curves do.
            if (entries[e].header->realm == 'm')
                model++;
            else
                draw++;
            b.tags.push_back((tag_t)entries[e].tg_id);
            // This is the index of the entry, while ent_list and kept_list hold he_id values.
            b.ids.push_back(e);
            kept_list.push_back(x->ent_list[at]);
            kept++;
        }
        if (kept > 0)
            kept_counts.push_back(kept);
    }
    // The record follows what is kept.
    if ((int)kept_list.size() != x->nents) {
        // The kept lists are no longer than the old ones, so they fit in the record's own arrays.
        // If counts are {4, 3} and the last three members have no tag, nents goes from 7 to 4,
        // nbnds from 2 to 1 and the counts become {4}.
        x->nents = (int)kept_list.size();
        std::copy(kept_list.begin(), kept_list.end(), x->ent_list);
        x->nbnds = (int)kept_counts.size();
        std::copy(kept_counts.begin(), kept_counts.end(), x->nbnd_graphics);
        if (x->nbnds != nb_before) {
            if (trace())
                progress_debug(
                    "<DIM_INFO> - Warning, Number of xhatch boundaries changed (from %d to %d) on "
                    "processing\n",
                    nb_before, x->nbnds);
            // Losing a whole boundary changes which areas are hatched. With this variable set such
            // a hatch goes to the fallback instead of being made from the boundaries that remain.
            if (std::getenv("QXL_NO_XHAT_ON_NBND_CHANGE"))
                return -1;
        }
    }
    b.counts = kept_counts;
    if (trace())
        progress_debug("<DIM_INFO> - %d model boundary tags, %d draw boundary tags\n", model, draw);
    if (model > 0 && draw > 0) {
        if (trace())
            progress_debug("<DIM_INFO> - Warning, Mixture of draw/model boundary tags - not possible in UG\n");
        return -1;
    }
    // Curves that lie on a drawing cannot bound a hatch made in the model, so this case also ends
    // in the fallback.
    if (draw > 0 && !has_drawing) {
        if (trace())
            progress_debug(
                "<DIM_INFO> - Warning, model realm xhatch, but draw realm boundary tags - not possible "
                "in UG\n");
        return -1;
    }
    if (model == 0 && draw == 0) {
        if (trace())
            progress_debug("<DIM_INFO> - Error - No boundary tags to process\n");
        return -1;
    }
    if (model > 0) {
        // Model curves are closed where their ends do not meet.
        boundary_set closed;
        size_t from = 0;
        for (int count : b.counts) {
            // Copies are passed because the closing step re-orders tags and ids in place. The
            // counts here add up to the number of tags, so the slices stay within both vectors.
            std::vector<tag_t> tags(b.tags.begin() + (long)from, b.tags.begin() + (long)from + count);
            std::vector<int> ids(b.ids.begin() + (long)from, b.ids.begin() + (long)from + count);
            tag_t made[2];
            int n = 0;
            int status = close_xhatch_boundary_ug(entries, tags.data(), ids.data(), count, made, &n);
            // Two curves a and b with two lines made become a, made[0], b, made[1], which runs
            // once round the area, and the count goes from 2 to 4. Empty boundaries were dropped
            // above, so there is a first element to insert after.
            if (status == 0 && n == 2) {
                // The line between the nearest ends goes between the two
                // curves, the one between the free ends last.
                tags.insert(tags.begin() + 1, made[0]);
                ids.insert(ids.begin() + 1, -1);
                tags.push_back(made[1]);
                ids.push_back(-1);
            } else if (status == 0 && n == 1) {
                tags.push_back(made[0]);
                ids.push_back(-1);
            }
            // The count has to include the added lines, or NX would split the tags at the wrong
            // places.
            closed.counts.push_back((int)tags.size());
            closed.tags.insert(closed.tags.end(), tags.begin(), tags.end());
            closed.ids.insert(closed.ids.end(), ids.begin(), ids.end());
            from += (size_t)count;
        }
        b = closed;
    }
    return 0;
}

}  // namespace

// Types 2 to 10 keep their number, the listed ones are mapped, and whatever is left gives material
// 1: 6 stays 6, 12 becomes 7 and 25 becomes 1. Of all inputs, -1 alone gives a negative result,
// which wr_xhatch_ug reads as no crosshatch.
int xhatch_material_ug(int hatch_type)
{
    switch (hatch_type) {
    case -1:
        return -1;
    case 0:
    case 1:
        return 1;
    case 11:
        return 4;
    case 12:
    case 14:
    case 16:
        return 7;
    case 13:
        return 8;
    case 15:
        return 10;
    default:
        return hatch_type >= 2 && hatch_type <= 10 ? hatch_type : 1;
    }
}

// Failures while placing, bounding or creating the hatch set fallback and skip the later creation
// steps, so the function has one exit to the assorted-parts form. A record without an entity
// returns -1 at once, as it has no hatch lines to draw either. The boundary step may shorten the
// record's entity list.
int wr_xhatch_ug(gco_data *entries, int num_ents, int id, tag_t *tag)
{
    *tag = NULL_TAG;
    gco_data &e = entries[id];
    xhatch *x = static_cast<xhatch *>(e.entity);
    if (!x)
        return -1;
    if (translator_options.dim_diags || trace())
        print_xhatch(x);
    int32_t colour = 0, second = 0;
    bool coloured = get_colour_attribute(entries, id, &colour, &second) == 0;
    int drawing_id = -1, result = 0;
    tag_t view = NULL_TAG;
    char view_name[UF_OBJ_NAME_BUFSIZE] = "";
    char realm = e.header->realm;
    bool fallback = false;
    if (realm == 'd') {
        if (find_drawing_of_ent(entries, num_ents, id, &drawing_id) != 0 || drawing_id < 0) {
            fallback = true;
        } else if (x->tolerance < 0) {
            // A negative tolerance carries a view number instead of a tolerance: -3.0 selects the
            // VIEW record whose number is 3. The search goes on past a matching view whose tag is
            // null.
            int number = (int)(-x->tolerance);
            for (int i = 0; i < num_ents && view == NULL_TAG; i++)
                if (entries[i].header && entries[i].entity && entries[i].header->entity_type == VIEW &&
                    static_cast<const struct view *>(entries[i].entity)->number == number) {
                    view = (tag_t)entries[i].tg_id;
                    std::snprintf(view_name, sizeof view_name, "%s",
                                  static_cast<const struct view *>(entries[i].entity)->name);
                }
            if (view == NULL_TAG) {
                const drawing *d = static_cast<const drawing *>(entries[drawing_id].entity);
                // Without such a view the hatch goes into the drawing's own view. The name must be
                // built as wr_drawing_ug builds it, in upper case with "@0" behind: "Sheet1" gives
                // "SHEET1@0".
                std::snprintf(view_name, sizeof view_name, "%s@0", d && d->name ? d->name : "");
                for (char *c = view_name; *c; c++)
                    *c = (char)std::toupper((unsigned char)*c);
                int status = UF_VIEW_ask_tag_of_view_name(view_name, &view);
                if (status != 0) {
                    char message[133] = "Unable to obtain UF error message";
                    UF_get_fail_message(status, message);
                    progress_error("Error in getting view tag for drawing view %s\n", view_name);
                    progress_error("Error code %d, %s\n", status, message);
                    // The hatch is still tried, with a null view, so a failed lookup does not lead
                    // to the fallback by itself.
                    view = NULL_TAG;
                }
            }
            if (translator_options.dim_diags)
                progress_debug("<DIM_INFO> - cross hatching creation in dwg view '%s'\n", view_name);
        }
    } else if (realm != 'm') {
        if (find_xhatch_view_ug(entries, num_ents, id, &drawing_id, &view, view_name) != 0) {
            fallback = true;
        } else if (std::strncmp(view_name, "SX@", 3) == 0) {
            if (translator_options.dim_diags)
                progress_debug("<DIM_INFO> - cross hatching creation in view %s ignored\n", view_name);
            // This leaves before the display state is touched, so there is nothing to put back.
            return 0;
        }
    }
    bool has_drawing = drawing_id >= 0;
    double u = 0, v = 0;
    if (has_drawing)
        drawing_offset_ug(entries, num_ents, drawing_id, &u, &v);
    // Kept so that a part that was showing a drawing (state 2) can be returned to it on each way
    // out after a model hatch.
    int display_before = 0;
    UF_DRAW_ask_display_state(&display_before);
    boundary_set b;
    if (!fallback && !has_drawing) {
        tag_t work = NULL_TAG;
        check_uf_status("UF_VIEW_ask_work_view", UF_VIEW_ask_work_view(&work));
        if (trace())
            progress_debug("<DIM_INFO> - Current work view tag = %d\n", (int)work);
        if (x->ngraphics > 0 || x->nents > 0) {
            int status = UF_DRAW_set_display_state(1);
            if (status != 0) {
                progress_error("Error %d setting modelling state\n", status);
                fallback = true;
            }
        }
    }
    if (!fallback) {
        // The record's own graphics take precedence; its entity list is used when there are none.
        if (x->ngraphics > 0)
            members_from_graphics(entries, id, x, u, v, b);
        else if (members_from_entities(entries, num_ents, id, x, has_drawing, b) != 0)
            fallback = true;
    }
    // One missing tag rejects the whole set, because the boundary it belongs to would be open.
    for (size_t i = 0; !fallback && i < b.tags.size(); i++)
        if (b.tags[i] == NULL_TAG) {
            progress_error("Error Cannot set UG tags for Cross Hatching %d\n", id);
            fallback = true;
        }
    // The material is looked at after the boundary is made, so a type -1 hatch given by graphics
    // still leaves its boundary lines in the part.
    int material = xhatch_material_ug(x->hatch_type);
    if (!fallback && material < 0) {
        // No crosshatch: the boundary stays as drawn, and no other entity's
        // curve is handed back to be recoloured and renamed.
        if (!has_drawing && display_before == 2)
            UF_DRAW_set_display_state(2);
        return 0;
    }
    if (!fallback) {
        int mpi[100];
        double mpr[70];
        char radius[27], diameter[27];
        // The arrays are read in full first, so that setting them again changes just the entries
        // assigned below. They must be set before the creation call, which has no arguments for
        // material, angle or distance.
        UF_DRF_ask_preferences(mpi, mpr, radius, diameter);
        mpi[31] = material;
        mpi[67] = coloured ? colour : mpi[67];
        mpi[68] = 3;
        // The record holds radians and NX takes degrees: pi / 4 becomes 45.
        mpr[11] = x->angle * 180 / QX_PI;
        mpr[12] = x->offset;
        // Zero and negative values must not reach NX as a tolerance, the negative ones being view
        // numbers. The replacement is 0.001 scaled by the part's units; a units factor of 1 gives
        // 0.001.
        mpr[13] = x->tolerance > 0 ? x->tolerance : 0.001 / translator_options.units_factor;
        UF_DRF_set_preferences(mpi, mpr, radius, diameter);
        if (trace()) {
            progress_error("<DIM_INFO> - Line tags for Xhatch creation :-\n");
            for (size_t i = 0; i < b.tags.size(); i++)
                progress_continue("%d%c", (int)b.tags[i], (i % 5 == 4 || i + 1 == b.tags.size()) ? '\n' : ' ');
        }
        int status = UF_DRF_create_crosshatch((int)b.counts.size(), b.counts.data(), b.tags.data(), view, tag);
        if (status != 0 || *tag == NULL_TAG) {
            char message[133] = "Unable to obtain error message";
            UF_get_fail_message(status, message);
            progress_error("Error %d Creating UG Cross Hatching %d - %s\n", status, id, message);
            *tag = NULL_TAG;
            fallback = true;
        } else if (x->nlines > 0) {
            if (trace()) {
                int t = 0, s = 0;
                UF_OBJ_ask_type_and_subtype(*tag, &t, &s);
                progress_debug("<DIM_INFO> - Xhatch id %d type %d, stype %d\n", (int)*tag, t, s);
            }
            if (check_created_xhatch_ug(entries, id, *tag, u, v) != 0) {
                if (trace())
                    progress_debug("<DIM_INFO> - deleting incorrect crosshatch %d\n", (int)*tag);
                // The rejected crosshatch has to go before the fallback draws the same area, or
                // both would show.
                check_uf_status("deleting incorrect crosshatch", UF_OBJ_delete_object(*tag));
                *tag = NULL_TAG;
                fallback = true;
            }
        }
    }
    if (!fallback && !has_drawing) {
        // A hatch without a drawing belongs to the model and should not depend on the view it was
        // made in. A failure here is logged and the crosshatch is kept.
        int status = uc6401("", *tag);
        if (status != 0)
            progress_error("Error %d removing view dependency from UG entity %d \n", status, (int)*tag);
        if (display_before == 2 && (status = UF_DRAW_set_display_state(2)) != 0) {
            progress_error("Error %d setting drawing state\n", status);
            fallback = true;
            result = status;
        }
    } else if (fallback && !has_drawing && display_before == 2) {
        UF_DRAW_set_display_state(2);
    }
    if (!fallback)
        return 0;
    if (trace()) {
        progress_debug("<DIM_INFO> - xhat->nbnds = %d, xhat->nbnd_graphics = %d\n", x->nbnds,
                       x->nbnds > 0 && x->nbnd_graphics ? x->nbnd_graphics[0] : 0);
        progress_debug("<DIM_INFO> - Attempting non assoc xhatch creation\n");
        progress_debug("<DIM_INFO> -   drawing gco id = %d\n", drawing_id);
    }
    (void)result;
    progress_debug("<DIM_INFO> - <NON ASSOC> - Creating xhatch as 'Assorted Parts Dimension'\n");
    return create_xhatch_assortpart_ug(entries, num_ents, id, drawing_id, tag);
}
