/*
 * Builds psol records of the kinds 1 to 31 from shared sample inputs, then checks what creation,
 * copying and release leave behind. make_info and make_contour supply the inputs, and make_full
 * turns them into a record of the requested kind, returned as a void pointer for a psol to hold or
 * for a test to cast. The tests release the source before reading the copy wherever ownership
 * matters, so a shared pointer shows up as a use after free or a double free. Other tests cover
 * default records, error messages printed to stdout, unit-length directions and the word tables.
 */
#include "gco/records/rec_psol.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame/log/run_log.h"
#include "gco/store/entity_header.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/store_kinds.h"

namespace {

const double kP[3] = {1, 2, 3};
const double kX[3] = {1, 0, 0};
const double kY[3] = {0, 1, 0};
// The fourth number, plane[3], is 1.0 and is the one the contour test reads back.
const double kPlane[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
const double kMatrix[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7};

// A feature_info with every list filled: two edges, two faces, a ref, a feature face.
feature_info *make_info(int num_faces = 2)
{
    // The edge list has two entries whatever num_faces is. The face arrays hold three entries, so
    // num_faces may be 0 to 3; with the default 2, the ids 21 and -1 are counted and 23 lies
    // beyond the count. The -1 is there to be found unchanged in the copies.
    const int32_t edges[] = {11, 12};
    const int32_t faces[] = {21, -1, 23};
    const int32_t flags[] = {1, 0, 1};
    const int32_t refs[] = {31};
    const int32_t feat[] = {41};
    return create_feature_info(PSOL_FULL, 7, 2, edges, num_faces, faces, flags, kP, kX, kY, 1, refs, 1, feat);
}

cont_def *make_contour()
{
    // The counts split the flat id list in order: the first 3 ids form the loop 10, 11, 12 and the
    // next 2 form 20, 21. Their sum has to match the length of ids, here 5.
    const int32_t counts[] = {3, 2};
    const int32_t ids[] = {10, 11, 12, 20, 21};
    return build_cont_def(2, counts, ids, 1, kPlane);
}

// One full record of a kind, built from the shared info and contour.
void *make_full(int kind, feature_info *fi, cont_def *cd)
{
    // The result's real type depends on kind, so a caller that casts it must pick the matching
    // one, such as pshll for 26 or pinst for 28. Only kinds 6, 8 and 27 use cd; the others accept
    // a null contour. The caller keeps ownership of fi and cd.
    const int32_t ids[] = {5, 6};
    const char *exps[] = {"L", "W", "H"};
    switch (kind) {
    // Four kinds share the prot record, so the kind number has to be kept beside the record, in
    // the psol; it can't be told from the creator used.
    case 1:
    case 3:
    case 4:
    case 5:
        return create_prot(PSOL_FULL, fi, kP, kX, 1.5, "r1", 2.5, "r2", 10.0, "h");
    case 2:
        return create_ppipd(PSOL_FULL, fi, kP, kX, kY, kX, kP, exps[0], exps[1], exps[2], 0.0, "0.0");
    case 6:
        return create_prswp(PSOL_FULL, fi, cd, kP, kP, 0.0, "a1", 90.0, "a2", 0.0, "o1", 0.0, "o2");
    case 7:
        return create_ppipe(PSOL_FULL, fi, 2, ids, 5.0, "od/2", 0.0, "0.0", 0.01);
    case 8:
        return create_plswp(PSOL_FULL, fi, cd, kP, 1, 0.0, "s", 9.0, "e", kPlane, kPlane, 0.0, "o1", 0.0, "o2", 3.0,
                            "t", 0);
    case 9:
        return create_prmd(PSOL_FULL, fi, 2, ids, kP, kPlane);
    case 11:
        return create_pclos(PSOL_FULL, fi, 44);
    case 12:
        return create_pofst(PSOL_FULL, fi, 44, 1.0, "1", 2.0, "2");
    case 13:
        return create_pproj(PSOL_FULL, fi, 44, kX, kPlane);
    case 16:
        return create_phole(PSOL_FULL, fi, 1, 5.0, "d", 8.0, "dp", 118.0, "tip", 0, 0.0, "0.0", 9.0, "cb", 2.0, "cbd",
                            0.0, "0.0");
    case 17:
        return create_pslot(PSOL_FULL, fi, 2, 4.0, "w", 3.0, "d", 20.0, "l", 1, 0.0, "0.0", 0.0, "0.0", 2.0, "r", 0.0,
                            "0.0");
    case 18:
        return create_pgrve(PSOL_FULL, fi, 0, 30.0, "dia", 2.0, "w", 0.0, "0.0");
    case 19:
        return create_ppock(PSOL_FULL, fi, 0, 0.0, "0.0", 20.0, "l", 10.0, "w", 5.0, "d", 1.0, "fr", 2.0, "cr", 0.0,
                            "0.0");
    case 20:
        return create_pboss(PSOL_FULL, fi, 10.0, "d", 5.0, "h", 0.0, "t");
    case 21:
        return create_ppad(PSOL_FULL, fi, 0, 20.0, "l", 10.0, "w", 5.0, "h", 1.0, "cr", 0.0, "t");
    case 22:
        return create_puser(PSOL_FULL, fi, 99);
    case 23:
        return create_pfill(PSOL_FULL, fi, 3.0, "r");
    case 24:
        return create_pdrft(PSOL_FULL, fi, 5.0, "a");
    case 25:
        return create_pchmf(PSOL_FULL, fi, 1, 1.0, "o1", 2.0, "o2", 45.0, "th");
    case 26: {
        const double t[] = {1.0, 2.0};
        // No count goes with these arrays, so their two entries have to match the two faces of the
        // info. The casts only fit the literals to char *; they must be read and never written or
        // freed.
        char *te[] = {(char *)"t1", (char *)"t2"};
        pthck *th = create_pthck(PSOL_FULL, fi, t, te);
        // One thickness record is listed three times. The shell has to copy each entry: if it kept
        // the pointers, the free_pthck below would leave it with dangling ones, and releasing the
        // shell would free the same record three times.
        pthck *list[] = {th, th, th};
        pshll *sh = create_pshll(PSOL_FULL, fi, -2.0, "-t", 0.0, "0.0", 3, list);
        free_pthck(&th);
        return sh;
    }
    case 27:
        return create_pswgd(PSOL_FULL, fi, cd, 0.0, "o1", 0.0, "o2", 0.0, "0", 2, ids, -1, -1);
    case 28:
        return create_pinst(PSOL_FULL, fi, 1, 6, "n", 0, "0.0", 0, "0.0", 50.0, "r", 60.0, "a", 0.0, "0.0", 0.0, "0.0");
    case 29:
        return create_ptransf(PSOL_FULL, fi, 3, 1, "1", 2.0, "s", kMatrix);
    case 30: {
        fillet_point *p = create_fillet_point(2600, 2.0, "r", 0.5, 0, 0.0);
        // Both points of the edge are the same record, and e and p are freed once v exists. That
        // works only because each level copies what it is given: the edge its points, and the
        // pvfll its edges.
        fillet_point *points[] = {p, p};
        fillet_edge *e = create_fillet_edge(2600, 1, 2, 3, 1.0, "v1", 2.0, "v2", 2, points);
        fillet_edge *edges[] = {e};
        pvfll *v = create_pvfll(PSOL_FULL, fi, 1, 0, 1, 0, 1, 0.01, 1, edges);
        free_fillet_edge(&e);
        free_fillet_point(&p);
        return v;
    }
    case 31: {
        const double t[] = {1.0, 2.0};
        char *te[] = {(char *)"t1", (char *)"t2"};
        return create_pthck(PSOL_FULL, fi, t, te);
    }
    // Kinds 10, 14 and 15 end up here, and a null result stops the test that asked for it.
    default:
        return nullptr;
    }
}

// Each kind listed needs a case in make_full. Kinds 10 and 15 are left to PsolPrimitive, where one
// holds a plane and the other only an id.
const int kRecordKinds[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 12, 13, 16, 17,
                            18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};

}  // namespace

// Every kind with a record: built in full, wrapped in a psol, copied through
// the store's table, the source released first so the copy must own all of
// its parts (the sanitizer reports any sharing or leak).
TEST(PsolKinds, FullRecordsCopyDeepAndRelease)
{
    const gco_kind_ops *ops = gco_kind(PRIMSOL);
    ASSERT_NE(ops, nullptr);
    for (int kind : kRecordKinds) {
        // Both inputs are made anew on each pass, because they are released as soon as the record
        // is built.
        feature_info *fi = make_info();
        cont_def *cd = make_contour();
        psol *p = create_psol(PSOL_FULL, kind);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->ent_type, PRIMSOL);
        p->prim = make_full(kind, fi, cd);
        ASSERT_NE(p->prim, nullptr) << kind;
        free_feature_info(&fi);  // the record holds its own copies
        free_cont_def(&cd);
        // The table works on the address of a void pointer, so release clears src but not p. After
        // that call p dangles and must not be used.
        void *src = p;
        void *copy = ops->copy(&src);
        ASSERT_NE(copy, nullptr) << kind;
        ops->release(&src);
        EXPECT_EQ(src, nullptr);
        psol *c = static_cast<psol *>(copy);
        EXPECT_EQ(c->psol_type, kind);
        ASSERT_NE(c->prim, nullptr) << kind;
        // Every primitive starts with its info: the copy carries the lists.
        const feature_info *info = *static_cast<feature_info **>(c->prim);
        ASSERT_NE(info, nullptr) << kind;
        // The 7, -1 and 41 are the values make_info put in. Reading face_ids[1] relies on its
        // default of two faces.
        EXPECT_EQ(info->info_id, 7);
        EXPECT_EQ(info->face_ids[1], -1);
        EXPECT_EQ(info->feat_face_ids[0], 41);
        ops->release(&copy);
        EXPECT_EQ(copy, nullptr);
    }
}

