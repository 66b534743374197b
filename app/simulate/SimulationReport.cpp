/*
 * Builds one HTML page of inline SVG plots from the JSON figures of one or more simulation runs.
 * Html gathers the game identifiers over the runs, then gives each game a section with one column
 * per run, which GamePlots fills with histograms and bar charts. The functions for a single chart
 * pick numbers and labels out of the JSON; HistogramPlot and BarsPlot do the geometry. The markup
 * is joined as plain strings, so text from the JSON or the caller has to pass through Escaped on
 * its way in.
 */
#include "app/simulate/SimulationReport.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <optional>
#include <sstream>

namespace brickyard {
namespace {

// The viewBox matches the width and height, so one unit is one pixel. A histogram keeps kMargin
// free on all four sides, which leaves 304 by 124 for its bars.
constexpr int kWidth = 360;
constexpr int kHeight = 180;
constexpr int kMargin = 28;
constexpr const char* kBarColour = "#4c78a8";
constexpr const char* kAccent = "#f58518";

// Within 1e-9 of a whole number the decimals are dropped, otherwise one is kept: 12.0 gives "12"
// and 12.34 gives "12.3". Coordinates go through here too, so shapes sit on tenths of a pixel.
std::string Number(double value) {
    std::ostringstream text;
    if (std::fabs(value - std::round(value)) < 1e-9) {
        text << static_cast<long long>(std::llround(value));
    } else {
        text << std::fixed << std::setprecision(1) << value;
    }
    return text.str();
}

// Leaves the figure and svg elements open; the caller appends its shapes and ends with kClose. The
// plot word goes in unescaped, so it has to be a fixed literal.
std::string Open(const std::string& plot, const std::string& game, const std::string& title,
                 int height = kHeight) {
    return "<figure class=\"plot\" data-plot=\"" + plot + "\" data-game=\"" +
           SimulationReport::Escaped(game) + "\"><figcaption>" + SimulationReport::Escaped(title) +
           "</figcaption><svg width=\"" + std::to_string(kWidth) + "\" height=\"" +
           std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(kWidth) + " " +
           std::to_string(height) + "\">";
}

const std::string kClose = "</svg></figure>";

// The anchor decides whether x is the start, middle or end of the text, and y is the baseline, so
// callers add an offset to the row or axis they label.
std::string Text(double x, double y, const std::string& text, const char* anchor = "middle") {
    return "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" text-anchor=\"" + anchor +
           "\" font-size=\"10\">" + SimulationReport::Escaped(text) + "</text>";
}

// SVG's y grows downwards and x, y is the top left corner. The title child is what browsers show
// on hover. A negative width or height is invalid, so callers order and clamp their ends first.
std::string Rect(double x, double y, double w, double h, const char* colour,
                 const std::string& tip) {
    return "<rect x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" width=\"" + Number(w) +
           "\" height=\"" + Number(h) + "\" fill=\"" + colour + "\"><title>" +
           SimulationReport::Escaped(tip) + "</title></rect>";
}

// Vertical bars of a histogram: counts over the value range.
std::string HistogramPlot(const std::string& plot, const std::string& game,
                          const std::string& title, const Json& histogram) {
    std::string svg = Open(plot, game, title);
    const Json& counts = histogram["counts"];
    const double least = histogram["min"].get<double>();
    const double width = histogram["width"].get<double>();
    // Starting at 1 keeps the division below defined when there are no counts or all are zero.
    double most = 1;
    for (const Json& count : counts) most = std::max(most, count.get<double>());
    const double plotWidth = kWidth - 2.0 * kMargin;
    const double plotHeight = kHeight - 2.0 * kMargin;
    const double bar = counts.empty() ? 0 : plotWidth / static_cast<double>(counts.size());
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const double height = counts[i].get<double>() / most * plotHeight;
        // The tip's range includes both ends, as suits whole-number values: with a min of 100 and
        // a width of 50, the bar at index 2 starts at 200 and reads 200–249.
        const double from = least + width * static_cast<double>(i);
        // The top edge is measured up from the axis, so the fullest bin reaches kMargin. Twenty
        // counts give slots of 15.2, each drawn 14.2 wide to leave a gap; the floor of 1 keeps
        // bars visible when slots get narrower than 2.
        svg += Rect(kMargin + bar * static_cast<double>(i), kHeight - kMargin - height,
                    std::max(1.0, bar - 1), height, kBarColour,
                    Number(from) + "–" + Number(from + width - 1) + ": " +
                        Number(counts[i].get<double>()) + " games");
    }
    svg += Text(kMargin, kHeight - kMargin + 14, Number(least), "start");
    // This is the end of the last bin, one bin width past its start, not the largest score seen.
    svg += Text(kWidth - kMargin, kHeight - kMargin + 14,
                Number(least + width * static_cast<double>(counts.size())), "end");
    svg += Text(kMargin - 4, kMargin + 4, Number(most), "end");
    return svg + kClose;
}

// Horizontal bars, one per labelled value; a missing value (nullopt) reads "never". A bar
// with a `full` value is drawn on its own scale, as a share of that.
struct Bar {
    std::string label;
    std::optional<double> value;
    std::optional<double> full = std::nullopt;
    std::string unit = "";
};

constexpr double kRow = 18;
constexpr double kLabels = 150;

std::string BarsPlot(const std::string& plot, const std::string& game, const std::string& title,
                     const std::vector<Bar>& bars) {
    // Three bars need 18 * 3 + 10 = 64; two would need 46 and get the minimum of 60.
    const int height = std::max(60, static_cast<int>(kRow * static_cast<double>(bars.size()) + 10));
    std::string svg = Open(plot, game, title, height);
    // Both start at 0, so the shared scale always contains zero, the line plain bars grow from.
    double most = 0, least = 0;
    for (const Bar& bar : bars) {
        // Gauges have their own scale and must not stretch the one the plain bars share.
        if (!bar.value || bar.full) continue;
        most = std::max(most, *bar.value);
        least = std::min(least, *bar.value);
    }
    const double left = kLabels;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const Bar& bar = bars[i];
        const double y = 5 + kRow * static_cast<double>(i);
        // A gauge's figure goes after its whole track, a plain bar's after its end.
        const double right = kWidth - (bar.full ? 90.0 : 60.0);
        svg += Text(left - 4, y + kRow * 0.7, bar.label, "end");
        const double low = bar.full ? 0 : least;
        const double span = std::max(1e-9, bar.full ? *bar.full : most - least);
        // Plain values 30 and -10 give a low of -10 and a span of 40, so zero lies at 150 + 10 /
        // 40 * 150 = 187.5, and the bars end at 300 and 150. The tiny minimum span avoids dividing
        // by zero when all values are 0.
        const double zero = left + (0 - low) / span * (right - left);
        if (!bar.value) {
            svg += Text(zero + 4, y + kRow * 0.7, "never", "start");
            continue;
        }
        // Only the drawn length is capped at the track's end; the printed figure stays the real
        // one.
        const double value = bar.full ? std::min(*bar.value, *bar.full) : *bar.value;
        const double end = left + (value - low) / span * (right - left);
        const std::string shown = Number(*bar.value) + (bar.unit.empty() ? "" : " " + bar.unit);
        // The grey track comes first because later SVG shapes paint over earlier ones.
        if (bar.full) svg += Rect(left, y + 3, right - left, kRow - 6, "#e6e6e6", "");
        // A negative bar runs left from zero, so the smaller end is its x. A value of 0 still
        // shows as a sliver one pixel wide.
        svg += Rect(std::min(zero, end), y + 3, std::max(1.0, std::fabs(end - zero)), kRow - 6,
                    value < 0 ? kAccent : kBarColour, bar.label + ": " + shown);
        svg += Text((bar.full ? right : std::max(zero, end)) + 4, y + kRow * 0.7, shown, "start");
    }
    return svg + kClose;
}

