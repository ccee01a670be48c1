// The literal of an NX text with many control codes: lines of 80
// characters, a code every five (symbols, blanks, two-character escapes),
// read in one call as a long note or a table's texts are. Items are lines;
// the two sizes show whether the literal's appends stay linear.
#include <benchmark/benchmark.h>

#include "frame/log/run_log.h"
#include "nx_read/stroking/ug_text_controls.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// 16 groups of five characters, each with one code.
std::string coded_line(int n)
{
    static const char *const groups[] = {"<$s>1", "<#c>2", "$t345", "<B2>x", "<&5>y", "ab<O>", "<T>!>", "<&E>z"};
    std::string line;
    for (int g = 0; g < 16; ++g)
        line += groups[(n + g) % 8];
    return line;
}

void BM_LiteralOfCodedLines(benchmark::State &state)
{
    reset_run_log_state();
    const int count = (int)state.range(0);
    std::vector<std::string> text;
    for (int n = 0; n < count; ++n)
        text.push_back(coded_line(n));
    std::vector<const char *> lines;
    for (const std::string &l : text)
        lines.push_back(l.c_str());
    for (auto _ : state) {
        char *literal = nullptr;
        parse_ug_text_controls(lines.data(), count, nullptr, 0, 0, &literal);
        benchmark::DoNotOptimize(literal);
        free(literal);
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetComplexityN(count);
}
BENCHMARK(BM_LiteralOfCodedLines)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace
