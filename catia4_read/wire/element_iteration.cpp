// The element scan over the chains of a workspace (or the members of a set),
// the element's reader type and subtype, and the wrappers that add size,
// layer, show flag and colour.
#include "catia4_read/wire/element_iteration.h"

#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/model_file.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_desc.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/wire/plane_search.h"
#include "catia4_read/file/reader_services.h"
#include "frame/log/error_count.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

int cat_scan_set = 0;
int cat_scan_set_pos = 0;

namespace {
const int k_not_found = -9999;
// A walk that passes many entries without a match (a count of kinds the
// model does not hold walks the whole workspace in one call) gives back the
// model file's pages it has read every so many entries, as the element loop
// does between its elements: the read's store is full by then.
const int k_walk_release_rounds = 8192;

// Word position reached through word `word` of the entry at word position
// w, or -1 when the link leads outside the INDEX block.
int link_of(int w, int word)
{
    return get_cat_ent_ptr(w, word);
}

int entry_word_of_element(int jent)
{
    int entry = cat_entry_of_element(jent);
    return entry < 0 || entry % 4 != 0 ? -1 : entry / 4;
}

bool in_list(int type, int ntyp, const int *types)
{
    if (ntyp == 0)
        return true;
    for (int i = 0; i < ntyp; ++i)
        if (types[i] == type)
            return true;
    return false;
}

bool wants_curve_kind(int ntyp, const int *types)
{
    for (int i = 0; i < ntyp; ++i)
        if (types[i] == 3 || (types[i] >= 20 && types[i] <= 23))
            return true;
    return false;
}

// The members of a set, one per call, in pointer order.
void set_walk(int *jadf, int *iend, int *ier)
{
    *ier = 0;
    int entry = cat_entry_of_element(cat_scan_set);
    int count = entry >= 0 ? get_cat_index_nptr(entry) : -1;
    if (count < cat_scan_set_pos) {
        *jadf = 0;
        *iend = 1;
        return;
    }
    int member = get_cat_index_ptr_n(entry, cat_scan_set_pos);
    *jadf = member >= 0 ? cat_element_of_entry(member) : 0;
    ++cat_scan_set_pos;
}

// What a kind pass's walk from the workspace's start passes on its way to
// the end, gathered call by call: the INDEX types of every entry passed or
// found, the last header made the scan position, and the positions one
// call walking the whole way would visit. Null but in such a walk's calls.
struct walk_trace {
    static const int LOW = 512;
    uint64_t low[LOW / 64];
    std::vector<int> others;
    long positions;
    int entered;
    // Headers made the scan position so far: a call that makes none leaves
    // the position as it found it.
    long enters;
    // The entry the last call stopped at and its type: the next must go on
    // from it, or the calls are no longer one walk.
    int stopped_at, stopped_type;
    bool broken;
    void clear()
    {
        std::memset(low, 0, sizeof low);
        others.clear();
        positions = 0;
        entered = -1;
        enters = 0;
        stopped_at = -1;
        stopped_type = 0;
        broken = false;
    }
    bool has(int type) const
    {
        return unsigned(type) < unsigned(LOW) ? (low[type >> 6] >> (type & 63) & 1) != 0
                                              : std::find(others.begin(), others.end(), type) != others.end();
    }
    void note(int type)
    {
        if (unsigned(type) < unsigned(LOW))
            low[type >> 6] |= uint64_t(1) << (type & 63);
        else if (std::find(others.begin(), others.end(), type) == others.end())
            others.push_back(type);
    }
};
walk_trace *g_trace = nullptr;

int entry_words(int w)
{
    int32_t length = 0;
    return cat_read_half(CAT_BLOCK_INDEX, int64_t(w) * 4, &length) == 0 ? 2 * length : 0;
}

// Steps from a header entry to the first entry of its chain; false at the
// end of the workspace or on a broken link (ier set).
bool enter_next_header(int header, int head, int *pos, int *iend, int *ier)
{
    int next = link_of(header, 11);
    // A workspace head too short to hold word 11 has no sub-chains.
    if (next < 0 && header == head && entry_words(head) <= 11) {
        *iend = 1;
        return false;
    }
    if (next < 0) {
        *ier = CAT_IT_BROKEN_LINK;
        return false;
    }
    if (next == head) {
        *iend = 1;
        return false;
    }
    set_cat_scan_pos(&next);
    if (g_trace != nullptr) {
        g_trace->entered = next;
        g_trace->enters++;
    }
    *pos = link_of(next, 7);
    if (*pos < 0) {
        *ier = CAT_IT_BROKEN_LINK;
        return false;
    }
    return true;
}

// The state a walk from the workspace's start depends on: the model (in
// memory, no reload asked: a walk loads its model again when asked to), the
// workspace, the blocks' contents, the walk bound, the address rule and the
// scan list (drafting or not).
struct walk_state {
    int model = 0, wsp = 0, serial = 0, bound = 0, full_dra = 0;
    bool drafting = false;
    bool operator==(const walk_state &o) const
    {
        return model == o.model && wsp == o.wsp && serial == o.serial && bound == o.bound && full_dra == o.full_dra &&
               drafting == o.drafting;
    }
};

// The state now of a walk of `model`; false when another model is in
// memory or a reload is asked.
bool state_now(int model, walk_state *s)
{
    int current = 0, reload = 0;
    get_cat_cur_model(&current);
    get_cat_reload_flag(&reload);
    if (current != model || reload != 0)
        return false;
    s->model = model;
    get_cat_cur_wsp(&s->wsp);
    s->serial = cat_block_content_serial();
    s->bound = cat_walk_bound();
    s->full_dra = translator_options.kov_full_dra;
    s->drafting = translator_options.draft_mode > 0;
    return true;
}

// The kinds (INDEX types) of the elements a walk with the scan list from
// the workspace's start met on its way to the end, when one ran there
// without an error: a later walk of the same state whose types can take
// none of those kinds ends the same way at once, with the scan position
// the walk left. The kind passes walk the whole workspace each, and a
// wireframe model holds nothing of theirs. When each call went on from
// the entry the last one stopped at (`passed`), the census also holds the
// INDEX types of every entry passed on the way, and the positions one call
// walking the whole way visits: a walk from the start of other types that
// none of those entries can give (the drafting count without the word
// draft) ends at once too.
struct walk_census {
    bool valid = false;
    walk_state state;
    int scan_pos = 0;
    std::vector<int> kinds;
    bool passed = false;
    walk_trace trace;
};
walk_census g_census;

bool census_fits(int model)
{
    walk_state now;
    return g_census.valid && state_now(model, &now) && now == g_census.state;
}

// The census of a walk with the scan list that reached the end, one call
// after the other with nothing between them but the kinds' looks.
void take_census(int model, const std::vector<int> &kinds, const walk_trace &trace)
{
    g_census.valid = state_now(model, &g_census.state);
    get_cat_scan_pos(&g_census.scan_pos);
    g_census.kinds = kinds;
    g_census.passed = !trace.broken && trace.entered >= 0 && trace.entered == g_census.scan_pos;
    g_census.trace = trace;
}

// Whether an entry of INDEX type `type` may be found by workspace_walk for
// the types: a curve (3) by its kind when the types ask for one.
bool entry_may_be_found(int type, int ntyp, const int *types)
{
    if (type == 3)
        return in_list(3, ntyp, types) || wants_curve_kind(ntyp, types);
    return in_list(type, ntyp, types);
}

// Whether the census tells that a walk from the start for the types finds
// nothing: every entry it passes is of a type it does not take, and one
// call reaches the end within the bound.
bool census_finds_nothing(int model, int ntyp, const int *types)
{
    if (ntyp <= 0 || cat_scan_set > 0 || !g_census.passed || !census_fits(model))
        return false;
    const walk_trace &t = g_census.trace;
    // One call ends after at most bound - 1 positions.
    if (t.positions > long(g_census.state.bound) - 1)
        return false;
    for (int w = 0; w < walk_trace::LOW / 64; ++w)
        for (uint64_t bits = t.low[w]; bits != 0; bits &= bits - 1)
            if (entry_may_be_found(w * 64 + __builtin_ctzll(bits), ntyp, types))
                return false;
    for (int type : t.others)
        if (entry_may_be_found(type, ntyp, types))
            return false;
    return true;
}

// The calls of a kind pass's walk from the workspace's start, kept so that
// the element loop's walk, which makes the same calls with the same scan
// list, takes each call's answer instead of walking the chains again: what
// one call gives depends only on the element it goes on from and the state
// below. A step keeps the element found (-1 at the end) and the header the
// call made the scan position (-1 when it made none, and so left the
// position as it found it), which the set owners of the colour modes read.
// No call that wrote an error line is kept, nor any after it.
struct replay_key {
    walk_state state;
    cat_reading_state reading;
    const int *types = nullptr;
    int ntyp = 0;
    bool operator==(const replay_key &o) const
    {
        return state == o.state && reading == o.reading && types == o.types && ntyp == o.ntyp;
    }
};

bool replay_key_now(int model, const int *types, int ntyp, replay_key *k)
{
    if (translator_options.debug_level != 0 || cat_scan_set > 0 || !state_now(model, &k->state))
        return false;
    // The reader types of the entries the walk passes depend on these.
    k->reading = cat_reading_state_now();
    k->types = types;
    k->ntyp = ntyp;
    return true;
}

struct replay_step {
    int found;
    int entered;
};

// The answers go to one walk, from the start, and each is let go once
// given: the element loop's store grows as the answers shrink.
struct walk_replay {
    bool valid = false;
    replay_key key;
    std::deque<replay_step> steps;
    // Whether a walk from the start took the first answer, and the element
    // the answer given last found.
    bool started = false;
    int last_found = 0;
    void forget()
    {
        valid = false;
        std::deque<replay_step>().swap(steps);
        started = false;
        last_found = 0;
    }
};
walk_replay g_replay;

// The kept answer of the call going on from jadp, when the calls kept are
// of these types and the state is still theirs.
bool replayed_walk(int model, int ntyp, const int *types, int jadp, int *jadf, int *iend)
{
    walk_replay &r = g_replay;
    if (!r.valid || types != r.key.types || ntyp != r.key.ntyp || r.steps.empty())
        return false;
    // A walk from the start takes the first answer, any later call of it the
    // next, when it goes on from the element the last answer found.
    if (jadp == 0 ? r.started : !r.started || r.last_found != jadp)
        return false;
    replay_key now;
    if (!replay_key_now(model, types, ntyp, &now) || !(now == r.key))
        return false;
    const replay_step step = r.steps.front();
    r.steps.pop_front();
    r.started = true;
    r.last_found = step.found;
    if (step.entered >= 0) {
        int header = step.entered;
        set_cat_scan_pos(&header);
    }
    if (step.found < 0)
        *iend = 1;
    else
        *jadf = step.found;
    // The walk that took the last answer is done with them.
    if (r.steps.empty())
        r.forget();
    return true;
}

void workspace_walk(int model, int ntyp, const int *types, int jadp, int *jadf, int *iend, int *ier)
{
    *jadf = k_not_found;
    *iend = 0;
    *ier = 0;
    if (jadp == 0 && census_finds_nothing(model, ntyp, types)) {
        // What the walk would have done: its model is in memory already,
        // it meets the end with the scan position the census keeps.
        set_cat_scan_pos(&g_census.scan_pos);
        *iend = 1;
        return;
    }
    walk_trace *const t = g_trace;
    if (t == nullptr && replayed_walk(model, ntyp, types, jadp, jadf, iend))
        return;
    if (model < 0) {
        *ier = CAT_IT_NEGATIVE_MODEL;
    } else {
        // The walk reads the model asked for, loading it when another one
        // of the file is in memory.
        char title[CAT_TITLE_SIZE];
        read_cat_model(model, "", title, ier);
    }
    if (*ier == 0 && ntyp < 0)
        *ier = CAT_IT_NEGATIVE_NTYP;
    int wsp = 0;
    get_cat_cur_wsp(&wsp);
    int head = cat_wsp_word(wsp);
    int pos = -1;
    bool go = *ier == 0;
    if (go && head < 0) {
        *ier = CAT_IT_BROKEN_LINK;
        go = false;
    }
    if (go && jadp == 0) {
        set_cat_scan_pos(&head);
        if (t != nullptr) {
            t->entered = head;
            t->enters++;
        }
        pos = link_of(head, 7);
    } else if (go) {
        int from = entry_word_of_element(jadp);
        if (t != nullptr && from != t->stopped_at)
            t->broken = true;
        pos = from >= 0 ? link_of(from, 7) : -1;
        if (pos == head) {
            // One call walking the whole way visits the head there, and
            // takes it for a header only if it is one.
            if (t != nullptr) {
                t->positions++;
                t->broken = t->broken || get_cat_ent_type(head) != 0;
            }
            go = enter_next_header(head, head, &pos, iend, ier);
        }
    }
    if (go && pos < 0) {
        *ier = CAT_IT_BROKEN_LINK;
        go = false;
    }
    // Whether a curve is told by its kind: asked at the first curve met, as
    // most walks step to the next element at once.
    int refine = -1;
    int bound = cat_walk_bound();
    int rounds = 0;
    for (; go && rounds < bound - 1; ++rounds) {
        if (rounds > 0 && rounds % k_walk_release_rounds == 0)
            release_cat_block_pages();
        int type = get_cat_ent_type(pos);
        const int entry_type = type;
        if (t != nullptr && type != 0)
            t->note(type);
        if (type == 0) {
            int header = pos;
            if (!enter_next_header(header, head, &pos, iend, ier))
                break;
            continue;
        }
        if (!(type == 4 && get_cat_ent_subtype(pos) == 24)) {
            int32_t address = 0;
            bool addressed = cat_entry_data_address_ok(pos, &address);
            if (type == 3 && refine < 0)
                refine = wants_curve_kind(ntyp, types) ? 1 : 0;
            if (type == 3 && refine == 1) {
                type = get_cat_curve_kind(pos);
                // A curve whose record holds neither kind of curve cannot
                // be read as anything.
                if (type == 0 && addressed && address != 0 && in_list(3, ntyp, types))
                    report_cat_entry_damage(pos, "curve record without a curve sub-record");
            }
            if (type > 0 && in_list(type, ntyp, types)) {
                if (!addressed) {
                    report_cat_entry_damage(pos, "DATA address outside the DATA block");
                } else {
                    *jadf = cat_element_of_entry(pos * 4);
                    if (*jadf != 0) {
                        if (t != nullptr) {
                            t->stopped_at = pos;
                            t->stopped_type = entry_type;
                        }
                        break;
                    }
                }
            }
        }
        pos = link_of(pos, 7);
        if (pos < 0) {
            *ier = CAT_IT_BROKEN_LINK;
            break;
        }
    }
    if (go && rounds >= bound - 1 && *iend == 0 && *ier == 0 && (*jadf == k_not_found || *jadf == 0))
        *ier = CAT_IT_BOUND;
    // The positions of this call: each round's, and the one it stopped at.
    if (t != nullptr)
        t->positions += rounds + (go && rounds < bound - 1 ? 1 : 0);
    // Whatever stopped a walk that found nothing is reported as nothing found.
    if (*jadf == k_not_found && *iend == 0)
        *ier = CAT_IT_NOTHING_FOUND;
}

bool is_sized_elsewhere(int type, int stype)
{
    static const int k_types[] = {28, 24, 212, 317, 13, 35, -3, 91, 90, 95, 98, 99, 46, 47, 37};
    for (int t : k_types)
        if (t == type)
            return true;
    return type == 17 && stype == 2;
}

int scan_with(int model, int *jadp, int ntyp, const int *types, int *jadf, const char *debug_line,
              const char *error_line)
{
    int work[CAT_SCAN_TYPES_SIZE] = {0};
    int iend = 0, ier = 0;
    gisetl(&model, &ntyp, types, work, jadp, jadf, &iend, &ier);
    if (translator_options.debug_level == 25)
        progress_debug(debug_line, ntyp, *jadp, *jadf, ier);
    if (ier != 0) {
        progress_error(error_line, ier);
        return ier;
    }
    if (iend)
        *jadf = -1;
    return 0;
}
}  // namespace

