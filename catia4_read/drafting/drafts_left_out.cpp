// The drafts and views that a read without drafts leaves out, counted so
// that the user is told of them.
#include "catia4_read/drafting/drafts.h"

#include "catia4_read/draft_decode/view_routines.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/wire/element_iteration.h"

#include <cstring>

namespace {
// The views of one draft, counted as the draft reader's view search finds
// them (its first error ends the count, as it ends that search).
int draft_view_count(int model, int draft)
{
    const int plane = 0, rounds = cat_element_walk_rounds();
    int previous = 0, views = 0;
    for (int step = 0; step < rounds; ++step) {
        int found = 0, end = 0, ier = 0;
        gisvi1(&model, &plane, &draft, &previous, &found, &end, &ier);
        if (ier != 0 || end || found == 0 || found == previous)
            break;
        ++views;
        previous = found;
    }
    return views;
}
}  // namespace

int count_cat_drafts_left_out(int model, int *views)
{
    *views = 0;
    int drafts = 0, current = 0;
    const int rounds = cat_element_walk_rounds();
    for (int step = 0; step < rounds; ++step) {
        int next = 0, end = 0, ier = 0;
        next_cat_draft(nullptr, &current, &next, &end, &ier);
        if (ier != 0 || end || next == 0 || next == current)
            break;
        current = next;
        char name[CAT_IDENT_SIZE] = {0};
        int length = 0, status = 0;
        get_ident(&model, &next, &length, name, &status);
        if (status != 0 || length < 0)
            length = 0;
        if (length > CAT_IDENT_SIZE - 1)
            length = CAT_IDENT_SIZE - 1;
        name[length] = 0;
        // The draft mask picks the drafts the word draft would read.
        if (!check_draft_mask_cat(name))
            continue;
        ++drafts;
        *views += draft_view_count(model, next);
    }
    return drafts;
}
