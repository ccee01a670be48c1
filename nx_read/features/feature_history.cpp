// The operation lines of a body's CSG history (feature_history.h).
#include "nx_read/features/feature_history.h"

#include "frame/log/run_log.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_dispatch.h"
#include "nx_read/features/feature_lookup.h"
#include "nx_read/features/feature_types.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

bool has(const std::string &text, const char *part)
{
    return text.find(part) != std::string::npos;
}

// Where the row's result is: its own entity while it stands alone, else
// the line that took it.
int operand_of(const feat &r)
{
    return r.hist_proc_no == 1 ? r.gco_id : r.hist_proc_no;
}

struct history_pass {
    feat *feats;
    int count;
    feat_index index;
    hist *lines;
    int written = 0;

    int marker() const { return -(written + 1); }
    // The first row before `before` with the tag.
    int earlier_by_tag(tag_t tag, int before) const
    {
        int row = find_feature_row(index, tag);
        return row >= 0 && row < before ? row : -1;
    }
    int earlier_match(int t, bool by_work, int before) const
    {
        return by_work ? find_work_id_row(feats, before, t) : earlier_by_tag((tag_t)t, before);
    }
    void write(int code, int a, int b)
    {
        size_t at = 3 * (size_t)written;
        if (lines->size() < at + 3)
            lines->resize(at + 3 + 3 * (size_t)count, 0);
        (*lines)[at] = code;
        (*lines)[at + 1] = a;
        (*lines)[at + 2] = b;
        if (qxl_debug_set)
            progress_debug("<FEAT> - hist[%d %d %d] = %d %d %d\n", (int)at, (int)at + 1, (int)at + 2, code, a, b);
        written++;
    }
    // The latest result as an operand, taken for the line being written;
    // row 0's entity when nothing has a result yet. Sets `ipos`.
    int latest(int i, int *ipos)
    {
        int x = find_last_operation(feats, i);
        if (x < 0) {
            feats[0].hist_proc_no = marker();
            return feats[0].gco_id;
        }
        int operand = feats[x].hist_proc_no;
        feats[x].hist_proc_no = marker();
        *ipos = x;
        return operand;
    }
    // The latest result for an instance: the result before it is lowered.
    int latest_lowered(int i, int *ipos)
    {
        int x = find_last_operation(feats, i);
        if (x < 0)
            return feats[0].gco_id;
        int operand = feats[x].hist_proc_no;
        feats[x].hist_proc_no--;
        *ipos = x;
        return operand;
    }
    int trace(int start, int i, int *operand, int *ipos);
    int target_of_operation(int i, int *operand, int *ipos);
    void true_target(int *l, int i) const;
};

// A consumed target's current result, following its targets; at most as
// many steps as there are rows, then the latest result.
int history_pass::trace(int start, int i, int *operand, int *ipos)
{
    int o = start;
    for (int steps = 0; steps <= count; steps++) {
        int p = feats[o].target_ref;
        int k = p > 0 ? find_work_id_row(feats, i, p) : p < 0 ? earlier_by_tag((tag_t)-p, i) : -1;
        if (p == 0 || k < 0)
            break;
        feat &r = feats[k];
        if (r.hist_proc_no < 0 && r.ftype_id != FEAT_NOPROCESS) {
            *operand = r.hist_proc_no;
            *ipos = k;
            int x = find_last_operation(feats, i);
            r.hist_proc_no = feats[x].hist_proc_no - 1;
            return 0;
        }
        if (r.hist_proc_no < 0) {
            int next = r.target_ref != 0 ? k : -1;
            for (int m = k + 1; m < i && next < 0; m++)
                if (feats[m].gco_id == r.gco_id && feats[m].ftype_id != FEAT_NOPROCESS && feats[m].target_ref != 0)
                    next = m;
            if (next < 0) {
                progress_error("<FEAT> - Error processing history\n");
                return 1;
            }
            o = next;
        } else {
            o = k;
        }
    }
    *operand = latest_lowered(i, ipos);
    return 0;
}

