// Dat2Svg: draws a plot data file as an SVG picture, reading the file twice:
// once for the ranges of the values, once to draw them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dat2svg/frame.h"
#include "dat2svg/svg_plot.h"
#include "plot_reader.h"

// What the command line asks for: the files, the scale and the size.
struct DrawOptions {
    std::string input, output;
    bool equal_scale = false;
    int width = 800, height = 600;
};

// The command line: InFile (".dat" added when it has no extension), OutFile
// (by default InFile with the extension ".svg"; ".svg" added when it has
// none), the options /e and /s WIDTHxHEIGHT. A parameter that begins with a
// slash and holds no other is an option; one that is not known, and any
// parameter after OutFile, ends the program with a message and exit code 1.
DrawOptions read_options();

// What the first reading of the file finds.
struct PlotSurvey {
    PlotHeader header;
    Layout layout = Layout::kLinear;
    bool binary = false;
    Range x, y;  // of the finite points and of the labels
    std::int32_t curves = 0;
    bool non_finite = false;          // a point with an infinite or NaN value was left out
    std::vector<LegendEntry> legend;  // one entry a curve, when there are 2 to 19
};

constexpr std::int32_t kMaxLegendEntries = 19;

PlotSurvey survey_plot(const std::string& name);

// The frame for the picture of a survey.
Frame plot_frame(const PlotSurvey& survey, const DrawOptions& options);

// Draws the file into the output: written beside it under a temporary name
// and renamed over it when complete.
void draw_plot(const DrawOptions& options, const PlotSurvey& survey);
