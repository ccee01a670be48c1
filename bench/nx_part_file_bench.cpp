// Saving and opening a stand-in NX part of 100,000 lines, each with the
// attributes a translation gives it, and opening one whose single point
// holds 80,000 attributes: each must stay well under a second.
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

const int LINES = 100000;

std::string bench_file()
{
    return "/tmp/nx_part_file_bench_" + std::to_string(getpid()) + ".prt";
}

tag_t last_line = NULL_TAG;

void make_part(const std::string &file)
{
    nx_test_reset();
    std::remove(file.c_str());
    UF_initialize();
    tag_t part;
    UF_PART_new(file.c_str(), 1, &part);
    for (int i = 0; i < LINES; i++) {
        UF_CURVE_line_t l = {{i * 0.1, 1.0 / (i + 1), -3.25}, {i * 0.1 + 1, 2.0 / (i + 3), 7.5}};
        tag_t t;
        UF_CURVE_create_line(&l, &t);
        UF_OBJ_set_color(t, 1 + i % 216);
        UF_OBJ_set_name(t, ("LINE_" + std::to_string(i)).c_str());
        // As v4read_vo2406 writes its objects: the CATIA colour, an array of
        // two integers.
        for (int k = 0; k < 2; k++) {
            UF_ATTR_info_t info;
            UF_ATTR_init_user_attribute_info(&info);
            info.title = const_cast<char *>("COLOUR");
            info.type = UF_ATTR_integer;
            info.array = TRUE;
            info.index = k;
            info.int_value = k == 0 ? 100 : int((unsigned(i) * 40503u) & 0xFFFFFFu);
            UF_ATTR_set_user_attribute(t, &info, FALSE);
        }
        last_line = t;
    }
}

void BM_SavePart100kLines(benchmark::State &state)
{
    std::string file = bench_file();
    make_part(file);
    int colour = 1;
    for (auto _ : state) {
        // An unmodified part is not written again: change one object first.
        state.PauseTiming();
        UF_OBJ_set_color(last_line, colour++);
        state.ResumeTiming();
        if (UF_PART_save() != 0)
            state.SkipWithError("save failed");
    }
    nx_test_reset();
    std::remove(file.c_str());
}

// Opens the saved part once per iteration, then removes it.
void time_opens(benchmark::State &state, const std::string &file)
{
    UF_PART_save();
    UF_PART_close_all();
    for (auto _ : state) {
        tag_t part;
        UF_PART_load_status_t ls;
        if (UF_PART_open(file.c_str(), &part, &ls) != 0)
            state.SkipWithError("open failed");
        UF_PART_free_load_status(&ls);
        state.PauseTiming();
        UF_PART_close_all();
        state.ResumeTiming();
    }
    nx_test_reset();
    std::remove(file.c_str());
}

void BM_OpenPart100kLines(benchmark::State &state)
{
    std::string file = bench_file();
    make_part(file);
    time_opens(state, file);
}

// One object with many attributes: appending each one to its list must not
// walk the list.
void BM_OpenPart80kAttributes(benchmark::State &state)
{
    std::string file = bench_file();
    nx_test_reset();
    std::remove(file.c_str());
    UF_initialize();
    tag_t part;
    UF_PART_new(file.c_str(), 1, &part);
    double p[3] = {1, 2, 3};
    tag_t point;
    UF_CURVE_create_point(p, &point);
    for (int i = 0; i < 80000; i++) {
        UF_ATTR_value_t v;
        v.type = UF_ATTR_integer;
        v.value.integer = i;
        UF_ATTR_assign(point, ("A" + std::to_string(i)).c_str(), v);
    }
    time_opens(state, file);
}

// Notes: n two-line notes, each with preferences of its own every tenth
// note; saving and opening must grow linearly with n.
void make_notes_part(const std::string &file, int n)
{
    nx_test_reset();
    std::remove(file.c_str());
    UF_initialize();
    tag_t part;
    UF_PART_new(file.c_str(), 1, &part);
    int mpi[100];
    double mpr[70];
    char r[27], d[27];
    for (int i = 0; i < n; i++) {
        std::string first = "NOTE " + std::to_string(i), second = "<C0.998>$$ SECOND LINE";
        char *lines[] = {&first[0], &second[0]};
        double origin[3] = {i * 0.5, 1.0, 0.0};
        tag_t note;
        UF_DRF_create_note(2, lines, origin, 0, &note);
        if (i % 10 == 0 && UF_DRF_ask_object_preferences(note, mpi, mpr, r, d) == 0) {
            mpr[44] = 1.0 + i % 7;
            UF_DRF_set_object_preferences(note, mpi, mpr, r, d);
        }
    }
}

void BM_SaveAndOpenNotes(benchmark::State &state)
{
    std::string file = bench_file();
    make_notes_part(file, (int)state.range(0));
    for (auto _ : state) {
        if (UF_PART_save() != 0)
            state.SkipWithError("save failed");
        UF_PART_close_all();
        tag_t part;
        UF_PART_load_status_t ls;
        if (UF_PART_open(file.c_str(), &part, &ls) != 0)
            state.SkipWithError("open failed");
        UF_PART_free_load_status(&ls);
        state.PauseTiming();
        tag_t first = NULL_TAG;
        UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &first);
        UF_OBJ_set_color(first, 2);  // so that the next save writes the part again
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    nx_test_reset();
    std::remove(file.c_str());
}

}  // namespace

BENCHMARK(BM_SaveAndOpenNotes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_OpenPart80kAttributes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SavePart100kLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenPart100kLines)->Unit(benchmark::kMillisecond)->Iterations(3);
