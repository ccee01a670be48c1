// Validation properties; see valprops.h.
#include "nx_write/core/valprops.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/store_scaling.h"
#include "nx_read/core/part_solids.h"
#include "nx_read/views/feature_lists.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The code under which compare_mass_props_ug stores what NX calculated for a single solid. The
// debug sums of the apply functions read it back beside ATTR_MPROPS.
const int ATTR_MPROPS_CALCULATED = 980001;
// Nested dittos deeper than this hold a detail that contains itself.
const int MAX_NESTING = 64;

// -1 stands for a negative id or an entry without a header, so callers can compare the result with
// an entity type without testing the header first.
int type_of(const gco_data *entries, int id)
{
    return id >= 0 && entries[id].header ? entries[id].header->entity_type : -1;
}

// The five values of attribute `code` on an entry: 1 found, 0 without the
// attribute, -1 when its values cannot be read.
int props_of(gco_data *entries, int id, int code, double v[5])
{
    // `n` goes in as the room in `v` and is tested again after the call: a list of fewer than five
    // values counts as unreadable, so no caller works with a half-filled array.
    int row = 0, n = 5;
    if (get_attribute_index(entries, id, code, &row) != 0)
        return 0;
    if (get_attribute_double_values(entries, id, row, &n, v) != 0 || n < 5)
        return -1;
    return 1;
}

// Declared ahead because detail_sum and ditto_sum call each other: a detail may hold dittos, and a
// ditto places a detail.
void detail_sum(gco_data *entries, int detail_id, int code, bool dittos, int depth, mass_prop_sums *s);

// Gives the properties of the detail that a ditto places, with the centroid moved into the
// coordinates the ditto stands in. The order is volume, area, then centroid x, y, z, as in the
// other five-value arrays here.
void ditto_sum(gco_data *entries, int ditto_id, int code, int depth, double out[5])
{
    // The zeros come first because the early return below hands them out as the result, and the
    // callers add them like any other.
    for (int i = 0; i < 5; i++)
        out[i] = 0;
    const ditto *d = static_cast<const ditto *>(entries[ditto_id].entity);
    if (!d || depth > MAX_NESTING || type_of(entries, d->detail_id) != DETAIL)
        return;
    mass_prop_sums inner;
    // Inside a placed detail nested dittos are followed whatever the outermost caller chose. The
    // depth grows by one for each ditto entered, which ends a detail that contains itself.
    detail_sum(entries, d->detail_id, code, true, depth + 1, &inner);
    double v[5];
    inner.put(v);
    out[0] = v[0];
    out[1] = v[1];
    // Rows 0 to 2 of the matrix turn the centroid and the scale stretches it; row 3 is the shift
    // and is not scaled. With unit axes, scale 2 and shift (10, 0, 0), a centroid (1, 0, 0) lands
    // at 10 + 2 * 1 = 12 in x.
    for (int j = 0; j < 3; j++)
        out[2 + j] =
            d->matrix[3][j] + d->scale * (v[2] * d->matrix[0][j] + v[3] * d->matrix[1][j] + v[4] * d->matrix[2][j]);
}

// Adds the detail's solids to `s`, and its dittos only when `dittos` is set. A solid whose values
// are missing or unreadable gets a debug line and is left out, so the sum may cover fewer solids
// than the detail holds. `detail_id` must name a detail, as its record is cast without a test.
void detail_sum(gco_data *entries, int detail_id, int code, bool dittos, int depth, mass_prop_sums *s)
{
    const detail *dt = static_cast<const detail *>(entries[detail_id].entity);
    for (int k = 0; dt && k < dt->num_ents; k++) {
        int id = dt->ents[k];
        double v[5];
        if (type_of(entries, id) == BREPSOL) {
            int found = props_of(entries, id, code, v);
            if (found == 1)
                s->add(v);
            else
                progress_debug(found == 0 ? "Error in finding attribute for solid %d\n"
                                          : "Error in getting properties for solid %d\n",
                               id);
        } else if (dittos && type_of(entries, id) == DITTO) {
            ditto_sum(entries, id, code, depth, v);
            s->add(v);
        }
    }
}

// Only the area, v[1], is used of an open body. A missing or unreadable attribute counts as 0, so
// the sums go on without it.
double opensol_area(gco_data *entries, int id, int code)
{
    double v[5];
    int found = props_of(entries, id, code, v);
    if (found != 1) {
        progress_debug(
            found == 0 ? "Error in finding attribute for opensol %d\n" : "Error in getting properties for opensol %d\n",
            id);
        return 0;
    }
    return v[1];
}

