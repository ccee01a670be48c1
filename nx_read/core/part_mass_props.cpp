// Mass properties of the part's solids ("MPROPS": volume, area, centre of
// gravity) on the part's item, and the properties of details and dittos
// placed by their transforms.
#include "nx_read/core/part_data.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "nx_read/core/part_solids.h"
#include "nx_read/core/reader_state.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Works out volume, area and centre of gravity for a part's item and stores them as its MPROPS
// attribute. RD_valprops_UG drives an NX read: it sets an absolute WCS, collects and filters the
// solids, has apply_mprops_ug measure them, and for a detail with dittos puts sums over the
// members in their place. calc_detail_valprops and calc_ditto_valprops call each other to walk
// nested placements, while mass_prop_sums weights the centres by volume. Five-value arrays hold
// volume, area, then centre x, y, z, and transforms act on row vectors.
const double IDENTITY[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

// The five values of an item's "MPROPS", or false.
bool mprops_of(gco_data *entries, int id, double v[5])
{
    // The lookup asks for type 'd' with five values, which is what the loop below reads. v stays
    // untouched when false is returned.
    Gco_attribute *item = find_attribute_item(entries, id, ATTR_MPROPS, 'd', 5);
    if (!item)
        return false;
    for (int i = 0; i < 5; i++)
        v[i] = item->values[i].d;
    return true;
}

// Overwrites an existing attribute in place, so a repeated call leaves one MPROPS on the item, not
// two.
void set_mprops(gco_data *entries, int id, const double v[5])
{
    Gco_attribute *item = find_attribute_item(entries, id, ATTR_MPROPS, 'd', 5);
    if (item) {
        for (int i = 0; i < 5; i++)
            item->values[i].d = v[i];
        return;
    }
    add_double_arr_attribute(entries, id, ATTR_MPROPS, "MPROPS", 5, v);
}

// x R + T of a row point.
void place(const double x[3], const double m[12], double out[3])
{
    // The point is copied first because the multiplication works in place; out may therefore be
    // the same array as x.
    double v[3] = {x[0], x[1], x[2]};
    util_vector_times_matrix3(v, m);
    for (int j = 0; j < 3; j++)
        out[j] = v[j] + m[9 + j];
}

// The ditto's transform as twelve values (rotation rows, translation).
void ditto_transform(const ditto *d, double m[12])
{
    // Matrix row 3, the translation, lands in m[9..11]. The ditto's scale is not part of the
    // result; calc_ditto_valprops applies it separately.
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 3; c++)
            m[3 * r + c] = d->matrix[r][c];
}

// a then b: rotation Ra Rb, translation Ta Rb + Tb.
void compose(const double a[12], const double b[12], double out[12])
{
    // The result is built in r, so out may be a or b. Placing a's translation by b gives the Ta Rb
    // + Tb part: with Ta = (1, 0, 0), a b that turns x into y and Tb = (5, 0, 0), the translation
    // is (5, 1, 0).
    double r[12];
    util_multiply_matrix3(a, b, r);
    place(&a[9], b, &r[9]);
    memcpy(out, r, sizeof r);
}

// A negative id or an entry without a header matches no type. Ids are not compared with the
// store's count, so callers must pass one below it.
bool is_type(const gco_data *entries, int id, int type)
{
    return id >= 0 && entries[id].header && entries[id].header->entity_type == type;
}

}  // namespace

