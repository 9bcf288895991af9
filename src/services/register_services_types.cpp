/*
 * Makes PlayServicesController known to the type registry when called.
 */
#include "services/register_services_types.h"

#include "services/PlayServicesController.h"

namespace ds {

void RegisterServicesTypes() { TypeRegistry::Register<PlayServicesController>(); }

}  // namespace ds
