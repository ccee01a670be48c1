// The drafting records and the primitive solids of the dump's round trips
// and fuzz corpus: every drafting kind with the absent forms of the kinds
// whose writers write one, and one primitive solid of every kind.
#include "tests/gco/dump/dump_sample_store.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/records/rec_design.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_view.h"
#include "gco/records/rec_view3d.h"
#include "gco/records/rec_xhatch.h"
#include "gco/store/entity_header.h"
#include "tests/gco/dim2_fixture.h"
#include "tests/gco/old_dimension_fixture.h"

namespace {

dim2_value_format *drk_format(const char *units)
{
    dim2_value_format *f = static_cast<dim2_value_format *>(calloc(1, sizeof(dim2_value_format)));
    f->value_show = 1;
    f->linear_precision = 3;
    f->angular_precision = 'd';
    f->decimal_separator = ',';
    f->suppress_trailing_zeros = 'n';
    f->tolerance_show = 'y';
    // A units word may fill the field without its NUL ("inchesXX"): the
    // dump must not read past the field's end.
    memcpy(f->units, units, std::min(strlen(units), sizeof f->units));
    return f;
}

int32_t *drk_ints(std::vector<int32_t> v)
{
    int32_t *out = static_cast<int32_t *>(malloc((v.size() + 1) * sizeof(int32_t)));
    for (size_t i = 0; i < v.size(); ++i)
        out[i] = v[i];
    return out;
}

// A dimension with every piece: an appearance with a dual format and a
// units text filling its field, two values with dual tolerances, a text
// block of a plain and a UTF-8 sub-text with frames and scores, line, arc
// and curve graphics, a terminator symbol and a datum.
dimension2 *drk_dimension()
{
    Gco_char_block2 *block = dim2fx_block({{'A', 'B'}, {0, 0}});
    dim2_subtext *utf8 = block->stxt[1];
    utf8->params.font_id = -2;
    memcpy(utf8->string->gco_chars, "\xc3\xa9t\xc3\xa9", 6);                            // two values of four bytes
    memcpy(utf8->params.font_name, "0123456789ABCDEF", sizeof utf8->params.font_name);  // no room for a NUL
    dim2_subtext *plain = block->stxt[0];
    plain->params.height = 3.5;
    plain->frame = static_cast<dim2_frame *>(calloc(1, sizeof(dim2_frame)));
    plain->frame->type = 2;
    plain->frame->ngraphics = 2;
    plain->frame->graphics = drk_ints({4, 5});
    plain->score = static_cast<dim2_score *>(calloc(1, sizeof(dim2_score)));
    plain->score->dist = 0.75;
    block->score = static_cast<dim2_score *>(calloc(1, sizeof(dim2_score)));
    block->score->graphics = 9;
    dim2_graphics *curve = dim2fx_graphic(DIM2_PCURVE);
    curve->dim_graphics.dim_pcurve = 17;
    curve->nsymbols = 1;
    curve->term_symbols = drk_ints({0});
    dimension2 *d = dim2fx_dimension(3, {block}, {dim2fx_line(1, 2, 3, 4), dim2fx_arc(0, 0, 2, 0, 1.5), curve});
    d->appearance->dual_value = drk_format("inchesXX");
    d->nvals = 2;
    d->value = static_cast<double *>(calloc(2, sizeof(double)));
    d->lower_tol_value = static_cast<double *>(calloc(2, sizeof(double)));
    d->upper_tol_value = static_cast<double *>(calloc(2, sizeof(double)));
    d->dual_lower_tol_value = static_cast<double *>(calloc(2, sizeof(double)));
    d->dual_upper_tol_value = static_cast<double *>(calloc(2, sizeof(double)));
    d->value[0] = 25.4, d->value[1] = -1e-7, d->upper_tol_value[1] = 0.1, d->dual_lower_tol_value[0] = -0.004;
    d->nsymbols = 1;
    d->term_symbols = static_cast<dim2_term_symbol **>(calloc(1, sizeof(dim2_term_symbol *)));
    d->term_symbols[0] = static_cast<dim2_term_symbol *>(calloc(1, sizeof(dim2_term_symbol)));
    d->term_symbols[0]->visible = 'y';
    d->term_symbols[0]->position = {5, 6};
    d->term_symbols[0]->ngraphics = 1;
    d->term_symbols[0]->graphics = drk_ints({2});
    d->ndatum = 1;
    d->datum = static_cast<dim2_datum **>(calloc(1, sizeof(dim2_datum *)));
    d->datum[0] = static_cast<dim2_datum *>(calloc(1, sizeof(dim2_datum)));
    *d->datum[0] = {11, 1, 2, 3};
    return d;
}

// A store of every drafting kind, with the absent forms of the kinds
// whose writers write one.
}  // namespace