int cat_element_walk_rounds(void)
{
    int bound = cat_walk_bound();
    return bound < INT32_MAX - 1 ? bound + 2 : INT32_MAX;
}

void cat_walk_unfinished(const char *pass, int rounds)
{
    progress_error("Error: %s stopped after %d elements before the end of the workspace\n", pass, rounds);
    translator_options.read_status = 1;
}

void gisetl(const int *model, const int *ntyp, const int *types, int *, const int *jadp, int *jadf, int *iend, int *ier)
{
    if (cat_scan_set > 0) {
        set_walk(jadf, iend, ier);
        return;
    }
    workspace_walk(*model, *ntyp, types, *jadp, jadf, iend, ier);
}

int get_cat_scan_types(int draft_mode, int *types, int *work)
{
    static const int k_model[] = {1, 2, 3, 4, 5, 6, 7, 8, 12, 17, 20, 21, 22, 23, 24, 28, 46, 47, 14};
    // The point and line grids (85, 92) last: without them a draft's grids
    // were never met.
    static const int k_draft[] = {80, 81, 82, 83, 86, 87,  88,  89,  93,  100, 102,
                                  91, 99, 98, 90, 95, 182, 186, 187, 188, 85,  92};
    static const int k_always[] = {103, 117, 163, 317, 13, 35, 164, 165, 18};
    memset(types, 0, sizeof(int) * CAT_SCAN_TYPES_SIZE);
    memset(work, 0, sizeof(int) * CAT_SCAN_TYPES_SIZE);
    int n = 0;
    for (int t : k_model)
        types[n++] = t;
    if (draft_mode > 0)
        for (int t : k_draft)
            types[n++] = t;
    for (int t : k_always)
        types[n++] = t;
    return n;
}

