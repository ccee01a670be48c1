/*
 * Drives the CATIA V4 reader's element access routines over one input, mostly for the calls
 * themselves: results are used to find the next element or to bound a buffer and are then dropped.
 * The bytes go to a scratch file, and each model opened from it is walked along its index block,
 * entry by entry. Each entry leads to its element, whose description, relations and drafting data
 * are asked for in turn. Counts and chains come from the input, so loops carry a step limit. The
 * open model is global reader state, which is reset after the last model.
 */
#include "fuzz/cat_model_walk.h"
#include "fuzz/fuzz_scratch.h"

#include "catia4_read/draft_decode/text_routines.h"
#include "catia4_read/draft_decode/view_routines.h"
#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/wire/element_decode.h"
#include "catia4_read/wire/element_iteration.h"
#include "catia4_read/file/element_desc.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/model_file.h"
#include "catia4_read/file/reader_services.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
// Descriptions larger than this are asked for but not allocated.
const int k_max_desc_dw = 1 << 16;

// The description decoded into a store entry, which is released again.
void walk_decoding(int element, int decode_type, void *desc, int lmat)
{
    // The entry starts with null pointers, so the clean-up below can tell which parts the decoder
    // filled in.
    gco_data entry{-1, -1, nullptr, nullptr, nullptr, nullptr};
    if (dr_cat_ent(1, element, desc, lmat, decode_type, 1, 0, 'n', &entry) != 0)
        return;
    // An edge element decodes into its u,v curve, which the solid reader
    // takes out of the edge entry before the store sees it.
    if (entry.header && entry.header->entity_type == EDGE && entry.entity &&
        *static_cast<const int32_t *>(entry.entity) == PCURVE) {
        pcurve *uv = static_cast<pcurve *>(entry.entity);
        free_pcurve(&uv);
        // The curve is already freed, so the pointer is cleared to keep free_gco_entity from
        // releasing it a second time.
        entry.entity = nullptr;
    }
    free_gco_entity(&entry, 0);
    // The header carries the entity type, so it is released after the entity it describes.
    free_entity_header(&entry.header);
    if (entry.attributes)
        free_attributes(&entry.attributes);
}

// Asks for the size first, then copies the description. With decode_type 0 it stops after the
// copy, which is how members made from a curve are walked.
void walk_description(int element, int decode_type = 0)
{
    int size = 0, status = 0;
    cirsiz(0, element, &size, &status);
    // The size comes from the input. The limit is 65536 units of 8 bytes, so the buffer below
    // never passes 524288 bytes.
    if (status != 0 || size <= 0 || size > k_max_desc_dw)
        return;
    std::vector<unsigned char> desc(size_t(size) * 8);
    // The first call offers room for one unit only and the second the full size, so a short buffer
    // is tried as well. The status of the second call decides whether decoding follows.
    int small = 1;
    get_cat_ent_desc(0, element, &small, desc.data(), &status);
    int lmat = size;
    get_cat_ent_desc(0, element, &lmat, desc.data(), &status);
    if (status == 0 && decode_type != 0)
        walk_decoding(element, decode_type, desc.data(), lmat);
}

