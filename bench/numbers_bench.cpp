// Numbers per second of the number reader and of the written real forms.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "numtext.h"
#include "realfmt.h"

namespace {

std::vector<double> sample_values() {
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-30, 30);
    std::vector<double> v(4096);
    for (auto& x : v) x = mantissa(rng) * std::pow(10.0, exponent(rng));
    return v;
}

void bm_next_number(benchmark::State& state) {
    // Table rows as they come: ten numbers in a line of at most 255 characters.
    std::vector<std::string> rows(1);
    for (double v : sample_values()) {
        if (rows.back().size() > 200) rows.emplace_back();
        rows.back() += format_wide(v) + ", ";
    }
    for (auto _ : state) {
        std::size_t n = 0;
        for (const auto& row : rows) {
            std::string line = row;
            int error = 0;
            while (true) {
                double v = next_number_strict(line, error);
                if (error) break;
                benchmark::DoNotOptimize(v);
                ++n;
            }
        }
        state.SetItemsProcessed(state.items_processed() + static_cast<int64_t>(n));
    }
}
BENCHMARK(bm_next_number);

void bm_parse_real(benchmark::State& state) {
    std::vector<std::string> texts;
    for (double v : sample_values()) texts.push_back(format_wide(v));
    for (auto _ : state) {
        for (const auto& t : texts) {
            double v;
            benchmark::DoNotOptimize(parse_real(t, v));
        }
        state.SetItemsProcessed(state.items_processed() + static_cast<int64_t>(texts.size()));
    }
}
BENCHMARK(bm_parse_real);

template <std::string (*Form)(double)>
void bm_form(benchmark::State& state) {
    auto values = sample_values();
    for (auto _ : state) {
        for (double v : values) benchmark::DoNotOptimize(Form(v));
        state.SetItemsProcessed(state.items_processed() + static_cast<int64_t>(values.size()));
    }
}
BENCHMARK(bm_form<format_wide>)->Name("BM_WideForm");
BENCHMARK(bm_form<format_short>)->Name("BM_ShortForm");

void bm_wide_form_of_round_values(benchmark::State& state) {
    // Values with few binary places take the exact integer path.
    std::vector<double> values;
    for (int i = 0; i < 4096; ++i) values.push_back(i * 0.25 - 300);
    for (auto _ : state) {
        for (double v : values) benchmark::DoNotOptimize(format_wide(v));
        state.SetItemsProcessed(state.items_processed() + static_cast<int64_t>(values.size()));
    }
}
BENCHMARK(bm_wide_form_of_round_values);

}  // namespace
