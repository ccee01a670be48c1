// The pen buffer of a rendered drafting text and its callbacks.
#include "nx_read/stroking/text_stroke_buffer.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <cstdlib>
#include <cstring>

namespace {

// Collects what NX strokes for a drafting text: the functions in pen_callback_table receive the
// pen events, and those for moves, draws, arcs and pushed orientations record them in the pen_data
// passed as client data. The other callbacks only trace. Points and arcs are kept in parallel
// arrays that double when full, where n counts the entries in use and alloc the room. A buffer is
// made by create_text_stroke_buffer, filled during the rendering, read or printed afterwards, and
// released by free_text_stroke_buffer.
const int POINTS_AT_START = 500;
const int ARCS_AT_START = 100;
const double DEGREES_PER_RADIAN = 57.29577951308235;

// Any value of QXL_DEBUG turns tracing on, even "0", because only its presence is tested. It is
// looked up again at each call.
bool tracing()
{
    return getenv("QXL_DEBUG") != nullptr;
}

// On failure realloc leaves the old block alone, and *array still points to it, so the caller
// keeps its data and can go on. Elements are moved bytewise, which limits T to plain types.
template <typename T>
bool grow(T **array, int32_t count)
{
    T *bigger = static_cast<T *>(realloc(*array, sizeof(T) * (size_t)count));
    if (!bigger)
        return false;
    *array = bigger;
    return true;
}

// Stores one point; a buffer that cannot grow drops it rather than write
// past its end.
void store_point(pen_data *b, const double point[3], int pen, const char *growth_trace)
{
    pen_lines &l = b->line;
    if (l.n == l.alloc) {
        if (tracing())
            progress_debug("%s", growth_trace);
        // Room goes 500, 1000, 2000 and so on. The start size serves only a buffer whose room is
        // still 0.
        int32_t room = l.alloc > 0 ? 2 * l.alloc : POINTS_AT_START;
        // alloc changes only when both arrays have grown. If loc grows and pen does not, the old
        // count stays true for both, and the next point tries the same size again.
        if (!grow(&l.loc, room) || !grow(&l.pen, room))
            return;
        l.alloc = room;
    }
    memcpy(l.loc[l.n], point, sizeof l.loc[0]);
    l.pen[l.n] = pen;
    ++l.n;
}

}  // namespace

pen_data *create_text_stroke_buffer(void)
{
    // Zeroed memory makes every array pointer null, so a partly built buffer can go through
    // free_text_stroke_buffer. It also sets both counts and the orientation matrix to zero.
    pen_data *b = static_cast<pen_data *>(calloc(1, sizeof(pen_data)));
    if (!b)
        return nullptr;
    b->line.loc = static_cast<double(*)[3]>(malloc(sizeof(double[3]) * POINTS_AT_START));
    b->line.pen = static_cast<int32_t *>(malloc(sizeof(int32_t) * POINTS_AT_START));
    b->arc.centre = static_cast<double(*)[3]>(malloc(sizeof(double[3]) * ARCS_AT_START));
    b->arc.radius = static_cast<double *>(malloc(sizeof(double) * ARCS_AT_START));
    b->arc.start = static_cast<double *>(malloc(sizeof(double) * ARCS_AT_START));
    b->arc.end = static_cast<double *>(malloc(sizeof(double) * ARCS_AT_START));
    if (!b->line.loc || !b->line.pen || !b->arc.centre || !b->arc.radius || !b->arc.start || !b->arc.end) {
        free_text_stroke_buffer(&b);
        return nullptr;
    }
    // The room is recorded only after all six arrays exist.
    b->line.alloc = POINTS_AT_START;
    b->arc.alloc = ARCS_AT_START;
    return b;
}

// Takes the address of the caller's pointer so that it can be cleared; a second call then finds
// null and does nothing. Other copies of the pointer are left dangling.
int free_text_stroke_buffer(pen_data **buffer)
{
    if (!buffer || !*buffer)
        return 0;
    pen_data *b = *buffer;
    free(b->line.loc);
    free(b->line.pen);
    free(b->arc.centre);
    free(b->arc.radius);
    free(b->arc.start);
    free(b->arc.end);
    free(b);
    *buffer = nullptr;
    return 0;
}

int pen_begin_line(void)
{
    if (tracing())
        progress_debug("Begin line\n");
    return 0;
}

int pen_end_line(void)
{
    if (tracing())
        progress_debug("End line\n");
    return 0;
}

int pen_set_to_position(double point[3], void *client_data, int, char *flag)
{
    if (tracing()) {
        progress_debug("Set to position\n");
        progress_debug("%f %f %f\n", point[0], point[1], point[2]);
    }
    // Pen value 0 marks a move. Moves are stored along with draws, so they count in the box that
    // pen_points_box measures.
    store_point(static_cast<pen_data *>(client_data), point, 0, "re-alloc pen_data->line->loc\n");
    if (flag)
        *flag = 0;
    return 0;
}

int pen_draw_to_position(double point[3], int, char, void *client_data, int, char *flag)
{
    // Draw events need rddim_diags as well as QXL_DEBUG to be traced, unlike the other callbacks.
    if (tracing() && translator_options.rddim_diags) {
        progress_debug("Draw to position\n");
        progress_debug("%f %f %f\n", point[0], point[1], point[2]);
    }
    store_point(static_cast<pen_data *>(client_data), point, 1, "re-alloc pen_data->line.loc\n");
    if (flag)
        *flag = 0;
    return 0;
}

