// Extents attributes, base-angle rotation and placeholder records of the
// stroke engine.
#include "plugin/pmi/dim_extents.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/attributes.h"
#include "gco/store/store.h"
#include "gco/transforms/dim2_graphics.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// Reads and writes two kinds of extents attributes on store entries, and reworks dimension records
// that carry text. The box attribute grows by six values a box, while the rotated-extents
// attribute holds nine values that are replaced as a set. Turning extents rotates the caller's
// array first and then hands it to the attribute writer. Turning a whole record moves sub-text
// origins, text origins, graphics and terminator symbols by one angle, so they stay in register.
// The blank record is built apart from its source and published through the output pointer once it
// is complete.
int dim2_has_stroke_font_text(const dimension2 *dim2)
{
    if (!dim2 || !dim2->text)
        return 0;
    for (int i = 0; i < dim2->ntext; i++) {
        const Gco_char_block2 *t = dim2->text[i];
        for (int j = 0; t && t->stxt && j < t->nstxt; j++) {
            const dim2_subtext *s = t->stxt[j];
            // Both bounds are included: -5 and -2 count, -6 and -1 do not. One match settles the
            // answer for the whole record.
            if (s && s->params.font_id >= -5 && s->params.font_id <= -2)
                return 1;
        }
    }
    return 0;
}

int put_frame_extents_attr(gco_data *entries, int id, const double minimum[3], const double maximum[3])
{
    const double box[6] = {minimum[0], minimum[1], minimum[2], maximum[0], maximum[1], maximum[2]};
    attributes *list = entries[id].attributes;
    for (int i = 0; list && list->items && i < list->count; i++) {
        if (list->items[i].code != FRAME_EXTENTS_ATTR_CODE)
            continue;
        // A further box goes into the item already present, so an item of 12 values becomes one of
        // 18. An item with this code but another value type ends in the error branch; no second
        // item is added beside it.
        if (list->items[i].type == 'd' && append_attribute_values(entries, id, i, 6, box) == 0)
            return 0;
        progress_error("Error: in malloc/realloc for QX_ATTR_FRAME_EXTENTS attr\n");
        return -1;
    }
    if (append_attribute(&entries[id].attributes, FRAME_EXTENTS_ATTR_CODE, 'k', "QX_ATTR_FRAME_EXTENTS", 'd', 6, box) !=
        0) {
        progress_error("Error: in malloc/realloc for QX_ATTR_FRAME_EXTENTS attr\n");
        return -1;
    }
    return 0;
}

int get_frame_extents_list_attr(gco_data *entries, int id, int *nboxes, double **values)
{
    const attributes *list = entries[id].attributes;
    for (int i = 0; list && list->items && i < list->count; i++) {
        const Gco_attribute &a = list->items[i];
        if (a.code != FRAME_EXTENTS_ATTR_CODE || a.type != 'd')
            continue;
        // An item with no values still gets room for one double, so a null pointer here means
        // failed memory and not an empty item. The caller then gets 1 with zero boxes and still
        // has an array to free.
        double *v = static_cast<double *>(malloc(sizeof(double) * (a.count > 0 ? a.count : 1)));
        if (!v)
            return 0;
        // All values are copied, even those that fill no whole box: 13 values give an array of 13
        // and a box count of 2.
        for (int k = 0; k < a.count; k++)
            v[k] = a.values[k].d;
        *values = v;
        *nboxes = a.count / 6;
        return 1;
    }
    return 0;
}

int rotate_dim_extents_attr(gco_data *entries, int id, double angle, double extents[9])
{
    double R[9];
    make_rotation_matrix_z(angle, R);
    progress_debug("INFO : Rot matrix for angle %f\n", angle);
    for (int c = 0; c < 3; c++)
        progress_debug("     : %f %f %f\n", R[c], R[3 + c], R[6 + c]);
    // Corner k lies at indexes 2k and 2k+1, so corner 1 is extents[2] and extents[3]. A quarter
    // turn takes (2, 0) to (0, 2). The caller's array is changed in place and stays turned even
    // when storing it fails.
    for (int k = 0; k < 4; k++) {
        double p[3] = {extents[2 * k], extents[2 * k + 1], 0.0};
        rotate_point_by_matrix3(R, p);
        extents[2 * k] = p[0];
        extents[2 * k + 1] = p[1];
    }
    extents[8] = angle;
    return put_dim_extents_rot_attr(entries, id, extents);
}

int put_dim_extents_rot_attr(gco_data *entries, int id, const double values[9])
{
    attributes *list = entries[id].attributes;
    for (int i = 0; list && list->items && i < list->count; i++)
        if (list->items[i].code == DIM_EXTENTS_ROT_ATTR_CODE && list->items[i].type == 'd')
            return set_attribute_double_values(entries, id, i, 9, values);
    if (append_attribute(&entries[id].attributes, DIM_EXTENTS_ROT_ATTR_CODE, 'k', "QX_ATTR_DIM_EXTENTS_ROT", 'd', 9,
                         values) != 0) {
        progress_error("Error: in malloc/realloc for QX_ATTR_DIM_EXTENTS_ROT attr\n");
        return -1;
    }
    return 0;
}