double detail_opensol_areas(gco_data *entries, int detail_id, int code, bool dittos, int depth)
{
    double area = 0;
    const detail *dt = static_cast<const detail *>(entries[detail_id].entity);
    // The depth test sits in the loop condition, so a detail nested too deep adds 0 instead of
    // recursing further.
    for (int k = 0; dt && k < dt->num_ents && depth <= MAX_NESTING; k++) {
        int id = dt->ents[k];
        if (type_of(entries, id) == OPENSOL) {
            double a = opensol_area(entries, id, code);
            progress_debug("        opensol %d   area %f\n", id, a);
            area += a;
        } else if (dittos && type_of(entries, id) == DITTO) {
            const ditto *d = static_cast<const ditto *>(entries[id].entity);
            // The type is tested before the call because detail_opensol_areas casts the record
            // without looking.
            if (d && type_of(entries, d->detail_id) == DETAIL) {
                double a = detail_opensol_areas(entries, d->detail_id, code, true, depth + 1);
                progress_debug("          ditto %d area %f\n", id, a);
                area += a;
            }
        }
    }
    return area;
}

const char *kind_word(int type)
{
    return type == DITTO ? "Instance" : type == DETAIL || type == DESIGN ? "Detail" : "Solid";
}

// Percent of the value read: 101 against 100 gives 1. A value read as practically zero gives a
// flat 100 in place of a division by almost nothing.
double deviation(double calculated, double read)
{
    return std::fabs(read) < 1e-13 ? 100.0 : std::fabs(100 * (calculated - read) / read);
}

// The design's or detail's bodies, collected into a new list; false when
// memory fails.
bool new_tag_list(tag_t **list, int *capacity)
{
    *capacity = 50;
    *list = static_cast<tag_t *>(std::malloc(50 * sizeof(tag_t)));
    if (*list)
        return true;
    progress_warning("Warning - Unable to process Val Props due to memory loss\n");
    return false;
}

// Prints nothing when volume and area do not add up to more than zero, as when no solid carried
// the attribute.
void print_sums(const char *label, const double s[5])
{
    if (s[0] + s[1] > 0)
        progress_debug("%s%f, %f,  %f, %f, %f\n", label, s[0], s[1], s[2], s[3], s[4]);
}

}  // namespace

// Takes the accuracy from the environment when the text is one number from 0 to 1, both ends
// included, and 0.99 otherwise. "0.9 " is accepted; "0.9x", "1.5" and an empty text give the
// default.
double mass_prop_accuracy(void)
{
    const char *text = std::getenv("QX_UG_MASS_PROP_ACC");
    if (!text || !*text)
        return 0.99;
    char *end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a value left from
    // earlier would be taken for a failure.
    errno = 0;
    double v = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\t'))
        end++;
    // `end` still at `text` means no digits were read, and a character left after the blanks means
    // trailing text.
    if (errno != 0 || end == text || (end && *end) || !std::isfinite(v) || v < 0 || v > 1)
        return 0.99;
    return v;
}

// `dittos` decides only whether the dittos directly in this detail count; deeper ones follow from
// ditto_sum.
void sum_detail_solid_props(gco_data *entries, int detail_id, int code, bool dittos, double sums[5])
{
    mass_prop_sums s;
    detail_sum(entries, detail_id, code, dittos, 0, &s);
    s.put(sums);
}

void ditto_solid_props(gco_data *entries, int ditto_id, int code, double sums[5])
{
    ditto_sum(entries, ditto_id, code, 0, sums);
}

void sum_design_solid_props(gco_data *entries, int num_ents, int code, double sums[5])
{
    mass_prop_sums s;
    for (int id = 0; id < num_ents; id++) {
        // Only entries of usage 'n' are counted directly. A detail's solid that passed this test
        // as well would be counted twice, here and through the ditto that places its detail.
        if (!entries[id].header || entries[id].header->usage != 'n')
            continue;
        double v[5];
        if (type_of(entries, id) == BREPSOL) {
            int found = props_of(entries, id, code, v);
            if (found != 1) {
                progress_debug(found == 0 ? "Error in finding attribute for solid %d\n"
                                          : "Error in getting properties for solid %d\n",
                               id);
                continue;
            }
            progress_debug("          solid %d    %f, %f,  %f, %f, %f\n", id, v[0], v[1], v[2], v[3], v[4]);
            s.add(v);
        } else if (type_of(entries, id) == DITTO) {
            ditto_sum(entries, id, code, 0, v);
            progress_debug("          ditto %d   %f, %f,  %f, %f, %f\n", id, v[0], v[1], v[2], v[3], v[4]);
            s.add(v);
        }
    }
    s.put(sums);
}