TEST(PsolKinds, DefaultsByModeAndUnknownModeReports)
{
    psol *empty = create_psol(-1);
    EXPECT_EQ(empty->psol_type, 0);
    EXPECT_EQ(empty->prim, nullptr);
    free_psol(&empty);  // only the psol itself

    prot *r = create_prot(0);
    EXPECT_DOUBLE_EQ(r->point2[2], 1.0);
    EXPECT_DOUBLE_EQ(r->radius1, 1.0);
    EXPECT_DOUBLE_EQ(r->height, 1.0);
    EXPECT_EQ(r->info, nullptr);
    prot *rc = copy_prot(&r);  // no info: the copy is the default record
    EXPECT_DOUBLE_EQ(rc->radius2, 1.0);
    free_prot(&r);
    // The prot copy is released through the common function instead of free_prot, and the caller's
    // pointer is reset all the same.
    free_psol_body_common(&rc);
    EXPECT_EQ(rc, nullptr);

    ppipd *b = create_ppipd(-1);
    EXPECT_DOUBLE_EQ(b->z_axis[2], 1.0);
    EXPECT_DOUBLE_EQ(b->lengths[1], 1.0);
    free_ppipd(&b);
    pproj *pj = create_pproj(0);
    EXPECT_DOUBLE_EQ(pj->direction[2], 1.0);
    EXPECT_DOUBLE_EQ(pj->plane[3], 1.0);
    free_pproj(&pj);
    plswp *ls = create_plswp(0);
    EXPECT_EQ(ls->sweep_mode, 1);
    free_plswp(&ls);

    testing::internal::CaptureStdout();
    // The info is missing from this call, yet the complaint is about the mode. A bad mode still
    // returns a record, with its expression left null, so the caller has to free it; a null input
    // gives no record at all.
    pfill *f = create_pfill(2601, 3.0, "r");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n%GCO_ERR% 2 in Function [create_pfill]\n [BAD ARGUMENT SENT TO CREATELIB]\n");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->radius_exp, nullptr);
    free_pfill(&f);
}

