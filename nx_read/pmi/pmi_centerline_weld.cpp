// A 3D centre line's end points from NX's information listing and a line
// weld's lettering and leaders; see pmi_aid_data.h.
#include "nx_read/pmi/pmi_aid_data.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/pmi_attributes.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/store.h"
#include "nx_read/core/annotation_extents.h"
#include "nx_read/core/reading_store.h"
#include "nx_read/pmi/pmi_arrowheads.h"
#include "nx_read/pmi/read_builder_scope.h"
#include "nx_read/stroking/dim2_curve_pcurves.h"
#include "nx_read/stroking/pmi_leaders.h"
#include "nx_read/stroking/pmi_aid_data.h"
#include "nx_read/views/info_listing.h"
#include "platform/nx_assemblies/nx_open_assemblies.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf_cfi.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The one value goes both to make_temp_listing_path and to uc4561, so the file deleted at the end
// is looked up under the same type it was made with.
enum { LISTING_FILE_TYPE = 4 };

// The number after the line's last '=' (false without one).
bool value_after_last_equals(const char *line, double *value)
{
    // The last '=' counts, so a line with two of them, "a = 1.5 b = 38.1", gives 38.1. atof stops
    // at the first character that is no part of a number and gives 0 where none follows, so true
    // means only that an '=' was there.
    const char *eq = strrchr(line, '=');
    if (!eq)
        return false;
    *value = atof(eq + 1);
    return true;
}

// Null when a link on the way to the sub-text is missing, and the array's first slot may itself be
// null, so callers test the result.
dim2_subtext *first_subtext(dimension2 *d)
{
    if (!d || d->ntext < 1 || !d->text || !d->text[0] || d->text[0]->nstxt < 1 || !d->text[0]->stxt)
        return nullptr;
    return d->text[0]->stxt[0];
}

// The weld's lettering on every sub-text: the colour, and the size as
// height and width where the height is more than 1e-4 off it.
void letter_weld_texts(dimension2 *d, const nx_open::pmi_lettering &style)
{
    const int colour = pmi_packed_colour(style.color);
    progress_debug("INFO : RGB text colour (%f %f %f), gco_colour = %d)\n", style.color[0], style.color[1],
                   style.color[2], colour);
    // The first block decides for the whole record: without a sub-text there, the later blocks are
    // left unlettered too.
    if (!first_subtext(d))
        return;
    for (int j = 0; j < d->ntext; j++) {
        Gco_char_block2 *t = d->text[j];
        for (int i = 0; t && t->stxt && i < t->nstxt; i++) {
            dim2_subtext *s = t->stxt[i];
            if (!s)
                continue;
            // The width follows the height and is not compared itself: with a style size of 3.5, a
            // height of 3.0 sets both to 3.5, while a height of 3.50005 leaves both as they are.
            if (std::fabs(s->params.height - style.size) > 1e-4) {
                if (j == 0 && i == 0)
                    progress_debug("INFO : adjusting text height from %f to %f\n", s->params.height, style.size);
                s->params.height = style.size;
                s->params.width = style.size;
            }
            s->params.colour = colour;
        }
    }
}

// The listing of the centre line, written to `path` and to nothing else
// (standard output is left alone).
void list_centerline(tag_t tag, const char *path)
{
    nx_open::listing_window_select_device(1, path);
    try {
        nx_open::display_objects_details({tag});
    } catch (...) {
        // The device is switched back before the exception travels on, else later listings would
        // still go to this temporary file.
        nx_open::listing_window_select_device(0, "");
        throw;
    }
    nx_open::listing_window_select_device(0, "");
}