double sum_design_opensol_areas(gco_data *entries, int design, int code)
{
    double area = 0;
    // The search ends before the design's own index, unlike sum_design_solid_props, which goes
    // through num_ents entries. Open bodies stored behind the design are not counted.
    for (int id = 0; id < design; id++) {
        if (!entries[id].header || entries[id].header->usage != 'n')
            continue;
        if (type_of(entries, id) == OPENSOL) {
            double a = opensol_area(entries, id, code);
            progress_debug("        opensol %d  area %f\n", id, a);
            area += a;
        } else if (type_of(entries, id) == DITTO) {
            const ditto *d = static_cast<const ditto *>(entries[id].entity);
            if (d && type_of(entries, d->detail_id) == DETAIL) {
                // The depth starts at 1 because one ditto has already been entered; nested dittos
                // are followed.
                double a = detail_opensol_areas(entries, d->detail_id, code, true, 1);
                progress_debug("          ditto %d area %f\n", id, a);
                area += a;
            }
        }
    }
    return area;
}

double sum_detail_opensol_areas(gco_data *entries, int detail_id, int code, bool dittos)
{
    return detail_opensol_areas(entries, detail_id, code, dittos, 0);
}

// Measures the bodies as one set with NX, converts the figures to the part's unit and prints them
// against the values stored on entry `index`. A status other than 0 from NX is returned at once.
// Without stored values the figures are only printed and the result is 0, but `deviations` and
// `distance` are then left untouched, so a caller that reads them must set them beforehand.
int compare_mass_props_ug(gco_data *entries, int index, int n_bodies, const tag_t *bodies, double deviations[5],
                          double *distance)
{
    double accuracy = mass_prop_accuracy();
    progress_info("INFO : Using Accuracy of %f for Mass Props calculation\n", accuracy);
    const bool in = units_are_inches(translator_options.units_factor, 0.1);
    const int units = in ? 1 : 4;
    // In the metric case NX reports in metres while the store and the printout use mm, hence 1000.
    const double scale = in ? 1.0 : 1000.0;
    const char *unit_word = in ? "in" : "mm";
    double acc[11] = {accuracy};
    double mp[47], stats[13];
    // The bodies are copied because the NX call wants a list it could write to, while the caller's
    // is const.
    std::vector<tag_t> all(bodies, bodies + n_bodies);
    int status = UF_MODL_ask_mass_props_3d(all.data(), n_bodies, 1, units, 0.0, 1, acc, mp, stats);
    if (check_uf_status("calling UF_MODL_ask_mass_props_3d", status) != 0)
        return status;
    // NX gives the area first and the volume second, so they change places here. The scale enters
    // once per dimension: 0.001 cubic metres become 1,000,000 mm**3, and 0.06 square metres 60,000
    // mm**2.
    double calc[5] = {mp[1] * scale * scale * scale, mp[0] * scale * scale, mp[3] * scale, mp[4] * scale,
                      mp[5] * scale};
    int type = type_of(entries, index);
    // Stored for a lone solid only, since figures for several bodies belong to no single entry.
    // The "calced" debug sums therefore cover only solids that have been through here.
    if (n_bodies == 1 && type == BREPSOL)
        add_double_arr_attribute(entries, index, ATTR_MPROPS_CALCULATED, "MPROPS", 5, calc);
    double read[5];
    // The second lookup runs only when the first finds nothing, so the solid's own attribute wins
    // when both exist.
    bool have =
        get_solid_mprops_attribute(entries, index, read) == 0 || get_mprops_attribute(entries, index, read) == 0;
    const char *kind = kind_word(type);
    bool instance = type == DITTO;
    if (!have) {
        progress_info("\n");
        progress_info("INFO : MASS PROPERTIES PRINT\n");
        // Volume and area are left out for an instance, here as well as in the comparison below;
        // only its centre is printed.
        if (!instance) {
            progress_info("INFO : Total volume      : %-12.8g %s**3\n", calc[0], unit_word);
            progress_info("INFO : Wetted Area       : %-12.8g %s**2\n", calc[1], unit_word);
        }
        progress_info("INFO : Centre of gravity : %-12.8f %-12.8f %-12.8f %s\n\n", calc[2], calc[3], calc[4],
                      unit_word);
        return 0;
    }
    char name[64];
    char *own = get_tag_attribute(entries, index);
    std::string tag_text = own ? own : "";
    std::free(own);
    if (!own) {
        std::snprintf(name, sizeof name, "GCO %d", index);
        tag_text = name;
    }
    const char *tag = tag_text.c_str();
    // The array mixes units: the first two values are percentages, the last three are distances in
    // the part's unit.
    double dev[5];
    dev[0] = deviation(calc[0], read[0]);
    dev[1] = deviation(calc[1], read[1]);
    if (dev[1] > 0.001 && (type == DETAIL || type == DESIGN) && read[1] > calc[1]) {
        double s = type == DETAIL ? sum_detail_opensol_areas(entries, index, ATTR_MPROPS, false)
                                  : sum_design_opensol_areas(entries, index, ATTR_MPROPS);
        if (s > 0 && s < read[1]) {
            double corrected = std::fabs(100 * (calc[1] - read[1] + s) / (read[1] - s));
            if (corrected < dev[1])
                dev[1] = corrected;
            calc[1] -= s;
            progress_debug("##Corrected area calcs\n");
        }
    }
    double d2 = 0;
    for (int k = 0; k < 3; k++) {
        dev[2 + k] = std::fabs(calc[2 + k] - read[2 + k]);
        d2 += dev[2 + k] * dev[2 + k];
    }
    // The straight distance between the two centroids: deviations of 3, 4 and 0 give 5.
    double dist = std::sqrt(d2);
    progress_info("\n");
    progress_info("INFO : MASS PROPERTIES COMPARISON (%s: %s)\n", kind, tag);
    if (!instance) {
        progress_info(
            "INFO : Total volume (input) : %-12.8g : (output) : %-12.8g %s**3 : Deviation "
            "%-7.4f %% \n",
            read[0], calc[0], unit_word, dev[0]);
        progress_info(
            "INFO : Wetted Area  (input) : %-12.8g : (output) : %-12.8g %s**2 : Deviation "
            "%-7.4f %% \n",
            read[1], calc[1], unit_word, dev[1]);
    }
    const char axes[3] = {'X', 'Y', 'Z'};
    for (int k = 0; k < 3; k++)
        progress_info(
            "INFO : Centroid %c   (input) : %-12.8f : (output) : %-12.8f %s    : Deviation "
            "%-7.4f \n",
            axes[k], read[2 + k], calc[2 + k], unit_word, dev[2 + k]);
    progress_info("INFO : Centroid Deviation   : %-7.4f %s \n\n", dist, unit_word);
    // Both outputs are optional; the apply functions pass null and use only the printout.
    if (deviations)
        std::memcpy(deviations, dev, sizeof dev);
    if (distance)
        *distance = dist;

    // A printout only: the deviations and the distance are already handed out, so nothing below
    // changes the comparison. `mp` can be reused because `calc` keeps the totals.
    if (n_bodies > 1 && std::getenv("QX_DO_INDIVIDUAL_SOLIDS")) {
        progress_info("For gco id %d, with %d solids     %f, %f,    %f, %f, %f\n", index, n_bodies, calc[0], calc[1],
                      calc[2], calc[3], calc[4]);
        mass_prop_sums s;
        double one_acc[11] = {accuracy};
        for (int i = 0; i < n_bodies; i++) {
            tag_t body = bodies[i];
            if (UF_MODL_ask_mass_props_3d(&body, 1, 1, units, 0.0, 1, one_acc, mp, stats) != 0) {
                progress_info("     solid %d, error %d\n", i, status);
                continue;
            }
            // A body whose first five figures are all practically zero is measured again with a
            // lower accuracy.
            bool tiny = true;
            for (int k = 0; k < 5; k++)
                tiny = tiny && std::fabs(mp[k]) < 1e-13;
            if (tiny) {
                // The second attempt has its own buffer, so the first figures survive when it
                // fails or brings nothing better.
                double again[47];
                one_acc[0] = 0.95;
                if (UF_MODL_ask_mass_props_3d(&body, 1, 1, units, 0.0, 1, one_acc, again, stats) == 0) {
                    bool better = false;
                    for (int k = 0; k < 5; k++)
                        better = better || again[k] > 1e-13;
                    if (better) {
                        std::memcpy(mp, again, sizeof mp);
                        progress_info("Reduced accuracy values\n");
                    }
                }
                one_acc[0] = 1.0;
            }
            // The same order and scaling as for `calc`, so that these lines can be compared with
            // the total printed first.
            double v[5] = {mp[1] * scale * scale * scale, mp[0] * scale * scale, mp[3] * scale, mp[4] * scale,
                           mp[5] * scale};
            progress_info("     solid %d,  %10u     %f, %f,    %f, %f, %f\n", i, body, v[0], v[1], v[2], v[3], v[4]);
            s.add(v);
        }
        // Without any volume there is nothing to print as a total, so the closing line is dropped.
        if (s.volume > 0) {
            double v[5];
            s.put(v);
            progress_info("     all solids                %f, %f,    %f, %f, %f\n", v[0], v[1], v[2], v[3], v[4]);
        }
    }
    return 0;
}

