// Construction records: the CSG solid tree (CSGSOL, type 30), an ordered
// list of boolean and feature operations over store entities, and the point
// constraints of a CATIA V4 curve through points (CST, type 39).
#ifndef QX_GCO_REC_CSOL_H
#define QX_GCO_REC_CSOL_H

#include <cstdint>

enum { CSOL_FULL = 2800, CST_FULL = 2900 };

struct csol {
    int32_t ent_type;  // 30
    int32_t num_operations;
    int32_t (*operations)[3];  // op_type, operand1, operand2; room for one more
    int32_t *op_status;        // 0 built, -1 primitive unread, -2 unsupported
    int32_t num_breps;
    int32_t *brep_ids;
};

struct cst_vector {
    double i, j, k;
};

struct cst_point_block {
    int16_t constraints;  // 100 first vector, 10 second vector, 1 curvature
    int16_t pt_lock_con;
    double cst_pt[3];
    cst_vector *cst_vec;  // null when there is none
    double *cst_crv;      // null when there is none
};

struct cst {
    int32_t ent_type;  // 39
    int16_t num_points;
    int16_t inv_dir;
    cst_point_block *cst_pt_blk;
};

// What the CATIA V4 reader passes per point in mode 2900.
struct cst_point_code {
    int16_t lock;
    int16_t filler;
    int32_t code;
};

// 2800: num_operations, operations (triples), op_status, num_breps, brep_ids.
csol *create_csol(int mode, ...);
csol *copy_csol(csol **address);
void free_csol(csol **address);

// 2900: num_points, inv_dir, point_codes (cst_point_code per point), values
// (per point three coordinates, three per vector, one for the curvature).
cst *create_cst(int mode, ...);
cst *copy_cst(cst **address);
void free_cst(cst **address);
void print_cst(const cst *rd);
// The constraint counts packed in a point's code.
int cst_vector_count(int code);
int cst_curvature_count(int code);

#endif