TEST(PsolKinds, MissingInfoOrVectorIsANullPointer)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(create_pfill(PSOL_FULL, nullptr, 3.0, "r"), nullptr);
    // Failed calls leave fi with the caller, so one info serves them all and is freed once at the
    // end.
    feature_info *fi = make_info();
    EXPECT_EQ(create_pproj(PSOL_FULL, fi, 4, nullptr, kPlane), nullptr);
    const int32_t none[] = {0};
    // All the counts are 0, so the empty lists are legitimate and the null vector is what makes
    // the call fail.
    EXPECT_EQ(create_feature_info(PSOL_FULL, 0, 0, none, 0, none, none, kP, nullptr, kY, 0, none, 0, none), nullptr);
    EXPECT_EQ(create_ppipe(PSOL_FULL, fi, 2, nullptr, 1.0, "", 0.0, "", 0.0), nullptr);
    std::string out = testing::internal::GetCapturedStdout();
    // Four failures share one capture, so each search joins the function name to its message; the
    // message alone would match whichever call printed it.
    EXPECT_NE(out.find("[create_pfill]\n [NULL POINTER]"), std::string::npos) << out;
    EXPECT_NE(out.find("[create_pproj]\n [NULL POINTER]"), std::string::npos);
    EXPECT_NE(out.find("[create_feature_info]\n [NULL POINTER]"), std::string::npos);
    EXPECT_NE(out.find("[create_ppipe]\n [NULL POINTER]"), std::string::npos);
    free_feature_info(&fi);
}