// A target that makes no entity of its own: a later row sharing its
// entity, else a child, else a parent of it.
void history_pass::true_target(int *l, int i) const
{
    const feat &L = feats[*l];
    for (int k = *l + 1; k < i; k++)
        if (feats[k].gco_id == L.gco_id && feats[k].ftype_id != FEAT_NOPROCESS) {
            if (qxl_debug_set)
                progress_debug("<FEAT> - Found true feature target 'feat[%d] '%s'\n", k, feats[k].fname.c_str());
            *l = k;
            return;
        }
    for (tag_t c : L.child_tags) {
        int k = find_feature_row(index, c);
        if (k > *l && k < i && feats[k].ftype_id != FEAT_NOPROCESS) {
            if (qxl_debug_set)
                progress_debug("<FEAT> - found true feature target 'feat[%d] '%s'\n", k, feats[k].fname.c_str());
            *l = k;
            return;
        }
    }
    for (tag_t p : L.parent_tags)
        for (int k = *l - 1; k >= 0; k--)
            if (feats[k].ug_tag == p && feats[k].ftype_id != FEAT_NOPROCESS) {
                if (qxl_debug_set)
                    progress_debug("<FEAT> - found true feature target 'feat[%d] '%s'\n", k, feats[k].fname.c_str());
                *l = k;
                return;
            }
    progress_error("<FEAT> - Error - target %d has been invalidated and unable to trace parent\n", *l);
}

// The target operand of an operation row; 1 when a trace broke.
int history_pass::target_of_operation(int i, int *operand, int *ipos)
{
    feat &r = feats[i];
    const int mark = marker();
    // An instance set repeats its master's entity.
    if (has(r.ftype, "_ISET") && r.tool_ref != 0) {
        int j = earlier_by_tag((tag_t)r.tool_ref, i);
        if (j >= 0) {
            if (qxl_debug_set)
                progress_debug("<FEAT> - processing feat %s using master instance %d\n", r.fname.c_str(), j);
            *operand = feats[j].gco_id;
            *ipos = j;
            feats[j].hist_proc_no = mark;
            if (has(feats[j].fname, "INSTANCE[0]")) {
                int k = std::abs(feats[j].target_ref);
                for (int l = 0; l < j; l++)
                    if (feats[l].ug_tag == (tag_t)k || (feats[j].target_ref > 0 && feats[l].work_id == k)) {
                        if (feats[l].hist_proc_no < 0) {
                            if (qxl_debug_set)
                                progress_debug("<FEAT> - updated hist_proc_no of feat '%s' from %d to %d\n",
                                               feats[l].fname.c_str(), feats[l].hist_proc_no, mark);
                            feats[l].hist_proc_no = mark;
                        }
                        break;
                    }
            }
            return 0;
        }
    }
    int t = r.target_ref;
    bool by_work = t > 0;
    if (t < 0) {
        t = -t;
        int first = earlier_by_tag((tag_t)t, i);
        if (first >= 0 && feats[first].ftype == "INSTANCE")
            t = 0;
    }
    auto take = [&](int l) {
        int hp = feats[l].hist_proc_no;
        if (hp == 1) {
            *operand = feats[l].gco_id;
            *ipos = l;
        } else if (hp < 0) {
            if (has(r.fname, "INSTANCE")) {
                *operand = latest_lowered(i, ipos);
            } else {
                *operand = hp;
                *ipos = l;
            }
        } else if (trace(l, i, operand, ipos) != 0) {
            return 1;
        }
        return 0;
    };
    if (t != 0) {
        int l = earlier_match(t, by_work, i);
        if (l >= 0) {
            if (qxl_debug_set)
                progress_debug("<FEAT> - processing feat '%s' using target ref %d\n", r.fname.c_str(), r.target_ref);
            if (feats[l].ftype_id == FEAT_NOPROCESS)
                true_target(&l, i);
            if (take(l) != 0)
                return 1;
            if (feats[l].hist_proc_no != 0)
                feats[l].hist_proc_no = mark;
            return 0;
        }
    } else {
        for (tag_t p : r.parent_tags) {
            int l = find_feature_row(index, p);
            if (l < 0 || feats[l].ftype_id != FEAT_PRIM)
                continue;
            if (take(l) != 0)
                return 1;
            feats[l].hist_proc_no = mark;
            return 0;
        }
    }
    progress_warning("<FEAT> - Warning - No FEAT_PRIM found for feature %s\n", r.fname.c_str());
    progress_warning("<FEAT> -           assuming feature applied to last operation\n");
    int x = find_last_operation(feats, i);
    *operand = latest(i, ipos);
    if (x >= 0)
        r.target_ref = -(int)feats[x].ug_tag;
    return 0;
}

}  // namespace

