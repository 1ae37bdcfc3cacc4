// A first look at the library: loads it and asks its marker.
#include <cstdio>

#include "QORVriToolsExport.h"

int main() {
  std::printf("QORVriTools marker: %d\n", ORVANE_QPL2_INTERNAL_QORVriTools());
  return ORVANE_QPL2_INTERNAL_QORVriTools() == 1 ? 0 : 1;
}
