// Dump bodies of the solid, feature-history and material records: facetted
// solids, primitive solids with every primitive kind and their shared parts
// (feature info, contours, fillet edges), CSG solid trees, point
// constraints, sketches, constraints, expressions and materials.
//
// Like every body writer, each writes nothing once the writer's status is
// non-zero. A count read from a record is checked against its array before
// anything is written from it: a negative count or a missing array fails the
// writer with a message.
#ifndef QX_GCO_DUMP_SOLID_BODIES_H
#define QX_GCO_DUMP_SOLID_BODIES_H

#include "gco/dump/dump_file.h"

struct fsol;
struct fsol2;
struct psol;
struct csol;
struct cst;
struct gco_constraint;
struct Constraint_geometry;
struct sketch;
struct expression;
struct material;
struct material_parameter;
struct feature_info;
struct cont_def;
struct cont_sol;
struct cont_dom;
struct fillet_edge;
struct fillet_point;
struct prot;
struct ppipd;
struct prswp;
struct ppipe;
struct plswp;
struct prmd;
struct pclos;
struct pofst;
struct pproj;
struct phole;
struct pslot;
struct pgrve;
struct pchmf;
struct ppock;
struct pboss;
struct ppad;
struct puser;
struct pfill;
struct pdrft;
struct pshll;
struct pswgd;
struct pinst;
struct ptransf;
struct pvfll;
struct pthck;

// Item groups of these bodies: a value with its expression text (double,
// string); a list of ids (count, then the ids; a negative count or missing
// ids fail the writer).
void gco_put_pair(gco_file_writer *w, double value, const char *text);
void gco_put_id_list(gco_file_writer *w, int32_t count, const int32_t *ids, const char *what);

// Facetted solids; an absent record writes nothing.
void put_fsol(gco_file_writer *w, const fsol *rd);
void put_fsol2(gco_file_writer *w, const fsol2 *rd);

// A primitive solid: 8, its kind, then the primitive body of kinds 1 to 31
// (kinds 14 and 15 the gco id they hold). An absent record writes nothing;
// an absent primitive of a kind that has one fails the writer.
void put_psol(gco_file_writer *w, const psol *rd);

// The parts primitives share; an absent part fails the writer.
void put_feature_info(gco_file_writer *w, const feature_info *info);
void put_cont_def(gco_file_writer *w, const cont_def *def);
void put_cont_sol(gco_file_writer *w, const cont_sol *sol);
void put_cont_dom(gco_file_writer *w, const cont_dom *dom);
// 0 when written; -1 (nothing more written, the writer's status untouched)
// for an absent edge or point, so the edges after a bad one are still
// written; the variable fillet then fails the writer.
int put_fillet_edge(gco_file_writer *w, const fillet_edge *e);
int put_fillet_point(gco_file_writer *w, const fillet_point *p);

// The start of a primitive record's body: 1 when the record is there and
// its feature info was written.
int gco_put_primitive_start(gco_file_writer *w, const void *record, const feature_info *info,
                            const char *kind);
template <typename R> int gco_put_primitive_start(gco_file_writer *w, const R *rd, const char *kind)
{
    return gco_put_primitive_start(w, rd, rd ? rd->info : nullptr, kind);
}

// One body per primitive record, its feature info first (except the plane
// of kind 10 and the ids of kinds 14 and 15, written by put_psol).
void put_prot(gco_file_writer *w, const prot *rd);
void put_ppipd(gco_file_writer *w, const ppipd *rd);
void put_prswp(gco_file_writer *w, const prswp *rd);
void put_ppipe(gco_file_writer *w, const ppipe *rd);
void put_plswp(gco_file_writer *w, const plswp *rd);
void put_prmd(gco_file_writer *w, const prmd *rd);
void put_pclos(gco_file_writer *w, const pclos *rd);
void put_pofst(gco_file_writer *w, const pofst *rd);
void put_pproj(gco_file_writer *w, const pproj *rd);
void put_phole(gco_file_writer *w, const phole *rd);
void put_pslot(gco_file_writer *w, const pslot *rd);
void put_pgrve(gco_file_writer *w, const pgrve *rd);
void put_pchmf(gco_file_writer *w, const pchmf *rd);
void put_ppock(gco_file_writer *w, const ppock *rd);
void put_pboss(gco_file_writer *w, const pboss *rd);
void put_ppad(gco_file_writer *w, const ppad *rd);
void put_puser(gco_file_writer *w, const puser *rd);
void put_pfill(gco_file_writer *w, const pfill *rd);
void put_pdrft(gco_file_writer *w, const pdrft *rd);
void put_pshll(gco_file_writer *w, const pshll *rd);
void put_pswgd(gco_file_writer *w, const pswgd *rd);
void put_pinst(gco_file_writer *w, const pinst *rd);
void put_ptransf(gco_file_writer *w, const ptransf *rd);
void put_pvfll(gco_file_writer *w, const pvfll *rd);
void put_pthck(gco_file_writer *w, const pthck *rd);

// The CSG solid tree fails the writer when absent; the point constraints
// write nothing then.
void put_csol(gco_file_writer *w, const csol *rd);
void put_cst(gco_file_writer *w, const cst *rd);

// Sketch content; each fails the writer when absent.
void put_constraint(gco_file_writer *w, const gco_constraint *rd);
void put_constraint_geometry(gco_file_writer *w, const Constraint_geometry *g);
void put_sketch(gco_file_writer *w, const sketch *rd);
void put_expression(gco_file_writer *w, const expression *rd);

// A material: 4, then -1 alone for an absent record. An absent parameter
// writes -1 in its place.
void put_material(gco_file_writer *w, const material *rd);
void put_material_parameter(gco_file_writer *w, const material_parameter *p);

#endif
