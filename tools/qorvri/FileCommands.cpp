// "qorvri copy SRC DST" and "qorvri find PATH [--search-order DIRS]": the library's file
// copy and shape-representation lookup.
#include "CommandLine.h"
#include "Commands.h"
#include "QORVriIntServices.h"
#include "StatusText.h"

namespace qorvri::tool {

int RunCopy(const Arguments& args, Value& report) {
  const ParsedArguments parsed = ParseArguments(args, {}, {});
  if (!parsed.error.empty()) return UsageError(report, parsed.error);
  if (parsed.positional.size() != 2) return UsageError(report, "copy wants SRC and DST");
  report.Set("source", parsed.positional[0]);
  report.Set("target", parsed.positional[1]);
  const long result =
      QORVriIntServices::CopyFileW(parsed.positional[0].c_str(), parsed.positional[1].c_str());
  report.Set("result", ResultText(result));
  // A success is either a copy or the host's word that both already are the same file.
  report.Set("meaning", result >= 0 ? "the target holds the source's bytes"
                                    : "not copied: a path is empty or cannot be resolved, or "
                                      "the host's copy failed");
  return result >= 0 ? kExitSuccess : kExitFailedResult;
}

int RunFind(const Arguments& args, Value& report) {
  const ParsedArguments parsed = ParseArguments(args, {}, {"--search-order"});
  if (!parsed.error.empty()) return UsageError(report, parsed.error);
  if (parsed.positional.size() != 1) return UsageError(report, "find wants one PATH");
  const QORUnicodeString path = parsed.positional[0].c_str();
  const std::string* order = parsed.Last("--search-order");
  QORUnicodeString searchOrder = order != nullptr ? order->c_str() : "";
  QORUnicodeString found;
  const long result =
      QORVriIntServices::FindShapeRepPath(path, found, order != nullptr ? &searchOrder : nullptr);
  report.Set("path", parsed.positional[0]);
  report.Set("search_order", order != nullptr ? Value(*order) : Value());
  report.Set("result", ResultText(result));
  report.Set("found", found.ConvertToChar());
  if (result < 0)
    report.Set("meaning", "not found in the search order, as a file, or in the host's storage");
  return result >= 0 ? kExitSuccess : kExitFailedResult;
}

}  // namespace qorvri::tool
