// The start part's set members (annotation texts, symbols and their
// occurrences) and its standards with their members, copied into a new
// model with their pointers renumbered.
#include "catia4_write/file/element_records.h"
#include "catia4_write/file/record_frame.h"
#include "catia4_write/elements/visu_options.h"
#include "catia4_write/file/start_part_copies.h"
#include "frame/log/run_log.h"

#include <cstdlib>

namespace {
struct set_member_context {
    const cat_write_state *ws;
    const sp_address_map *views;
    bool symbol_occurrence;
};

// Symbol occurrences point into the symbol chain; the others at views. A
// view pointer that is not known stays, with a message.
int32_t set_member_rule(const void *context, int32_t target, int32_t, int32_t)
{
    const set_member_context *c = static_cast<const set_member_context *>(context);
    if (c->symbol_occurrence) {
        for (int i = 0; i < c->ws->symbol_map_count; ++i)
            if (c->ws->symbol_map[2 * i] == target)
                return c->ws->symbol_map[2 * i + 1];
        return 0;
    }
    int32_t now = c->views->find(target);
    if (now == 0)
        progress_error("Error: found unknown extra pointer in set chain\n");
    return now;
}

struct standard_member_context {
    const std::vector<int32_t> *members;
    const sp_address_map *set_pairs;
};

// Pointers between the members of a standard keep their distance; others
// go through the set members; one found nowhere ends the copy.
int32_t standard_member_rule(const void *context, int32_t target, int32_t old_own, int32_t new_own)
{
    const standard_member_context *c = static_cast<const standard_member_context *>(context);
    for (int32_t m : *c->members)
        if (m == target)
            return new_own + (target - old_own);
    int32_t now = c->set_pairs->find(target);
    if (now == 0) {
        progress_error("Error found unknown extra pointer on standard chain\n");
        return -1;
    }
    return now;
}

int copy_sp_standard_members(cat_write_state *ws, int32_t standard, bool current, const sp_address_map &set_pairs)
{
    cat_start_part *sp = ws->start_part;
    std::vector<int32_t> members = sp_chain_members(sp, standard);
    standard_member_context context{&members, &set_pairs};
    sp_copy how{6, false, true, 0, -1, standard_member_rule, &context};
    bool applied = false;
    for (int32_t m : members) {
        int r = copy_sp_element(ws, m, how, nullptr);
        if (r != 0)
            return r;
        if (!current || applied)
            continue;
        unsigned char *e = read_start_part_index_entry(sp, m);
        int size = 0;
        unsigned char *rec = e ? ses_read_ptr_entry(sp, start_part_entry_data_address(e), &size) : nullptr;
        if (rec && find_cat_sub_record(rec, size, 10384) >= 0) {
            read_cat_visu_options(ws, rec, size);
            applied = true;
        }
        free(e);
        free(rec);
    }
    return 0;
}

// Points word k (0-based) of the INDEX entry at address at to target in T5,
// its tag kept: 0, 952 when it cannot be read, 953 when it cannot be written.
int repoint(cat_write_state *ws, int32_t at, int k, int32_t target)
{
    int64_t address = 2 * int64_t(at) - 1 + 10 + k;
    unsigned char word[4];
    if (cat_read_word(&ws->work[CAT_T5], nullptr, address, word) != 0)
        return 952;
    int32_t w = get_cat_word(word);
    put_cat_word(word, int32_t((uint32_t(w) & 0xFF000000u) | (uint32_t(target) & 0xFFFFFFu)));
    return cat_write_word(&ws->work[CAT_T5], nullptr, address, word) == 0 ? 0 : 953;
}

int copy_sp_standards(cat_write_state *ws, int32_t named, const sp_address_map &set_pairs)
{
    cat_start_part *sp = ws->start_part;
    int32_t set = sp->heads[5] & 0xFFFFFF, master = sp->heads[2] & 0xFFFFFF;
    if (named == set || named == master || named <= 0)
        return 0;
    int32_t previous = ws->heads[CAT_HEAD_SET];
    int32_t at = named;
    for (int64_t steps = sp->index_block_length / 40 + 1; steps > 0 && at > 0 && at != set; --steps) {
        int type = 0, subtype = 0;
        sp_entry_kind(sp, at, &type, &subtype);
        int32_t next = sp_entry_pointer(sp, at, 1) & 0xFFFFFF;
        if (type == 0 && (subtype == 30 || subtype == 158)) {
            // Its two ring pointers are set once it is written.
            sp_copy how{6, true, true, 0, -1, nullptr, nullptr};
            int32_t now = 0;
            int r = copy_sp_element(ws, at, how, &now);
            if (r != 0)
                return r;
            if (at == named)
                ws->cur_std_addr = now;
            if ((r = repoint(ws, now, 0, previous)) != 0 ||
                (r = repoint(ws, now, 1, ws->heads[CAT_HEAD_MASTER])) != 0 ||
                (r = repoint(ws, ws->heads[CAT_HEAD_MASTER], 0, now)) != 0 || (r = repoint(ws, previous, 1, now)) != 0)
                return r;
            if ((r = copy_sp_standard_members(ws, at, at == named, set_pairs)) != 0)
                return r;
            previous = now;
        }
        at = next;
    }
    return 0;
}
}  // namespace

int copy_sp_set_members(cat_write_state *ws, const sp_address_map &views)
{
    cat_start_part *sp = ws->start_part;
    int32_t set = sp->heads[5] & 0xFFFFFF;
    sp_address_map pairs;
    for (int32_t at : sp_chain_members(sp, set)) {
        int type = 0, subtype = 0;
        sp_entry_kind(sp, at, &type, &subtype);
        bool wanted = (type == 98 && subtype == 1) || (type == 96 && subtype == 0) || (type == 95 && subtype == 0);
        if (!wanted)
            continue;
        set_member_context context{ws, &views, type == 95};
        sp_copy how{1, false, true, type == 95 && ws->opts.draft ? 1 : 0, -1, set_member_rule, &context};
        int32_t now = 0;
        int r = copy_sp_element(ws, at, how, &now);
        if (r != 0)
            return r;
        pairs.pairs.push_back({at, now});
    }
    int count = 0, type = 0, subtype = 0;
    sp_entry_kind(sp, set, &type, &subtype, nullptr, &count);
    if (count > 1)
        return copy_sp_standards(ws, sp_entry_pointer(sp, set, 1) & 0xFFFFFF, pairs);
    return 0;
}