int find_last_operation(const feat *feats, int n)
{
    int best = -1, value = 0;
    for (int i = 0; i < n; i++)
        if (feats[i].hist_proc_no < value) {
            value = feats[i].hist_proc_no;
            best = i;
        }
    return best;
}

int process_history(feat *feats, int count, int *lhis, hist *lines, const int *oper_codes, int prim_ops)
{
    history_pass h{feats, count, feat_index(), lines};
    index_feat_table(feats, count, &h.index);
    if (lines->size() < 3 * ((size_t)count + 1))
        lines->assign(3 * ((size_t)count + 1), 0);
    if (*lhis == 0) {
        int prims = 0, prim = -1;
        for (int i = 0; i < count; i++)
            if (feats[i].ftype_id == FEAT_PRIM) {
                prims++;
                prim = i;
            }
        if (prims != 1) {
            if (qxl_debug_set)
                progress_debug("<FEAT> - ERROR - lhis = 0 and num_prims = %d\n", prims);
            return 1;
        }
        (*lines)[0] = 0;
        (*lines)[1] = feats[prim].gco_id;
        (*lines)[2] = 0;
        if (qxl_debug_set)
            progress_debug("<FEAT> - hist[0 1 2] = %d %d %d\n", 0, feats[prim].gco_id, 0);
        return 0;
    }
    for (int i = 0; i < count; i++) {
        feat &r = feats[i];
        int ipos = -1;
        const int mark = h.marker();
        if (r.ftype_id == FEAT_BOOL) {
            if (r.tool_ref == 0 || r.target_ref == 0)
                return 1;
            int target = 0, tool = 0;
            bool target_found = false, tool_found = false;
            std::vector<std::pair<int, int>> marked;  // target rows and their results before this line
            for (int j = 0; j < i; j++) {
                feat &o = feats[j];
                if (o.work_id == r.target_ref) {
                    // A tool moved into the target earlier has no result
                    // of its own: the operand is the live one.
                    if (o.hist_proc_no != 0 || !target_found)
                        target = operand_of(o);
                    target_found = true;
                    ipos = j;
                    marked.push_back({j, o.hist_proc_no});
                    o.hist_proc_no = mark;
                } else if (o.work_id == r.tool_ref) {
                    if (o.hist_proc_no == 0) {
                        progress_error("<FEAT> - Error processing tool ref\n");
                        return 1;
                    }
                    tool = operand_of(o);
                    tool_found = true;
                    o.hist_proc_no = 0;
                    o.work_id = r.target_ref;
                }
            }
            if (!target_found || target == 0) {
                progress_warning(
                    "<FEAT> - Warning - no result for the target of feature %s - "
                    "applied to the last operation\n",
                    r.fname.c_str());
                // The rows marked for this line hold no result yet: the
                // latest is a line before it.
                for (const std::pair<int, int> &m : marked)
                    feats[m.first].hist_proc_no = m.second;
                target = h.latest(i, &ipos);
            }
            if (!tool_found)
                progress_warning("<FEAT> - Warning - no result for the tool of feature %s\n", r.fname.c_str());
            r.hist_proc_no = 0;
            int code = oper_codes[i];
            if (code == OPER_SEW)
                h.write(code, tool, target);
            else
                h.write(code, target, tool);
        } else if (r.ftype_id == FEAT_OPER) {
            int target = 0;
            if (h.target_of_operation(i, &target, &ipos) != 0)
                return 1;
            r.hist_proc_no = 0;
            int code = oper_codes[i];
            if (code == OPER_SPLIT || code == OPER_SPLIT_OTHER)
                h.write(code, r.gco_id, target);
            else
                h.write(code, target, r.gco_id);
        } else if (r.ftype_id == FEAT_PRIMBOOL && prim_ops > 0) {
            int t = r.target_ref;
            bool by_work = t > 0;
            if (t < 0)
                t = -t;
            if (t == 0 && !r.parent_tags.empty()) {
                int possible = 0;
                for (tag_t p : r.parent_tags)
                    for (int j = 0; j < i; j++)
                        if (feats[j].ftype_id == FEAT_PRIM && feats[j].ug_tag == p && feats[j].parent_tags.empty()) {
                            t = (int)p;
                            possible++;
                        }
                by_work = false;
                if (possible != 1 && qxl_debug_set)
                    progress_debug("<FEAT> - WARNING - FEAT_PRIMBOOL has %d possible targets\n", possible);
            } else if (t == 0) {
                progress_warning("<FEAT> - WARNING - FEAT_PRIMBOOL has NO parents - can't establish target\n");
            }
            if (t != 0) {
                if (qxl_debug_set)
                    progress_debug("<FEAT> - processing feat %s using target ref %d\n", r.fname.c_str(), t);
                int j = h.earlier_match(t, by_work, i);
                int target = 0;
                if (j >= 0 && feats[j].hist_proc_no == 0) {
                    // The target row's result went on into a later line (an
                    // operation on the body): follow it to the line that
                    // holds the body now, which then holds this one.
                    if (h.trace(j, i, &target, &ipos) != 0)
                        return 1;
                    if (ipos >= 0)
                        feats[ipos].hist_proc_no = mark;
                } else if (j >= 0) {
                    target = operand_of(feats[j]);
                    ipos = j;
                    feats[j].hist_proc_no = mark;
                } else {
                    progress_warning("<FEAT> - Warning - no FEAT_PRIM found for feat %s\n", r.fname.c_str());
                    progress_warning("<FEAT> -           assuming feature applied to last operation\n");
                    target = h.latest(i, &ipos);
                }
                r.hist_proc_no = 0;
                h.write(oper_codes[i], target, r.gco_id);
            }
        }
        if (qxl_debug_set)
            progress_debug("<FEAT> - i = %d, ipos = %d\n", i, ipos);
        // Rows that share an entity keep pointing at the same result.
        if (ipos >= 0 && feats[ipos].gco_id > 0)
            for (int j = 0; j < i; j++)
                if (j != ipos && feats[j].ftype_id != FEAT_BOOL && feats[j].gco_id == feats[ipos].gco_id &&
                    feats[j].hist_proc_no != feats[ipos].hist_proc_no) {
                    if (qxl_debug_set) {
                        progress_debug("<FEAT> - feat[%d] has same gco_id as feat[%d]\n", j, ipos);
                        progress_debug("<FEAT> - feat[%d].hist_proc_no changed from '%d' to '%d'\n", j,
                                       feats[j].hist_proc_no, feats[ipos].hist_proc_no);
                    }
                    feats[j].hist_proc_no = feats[ipos].hist_proc_no;
                }
    }
    if (h.written != *lhis) {
        progress_warning("<FEAT> - WARNING - history line mis-match between calculated (%d) and actual (%d)\n", *lhis,
                         h.written);
        progress_warning("<FEAT> -           history line changed to actual\n");
        *lhis = h.written;
    }
    return 0;
}