int get_dim_extents_rot_attr(const attributes *list, double values[9])
{
    for (int i = 0; list && list->items && i < list->count; i++) {
        const Gco_attribute &a = list->items[i];
        if (a.code != DIM_EXTENTS_ROT_ATTR_CODE || a.type != 'd')
            continue;
        // The first item of matching code and type decides: with another count the search ends
        // here, and values is left untouched.
        if (a.count != 9)
            return 0;
        for (int k = 0; k < 9; k++)
            values[k] = a.values[k].d;
        return 1;
    }
    return 0;
}

int rotate_dim2_to_base_angle(dimension2 *dim2, double angle)
{
    if (!dim2 || dim2->ntext < 1 || !dim2->text || !dim2->text[0])
        return 0;
    const double base = dim2->text[0]->params.base_angle;
    // Magnitudes are compared, so a base angle of 0.5 accepts both 0.5 and -0.5; the sign supplied
    // by the caller sets the direction of the turn.
    if (std::fabs(std::fabs(base) - std::fabs(angle)) > 0.001) {
        progress_error("INFO : dim2->base_angle (%f) differs in magnitude from rotate_angle supplied (%f)\n", base,
                       angle);
        return 0;
    }
    double R[9];
    make_rotation_matrix_z(angle, R);
    for (int i = 0; i < dim2->ntext; i++) {
        Gco_char_block2 *t = dim2->text[i];
        if (!t)
            continue;
        for (int j = 0; t->stxt && j < t->nstxt; j++) {
            dim2_subtext *s = t->stxt[j];
            // A sub-text origin is turned only when it is marked as in use; other sub-texts keep
            // their stored coordinates.
            if (!s || s->origin_in_use != 1)
                continue;
            if (std::fabs(s->origin.x) <= 0.001 && std::fabs(s->origin.y) <= 0.001)
                continue;
            double p[3] = {s->origin.x, s->origin.y, 0.0};
            rotate_point_by_matrix3(R, p);
            s->origin.x = p[0];
            s->origin.y = p[1];
        }
        double o[3] = {t->origin[0], t->origin[1], 0.0};
        rotate_point_by_matrix3(R, o);
        t->origin[0] = o[0];
        t->origin[1] = o[1];
        // Clearing the base angle records that the turn is done. A second call with 0.5 then
        // compares 0 with 0.5 and is refused, so the record is not turned twice.
        t->params.base_angle = 0.0;
    }
    rotate_dim2_graphics(dim2, 0, angle);
    rotate_dim2_term_symbols(dim2, 0, angle);
    return 1;
}

int make_blank_render_dim2(dimension2 **record, const dimension2 *source)
{
    *record = nullptr;
    dimension2 *d = create_dimension2(0);
    if (!d)
        return 0;
    d->dim_type = source ? source->dim_type : 0;
    d->sub_type = DIM2_RENDERED_SUB_TYPE;
    Gco_char_block2 *t = create_dim2_text(0);
    dim2_subtext *s = create_dim2_subtext(0);
    Gco_char_block2 **texts = static_cast<Gco_char_block2 **>(calloc(1, sizeof(Gco_char_block2 *)));
    dim2_subtext **subs = static_cast<dim2_subtext **>(calloc(1, sizeof(dim2_subtext *)));
    int32_t *chars = static_cast<int32_t *>(calloc(1, sizeof(int32_t)));
    // Everything is allocated before anything is linked, so on failure each piece still stands
    // alone and is freed once.
    if (!t || !s || !texts || !subs || !chars || !s->string) {
        free(texts);
        free(subs);
        free(chars);
        free_dim2_subtext(&s);
        free_dim2_text(&t);
        free_dimension2(&d);
        return 0;
    }
    // The string gives up its own character array before taking the one-cell array, which from
    // here on belongs to the record.
    free(s->string->gco_chars);
    chars[0] = 32;
    s->string->gco_chars = chars;
    s->string->nchars = 1;
    s->nline = 1;
    s->origin_in_use = 0;
    t->text_type = 11;
    t->nlines = 1;
    t->nstxt = 1;
    subs[0] = s;
    t->stxt = subs;
    texts[0] = t;
    d->text = texts;
    d->ntext = 1;
    // A null source, or one without a first text, is accepted: the blank text then keeps the
    // values its create calls gave it.
    const Gco_char_block2 *from = source && source->ntext > 0 && source->text ? source->text[0] : nullptr;
    if (from) {
        t->params = from->params;
        memcpy(t->origin, from->origin, sizeof(t->origin));
        memcpy(t->orient, from->orient, sizeof(t->orient));
        t->orientation_relative_to = from->orientation_relative_to;
        t->text_orientation = from->text_orientation;
        t->text_to_dim_line_dist = from->text_to_dim_line_dist;
        const dim2_subtext *fs = from->nstxt > 0 && from->stxt ? from->stxt[0] : nullptr;
        if (fs) {
            s->params.height = fs->params.height;
            s->params.width = fs->params.width;
            s->params.line_spacing = fs->params.line_spacing;
            s->params.inter_char_spacing = fs->params.inter_char_spacing;
            s->params.colour = fs->params.colour;
            s->params.font_id = fs->params.font_id;
            memcpy(s->params.font_name, fs->params.font_name, sizeof(s->params.font_name));
            s->params.text_density = fs->params.text_density;
        }
    }
    *record = d;
    return 0;
}