void cirtps(const int *, const int *jent, int *ptype, int *stype, int *spare, int *ier)
{
    *ier = 0;
    *stype = 1;
    *spare = 0;
    int w = entry_word_of_element(*jent);
    if (w < 0) {
        *ptype = 0;
        *ier = CAT_IT_BROKEN_LINK;
        return;
    }
    int type = get_cat_ent_type(w);
    if (type == 3 || type == 203) {
        int kind = get_cat_curve_kind(w);
        if (kind == 0)
            type = 0;
        else if (type == 3)
            type = kind;
        else if (kind == 103)
            type = 204;
    }
    if (type == 3 || type == 5) {
        int count = 0, st = 0;
        get_cat_nurbs_count(0, *jent, &count, &st);
        if (st == 0 && count > 0)
            *stype = 2;
    }
    if (type == 98 || type == 100 || type == -123 || type == -3) {
        int s = get_cat_ent_subtype(w);
        *stype = int(int8_t(uint8_t(s < 0 ? 0 : s)));
    }
    *ptype = type;
}

int entity_info(int model, int jent, int *ptype, int *stype, int *lmat, int *lay, int *sho, int *col, int *col_adjusted)
{
    const int debug = translator_options.debug_level;
    int ier = 0, spare = 0;
    cirtps(&model, &jent, ptype, stype, &spare, &ier);
    if (debug == 5)
        progress_debug("Debug: cirtps ptype %d stype %d ier %d\n", *ptype, *stype, ier);
    *lmat = 0;
    if (ier == 0 && !is_sized_elsewhere(*ptype, *stype)) {
        cirsiz(model, jent, lmat, &ier);
        if (debug == 5)
            progress_debug("Debug: in entity_info cirsiz lmat %d ier %d\n", *lmat, ier);
        if (ier == CAT_REL_OFF_PLANE) {
            int plane = 0;
            if (set_ent_bpln_catia(model, jent, *ptype, *stype, &plane) == 0)
                cirsiz(model, jent, lmat, &ier);
        }
        if (debug == 5)
            progress_debug("Debug: in entity_info lmat = %d ier = %d\n", *lmat, ier);
    }
    int pic = 0, blnk = 0, thk = 0, lng = 0;
    if (ier == 0) {
        cirlay(model, jent, lay, &ier);
        if (debug == 5)
            progress_debug("Debug: cirlay lay %d ier %d\n", *lay, ier);
    }
    if (ier == 0)
        cirvis(model, jent, sho, &pic, col, &blnk, &thk, &lng, &ier);
    *col_adjusted = 0;
    if (ier == 0 && *col == 0 && *ptype != 28 && *ptype != 90 && *ptype != 163) {
        *col = colour_vis_mode(model, jent, *ptype);
        *col_adjusted = 1;
    }
    if (debug == 5)
        progress_debug("Debug: cirvis ent %d sho %d pic %d col %d blnk %d thk %d lng %d ier %d\n", jent, *sho, pic,
                       *col, blnk, thk, lng, ier);
    return ier;
}

