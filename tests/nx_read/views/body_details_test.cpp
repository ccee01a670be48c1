// Feature-history bodies in the part structure: which bodies the part
// structure records and which entry they take, the detail of a reference
// set member (the CSG solid first, then the part's expressions taken
// over), a body in no reference set read through Parasolid, an extracted
// body's parent made into one detail however many links copy it, and the
// body's line in the feature audit file. With link bodies: a link body's
// parent made into its detail before the link body's own pass, whose
// history starts from a ditto of that detail; the parent copied whole not
// made again; a LINKED_BODY's ditto standing where its component puts the
// source, as Open CASCADE finds the linked body.
#include "gco/records/rec_csol.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_sketch.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/feature_audit_file.h"
#include "nx_read/core/body_selection.h"
#include "nx_read/core/feature_prepass.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_dispatch.h"
#include "nx_read/views/body_details.h"
#include "nx_read/views/part_structure.h"
#include "nx_read/views/valid_refsets.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/nx_read/occt_body_measure.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include "gco/records/rec_ditto.h"
#include "nx_read/features/parent_types.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_features/nx_feat_test.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_wave.h"
#include "tests/support/nx/nx_links_example.h"
#include "tests/support/nx/nx_part_builder.h"
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <cmath>
#include <string>
#include <vector>

namespace {

const int ATTR_REFASSYNAME = 21101;

class BodyDetails : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        ipart_list.clear();
        valid_refsets.clear();
        clear_body_selection_lists();
        extract_body_count = 0;
        input_part_path = path("top.prt");
    }
    void TearDown() override
    {
        ipart_list.clear();
        valid_refsets.clear();
        clear_body_selection_lists();
        extract_body_count = 0;
        input_part_path.clear();
        NxReadTest::TearDown();
    }
    // A 40 x 30 x 20 mm block at the origin less a cylinder of radius 5 mm
    // through it, in a millimetre work part; the body, in the MODEL
    // reference set when asked.
    tag_t block_less_cylinder(bool in_refset)
    {
        std::vector<nxb_object> rows = {nxb_feature_row("BLOCK", {0, 0, 0}, {"40", "30", "20"}),
                                        nxb_feature_row("CYLINDER", {20, 15, -1, 0, 0, 1}, {"10", "22"}),
                                        nxb_feature_row("SUBTRACT", {}, {}, {0, 1})};
        EXPECT_EQ(0, nxb_build_part(input_part_path, 1, rows, &tags, false));
        tag_t body = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_ask_feat_body(tags.back(), &body));
        if (in_refset) {
            double origin[3] = {0, 0, 0}, identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
            tag_t set = NULL_TAG;
            EXPECT_EQ(0, UF_ASSEM_create_ref_set("MODEL", origin, identity, &body, 1, &set));
        }
        node.tag = (int)body;
        return body;
    }
    uf_list_p_t features_of(tag_t body)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_body_feats(body, &list));
        return list;
    }
    std::string text(int id, int code)
    {
        char *t = get_text_attribute_by_code(store_.gco_data, id, code);
        std::string out = t != nullptr ? t : "";
        free(t);
        return out;
    }
    std::vector<tag_t> tags;
    Feature_process_list node;
};

ipart_entry part_entry(const char *part, const char *set, int detail, tag_t body, int start = -1, int end = -1)
{
    ipart_entry e;
    e.part_name = part;
    e.refset_name = set;
    e.gco_detail_id = detail;
    e.body_tag = body;
    e.start_ngco = start;
    e.end_ngco = end;
    return e;
}

