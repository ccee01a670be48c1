/*
 * Builds, copies and frees two kinds of record: csol, with operation triples, a status for each
 * and a list of brep ids, and cst, with points that may carry vectors and a curvature. Both
 * constructors start from zeroed memory, so the free functions can also take down a record that
 * was only half built. In a cst, the decimal constraint code of a point tells how many vectors and
 * curvatures belong to it. Filling, copying and printing get those counts from the same two
 * functions, so a change to the code's meaning belongs there. A csol is copied through its
 * constructor, a cst block by block.
 */
#include "gco/records/rec_csol.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "frame/log/run_log.h"
#include "gco/store/entity_header.h"
#include "gco/store/gco_error.h"

namespace {

// n + extra elements of `width` bytes, the first n copied from `from`.
void *copy_with_room(const void *from, int n, int extra, size_t width)
{
    // calloc leaves the extra elements zero: 2 triples with 1 extra give 3, the last all zero. A
    // null source gives zeros throughout.
    void *to = calloc((size_t)(n + extra), width);
    if (to && from && n > 0)
        memcpy(to, from, (size_t)n * width);
    return to;
}

}  // namespace

csol *create_csol(int mode, ...)
{
    short m = static_cast<short>(mode);
    csol *rd = static_cast<csol *>(calloc(1, sizeof(csol)));
    if (!rd) {
        gco_error(GCO_ALLOC_FAILED, "create_csol");
        return nullptr;
    }
    rd->ent_type = CSGSOL;
    if (m == -1 || m == 0)
        return rd;
    // An undefined mode is reported but still yields the empty record, unlike create_cst, which
    // returns null.
    if (m != CSOL_FULL) {
        gco_error(GCO_BAD_CREATE_ARG, "create_csol");
        return rd;
    }
    va_list ap;
    va_start(ap, mode);
    int n = va_arg(ap, int);
    const int32_t *operations = va_arg(ap, const int32_t *);
    const int32_t *status = va_arg(ap, const int32_t *);
    int nb = va_arg(ap, int);
    const int32_t *breps = va_arg(ap, const int32_t *);
    va_end(ap);
    // A negative count is taken as 0; the arrays are still made, with just the spare element.
    if (n < 0)
        n = 0;
    // Room for one operation more than given, as the readers append one.
    rd->operations = static_cast<int32_t(*)[3]>(copy_with_room(operations, n, 1, 3 * sizeof(int32_t)));
    // Has the same spare element as the operations, so that status i goes on belonging to
    // operation i after an append.
    rd->op_status = static_cast<int32_t *>(copy_with_room(status, n, 1, sizeof(int32_t)));
    // Counts the given operations only; the spare one is not included.
    rd->num_operations = n;
    bool ok = rd->operations && rd->op_status;
    // Without ids the brep count stays 0, so num_breps does not promise entries that are not
    // there.
    if (ok && nb > 0 && breps) {
        rd->brep_ids = static_cast<int32_t *>(copy_with_room(breps, nb, 0, sizeof(int32_t)));
        rd->num_breps = nb;
        ok = rd->brep_ids != nullptr;
    }
    if (!ok) {
        // Frees whichever arrays were made and sets rd to null, so the return below reports the
        // failure.
        free_csol(&rd);
        gco_error(GCO_ALLOC_FAILED, "create_csol");
    }
    return rd;
}

csol *copy_csol(csol **address)
{
    if (!address || !*address) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_csol");
        return nullptr;
    }
    const csol *s = *address;
    // The constructor takes the triples as a flat run of integers, hence the address of the first
    // element, taken only when there is an array. The new record again has room for one more
    // operation.
    csol *rd = s->num_operations <= 0
                   ? create_csol(0)
                   : create_csol(CSOL_FULL, (int)s->num_operations, s->operations ? &s->operations[0][0] : nullptr,
                                 s->op_status, (int)s->num_breps, s->brep_ids);
    if (!rd)
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_csol");
    return rd;
}

void free_csol(csol **address)
{
    if (!address || !*address)
        return;
    csol *rd = *address;
    free(rd->operations);
    free(rd->op_status);
    free(rd->brep_ids);
    free(rd);
    *address = nullptr;
}

// The hundreds and the tens of the code each stand for one vector. Code 111 gives 2, codes 101 and
// 10 give 1, code 1 gives 0.
int cst_vector_count(int code)
{
    int n = 0;
    if (code >= 100) {
        n++;
        code -= 100;
    }
    return code >= 10 ? n + 1 : n;
}

