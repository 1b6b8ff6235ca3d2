/*
 * Stands in for the diagram in recorder tests: each drawing call becomes a PlotCommand appended to
 * one list. Tests build the expected commands with the free functions Line, Marker and Colour and
 * compare whole sequences, so order counts as much as coordinates. Take() between two steps
 * separates what each of them drew.
 */
#pragma once
// Records what a recorder draws, in order.
#include "recorders/plot.h"

#include <ostream>
#include <utility>
#include <vector>

namespace recorders_test {

struct PlotCommand {
    enum Kind { Line, Marker, Colour, Invalidate } kind;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    recorders::LineColour colour = recorders::LineColour::Red;

    // Compares the doubles exactly, so expected coordinates must come out bit for bit as the
    // recorder computes them.
    bool operator==(const PlotCommand&) const = default;
};

inline PlotCommand Line(double x1, double y1, double x2, double y2) {
    return {PlotCommand::Line, x1, y1, x2, y2};
}
inline PlotCommand Marker(double x, double y) {
    return {PlotCommand::Marker, x, y};
}
inline PlotCommand Colour(recorders::LineColour colour) {
    return {PlotCommand::Colour, 0, 0, 0, 0, colour};
}

inline std::ostream& operator<<(std::ostream& out, const PlotCommand& c) {
    // Indexed by the kind, so the names must stay in the order of the enum.
    static const char* names[] = {"Line", "Marker", "Colour", "Invalidate"};
    return out << names[c.kind] << "(" << c.x1 << ", " << c.y1 << ", " << c.x2 << ", " << c.y2
               << ", colour " << static_cast<int>(c.colour) << ")";
}

class RecordingPlot : public recorders::Plot {
public:
    std::vector<PlotCommand> commands;

    void SetLineColour(recorders::LineColour colour) override {
        commands.push_back(Colour(colour));
    }
    void DrawLine(double x1, double y1, double x2, double y2) override {
        commands.push_back(Line(x1, y1, x2, y2));
    }
    void XorMarker(double x, double y) override { commands.push_back(Marker(x, y)); }
    void Invalidate() override { commands.push_back({PlotCommand::Invalidate}); }

    // Leaves the list empty for the next step; Lines() does not touch it.
    std::vector<PlotCommand> Take() { return std::exchange(commands, {}); }
    std::vector<PlotCommand> Lines() const {
        std::vector<PlotCommand> lines;
        for (const auto& c : commands) {
            if (c.kind == PlotCommand::Line) lines.push_back(c);
        }
        return lines;
    }
};

} // namespace recorders_test