// Takes the detail's values in the detail's own coordinates from calc_detail_valprops, then scales
// and places them by this ditto's transform. parent only enters the composed transform, which
// serves the debug listing: each level up does its own placing, so applying parent here would
// place the centre twice.
void calc_ditto_valprops(gco_data *entries, int ditto_id, double values[5], int mode, const double parent[12])
{
    // Zeroed before the entity test, so a ditto without an entity adds nothing to the caller's
    // sums.
    for (int i = 0; i < 5; i++)
        values[i] = 0;
    const ditto *d = static_cast<const ditto *>(entries[ditto_id].entity);
    if (!d)
        return;
    double own[12], composed[12];
    ditto_transform(d, own);
    compose(own, parent, composed);
    double detail_values[5] = {0, 0, 0, 0, 0};
    calc_detail_valprops(entries, d->detail_id, detail_values, 2, composed);
    // The placed detail: a scale s makes volumes s^3 and areas s^2 as large,
    // and the centre is c (s R) + T in either mode.
    double s = d->scale;
    // With s = 2, a detail of volume 3 and area 5 gives 24 and 20.
    values[0] = detail_values[0] * s * s * s;
    values[1] = detail_values[1] * s * s;
    // The scale goes into the rotation rows only, since the translation is already in the outer
    // coordinates: s = 2, no rotation and T = (10, 0, 0) take a centre (1, 0, 0) to (12, 0, 0).
    double scaled[12];
    for (int i = 0; i < 9; i++)
        scaled[i] = s * own[i];
    for (int j = 0; j < 3; j++)
        scaled[9 + j] = own[9 + j];
    place(&detail_values[2], scaled, &values[2]);
    (void)mode;
}

// Adds the detail's solids, and with mode 2 its dittos, to what values holds on entry; callers
// zero it first to get the detail alone. The sums stay in the detail's own coordinates. A missing
// entity leaves values unchanged.
void calc_detail_valprops(gco_data *entries, int detail_id, double values[5], int mode, const double transform[12])
{
    const detail *dt = static_cast<const detail *>(entries[detail_id].entity);
    if (!dt)
        return;
    mass_prop_sums sums;
    for (int k = 0; k < dt->num_ents; k++) {
        int id = dt->ents[k];
        double v[5];
        if (is_type(entries, id, BREPSOL)) {
            if (!find_attribute_item(entries, id, ATTR_MPROPS, 0, 0)) {
                progress_debug("Error in finding attribute for solid %d\n", id);
                continue;
            }
            if (get_solid_mprops_attribute(entries, id, v) != 0) {
                progress_debug("Error in getting properties for solid %d\n", id);
                continue;
            }
            progress_debug("          solid %d    %f, %f,  %f, %f, %f\n", id, v[0], v[1], v[2], v[3], v[4]);
            double mapped[3];
            // The mapped centre is for the listing. The sum takes v unmapped, because
            // calc_ditto_valprops places the whole detail afterwards.
            place(&v[2], transform, mapped);
            progress_debug(" transformed solid %d, (%d)    %f, %f,  %f, %f, %f\n", id, entries[id].he_id, v[0], v[1],
                           mapped[0], mapped[1], mapped[2]);
            sums.add(v);
        } else if (mode == 2 && is_type(entries, id, DITTO)) {
            // The ditto's centre comes back in this detail's coordinates, so it can be summed
            // beside those of the solids.
            calc_ditto_valprops(entries, id, v, 1, transform);
            progress_debug("     ditto %d   %f, %f,  %f, %f, %f\n", id, v[0], v[1], v[2], v[3], v[4]);
            const ditto *d = static_cast<const ditto *>(entries[id].entity);
            if (d) {
                progress_debug("     transform %f  %f  %f\n", d->matrix[0][0], d->matrix[0][1], d->matrix[0][2]);
                for (int r = 1; r < 4; r++)
                    progress_debug("               %f  %f  %f\n", d->matrix[r][0], d->matrix[r][1], d->matrix[r][2]);
            }
            sums.add(v);
        }
    }
    double moment[3];
    // The moment needs the old volume, so it is formed before values[0] changes. An old volume of
    // 2 at x = 1 and sums of volume 3 and moment 12 give (2 + 12) / 5 = 2.8.
    for (int k = 0; k < 3; k++)
        moment[k] = values[0] * values[2 + k] + sums.moment[k];
    values[0] += sums.volume;
    values[1] += sums.area;
    // Without volume there is no weight to divide by, and the centre keeps its entry value.
    if (values[0] > 0)
        for (int k = 0; k < 3; k++)
            values[2 + k] = moment[k] / values[0];
}

