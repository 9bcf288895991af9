/*
 * Makes `RefMap` reachable by name through reflection; nothing else runs here.
 */
#include "world/myrefMaps.h"

namespace ds {

void myrefMaps::Reflect(TypeBuilder<myrefMaps>& t) { t.Field("RefMap", &myrefMaps::RefMap); }

}  // namespace ds
