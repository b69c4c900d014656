#pragma once
// Debian's headless chromium, driven over its remote debugging pipe (the
// DevTools protocol: JSON messages ending in a NUL byte on descriptors 3 and
// 4), without npm or a driver of its own. For the web site's tests.

#include <sys/types.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct HeadlessBrowser {
  pid_t pid = -1;
  int toBrowser = -1;
  int fromBrowser = -1;
  std::string received;          // bytes after the last whole message
  int lastId = 0;
  std::string session;           // the page target's session
  std::string profileFolder;     // a fresh --user-data-dir, removed at the end
  std::vector<std::string> errors;  // console errors, failed loads and exceptions since the last take
  bool loadFired = false;
};

// The path of the chromium program, or "" when it is not installed.
std::string chromiumProgram();

// Starts chromium with one page of `width` x `height` CSS pixels as a phone
// shows it. Throws std::runtime_error when it does not answer.
HeadlessBrowser startHeadlessBrowser(int width, int height);
void stopHeadlessBrowser(HeadlessBrowser& browser);

// One command to the page's session; its result, after the events before it.
nlohmann::json browserCall(HeadlessBrowser& browser, const std::string& method,
                           const nlohmann::json& params = nlohmann::json::object());

// Loads `url` and waits for its load event. Returns the navigation's error
// text ("" when it loaded) and moves the errors seen meanwhile into `errors`.
std::string openPage(HeadlessBrowser& browser, const std::string& url, std::vector<std::string>& errors);
// The value of a JavaScript expression evaluated in the page.
nlohmann::json evaluate(HeadlessBrowser& browser, const std::string& expression);
// The width and height of a PNG image (its IHDR), 0 x 0 when it is none.
std::pair<int, int> pngSize(const std::string& png);
// The bytes of base64 text.
std::string base64Decoded(const std::string& text);
