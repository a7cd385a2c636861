// Numbers per second of the number reader, of the written real forms and of
// the 6-byte real's operations.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/numtext.h"
#include "common/real6.h"
#include "common/realfmt.h"

namespace {

// Prepares the input values before timing starts, then runs one operation over the whole set in
// each timed pass and adds the number of items handled, from which the library works out items per
// second. The random generators have fixed seeds, so repeated runs of one build measure the same
// values. Results go through DoNotOptimize, without which the compiler could drop the work. The
// real forms are timed both as returned strings and as text written into a reused buffer, so the
// two figures can be compared.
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
        // A new row starts once the current one has passed 200 characters, so a row can exceed 200
        // by at most one number and its separator.
        if (rows.back().size() > 200) rows.emplace_back();
        rows.back() += format_wide(v) + ", ";
    }
    for (auto _ : state) {
        std::size_t n = 0;
        for (const auto& row : rows) {
            // The reader takes its numbers off the front of the string, so each pass needs a fresh
            // copy of the row. The copying is part of the measured time.
            std::string line = row;
            int error = 0;
            while (true) {
                double v = next_number_strict(line, error);
                // The end of the row also shows up as an error, and this is the loop's only way
                // out. The failed call is not counted.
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
    // The texts are made before the timed loop, so the cost of format_wide stays out of the
    // parsing figure.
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

// The form is a template argument, so each instance calls one function known at compile time. The
// time includes making and destroying the returned string.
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

// The same forms written into one buffer, as the file writers do.
template <char* (*Write)(char*, double)>
void bm_form_into_buffer(benchmark::State& state) {
    auto values = sample_values();
    char buffer[64];
    for (auto _ : state) {
        for (double v : values) {
            // Handing over the returned pointer makes the buffer visible outside the loop, and
            // ClobberMemory then forces the characters to be really stored, although the next
            // value overwrites them.
            benchmark::DoNotOptimize(Write(buffer, v));
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.items_processed() + static_cast<int64_t>(values.size()));
    }
}
BENCHMARK(bm_form_into_buffer<write_wide>)->Name("BM_WideFormIntoBuffer");
BENCHMARK(bm_form_into_buffer<write_short>)->Name("BM_ShortFormIntoBuffer");

// The exponents stop at 5 because the fixed form writes out every digit before the point: here at
// most seven, where the range of sample_values would give more than thirty.
std::vector<double> fixed_sample_values() {
    // Table and label values: magnitudes 1E-4 to 1E6.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-4, 5);
    std::vector<double> values(4096);
    for (auto& x : values) x = mantissa(rng) * std::pow(10.0, exponent(rng));
    return values;
}

void bm_fixed_form(benchmark::State& state) {
    auto values = fixed_sample_values();
    // The number of decimals comes from the Arg calls at the registration, which give one
    // benchmark each for 1, 3 and 6.
    const int decimals = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (double v : values) benchmark::DoNotOptimize(format_fixed(v, decimals));
        state.SetItemsProcessed(state.items_processed() + static_cast<int64_t>(values.size()));
    }
}
BENCHMARK(bm_fixed_form)->Arg(1)->Arg(3)->Arg(6);

void bm_fixed_form_into_buffer(benchmark::State& state) {
    auto values = fixed_sample_values();
    const int decimals = static_cast<int>(state.range(0));
    char buffer[400];
    for (auto _ : state) {
        for (double v : values) {
            benchmark::DoNotOptimize(write_fixed(buffer, v, decimals));
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.items_processed() + static_cast<int64_t>(values.size()));
    }
}
BENCHMARK(bm_fixed_form_into_buffer)->Arg(1)->Arg(3)->Arg(6);

void bm_wide_form_of_round_values(benchmark::State& state) {
    // Values with few binary places take the exact integer path.
    std::vector<double> values;
    // Multiples of a quarter from -300 to 723.75 need at most two binary places, so a double holds
    // them exactly.
    for (int i = 0; i < 4096; ++i) values.push_back(i * 0.25 - 300);
    for (auto _ : state) {
        for (double v : values) benchmark::DoNotOptimize(format_wide(v));
        state.SetItemsProcessed(state.items_processed() + static_cast<int64_t>(values.size()));
    }
}
BENCHMARK(bm_wide_form_of_round_values);

// Op is a compile-time constant, so the choice below costs nothing in the loop. Any character
// other than +, * and / selects the root.
template <char Op>
void bm_real6(benchmark::State& state) {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-3, 3);
    std::vector<Real6> a(4096), b(4096);
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The assignment rounds the double to a 6-byte real here, outside the timed loop.
        // Magnitudes stay within 1E4, so products stay within 1E8.
        a[i] = mantissa(rng) * std::pow(10.0, exponent(rng));
        b[i] = mantissa(rng) * std::pow(10.0, exponent(rng));
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            // Squaring first keeps the root's argument from being negative, so the root figure
            // includes the time of one product.
            Real6 r = Op == '+'   ? a[i] + b[i]
                      : Op == '*' ? a[i] * b[i]
                      : Op == '/' ? a[i] / b[i]
                                  : sqrt(a[i] * a[i]);
            benchmark::DoNotOptimize(r);
        }
        state.SetItemsProcessed(state.items_processed() + static_cast<int64_t>(a.size()));
    }
}
BENCHMARK(bm_real6<'+'>)->Name("BM_Real6Sum");
BENCHMARK(bm_real6<'*'>)->Name("BM_Real6Product");
BENCHMARK(bm_real6<'/'>)->Name("BM_Real6Quotient");
BENCHMARK(bm_real6<'s'>)->Name("BM_Real6RootOfSquare");

}  // namespace
