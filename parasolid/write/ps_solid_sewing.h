// The sewing step of the B-rep solid writer: the face sheets of one store
// solid sewn in up to four passes, the tolerance doubled while one-face
// sheets stay apart, the voids subtracted from the largest solid, and the
// volumes and mass properties reported.
#ifndef QX_PARASOLID_WRITE_PS_SOLID_SEWING_H
#define QX_PARASOLID_WRITE_PS_SOLID_SEWING_H

// The bodies among tags[0 .. *ntags - 1] (assemblies are kept as they are)
// sewn at pssew / 1000 metres (1e-4 without it). is_brep 1 for a BREPSOL;
// nfailed the run's failed-face count before this solid. A solid of a
// BREPSOL without failed faces is sewn again (rolled back) while sheets
// stay open: twice with the tolerance doubled, then at the start value,
// then all bodies once more. Of two or more solids sewn, those inside the
// largest (by box) are subtracted from it as its voids; solids apart from
// it stay bodies of their own. Afterwards the tags hold the sewn and unsewn
// bodies, the assemblies and the one-face sheets set aside; `capacity` is
// the room of the array. The solid error flag is set by a sewing failure.
// With the option mprops each body's volume, area and centre are reported.
// 0, or -1 when the sewing failed or the count does not fit.
int sew_brep_solid_bodies(int is_brep, int nfailed, int *tags, int capacity, int *ntags);

#endif
