/*
 * Turns a row's status into fixed words, returned as views of string literals that last as long as
 * the program.
 */
#include "slips/row_result.hpp"

namespace sprintova::slips {

std::string_view StatusText(RowStatus status) {
  switch (status) {
    case RowStatus::Estimated:
      return "estimated";
    case RowStatus::Refused:
      return "refused";
    case RowStatus::Missing:
      return "missing";
    case RowStatus::BadInput:
      return "bad input";
  }
  return "";
}

}  // namespace sprintova::slips
