// The fixture of the tests of features on an existing solid (blends,
// chamfers, tapers, hollows, offsets, holes and the other form features):
// a part per case, the 10-unit cube, its edges and faces picked by place,
// and the body's volume as Open CASCADE measures it after its checker
// passed it. Lengths in part units, volumes in part units cubed.
#ifndef QX_TESTS_PLATFORM_NX_LOCAL_FIXTURE_H
#define QX_TESTS_PLATFORM_NX_LOCAL_FIXTURE_H

#include "platform/kernel_ki/kernel_testing.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/kernel_ki/ki_body_ops.h"
#include "platform/nx_ugopen/uf_eval.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_blends.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_modl_holes.h"
#include "platform/nx_ugopen/uf_modl_taper.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ps.h"
#include "tests/platform/nx_fixture.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>

#include <cmath>
#include <string>
#include <vector>

class NxLocalFeatures : public NxPartTest {
protected:
    void TearDown() override
    {
        NxPartTest::TearDown();
        kernel_test_reset();
    }
    void new_part(int units)
    {
        kernel_test_reset();
        file = path("b" + std::to_string(++parts) + ".prt");
        ASSERT_EQ(0, UF_PART_new(file.c_str(), units, &part));
    }
    // The 10-unit cube at the origin (a block feature).
    tag_t cube()
    {
        double corner[3] = {0, 0, 0};
        char ten[] = "10";
        char *sizes[3] = {ten, ten, ten};
        tag_t f = NULL_TAG, body = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &f));
        EXPECT_EQ(0, UF_MODL_ask_feat_body(f, &body));
        return body;
    }
    // The edges of a body whose ends differ along one axis only (0 x, 1 y,
    // 2 z), as a list for the feature calls.
    uf_list_p_t edges_along(tag_t body, int axis, size_t how_many)
    {
        uf_list_p_t all = nullptr, out = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_body_edges(body, &all));
        EXPECT_EQ(0, UF_MODL_create_list(&out));
        size_t n = 0;
        for (tag_t e : nx_list_objects(&all)) {
            UF_EVAL_p_t ev = nullptr;
            double lim[2], a[3], b[3], d[3];
            if (UF_EVAL_initialize(e, &ev) != 0)
                continue;
            EXPECT_EQ(0, UF_EVAL_ask_limits(ev, lim));
            EXPECT_EQ(0, UF_EVAL_evaluate(ev, 0, lim[0], a, d));
            EXPECT_EQ(0, UF_EVAL_evaluate(ev, 0, lim[1], b, d));
            UF_EVAL_free(ev);
            bool along = true;
            for (int k = 0; k < 3; k++)
                if (k != axis && std::fabs(a[k] - b[k]) > 1e-9)  // part units
                    along = false;
            if (along && n < how_many) {
                EXPECT_EQ(0, UF_MODL_put_list_item(out, e));
                n++;
            }
        }
        return out;
    }
    // The faces of a body lying in the plane square to an axis (0 x, 1 y,
    // 2 z) at `at` (part units), as a list for the feature calls.
    uf_list_p_t faces_at(tag_t body, int axis, double at)
    {
        uf_list_p_t all = nullptr, out = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_body_faces(body, &all));
        EXPECT_EQ(0, UF_MODL_create_list(&out));
        for (tag_t f : nx_list_objects(&all)) {
            // The kernel's box of the face, in metres.
            double box[6];
            tag_t ps = NULL_TAG;
            EXPECT_EQ(0, UF_PS_ask_ps_tag_of_object(f, &ps));
            EXPECT_EQ(0, PK_TOPOL_find_box((int)ps, box));
            double m = (units == 2 ? 0.0254 : 0.001) * at, tol = 1e-9;  // metres
            if (std::fabs(box[axis] - m) < tol && std::fabs(box[axis + 3] - m) < tol) {
                EXPECT_EQ(0, UF_MODL_put_list_item(out, f));
            }
        }
        return out;
    }
    // The body's volume as Open CASCADE measures its B-rep file (part
    // units cubed), after its checker passed the body; -1 when refused.
    double occt_volume(tag_t body)
    {
        tag_t ps = NULL_TAG;
        EXPECT_EQ(0, UF_PS_ask_ps_tag_of_object(body, &ps));
        std::string file = path("body.brep");
        if (kernel_export_brep((int)ps, file.c_str()) != 0)
            return -1;
        TopoDS_Shape shape;
        BRep_Builder builder;
        if (!BRepTools::Read(shape, file.c_str(), builder) || !BRepCheck_Analyzer(shape).IsValid())
            return -1;
        GProp_GProps props;
        BRepGProp::VolumeProperties(shape, props);
        double unit = units == 2 ? 0.0254 : 0.001;  // metres per part unit
        return props.Mass() / (unit * unit * unit);
    }
    size_t own_faces(tag_t feature)
    {
        uf_list_p_t faces = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_feat_faces(feature, &faces));
        return nx_list_objects(&faces).size();
    }
    std::string text(char *t)
    {
        std::string s = t != nullptr ? t : "(null)";
        UF_free(t);
        return s;
    }
    // What the reader asks of a blend or chamfer, as one line.
    std::string parameters(tag_t f)
    {
        char *type = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_feat_type(f, &type));
        std::string line = text(type);
        char *r = nullptr;
        if (UF_MODL_ask_blend_parms(f, 1, &r) == 0)
            line += " " + text(r);
        if (UF_MODL_ask_taper_parms(f, 1, &r) == 0 || UF_MODL_ask_hollow_parms(f, 1, &r) == 0 ||
            UF_MODL_ask_offset_parms(f, 1, &r) == 0)
            line += " " + text(r);
        char *d = nullptr, *h = nullptr, *a = nullptr;
        int thru = -1;
        if (UF_MODL_ask_simple_hole_parms(f, 1, &d, &h, &a, &thru) == 0 ||
            UF_MODL_ask_boss_parms(f, 1, &d, &h, &a) == 0)
            line += " " + text(d) + " " + text(h) + " " + text(a);
        int sub = 0;
        char *o1 = nullptr, *o2 = nullptr, *th = nullptr;
        if (UF_MODL_ask_chamfer_parms(f, 1, &sub, &o1, &o2, &th) == 0)
            line += " " + std::to_string(sub) + " " + text(o1) + " " + text(o2) + " " + text(th);
        return line;
    }
    // The number of the part's expressions.
    int expressions()
    {
        int n = 0;
        tag_t *exps = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_exps_of_part(part, &n, &exps));
        UF_free(exps);
        return n;
    }
    // The part's last feature in model order.
    tag_t last_feature()
    {
        tag_t g = NULL_TAG, last = NULL_TAG;
        while (UF_MODL_ask_next_feature(g, &g) == 0 && g != NULL_TAG)
            last = g;
        return last;
    }
    // A feature's references' roles, and their tags.
    std::vector<std::string> roles_of(tag_t f, std::vector<tag_t> *refs = nullptr)
    {
        int n = 0;
        tag_t *tags = nullptr;
        char **names = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_references_of_features(&f, 1, &tags, &names, &n));
        std::vector<std::string> out;
        for (int i = 0; i < n; i++) {
            out.push_back(names[i]);
            if (refs != nullptr)
                refs->push_back(tags[i]);
        }
        UF_free_string_array(n, names);
        UF_free(tags);
        return out;
    }
    tag_t part = NULL_TAG;
    int units = 1;
    int parts = 0;     // parts made so far
    std::string file;  // the last one's
};

#endif
