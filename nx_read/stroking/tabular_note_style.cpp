// A table section's style through the object interface's table section
// builder.
#include "nx_read/stroking/tabular_note_style.h"

#include "frame/log/run_log.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_drafting/nx_open_tables.h"

#include <cstdio>

namespace {

// The builder is only read: destroyed, never committed, also when a getter
// throws.
struct tabnot_builder_scope {
    nx_open::table_section_builder builder;
    ~tabnot_builder_scope()
    {
        // Set once the explicit destroy on the normal path has succeeded, so the builder is not
        // destroyed a second time here.
        if (builder.destroyed)
            return;
        // A destructor is noexcept by default: an exception leaving it would end the process
        // through std::terminate.
        try {
            nx_open::destroy(builder);
        } catch (...) {
            // Unwinding already: the first exception is the one reported.
        }
    }
};

}  // namespace

int get_tabular_note_data(tag_t tag, int, gco_data *, int, int *alignment_position, double *text_size,
                          double *aspect_ratio, double *char_space_factor, int *cell_alignment, int *font)
{
    try {
        const tag_t part = nx_open::display_part();
        // The outputs stay untouched here, so tabnot_set_lettering, which fills them beforehand,
        // goes on with those values.
        if (!nx_open::is_table_section(tag))
            return 0;
        tabnot_builder_scope scope{nx_open::create_table_section_builder(part, tag)};
        const nx_open::table_section_builder &b = scope.builder;
        // Used just for the trace, but read ahead of the outputs: if this getter throws, all six
        // keep the caller's values.
        const double width = nx_open::column_width(b);
        progress_debug("INFO : ColWidth = %f, rowHeight = %f\n", width, nx_open::row_height(b));
        *alignment_position = nx_open::alignment_position(b);
        *text_size = nx_open::general_text_size(b);
        *font = nx_open::general_text_font(b);
        *aspect_ratio = nx_open::general_text_aspect_ratio(b);
        *char_space_factor = nx_open::general_text_char_space_factor(b);
        *cell_alignment = nx_open::cell_text_alignment(b);
        // Destroyed inside the try so that a failure is reported by the handlers below; the
        // destructor would swallow it.
        nx_open::destroy(scope.builder);
    } catch (const nx_open::exception &e) {
        std::printf("ERROR : Exception thrown in 'get_tabular_note_data' for tag %d Message : %s Code : %d\n", (int)tag,
                    e.message.c_str(), e.code);
    } catch (...) {
        std::printf("ERROR : Unknown Exception thrown for Tabular Note Tag %d\n", (int)tag);
    }
    std::fflush(stdout);
    // The result is 0 after a caught exception too, so a caller cannot tell failure from it.
    return 0;
}