// Which entry a body takes: the top part's bodies only as parents of an
// EXTRACT_BODY feature; an entry of the body gives its detail, a free one
// (body -1) is taken, else one is appended with the part's known range.
TEST_F(BodyDetails, PartStructureEntriesOfABody)
{
    struct entry_case {
        const char *name;
        bool top_part, extract_parent, ref_set_option;
        std::vector<ipart_entry> before;
        std::vector<std::string> sets;
        int expected_detail;
        long expected_entry;
        size_t expected_entries;
        const char *expected_set;
        int expected_start;
    };
    const std::string sub = "/parts/bolt.prt";
    const entry_case cases[] = {
        {"top-part body of no extract", true, false, false, {}, {"MODEL"}, -1, -1, 0, "", 0},
        {"top-part parent of an extract", true, true, false, {}, {"MODEL"}, -1, 0, 1, "", 50},
        {"sub-part body with its detail",
         false,
         false,
         false,
         {part_entry(sub.c_str(), "", 12, (tag_t)77, 3, 12)},
         {"MODEL"},
         12,
         0,
         1,
         "",
         3},
        {"free entry taken",
         false,
         false,
         false,
         {part_entry(sub.c_str(), "", -1, (tag_t)-1)},
         {"MODEL"},
         -1,
         0,
         1,
         "",
         -1},
        {"other body: appended with the part's range",
         false,
         false,
         false,
         {part_entry(sub.c_str(), "", 9, (tag_t)5, 4, 9)},
         {"MODEL"},
         -1,
         1,
         2,
         "",
         4},
        {"valid set only", false, false, true, {}, {"MODEL", "LIGHT"}, -1, 0, 1, "LIGHT", 50},
        {"no valid set: None", false, false, true, {}, {"MODEL"}, -1, 0, 1, "None", 50},
    };
    for (const entry_case &c : cases) {
        SCOPED_TRACE(c.name);
        ipart_list.clear();
        for (const ipart_entry &e : c.before)
            ASSERT_EQ(0, append_ipart(e));
        valid_refsets.clear();
        clear_body_selection_lists();
        extract_body_count = c.extract_parent ? 1 : 0;
        translator_options.ref_set = c.ref_set_option ? 1 : 0;
        valid_refsets.push_back({"LIGHT", sub, NULL_TAG, 0});
        if (c.extract_parent) {
            extract_body eb;
            eb.extract_name = "EXTRACT_BODY(4)";
            eb.parent_body_id = -77;  // as the body selection finds it
            feature_extract_bodies.push_back(eb);
        }
        const std::string part = c.top_part ? input_part_path : sub;
        int detail = 99;
        long entry = 99;
        EXPECT_EQ(0, update_part_struc(part.c_str(), (tag_t)77, 50, c.sets, &detail, &entry));
        EXPECT_EQ(c.expected_detail, detail);
        EXPECT_EQ(c.expected_entry, entry);
        ASSERT_EQ(c.expected_entries, ipart_list.size());
        if (entry >= 0) {
            const ipart_entry &e = ipart_list[(size_t)entry];
            EXPECT_EQ((tag_t)77, e.body_tag);
            EXPECT_EQ(c.expected_set, e.refset_name);
            EXPECT_EQ(c.expected_start, e.start_ngco);
        }
    }
}

TEST_F(BodyDetails, ValidReferenceSetsMatchSetAndPart)
{
    valid_refsets.push_back({"MODEL", "/parts/bolt.prt", NULL_TAG, 0});
    EXPECT_EQ(1, is_valid_refset("MODEL", "/parts/bolt.prt"));
    EXPECT_EQ(0, is_valid_refset("MODEL", "/parts/nut.prt"));
    EXPECT_EQ(0, is_valid_refset("model", "/parts/bolt.prt"));
}

