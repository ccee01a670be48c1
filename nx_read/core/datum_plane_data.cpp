// Datum planes into the store (datum_plane_data.h).
#include "nx_read/core/datum_plane_data.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/curve_readers.h"
#include "nx_read/core/datum_readers.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/core/surface_readers.h"
#include "nx_read/core/two_point_string.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_geometry/nx_open_datums.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace {

// A set debug flag is not enough: the trace needs the value to be exactly "2".
bool trace_on()
{
    return qxl_debug_set && qxl_debug_value == "2";
}

// Hands its argument back unchanged, so an exit can log and return in one statement.
int end_trace(int result)
{
    if (trace_on())
        progress_debug("DEBG : End get_datum_plane_data [%d]\n", result);
    return result;
}

// Whether the plane is read: the plane of a DATUM_PLANE feature, or any
// with the border option on.
bool plane_wanted(tag_t tag)
{
    // The name only goes into the trace line below, so a failed enquiry blanks it and has no
    // effect on the decision.
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (UF_OBJ_ask_name(tag, name) != 0)
        name[0] = '\0';
    tag_t feature = NULL_TAG;
    // A plane without a feature, or one whose feature enquiry fails, is read: only a feature that
    // was found can rule it out.
    if (check_uf_status("UF_MODL_ask_object_feat", UF_MODL_ask_object_feat(tag, &feature)) != 0 || feature == NULL_TAG)
        return true;
    std::string type = feature_text(UF_MODL_ask_feat_type, feature, "UF_MODL_ask_feat_type");
    std::string fname = feature_text(UF_MODL_ask_feat_name, feature, "UF_MODL_ask_feat_name");
    progress_debug("INFO : Datum Plane (Type %s) Tag %d has name '%s' and feature tag %d '%s'\n", type.c_str(),
                   (int)tag, name, (int)feature, fname.c_str());
    // This is a substring match, so longer type texts containing DATUM_PLANE pass as well. When
    // the type cannot be read the text is empty and counts as another feature's.
    if (type.find("DATUM_PLANE") == std::string::npos && !translator_options.create_datum_plane_border) {
        progress_debug("INFO : Datum plane is subordinate to other axis system\n");
        return false;
    }
    return true;
}

// Works in place. With f = 1/25.4 a coordinate of 254 becomes 10.
void scale_point(double p[3], double f)
{
    for (int i = 0; i < 3; i++)
        p[i] *= f;
}

}  // namespace

// The plane entry is completed and counted first, then the border lines follow it one by one. Each
// entry is counted only when it is complete, so a failure or exception further on keeps what was
// stored before it.
int get_datum_plane_data(tag_t tag, gco_data *entries, int *count)
{
    if (trace_on())
        progress_debug("DEBG : Begin get_datum_plane_data\n");
    try {
        if (!plane_wanted(tag))
            return end_trace(0);
        nx_open::datum_plane dp = nx_open::get_datum_plane(tag);
        // One factor serves the origin and the four corners, which keeps plane and border in the
        // same units. The normal is a direction and is not scaled.
        const double f = unit_conversion_factor();
        scale_point(dp.origin, f);
        const char visible = dp.blanked ? 'n' : 'y';
        const int rgb = get_ug_colour_rgb(dp.color);
        gco_data &e = entries[*count];
        plane *pl = nullptr;
        entity_header *h = create_entity_header(HEADER_FIELDS, PLANE, dp.layer, 'm', 'y', visible, 'n');
        // If the header fails, the record is not attempted, so the header is the only thing that
        // can need freeing here. *count has not moved yet.
        if (h == nullptr || make_plane_record(dp.origin, dp.normal, &pl) != 0) {
            if (h != nullptr)
                free_entity_header(&h);
            progress_error("Error : reading datum plane (tag %d)\n", (int)tag);
            return end_trace(-1);
        }
        e.entity = pl;
        e.header = h;
        // The plane carries its tag also under its border lines: without it
        // the entry read as erased (-1) and the plane was read again.
        e.he_id = (int32_t)tag;
        (*count)++;
        const translator_option_state &o = translator_options;
        // The plane is already counted, so leaving from here on returns 0 even when no border is
        // drawn.
        if (o.read_pmi != 1 || !o.create_datum_plane_border)
            return end_trace(0);
        double c[4][3];
        try {
            nx_open::datum_plane_get_corner_points(tag, c[0], c[1], c[2], c[3]);
        } catch (const nx_open::exception &x) {
            // Only the "not supported" code means a plane without a border. Any other code goes on
            // to the outer handler, which logs it and still ends with 0.
            if (x.code != NX_ERR_NOT_SUPPORTED)
                throw;
            // A plane NX shows without a border of its own has no lines to draw.
            progress_info("INFO : Datum plane (tag %d) has no displayed border - no border lines\n", (int)tag);
            return end_trace(0);
        }
        for (int k = 0; k < 4; k++)
            scale_point(c[k], f);
        // The modulo closes the loop: the lines run through corners 0-1, 1-2, 2-3 and 3-0, and are
        // named _1 to _4.
        for (int k = 0; k < 4; k++) {
            string *s = nullptr;
            entity_header *lh = nullptr;
            // The string is made before its header, so a failed header leaves a string to free.
            // Lines finished in earlier rounds stay in the store.
            if (create_two_point_string(c[k], c[(k + 1) % 4], &s) != 0 ||
                (lh = create_entity_header(HEADER_FIELDS, STRING, dp.layer, 'm', 'y', visible, 'n')) == nullptr) {
                if (s != nullptr)
                    free_string(&s);
                progress_error("Error creating line %d for datum plane cornerpoints\n", k + 1);
                return end_trace(0);
            }
            const int id = *count;
            entries[id].entity = s;
            entries[id].header = lh;
            // Plane and lines share the tag as he_id, so a search by tag needs the entity type as
            // well to tell them apart.
            entries[id].he_id = (int32_t)tag;
            // A negative colour means there is none to attach, and the line goes without the
            // attribute.
            if (rgb >= 0)
                add_colour_attribute_k_u(entries, id, 100, rgb, ATTR_KNOWN);
            char name[64];
            std::snprintf(name, sizeof name, "LINE_DATUM%d_%d", (int)tag, k + 1);
            add_tag_attribute(entries, id, name);
            (*count)++;
        }
    } catch (const nx_open::exception &x) {
        std::cout << "ERROR : Exception thrown in 'get_datum_plane_data' for tag " << (int)tag
                  << " Message : " << x.message << " Code : " << x.code << std::endl;
    } catch (...) {
        std::cout << "ERROR : Unknown Exception thrown for Datum Plane Tag " << (int)tag << std::endl;
    }
    return end_trace(0);
}
