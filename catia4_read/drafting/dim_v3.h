// The older (version 3) CATIA dimension reader: distances into DIMENSION2
// records, angles too (dr_cat_dim_v3 itself is declared in drafting_pending.h).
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

#endif
