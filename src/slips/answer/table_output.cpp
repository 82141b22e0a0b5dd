#include "slips/answer/table_output.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

#include "engine/strip_marks.hpp"
#include "slips/answer/output_fields.hpp"
#include "process/visible_text.hpp"
#include "slips/quote_text.hpp"
#include "slips/rows/pair_choice.hpp"

namespace sprintova::slips {

namespace {

constexpr std::size_t kPairWidth = 12;   // "1320-1320mph"
constexpr std::size_t kStatusWidth = 9;  // "bad input"
constexpr std::size_t kLabelWidth = 4;   // "est", "slip", "err"
// A figure: its number in 6 columns ("10.000", "209.26") and the column of
// its mark, with a blank before it.
constexpr std::size_t kNumberWidth = 6;
constexpr std::size_t kFigureWidth = 1 + kNumberWidth + 1;
constexpr std::size_t kMissWidth = 10;  // "  -0.001 s", " +0.27 mph"
// The log's cells that lead a row: at most so many, each in at most so many
// columns, and where the lead shares its line with the figures, in no fewer.
constexpr std::size_t kMostNames = 3;
constexpr std::size_t kWidestName = 12;
constexpr std::size_t kNarrowestName = 8;
constexpr std::size_t kLeastNameRoom = 4;  // "2024", "York"
// The narrowest room beside a row's lead in which its note is still worth
// reading.
constexpr std::size_t kLeastNoteRoom = 20;

// The figures of a row, one column each, in the order of the recognised
// columns: a time at every mark, then the two trap speeds.
struct FigureColumn {
  std::string_view label;
  std::size_t recognised;
};
constexpr FigureColumn kFigureColumns[] = {{"60ft", 0},   {"330ft", 1},  {"1/8", 2},
                                           {"1000ft", 3}, {"1/4", 4},    {"1/8mph", 5},
                                           {"1/4mph", 6}};
static_assert(std::size(kFigureColumns) == kRecognisedCount);

constexpr std::size_t kFiguresWidth =
    kLabelWidth + std::size(kFigureColumns) * kFigureWidth + kMissWidth;

std::size_t Decimals(Measure measure) { return measure == Measure::ElapsedTime ? 3 : 2; }

std::string Rounded(float value, std::size_t decimals, bool withSign) {
  return RoundedText(static_cast<double>(value), decimals, withSign);
}

void AppendPadded(std::string& out, std::string_view text, std::size_t width, bool right) {
  const std::size_t columns = ColumnsOf(text);
  const std::size_t pad = width > columns ? width - columns : 0;
  if (right) out.append(pad, ' ');
  out += text;
  if (!right) out.append(pad, ' ');
}

// Ends the line, without the blanks of the empty columns at its end.
void EndLine(std::string& out) {
  while (!out.empty() && out.back() == ' ') out.pop_back();
  out += '\n';
}

// The text of `line` from `start` on, cut to the terminal's width.
void CutLine(std::string& out, std::size_t start, const TableLayout& layout) {
  if (layout.width == 0) return;
  const std::string line = out.substr(start);
  if (ColumnsOf(line) <= layout.width) return;
  out.resize(start);
  out += CutToColumns(line, layout.width);
}

std::size_t LeadWidth(const TableLayout& layout) {
  std::size_t width = layout.rowDigits + 1 + kPairWidth + 1 + kStatusWidth + 1;
  for (std::size_t w : layout.nameWidths) width += w + 1;
  return width;
}

std::size_t Indent(const TableLayout& layout) {
  return layout.leadAlone ? layout.rowDigits + 1 : LeadWidth(layout);
}

// The columns of the log that name a pass, those of the usual names first
// in the log's order, or else its first column that is no timing figure.
std::vector<std::size_t> NameColumns(const LogLayout& log) {
  std::vector<std::size_t> names;
  for (std::size_t c = 0; c < log.header.size() && names.size() < kMostNames; ++c)
    if (IsNameLikeColumn(log.header[c])) names.push_back(c);
  if (!names.empty()) return names;
  for (std::size_t c = 0; c < log.header.size(); ++c)
    if (!RecognisedIndex(log.header[c])) return {c};
  return {};
}

void AppendFigureLine(std::string& out, std::string_view label,
                      const std::array<std::string, kRecognisedCount>& texts,
                      std::string_view miss) {
  AppendPadded(out, label, kLabelWidth, false);
  for (const FigureColumn& column : kFigureColumns) {
    const std::string& text = texts[column.recognised];
    const bool marked = !text.empty() && text.back() == '!';
    out += ' ';
    AppendPadded(out, marked ? std::string_view(text).substr(0, text.size() - 1) : text,
                 kNumberWidth, true);
    out += marked ? '!' : ' ';
  }
  AppendPadded(out, miss, kMissWidth, true);
}

std::string MissText(const RowResult& row, Units units) {
  if (!row.fitMiss || row.pair == nullptr) return {};
  const RecognisedColumn& missed = kRecognisedColumns[MissedColumnOf(*row.pair)];
  const float entered = row.readings[MissedColumnOf(*row.pair)].value;
  const bool metric = units == Units::Metric && missed.measure == Measure::TrapSpeed;
  std::string text = Rounded(*row.fitMiss, Decimals(missed.measure), true) +
                     (metric ? " km/h" : std::string(UnitOf(missed.measure)));
  if (IsLargeError(missed.measure, *row.fitMiss, entered)) text += '!';
  return text;
}

void AppendLead(std::string& out, const TableLayout& layout, std::size_t rowNumber,
                const RecordCells& cells, const RowResult& row) {
  AppendPadded(out, std::to_string(rowNumber), layout.rowDigits, true);
  for (std::size_t n = 0; n < layout.nameColumns.size(); ++n) {
    out += ' ';
    const std::size_t column = layout.nameColumns[n];
    const std::string name =
        column < cells.size() ? CellForLine(cells[column], layout.nameWidths[n]) : "";
    AppendPadded(out, name, layout.nameWidths[n], false);
  }
  out += ' ';
  AppendPadded(out, row.pair != nullptr ? PairName(*row.pair) : "", kPairWidth, false);
  out += ' ';
  AppendPadded(out, StatusText(row.status), kStatusWidth, false);
}

}  // namespace

bool IsLargeError(Measure measure, float error, float measured) {
  if (measure == Measure::ElapsedTime) return std::fabs(error) > kLargeTimeError;
  return std::fabs(error) > kLargeTrapErrorShare * std::fabs(measured);
}

TableLayout LayTable(const LogLayout& log, std::size_t rows, std::size_t width) {
  TableLayout layout;
  layout.rowDigits = std::max<std::size_t>(3, std::to_string(rows).size());
  layout.width = width;
  layout.nameColumns = NameColumns(log);
  for (std::size_t column : layout.nameColumns) {
    layout.nameHeadings.push_back(CellForLine(log.header[column], kWidestName));
    layout.nameWidths.push_back(kWidestName);
  }
  if (width == 0 || layout.nameColumns.empty()) {
    layout.leadAlone = width != 0 && LeadWidth(layout) + kFiguresWidth > width;
    return layout;
  }
  const std::size_t names = layout.nameColumns.size();
  const std::size_t fixed = layout.rowDigits + 1 + kPairWidth + 1 + kStatusWidth + 1 + names;
  // Beside the figures, when every name keeps its narrowest room.
  if (fixed + kFiguresWidth + names * kNarrowestName <= width) {
    const std::size_t each = std::min(kWidestName, (width - fixed - kFiguresWidth) / names);
    std::fill(layout.nameWidths.begin(), layout.nameWidths.end(), each);
  } else {
    // On a line of their own, leaving room for a note beside them; on a
    // terminal too narrow for a few characters of each, without them.
    layout.leadAlone = true;
    const std::size_t room = width > fixed + kLeastNoteRoom ? width - fixed - kLeastNoteRoom : 0;
    if (room / names < kLeastNameRoom) {
      layout.nameColumns.clear();
      layout.nameWidths.clear();
      layout.nameHeadings.clear();
      return layout;
    }
    const std::size_t each = std::min(room / names, kWidestName);
    std::fill(layout.nameWidths.begin(), layout.nameWidths.end(), each);
  }
  for (std::size_t n = 0; n < names; ++n)
    layout.nameHeadings[n] = CellForLine(log.header[layout.nameColumns[n]], layout.nameWidths[n]);
  return layout;
}

void AppendTableHeader(std::string& out, const TableLayout& layout) {
  std::size_t start = out.size();
  AppendPadded(out, "row", layout.rowDigits, true);
  for (std::size_t n = 0; n < layout.nameColumns.size(); ++n) {
    out += ' ';
    AppendPadded(out, layout.nameHeadings[n], layout.nameWidths[n], false);
  }
  out += ' ';
  AppendPadded(out, "pair", kPairWidth, false);
  out += ' ';
  AppendPadded(out, "status", kStatusWidth, false);
  out += ' ';
  if (layout.leadAlone) {
    CutLine(out, start, layout);
    EndLine(out);
    start = out.size();
    out.append(layout.rowDigits + 1, ' ');
  }
  std::array<std::string, kRecognisedCount> labels;
  for (const FigureColumn& column : kFigureColumns) {
    std::string label(column.label);
    if (layout.units == Units::Metric && label.ends_with("mph"))
      label = label.substr(0, label.size() - 3) + "kmh";
    labels[column.recognised] = label;
  }
  AppendFigureLine(out, "", labels, "miss");
  CutLine(out, start, layout);
  EndLine(out);
}

void AppendTableRow(std::string& out, const TableLayout& layout, std::size_t rowNumber,
                    const RecordCells& cells, const RowResult& row,
                    bool decimalComma) {
  std::size_t start = out.size();
  AppendLead(out, layout, rowNumber, cells, row);
  if (!HasFigures(row)) {
    // No figures: the note where they would stand, a cell it quotes and any
    // other text of the log's in it shown by the one rule for outside text.
    out += ' ';
    out += process::VisibleText(row.note);
    CutLine(out, start, layout);
    EndLine(out);
    return;
  }
  const std::string indent(Indent(layout), ' ');
  if (layout.leadAlone) {
    EndLine(out);
    start = out.size();
    out += indent;
  } else {
    out += ' ';
  }

  std::array<std::string, kRecognisedCount> estimates, measured, errors;
  bool anyMeasured = false, anyError = false;
  for (std::size_t i = 0; i < kRecognisedCount; ++i) {
    const RecognisedColumn& column = kRecognisedColumns[i];
    const std::size_t decimals = Decimals(column.measure);
    const auto estimate = EstimateOf(column);
    if (row.calculation.written.test(engine::EstimateIndex(estimate)))
      estimates[i] = Rounded(row.calculation.estimates.*estimate, decimals, false);
    if (row.readings[i].kind == CellReading::Kind::Number) {
      measured[i] = Rounded(row.readings[i].value, decimals, false);
      anyMeasured = true;
    }
    if (row.errors[i]) {
      errors[i] = Rounded(*row.errors[i], decimals, true);
      if (IsLargeError(column.measure, *row.errors[i], row.readings[i].value)) errors[i] += '!';
      anyError = true;
    }
  }
  if (decimalComma)
    for (auto* texts : {&estimates, &measured, &errors})
      for (std::string& text : *texts) std::replace(text.begin(), text.end(), '.', ',');
  std::string miss = MissText(row, layout.units);
  if (decimalComma) std::replace(miss.begin(), miss.end(), '.', ',');
  AppendFigureLine(out, "est", estimates, miss);
  CutLine(out, start, layout);
  EndLine(out);
  const auto more = [&](std::string_view label,
                        const std::array<std::string, kRecognisedCount>& texts) {
    const std::size_t at = out.size();
    out += indent;
    AppendFigureLine(out, label, texts, "");
    CutLine(out, at, layout);
    EndLine(out);
  };
  if (anyMeasured) more("slip", measured);
  if (anyError) more("err", errors);
  if (!row.note.empty()) {
    const std::size_t at = out.size();
    out += indent;
    out += process::VisibleText(row.note);
    CutLine(out, at, layout);
    EndLine(out);
  }
}

}  // namespace sprintova::slips
