// A torus face read from the kernel on a large closed B-surface: the
// surface trimmed to the band between the face's two loops around it and
// the face defined again on the band.
#ifndef QX_PARASOLID_READ_PS_TORUS_BAND_H
#define QX_PARASOLID_READ_PS_TORUS_BAND_H

struct gco_block;

// For a defined face whose surface is a psurface larger than ten metres
// (pole box diagonal) and closed in a direction: when the face has exactly
// one forward and one backward loop around that direction, the surface is
// trimmed across it to the band between them (knots of that direction
// mapped onto [0, 1], origin moved to the first pole) and the face's uv
// curves are made again by the definition passes with token. 0 when
// nothing was done or it was done; -1 when a trim or the definition failed.
int retrim_torus_band_psurface(gco_block *store, int face_id, int token);

#endif
