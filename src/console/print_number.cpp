/*
 * Formats the whole number first and then sends its characters to the console one by one, so its
 * width, or a refusal of the template, is known before anything is drawn.
 */
#include "console/print_number.hpp"

#include <optional>
#include <string>

#include "console/number_format.hpp"

namespace sprintova::console {
namespace {

void PutText(Console& console, const std::string& text) {
  for (const char c : text) console.PutChar(static_cast<std::uint8_t>(c));
}

}  // namespace

void PrintNumber(Console& console, float value) {
  const std::string text = PlainForm(value);
  console.FitItem(static_cast<int>(text.size()));
  PutText(console, text);
}

void PrintField(Console& console, std::string_view fieldTemplate, float value) {
  const std::optional<std::string> text = FieldText(fieldTemplate, value);
  // This call must not return: the next line dereferences the text, which is empty here.
  if (!text) console.FatalError(FatalCode::IllegalFunctionCall, position::kTemplate);
  PutText(console, *text);
}

void PrintFieldLine(Console& console, std::string_view fieldTemplate, float value) {
  PrintField(console, fieldTemplate, value);
  console.NewLine();
}

}  // namespace sprintova::console