// Whether a price concerns a game: a game to unlock, its own boosters and themes.
bool PriceOf(const Json& price, const Json& game) {
    // An unlock price is kept whichever game is being plotted, not just for the game it unlocks.
    if (price["kind"] == "game") return true;
    if (price["kind"] == "theme") return price.value("game", "") == game["game"];
    for (const Json& booster : game["boosters"]) {
        if (booster["booster"] == price["item"]) return true;
    }
    return false;
}

// How many games' coins each coin price takes.
std::string AffordPlot(const Json& run, const Json& game) {
    const double coins = game["coinsPerGame"].get<double>();
    std::vector<Bar> bars;
    for (const Json& price : run["prices"]) {
        if (price["paidIn"] != "coins" || !PriceOf(price, game)) continue;
        std::optional<double> games;
        // Rounded up, as a part of a game cannot be played: a price of 500 at 120 coins a game
        // takes 5. With no coins earned the value stays empty and the row reads "never".
        if (coins > 0) games = std::ceil(price["value"].get<double>() / coins);
        bars.push_back(
            {price["item"].get<std::string>() + " (" + Number(price["value"].get<double>()) + ")",
             games, std::nullopt, "games"});
    }
    const std::string name = game["game"].get<std::string>();
    return BarsPlot("afford", name,
                    name + ": games to afford each price at " + Number(coins) + " coins a game",
                    bars);
}

