#include "slips/options.hpp"

#include <sched.h>

#include <CLI/CLI.hpp>
#include <map>
#include <string_view>
#include <thread>
#include <vector>

#include "slips/pair_choice.hpp"

#ifndef SPRINTOVA_VERSION
#error "SPRINTOVA_VERSION must name the project's version"
#endif

namespace sprintova::slips {

namespace {

constexpr const char* kProgram = "sprintova-slips";
constexpr unsigned kMostJobs = 1024;

constexpr const char* kDescription =
    "Estimates every pass in a log of time slips: each missing increment, speed\n"
    "and time from rest, and how far off the estimate is where the slip has the\n"
    "real value.";

// The pairs in the order --pair auto tries them: "660-1320, 60-1320, ...".
std::string PairList(const std::vector<std::string>& pairNames, std::string_view lastSeparator) {
  std::string list;
  for (std::size_t i = 0; i < pairNames.size(); ++i) {
    if (i > 0) list += i + 1 == pairNames.size() ? lastSeparator : ", ";
    list += pairNames[i];
  }
  return list;
}

std::string Footer(const std::vector<std::string>& pairNames) {
  return "Recognised columns (any case): 60ft 330ft 660ft 1000ft 1320ft 660mph 1320mph,\n"
         "and aliases such as 1/8, 1/4, eighth, quarter, et, mph (see the man page).\n"
         "--pair auto uses the first of " +
         PairList(pairNames, ", ") +
         "\nwhose two times a row has and which is not refused.\n"
         "Exit status: 0 every row answered, 1 some row had a cell that is no number,\n"
         "2 an error (options, files, malformed CSV): nothing is written then.";
}

std::map<std::string, const engine::TimingPair*> PairChoices() {
  std::map<std::string, const engine::TimingPair*> choices{{"auto", nullptr}};
  for (const engine::TimingPair& pair : engine::kTimingPairs) choices[PairName(pair)] = &pair;
  return choices;
}

// An empty path names no file: a script whose variable was never set must
// not have its answer written nowhere and be told it succeeded.
const CLI::Validator kSomePath(
    [](const std::string& path) {
      return path.empty() ? std::string("an empty path names no file") : std::string();
    },
    "", "PATH");

std::vector<std::string> PairOptionValues(const std::vector<std::string>& pairNames) {
  std::vector<std::string> values{"auto"};
  values.insert(values.end(), pairNames.begin(), pairNames.end());
  return values;
}

}  // namespace

bool IsStandardStream(std::string_view path) { return path == "-"; }

std::string NameInMessages(const std::string& path, Stream stream) {
  if (!IsStandardStream(path)) return path;
  return stream == Stream::Input ? "(standard input)" : "(standard output)";
}

CommandLine ParseCommandLine(int argc, const char* const* argv, unsigned defaultJobs) {
  Options options;
  options.jobs = defaultJobs;
  std::string format = "csv";
  std::string plotFormat = "svg";
  std::string pair = "auto";
  const auto pairs = PairChoices();
  std::vector<std::string> pairNames;
  for (const engine::TimingPair* candidate : AutoPairOrder())
    pairNames.push_back(PairName(*candidate));

  CLI::App app(kDescription, kProgram);
  app.footer(Footer(pairNames));
  app.get_formatter()->column_width(26);
  app.set_help_flag("-h,--help", "this help");
  app.add_option("FILE", options.input, "CSV log with a header row; - or none: standard input")
      ->check(kSomePath)
      ->option_text(" ");
  app.add_option("-o,--output", options.output,
                 "write the answer here once complete (default: stdout)")
      ->check(kSomePath)
      ->option_text("FILE");
  app.add_option("--format", format, "output format (default: csv)")
      ->check(CLI::IsMember({"csv", "json"}))
      ->option_text("csv|json");
  app.add_option("--pair", pair, "auto (default), " + PairList(pairNames, " or "))
      ->check(CLI::IsMember(PairOptionValues(pairNames)))
      ->option_text("PAIR");
  app.add_option("--plot", options.plotFolder,
                 "also draw rows as DIR/row-N.svg, errors as summary.svg")
      ->check(kSomePath)
      ->option_text("DIR");
  app.add_option("--plot-format", plotFormat, "the pictures' format (default: svg)")
      ->check(CLI::IsMember({"svg", "png"}))
      ->option_text("svg|png");
  app.add_option("-j,--jobs", options.jobs,
                 "worker threads (default: all " + std::to_string(defaultJobs) + " processors)")
      ->check(CLI::Range(1u, kMostJobs))
      ->option_text("N");
  app.set_version_flag("--version", std::string(kProgram) + " " + SPRINTOVA_VERSION,
                       "the version, on one line");

  CommandLine result;
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    result.out = app.help();
    return result;
  } catch (const CLI::CallForVersion& version) {
    result.out = std::string(version.what()) + "\n";
    return result;
  } catch (const CLI::ParseError& error) {
    result.status = kExitError;
    result.err = std::string(kProgram) + ": " + error.what() + "\n" + kProgram +
                 ": try --help for the options\n";
    return result;
  }
  options.format = format == "json" ? OutputFormat::Json : OutputFormat::Csv;
  options.plotFormat = plotFormat == "png" ? plot::PictureFormat::Png : plot::PictureFormat::Svg;
  options.pair = pairs.at(pair);
  result.options = options;
  return result;
}

unsigned AvailableProcessors() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
    return static_cast<unsigned>(CPU_COUNT(&allowed));
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace sprintova::slips