namespace {
// A caller's scan list, cut to the room the scan has.
int caller_types(const int *types, int ntyp, int list[CAT_SCAN_CALLER_TYPES_MAX])
{
    int n = ntyp < 0 ? ntyp : ntyp > CAT_SCAN_CALLER_TYPES_MAX ? CAT_SCAN_CALLER_TYPES_MAX : ntyp;
    for (int i = 0; i < n; ++i)
        list[i] = types[i];
    return n;
}

// Whether cirtps may give an element of this INDEX type one of the listed
// types: only a curve's type (3, 203) needs its record, which cirtps reads
// with its NURBS count as well. Always for a negative type (no entry, or a
// kind cirtps tells apart itself), so that cirtps answers for it.
bool kind_may_be_listed(int type, int ntyp, const int *types)
{
    if (type < 0)
        return true;
    if (type == 3)
        return in_list(0, ntyp, types) || in_list(3, ntyp, types) || in_list(103, ntyp, types);
    if (type == 203)
        return in_list(0, ntyp, types) || in_list(203, ntyp, types) || in_list(204, ntyp, types);
    return in_list(type, ntyp, types);
}

// The scan list of a draft mode (get_cat_scan_types), made once for each of
// its two lists: the element walks ask for it at every element.
const int *scan_types_of(int draft_mode, int *ntyp)
{
    static int lists[2][CAT_SCAN_TYPES_SIZE];
    static int counts[2] = {-1, -1};
    const int k = draft_mode > 0 ? 1 : 0;
    if (counts[k] < 0) {
        int work[CAT_SCAN_TYPES_SIZE];
        counts[k] = get_cat_scan_types(draft_mode, lists[k], work);
    }
    *ntyp = counts[k];
    return lists[k];
}

// The walk's element jadf as next_entity gives it.
int element_of_walk(int model, int jadf, int *ptype, int *stype, int *lmat, int *lay, int *sho, int *col,
                    int *col_adjusted)
{
    int ier = entity_info(model, jadf, ptype, stype, lmat, lay, sho, col, col_adjusted);
    if (ier == CAT_IT_EXCUSED && *ptype == 163 && *stype == 1)
        ier = 0;
    if (cat_scan_set > 0)
        *sho = 1;
    return ier;
}
}  // namespace

