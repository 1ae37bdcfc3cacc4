// The file-function overrides of the control surface, shared by the stand-in's files.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace qorhost {

struct FileOverrides {
  std::function<int(const std::string&, unsigned&)> getFileInfo;
  std::function<long(const std::string&, const std::string&)> identicalFile;
  std::function<long(const std::string&, const std::string&, int)> fCopy;
  std::function<long(const std::string&, std::string&, const std::string&)> findDoc;
  std::function<long(const std::string&, std::string&, unsigned char&)> storageToSearchOrder;
  std::function<std::optional<std::string>(const std::string&)> getRealPath;
  std::function<std::optional<std::string>(const std::string&)> reversePathToDLName;
  std::function<std::optional<std::string>(const std::string&, const std::string&)> makeLogicalPath;
  std::function<std::string(const std::string&)> fileExtensionName;
};

// The overrides in force; built on first use and never destroyed, like the state.
FileOverrides& Overrides();

}  // namespace qorhost
