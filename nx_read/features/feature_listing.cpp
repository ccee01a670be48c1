// The listing of a body's feature rows and history lines
// (feature_listing.h).
#include "nx_read/features/feature_listing.h"

#include "nx_read/features/feature_history.h"
#include "nx_read/features/feature_types.h"

#include <vector>

namespace {

FILE *listing = nullptr;

const char *class_name(int id)
{
    switch (id) {
    case FEAT_OPER:
        return "OPER";
    case FEAT_PRIM:
        return "PRIM";
    case FEAT_BOOL:
        return "BOOL";
    case FEAT_PRIMBOOL:
        return "PRIMBOOL";
    case FEAT_UNSUPPORTED:
        return "UNSUPPORTED";
    case FEAT_SUPPRESSED:
        return "SUPPRESSED";
    case FEAT_NOPROCESS:
        return "NOPROCESS";
    default:
        return "?";
    }
}

}  // namespace

void set_feature_table_listing(FILE *out)
{
    listing = out;
}
FILE *feature_table_listing(void)
{
    return listing;
}

void list_feature_table(FILE *out, tag_t body, feat *feats, int count, int pass_status, int lhis, const int *oper_codes,
                        int prim_ops)
{
    fprintf(out, "Body %d: %d features, reader pass %s\n", (int)body, count,
            pass_status == -99 ? "gave the body up (read via Parasolid)" : "done");
    fprintf(out, "  %-4s %-11s %-16s %-28s %-9s %-7s %-9s %-10s %-9s %-6s %s\n", "row", "class", "type", "name", "tag",
            "gco_id", "work_id", "target_ref", "tool_ref", "result", "code");
    for (int i = 0; i < count; i++) {
        const feat &r = feats[i];
        fprintf(out, "  %-4d %-11s %-16s %-28s %-9d %-7d %-9d %-10d %-9d %-6d %d\n", i, class_name(r.ftype_id),
                r.ftype.c_str(), r.fname.c_str(), (int)r.ug_tag, r.gco_id, r.work_id, r.target_ref, r.tool_ref,
                r.hist_proc_no, oper_codes[i]);
    }
    if (pass_status == -99) {
        fprintf(out, "  no history lines: the body's features were not all read\n\n");
        return;
    }
    // The history is made of a copy: the listing changes nothing.
    std::vector<feat> rows(feats, feats + count);
    hist lines;
    int n = lhis;
    if (process_history(rows.data(), count, &n, &lines, oper_codes, prim_ops) != 0) {
        fprintf(out, "  no history lines: the rows make no history\n\n");
        return;
    }
    int shown = n == 0 ? 1 : n;
    fprintf(out, "  history lines (%d):\n", shown);
    for (int k = 0; k < shown; k++)
        fprintf(out, "  %4d: %4d %6d %6d\n", k + 1, lines[3 * k], lines[3 * k + 1], lines[3 * k + 2]);
    fprintf(out, "\n");
}