// Strips the hundred and the ten and looks at what is left: 111 and 101 leave 1 and give 1, while
// 110 leaves 0 and gives 0.
int cst_curvature_count(int code)
{
    if (code >= 100)
        code -= 100;
    if (code >= 10)
        code -= 10;
    return code >= 1 ? 1 : 0;
}

// Fills one point block from the values at *v; false when an allocation failed.
static bool fill_block(cst_point_block *b, const cst_point_code &pc, const double **v)
{
    // Cleared before anything can fail, so free_cst finds either an allocated block or null.
    b->cst_vec = nullptr;
    b->cst_crv = nullptr;
    // Each read moves the caller's pointer on, so the next block starts where this one ended. Code
    // 111 takes 10 doubles: 3 for the point, 6 for two vectors, 1 for the curvature.
    for (int k = 0; k < 3; k++)
        b->cst_pt[k] = *(*v)++;
    b->pt_lock_con = pc.lock;
    b->constraints = (int16_t)pc.code;
    int nv = cst_vector_count(pc.code);
    if (nv > 0) {
        b->cst_vec = static_cast<cst_vector *>(calloc((size_t)nv, sizeof(cst_vector)));
        if (!b->cst_vec)
            return false;
        for (int i = 0; i < nv; i++) {
            b->cst_vec[i].i = *(*v)++;
            b->cst_vec[i].j = *(*v)++;
            b->cst_vec[i].k = *(*v)++;
        }
    }
    // The curvature comes after the vectors in the values, so this step must stay last.
    if (cst_curvature_count(pc.code)) {
        b->cst_crv = static_cast<double *>(malloc(sizeof(double)));
        if (!b->cst_crv)
            return false;
        *b->cst_crv = *(*v)++;
    }
    return true;
}

cst *create_cst(int mode, ...)
{
    // Tested before anything is allocated, so a wrong mode leaves nothing to release.
    if (mode != -1 && mode != 0 && mode != CST_FULL) {
        gco_error(GCO_BAD_CREATE_ARG, "create_cst");
        return nullptr;
    }
    cst *rd = static_cast<cst *>(calloc(1, sizeof(cst)));
    if (!rd) {
        gco_error(GCO_ALLOC_FAILED, "create_cst");
        return nullptr;
    }
    rd->ent_type = CST;
    if (mode != CST_FULL)
        return rd;
    va_list ap;
    va_start(ap, mode);
    // Cut to 16 bits like the num_points field, so the loop bound and the stored count agree.
    // Short arguments reach a variadic function as int and must be read as such.
    int n = (int16_t)va_arg(ap, int);
    rd->inv_dir = (int16_t)va_arg(ap, int);
    const cst_point_code *codes = va_arg(ap, const cst_point_code *);
    const double *values = va_arg(ap, const double *);
    va_end(ap);
    // A record without points still keeps the inv_dir it was given.
    if (n <= 0)
        return rd;
    if (!codes || !values) {
        free_cst(&rd);
        gco_error(GCO_NULL_POINTER, "create_cst");
        return nullptr;
    }
    rd->cst_pt_blk = static_cast<cst_point_block *>(calloc((size_t)n, sizeof(cst_point_block)));
    bool ok = rd->cst_pt_blk != nullptr;
    // Set before the blocks are filled, so that after a failure free_cst visits each of them.
    // Blocks not yet reached are zero from calloc, and their null pointers are harmless to free.
    if (ok)
        rd->num_points = (int16_t)n;
    // Passing the address of values lets fill_block advance it from point to point; the array must
    // hold as many doubles as the codes together call for.
    for (int i = 0; ok && i < n; i++)
        ok = fill_block(&rd->cst_pt_blk[i], codes[i], &values);
    if (!ok) {
        free_cst(&rd);
        gco_error(GCO_ALLOC_FAILED, "create_cst");
    }
    return rd;
}