int print_mass_props_ug(gco_data *entries, int index, int n_bodies, const tag_t *bodies, double deviations[5],
                        double *distance)
{
    return compare_mass_props_ug(entries, index, n_bodies, bodies, deviations, distance);
}

int apply_detail_valprops(tag_t part, gco_block *block, int index, int num_ents)
{
    tag_t *list = nullptr;
    int capacity = 0, count = 0;
    if (!new_tag_list(&list, &capacity))
        return -1;
    // The collector gets the addresses of the list and its capacity and may replace the list by a
    // larger one, so only `list` as it stands after the call may be used and freed.
    int status = collect_part_solids_ug(part, &count, &list, &capacity, -1, nullptr);
    gco_data *entries = block->gco_data;
    // A part without bodies is no failure: the comparison is skipped and the collector's status
    // returned. Otherwise the status of the comparison replaces it.
    if (status != -1 && count > 0)
        status = compare_mass_props_ug(entries, index, count, list, nullptr, nullptr);
    std::free(list);
    // The debug sums read stored attributes only and leave `status` as it is. They set the values
    // read from the source beside those NX calculated.
    if (translator_options.debug_level) {
        double s[5];
        if (type_of(entries, index) == DESIGN) {
            progress_debug("apply_detail_valprops design %d  check properties\n", index);
            sum_design_solid_props(entries, num_ents, ATTR_MPROPS, s);
            print_sums("  read       ", s);
            sum_design_solid_props(entries, num_ents, ATTR_MPROPS_CALCULATED, s);
            print_sums("  calced     ", s);
            progress_debug("apply_detail_valprops design %d  end\n", index);
        } else {
            progress_debug("apply_detail_valprops detail %d  check properties\n", index);
            // Dittos are left out here, so the sum covers only the solids that lie directly in the
            // detail.
            sum_detail_solid_props(entries, index, ATTR_MPROPS, false, s);
            print_sums("##read       ", s);
            sum_detail_solid_props(entries, index, ATTR_MPROPS_CALCULATED, false, s);
            print_sums("##calced     ", s);
            progress_debug("apply_detail_valprops detail %d  end\n", index);
        }
    }
    return status;
}

// The same course as apply_detail_valprops, but the bodies come from one occurrence. The centroid
// is thus compared where the instance stands, and the debug sums use the placed values of
// ditto_solid_props.
int apply_ditto_valprops(tag_t occurrence, gco_data *entries, int index)
{
    tag_t *list = nullptr;
    int capacity = 0, count = 0;
    if (!new_tag_list(&list, &capacity))
        return -1;
    int status = collect_occ_solids_ug(occurrence, &count, &list, &capacity);
    if (status != -1 && count > 0)
        status = compare_mass_props_ug(entries, index, count, list, nullptr, nullptr);
    std::free(list);
    if (translator_options.debug_level) {
        double s[5];
        progress_debug("apply_ditto_valprops ditto %d  check properties\n", index);
        ditto_solid_props(entries, index, ATTR_MPROPS, s);
        print_sums("##read       ", s);
        ditto_solid_props(entries, index, ATTR_MPROPS_CALCULATED, s);
        print_sums("##calced     ", s);
        progress_debug("apply_ditto_valprops ditto %d  end\n", index);
    }
    return status;
}