// Most of these routines are called whatever the element's type is, so they also meet elements
// they were not meant for. Only the member step looks at the type.
void walk_relations(int element, int type, int *member_budget)
{
    int a = 0, b = 0, c = 0, end = 0, status = 0;
    int after = 0;
    // Each reference found is the starting point for the next call. A damaged chain can lead back
    // to itself without ever reporting an end, so the walk stops after 64 steps.
    for (int i = 0; i < 64; ++i) {
        get_cat_next_ref(0, element, after, &a, &end, &status);
        if (status != 0 || end || a <= 0)
            break;
        after = a;
    }
    get_cat_face_surface(0, element, &a, &b, &status);
    cirmnp(0, element, &a, &b, &status);
    int count = 0;
    get_cat_csg_count(0, element, &count, &status);
    // The count is read from the model and sizes the list at three ints an item; at the limit of
    // 4096 that is 12288 ints. Larger counts skip the list.
    if (count > 0 && count <= 4096) {
        std::vector<int> list(size_t(count) * 3);
        const int elements[2] = {element, 0};
        get_cat_csg_list(0, elements, count, list.data(), &status);
    }
    get_cat_operand_kind(element, &a, &status);
    after = 0;
    for (int i = 0; i < 64; ++i) {
        int support = 0, kind = 0;
        get_cat_next_member(0, element, after, &a, &support, &kind, &end, &status);
        if (status != 0 || end || a <= 0)
            break;
        unsigned char words[8];
        get_cat_vertex_words(0, a, words, &status);
        after = a;
    }
    count_cat_contour_members(0, element, &count, &status);
    count_ccv_members_catia(0, element, &count, &status);
    if ((type == 24 || type == 12) && *member_budget > 0) {
        // Members are made in memory and grow the blocks: a few per model.
        --*member_budget;
        int members[16];
        get_ccv_members_catia(0, element, &count, members, 16, &status);
        for (int i = 0; i < count && status == 0; ++i)
            if (members[i] > 0)
                walk_description(members[i]);
    }
    unsigned char desc[96], placement[96], frame[72];
    get_cat_prim_desc(0, 0, element, &a, &b, desc, placement, &status);
    get_cat_profile_def(0, 0, element, &a, frame, &b, &c, &status);
    char text[256];
    unsigned char values[24];
    get_cat_text(0, element, sizeof text, text, values);
    double xform[6], props[11];
    get_cat_dditto_xform(0, element, &a, xform, &status);
    get_cat_mass_props(0, element, props, &status);
    get_cat_nurbs_count(0, element, &a, &status);
    count_isol_bodies_catia(0, element, &a, &status);
    get_cat_isol_ref(0, 0, element, &a, &status);
    int faces = 0, orientations = 0, floats = 0;
    get_cat_skin_faces(0, element, &faces, &orientations, &floats, &status);
    char ident[81];
    read_cat_ident(0, element, &a, ident, &status);
}

// The drafting decoders on the element: its text and note data, and its
// view data.
void walk_drafting(int entry)
{
    const int element = cat_element_of_entry(entry);
    if (element <= 0)
        return;
    int mnum = 1, ityptx = 0, iboxed = 0, nstext = 0, ipar = 0, istand = 0, iustv = 0, iusth = 0, ier = 0;
    double pt[2], ang = 0, xlinsp = 0;
    cirdtg(&mnum, &element, &ityptx, &iboxed, &nstext, &ipar, pt, &ang, &istand, &xlinsp, &iustv, &iusth, &ier);
    // The sub-texts are numbered from 1 and asked for up to 4 whatever nstext says, so numbers
    // beyond the element's own count are tried too.
    for (int l = 1; l <= 4; ++l) {
        int numlin = 0, nbchar = 0, icset = 0;
        char text[CAT_SUB_TEXT_BUFFER];
        double pt1[2], size[2], cspa = 0, slant = 0;
        cirdts(&mnum, &element, &l, &numlin, &nbchar, text, pt1, &ang, &icset, size, &cspa, &slant, &ier);
    }
    int isymb = 0, left = 0, right = 0, parents[8];
    double ptleft[2] = {1.0, 0.0}, ptright[2], points[16];
    get_note_geometry_catia(&mnum, &element, &isymb, ptleft, ptright, &left, &right, points, parents, 8, &ier);
    int jsht = 0, jwsp = 0, ityp = 0, npl = 0, jaxs = 0, isym = 0, ishow = 0;
    double scale = 0, tr[2], clip[4];
    girvie(&mnum, &element, &jsht, &jwsp, &ityp, &npl, &jaxs, &scale, &isym, &ang, tr, clip, &ishow, &ier);
}