// The builder gives only the colour; the two end points come from the listing. Colour and
// placement are set whatever was found, but segments are added only when both points were read.
// Exceptions pass to get_centerline_data.
void read_centerline(tag_t tag, dimension2 *dim2, gco_data *entries, int *cur_id, const char *path)
{
    const tag_t part = nx_open::display_part();
    pmi_read_builder scope(nx_open::create_pmi_builder(part, nx_open::PMI_CENTERLINE_3D, tag));
    list_centerline(tag, path);
    double points[6] = {0, 0, 0, 0, 0, 0};
    // Counts the points read: 0 for none, 1 for the start alone, 2 for both. The end is not looked
    // for once the start is missing.
    int found = 0;
    if (read_centerline_point(path, "Start", points)) {
        found = 1;
        if (read_centerline_point(path, "End", points + 3))
            found = 2;
        else
            progress_error("ERROR: getting centerline start/END points\n");
    } else {
        progress_error("ERROR: getting centerline START/end points\n");
    }
    // Points into the scope's builder, so it may be used only while the scope is alive.
    const double *rgb = scope.builder.data.centerline_color;
    const int colour = pmi_packed_colour(rgb);
    progress_debug("INFO : RGB text colour (%f %f %f), gco_colour = %d)\n", rgb[0], rgb[1], rgb[2], colour);
    if (dim2_subtext *s = first_subtext(dim2))
        s->params.colour = colour;
    // Zero origin and unit axes make the block's frame that of the listed coordinates, so the
    // points can be handed on below without being transformed.
    if (dim2 && dim2->ntext > 0 && dim2->text && dim2->text[0]) {
        Gco_char_block2 *t = dim2->text[0];
        for (int i = 0; i < 3; i++) {
            t->origin[i] = 0;
            for (int j = 0; j < 3; j++)
                t->orient[i][j] = i == j ? 1.0 : 0.0;
        }
    }
    if (found != 2)
        return;
    gco_block *store = reading_store_of(entries);
    if (!store) {
        progress_error("ERROR : centre line (tag %u) read without its store: no segments added\n", (unsigned)tag);
        return;
    }
    // The segments go after the record's own entry, which the loop
    // completes once the reader is done.
    const int id = cur_id ? *cur_id : store->num_ents;
    // The record's entry must be reserved before any segment is added, or a segment could take its
    // index. The caller's index moves only after this succeeds.
    if (reserve_record_entry(store, id) != 0)
        return;
    if (cur_id)
        (*cur_id)++;
    add_centerline_strings_to_dim2(store, dim2, points, 2);
    // Leaves room for at least one more entry: a store with capacity 100 and 100 entries is grown
    // here, one with 99 entries is not.
    if (store->capacity <= store->num_ents)
        expand_gco_block(store, 1);
}

}  // namespace

// Red takes the high byte and blue the low one, each truncated: (1, 0.5, 0) becomes 255, 127, 0
// and packs to 16744192. Components must lie within 0 to 1, as nothing is clamped and a larger one
// would spill into its neighbour's byte.
int pmi_packed_colour(const double rgb[3])
{
    const int r = (int)(rgb[0] * 255), g = (int)(rgb[1] * 255), b = (int)(rgb[2] * 255);
    return r * 65536 + g * 256 + b;
}

// Returns 1 with the point filled, or 0 with `point` untouched, also when the file cannot be
// opened. Each call scans from the top, so the start and end can be asked for independently.
int read_centerline_point(const char *path, const char *label, double point[3])
{
    FILE *f = fopen(path, "r");
    if (!f)
        return 0;
    char line[INFO_LISTING_LINE];
    bool labelled = false;
    int result = 0;
    while (fgets(line, sizeof line, f)) {
        // Once the label has been seen, lines need not contain it any more. The label's own line
        // is also tested for "XC", so both may stand on one line.
        if (!labelled && !strstr(line, label))
            continue;
        labelled = true;
        if (!strstr(line, "XC"))
            continue;
        double v[3] = {0, 0, 0};
        bool ok = value_after_last_equals(line, &v[0]);
        // The second and third coordinates are taken by position, from the two lines right after
        // the "XC" one, without checking their names. "XC = 10", "YC = 20", "ZC = 5" gives (10,
        // 20, 5); a line without '=' ends the attempt.
        for (int k = 1; k < 3 && ok; k++)
            ok = fgets(line, sizeof line, f) && value_after_last_equals(line, &v[k]);
        if (ok) {
            for (int k = 0; k < 3; k++)
                point[k] = v[k];
            result = 1;
        }
        // Only the first "XC" line after the label is tried, so a failed read never falls through
        // to another point's coordinates.
        break;
    }
    fclose(f);
    return result;
}

// Returns 0 whatever happens; a failure shows only in the messages and in a record left without
// segments. The handlers swallow every exception, which is what lets the listing's removal after
// them run on each path.
int get_centerline_data(tag_t tag, dimension2 *dim2, gco_data *entries, int *cur_id)
{
    const bool dev = translator_options.dev_debug != 0;
    if (dev)
        progress_debug("DEBG : Begin get_centerline_data\n");
    char path[MAX_FSPEC_BUFSIZE] = "";
    make_temp_listing_path(path, LISTING_FILE_TYPE);
    try {
        read_centerline(tag, dim2, entries, cur_id, path);
    } catch (const nx_open::exception &e) {
        std::printf("ERROR : Exception thrown in 'get_centerline_data' for tag %u Message : %s Code : %d\n",
                    (unsigned)tag, e.message.c_str(), e.code);
    } catch (...) {
        std::printf("ERROR : Unknown Exception thrown for CenterLine PMI Tag %u", (unsigned)tag);
    }
    // The listing goes on every path, an exception's included.
    if (path[0])
        uc4561(path, LISTING_FILE_TYPE);
    if (dev)
        progress_debug("DEBG : End get_centerline_data [0]\n");
    return 0;
}

