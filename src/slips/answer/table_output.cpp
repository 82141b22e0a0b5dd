#include "slips/answer/table_output.hpp"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "engine/strip_marks.hpp"
#include "process/visible_text.hpp"
#include "slips/quote_text.hpp"
#include "slips/rows/pair_choice.hpp"

namespace sprintova::slips {

namespace {

constexpr std::size_t kPairWidth = 8;    // "660-1320"
constexpr std::size_t kStatusWidth = 9;  // "bad input"
constexpr std::size_t kFigureWidth = 6;  // "10.000", "209.26"

// The figures of a line, each a column of its own: a time at every mark,
// the two trap speeds, and the miss at the pair's nearer time.
struct FigureColumn {
  std::string_view label;
  float engine::RunEstimates::*figure;  // null for the miss
  const char* format;
};

constexpr FigureColumn kFigureColumns[] = {
    {"60ft", &engine::RunEstimates::calcTime60, "%.3f"},
    {"330ft", &engine::RunEstimates::calcTime330, "%.3f"},
    {"1/8", &engine::RunEstimates::calcTime660, "%.3f"},
    {"1000ft", &engine::RunEstimates::calcTime1000, "%.3f"},
    {"1/4", &engine::RunEstimates::calcTime1320, "%.3f"},
    {"1/8mph", &engine::RunEstimates::trapMph660, "%.2f"},
    {"1/4mph", &engine::RunEstimates::trapMph1320, "%.2f"},
    {"miss", nullptr, "%+.3f"},
};

void AppendPadded(std::string& out, std::string_view text, std::size_t width, bool right) {
  const std::size_t pad = width > text.size() ? width - text.size() : 0;
  if (right) out.append(pad, ' ');
  out += text;
  if (!right) out.append(pad, ' ');
}

std::string Rounded(const char* format, float value) {
  char text[64];
  std::snprintf(text, sizeof text, format, static_cast<double>(value));
  return text;
}

// The figure's text, empty where the row has none.
std::string FigureText(const FigureColumn& column, const RowResult& row) {
  if (column.figure == nullptr) {
    if (row.pair == nullptr) return {};
    const std::optional<float>& miss = row.errors[TimeColumnOf(*row.pair->nearMark)];
    return miss ? Rounded(column.format, *miss) : std::string();
  }
  if (!row.written.test(engine::EstimateIndex(column.figure))) return {};
  return Rounded(column.format, row.estimates.*column.figure);
}

// Row, pair and status, and the blank after them.
std::size_t LeadWidth(const TableLayout& layout) {
  return layout.rowDigits + 1 + kPairWidth + 1 + kStatusWidth + 1;
}

// The narrowest room beside the figures in which a note is still worth
// reading there, rather than on a line of its own.
constexpr std::size_t kLeastNoteRoom = 20;

// The note as a terminal is to show it: a cell that it quotes, or any
// other text of the log's in it, by the one rule for outside text.
void AppendNote(std::string& out, const TableLayout& layout, std::size_t at,
                const std::string& note) {
  const std::string shown = process::VisibleText(note);
  if (layout.width == 0) {
    out += shown;
    return;
  }
  out += CutToColumns(shown, layout.width > at ? layout.width - at : 0);
}

// Ends the line, without the blanks of the empty columns at its end.
void EndLine(std::string& out) {
  while (!out.empty() && out.back() == ' ') out.pop_back();
  out += '\n';
}

}  // namespace

TableLayout LayTable(std::size_t rows, std::size_t width) {
  TableLayout layout;
  layout.rowDigits = std::max<std::size_t>(3, std::to_string(rows).size());
  layout.width = width;
  return layout;
}

void AppendTableHeader(std::string& out, const TableLayout& layout) {
  AppendPadded(out, "row", layout.rowDigits, true);
  out += ' ';
  AppendPadded(out, "pair", kPairWidth, false);
  out += ' ';
  AppendPadded(out, "status", kStatusWidth, false);
  for (const FigureColumn& column : kFigureColumns) {
    out += ' ';
    AppendPadded(out, column.label, kFigureWidth, true);
  }
  out += " note";
  EndLine(out);
}

void AppendTableRow(std::string& out, const TableLayout& layout, std::size_t rowNumber,
                    const RowResult& row) {
  const std::size_t start = out.size();
  AppendPadded(out, std::to_string(rowNumber), layout.rowDigits, true);
  out += ' ';
  AppendPadded(out, row.pair != nullptr ? PairName(*row.pair) : "", kPairWidth, false);
  out += ' ';
  AppendPadded(out, StatusText(row.status), kStatusWidth, false);
  if (!HasFigures(row)) {
    // No figures: the note where they would stand.
    out += ' ';
    AppendNote(out, layout, LeadWidth(layout), row.note);
    EndLine(out);
    return;
  }
  for (const FigureColumn& column : kFigureColumns) {
    out += ' ';
    AppendPadded(out, FigureText(column, row), kFigureWidth, true);
  }
  if (row.note.empty()) {
    EndLine(out);
    return;
  }
  const std::size_t at = out.size() - start + 1;  // a figure may have overflowed its column
  if (layout.width == 0 || at + kLeastNoteRoom <= layout.width) {
    out += ' ';
    AppendNote(out, layout, at, row.note);
    EndLine(out);
    return;
  }
  // Below the figures, under the pair.
  const std::size_t indent = layout.rowDigits + 1;
  EndLine(out);
  out.append(indent, ' ');
  AppendNote(out, layout, indent, row.note);
  EndLine(out);
}

}  // namespace sprintova::slips