// The member of a reference set of a part with link bodies: the CSG solid
// of block less cylinder, then the part's expressions, in a detail named
// after the part and the body. A body of a part below the top one has its
// part-structure entry name the detail; a top-part body is not recorded.
TEST_F(BodyDetails, ReferenceSetMemberGoesIntoItsOwnDetail)
{
    struct part_case {
        const char *name;
        bool top;
    } cases[] = {{"top part", true}, {"component part", false}};
    for (const part_case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        tags.clear();
        node = Feature_process_list();
        tag_t body = block_less_cylinder(true);
        const std::string part = c.top ? input_part_path : path("bracket.prt");
        uf_list_p_t features = features_of(body);
        int exps = 0;
        tag_t *all = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_exps_of_part(UF_PART_ask_display_part(), &exps, &all));
        UF_free(all);
        ASSERT_GT(exps, 1);
        int ngco = store_.num_ents, csg = -1;
        ASSERT_EQ(0, process_body_into_csg(body, NULL_TAG, nullptr, &store_, &ngco, 4, 2, features, &node, &csg,
                                           part.c_str()));
        UF_MODL_delete_list(&features);
        ASSERT_EQ(0, csg);
        ASSERT_EQ(store_.num_ents, ngco);
        const int d = ngco - 1;
        const gco_data &de = store_.gco_data[d];
        ASSERT_EQ(DETAIL, de.header->entity_type);
        EXPECT_EQ('g', de.header->usage);
        EXPECT_EQ((int)body, de.he_id);
        EXPECT_EQ(4, de.header->layer_number);
        const detail *rec = static_cast<const detail *>(de.entity);
        ASSERT_EQ(1 + exps, rec->num_ents) << "the CSG solid and one EXPRESSION per expression";
        EXPECT_EQ(csg, rec->ents[0]);
        for (int k = 1; k < rec->num_ents; k++) {
            const gco_data &m = store_.gco_data[rec->ents[k]];
            EXPECT_EQ(EXPRESSION, m.header->entity_type);
            EXPECT_EQ('g', m.header->usage);
        }
        EXPECT_EQ('n', store_.gco_data[csg].header->usage) << "the CSG solid stays standalone";
        EXPECT_EQ(part.substr(0, part.size() - 4) + "_" + std::to_string((int)body) + ".prt",
                  text(d, ATTR_REFASSYNAME));
        if (c.top) {
            EXPECT_TRUE(ipart_list.empty());
        } else {
            ASSERT_EQ(1u, ipart_list.size());
            EXPECT_EQ(d, ipart_list[0].gco_detail_id);
            EXPECT_EQ(d, ipart_list[0].end_ngco);
            EXPECT_EQ(0, ipart_list[0].start_ngco);
            EXPECT_EQ(body, ipart_list[0].body_tag);
        }
        // One subtraction of the cylinder's primitive from the block's (the
        // solid it makes is judged by the CSG road's own tests).
        const csol *s = static_cast<const csol *>(store_.gco_data[csg].entity);
        ASSERT_EQ(1, s->num_operations);
        EXPECT_EQ(OPER_SUBTRACT, s->operations[0][0]);
        for (int o = 1; o <= 2; o++) {
            const gco_data &p = store_.gco_data[s->operations[0][o]];
            EXPECT_EQ(PRIMSOL, p.header->entity_type) << "operand " << o;
            EXPECT_EQ((int)tags[(size_t)o - 1], p.he_id) << "operand " << o;
        }
    }
}

// A body in no reference set of a part with link bodies would otherwise be
// made nowhere: it is given up to Parasolid, with nothing left behind.
TEST_F(BodyDetails, BodyInNoReferenceSetGoesThroughParasolid)
{
    tag_t body = block_less_cylinder(false);
    Feature_process_list link;
    link.tag = -12345;  // another body of the part holds a link feature
    node.next = &link;
    int csg = -1;
    EXPECT_EQ(-99, read_body_history_into_store(&node, body, 1, 2, &store_, &node, &csg));
    node.next = nullptr;
    EXPECT_TRUE(logged("<FEAT> - warning - Body Tag " + std::to_string((int)body) + " is NOT a refset member"));
    for (int k = 0; k < store_.num_ents; k++)
        EXPECT_EQ(nullptr, store_.gco_data[k].header) << "entry " << k;
    int suppressed = 0;
    for (tag_t f : tags) {
        int s = 0;
        UF_MODL_ask_suppress_feature(f, &s);
        suppressed += s;
    }
    EXPECT_EQ(0, suppressed);
}

// Without link bodies the body becomes a plain CSG solid whatever its
// reference sets, and its part-structure entry is not touched.
TEST_F(BodyDetails, WithoutLinkBodiesTheBodyIsAPlainCsgSolid)
{
    tag_t body = block_less_cylinder(true);
    int csg = -1;
    ASSERT_EQ(0, read_body_history_into_store(&node, body, 1, 2, &store_, &node, &csg));
    EXPECT_EQ(CSGSOL, store_.gco_data[csg].header->entity_type);
    for (int k = 0; k < store_.num_ents; k++)
        EXPECT_NE(DETAIL, store_.gco_data[k].header->entity_type) << "entry " << k;
    EXPECT_TRUE(ipart_list.empty());
}

