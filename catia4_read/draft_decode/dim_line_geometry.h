// The geometry that places an older dimension's line (distance, angle,
// radius and diameter), and the fitting of ANSI texts, which stand
// horizontally in a gap of the dimension line or arc: the texts of the
// graphic text table are turned horizontal and centred there, and the gap
// (or the outer pieces of the line) made to clear them.
#ifndef QX_CATIA4_READ_DRAFT_DECODE_DIM_LINE_GEOMETRY_H
#define QX_CATIA4_READ_DRAFT_DECODE_DIM_LINE_GEOMETRY_H

// Every routine sets ier to 0 first; 1994 a bad element address or a
// sub-record 2 missing, empty or too short, 1998 no memory. Angles out in
// degrees, all outputs 0 on failure.
// dimpt the dimension point; proj_angle = dim_angle + 90 + the projection
// angle offset.
void cirddl(const int *mnum, const int *jent, double dimpt[2], double *dim_angle, double *proj_angle, int *ier);
// dimpt the dimension point, dimrad the radius of the dimension arc.
void cirdan(const int *mnum, const int *jent, double dimpt[2], double *dim_angle, double *dimrad, int *ier);
// Index subtypes 81 to 87: ityprd the subtype less 80, icir 1, xlen1 the
// first length; for ityprd 3 and 6 also the second length and angle.
// Other subtypes 5996.
void cirdrd(const int *mnum, const int *jent, int *ityprd, int *icir, double dimpt[2], double *dim_angle, double *xlen1,
            double *xlen2, double *ang2, int *ier);

// The texts of a distance dimension's text table (len slots) made
// horizontal in the frame of a view turned by b radians and centred on the
// dimension line. sym: the first two symbol points (x1, y1, x2, y2). With
// no outer pieces (k 0, or a first piece shorter than 0.001 model units)
// gap gets the ends of the gap opened between the symbols, as fractions of
// their line kept within 0.025 to 0.975; else the piece the text stands
// on is shortened or lengthened to clear it (pieces: k x (x1, y1, x2, y2),
// changed in place). Entries whose header runs past len end the walk.
// Returns 0.
int fit_ansi_distance_text_catia(double *tbtxt, int len, int nbval, const double sym[4], double gap[4], int k,
                                 double *pieces, int nbsym, double b);
// The texts of an angle dimension made horizontal, text entry i centred on
// the middle of value i's arc and the arc's gap i (start, end in radians,
// gaps: 2 x min(m, nbval) doubles) opened where the text's box crosses
// it. m2 twice the number of symbol pairs; values in degrees; the arc's
// centre and radius; dim_angle the start of the first value in degrees.
// Returns 0.
int fit_ansi_angle_text_catia(double *tbtxt, int len, int m2, int nbval, const double *values, double *gaps,
                              const double centre[2], double radius, double dim_angle);

#endif