void calc_top_level_valprops(gco_data *entries, int count, double values[5])
{
    mass_prop_sums sums;
    for (int id = 0; id < count; id++) {
        // Only items of usage 'n' count. DETAIL entries are passed over; their contents come in
        // through the dittos that place them.
        if (!entries[id].header || entries[id].header->usage != 'n')
            continue;
        double v[5];
        if (is_type(entries, id, BREPSOL)) {
            if (get_solid_mprops_attribute(entries, id, v) != 0) {
                progress_debug("Error in finding attribute for solid %d\n", id);
                continue;
            }
            progress_debug("          solid %d    %f, %f,  %f, %f, %f\n", id, v[0], v[1], v[2], v[3], v[4]);
            sums.add(v);
        } else if (is_type(entries, id, DITTO)) {
            calc_ditto_valprops(entries, id, v, 1, IDENTITY);
            progress_debug("          ditto %d   %f, %f,  %f, %f, %f\n", id, v[0], v[1], v[2], v[3], v[4]);
            sums.add(v);
        }
    }
    values[0] = sums.volume;
    values[1] = sums.area;
    // Unlike calc_detail_valprops, this overwrites values, with a zero centre when there is no
    // volume.
    for (int k = 0; k < 3; k++)
        values[2 + k] = sums.volume > 0 ? sums.moment[k] / sums.volume : 0;
}

// Reads the detail's stored MPROPS, adds the stored MPROPS of its direct dittos with their centres
// placed by each ditto's matrix, and writes the total back. Because the total replaces its own
// input, a second call on the same detail would add the dittos again. A detail without MPROPS is
// left alone.
void add_ditto_props_to_detail(gco_data *entries, int detail_id)
{
    double total[5];
    if (!mprops_of(entries, detail_id, total))
        return;
    progress_info("Original detail %d props %f,%f,  %f,%f,%f\n", detail_id, total[0], total[1], total[2], total[3],
                  total[4]);
    const detail *dt = static_cast<const detail *>(entries[detail_id].entity);
    mass_prop_sums sums;
    sums.add(total);
    for (int k = 0; dt && k < dt->num_ents; k++) {
        int id = dt->ents[k];
        double v[5];
        // Dittos without MPROPS are passed over, so theirs must be stored before this runs.
        if (!is_type(entries, id, DITTO) || !mprops_of(entries, id, v))
            continue;
        double m[12];
        ditto_transform(static_cast<const ditto *>(entries[id].entity), m);
        double placed[3];
        place(&v[2], m, placed);
        memcpy(&v[2], placed, sizeof placed);
        progress_info("Added ditto %d props %f,%f,  %f,%f,%f\n", id, v[0], v[1], v[2], v[3], v[4]);
        sums.add(v);
    }
    total[0] = sums.volume;
    total[1] = sums.area;
    // At or below 1e-9 the centre stays as it was read, which avoids dividing by next to nothing.
    if (sums.volume > 1e-9)
        for (int k = 0; k < 3; k++)
            total[2 + k] = sums.moment[k] / sums.volume;
    progress_info("Modified detail %d props %f,%f,  %f,%f,%f\n", detail_id, total[0], total[1], total[2], total[3],
                  total[4]);
    set_mprops(entries, detail_id, total);
}

