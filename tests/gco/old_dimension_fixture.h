// An older DIMENSION record (type 11) made in tests, as a store of an
// earlier format holds one: two values with their tolerances, texts in the
// value family and the free texts, a visible dimension line, a hidden
// extension line, a visible quarter arc and one datum. Drawing millimetres.
#ifndef QX_TESTS_GCO_OLD_DIMENSION_FIXTURE_H
#define QX_TESTS_GCO_OLD_DIMENSION_FIXTURE_H

#include <cstdlib>
#include <cstring>

#include "gco/records/rec_dimension.h"
#include "gco/records/rec_text.h"

inline text *olddim_text(const char *chars, double x, double y, double z)
{
    text *t = create_text(-1);
    t->origin = {x, y, z};
    const int n = (int)strlen(chars);
    t->string = (text_line *)calloc(1, sizeof(text_line));
    t->nlines = 1;
    t->string[0].nchars = n;
    t->string[0].gco_chars = (int32_t *)malloc(sizeof(int32_t) * (size_t)(n > 0 ? n : 1));
    for (int i = 0; i < n; i++)
        t->string[0].gco_chars[i] = (unsigned char)chars[i];
    return t;
}

template <typename T>
T **olddim_list(int n)
{
    return (T **)calloc((size_t)n, sizeof(T *));
}

// value_text[0] "10" at (5, 6, 7), value_text[1] "20" at (25, 6, 0),
// text[0] "NOTE" at (-3, 40, 0), text[5] "FAR" at (100, 100, 0); the
// dimension line (0, 0)-(30, 0), the hidden extension line (0, -5)-(0, 50),
// the arc about (15, 10) of radius 5 from 0 to pi/2.
inline dimension *make_old_dimension(void)
{
    dimension *d = (dimension *)calloc(1, sizeof(dimension));
    d->type = 11;
    d->dim_type = 0;
    d->sub_type = 2;
    d->appearance = (dim_appearance *)calloc(1, sizeof(dim_appearance));
    dim_appearance *a = d->appearance;
    a->standard = 1;
    a->value_show = a->prefix_show = a->suffix_show = a->text_show = 'y';
    a->linear_precision = 3;
    a->toler_precision = 2;
    a->angular_precision = 'd';
    a->decimal_separator = '.';
    a->tolerance_show = 'y';
    strcpy(a->tolerance_type, "+-");
    a->dual_mode = 'n';
    strcpy(a->first_mode, "MM");
    a->arrow_type = 2;
    a->arrows_in = 'y';
    a->arrow_diam = 1;
    a->arrow_length = 3.5;
    d->picture_number = 1;
    d->nvals = 2;
    d->value_factor = 1;
    d->value = (double *)calloc(2, sizeof(double));
    d->upper_tol_value = (double *)calloc(2, sizeof(double));
    d->lower_tol_value = (double *)calloc(2, sizeof(double));
    d->value[0] = 10, d->value[1] = 20;
    d->upper_tol_value[0] = 0.1, d->upper_tol_value[1] = 0.2;
    d->lower_tol_value[0] = -0.1, d->lower_tol_value[1] = -0.2;
    d->value_text = olddim_list<text>(8);
    d->upper_tol_text = olddim_list<text>(8);
    d->lower_tol_text = olddim_list<text>(8);
    d->prefix = olddim_list<text>(8);
    d->suffix = olddim_list<text>(8);
    d->value_text[0] = olddim_text("10", 5, 6, 7);
    d->value_text[1] = olddim_text("20", 25, 6, 0);
    d->text[0] = olddim_text("NOTE", -3, 40, 0);
    d->text[5] = olddim_text("FAR", 100, 100, 0);
    d->dim_angle = 270;
    d->proj_angle = 400;
    d->associative = 'n';
    d->ndimline = 1;
    d->dimline = olddim_list<dim_line_item>(1);
    d->dimline[0] = (dim_line_item *)calloc(1, sizeof(dim_line_item));
    *d->dimline[0] = dim_line_item{'y', 'y', 'y', {0, 0}, {30, 0}};
    d->nextline = 1;
    d->extline = olddim_list<dim_line_item>(1);
    d->extline[0] = (dim_line_item *)calloc(1, sizeof(dim_line_item));
    *d->extline[0] = dim_line_item{'n', 'n', 'n', {0, -5}, {0, 50}};
    d->ndimarc = 1;
    d->dimarc = olddim_list<dim_arc_item>(1);
    d->dimarc[0] = (dim_arc_item *)calloc(1, sizeof(dim_arc_item));
    *d->dimarc[0] = dim_arc_item{'y', 'n', 'n', {15, 10}, 5, 0, 1.5707963267948966};
    d->ndatum = 1;
    d->datum = olddim_list<dim2_datum>(1);
    d->datum[0] = (dim2_datum *)calloc(1, sizeof(dim2_datum));
    *d->datum[0] = dim2_datum{3, 1, 2, 1};
    return d;
}

#endif