// All three rows are gauges, each with its own full value, since a percentage, turns and a count
// share no scale. The minimum of 1 keeps a full value from being zero. In the last row 0.4 taken a
// game fills 40% of the track, and anything from 1 up fills it.
std::string LastChancePlot(const Json& game) {
    const Json& chance = game["lastChance"];
    const std::string name = game["game"].get<std::string>();
    return BarsPlot("lastChance", name, name + ": last chance",
                    {{"games it saved", 100.0 * chance["savedShare"].get<double>(), 100.0, "%"},
                     {"turns bought", chance["turnsBought"].get<double>(),
                      std::max(1.0, game["turnsPerGame"].get<double>()),
                      "of " + Number(game["turnsPerGame"].get<double>())},
                     {"taken a game", chance["takenPerGame"].get<double>(),
                      std::max(1.0, chance["takenPerGame"].get<double>()), ""}});
}

std::string BoosterPlot(const Json& game) {
    std::vector<Bar> bars;
    for (const Json& booster : game["boosters"]) {
        std::optional<double> added;
        // A booster without this figure keeps its row, with no bar. A negative figure is drawn
        // left of zero in the accent colour.
        if (booster.contains("scoreAdded")) added = booster["scoreAdded"].get<double>();
        bars.push_back({booster["booster"].get<std::string>(), added, std::nullopt, "pts"});
    }
    const std::string name = game["game"].get<std::string>();
    return BarsPlot("boosters", name, name + ": points a booster adds to a game", bars);
}

std::string GamePlots(const Json& run, const Json& game) {
    const std::string name = game["game"].get<std::string>();
    const Json& histograms = game["histograms"];
    return HistogramPlot("score", name, name + ": score", histograms["score"]) +
           HistogramPlot("turns", name, name + ": turns a game", histograms["turns"]) +
           AffordPlot(run, game) + LastChancePlot(game) + BoosterPlot(game);
}

// The pointer refers into the run's own JSON, so it holds only while that run is alive and
// unchanged. Null means the run has no results for the game.
const Json* FindGame(const Json& run, const std::string& id) {
    for (const Json& game : run["results"]) {
        if (game["game"] == id) return &game;
    }
    return nullptr;
}

// Strings are written without their JSON quotes and other values as JSON text. The line is joined
// raw and escaped once at the end, so the parts must not be escaped before.
std::string SettingsLine(const Json& settings) {
    std::string line;
    for (const auto& [key, value] : settings.items()) {
        line += (line.empty() ? "" : ", ") + key + " " +
                (value.is_string() ? value.get<std::string>() : value.dump());
    }
    return SimulationReport::Escaped(line);
}

// The class names have to match those Html writes: runs is a flex row whose run columns share the
// width equally, which puts the runs side by side.
const char* kStyle =
    "body{font-family:sans-serif;margin:16px;color:#222}"
    ".runs{display:flex;gap:24px;align-items:flex-start}"
    ".run{flex:1}.plots{display:flex;flex-wrap:wrap;gap:8px}"
    "figure{margin:0;border:1px solid #ddd;padding:4px}"
    "figcaption{font-size:12px;margin-bottom:2px}";

}  // namespace

// One pass over the input, so the ampersands it adds are not escaped again. Other bytes pass
// unchanged, which keeps UTF-8 text whole. Attributes built from the result must use double
// quotes, as the apostrophe is left alone.
std::string SimulationReport::Escaped(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '&':
                escaped += "&amp;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::string SimulationReport::Html(const std::vector<Json>& runs,
                                   const std::vector<std::string>& labels) {
    std::string html =
        std::string("<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">") +
        "<title>brickyard simulation</title><style>" + kStyle +
        "</style></head><body><h1>brickyard simulation</h1>";
    // Every game of any run, in the order the runs name them.
    std::vector<std::string> games;
    for (const Json& run : runs) {
        for (const Json& game : run["results"]) {
            const std::string id = game["game"].get<std::string>();
            // The linear search keeps first-seen order, and a game found in just one run still
            // gets its section.
            if (std::find(games.begin(), games.end(), id) == games.end()) games.push_back(id);
        }
    }
    html += "<div class=\"runs\">";
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // Labels pair with runs by index; a run beyond the end of the list is headed "run".
        html += "<div class=\"run\"><h2>" + Escaped(i < labels.size() ? labels[i] : "run") +
                "</h2><p>" + SettingsLine(runs[i]["settings"]) + "</p></div>";
    }
    html += "</div>";
    for (const std::string& id : games) {
        html += "<section><h2>" + Escaped(id) + "</h2><div class=\"runs\">";
        for (const Json& run : runs) {
            html += "<div class=\"run\"><div class=\"plots\">";
            // A run without this game still gets its empty column, so that the columns after it
            // stay under their own run's heading.
            if (const Json* game = FindGame(run, id)) html += GamePlots(run, *game);
            html += "</div></div>";
        }
        html += "</div></section>";
    }
    return html + "</body></html>\n";
}

}  // namespace brickyard