namespace {

// A leader off the annotation plane is stored as pcurve entries after the
// record's entry, which the loop has not counted yet: the record's entry
// and those after it up to the last one made are counted, so the loop
// completes the record at its index and keeps the leader (uncounted, the
// next object's entries took their place and they were lost).
void count_leader_entries(gco_block *store, int id, const int *cur_id)
{
    // Nothing is to be counted when no leader moved the index past the record's, or when the
    // store's count already covers the last entry made.
    if (!store || id < 0 || !cur_id || *cur_id <= id || *cur_id < store->num_ents)
        return;
    if (reserve_record_entry(store, id) != 0)
        return;
    // With the record at 7 and leader entries at 8 and 9, *cur_id is 9 and the count becomes 10.
    // The test keeps a count that is already higher from being lowered.
    if (store->num_ents <= *cur_id)
        store->num_ents = *cur_id + 1;
    if (store->capacity <= store->num_ents)
        expand_gco_block(store, 1);
}

}  // namespace

int get_weld_data(tag_t tag, dimension2 *dim2, gco_data *entries, int *cur_id)
{
    // Kept before the leaders are read, since they advance *cur_id. Without cur_id it is -1, which
    // makes both the extents calculation and count_leader_entries pass the record by.
    const int id = cur_id ? *cur_id : -1;
    try {
        const tag_t part = nx_open::display_part();
        pmi_read_builder scope(nx_open::create_pmi_builder(part, nx_open::PMI_LINE_WELD, tag));
        const nx_open::pmi_annotation_data &data = scope.builder.data;
        double origin[3] = {0, 0, 0};
        // A failed query may have left part of a point behind, so the origin goes back to zero,
        // the same value a weld without an origin point has.
        if (data.weld_origin_point != NULL_TAG && UF_CURVE_ask_point_data(data.weld_origin_point, origin) != 0)
            origin[0] = origin[1] = origin[2] = 0;
        letter_weld_texts(dim2, data.lettering);
        // (taken first: a leader's entries may move the array)
        gco_block *store = reading_store_of(entries);
        // The array pointer is read from the store again on each pass, because the previous leader
        // may have moved it. Each leader catches its own exceptions, so one that fails does not
        // stop those after it.
        for (size_t i = 0; i < data.leaders.size(); i++)
            get_pmi_leader_data2(data.leaders[i], dim2, tag, origin, store ? store->gco_data : entries, id, cur_id);
        count_leader_entries(store, id, cur_id);
    } catch (const nx_open::exception &e) {
        std::printf("ERROR : Exception thrown in 'get_weld_data' for tag %u Message : %s Code : %d\n", (unsigned)tag,
                    e.message.c_str(), e.code);
    } catch (...) {
        std::printf("ERROR : Unknown Exception thrown for Weld PMI Tag %u", (unsigned)tag);
    }
    return 0;
}