TEST(PsolInfo, EmptyListsHaveNoArrays)
{
    // Non-null face arrays are passed along with the count 0. The count decides: the record gets
    // null pointers, and the edge list beside them is unaffected.
    feature_info *fi = make_info(0);
    EXPECT_EQ(fi->num_faces, 0);
    EXPECT_EQ(fi->face_ids, nullptr);
    EXPECT_EQ(fi->face_flags, nullptr);
    EXPECT_EQ(fi->edge_ids[1], 12);
    free_feature_info(&fi);
    EXPECT_EQ(fi, nullptr);
}

TEST(PsolContour, SeveralLoopsOfOneRegion)
{
    cont_def *cd = make_contour();
    ASSERT_NE(cd, nullptr);
    ASSERT_EQ(cd->num_sols, 1);
    const cont_sol *sol = cd->sols[0];
    EXPECT_EQ(sol->sol_flag, 1);
    ASSERT_EQ(sol->num_doms, 2);
    struct Loop {
        std::vector<int> ids;
    };
    // These are the loops that the counts 3 and 2 in make_contour should cut from its id list.
    const Loop loops[] = {{{10, 11, 12}}, {{20, 21}}};
    for (int k = 0; k < 2; k++) {
        const cont_dom *dom = sol->doms[k];
        ASSERT_EQ(dom->num_curves, (int)loops[k].ids.size());
        for (int i = 0; i < dom->num_curves; i++) {
            EXPECT_EQ(dom->curve_ids[i], loops[k].ids[i]);
            // make_contour passes no curve values, so each curve gets the default 0.0 and its own
            // "0.0" expression string.
            EXPECT_DOUBLE_EQ(dom->curve_values[i], 0.0);
            EXPECT_STREQ(dom->curve_value_exps[i], "0.0");
        }
    }
    EXPECT_DOUBLE_EQ(cd->plane[3], 1.0);
    cont_def *copy = copy_cont_def(&cd);
    free_cont_def(&cd);
    ASSERT_NE(copy, nullptr);
    // Second loop, second id: the last of the five passed in. It is read after the source is gone,
    // so the nested arrays must be copies too.
    EXPECT_EQ(copy->sols[0]->doms[1]->curve_ids[1], 21);
    EXPECT_STREQ(copy->sols[0]->doms[0]->curve_value_exps[2], "0.0");
    free_cont_def(&copy);
    cont_def *empty = create_cont_def(0);
    cont_def *empty_copy = copy_cont_def(&empty);  // no regions: the default
    EXPECT_EQ(empty_copy->sols, nullptr);
    free_cont_def(&empty);
    free_cont_def(&empty_copy);
}

TEST(PsolSweep, DirectionsAreStoredAtUnitLength)
{
    struct Case {
        double in[3];
        double out[3];
    };
    // (3, 4, 0) has length 5 and becomes (0.6, 0.8, 0). The zero vector has no direction and stays
    // zero, where dividing by its length would give NaN.
    const Case cases[] = {{{0, 0, 5}, {0, 0, 1}}, {{3, 4, 0}, {0.6, 0.8, 0}}, {{0, 0, 0}, {0, 0, 0}}};
    for (const Case &c : cases) {
        feature_info *fi = make_info();
        cont_def *cd = make_contour();
        plswp *ls =
            create_plswp(PSOL_FULL, fi, cd, c.in, 1, 0.0, "", 1.0, "", kPlane, kPlane, 0.0, "", 0.0, "", 0.0, "", 0);
        prswp *rs = create_prswp(PSOL_FULL, fi, cd, kP, c.in, 0.0, "", 0.0, "", 0.0, "", 0.0, "");
        for (int i = 0; i < 3; i++) {
            EXPECT_DOUBLE_EQ(ls->direction[i], c.out[i]);
            EXPECT_DOUBLE_EQ(rs->axis_dir[i], c.out[i]);
        }
        EXPECT_EQ(ls->contour->sols[0]->num_doms, 2);
        EXPECT_NE(ls->contour, cd);
        free_plswp(&ls);
        free_prswp(&rs);
        free_feature_info(&fi);
        free_cont_def(&cd);
    }
}