int next_entity(int model, int *jadp, int *ptype, int *stype, int *lmat, int *lay, int *sho, int *col,
                int *col_adjusted)
{
    int ntyp = 0;
    const int *types = scan_types_of(translator_options.draft_mode, &ntyp);
    int jadf = 0;
    int ier = scan_with(model, jadp, ntyp, types, &jadf, "Debug: in next_entity() ntyp %d jadp %d jadf %d ier %d\n",
                        "Error: in next entity search gisetl %d\n");
    if (ier != 0)
        return ier;
    if (jadf == -1) {
        *jadp = -1;
        return 0;
    }
    *jadp = jadf;
    return element_of_walk(model, jadf, ptype, stype, lmat, lay, sho, col, col_adjusted);
}

int next_entity_of_types(int model, int *jadp, const int *types, int ntyp, int *ptype, int *stype, int *lmat, int *lay,
                         int *sho, int *col, int *col_adjusted)
{
    // The walk steps as next_entity's does (one scan per element, so that
    // no scan runs past its bound over the entries of other kinds), but
    // an element of another kind costs only its type.
    int nscan = 0;
    const int *scan = scan_types_of(translator_options.draft_mode, &nscan);
    // A walk from the start of the workspace (not of a set, not printing
    // each scan) may end at once, or tell later walks where it ended.
    const bool from_start = *jadp == 0 && cat_scan_set == 0 && translator_options.debug_level != 25;
    if (from_start && census_fits(model)) {
        bool none = true;
        for (int kind : g_census.kinds)
            none = none && !kind_may_be_listed(kind, ntyp, types);
        if (none) {
            set_cat_scan_pos(&g_census.scan_pos);
            *jadp = -1;
            return 0;
        }
    }
    std::vector<int> kinds;
    walk_trace trace, found;
    // The calls of this walk, kept for the element loop's walk (the same
    // calls) while none writes an error line.
    replay_key key;
    std::deque<replay_step> steps;
    bool keeping = false;
    if (from_start) {
        trace.clear();
        found.clear();
        g_replay.forget();
        keeping = replay_key_now(model, scan, nscan, &key);
    }
    // The calls kept, as answers for later walks of the same state.
    auto keep_steps = [&]() {
        replay_key now;
        if (steps.empty() || !replay_key_now(model, scan, nscan, &now) || !(now == key))
            return;
        g_replay.valid = true;
        g_replay.key = key;
        g_replay.steps.swap(steps);
        g_replay.started = false;
        g_replay.last_found = 0;
    };
    const int rounds = cat_element_walk_rounds();
    for (int round = 0; round < rounds; ++round) {
        int jadf = 0;
        g_trace = from_start ? &trace : nullptr;
        const long errors = keeping ? progress_errors_reported() : 0;
        const long enters = trace.enters;
        int ier = scan_with(model, jadp, nscan, scan, &jadf, "Debug: in next_entity() ntyp %d jadp %d jadf %d ier %d\n",
                            "Error: in next entity search gisetl %d\n");
        g_trace = nullptr;
        if (ier != 0)
            return ier;
        if (keeping && progress_errors_reported() != errors)
            keeping = false;
        if (keeping)
            steps.push_back({jadf == -1 ? -1 : jadf, trace.enters != enters ? trace.entered : -1});
        if (jadf == -1) {
            if (from_start) {
                take_census(model, kinds, trace);
                keep_steps();
            }
            *jadp = -1;
            return 0;
        }
        *jadp = jadf;
        // The element's INDEX type, as cirtps takes it first (-1 without an
        // entry): at the entry the scan stopped at, the one it read there.
        const int w = entry_word_of_element(jadf);
        const int kind = w < 0 ? -1 : from_start && w == trace.stopped_at ? trace.stopped_type : get_cat_ent_type(w);
        if (from_start && !found.has(kind)) {
            found.note(kind);
            kinds.push_back(kind);
        }
        if (!kind_may_be_listed(kind, ntyp, types))
            continue;
        int type = 0, spare = 0, at = 0;
        cirtps(&model, &jadf, &type, stype, &spare, &at);
        if (at != 0 || in_list(type, ntyp, types)) {
            if (from_start)
                keep_steps();
            return element_of_walk(model, jadf, ptype, stype, lmat, lay, sho, col, col_adjusted);
        }
    }
    return CAT_IT_BOUND;
}