// Cuts the list down in place to what the work view shows, but only when n_given is -1; given
// solids pass unfiltered. The result is 0 in every case, and if NX cannot tell the view or its
// objects, the list stays whole.
int filter_visible_solids_ug(tag_t part, int *n_solids, tag_t *solids, int n_given)
{
    if (n_given != -1)
        return 0;
    tag_t view = NULL_TAG;
    if (UF_VIEW_ask_work_view(&view) != 0)
        return 0;
    int n_visible = 0, n_clipped = 0;
    tag_t *visible = nullptr, *clipped = nullptr;
    if (UF_VIEW_ask_visible_objects(view, &n_visible, &visible, &n_clipped, &clipped) != 0)
        return 0;
    progress_debug("Number visible %d  Number clipped %d\n", n_visible, n_clipped);
    int kept = 0;
    for (int i = 0; i < *n_solids; i++) {
        tag_t owner = NULL_TAG;
        UF_OBJ_ask_owning_part(solids[i], &owner);
        // A solid owned by another part is kept without looking at the view. For the part's own
        // solids only the visible list counts: one found just among the clipped objects is
        // dropped.
        bool shown = owner != part;
        for (int k = 0; !shown && k < n_visible; k++)
            shown = visible[k] == solids[i];
        // kept never runs ahead of i, so no unread tag is overwritten and the order is preserved.
        if (shown)
            solids[kept++] = solids[i];
        else
            progress_debug("Solid %d removed from mass props calc list : not visible in work view\n", (int)solids[i]);
    }
    *n_solids = kept;
    // NX allocated both arrays, so they go back through UF_free, not free.
    UF_free(visible);
    UF_free(clipped);
    return 0;
}

