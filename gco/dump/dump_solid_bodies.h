// Dump bodies of the solid, feature-history and material records, one
// writer and one reader per kind, declared side by side: facetted solids,
// primitive solids with every primitive kind and their shared parts
// (feature info, contours, fillet edges), CSG solid trees, point
// constraints, sketches, constraints, expressions and materials.
//
// Like every body writer, each writes nothing once the writer's status is
// non-zero. A count read from a record is checked against its array before
// anything is written from it: a negative count or a missing array fails the
// writer with a message. Each reader makes its record first (the record
// kind's default) and fills it as the items come; a body cut short frees
// what was made.
#ifndef QX_GCO_DUMP_SOLID_BODIES_H
#define QX_GCO_DUMP_SOLID_BODIES_H

#include "gco/dump/dump_bodies.h"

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

// A value with its expression text (double, string).
void gco_put_pair(gco_file_writer *w, double value, const char *text);
void gco_get_pair(gco_file_reader *r, double *value, char **text);

// Facetted solids; an absent record writes nothing.
void put_fsol(gco_file_writer *w, const fsol *rd);
void *get_fsol(gco_file_reader *r);
void put_fsol2(gco_file_writer *w, const fsol2 *rd);
void *get_fsol2(gco_file_reader *r);

// A primitive solid: 8, its kind, then the primitive body of kinds 1 to 31
// (kinds 14 and 15 the gco id they hold). An absent record writes nothing;
// an absent primitive of a kind that has one fails the writer.
void put_psol(gco_file_writer *w, const psol *rd);
void *get_psol(gco_file_reader *r);
// The reader of a primitive kind 1 to 31 (null for 14, 15 and others).
gco_body_reader gco_primitive_reader_of(int kind);

// The parts primitives share; an absent part fails the writer.
void put_feature_info(gco_file_writer *w, const feature_info *info);
feature_info *read_dump_feature_info(gco_file_reader *r);
void put_cont_def(gco_file_writer *w, const cont_def *def);
cont_def *get_cont_def(gco_file_reader *r);
void put_cont_sol(gco_file_writer *w, const cont_sol *sol);
cont_sol *get_cont_sol(gco_file_reader *r);
void put_cont_dom(gco_file_writer *w, const cont_dom *dom);
cont_dom *get_cont_dom(gco_file_reader *r);
// 0 when written; -1 (nothing more written, the writer's status untouched)
// for an absent edge or point, so the edges after a bad one are still
// written; the variable fillet then fails the writer.
int put_fillet_edge(gco_file_writer *w, const fillet_edge *e);
fillet_edge *get_fillet_edge(gco_file_reader *r);
int put_fillet_point(gco_file_writer *w, const fillet_point *p);
fillet_point *get_fillet_point(gco_file_reader *r);

// The start of a primitive record's body: 1 when the record is there and
// its feature info was written.
int gco_put_primitive_start(gco_file_writer *w, const void *record, const feature_info *info, const char *kind);
template <typename R>
int gco_put_primitive_start(gco_file_writer *w, const R *rd, const char *kind)
{
    return gco_put_primitive_start(w, rd, rd ? rd->info : nullptr, kind);
}
// A primitive record of its kind's defaults with its feature info read
// (the start every primitive body shares); null once the reader failed.
template <typename T>
T *gco_read_primitive_start(gco_file_reader *r, T *(*create)(int, ...))
{
    if (r->status != 0)
        return nullptr;
    T *p = gco_read_made(r, create(0));
    if (p)
        p->info = read_dump_feature_info(r);
    return p;
}

// One field description per primitive kind (`<kind>_fields`, a walker of
// any record and any walker), walked by
// its writer and its reader alike, so a field is added once: the
// description tells `f` each field after the feature info, in file order,
// as one of these items. The writer's walker is handed the record's values,
// the reader's their places (the id list's two texts are the writer's and
// the reader's message).
struct gco_put_fields {
    gco_file_writer *w;
    void i32(int32_t v) const { gco_put_int(w, v); }
    void f64(double v) const { gco_put_double(w, v); }
    void text(const char *t) const { gco_put_string(w, t); }
    void pair(double v, const char *t) const { gco_put_pair(w, v, t); }
    void point(const double *xyz) const { gco_put_point(w, xyz); }
    void matrix(const double *nine) const { gco_put_matrix(w, nine); }
    void doubles(const double *v, int n) const { gco_put_double_array(w, v, n); }
    void contour(const cont_def *d) const { put_cont_def(w, d); }
    void ids(int32_t count, const int32_t *ids, const char *what, const char *) const
    {
        gco_put_id_list(w, count, ids, what);
    }
};

struct gco_get_fields {
    gco_file_reader *r;
    void i32(int32_t &v) const { v = gco_get_int(r); }
    void f64(double &v) const { v = gco_get_double(r); }
    void text(char *&t) const { t = gco_get_string(r); }
    void pair(double &v, char *&t) const { gco_get_pair(r, &v, &t); }
    void point(double *xyz) const { gco_get_point(r, xyz); }
    void matrix(double *nine) const { gco_get_matrix(r, nine); }
    void doubles(double *v, int n) const { gco_get_double_array(r, v, n); }
    void contour(cont_def *&d) const { d = get_cont_def(r); }
    void ids(int32_t &count, int32_t *&ids, const char *, const char *what) const
    {
        ids = gco_get_id_list(r, &count, what);
    }
};

