/*
 * Records a quit request, then passes it to the front end's callback.
 */
#include "platform/application.h"

#include "platform/log.h"

namespace ds {

void Application::Quit() {
  Debug::Log("Application.Quit");
  // Set before the callback, so onQuit already sees quitRequested() as true.
  quitRequested_ = true;
  if (onQuit) onQuit();
}

}  // namespace ds
