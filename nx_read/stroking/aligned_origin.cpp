// Aligned origins of PMI annotations; see aligned_origin.h.
#include "nx_read/stroking/aligned_origin.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/pmi_attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/stroking/nx_drf_conventions.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Only origin type 8 with alignment position 1 is followed; a pair such as type 8, position 2 ends
// in -1 before the other annotation is read.
enum { ORIGIN_ALIGNED = 8, ALIGNED_BESIDE_TEXT = 1, DIMENSION2_TYPE = 37 };

annotation_stroke_reader read_drafting_aid = nullptr, read_dimension = nullptr;

// The annotations whose aligned origin is being followed, outermost first.
std::vector<tag_t> following;

// The stroking reader called in read_box may itself ask for the aligned origin of the annotation
// it reads, so the tags form a stack over nested calls. The destructor pops on returns and
// exceptions alike, which keeps the stack level.
struct follow_guard {
    explicit follow_guard(tag_t tag) { following.push_back(tag); }
    ~follow_guard() { following.pop_back(); }
};

// pmi_pcurves off while the scratch read runs, back on every path.
struct pcurves_off {
    // This initialiser runs before the constructor body clears the option, so it holds the
    // caller's value. In a nested read it holds 0, and the outermost guard puts the first value
    // back.
    int saved = translator_options.pmi_pcurves;
    pcurves_off() { translator_options.pmi_pcurves = 0; }
    ~pcurves_off() { translator_options.pmi_pcurves = saved; }
};

// The entry an aligned annotation is read into, deleted on every path.
struct scratch_entry {
    gco_data e = {};
    scratch_entry()
    {
        e.he_id = -1;
        e.tg_id = -1;
        e.header = create_entity_header(HEADER_FIELDS, DIMENSION2_TYPE, 0, 'm', 'y', 'y', 'n');
    }
    ~scratch_entry() { delete_gco_entity(&e, 0); }
};

// Reads the annotation into a scratch entry and copies its box out: 0 or -1.
int read_box(tag_t offset, int type, int subtype, double corners[8])
{
    // The caller lets through just the two types, so whatever is not a drafting aid is a dimension
    // here.
    const annotation_stroke_reader reader = type == NX_DRAFTING_ENTITY_TYPE ? read_drafting_aid : read_dimension;
    if (!reader)
        return -1;
    scratch_entry scratch;
    if (!scratch.e.header)
        return -1;
    pcurves_off guard;
    int index = 0;
    double box[8];
    // The box goes into a local array first, and the tests run in order: the attribute is looked
    // up only once the reader has succeeded and left an entity. The caller's corners stay
    // untouched on a failure.
    if (reader(offset, subtype, &scratch.e, &index) != 0 || !scratch.e.entity ||
        !get_dim_extents_attr(scratch.e.attributes, box))
        return -1;
    std::copy(box, box + 8, corners);
    return 0;
}

}  // namespace

void set_aligned_origin_readers(annotation_stroke_reader drafting_aid, annotation_stroke_reader dimension)
{
    read_drafting_aid = drafting_aid;
    read_dimension = dimension;
}

int check_pmi_aligned_origin(tag_t tag, tag_t *offset_tag, int *align_pos, double corners[8])
{
    try {
        const tag_t part = nx_open::display_part();
        nx_open::work_view(part);
        tag_t work = NULL_TAG;
        check_uf_status("UF_VIEW_ask_work_view", UF_VIEW_ask_work_view(&work));
        if (!nx_open::pmi_has_associative_origin(tag))
            return -1;
        const nx_open::pmi_associative_origin o = nx_open::pmi_get_associative_origin(tag);
        if (o.annotation != NULL_TAG)
            progress_debug("INFO : offset Tag = %d\n", (int)o.annotation);
        if (o.type != ORIGIN_ALIGNED || o.alignment_position != ALIGNED_BESIDE_TEXT)
            return -1;
        int type = 0, subtype = 0;
        if (check_uf_status("UF_OBJ_ask_type_and_subtype",
                            UF_OBJ_ask_type_and_subtype(o.annotation, &type, &subtype)) != 0)
            return -1;
        if (type != NX_DRAFTING_ENTITY_TYPE && type != NX_DIMENSION_TYPE)
            return -1;
        // With A aligned to B and B to A, the call for A puts A on the stack and reads B; a nested
        // call for B finds A there and answers -1, which ends the recursion. The tag itself is
        // compared separately because it is not on the stack yet.
        if (o.annotation == tag || std::find(following.begin(), following.end(), o.annotation) != following.end()) {
            progress_warning("Warning - aligned origin of annotation %d leads back to annotation %d - not followed\n",
                             (int)tag, (int)o.annotation);
            return -1;
        }
        // Has to outlive read_box, since nested calls look for this tag.
        follow_guard guard(tag);
        if (read_box(o.annotation, type, subtype, corners) != 0)
            return -1;
        *offset_tag = o.annotation;
        *align_pos = o.alignment_position;
        return 0;
    } catch (const nx_open::exception &e) {
        std::printf("ERROR : Exception thown in 'check_pmi_aligned_origin' for tag %d Message : %s Code : %d\n",
                    (int)tag, e.message.c_str(), e.code);
    } catch (...) {
        std::printf("ERROR : Unknown Exception thown for PMI Tag %d", (int)tag);
    }
    return -1;
}
