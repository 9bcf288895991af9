/*
 * Exposes Target by name and runs no code per frame.
 */
#include "camera/FollowDinoCam.h"

namespace ds {

void FollowDinoCam::Reflect(TypeBuilder<FollowDinoCam>& t) { t.Field("Target", &FollowDinoCam::Target); }

}  // namespace ds