// With mass properties asked for (mprops 11295) the body's values go on
// its CSG solid, on the plain road and on the detail road alike, and not
// with mprops_off.
TEST_F(BodyDetails, MassPropertiesGoOnTheCsgSolid)
{
    struct mprops_case {
        const char *name;
        bool link_bodies, off;
    } cases[] = {{"plain", false, false}, {"in a detail", true, false}, {"mprops_off", false, true}};
    // Volume mm^3, area mm^2, centre of gravity mm.
    const double m[5] = {22429.2, 5671.2, 20.0, 15.0, 10.0};
    for (const mprops_case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        tags.clear();
        node = Feature_process_list();
        translator_options.mprops = 11295;
        translator_options.mprops_off = c.off ? 1 : 0;
        tag_t body = block_less_cylinder(true);
        for (int i = 0; i < 5; i++)
            node.body_mprops[i] = m[i];
        Feature_process_list link;
        link.tag = -12345;
        if (c.link_bodies)
            node.next = &link;
        int csg = -1;
        ASSERT_EQ(0, read_body_history_into_store(&node, body, 1, 2, &store_, &node, &csg));
        node.next = nullptr;
        const Gco_attribute *item = find_attribute_item(store_.gco_data, csg, 80001, 'd', 5);
        if (c.off) {
            EXPECT_EQ(nullptr, item);
            continue;
        }
        ASSERT_NE(nullptr, item);
        for (int i = 0; i < 5; i++)
            EXPECT_EQ(m[i], item->values[i].d) << i;
        EXPECT_EQ(c.link_bodies, store_.gco_data[store_.num_ents - 1].header->entity_type == DETAIL);
    }
}

// The parent of an extracted body goes into one detail, named with "_xb",
// its CSG solid a member of it only; a second link to the same parent
// takes that detail.
TEST_F(BodyDetails, ExtractedParentIsMadeIntoOneDetail)
{
    tag_t parent = block_less_cylinder(true);
    const std::string sub = path("bracket.prt");
    extract_body first, second;
    first.extract_name = second.extract_name = "EXTRACT_BODY(4)";
    uf_list_p_t features = features_of(parent);
    int ngco = store_.num_ents, csg = -1;
    ASSERT_EQ(0, process_extract_body_into_detail((tag_t)900, parent, &first, &store_, &ngco, 1, 2, features, &node,
                                                  &csg, sub.c_str()));
    const int d = ngco - 1;
    EXPECT_EQ(d, first.detail_id);
    ASSERT_EQ(DETAIL, store_.gco_data[d].header->entity_type);
    EXPECT_EQ((int)parent, store_.gco_data[d].he_id);
    EXPECT_EQ((int)parent, store_.gco_data[csg].he_id) << "the parent, not the link body";
    EXPECT_EQ('g', store_.gco_data[csg].header->usage);
    EXPECT_EQ(sub.substr(0, sub.size() - 4) + "_" + std::to_string((int)parent) + "_xb.prt", text(d, ATTR_REFASSYNAME));
    ASSERT_EQ(1u, ipart_list.size());
    EXPECT_EQ(d, ipart_list[0].gco_detail_id);
    EXPECT_EQ(d, ipart_list[0].end_ngco);

    const int made = store_.num_ents;
    int again = -1;
    ASSERT_EQ(0, process_extract_body_into_detail((tag_t)901, parent, &second, &store_, &ngco, 1, 2, features, &node,
                                                  &again, sub.c_str()));
    UF_MODL_delete_list(&features);
    EXPECT_EQ(made, store_.num_ents) << "nothing is made twice";
    EXPECT_EQ(d, second.detail_id);
    EXPECT_TRUE(logged("<FEAT> - Body '" + std::to_string((int)parent) +
                       "' already processed - detail = " + std::to_string(d)));
}

// Each body read from its features leaves one line in the feature audit
// file: open for a CSG solid, finished as failed for a body given up.
TEST_F(BodyDetails, AuditFileHoldsALinePerBody)
{
    const std::string audit = path("audit.txt");
    std::ofstream(audit).close();
    env("QX_FEATURE_AUDIT_FILE", audit.c_str());
    ASSERT_EQ(0, open_feature_audit_file());
    set_body_history_reader(read_body_history_into_store);
    tag_t body = block_less_cylinder(true);
    node.num_feat = 3;
    int csg = -1;
    ASSERT_EQ(0, RD_body_features_UG(&node, body, 1, 2, &store_, &csg));
    node.num_failed = 1;
    set_body_history_reader(
        [](Feature_process_list *, tag_t, int, int, gco_block *, Feature_process_list *, int *) { return -99; });
    EXPECT_EQ(-99, RD_body_features_UG(&node, body, 1, 2, &store_, &csg));
    close_feature_audit_file();
    set_body_history_reader(nullptr);
    std::ifstream in(audit);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(2u, lines.size());
    const std::string id = "top.prt," + std::to_string((int)body) + ",";
    EXPECT_EQ(0u, lines[0].find("#BODY_RECORD " + id)) << lines[0];
    EXPECT_NE(std::string::npos, lines[0].find(",3,3,0,0,0#")) << "features, successes, failed, unsupported";
    EXPECT_EQ(0u, lines[1].find(id)) << lines[1];
    EXPECT_NE(std::string::npos, lines[1].find(",3,2,1,0,0,0,1,NA,NA,NA")) << lines[1];
}