int make_drafting_sample_store(gco_block *s)
{
    int failed = 0;
    failed |= add_sample_entry(s, DESIGN, create_design(-1));
    failed |= add_sample_entry(s, DRAWING, create_drawing(-1));
    view *v = create_view(-1);
    v->layer_mask_count = -20;  // a negative count still counts its bits
    free(v->layer_mask);
    v->layer_mask = static_cast<uint16_t *>(calloc(2, sizeof(uint16_t)));
    v->layer_mask[0] = 0x8001;
    v->parms = static_cast<view_parameters *>(calloc(1, sizeof(view_parameters)));
    v->parms->hidden_line = 1;
    v->parms->smooth_edge_width = 0.35;
    failed |= add_sample_entry(s, VIEW, v);
    failed |= add_sample_entry(s, VIEW, create_view(-1));  // no parameters
    failed |= add_sample_entry(s, ESPACE, create_espace(-1));
    const int32_t members[3] = {1, 2, 3};
    failed |= add_sample_entry(s, DETAIL, create_detail(2700, 3, members));
    failed |= add_sample_entry(s, GROUP, create_detail(2701, 2, members));
    const double placement[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 20, 30};
    failed |= add_sample_entry(s, DITTO, create_ditto(2710, 5, 2.0, placement));
    failed |= add_sample_entry(s, DITTO, create_ditto(2710, -1, 2.0, placement));  // of no detail
    failed |= add_sample_entry(s, DIMENSION2, drk_dimension());
    xhatch *x = create_xhatch(-1);
    x->nbnds = 1;
    x->nbnd_graphics = drk_ints({1});
    x->ngraphics = 1;
    x->graphics = static_cast<dim2_graphics **>(calloc(1, sizeof(dim2_graphics *)));
    x->graphics[0] = dim2fx_arc(0, 0, 2, 0, 3);
    x->nents = 2;
    x->ent_list = drk_ints({7, 8});
    x->angle = 0.7853981633974483;
    x->nlines = 1;
    x->lines = static_cast<dim2_line **>(calloc(1, sizeof(dim2_line *)));
    x->lines[0] = static_cast<dim2_line *>(calloc(1, sizeof(dim2_line)));
    *x->lines[0] = {{1, 2}, {3, 4}};
    failed |= add_sample_entry(s, X_HATCH, x);
    failed |= add_sample_entry(s, VIEW_3D, create_view_3d(-1));
    // Absent records of the kinds that write a form of their own for one.
    for (int type : {VIEW_3D, MATERIAL, FCETSOL, FSOL2, PRIMSOL, CST, DITTO, DETAIL}) {
        const int id = add_gco_entry(s);
        s->gco_data[id].he_id = id + 100;
        s->gco_data[id].header = create_entity_header(HEADER_TYPE, type);
    }
    // A store of an earlier format may still hold an older DIMENSION.
    failed |= add_sample_entry(s, DIMENSION, make_old_dimension());
    return failed ? -1 : 0;
}

