// Splitting command-line arguments into positional ones and known options.
#include "CommandLine.h"

#include <algorithm>
#include <cstddef>

namespace qorvri::tool {

// Splits a subcommand's arguments in one pass from left to right and reports trouble through the
// error string instead of throwing. ParseArguments fills a ParsedArguments, which Has and Last
// then query. When an option is unknown, Nearest ranks the known names by EditDistance to suggest
// one. Parsing stops at the first error, so callers test error before they use the other fields.
bool ParsedArguments::Has(const std::string& flag) const {
  return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

const std::string* ParsedArguments::Last(const std::string& option) const {
  const auto found = values.find(option);
  // The value points into this object's map, so it lives no longer than the ParsedArguments.
  return found == values.end() || found->second.empty() ? nullptr : &found->second.back();
}

ParsedArguments ParseArguments(const std::vector<std::string>& args,
                               const std::vector<std::string>& flagNames,
                               const std::vector<std::string>& valueNames, bool keepUnknown) {
  const auto known = [](const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  ParsedArguments parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      // Kept for a later parse when unknown options are passed through.
      if (keepUnknown) parsed.positional.push_back(arg);
      // Appended after what was gathered before, so the order of the command line is kept.
      parsed.positional.insert(parsed.positional.end(),
                               args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      break;
    }
    // "-" alone is a file (standard input); anything else that starts with a dash is an
    // option, known or not.
    if (arg.size() < 2 || arg[0] != '-') {
      parsed.positional.push_back(arg);
      continue;
    }
    const size_t eq = arg.find('=');
    // Without "=", eq is npos and the whole argument is the name; only the first "=" splits, so
    // "--config=a=b" gives the value "a=b".
    const std::string name = arg.substr(0, eq);
    if (known(flagNames, name)) {
      if (eq != std::string::npos) {
        parsed.error = "option " + name + " takes no value";
        return parsed;
      }
      parsed.flags.push_back(name);
    } else if (known(valueNames, name)) {
      if (eq != std::string::npos) {
        parsed.values[name].push_back(arg.substr(eq + 1));
      } else if (i + 1 < args.size()) {
        // The next argument is taken as it stands, even if it starts with a dash, and ++i keeps
        // the loop from reading it again.
        parsed.values[name].push_back(args[++i]);
      } else {
        parsed.error = "option " + name + " needs a value";
        return parsed;
      }
    } else if (keepUnknown) {
      parsed.positional.push_back(arg);
    } else {
      parsed.error = "unknown option " + name;
      std::vector<std::string> all = flagNames;
      all.insert(all.end(), valueNames.begin(), valueNames.end());
      const std::string meant = Nearest(name, all);
      if (!meant.empty()) parsed.error += " (did you mean " + meant + "?)";
      return parsed;
    }
  }
  return parsed;
}

namespace {

// The edits (a letter put in, left out or changed) that make a into b.
std::size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // One row of the distance table is kept; diagonal saves the previous row's entry at j - 1,
    // which the loop has already overwritten.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string Nearest(const std::string& word, const std::vector<std::string>& candidates) {
  std::string best;
  // One above the largest distance accepted, since the test below is strict: "--colour" has 8
  // characters, so 8 / 3 = 2 edits pass and "--color", at 1, is suggested. On a tie the earlier
  // candidate stays.
  std::size_t bestDistance = std::max<std::size_t>(1, word.size() / 3) + 1;
  for (const std::string& candidate : candidates) {
    const std::size_t distance = EditDistance(word, candidate);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = candidate;
    }
  }
  return best;
}

}  // namespace qorvri::tool
