#pragma once
// `dinostomp bake-navmesh`: builds the city's navigation mesh once and writes it beside the city
// data, so a level loads it instead of building it. Run it whenever the city data changes; a level
// whose bake does not match its city builds the mesh at load and says so.
#include <ostream>
#include <string>

namespace ds {

struct BakeOptions {
  /// The asset folder (--assets); empty finds it.
  std::string assets;
  /// Where to write; empty writes the asset folder's own file.
  std::string out;
};

/// 0 when written, 2 when the city cannot be read, baked or written.
int RunBakeNavMesh(const BakeOptions& options, std::ostream& out);

}  // namespace ds
