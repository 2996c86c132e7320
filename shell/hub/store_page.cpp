/*
 * Counts and logs each request for the store page, then passes the fixed address to a replaceable
 * opener if opening is allowed. The default opener starts xdg-open and waits for it, so Open
 * blocks until that process exits and reports success for exit status 0.
 */
#include "shell/hub/store_page.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>

#include "engine/log/log.h"

extern char** environ;

namespace shell {
namespace {

bool OpenWithXdg(const std::string& address) {
  // Arguments are passed as they are: no shell sees the address.
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(address.c_str()), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number instead of setting errno, so the message below is made
  // from rc.
  int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (rc != 0) {
    engine::Log::Warningf("StorePage: xdg-open could not be started (", std::strerror(rc), ")");
    return false;
  }
  // xdg-open returns at once after handing the address over; reap it.
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::string StorePage::Address() {
  return std::string("https://play.google.com/store/apps/details?id=") + kPackageId;
}

StorePage::StorePage(engine::Engine& engine) : opener(OpenWithXdg) {
  const char* env = std::getenv("CASUAL_GAMES_OPEN_LINKS");
  // A headless run stays closed whatever the variable says.
  allowOpen = !engine.options().headless && env && std::strcmp(env, "1") == 0;
}

bool StorePage::Open() {
  StorePage& page = Of(engine::Engine::Current());
  ++page.requests;
  const std::string address = Address();
  engine::Log::Infof("StorePage: the app's store page is ", address);
  if (!page.allowOpen || !page.opener) return false;
  return page.opener(address);
}

}  // namespace shell