// The links example read as the body driver reads its linked body: the
// top part, the linked body, its WAVE link's source and the detail the
// linked body's ditto places.
struct links_example_read {
    tag_t top = NULL_TAG, linked = NULL_TAG, source = NULL_TAG;
    const ditto *placed = nullptr;
    const gco_data *detail_entry = nullptr;
};

class LinkBodyRoad : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        reset_lists();
        set_parent_role_classifier(get_feat_parent_type);
        translator_options.smart_solids = 1;
        input_part_path = path("top.prt");
    }
    void TearDown() override
    {
        reset_lists();
        set_parent_role_classifier(nullptr);
        input_part_path.clear();
        NxReadTest::TearDown();
    }
    void reset_lists()
    {
        ipart_list.clear();
        clear_body_selection_lists();
        extract_body_count = 0;
    }
    const gco_data *entry(int id, int type)
    {
        if (id < 0 || id >= store_.num_ents || store_.gco_data[id].header == nullptr ||
            store_.gco_data[id].header->entity_type != type)
            return nullptr;
        return &store_.gco_data[id];
    }
    // Builds and opens the links example and reads its linked body.
    void read_links_example(links_example_read *r);
    // The body as Open CASCADE reads it: valid, volume (mm^3) and centre
    // (mm, in its part's coordinates).
    bool measure(tag_t b, double *volume, gp_Pnt *centre)
    {
        return occt_measure_body(b, path("t" + std::to_string((int)b) + ".brep"), volume, centre);
    }
};