int pen_draw_arc(double centre[3], double radius, double start, double end, void *client_data)
{
    if (tracing()) {
        progress_debug("Draw arc\n");
        progress_debug("centre = %f %f %f\n", centre[0], centre[1], centre[2]);
        progress_debug("radius = %f\n", radius);
        progress_debug("start_param = %f (%f)\n", start, start * DEGREES_PER_RADIAN);
        progress_debug("  end_param = %f (%f)\n", end, end * DEGREES_PER_RADIAN);
    }
    pen_arcs &a = static_cast<pen_data *>(client_data)->arc;
    if (a.n == a.alloc) {
        if (tracing())
            progress_debug("re-alloc pen_data->arc.centre\n");
        int32_t room = a.alloc > 0 ? 2 * a.alloc : ARCS_AT_START;
        // The four arrays share one index, so room is raised only when all have grown. Otherwise
        // the arc is dropped and 0 is still returned, so the result does not tell the caller of
        // the loss.
        if (!grow(&a.centre, room) || !grow(&a.radius, room) || !grow(&a.start, room) || !grow(&a.end, room))
            return 0;
        a.alloc = room;
    }
    memcpy(a.centre[a.n], centre, sizeof a.centre[0]);
    a.radius[a.n] = radius;
    a.start[a.n] = start;
    a.end[a.n] = end;
    ++a.n;
    return 0;
}

int pen_draw_char(double origin[3], char c, void *)
{
    if (tracing()) {
        progress_debug("Draw char\n");
        progress_debug("origin = %f %f %f\n", origin[0], origin[1], origin[2]);
        progress_debug("char = '%c'\n", c);
    }
    return 0;
}

int pen_draw_user_symbol(const char *name, double origin[3], void *)
{
    if (tracing()) {
        progress_debug("Draw user symbol\n");
        progress_debug("%s\n", name ? name : "");
        progress_debug("origin = %f %f %f\n", origin[0], origin[1], origin[2]);
    }
    return 0;
}

int pen_set_cfw(const int cfw[3], void *)
{
    if (tracing()) {
        progress_debug("Set cfw\n");
        progress_debug("color = %d\n", cfw[0]);
        progress_debug(" font = %d\n", cfw[1]);
        progress_debug("width = %d\n", cfw[2]);
    }
    return 0;
}

int pen_push_orientation(double matrix[9], void *client_data)
{
    if (tracing()) {
        progress_debug("Push orientation\n");
        for (int i = 0; i < 9; i++)
            progress_debug("%f%c%s", matrix[i], ' ', i % 3 == 2 ? "\n" : "");
    }
    // The nine values are copied flat into orient[3][3], so matrix[5] lands in orient[1][2]. Each
    // push overwrites the one before, and the stored points are not transformed by it.
    memcpy(static_cast<pen_data *>(client_data)->orient, matrix, sizeof(double) * 9);
    return 0;
}

// Nothing is restored here: orient keeps the last pushed matrix after the pop.
int pen_pop_orientation(void)
{
    if (tracing())
        progress_debug("Pop orientation\n");
    return 0;
}

int pen_fill_region(int num_points, double *, double fill_dist, void *, char *flag)
{
    if (tracing()) {
        progress_debug("Fill region\n");
        progress_debug("num_points = %d\n", num_points);
        progress_debug("fill_dist = %f\n", fill_dist);
    }
    if (flag)
        *flag = 0;
    return 0;
}

// The entries are matched to the NX structure by position, so their order must not change. The
// null entry holds the place of a callback that is not supplied.
UF_DRF_render_callbacks_t pen_callback_table = {
    pen_begin_line,
    pen_end_line,
    pen_set_to_position,
    pen_draw_to_position,
    pen_draw_arc,
    pen_draw_char,
    nullptr,
    pen_draw_user_symbol,
    pen_set_cfw,
    pen_push_orientation,
    pen_pop_orientation,
    pen_fill_region,
    {0},
};

// Reads pen without a null test, so it needs a buffer that was created successfully. Without a
// push during the rendering the matrix prints as nine zeros.
void print_text_stroke_buffer(const pen_data *pen)
{
    progress_debug("INFO :  No of points stored = %d, (alloc'd = %d)\n", pen->line.n, pen->line.alloc);
    for (int i = 0; i < pen->line.n; i++)
        progress_debug("    loc[%d] = %f %f %f, (Pen = %d)\n", i, pen->line.loc[i][0], pen->line.loc[i][1],
                       pen->line.loc[i][2], pen->line.pen[i]);
    progress_debug("INFO :  No of arcs stored = %d, (alloc'd = %d)\n", pen->arc.n, pen->arc.alloc);
    for (int i = 0; i < pen->arc.n; i++)
        progress_debug("    centre[%d] = %f %f %f, radius = %f, start/end angle = %f %f\n", i, pen->arc.centre[i][0],
                       pen->arc.centre[i][1], pen->arc.centre[i][2], pen->arc.radius[i], pen->arc.start[i],
                       pen->arc.end[i]);
    progress_debug("INFO : Orient matrix is\n");
    for (int i = 0; i < 9; i++)
        progress_debug("%f%c", pen->orient[i / 3][i % 3], i % 3 == 2 ? '\n' : ' ');
}
