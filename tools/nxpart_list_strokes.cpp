// The strokes of drafting texts as nxpart_list prints them: each text
// entry of the object rendered through pen callbacks that keep every
// event, the points taken back from the object's frame to absolute
// coordinates by the orientation the rendering pushed.
#include "tools/nxpart_list_strokes.h"

#include "platform/nx_ugopen/uf_drf.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Renders an object's drafting text through UF_DRF_render_text and prints the strokes it produces.
// The callbacks from stroke_callbacks append Events to the Strokes passed as client pointer, and
// push_orientation stores the frame there. Only after rendering does put_events count the events,
// turn their points into absolute coordinates and print them in the order they came.
struct Event {
    char kind;  // m move, d draw, a arc, s symbol
    double p[3];
    // Set for arcs only; add zeroes them for the other kinds, as it leaves name empty for all but
    // symbols.
    double radius, start, end;
    std::string name;
};

struct Strokes {
    // Identity until an orientation is pushed, so points then print unchanged. It is applied at
    // printing, not at recording, so one matrix serves all events of the object.
    double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::vector<Event> events;
};

Strokes *strokes_of(void *client)
{
    return static_cast<Strokes *>(client);
}

void add(void *client, char kind, const double p[3])
{
    Event e{};
    e.kind = kind;
    e.p[0] = p[0], e.p[1] = p[1], e.p[2] = p[2];
    strokes_of(client)->events.push_back(e);
}

// A point of the frame in absolute coordinates: the matrix's rows are the
// frame's axes.
void absolute(const double m[9], const double p[3], double out[3])
{
    // With rows (0, 1, 0), (-1, 0, 0), (0, 0, 1) the point (2, 3, 0) becomes (-3, 2, 0). out must
    // not be the same array as p, which is still read after out[0] is written.
    for (int i = 0; i < 3; i++)
        out[i] = m[i] * p[0] + m[3 + i] * p[1] + m[6 + i] * p[2];
}

double tidy(double v)
{
    return v == 0 ? 0 : v;  // no "-0"
}

UF_DRF_render_callbacks_t stroke_callbacks()
{
    // The lambdas capture nothing, as plain function pointers require; their state travels in
    // client, which has to point to a Strokes.
    UF_DRF_render_callbacks_t cb{};
    cb.set_to_position = [](double p[3], void *client, int, char *flag) {
        add(client, 'm', p);
        *flag = 0;
        return 0;
    };
    cb.draw_to_position = [](double p[3], int, char, void *client, int, char *flag) {
        add(client, 'd', p);
        *flag = 0;
        return 0;
    };
    cb.draw_arc = [](double c[3], double r, double a1, double a2, void *client) {
        add(client, 'a', c);
        // The event add has just appended; take the reference after add, since a later push_back
        // may move the events.
        Event &e = strokes_of(client)->events.back();
        e.radius = r, e.start = a1, e.end = a2;
        return 0;
    };
    cb.draw_user_symbol = [](const char *name, double p[3], void *client) {
        add(client, 's', p);
        strokes_of(client)->events.back().name = name;
        return 0;
    };
    cb.push_orientation = [](double m[9], void *client) {
        for (int i = 0; i < 9; i++)
            strokes_of(client)->matrix[i] = m[i];
        return 0;
    };
    // Fills leave no event, so they are missing from the counts too.
    cb.fill_region = [](int, double *, double, void *, char *flag) {
        *flag = 0;
        return 0;
    };
    return cb;
}

void put_events(const Strokes &s)
{
    int counts[4] = {0, 0, 0, 0};
    for (const Event &e : s.events)
        counts[e.kind == 'm' ? 0 : e.kind == 'd' ? 1 : e.kind == 'a' ? 2 : 3]++;
    std::printf("  strokes moves %d draws %d arcs %d symbols %d\n", counts[0], counts[1], counts[2], counts[3]);
    for (const Event &e : s.events) {
        double a[3];
        absolute(s.matrix, e.p, a);
        const char *word = e.kind == 'm' ? "move" : e.kind == 'd' ? "draw" : e.kind == 'a' ? "arc centre" : "symbol";
        if (e.kind == 's')
            std::printf("    symbol %s at", e.name.c_str());
        else
            std::printf("    %s", word);
        std::printf(" (%.6g, %.6g, %.6g)", tidy(a[0]), tidy(a[1]), tidy(a[2]));
        // Radius and angles are printed as delivered; only the centre goes through the matrix.
        if (e.kind == 'a')
            std::printf(" radius %.6g angles %.6g %.6g", e.radius, tidy(e.start), tidy(e.end));
        std::printf("\n");
    }
}

}  // namespace

void put_strokes(tag_t part, tag_t object)
{
    int num_text = 0;
    UF_DRF_draft_aid_text_info_t *info = nullptr;
    if (UF_DRF_ask_draft_aid_text_info(object, &num_text, &info) != 0)
        return;
    UF_DRF_render_callbacks_t cb = stroke_callbacks();
    // Shared by all text entries, so the object gets one summary line; with no entries it shows
    // zero counts.
    Strokes s;
    for (int i = 0; i < num_text; i++)
        UF_DRF_render_text(part, object, info[i].num_lines, info[i].text, &info[i], &cb, &s);
    // Has to follow the rendering, which reads info; the events hold their own copies, so printing
    // afterwards is fine.
    UF_DRF_free_text(num_text, &info);
    put_events(s);
}

void put_cell_strokes(tag_t part, tag_t cell)
{
    UF_DRF_render_callbacks_t cb = stroke_callbacks();
    Strokes s;
    // Passes no text entries, and unlike put_strokes prints nothing if the rendering fails.
    if (UF_DRF_render_text(part, cell, 0, nullptr, nullptr, &cb, &s) == 0)
        put_events(s);
}