int next_entity_type(int model, int *jadp, const int *types, int ntyp, int *ptype, int *lmat, int *lay, int *sho,
                     int *col)
{
    int list[CAT_SCAN_CALLER_TYPES_MAX] = {0};
    int n = caller_types(types, ntyp, list);
    int jadf = 0;
    int ier = scan_with(model, jadp, n, list, &jadf, "Debug: in next_entity_type() ntyp %d jadp %d jadf %d ier %d\n",
                        "Error: in next entity type search gisetl %d\n");
    if (ier != 0)
        return ier;
    if (jadf == -1) {
        *jadp = -1;
        return 0;
    }
    int stype = 0, adjusted = 0;
    ier = entity_info(model, jadf, ptype, &stype, lmat, lay, sho, col, &adjusted);
    *jadp = jadf;
    return ier;
}

int get_cat_index_kind_ptr(int word_index, int kind, int n)
{
    int32_t length = 0;
    if (word_index < 0 || cat_read_half(CAT_BLOCK_INDEX, int64_t(word_index) * 4, &length) != 0)
        return -1;
    int end = 0;
    get_cat_index_end(&end);
    int seen = 0;
    for (int64_t w = 10; w < 2 * int64_t(length); ++w) {
        int32_t word = 0;
        if (cat_read_word(CAT_BLOCK_INDEX, (int64_t(word_index) + w) * 4, &word) != 0)
            return -1;
        if (word == 0 || ((uint32_t(word) >> 24) & 0xFF) != uint32_t(kind))
            continue;
        if (++seen < n)
            continue;
        int address = word & 0xFFFFFF;
        if (address <= 0 || address > end)
            return -1;
        return (address - 1) * 2;
    }
    return -1;
}

