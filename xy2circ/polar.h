// The polar plot of Xy2Circ: scatter curves of (angle, magnitude) points moved
// to their polar positions, then a grid of 36 radial lines and range circles.
#pragma once

#include <cstdint>
#include <string_view>

class TextFile;

struct PolarPlot {
    bool logarithmic = false;  // a decibel or logarithmic radial scale
    long double factor = 1;    // 10 or 20 for decibels, 1 for log10
    double minimum_value = 0;  // the value at the centre
    std::int32_t circles = 0;  // N, the number of range circles
    double step = 0;           // radial distance from circle to circle
    bool degrees = false;      // angles in degrees, else radians
    bool alternate = false;    // 0 straight up, angles growing clockwise
};

// Sine and cosine of x in extended precision.
void sin_cos(long double x, long double& sine, long double& cosine);

// Sets the radial scale of output type 0 to 3; false for any other type.
bool set_scale(PolarPlot& plot, std::int32_t output_type);

// Options are the parameters after the sixth: a 'd' anywhere switches on the
// degrees, an 'a' anywhere the alternate orientation.
void scan_options(PolarPlot& plot, int first_parameter);

// Asks whether the existing output file may be overwritten; ends the program
// on no.
void ask_overwrite(std::string_view name);

// Converts the whole input (positioned at its start) into the polar plot.
void convert_to_polar(TextFile& input, TextFile& output, PolarPlot plot);