TEST(PsolFeatures, ShellCopiesItsThicknessRecords)
{
    feature_info *fi = make_info();
    // Kind 26 never touches the contour, so null will do.
    pshll *sh = static_cast<pshll *>(make_full(26, fi, nullptr));
    ASSERT_EQ(sh->num_face_thicks, 3);
    pshll *copy = copy_pshll(&sh);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->num_face_thicks, 3);
    for (int i = 0; i < 3; i++) {
        // The three entries came from one source record, so the test checks that both the entries
        // and the infos inside them are separate between shell and copy.
        EXPECT_NE(copy->face_thicks[i], sh->face_thicks[i]);
        EXPECT_NE(copy->face_thicks[i]->info, sh->face_thicks[i]->info);
        EXPECT_STREQ(copy->face_thicks[i]->thickness_exps[1], "t2");
    }
    free_pshll(&sh);
    free_pshll(&copy);

    // No parent faces: no thicknesses, and the copy is the default record.
    feature_info *none = make_info(0);
    // Null arrays are accepted here because the info lists no faces to give a thickness to. The
    // copy then drops even the info that th has.
    pthck *th = create_pthck(PSOL_FULL, none, nullptr, nullptr);
    ASSERT_NE(th, nullptr);
    EXPECT_EQ(th->thicknesses, nullptr);
    pthck *thc = copy_pthck(&th);
    ASSERT_NE(thc, nullptr);
    EXPECT_EQ(thc->info, nullptr);
    free_pthck(&th);
    free_pthck(&thc);
    free_feature_info(&none);
    free_feature_info(&fi);
}

TEST(PsolFeatures, CircularInstanceKeepsCountRadiusAndAngle)
{
    feature_info *fi = make_info();
    pinst *in = static_cast<pinst *>(make_full(28, fi, nullptr));
    pinst *c = copy_pinst(&in);
    // The six instances are 60 degrees apart. The x count and offset aren't used by this layout
    // but still carry "0.0" strings, which the copy has to keep.
    EXPECT_EQ(c->num_instances, 6);
    EXPECT_STREQ(c->num_instances_exp, "n");
    EXPECT_DOUBLE_EQ(c->radius, 50.0);
    EXPECT_DOUBLE_EQ(c->angle, 60.0);
    EXPECT_STREQ(c->num_x_exp, "0.0");
    EXPECT_STREQ(c->x_offset_exp, "0.0");
    free_pinst(&in);
    free_pinst(&c);
    free_feature_info(&fi);
}

TEST(PsolPrimitive, IdsPlanesAndWords)
{
    psol *fs = create_psol(PSOL_FULL, 15);
    // Kind 15 refers to its primitive by id and has no record in prim, so the copy must carry
    // prim_id over.
    fs->prim_id = 42;
    psol *fc = copy_psol(&fs);
    EXPECT_EQ(fc->psol_type, 15);
    EXPECT_EQ(fc->prim_id, 42);
    free_psol(&fs);
    free_psol(&fc);

    psol *unset = create_psol(0);
    // The message reaches stdout only while this flag is on. The flag is global and shared with
    // other tests, so it is put back before the next ASSERT, which could leave the test early.
    int screen = g_run_log.screen_print_enabled;
    g_run_log.screen_print_enabled = 1;
    testing::internal::CaptureStdout();
    psol *uc = copy_psol(&unset);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR: Primitive not set\n");
    g_run_log.screen_print_enabled = screen;
    ASSERT_NE(uc, nullptr);
    EXPECT_EQ(uc->prim, nullptr);
    free_psol(&unset);
    free_psol(&uc);

    // Kind 10 holds a plane record, copied and released as the store's PLANE.
    psol *pl = create_psol(PSOL_FULL, 10);
    pl->prim = create_plane(-1);
    psol *plc = copy_psol(&pl);
    ASSERT_NE(plc->prim, nullptr);
    EXPECT_NE(plc->prim, pl->prim);
    free_psol(&pl);
    free_psol(&plc);

    // The two word tables have different gaps: 16 has no listing word and 10 no history word,
    // while 32 is past the last kind. A caller has to expect null from either.
    EXPECT_STREQ(psol_listing_word(2), "Ppiped");
    EXPECT_STREQ(psol_listing_word(15), "Isol");
    EXPECT_EQ(psol_listing_word(16), nullptr);
    EXPECT_STREQ(psol_history_word(2), "parallelpiped");
    EXPECT_STREQ(psol_history_word(30), "variable fillet");
    EXPECT_EQ(psol_history_word(10), nullptr);
    EXPECT_EQ(psol_history_word(32), nullptr);
}
