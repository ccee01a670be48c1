// CATIA V4 model -> v4read_vo2406 -> NX part -> the NX reader: every item
// read back from the part equals the item the CATIA V4 reader makes of its
// model element (coordinates, radii, angles, conic values, plane equations),
// on the layer the NX writer gave it and with its show state.
#include "run_program.h"
#include "tests/support/cat/cat_model_writer.h"

#include "catia4_read/file/masks.h"
#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/model_file.h"
#include "catia4_read/driver/model_read.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"
#include "nx_read/core/nx_reader.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_core/nx_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

// Equal within 1e-9 of the larger magnitude (absolutely near 0).
void expect_close(double want, double got, const std::string &what)
{
    double scale = std::fmax(1.0, std::fmax(std::fabs(want), std::fabs(got)));
    EXPECT_LE(std::fabs(want - got), 1e-9 * scale) << what << ": " << want << " vs " << got;
}

std::map<std::string, int> items_by_tag(gco_block &store)
{
    std::map<std::string, int> out;
    for (int i = 0; i < store.num_ents; i++) {
        if (store.gco_data[i].he_id < 0 || !store.gco_data[i].header)
            continue;
        char *tag = get_tag_attribute(store.gco_data, i);
        if (tag)
            out[tag] = i;
        free(tag);
    }
    return out;
}

void compare_items(const gco_data &cat, const gco_data &nx, const std::string &name)
{
    ASSERT_EQ(cat.header->entity_type, nx.header->entity_type) << name;
    EXPECT_EQ(map_work_layer(cat.header->layer_number, -1, 0), nx.header->layer_number) << name;
    EXPECT_EQ(cat.header->visible, nx.header->visible) << name;
    switch (cat.header->entity_type) {
    case POINT: {
        const point *a = static_cast<const point *>(cat.entity), *b = static_cast<const point *>(nx.entity);
        expect_close(a->x, b->x, name + " x");
        expect_close(a->y, b->y, name + " y");
        expect_close(a->z, b->z, name + " z");
        break;
    }
    case STRING: {
        const string *a = static_cast<const string *>(cat.entity), *b = static_cast<const string *>(nx.entity);
        ASSERT_EQ(a->nsections, b->nsections) << name;
        ASSERT_EQ(a->sections[0].npoints, b->sections[0].npoints) << name;
        for (int i = 0; i < 3 * a->sections[0].npoints; i++)
            expect_close(a->sections[0].points[i], b->sections[0].points[i], name + " point value");
        break;
    }
    case CONIC: {
        const conic *a = static_cast<const conic *>(cat.entity), *b = static_cast<const conic *>(nx.entity);
        EXPECT_EQ(a->type, b->type) << name;
        const double want[] = {a->vertex.x, a->vertex.y, a->vertex.z,    a->theta,
                               a->hmajor,   a->hminor,   a->start_angle, a->end_angle};
        const double got[] = {b->vertex.x, b->vertex.y, b->vertex.z,    b->theta,
                              b->hmajor,   b->hminor,   b->start_angle, b->end_angle};
        const char *fields[] = {"vertex x", "vertex y", "vertex z", "theta", "hmajor", "hminor", "start", "end"};
        for (int i = 0; i < 8; i++)
            expect_close(want[i], got[i], name + " " + fields[i]);
        for (int i = 0; i < 9; i++)
            expect_close(a->orient[i / 3][i % 3], b->orient[i / 3][i % 3], name + " orient");
        break;
    }
    case PLANE: {
        // NX keeps a plane's origin and unit normal; its axes in the plane
        // are its own, square to the normal.
        const plane *a = static_cast<const plane *>(cat.entity), *b = static_cast<const plane *>(nx.entity);
        const double la = std::sqrt(a->a * a->a + a->b * a->b + a->c * a->c);
        const double lb = std::sqrt(b->a * b->a + b->b * b->b + b->c * b->c);
        const double want[] = {a->a / la, a->b / la, a->c / la, a->d / la, a->org[0], a->org[1], a->org[2]};
        const double got[] = {b->a / lb, b->b / lb, b->c / lb, b->d / lb, b->org[0], b->org[1], b->org[2]};
        const char *fields[] = {"a", "b", "c", "d", "org x", "org y", "org z"};
        for (int i = 0; i < 7; i++)
            expect_close(want[i], got[i], name + " " + fields[i]);
        double nu = 0, nv = 0, uv = 0, uu = 0;
        for (int k = 0; k < 3; k++) {
            const double n = (&b->a)[k] / lb;
            nu += n * b->uvec[k], nv += n * b->vvec[k], uv += b->uvec[k] * b->vvec[k];
            uu += b->uvec[k] * b->uvec[k];
        }
        for (double dot : {nu, nv, uv})
            expect_close(0.0, dot, name + " axes square");
        expect_close(1.0, uu, name + " unit u axis");
        break;
    }
    default:
        ADD_FAILURE() << name << " of a kind this test does not compare: " << (int)cat.header->entity_type;
    }
}

