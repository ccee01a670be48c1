// The older (version 3) CATIA dimension reader: distances, angles, radii
// and diameters into DIMENSION2 records (dr_cat_dim_v3 itself is declared
// in older_annotations.h).
#ifndef QX_CATIA4_READ_DRAFTING_DIM_V3_H
#define QX_CATIA4_READ_DRAFTING_DIM_V3_H

struct gco_data;
struct dimension2;

// The digits shown for a display step: the smallest k (1 to 19) with
// step x 10^k above 1, else 4.
int dim_v3_linear_precision(double step);
// The same digits, `none` when no k fits.
int dim_v3_precision_digits(double step, int none);

// Fills record (made in mode -2, its value format set to the older
// dimensions' defaults) from the distance dimension jent: 0, or
// -1 with an error line.
int dr_cat_dim_dist_v3(int model, int jent, int back_plane, char realm, int colour, int count, const gco_data *entries,
                       dimension2 *record);

// Fills record from the radius or diameter dimension jent: its radius kind
// (1 to 6) as sub_type and the terminators' symbol_in, leader lines with
// the terminators at their ends, witness lines, arc datums: 0, or -1 (a
// datum that is not an arc with its warning).
int dr_cat_dim_radius_v3(int model, int jent, int back_plane, char realm, int colour, int count,
                         const gco_data *entries, dimension2 *record);

// The ANSI layout of a radius dimension's leaders around its texts: the
// leader lines the text box crosses are cut back to it (or dropped, or
// split), the texts moved beside the leader and turned to read across the
// view (view_angle, radians). leaders holds room double words (line z at
// words 5z + 2 .. 5z + 5 after its item header); *nleaders in and out.
// points: the npoints symbol points, x then y. 0.
int dr_cat_dim_ansi_leaders_v3(double *texts, int text_length, int radius_kind, int *nleaders, int npoints,
                               const double *points, double *leaders, int room, double view_angle);

#endif