cst *copy_cst(cst **address)
{
    if (!address || !*address) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_cst");
        return nullptr;
    }
    const cst *s = *address;
    cst *rd = static_cast<cst *>(calloc(1, sizeof(cst)));
    if (!rd) {
        gco_error(GCO_ALLOC_FAILED, "copy_cst");
        return nullptr;
    }
    rd->ent_type = CST;
    rd->inv_dir = s->inv_dir;
    // A missing block array counts as no points, whatever num_points says.
    int n = s->cst_pt_blk && s->num_points > 0 ? s->num_points : 0;
    bool ok = true;
    if (n > 0) {
        rd->cst_pt_blk = static_cast<cst_point_block *>(calloc((size_t)n, sizeof(cst_point_block)));
        ok = rd->cst_pt_blk != nullptr;
        if (ok)
            rd->num_points = (int16_t)n;
    }
    for (int i = 0; ok && i < n; i++) {
        const cst_point_block &from = s->cst_pt_blk[i];
        cst_point_block &to = rd->cst_pt_blk[i];
        // The assignment also copies the source's pointers. They are cleared at once, or a failure
        // further down would make free_cst release arrays the source still owns.
        to = from;
        to.cst_vec = nullptr;
        to.cst_crv = nullptr;
        int nv = cst_vector_count(from.constraints);
        // Vectors are copied only if the source has them, so a null array stays null even when the
        // code calls for some.
        if (from.cst_vec && nv > 0) {
            to.cst_vec = static_cast<cst_vector *>(malloc((size_t)nv * sizeof(cst_vector)));
            ok = to.cst_vec != nullptr;
            if (ok)
                memcpy(to.cst_vec, from.cst_vec, (size_t)nv * sizeof(cst_vector));
        }
        if (ok && from.cst_crv) {
            to.cst_crv = static_cast<double *>(malloc(sizeof(double)));
            ok = to.cst_crv != nullptr;
            if (ok)
                *to.cst_crv = *from.cst_crv;
        }
    }
    // free_cst sets rd to null, so a partial copy is not returned.
    if (!ok) {
        free_cst(&rd);
        gco_error(GCO_ALLOC_FAILED, "copy_cst");
    }
    return rd;
}

void free_cst(cst **address)
{
    if (!address || !*address)
        return;
    cst *rd = *address;
    // The arrays inside the blocks go first, as their pointers are lost once the block array is
    // freed.
    for (int i = 0; rd->cst_pt_blk && i < rd->num_points; i++) {
        free(rd->cst_pt_blk[i].cst_vec);
        free(rd->cst_pt_blk[i].cst_crv);
    }
    free(rd->cst_pt_blk);
    free(rd);
    *address = nullptr;
}

void print_cst(const cst *rd)
{
    if (!rd)
        return;
    progress_info("------------ GCO CST OBJECT STRUCTURE ------------\n");
    progress_info("<int>\tcst->num_points\t\t= %d\n", rd->num_points);
    progress_info("<int>\tcst->inv_dir\t\t= %d\n", rd->inv_dir);
    for (int b = 0; rd->cst_pt_blk && b < rd->num_points; b++) {
        const cst_point_block &blk = rd->cst_pt_blk[b];
        for (int k = 0; k < 3; k++)
            progress_info("<dbl>\tcst->cst_pt_blk[%d].cst_pt[%d]\t\t= %f\n", b, k, blk.cst_pt[k]);
        progress_info("<int>\tcst->cst_pt_blk[%d].pt_lock_con\t\t= %d\n", b, blk.pt_lock_con);
        progress_info("<int>\tcst->cst_pt_blk[%d].constraints\t\t= %d\n", b, blk.constraints);
        // Both counts are derived from the code, not stored. The loop over vectors therefore also
        // checks the pointer, as a block may lack the array its code implies.
        int nv = cst_vector_count(blk.constraints);
        int nc = cst_curvature_count(blk.constraints);
        progress_info("<int>\t            num_vec_constraints\t\t= %d\n", nv);
        progress_info("<int>\t            num_crv_constraints\t\t= %d\n", nc);
        for (int v = 0; blk.cst_vec && v < nv; v++) {
            progress_info("<dbl>\tcst->cst_pt_blk[%d].cst_vec[%d].i\t\t= %f\n", b, v, blk.cst_vec[v].i);
            progress_info("<dbl>\tcst->cst_pt_blk[%d].cst_vec[%d].j\t\t= %f\n", b, v, blk.cst_vec[v].j);
            progress_info("<dbl>\tcst->cst_pt_blk[%d].cst_vec[%d].k\t\t= %f\n", b, v, blk.cst_vec[v].k);
        }
        if (blk.cst_crv)
            progress_info("<dbl>\tcst->cst_pt_blk[%d].cst_crv\t\t= %f\n", b, *blk.cst_crv);
    }
    progress_info("--------------------------------------------------\n");
}
