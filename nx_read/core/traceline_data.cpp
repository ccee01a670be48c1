// Tracelines into the store (traceline_data.h).
#include "nx_read/core/traceline_data.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/curve_readers.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/core/reader_state.h"
#include "platform/nx_geometry/nx_open_datums.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cstdio>
#include <iostream>

namespace {

// Compared with the type of the shape object behind the traceline, not with that of the traceline.
const int SPLINE_TYPE = 9;

bool trace_on()
{
    // The value is compared as text, so only exactly "2" turns the begin and end lines on.
    return qxl_debug_set && qxl_debug_value == "2";
}

// A traceline that makes no entry is an error of the read, named in the
// progress file as well (a shape NX cannot find, or one refused).
void dropped_traceline(tag_t tag, const char *why)
{
    progress_error("Error - traceline NX id %d not read: %s\n", (int)tag, why);
    translator_options.read_status = 1;
}

}  // namespace

int get_traceline_data(tag_t tag, gco_data *entries, int *count)
{
    if (trace_on())
        progress_debug("DEBG : Begin get_traceline_data\n");
    // Stays -1 on every way out except the one that completes the entry.
    int result = -1;
    try {
        nx_open::traceline t = nx_open::get_traceline(tag);
        tag_t shape = nx_open::ask_shape(tag);
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(shape, &type, &subtype);
        // The first slot past the count. The count rises only after header, tag and attributes are
        // in place, so a failed attempt leaves a slot outside the store's range.
        const int id = *count;
        gco_data &e = entries[id];
        if (type != SPLINE_TYPE) {
            progress_info("INFO : Traceline is type %d - unsupported\n", type);
        } else if (RD_spline_UG(shape, &e) == 0) {
            // The header carries the traceline's own layer and visibility, not those of the shape:
            // blanked gives 'n', shown gives 'y'.
            e.header = create_entity_header(HEADER_FIELDS, PCURVE, t.layer, 'm', 'y', t.blanked ? 'n' : 'y', 'n');
            if (e.header == nullptr) {
                // The curve record is already in the slot, so it is released here before the slot
                // is left for the next entity.
                free_gco_entity(entries, id);
            } else {
                e.he_id = (int32_t)tag;
                const int rgb = get_ug_colour_rgb(t.color);
                // A negative value means no colour was had; the entry then goes without the
                // attribute.
                if (rgb >= 0)
                    add_colour_attribute(entries, id, 100, rgb);
                char name[48];
                // The prefix takes 11 characters and an int at most 11 more, so 48 bytes hold the
                // name with its end.
                std::snprintf(name, sizeof name, "TRACE_LINE_%d", (int)tag);
                add_tag_attribute(entries, id, name);
                (*count)++;
                result = 0;
            }
            progress_debug("\n");
        } else {
            // The spline reader has named what it refused, if anything.
            dropped_traceline(tag, "its shape curve could not be read");
        }
    } catch (const nx_open::exception &x) {
        std::cout << "ERROR : Exception thown in 'get_traceline_data' for tag " << (int)tag
                  << " Message : " << x.message << " Code : " << x.code << std::endl;
        // The exception is kept in here: the entity loop gets -1 and can go on to the next object.
        dropped_traceline(tag, x.message.c_str());
    } catch (...) {
        std::cout << "ERROR : Unknown Exception thown for TraceLine Tag " << (int)tag << std::endl;
        dropped_traceline(tag, "unknown exception");
    }
    if (trace_on())
        progress_debug("DEBG : End get_traceline_data [%d]\n", result);
    return result;
}
