#include "slips/options.hpp"

#include <sched.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "process/messages.hpp"
#include "slips/log/columns.hpp"
#include "slips/quote_text.hpp"
#include "slips/rows/pair_choice.hpp"

namespace sprintova::slips {

namespace {

constexpr const char* kDescription =
    "Estimates every figure of each pass in a log of time slips (FILE, or stdin).";

// The footer, with the pairs' names put in by Footer().
constexpr const char* kFooterBeforePairs = "Pairs in auto's order: ";
constexpr const char* kFooterAfterPairs =
    "\n(the first a row has both figures of and the checks pass); --checks model\n"
    "drops the dialogue's 60 ft and ratio windows. Names: --columns. Exit status:\n"
    "0 all answered, 1 a cell no number, 2 an error (options, files, CSV): no answer.";

std::string Footer(const std::vector<std::string>& pairNames) {
  std::string names;
  for (const std::string& name : pairNames) names += (names.empty() ? "" : " ") + name;
  return kFooterBeforePairs + names + kFooterAfterPairs;
}

// The help without its list of positionals: the description names FILE.
class HelpLayout final : public CLI::Formatter {
 public:
  std::string make_positionals(const CLI::App*) const override { return {}; }
};

// A delimiter as -d gives it: one character, or "tab" or "\t" for the tab
// that a command line makes awkward to type. Letters, digits, the quote and
// line ends would make every log unreadable.
std::optional<char> DelimiterNamed(std::string_view text) {
  // The second spelling is two characters, a backslash and a t, as a shell passes it on when
  // quoted; a real tab character is accepted further down.
  if (text == "tab" || text == "\\t") return '\t';
  if (text.size() != 1) return std::nullopt;
  const char c = text[0];
  const bool printable = c == '\t' || (c >= ' ' && c <= '~');
  const bool alphanumeric =
      (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (!printable || alphanumeric || c == '"') return std::nullopt;
  return c;
}

// The arguments that the command line did not take (an unknown option, or
// a second FILE), less the "--" that ends the options, which the parser
// leaves among them although it has obeyed it.
std::vector<std::string> LeftOver(std::vector<std::string> remaining) {
  if (const auto mark = std::find(remaining.begin(), remaining.end(), "--");
      mark != remaining.end())
    remaining.erase(mark);
  return remaining;
}

// The first argument that the command line did not take: an unknown
// option, or a second FILE.
std::string_view FirstLeftOver(const std::vector<std::string>& remaining) {
  // An option is preferred to a plain argument wherever it stands: from "b.csv --colour" the
  // answer is --colour. A lone "-" counts as plain. The list must not be empty, and it must
  // outlive the returned view, which points into it.
  for (const std::string& argument : remaining)
    if (argument.size() > 1 && argument[0] == '-') return argument;
  return remaining.front();
}

// The arguments, with "--NAME=" of an option that takes a value given as
// "--NAME" and an empty value: left as it is, the parser would take the
// next argument as the value, and `--output=$OUT` with OUT unset would
// write the answer over the log named after it.
std::vector<std::string> WithEmptyValuesKept(int argc, const char* const* argv,
                                             const CLI::App& app) {
  std::vector<std::string> arguments;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--") optionsEnded = true;
    const CLI::Option* option =
        !optionsEnded && argument.starts_with("--") && argument.ends_with('=') &&
                argument.find('=') == argument.size() - 1
            ? app.get_option_no_throw(std::string(argument.substr(0, argument.size() - 1)))
            : nullptr;
    if (option != nullptr && option->get_type_size() != 0) {
      arguments.emplace_back(argument.substr(0, argument.size() - 1));
      arguments.emplace_back();
    } else {
      arguments.emplace_back(argument);
    }
  }
  return arguments;
}

// A count of jobs: a number in range, and anything else named as no number
// rather than as a number out of range.
std::string JobsRefusal(const std::string& text) {
  const bool digits = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return c >= '0' && c <= '9';
  });
  if (!digits) return process::QuotedArgument(text) + " is not a number";
  return CLI::Range(1u, kMostJobs)(text);
}

// An empty path names no file: a script whose variable was never set must
// not have its answer written nowhere and be told it succeeded.
const CLI::Validator kSomePath(
    [](const std::string& path) {
      return path.empty() ? std::string("an empty path names no file") : std::string();
    },
    "", "PATH");

// The words an option takes, each with the value it stands for.
template <typename Value>
using Words = std::vector<std::pair<std::string, Value>>;

// An option that takes one of `words` and stores its value. A word not
// listed is refused in the parser's usual words, before the transformer
// (which would also take the values' own digits) sees it; the checks run
// in the reverse order of their adding.
template <typename Value>
CLI::Option* TakingWords(CLI::Option* option, const Words<Value>& words) {
  return option->transform(CLI::CheckedTransformer(words))->transform(CLI::IsMember(words));
}

const Words<OutputFormat> kFormatWords{
    {"csv", OutputFormat::Csv}, {"json", OutputFormat::Json}, {"table", OutputFormat::Table}};
const Words<CheckSet> kCheckWords{{std::string(CheckSetName(CheckSet::Dialogue)), CheckSet::Dialogue},
                                  {std::string(CheckSetName(CheckSet::Model)), CheckSet::Model}};
const Words<Track> kTrackWords{{std::string(TrackName(Track::Quarter)), Track::Quarter},
                               {std::string(TrackName(Track::Eighth)), Track::Eighth},
                               {std::string(TrackName(Track::Thousand)), Track::Thousand}};