void get_cat_ditto_wsp(const int *, const int *jent, int *wsp, unsigned char *matrix, int *ier)
{
    *ier = 0;
    int record = cat_record_of(*jent);
    int entry = cat_entry_of_element(*jent);
    int bound = cat_walk_bound();
    int size = 0;
    get_cat_block_data(CAT_BLOCK_DATA, &size);
    for (int blocks = 0; blocks < bound - 1; ++blocks) {
        int32_t count = 0;
        if (record < 0 || entry < 0 || cat_read_half(CAT_BLOCK_DATA, int64_t(record) + 10, &count) != 0 || count < 1) {
            *ier = CAT_IT_BROKEN_LINK;
            return;
        }
        int64_t header = int64_t(record) + 16;
        for (int i = 0; i < count && header + 8 <= size; ++i) {
            int32_t kind = 0, dw = 0;
            cat_read_half(CAT_BLOCK_DATA, header + 2, &kind);
            cat_read_half(CAT_BLOCK_DATA, header + 6, &dw);
            if (kind == 2) {
                // A matrix sub-record shorter than its twelve doubles is damage.
                if (int64_t(dw) * 8 < 8 + CAT_DITTO_MATRIX_BYTES ||
                    read_cat_block(0, CAT_BLOCK_DATA, int(header + 8), CAT_DITTO_MATRIX_BYTES, matrix) != 0) {
                    *ier = CAT_IT_BROKEN_LINK;
                    return;
                }
                int w = get_cat_index_kind_ptr(entry / 4, 0, 1);
                if (w < 0) {
                    *ier = CAT_IT_NO_KIND_0;
                    return;
                }
                *wsp = w / 2 + 1;
                return;
            }
            if (dw <= 0)
                break;
            header += int64_t(dw) * 8;
        }
        int next = link_of(entry / 4, 11);
        if (next < 0 || get_cat_ent_type(next) >= -1) {
            *ier = CAT_IT_BROKEN_LINK;
            return;
        }
        int data = get_cat_data_ptr(next * 4);
        if (data <= 0 || data >= size) {
            *ier = CAT_IT_NOTHING_FOUND;
            return;
        }
        entry = next * 4;
        record = data;
    }
    *ier = CAT_IT_BOUND;
}
