// The placed texts of the annotation asked last, gathered once.
#include "catia4_read/draft_decode/ann_placed_texts.h"

#include "catia4_read/draft_decode/ann_text_block.h"
#include "catia4_read/draft_decode/ann_value_readers.h"
#include "catia4_read/draft_decode/dim_text_place.h"
#include "catia4_read/file/cat_state.h"

#include <cstdlib>
#include <string>

namespace {
// Callers get a pointer into one heap-held cache, which is refilled when the element offset, the
// access serial or the QX_CATIA4_DIM_STD value differs from the stored key. A refill counts the
// texts, places them in order and then reads the spacing, recording a failure in the result
// instead of returning it. ann_placed_texts_code later turns the recorded failures into a caller's
// own return code.
struct placed_cache {
    bool valid = false;
    int serial = 0, offset = 0;
    std::string std_override;
    ann_placed_texts p;
};
placed_cache *g_placed = nullptr;

std::string std_override()
{
    const char *v = getenv("QX_CATIA4_DIM_STD");
    return v ? v : "";
}

void gather(int offset, ann_placed_texts *p)
{
    *p = ann_placed_texts{};
    p->count_rc = count_ann_texts_catia(offset, &p->count);
    if (p->count_rc != 0)
        return;
    p->t.reserve(size_t(p->count > 0 ? p->count : 0));
    for (int i = 1; i <= p->count; ++i) {
        ann_text_desc d = {};
        int dual = 0;
        const int r = place_ann_dim_text_catia(offset, i, &d, &dual);
        // Text numbers start at 1, so after a failure here the failing number is the size of t
        // plus 1. The spacing is then not read, and side_gap and spacing_rc stay 0.
        if (r != 0) {
            p->place_rc = r;
            return;
        }
        p->t.push_back(ann_placed_text{d.type_code,
                                       dual,
                                       d.metrics[0],
                                       d.metrics[1],
                                       {d.positions[0], d.positions[1]},
                                       d.metrics[4],
                                       d.thickness,
                                       d.colour});
    }
    float value_gap = 0, group_gap = 0;
    int group_side = 0;
    if (get_ann_text_spacing_catia(offset, &value_gap, &p->side_gap, &group_gap, &group_side) != 0)
        p->spacing_rc = -39;
}
}  // namespace

const ann_placed_texts *get_ann_placed_texts_catia(int offset)
{
    if (!g_placed)
        g_placed = new placed_cache();
    placed_cache &c = *g_placed;
    const int serial = cat_access_serial();
    const std::string over = std_override();
    // A gathering that failed is kept as valid too, so the same key gives the same failure without
    // another attempt.
    if (!(c.valid && c.serial == serial && c.offset == offset && c.std_override == over)) {
        gather(offset, &c.p);
        c.valid = true;
        c.serial = serial;
        c.offset = offset;
        c.std_override = over;
    }
    return &c.p;
}

int ann_placed_texts_code(const ann_placed_texts *p, int count_step, int place_step)
{
    // A count_rc of -2 with a count_step of 10 gives -12. The spacing failure is not reported
    // here; a caller that needs side_gap has to look at spacing_rc.
    if (p->count_rc != 0)
        return p->count_rc - count_step;
    if (p->place_rc != 0)
        return p->place_rc - place_step;
    return 0;
}
