#include "platform/application.h"

#include "platform/log.h"

namespace ds {
namespace {
std::string g_identifier;
std::string g_configBaseUrl;
bool g_quit = false;
}  // namespace

const std::string& Application::identifier() { return g_identifier; }
void Application::SetIdentifier(std::string identifier) { g_identifier = std::move(identifier); }

const std::string& Application::configBaseUrl() { return g_configBaseUrl; }
void Application::SetConfigBaseUrl(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  g_configBaseUrl = std::move(url);
}

void Application::Quit() {
  if (!g_quit) Debug::Log("application quit requested");
  g_quit = true;
}

bool Application::quitRequested() { return g_quit; }
void Application::ResetQuit() { g_quit = false; }

}  // namespace ds