// The writer and the reader of a primitive kind whose body after the
// feature info is its field description `fields`.
template <typename R, typename Fields>
void gco_put_primitive(gco_file_writer *w, const R *rd, const char *kind, const Fields &fields)
{
    if (gco_put_primitive_start(w, rd, kind))
        fields(rd, gco_put_fields{w});
}

template <typename R, typename Fields>
void *gco_get_primitive(gco_file_reader *r, R *(*create)(int, ...), void (*release)(R **), const Fields &fields)
{
    R *p = gco_read_primitive_start(r, create);
    if (p)
        fields(p, gco_get_fields{r});
    return gco_read_done(r, p, release);
}

// One body per primitive record, its feature info first (except the plane
// of kind 10 and the ids of kinds 14 and 15, written by put_psol).
void put_prot(gco_file_writer *w, const prot *rd);
void *get_prot(gco_file_reader *r);
void put_ppipd(gco_file_writer *w, const ppipd *rd);
void *get_ppipd(gco_file_reader *r);
void put_prswp(gco_file_writer *w, const prswp *rd);
void *get_prswp(gco_file_reader *r);
void put_ppipe(gco_file_writer *w, const ppipe *rd);
void *get_ppipe(gco_file_reader *r);
void put_plswp(gco_file_writer *w, const plswp *rd);
void *get_plswp(gco_file_reader *r);
void put_prmd(gco_file_writer *w, const prmd *rd);
void *get_prmd(gco_file_reader *r);
void put_pclos(gco_file_writer *w, const pclos *rd);
void *get_pclos(gco_file_reader *r);
void put_pofst(gco_file_writer *w, const pofst *rd);
void *get_pofst(gco_file_reader *r);
void put_pproj(gco_file_writer *w, const pproj *rd);
void *get_pproj(gco_file_reader *r);
void put_phole(gco_file_writer *w, const phole *rd);
void *get_phole(gco_file_reader *r);
void put_pslot(gco_file_writer *w, const pslot *rd);
void *get_pslot(gco_file_reader *r);
void put_pgrve(gco_file_writer *w, const pgrve *rd);
void *get_pgrve(gco_file_reader *r);
void put_pchmf(gco_file_writer *w, const pchmf *rd);
void *get_pchmf(gco_file_reader *r);
void put_ppock(gco_file_writer *w, const ppock *rd);
void *get_ppock(gco_file_reader *r);
void put_pboss(gco_file_writer *w, const pboss *rd);
void *get_pboss(gco_file_reader *r);
void put_ppad(gco_file_writer *w, const ppad *rd);
void *get_ppad(gco_file_reader *r);
void put_puser(gco_file_writer *w, const puser *rd);
void *get_puser(gco_file_reader *r);
void put_pfill(gco_file_writer *w, const pfill *rd);
void *get_pfill(gco_file_reader *r);
void put_pdrft(gco_file_writer *w, const pdrft *rd);
void *get_pdrft(gco_file_reader *r);
void put_pshll(gco_file_writer *w, const pshll *rd);
void *get_pshll(gco_file_reader *r);
void put_pswgd(gco_file_writer *w, const pswgd *rd);
void *get_pswgd(gco_file_reader *r);
void put_pinst(gco_file_writer *w, const pinst *rd);
void *get_pinst(gco_file_reader *r);
void put_ptransf(gco_file_writer *w, const ptransf *rd);
void *get_ptransf(gco_file_reader *r);
void put_pvfll(gco_file_writer *w, const pvfll *rd);
void *get_pvfll(gco_file_reader *r);
void put_pthck(gco_file_writer *w, const pthck *rd);
void *get_pthck(gco_file_reader *r);

// The CSG solid tree fails the writer when absent; the point constraints
// write nothing then.
void put_csol(gco_file_writer *w, const csol *rd);
void *get_csol(gco_file_reader *r);
void put_cst(gco_file_writer *w, const cst *rd);
void *get_cst(gco_file_reader *r);

// Sketch content; each fails the writer when absent.
void put_constraint(gco_file_writer *w, const gco_constraint *rd);
void *get_constraint(gco_file_reader *r);
void put_constraint_geometry(gco_file_writer *w, const Constraint_geometry *g);
void put_sketch(gco_file_writer *w, const sketch *rd);
void *get_sketch(gco_file_reader *r);
void put_expression(gco_file_writer *w, const expression *rd);
void *get_expression(gco_file_reader *r);

// A material: 4, then -1 alone for an absent record. An absent parameter
// writes -1 in its place and reads back as null.
void put_material(gco_file_writer *w, const material *rd);
void *get_material(gco_file_reader *r);
void put_material_parameter(gco_file_writer *w, const material_parameter *p);
material_parameter *get_material_parameter(gco_file_reader *r);

#endif