// The link body's history is one line (0, ditto, 0); the ditto places the
// parent's detail unmoved; the detail holds the parent's CSG solid.
TEST_F(LinkBodyRoad, ALinkBodyStartsFromItsParentsDetailMadeBeforeIt)
{
    for (const char *type : {"EXTRACT_BODY", "PROMOTION"}) {
        SCOPED_TRACE(type);
        TearDown();
        SetUp();
        std::vector<tag_t> tags;
        std::vector<nxb_object> rows = {nxb_feature_row("BLOCK", {0, 0, 0}, {"40", "30", "20"}),
                                        nxb_feature_row("CYLINDER", {20, 15, -1, 0, 0, 1}, {"10", "22"}),
                                        nxb_feature_row("SUBTRACT", {}, {}, {0, 1})};
        ASSERT_EQ(0, nxb_build_part(input_part_path, 1, rows, &tags, false));
        tag_t parent = NULL_TAG, link = NULL_TAG, copy = NULL_TAG, set = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_ask_feat_body(tags.back(), &parent));
        ASSERT_EQ(0, nx_test_create_link_body(type, parent, &link));
        ASSERT_EQ(0, UF_MODL_ask_feat_body(link, &copy));
        double origin[3] = {0, 0, 0}, identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        tag_t members[2] = {parent, copy};
        ASSERT_EQ(0, UF_ASSEM_create_ref_set("MODEL", origin, identity, members, 2, &set));
        ASSERT_EQ(0, check_extract_body_ug(copy, copy));
        Feature_process_list link_node, parent_node;
        link_node.tag = -(int)copy;  // the pre-pass marks a body holding a link
        parent_node.tag = (int)parent;
        link_node.next = &parent_node;

        int csg = -1;
        ASSERT_EQ(0, read_body_history_into_store(&link_node, copy, 1, 2, &store_, &link_node, &csg)) << progress();
        const gco_data *solid = entry(csg, CSGSOL);
        ASSERT_NE(nullptr, solid);
        EXPECT_EQ((int)copy, solid->he_id);
        const csol *s = static_cast<const csol *>(solid->entity);
        ASSERT_EQ(1, s->num_operations);
        EXPECT_EQ(0, s->operations[0][0]);
        EXPECT_EQ(0, s->operations[0][2]);
        const gco_data *d = entry(s->operations[0][1], DITTO);
        ASSERT_NE(nullptr, d) << "the history starts from the ditto";
        const ditto *placed = static_cast<const ditto *>(d->entity);
        EXPECT_EQ(1.0, placed->scale);
        for (int r = 0; r < 4; r++)
            for (int k = 0; k < 3; k++)
                EXPECT_EQ(r == k ? 1.0 : 0.0, placed->matrix[r][k]) << r << "," << k;
        const gco_data *detail_entry = entry(placed->detail_id, DETAIL);
        ASSERT_NE(nullptr, detail_entry) << "the ditto places the parent's detail";
        EXPECT_EQ((int)parent, detail_entry->he_id);
        EXPECT_LT(placed->detail_id, s->operations[0][1]) << "the detail is made before the link body's pass";
        const detail *members_of = static_cast<const detail *>(detail_entry->entity);
        ASSERT_GE(members_of->num_ents, 1);
        const gco_data *parent_csg = entry(members_of->ents[0], CSGSOL);
        ASSERT_NE(nullptr, parent_csg);
        EXPECT_EQ((int)parent, parent_csg->he_id);
        EXPECT_EQ(1, static_cast<const csol *>(parent_csg->entity)->num_operations) << "block less cylinder";
        // One record, the part structure entry naming the detail.
        ASSERT_EQ(1u, feature_extract_bodies.size());
        EXPECT_EQ(placed->detail_id, feature_extract_bodies[0].detail_id);
        EXPECT_EQ((int)parent, feature_extract_bodies[0].parent_body_id);
        EXPECT_EQ(3u, feature_extract_bodies[0].feat_tags.size());
        bool recorded = false;
        for (const ipart_entry &p : ipart_list)
            recorded = recorded || (p.body_tag == parent && p.gco_detail_id == placed->detail_id);
        EXPECT_TRUE(recorded);
        int suppressed = 0;
        for (tag_t f : tags) {
            int state = 0;
            UF_MODL_ask_suppress_feature(f, &state);
            suppressed += state;
        }
        EXPECT_EQ(0, suppressed) << "the parent's features are back";

        // The parent copied whole: its detail stands for it.
        const int made = store_.num_ents;
        int again = 7;
        ASSERT_EQ(0, read_body_history_into_store(&parent_node, parent, 1, 2, &store_, &link_node, &again));
        EXPECT_EQ(-1, again);
        EXPECT_EQ(made, store_.num_ents);
    }
}

void LinkBodyRoad::read_links_example(links_example_read *r)
{
    ASSERT_EQ(0, nxb_build_links_example(input_part_path));
    ASSERT_EQ(0, UF_initialize());
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(input_part_path.c_str(), &r->top, &ls));
    UF_PART_free_load_status(&ls);
    tag_t feature = NULL_TAG;
    for (tag_t b = NULL_TAG; UF_OBJ_cycle_objs_in_part(r->top, UF_solid_type, &b) == 0 && b != NULL_TAG;) {
        uf_list_p_t list = nullptr;
        if (UF_MODL_ask_body_feats(b, &list) != 0)
            continue;
        int n = 0;
        UF_MODL_ask_list_count(list, &n);
        for (int i = 0; i < n; i++) {
            tag_t f = NULL_TAG;
            char *type = nullptr;
            UF_MODL_ask_list_item(list, i, &f);
            if (UF_MODL_ask_feat_type(f, &type) == 0 && std::string(type) == "LINKED_BODY") {
                r->linked = b;
                feature = f;
            }
            UF_free(type);
        }
        UF_MODL_delete_list(&list);
    }
    ASSERT_NE(NULL_TAG, r->linked);
    ASSERT_EQ(0, UF_WAVE_ask_link_source(feature, true, &r->source));
    ASSERT_NE(NULL_TAG, r->source);
    Feature_process_list node;
    node.tag = -(int)r->linked;
    int csg = -1;
    ASSERT_EQ(0, read_body_history_into_store(&node, r->linked, 1, 2, &store_, &node, &csg)) << progress();
    const gco_data *solid = entry(csg, CSGSOL);
    ASSERT_NE(nullptr, solid);
    const csol *s = static_cast<const csol *>(solid->entity);
    const gco_data *d = entry(s->operations[0][1], DITTO);
    ASSERT_NE(nullptr, d);
    r->placed = static_cast<const ditto *>(d->entity);
    r->detail_entry = entry(r->placed->detail_id, DETAIL);
    ASSERT_NE(nullptr, r->detail_entry);
}

