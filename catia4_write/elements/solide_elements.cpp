// Solide elements on a volume.
#include "catia4_write/elements/solide_elements.h"

#include "catia4_write/elements/element_idents.h"
#include "catia4_write/elements/element_links.h"
#include "catia4_write/elements/element_status.h"
#include "catia4_write/file/element_records.h"
#include "catia4_write/elements/face_elements.h"
#include "catia4_write/file/record_frame.h"
#include "frame/log/translator_options.h"

#include <cstdio>
#include <vector>

// Builds a solide from several linked elements: one or two link elements, a body, and the solide
// itself, which carries a creation stamp. cat_create_solide resolves the ids it was given, then
// writes the parts in that order through write_solide_part, because later parts point at earlier
// ones. The links and the solide form a two-way ring, and pointers to parts that do not exist yet
// are patched in afterwards. Own addresses are read from ws->next_index_addr before each append.
// The solide mode decides the number of links and the body's content.
time_t (*cat_stamp_clock)(void) = [] { return time(nullptr); };

// The remainders keep each field to its width, so the text is 4+1+3+2+1+2+1+2 = 16 characters. The
// 36th day of a year at 07:08:09 gives the year followed by ".03607.08.09".
void make_cat_stamp(char stamp[17])
{
    time_t now = cat_stamp_clock();
    struct tm t {};
    localtime_r(&now, &t);
    char text[64];
    snprintf(text, sizeof text, "%4d.%03d%02d.%02d.%02d", (t.tm_year + 1900) % 10000, (t.tm_yday + 1) % 1000,
             t.tm_hour % 100, t.tm_min % 100, t.tm_sec % 100);
    snprintf(stamp, 17, "%.16s", text);
}

