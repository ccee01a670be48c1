// PMI read-back check and PMI polyline attributes of assorted parts.
#include "nx_write/dimensions/pmi_checks.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/store/attribute_info.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/dim2_graphics.h"
#include "nx_read/core/annotation_readers.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_ugopen/uf_attr.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool trace()
{
    return nx_writer.debug != 0;
}

void rule()
{
    progress_info("\n");
    progress_info("####################################################################\n");
    progress_info("\n");
}

bool pmi_code(int code)
{
    return code == ATTR_PMI_POLYLINE_LEN || code == ATTR_PMI_POLYLINE_COG || code == ATTR_PMI_POLYLINE_UNICODE;
}

int assign(tag_t object, const std::string &title, UF_ATTR_value_t value, const char *context)
{
    return check_uf_status(context, UF_ATTR_assign(object, title.c_str(), value)) == 0 ? 1 : 0;
}

}  // namespace

int validate_created_pmi_ug(tag_t object, double length, const double cog[3])
{
    gco_data entry{};
    entry.he_id = (int32_t)object;
    entry.tg_id = -1;
    entry.header = create_entity_header(HEADER_FIELDS, 37, 0, 'm', 'y', 'y', 'n');
    if (!entry.header)
        return -1;
    int count = 0;
    // The read-back is a check of the write: a reader that cannot serve it
    // does not count as a failed read of the run.
    int read_status = translator_options.read_status;
    int status = RD_drafting_aid2_UG(object, 7, &entry, &count);
    translator_options.read_status = read_status;
    if (status != 0) {
        progress_error("ERROR: reading created PMI ent (%d)\n", (int)object);
        progress_error("     : Unable to compare PMI graphics\n");
    } else {
        double now = 0, now_cog[3] = {0, 0, 0};
        rule();
        progress_info("PMI Validation Properties\n");
        status = get_dim2_total_graphics_length(&entry, 0, &now, now_cog);
        if (status != 0) {
            progress_error("Error - getting PMI graphics data\n");
        } else {
            if (std::fabs(length - now) > length / 1000) {
                progress_error("ERROR: Original PMI graphics length differs from newly created\n");
                progress_info("     : PMI graphics length, Original (%f), New (%f)\n", length, now);
            } else {
                progress_info("INFO : PMI total graphics length\n");
                progress_info("INFO : Original (%f)\n", length);
                progress_info("INFO :      New (%f)\n", now);
            }
            progress_info("INFO : PMI graphics CofG\n");
            progress_info("INFO : Original (%f %f %f)\n", cog[0], cog[1], cog[2]);
            progress_info("INFO :      New (%f %f %f)\n", now_cog[0], now_cog[1], now_cog[2]);
        }
        rule();
    }
    delete_gco_entity(&entry, 0);  // its header and record with it
    return status;
}

int transfer_pmi_polyline_attrs_ug(gco_data *entries, int id, tag_t object)
{
    const attributes *list = entries[id].attributes;
    int assigned = 0;
    for (int row = 0; list && row < list->count; row++) {
        int code = 0, n = 0;
        char type = 0;
        if (get_attribute_info(entries, id, row, &code, &type, &n) != 0 || !pmi_code(code))
            continue;
        std::string name = list->items[row].name;
        if (trace()) {
            progress_debug("<ATTR> - valid attr name = '%s'\n", name.c_str());
            progress_debug("<ATTR> - attr %d (of %d), type %d, format %d, size %d\n", row + 1, list->count, code, type,
                           n);
        }
        UF_ATTR_value_t value{};
        switch (type) {
        case 'd': {
            std::vector<double> v((size_t)(n > 0 ? n : 1));
            int got = n;
            if (get_attribute_double_values(entries, id, row, &got, v.data()) != 0)
                break;
            for (int i = 0; i < got; i++) {
                static const char *axes[] = {"_X", "_Y", "_Z"};
                std::string title = code == ATTR_PMI_POLYLINE_COG ? name + axes[i < 2 ? i : 2] : name;
                value.type = UF_ATTR_real;
                value.value.real = v[(size_t)i];
                assigned += assign(object, title, value, "UF_ATTR_assign for double ");
            }
            break;
        }
        case 'i': {
            std::vector<int32_t> v((size_t)(n > 0 ? n : 1));
            int got = n;
            if (get_int_arr_attribute(entries, id, row, &got, v.data()) != 0)
                break;
            for (int i = 0; i < got; i++) {
                value.type = UF_ATTR_integer;
                value.value.integer = v[(size_t)i];
                assigned += assign(object, name, value, "UF_ATTR_assign for integer ");
            }
            break;
        }
        case 'n':
            value.type = UF_ATTR_null;
            assigned += assign(object, name, value, "UF_ATTR_assign for null ");
            break;
        case 't': {
            std::vector<char *> v((size_t)(n > 0 ? n : 1), nullptr);
            int got = n;
            if (get_attribute_text_values(entries, id, row, &got, v.data()) == 0 && got >= 1 && v[0]) {
                value.type = UF_ATTR_string;
                value.value.string = v[0];
                assigned += assign(object, name, value, "UF_ATTR_assign for string ");
            }
            for (char *t : v)
                std::free(t);
            break;
        }
        default:
            if (trace())
                progress_debug("<ATTR> '%s' - format %d currently not read\n", name.c_str(), type);
        }
    }
    return assigned;
}