// The links example: the LINKED_BODY of the component turned 90 degrees
// about z at (20, 0, 0). Its ditto carries that placement, and the source's
// centre moved by it is where Open CASCADE finds the linked body's.
TEST_F(LinkBodyRoad, ALinkedBodysDittoCarriesItsComponentsTransform)
{
    links_example_read r;
    ASSERT_NO_FATAL_FAILURE(read_links_example(&r));
    const ditto *placed = r.placed;
    tag_t source = r.source, linked = r.linked;
    EXPECT_EQ((int)source, r.detail_entry->he_id) << "the source body's detail";
    // Rows: the component's axes (0, 1, 0), (-1, 0, 0), (0, 0, 1); then
    // its origin (20, 0, 0) mm.
    const double want[4][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {20, 0, 0}};
    for (int r = 0; r < 4; r++)
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(want[r][k], placed->matrix[r][k], 1e-12) << r << "," << k;

    double v_source = 0, v_linked = 0;
    gp_Pnt c_source, c_linked;
    ASSERT_TRUE(measure(source, &v_source, &c_source));
    ASSERT_TRUE(measure(linked, &v_linked, &c_linked));
    EXPECT_NEAR(24.0, v_linked, 24.0 * 1e-6);  // 2 x 3 x 4 mm^3
    EXPECT_NEAR(v_source, v_linked, v_source * 1e-6);
    // A point p goes to sum p_i row_i + origin: Open CASCADE's matrix is
    // the rows' transpose.
    gp_Trsf move;
    const double(*m)[3] = placed->matrix;
    move.SetValues(m[0][0], m[1][0], m[2][0], m[3][0], m[0][1], m[1][1], m[2][1], m[3][1], m[0][2], m[1][2], m[2][2],
                   m[3][2]);
    EXPECT_NEAR(0.0, c_source.Transformed(move).Distance(c_linked), 1e-6);  // mm
    EXPECT_NEAR(0.0, c_linked.Distance(gp_Pnt(18.5, 1, 2)), 1e-6);
}

// The source's detail takes the expressions of the source's own part
// (block.prt, whose block's lengths its primitive names), not those of the
// top part read; the top part is displayed again afterwards.
TEST_F(LinkBodyRoad, ALinkedBodysDetailHoldsItsSourcePartsExpressions)
{
    links_example_read r;
    ASSERT_NO_FATAL_FAILURE(read_links_example(&r));
    tag_t own = NULL_TAG;
    ASSERT_EQ(0, UF_OBJ_ask_owning_part(r.source, &own));
    ASSERT_NE(r.top, own);
    auto exps_of = [](tag_t part) {
        int n = 0;
        tag_t *exps = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_exps_of_part(part, &n, &exps));
        std::vector<int> out(exps, exps + n);
        UF_free(exps);
        return out;
    };
    const std::vector<int> wanted = exps_of(own), top_exps = exps_of(r.top);
    ASSERT_EQ(3u, wanted.size()) << "the block's three lengths";
    ASSERT_FALSE(top_exps.empty());
    std::vector<int> held;
    std::vector<std::string> texts;
    const detail *members = static_cast<const detail *>(r.detail_entry->entity);
    for (int k = 0; k < members->num_ents; k++)
        if (const gco_data *e = entry(members->ents[k], EXPRESSION)) {
            held.push_back(e->he_id);
            texts.push_back(static_cast<const expression *>(e->entity)->expression);
        }
    EXPECT_EQ(wanted, held);
    for (int t : top_exps)
        EXPECT_EQ(held.end(), std::find(held.begin(), held.end(), t)) << "top part expression " << t;
    for (size_t k = 0; k < texts.size() && k < wanted.size(); k++) {
        char *text = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_exp_tag_string((tag_t)wanted[k], &text));
        EXPECT_EQ(std::string(text), texts[k]);
        UF_free(text);
    }
    EXPECT_EQ(r.top, UF_PART_ask_display_part());
}

}  // namespace