// Measures the solids twice, as one group and one by one, and stores the group's values unless the
// single results put the centre somewhere else. RD_valprops_UG calls it only with at least one
// solid.
int apply_mprops_ug(gco_data *entries, int gco_id, int n_solids, const tag_t *solids)
{
    progress_info("Apply mass props\n");
    bool inches = units_are_inches(translator_options.units_factor, 0.1);
    int units = inches ? 1 : 4;
    // s brings NX's lengths to the store's unit, squared for areas and cubed for volumes: with s =
    // 1000 a volume of 0.002 becomes 2,000,000, an area of 0.1 becomes 100,000 and a centre
    // coordinate of 0.05 becomes 50.
    double s = inches ? 1.0 : 1000.0;
    double acc[11] = {1.0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    double props[47], stats[13];
    // NX's call takes a non-const tag array, hence the copy of the caller's list.
    std::vector<tag_t> all(solids, solids + n_solids);
    int status = UF_MODL_ask_mass_props_3d(all.data(), n_solids, 1, units, 0.0, 1, acc, props, stats);
    if (status != 0) {
        // No MPROPS: the read counts what NX could not give.
        check_uf_status("UF_MODL_ask_mass_props_3d", status);
        translator_options.read_status = 1;
        return status;
    }
    // NX's results: [0] area, [1] volume, [3..5] centre of mass.
    double group[5] = {props[1] * s * s * s, props[0] * s * s, props[3] * s, props[4] * s, props[5] * s};
    progress_debug("For gco id %d, with %d solids, %f, %f,    %f, %f, %f\n", gco_id, n_solids, group[0], group[1],
                   group[2], group[3], group[4]);
    mass_prop_sums individual;
    bool keep_group = false;
    // The group's values have already been taken out of props, which this loop overwrites.
    for (int i = 0; i < n_solids; i++) {
        tag_t one = solids[i];
        status = UF_MODL_ask_mass_props_3d(&one, 1, 1, units, 0.0, 1, acc, props, stats);
        if (status != 0) {
            progress_debug("     solid %d, error %d\n", i, status);
            continue;
        }
        // A solid whose first five results are all next to nothing gets a second try at reduced
        // accuracy before the store is searched for its values.
        bool tiny = props[0] < 1e-11 && props[1] < 1e-11 && props[2] < 1e-11 && props[3] < 1e-11 && props[4] < 1e-11;
        if (tiny) {
            double again[47];
            acc[0] = 0.95;
            int st = UF_MODL_ask_mass_props_3d(&one, 1, 1, units, 0.0, 1, acc, again, stats);
            bool better = st == 0 && (again[0] > 1e-11 || again[1] > 1e-11 || again[2] > 1e-11 || again[3] > 1e-11 ||
                                      again[4] > 1e-11);
            if (better) {
                memcpy(props, again, sizeof props);
                progress_debug("Reduced accuracy values\n");
            } else {
                progress_debug("Reduced accuracy value calc failed");
                acc[0] = 1.0;
                // A detail may know the solid's properties from its B-rep.
                bool reset = false;
                const detail *dt =
                    is_type(entries, gco_id, DETAIL) ? static_cast<const detail *>(entries[gco_id].entity) : nullptr;
                for (int m = 0; dt && !reset && m < dt->num_ents; m++) {
                    int id = dt->ents[m];
                    double known[5];
                    // he_id holds the NX body tag that RD_ps_solid_UG stored, which ties the
                    // measured solid to its B-rep entry.
                    if (!is_type(entries, id, BREPSOL) || entries[id].he_id != (int32_t)one ||
                        !mprops_of(entries, id, known))
                        continue;
                    // Known values are in the store's unit, so they are divided here to cancel the
                    // scaling applied when v is filled. With s = 1000 a known volume of 8000
                    // becomes 0.000008 and then 8000 again.
                    props[1] = known[0] / (s * s * s);
                    props[0] = known[1] / (s * s);
                    for (int k = 0; k < 3; k++)
                        props[3 + k] = known[2 + k] / s;
                    reset = true;
                    progress_continue(" : reset from solid properties");
                }
                // With no usable figures for this solid the single sums are incomplete and must
                // not replace the group's.
                if (!reset)
                    keep_group = true;
                progress_continue("\n");
            }
        }
        double v[5] = {props[1] * s * s * s, props[0] * s * s, props[3] * s, props[4] * s, props[5] * s};
        progress_debug("     solid %d,  %10d     %f, %f,    %f, %f, %f\n", i, (int)one, v[0], v[1], v[2], v[3], v[4]);
        individual.add(v);
    }
    double result[5];
    memcpy(result, group, sizeof result);
    // A single solid is its own group, so the comparison needs two or more.
    if (individual.volume > 0 && n_solids > 1) {
        double c[3];
        for (int k = 0; k < 3; k++)
            c[k] = individual.moment[k] / individual.volume;
        progress_debug("     all solids individual     %f, %f,    %f, %f, %f\n", individual.volume, individual.area,
                       c[0], c[1], c[2]);
        progress_debug("     all solids as group       %f, %f,    %f, %f, %f\n", group[0], group[1], group[2], group[3],
                       group[4]);
        double err = 0;
        bool differs = false;
        for (int k = 0; k < 3; k++) {
            differs = differs || fabs(c[k] - group[2 + k]) > 0.001;
            err += (c[k] - group[2 + k]) * (c[k] - group[2 + k]);
        }
        // Only a centre coordinate off by more than 0.001 brings the switch; a difference in
        // volume or area alone does not. Centres (10, 0, 0.002) and (10, 0, 0) differ, with a
        // logged distance of 0.002.
        if (differs && !keep_group) {
            progress_info(" replace solids as group because err = %f\n", sqrt(err));
            result[0] = individual.volume;
            result[1] = individual.area;
            memcpy(&result[2], c, sizeof c);
        }
    }
    add_double_arr_attribute(entries, gco_id, ATTR_MPROPS, "MPROPS", 5, result);
    return status;
}

// Returns -1 without memory, otherwise the status of collecting or measuring the solids. The WCS
// and the debug flag are shared state changed for the duration of the call; the early return comes
// before the WCS is touched and so restores only the flag.
int RD_valprops_UG(tag_t part, gco_data *entries, int gco_id, int n_given, const tag_t *given)
{
    // The listing is wanted whatever the run's debug level; the level comes
    // back as it was.
    int saved_debug = g_run_log.progress_debug_enabled;
    g_run_log.progress_debug_enabled = 1;
    int capacity = 50, count = 0;
    tag_t *list = (tag_t *)malloc((size_t)capacity * sizeof(tag_t));
    if (!list) {
        progress_warning("Warning - Unable to process Val Props due to memory loss\n");
        g_run_log.progress_debug_enabled = saved_debug;
        return -1;
    }
    tag_t old_wcs = NULL_TAG;
    UF_CSYS_ask_wcs(&old_wcs);
    if (qxl_debug_set && old_wcs != NULL_TAG) {
        tag_t m = NULL_TAG;
        double origin[3] = {0, 0, 0}, v[9] = {0};
        if (UF_CSYS_ask_csys_info(old_wcs, &m, origin) == 0 && UF_CSYS_ask_matrix_values(m, v) == 0) {
            progress_debug("INFO : Current Csys Org = %f %f %f\n", origin[0], origin[1], origin[2]);
            progress_debug("INFO : Current Csys Matrix = %f %f %f\n", v[0], v[1], v[2]);
            progress_debug("INFO :                       %f %f %f\n", v[3], v[4], v[5]);
            progress_debug("INFO :                       %f %f %f\n", v[6], v[7], v[8]);
        }
    }
    // An absolute WCS, so that NX gives the centres in absolute coordinates.
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, origin[3] = {0, 0, 0};
    tag_t matrix = NULL_TAG, absolute = NULL_TAG;
    if (UF_CSYS_create_matrix(identity, &matrix) == 0 && UF_CSYS_create_csys(origin, matrix, &absolute) == 0)
        UF_CSYS_set_wcs(absolute);
    // n_given steers both calls: -1 walks the whole part and turns the view filter on, while 0 or
    // more takes the given tags as they are. After a failure the list is still valid to free, but
    // nothing is measured.
    int status = collect_part_solids_ug(part, &count, &list, &capacity, n_given, given);
    filter_visible_solids_ug(part, &count, list, n_given);
    if (status == 0 && count > 0)
        status = apply_mprops_ug(entries, gco_id, count, list);
    // This part does not depend on the status above: a detail made up only of dittos has no solids
    // for NX to measure, yet still needs its sums.
    const entity_header *h = entries[gco_id].header;
    if (h && h->entity_type == DESIGN) {
        progress_debug("apply_detail_valprops design %d  check properties\n", gco_id);
    } else if (h && h->entity_type == DETAIL) {
        const detail *dt = static_cast<const detail *>(entries[gco_id].entity);
        bool has_ditto = false;
        for (int k = 0; dt && k < dt->num_ents; k++)
            has_ditto = has_ditto || is_type(entries, dt->ents[k], DITTO);
        double sums[5] = {0, 0, 0, 0, 0};
        progress_debug("apply_detail_valprops detail %d  check properties\n", gco_id);
        calc_detail_valprops(entries, gco_id, sums, 2, IDENTITY);
        progress_debug("             %f, %f,  %f, %f, %f\n", sums[0], sums[1], sums[2], sums[3], sums[4]);
        progress_debug("apply_detail_valprops detail %d  end\n", gco_id);
        // NX measured the collected solids only. With dittos among the members, the sums over all
        // members take the place of those values, or become the item's first MPROPS.
        if (has_ditto) {
            double old[5];
            if (mprops_of(entries, gco_id, old))
                for (int k = 0; k < 3; k++)
                    progress_info("Reset props from %f to %f\n", old[2 + k], sums[2 + k]);
            set_mprops(entries, gco_id, sums);
        }
    }
    free(list);
    // The old WCS goes back first, so that the coordinate system deleted below is no longer the
    // one in use. It is deleted before the matrix it was built on.
    if (old_wcs != NULL_TAG)
        UF_CSYS_set_wcs(old_wcs);
    // The part is left as it was found: the coordinate system and its
    // matrix go again.
    if (absolute != NULL_TAG)
        UF_OBJ_delete_object(absolute);
    if (matrix != NULL_TAG)
        UF_OBJ_delete_object(matrix);
    g_run_log.progress_debug_enabled = saved_debug;
    return status;
}