// Takes the byte offset of an entry in the index block. The index routines run first because they
// need only the entry; the rest needs an element, and an entry without one ends here.
void walk_entry(int entry, int *member_budget)
{
    int type = 0, subtype = 0, plane = 0;
    if (get_cat_index_head(entry, &type, &subtype, &plane) != 0)
        return;
    int reader_type = get_cat_ent_type_at(entry);
    // This routine is given the offset divided by four: byte offset 48 is passed as 12.
    get_cat_curve_kind(entry / 4);
    int tag = 0;
    find_cat_tagged_ptr(entry, 122, 2);
    get_cat_index_tagged_ptr(entry, 1, &tag);
    get_cat_index_link(entry);
    check_cat_index_pad(CAT_BLOCK_INDEX, entry);
    int element = cat_element_of_entry(entry);
    if (element <= 0)
        return;
    int show = 0, pick = 0, colour = 0, blank = 0, thickness = 0, line = 0, layer = 0, status = 0;
    cirvis(0, element, &show, &pick, &colour, &blank, &thickness, &line, &status);
    cirlay(0, element, &layer, &status);
    // The type decoding goes by: a curve whose segment is a conic is a
    // general conic.
    int model = 1, decode_type = 0, decode_subtype = 0, spare = 0;
    cirtps(&model, &element, &decode_type, &decode_subtype, &spare, &status);
    // When the type could not be found, 0 is passed and the description is copied but not decoded.
    walk_description(element, status == 0 ? decode_type : 0);
    walk_relations(element, reader_type, member_budget);
}

void walk_model(void)
{
    int size = 0, bound = 0;
    get_cat_block_data(CAT_BLOCK_INDEX, &size);
    bound = cat_walk_bound();
    int member_budget = 4;
    int64_t at = 0;
    // An entry is read only when 8 bytes of it lie inside the block. A length of zero or less
    // would keep the walk in place or send it back, so it ends the loop, and the step limit ends
    // it whatever the lengths say.
    for (int steps = 0; at + 8 <= size && steps <= bound + 1; ++steps) {
        int32_t length = 0;
        if (cat_read_half(CAT_BLOCK_INDEX, at, &length) != 0 || length <= 0)
            break;
        walk_entry(int(at), &member_budget);
        walk_drafting(int(at));
        get_cat_index_end(&size);
        // Members made during walk_entry can grow the index block, so the size is fetched again
        // before the loop tests it. The value from this call is the one that counts.
        get_cat_block_data(CAT_BLOCK_INDEX, &size);
        // Lengths are in units of 8 bytes: an entry at 0 with length 6 puts the next one at 48.
        // The 64-bit offset keeps a huge length from overflowing the sum.
        at += int64_t(length) * 8;
    }
    int plane = 0, end = 0, status = 0, data = 0;
    // The plane found is handed back in as the start of the next search, for at most 64 rounds.
    for (int i = 0; i < 64 && !end; ++i)
        cisbpl(0, plane, &plane, &end, &status);
    build_cat_draft_table();
    for (int previous = 0, i = 0, found = 0, last = 0, any = 0, all = 0; i < 256 && !last; ++i) {
        gisvi1(&any, &any, &all, &previous, &found, &last, &status);
        // A view that comes back as its own successor would repeat until the limit of 256, so it
        // ends the search.
        if (status != 0 || found == 0 || found == previous)
            break;
        previous = found;
    }
    find_cat_std_record(0, &data);
    for (int chain = 0; chain < 9; ++chain)
        get_cat_ira(chain);
}

}  // namespace

void walk_cat_model_bytes(const uint8_t *data, size_t size)
{
    static const std::string path = fuzz_scratch_path("cat_fuzz", ".model");
    if (!write_fuzz_scratch(path, data, size))
        return;
    set_default_translator_options();
    g_run_log.screen_print_enabled = 0;
    translator_options.facet_colour = 1;
    // Both models are tried on their own: a first model that does not open does not keep the
    // second from being walked.
    for (int model = 1; model <= 2; ++model) {
        char title[CAT_TITLE_SIZE] = "";
        if (open_cat_model("MODEL   ", title, path.c_str(), model) == 0)
            walk_model();
    }
    // The reader's state and lists outlive a call, so they are released here, before the next
    // input arrives in the same process.
    reset_cat_state();
    release_cat_lists();
    release_cat_facet_colours();
    remove(path.c_str());
}