namespace {

template <typename T>
void *drk_primitive(T *(*create)(int, ...))
{
    T *p = create(0);
    const int32_t faces[2] = {4, 5}, flags[2] = {1, 0};
    const double zero[3] = {0, 0, 0};
    p->info = create_feature_info(PSOL_FULL, 3, 0, nullptr, 2, faces, flags, zero, zero, zero, 0, nullptr, 0, nullptr);
    return p;
}

// One primitive solid of every kind, each with the record kind's defaults
// (texts left out are written empty) and a feature info of two faces.
}  // namespace

int make_primitive_sample_store(gco_block *s)
{
    const double plane9[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const int32_t counts[1] = {2}, curves[2] = {1, 2};
    int failed = 0;
    for (int kind = 1; kind <= 31; ++kind) {
        psol *p = create_psol(PSOL_FULL, kind);
        switch (kind) {
        case 1:
        case 3:
        case 4:
        case 5:
            p->prim = drk_primitive(create_prot);
            break;
        case 2:
            p->prim = drk_primitive(create_ppipd);
            break;
        case 6:
            p->prim = drk_primitive(create_prswp);
            break;
        case 7:
            p->prim = drk_primitive(create_ppipe);
            break;
        case 8:
            p->prim = drk_primitive(create_plswp);
            break;
        case 9:
            p->prim = drk_primitive(create_prmd);
            break;
        case 10:
            p->prim = create_plane(-1);
            break;
        case 11:
            p->prim = drk_primitive(create_pclos);
            break;
        case 12:
            p->prim = drk_primitive(create_pofst);
            break;
        case 13:
            p->prim = drk_primitive(create_pproj);
            break;
        case 14:
        case 15:
            p->prim_id = 40 + kind;
            break;
        case 16:
            p->prim = drk_primitive(create_phole);
            break;
        case 17:
            p->prim = drk_primitive(create_pslot);
            break;
        case 18:
            p->prim = drk_primitive(create_pgrve);
            break;
        case 19:
            p->prim = drk_primitive(create_ppock);
            break;
        case 20:
            p->prim = drk_primitive(create_pboss);
            break;
        case 21:
            p->prim = drk_primitive(create_ppad);
            break;
        case 22:
            p->prim = drk_primitive(create_puser);
            break;
        case 23:
            p->prim = drk_primitive(create_pfill);
            break;
        case 24:
            p->prim = drk_primitive(create_pdrft);
            break;
        case 25:
            p->prim = drk_primitive(create_pchmf);
            break;
        case 26:
            p->prim = drk_primitive(create_pshll);
            break;
        case 27:
            p->prim = drk_primitive(create_pswgd);
            break;
        case 28:
            p->prim = drk_primitive(create_pinst);
            break;
        case 29:
            p->prim = drk_primitive(create_ptransf);
            break;
        case 30:
            p->prim = drk_primitive(create_pvfll);
            break;
        case 31: {
            pthck *t = static_cast<pthck *>(drk_primitive(create_pthck));
            t->thicknesses = static_cast<double *>(calloc(2, sizeof(double)));
            t->thicknesses[1] = 0.5;
            t->thickness_exps = static_cast<char **>(calloc(2, sizeof(char *)));
            t->thickness_exps[0] = strdup("t0");
            t->thickness_exps[1] = strdup("t1");
            p->prim = t;
            break;
        }
        default:
            break;
        }
        if (kind == 6)
            static_cast<prswp *>(p->prim)->contour = build_cont_def(1, counts, curves, 1, plane9);
        if (kind == 8)
            static_cast<plswp *>(p->prim)->contour = build_cont_def(1, counts, curves, 1, plane9);
        if (kind == 27)
            static_cast<pswgd *>(p->prim)->contour = build_cont_def(1, counts, curves, 0, plane9);
        failed |= add_sample_entry(s, PRIMSOL, p);
    }
    // A kind past the last is written as its kind alone.
    failed |= add_sample_entry(s, PRIMSOL, create_psol(PSOL_FULL, 40));
    // Ends with a plane: a file cut just before the body of a last record
    // whose absent form is nothing at all reads as that record absent.
    const double origin[3] = {0, 0, 0};
    failed |= add_sample_entry(s, PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, origin, origin, origin));
    return failed ? -1 : 0;
}