const Words<Units> kUnitsWords{{"imperial", Units::Imperial}, {"metric", Units::Metric}};
const Words<plot::PictureFormat> kPictureWords{{"svg", plot::PictureFormat::Svg},
                                               {"png", plot::PictureFormat::Png}};

std::vector<std::string> PairOptionValues(const std::vector<std::string>& pairNames) {
  std::vector<std::string> values{"auto"};
  values.insert(values.end(), pairNames.begin(), pairNames.end());
  return values;
}

}  // namespace

// The match is exact, so a file that is really called "-" can still be reached as "./-".
bool IsStandardStream(std::string_view path) { return path == "-"; }

std::string NameInMessages(const std::string& path, Stream stream) {
  if (!IsStandardStream(path)) return path;
  return stream == Stream::Input ? "(standard input)" : "(standard output)";
}

CommandLine ParseCommandLine(int argc, const char* const* argv, unsigned defaultJobs,
                             bool standardOutputIsTerminal) {
  Options options;
  options.jobs = defaultJobs;
  std::string delimiter = ",";
  std::string pair = "auto";
  std::vector<std::string> pairNames;
  for (const LogPair* candidate : AutoPairOrder())
    pairNames.push_back(PairName(*candidate));

  CLI::App app(kDescription, std::string(process::ProgramName()));
  app.footer(Footer(pairNames));
  app.formatter(std::make_shared<HelpLayout>());
  app.get_formatter()->column_width(28);
  // Arguments it does not know are left over, to be refused in the usual
  // words rather than CLI11's.
  app.allow_extras();
  app.set_help_flag("-h,--help", "this help");
  app.add_option("FILE", options.input, "CSV log with a header row; - or none: standard input")
      ->check(kSomePath)
      ->option_text(" ");
  app.add_option("-o,--output", options.output, "write the answer here, once complete")
      ->check(kSomePath)
      ->option_text("FILE");
  CLI::Option* formatOption = TakingWords(
      app.add_option("--format", options.format, "default: table on a terminal, else csv"),
      kFormatWords);
  formatOption
      ->option_text("csv|json|table");
  app.add_option("--pair", pair, "auto (default), or one of the pairs below")
      ->check(CLI::IsMember(PairOptionValues(pairNames)))
      ->option_text("PAIR");
  TakingWords(app.add_option("--checks", options.checks, "which pairs are refused (default: dialogue)"),
              kCheckWords)
      ->option_text("dialogue|model");
  app.add_option("-d,--delimiter", delimiter, "field separator: , (default), ; or tab")
      ->check(
          [](const std::string& text) {
            return DelimiterNamed(text) ? ""
                                        : process::QuotedArgument(text) +
                                              " is no delimiter: give a punctuation character, "
                                              "a space, tab or \\t";
          },
          "CHAR")
      ->option_text("CHAR");
  TakingWords(
      app.add_option("--track", options.track, "where bare ET and MPH are timed (default: quarter)"),
      kTrackWords)
      ->option_text("quarter|eighth|1000");
  TakingWords(app.add_option("--units", options.units, "the answer's speeds: mph (default) or km/h"),
              kUnitsWords)
      ->option_text("imperial|metric");
  app.add_flag("-q,--quiet", options.quiet, "no account at the end, no progress meter");
  app.add_option("--plot", options.plotFolder, "draw rows as DIR/row-N.svg, errors as summary.svg")
      ->check(kSomePath)
      ->option_text("DIR");
  TakingWords(app.add_option("--plot-format", options.plotFormat, "the pictures' format (default: svg)"),
              kPictureWords)
      ->option_text("svg|png");
  app.add_option("-j,--jobs", options.jobs,
                 "worker threads (default: all " + std::to_string(defaultJobs) + " processors)")
      ->check(CLI::Validator(JobsRefusal, "N"))
      ->option_text("N");
  bool listColumns = false;
  app.add_flag("--columns", listColumns, "the recognised columns' names, and end");
  app.set_version_flag("--version", std::string(process::ProgramName()) + " " + std::string(process::ProgramVersion()),
                       "the version, on one line");

  CommandLine result;
  try {
    std::vector<std::string> arguments = WithEmptyValuesKept(argc, argv, app);
    std::reverse(arguments.begin(), arguments.end());  // as the parser takes them
    app.parse(arguments);
  } catch (const CLI::CallForHelp&) {
    result.out = app.help();
    return result;
  } catch (const CLI::CallForVersion& version) {
    result.out = std::string(version.what()) + "\n";
    return result;
  } catch (const CLI::ParseError& error) {
    result.status = kExitError;
    result.err = process::UsageRefusal(error.what());
    return result;
  }
  if (const std::vector<std::string> left = LeftOver(app.remaining()); !left.empty()) {
    result.status = kExitError;
    result.err = process::ArgumentRefusal(FirstLeftOver(left));
    return result;
  }
  if (listColumns) {
    result.out = RecognisedColumnList(options.track);
    return result;
  }
  // Without --format, the answer is as standard output calls for.
  if (formatOption->count() == 0 && standardOutputIsTerminal && IsStandardStream(options.output))
    options.format = OutputFormat::Table;
  options.delimiter = *DelimiterNamed(delimiter);
  options.pair = PairNamed(pair);  // null for "auto"
  result.options = options;
  return result;
}

unsigned AvailableProcessors() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  // The affinity mask counts the processors this process may use, not those of the machine:
  // started under taskset on 2 of 8, it gives 2. The call can fail, for instance where the
  // kernel's mask is larger than cpu_set_t.
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
    return static_cast<unsigned>(CPU_COUNT(&allowed));
  // hardware_concurrency may return 0 when it cannot tell, hence the floor of 1.
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace sprintova::slips