namespace {
// Three unit axes followed by a zero origin.
const double k_frame[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

// An element of the solide: its DATA record from the builder, then an entry
// of the type with the pointers; 0 and its DATA address in *id, or -1.
int write_solide_part(cat_write_state *ws, cat_rec *r, int type, int subtype, bool current_display,
                      const std::vector<int32_t> &pointers, int *id, int32_t *own)
{
    unsigned char *rec = nullptr, *entry = nullptr;
    int size = 0;
    // Only the solide, type 17, asks for the visibility part of the record; links and bodies do
    // not.
    if (end_cat_rec_with_vis(ws, r, type == 17, &rec, &size) != 0)
        return -1;
    cat_index_fields f = cat_element_entry_fields(ws, type, subtype, size);
    if (!current_display) {
        f.flags = 0x67;
        f.colour_byte = 0;
    }
    f.pointer_count = int(pointers.size());
    f.pointers = pointers.data();
    *own = f.own_addr;
    int status = build_cat_chained_entry(ws, &f, 1, &entry);
    *id = ws->next_data_addr;
    // Every append failure becomes -1, so the caller reports CAT_ELEMENT_FAILED whatever the
    // cause.
    return append_cat_element(ws, status, rec, entry) == 0 ? 0 : -1;
}

// The count, the face counts and the zeros between them take 4a bytes. The closing 4b zeros bring
// this to a multiple of 8: 3 shells give 12 + 4, and 2 shells give 8 + 8.
void put_shell_table(cat_rec *r, const cat_solid_ctx &ctx)
{
    const int a = ctx.sol_shell_count, b = a % 2 ? 1 : 2;
    cat_rec_sub(r, 14);
    for (int h : {91, 1, 0, 65})
        cat_rec_half(r, h);
    cat_rec_word(r, 0);
    cat_rec_word(r, 65);
    cat_rec_half(r, 0);
    cat_rec_half(r, 4);
    cat_rec_word(r, 0);
    cat_rec_half(r, a);
    for (int s = 0; s < a; ++s) {
        cat_rec_half(r, ctx.sol_shell_faces[s]);
        if (s + 1 < a)
            cat_rec_half(r, 0);
    }
    cat_rec_zeros(r, 4 * b);
}

void put_frame(cat_rec *r, int kind)
{
    cat_rec_sub(r, kind);
    for (double v : k_frame)
        cat_rec_double(r, v);
}

void put_body_box_and_display(cat_rec *r, const cat_solid_ctx &ctx, double u)
{
    const double *e = ctx.sol_extents;
    cat_rec_sub(r, 3);
    for (int h : {1, 1, 1, 3})
        cat_rec_half(r, h);
    // The minimum corner, then three edge vectors. Extents from (0, 0, 0) to (10, 20, 5) give
    // 0,0,0, 10,0,0, 0,20,0, 0,0,5.
    const double box[12] = {e[0], e[1], e[2], e[3] - e[0], 0, 0, 0, e[4] - e[1], 0, 0, 0, e[5] - e[2]};
    for (double v : box)
        cat_rec_float(r, v);
    cat_rec_sub(r, 172);
    for (int h : {1, 259, 0, 7})
        cat_rec_half(r, h);
    // Lengths are divided by the units factor to bring them into model units; a factor of 10 gives
    // 3 and 100.
    cat_rec_float(r, 30.0 / u);
    cat_rec_float(r, 1000.0 / u);
}

int solide_link_entry(cat_write_state *ws, int32_t element, int32_t *index)
{
    return element > 0 && cat_element_index(ws, element, index) == 0 ? 0 : -1;
}
}  // namespace

void cat_create_solide(cat_write_state *ws, int *, const int ids[3], void *, void *, int *solide, int *ier)
{
    const int mode = ws->opts.solide_mode;
    const cat_solid_ctx &ctx = ws->solid_ctx;
    const int mvs = ws->opts.mvs_model;
    const double u = effective_units_factor(ws->units);
    *ier = CAT_ELEMENT_FAILED;
    // ier already holds the failure, so this and every later early return reports it without
    // setting it again.
    if ((mode != 2 && mode != 3) || !ctx.sol_shell_faces || ctx.sol_shell_count < 1)
        return;
    int32_t comp1 = 0, comp2 = 0, second_link = 0, link = 0, body = 0, volume = 0;
    int unused = 0;
    // All ids are resolved before the first write, so a bad id leaves no partial solide. Mode 2
    // needs the volume and the first companion, mode 3 both companions but not the volume.
    if (solide_link_entry(ws, ids[1], &comp1) != 0 || (mode == 3 && solide_link_entry(ws, ids[2], &comp2) != 0) ||
        (mode == 2 && solide_link_entry(ws, ids[0], &volume) != 0))
        return;
    cat_rec r;
    if (mode == 3) {
        cat_rec_begin(&r, mvs, ws->next_index_addr, 1, ws->rec_serial);
        cat_rec_sub(&r, 11);
        for (int h : {2, 1, 0, 0})
            cat_rec_half(&r, h);
        // Both ring pointers start at the element itself, because neither neighbour has been
        // written yet.
        const int32_t self = cat_tagged(CAT_TAG_RING, ws->next_index_addr);
        if (write_solide_part(ws, &r, 254, 2, false, {self, self, cat_tagged(0x16, comp2)}, &unused, &second_link) != 0)
            return;
    }
    // The link element: a ring of its own, or with the second link.
    cat_rec_begin(&r, mvs, ws->next_index_addr, 1, ws->rec_serial);
    const int32_t link_self = cat_tagged(CAT_TAG_RING, ws->next_index_addr);
    const int32_t link_next = mode == 3 ? cat_tagged(CAT_TAG_RING, second_link) : link_self;
    if (write_solide_part(ws, &r, 254, 1, false, {link_self, link_next, cat_tagged(0x16, comp1)}, &unused, &link) != 0)
        return;
    // Words 10 and 11 of an entry are its first two pointers, the previous and the next ring
    // member. The second link can name the first only now that the first has an address.
    if (mode == 3 && cat_write_entry_word(ws, second_link, 10, cat_tagged(CAT_TAG_RING, link)) != 0)
        return;
    // The body.
    cat_rec_begin(&r, mvs, ws->next_index_addr, 32769, ws->rec_serial);
    put_frame(&r, 2);
    put_shell_table(&r, ctx);
    if (mode == 2)
        put_frame(&r, 34);
    put_body_box_and_display(&r, ctx, u);
    if (mode == 3) {
        const int d = ctx.sol_face_total, a = ctx.sol_shell_count;
        cat_rec_sub(&r, 196);
        for (int w : {d + 2, d, a, 1})
            cat_rec_word(&r, w);
        // Each shell gives its face count, twice that count for the words that follow, four fixed
        // words, then one pair per face. One shell of 2 faces gives 2, 4, 65536, 0, 10, 0, then 3,
        // 1, 4, 2.
        for (int s = 0; s < a; ++s) {
            const int n = ctx.sol_shell_faces[s];
            for (int w : {n, 2 * n, 65536, 0, 10, 0})
                cat_rec_word(&r, w);
            for (int j = 0; j < n; ++j) {
                cat_rec_word(&r, 3 + j);
                cat_rec_word(&r, j + 1);
            }
        }
        cat_rec_sub(&r, 224);
        cat_rec_word(&r, 1);
        cat_rec_half(&r, d);
        cat_rec_half(&r, 0);
    }
    std::vector<int32_t> body_pointers;
    if (mode == 2) {
        // The body points at the volume only in mode 2, so the volume's reference count rises only
        // there.
        if (cat_raise_ref_count(ws, volume, -1, -1) != 0)
            return;
        body_pointers.push_back(volume);
    }
    if (write_solide_part(ws, &r, 255, mode == 2 ? 16 : 46, false, body_pointers, &unused, &body) != 0)
        return;
    // The solide element itself.
    char ident[97];
    int length = make_cat_family_ident(ws, CAT_ID_SOL, ident);
    char stamp[17];
    make_cat_stamp(stamp);
    cat_rec_begin(&r, mvs, ws->next_index_addr, 32769, ws->rec_serial);
    cat_rec_sub(&r, 1);
    cat_rec_bytes(&r, ident, length);
    cat_rec_sub(&r, 11);
    for (int h : {2, 1, 0, 0, mode == 2 ? 91 : 130, 0, 0, 0})
        cat_rec_half(&r, h);
    cat_rec_sub(&r, 2);
    for (int h : {0, 91, 1, 15360})
        cat_rec_half(&r, h);
    cat_rec_ascii(&r, stamp, 16);
    put_cat_shading_body(&r, 0.2 / u, 100000.0 / u, 0);
    // Kept before the write moves the next address on; the links are patched with it below.
    const int32_t own = ws->next_index_addr;
    const int32_t previous = cat_tagged(CAT_TAG_RING, mode == 3 ? second_link : link);
    if (cat_raise_ref_count(ws, body, -1, -1) != 0)
        return;
    int32_t solide_index = 0;
    if (write_solide_part(ws, &r, 17, 0, true, {previous, cat_tagged(CAT_TAG_RING, link), cat_tagged(0x06, body)},
                          solide, &solide_index) != 0)
        return;
    // Closing the ring comes last, so the links never point at a solide that failed to be written.
    // Mode 2 ends as solide, link, solide; mode 3 as solide, link, second link, solide.
    const int32_t to_solide = cat_tagged(CAT_TAG_RING, own);
    if (cat_write_entry_word(ws, link, 10, to_solide) != 0)
        return;
    if (mode == 2 && cat_write_entry_word(ws, link, 11, to_solide) != 0)
        return;
    if (mode == 3 && cat_write_entry_word(ws, second_link, 11, to_solide) != 0)
        return;
    *ier = 0;
}