namespace {

// Works out where the leader meets the annotation (T), shifts it by the stub, collects arrowhead,
// size and jogs, and hands everything to add_pmi_leader_to_dim2.
void read_leader2(const nx_open::pmi_leader &leader, dimension2 *dim2, tag_t tag, const double origin_point[3],
                  gco_data *entries, int entry_id, int *cur_id)
{
    progress_debug("INFO : in get_pmi_leader_data2()\n");
    const Gco_char_block2 *t = dim2 && dim2->ntext > 0 && dim2->text ? dim2->text[0] : nullptr;
    // The point is turned by the block's axes but not translated: q is the sum of the rows of
    // orient weighted by the point's components. With a first row of (0, 1, 0), the point (5, 0,
    // 0) becomes (0, 5, 0). Without a text block it is taken as it stands.
    double q[3];
    for (int i = 0; i < 3; i++)
        q[i] = t ? t->orient[0][i] * origin_point[0] + t->orient[1][i] * origin_point[1] +
                       t->orient[2][i] * origin_point[2]
                 : origin_point[i];
    double e[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    // Stays -1 until extents are really there; with calculated extents the attribute must also be
    // found, for which only the answer 1 counts.
    int status = -1;
    if (translator_options.calc_dim_extents) {
        if (entries && entry_id >= 0) {
            status = calc_dim2_sim_extents(entries, entry_id);
            if (status == 0 && get_dim_extents_attr(entries[entry_id].attributes, e) != 1)
                status = -1;
        }
    } else {
        status = get_annotation_extenst(tag, dim2, e);
    }
    // The turned origin point is the fallback, and a weld keeps it even when extents are known. A
    // surface finish attaches at its block's origin. Other kinds use the extents: e[0] = 10, e[1]
    // = 4 and e[7] = 8 give (10, 6).
    double T[3] = {q[0], q[1], q[2]};
    if (status == 0 && dim2 && t) {
        if (dim2->dim_type == DIM2_KIND_SURFACE_FINISH) {
            for (int i = 0; i < 3; i++)
                T[i] = t->origin[i];
        } else if (dim2->dim_type != DIM2_KIND_WELD) {
            T[0] = e[0];
            T[1] = (e[1] + e[7]) / 2;
            T[2] = t->origin[2];
        }
    }
    const double *arrow = leader.point;
    progress_debug("INFO : Arrow location %f %f %f\n", arrow[0], arrow[1], arrow[2]);
    int type = 0, subtype = 0;
    // The object's type is asked only for the log; a failure here changes nothing in the leader.
    if (leader.object != NULL_TAG && UF_OBJ_ask_type_and_subtype(leader.object, &type, &subtype) == 0)
        progress_debug("INFO : Leader is attached to object tag %u (type %d, stype %d)\n", (unsigned)leader.object,
                       type, subtype);
    progress_debug("INFO : Stub size = %f ", leader.stub_size);
    // The attachment moves outwards along x by the stub: from x = 10, a stub of 2.5 gives 7.5 on
    // side 0 and 12.5 on side 1. Another side leaves it in place.
    if (leader.stub_size > 1e-4) {
        if (leader.stub_side == 0) {
            progress_debug(" from LEFT");
            T[0] -= leader.stub_size;
        } else if (leader.stub_side == 1) {
            progress_debug(" from RIGHT");
            T[0] += leader.stub_size;
        }
    }
    progress_debug("\n");
    const int all_around = leader.terminator_type == 1 ? 1 : 0;
    progress_debug("INFO : Leader Type = %d (%s)\n", leader.terminator_type,
                   leader.terminator_type == 0   ? "Plain"
                   : leader.terminator_type == 1 ? "Around"
                                                 : "?");
    int symbol_type = 1, symbol_sub_type = 1;
    const char *name = pmi_arrowhead_terminator(leader.arrowhead, PMI_ARROWHEADS_WELD, &symbol_type, &symbol_sub_type);
    progress_debug("INFO : Arrow Type = %d (%s)\n", leader.arrowhead, name);
    // Remains -1.0 when the object's preferences cannot be read; the leader is still added with
    // that value.
    double size = -1.0;
    int mpi[UF_DRF_MPI_COUNT];
    double mpr[UF_DRF_MPR_COUNT];
    char radius[UF_DRF_SYMBOL_BUFSIZE], diameter[UF_DRF_SYMBOL_BUFSIZE];
    if (tag != NULL_TAG && UF_DRF_ask_object_preferences(tag, mpi, mpr, radius, diameter) == 0)
        size = mpr[5];
    // The stand-in's jog list holds three doubles a point: a list that is
    // no whole number of points is a list whose selections do not match.
    std::vector<double> jogs;
    // One count rounds up and the other down, so they agree only for whole points: 6 values give 2
    // and 2, while 7 give 3 and 2. On a mismatch the jogs are dropped and the leader is added
    // without them.
    const int listed = (int)((leader.jogs.size() + 2) / 3), selected = (int)(leader.jogs.size() / 3);
    if (listed > 0) {
        if (listed == selected) {
            jogs = leader.jogs;
            for (int k = 0; k < selected; k++)
                progress_debug("INFO : jog pt (%f %f %f)\n", jogs[3 * k], jogs[3 * k + 1], jogs[3 * k + 2]);
        } else {
            progress_error("ERROR: leader jog count error (%d %d)\n", listed, selected);
        }
    }
    if (!dim2)
        return;
    // Only x and y go on; the z worked out above does not reach the leader.
    const double attach[2] = {T[0], T[1]};
    add_pmi_leader_to_dim2(dim2, arrow, attach, (int)(jogs.size() / 3), jogs.empty() ? nullptr : jogs.data(),
                           all_around, leader.stub_size, leader.stub_side, symbol_type, symbol_sub_type, size,
                           reading_store_of(entries), entry_id, cur_id);
}

}  // namespace

// Always 0: an exception ends this leader alone, and the caller goes on to the next.
int get_pmi_leader_data2(const nx_open::pmi_leader &leader, dimension2 *dim2, tag_t tag, const double origin_point[3],
                         gco_data *entries, int entry_id, int *cur_id)
{
    try {
        read_leader2(leader, dim2, tag, origin_point, entries, entry_id, cur_id);
    } catch (const nx_open::exception &e) {
        std::printf("ERROR : Exception thown in 'get_pmi_leader_data2' for tag %u Message : %s Code : %d\n",
                    (unsigned)tag, e.message.c_str(), e.code);
    } catch (...) {
        std::printf("ERROR : Unknown Exception thown for PMI Leader2 ");
    }
    return 0;
}