class NxReadRoundTrip : public ::testing::TestWithParam<int> {};

// Model 0: points, lines, a plane, a circle and conics; model 1: points and lines on
// several layers, coloured (its elements in no-show stay out of both).
TEST_P(NxReadRoundTrip, EveryWireframeItemComesBackAsTheCatiaReaderMadeIt)
{
    scratch_dir s;
    tmw_model m = GetParam() == 0 ? tmw_simple_kinds_model("KINDS", TMW_AIX) : tmw_points_and_lines_model(TMW_MVS);
    program_run r = write_part_of_model(m, s.dir, "kinds.model", "kinds.prt");
    ASSERT_FALSE(read_file(s.path("kinds.prt")).empty()) << r.output;

    FILE *log = tmpfile();
    reset_run_log_state();
    g_run_log.progress_file = log;
    // The CATIA V4 reader's items of the model.
    set_default_translator_options();
    reset_cat_state();
    reset_selection_masks_cat();
    gco_block cat;
    init_gco_block(&cat, 1);
    char title[CAT_TITLE_SIZE] = "";
    std::string model = s.path("kinds.model");
    ASSERT_EQ(0, open_cat_model("MODEL   ", title, model.c_str(), 1));
    free(current_model_path);
    current_model_path = strdup(model.c_str());
    ASSERT_EQ(0, get_cat_gco(&cat));
    reset_cat_state();
    reset_selection_masks_cat();
    free(current_model_path);
    current_model_path = nullptr;

    // The NX reader's items of the part, read flat.
    set_default_translator_options();
    translator_options.read_dittos = 0;
    nx_test_reset();
    gco_block nx;
    init_gco_block(&nx, 5);
    int read = read_nx_part(s.path("kinds.prt").c_str(), &nx, s.path("kinds.out").c_str());
    EXPECT_GT(read, 1);
    EXPECT_EQ(0, translator_options.read_status);

    std::map<std::string, int> a = items_by_tag(cat), b = items_by_tag(nx);
    int compared = 0;
    for (const auto &item : a) {
        int cat_type = cat.gco_data[item.second].header->entity_type;
        if (cat_type != POINT && cat_type != STRING && cat_type != CONIC && cat_type != PLANE)
            continue;
        auto other = b.find(item.first);
        if (other == b.end()) {
            ADD_FAILURE() << item.first << " not read back from the part";
            continue;
        }
        compare_items(cat.gco_data[item.second], nx.gco_data[other->second], item.first);
        compared++;
    }
    // PT1, PT2, LN1, LN2, PLN1, CIR1, ELL1, PAR1, HYP1; P1 to P3, L1 and L2.
    EXPECT_GE(compared, GetParam() == 0 ? 9 : 5);
    free_gco_block(&cat);
    free_gco_block(&nx);
    g_run_log.progress_file = nullptr;
    fclose(log);
    set_default_translator_options();
}

INSTANTIATE_TEST_SUITE_P(Models, NxReadRoundTrip, ::testing::Values(0, 1));

}  // namespace
