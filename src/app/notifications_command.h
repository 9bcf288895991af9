#pragma once
// `dinostomp notifications`: what the push service holds for this installation's saved progress,
// read from the store without starting the game.
#include <ostream>
#include <string>

namespace ds {

/// Lists the pending reminders of the store at `prefsPath` (empty: the default store), each with
/// its number, delivery moment, text and data, then how many delivered ones are in the tray.
/// Returns 0, or 2 when the store cannot be opened as a file.
int RunNotifications(const std::string& prefsPath, std::ostream& out);

}  // namespace ds
