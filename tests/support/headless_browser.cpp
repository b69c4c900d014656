/*
 * Runs Chromium as a child process and drives it over two pipes with JSON messages, each ended by
 * a zero byte. Every command passes through call, which sends it under a new id and reads messages
 * until the answer with that id comes; events met on the way go to takeEvent, which keeps page
 * errors and the load mark in the HeadlessBrowser. startHeadlessBrowser must come first, since it
 * makes the pipes and the page session that the later calls use. Failures to start or answer are
 * thrown as runtime_error. The two functions at the end decode a screenshot's text and size
 * without the browser.
 */
#ifdef QX_HAVE_JSON
#include "tests/support/headless_browser.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "tests/support/scratch_dir.h"

namespace {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int kAnswerMs = 15000;  // for a machine under load; a live browser answers in milliseconds

void sendMessage(HeadlessBrowser& b, const json& message) {
  // The JSON writer escapes control characters inside strings, so a zero byte can only be the end
  // of a message.
  const std::string text = message.dump() + '\0';
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(b.toBrowser, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("chromium's pipe closed");
    done += static_cast<std::size_t>(n);
  }
}

// The next whole message, waiting until `deadline`.
json nextMessage(HeadlessBrowser& b, Clock::time_point deadline) {
  for (;;) {
    // One read may bring several messages or part of one. What follows the first zero byte stays
    // in received for the next call.
    const std::size_t end = b.received.find('\0');
    if (end != std::string::npos) {
      json message = json::parse(b.received.substr(0, end));
      b.received.erase(0, end + 1);
      return message;
    }
    // Worked out afresh on each round from a fixed deadline, so a message that trickles in cannot
    // stretch the wait.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) throw std::runtime_error("chromium did not answer in time");
    pollfd p{b.fromBrowser, POLLIN, 0};
    // A timeout or an interrupted poll goes round again, where the deadline decides.
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    char chunk[65536];
    const ssize_t n = read(b.fromBrowser, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("chromium ended");
    b.received.append(chunk, static_cast<std::size_t>(n));
  }
}

// Notes what an event tells of a page's errors and load.
void takeEvent(HeadlessBrowser& b, const json& event) {
  const std::string method = event.value("method", "");
  // An event without params gets an empty object, so the lookups below find their defaults.
  const json& params = event.contains("params") ? event["params"] : json::object();
  if (method == "Log.entryAdded" && params["entry"].value("level", "") == "error") {
    b.errors.push_back(params["entry"].value("text", "") + " " + params["entry"].value("url", ""));
  } else if (method == "Runtime.consoleAPICalled" &&
             (params.value("type", "") == "error" || params.value("type", "") == "assert")) {
    b.errors.push_back("console." + params.value("type", "") + ": " + params["args"].dump());
  } else if (method == "Runtime.exceptionThrown") {
    b.errors.push_back("exception: " + params["exceptionDetails"].dump());
  } else if (method == "Page.loadEventFired") {
    b.loadFired = true;
  }
}

// A command to the browser itself (no session) or to the page's session.
json call(HeadlessBrowser& b, const std::string& method, const json& params, bool toSession) {
  // Ids rise by one for each command, which is how an answer is told from the events around it.
  json message = {{"id", ++b.lastId}, {"method", method}, {"params", params}};
  if (toSession) message["sessionId"] = b.session;
  sendMessage(b, message);
  // One deadline covers the whole exchange: a page that keeps sending events does not put it off.
  const auto deadline = Clock::now() + std::chrono::milliseconds(kAnswerMs);
  for (;;) {
    json answer = nextMessage(b, deadline);
    if (answer.contains("id") && answer["id"] == b.lastId) {
      if (answer.contains("error")) throw std::runtime_error(method + ": " + answer["error"].dump());
      return answer["result"];
    }
    // Events that arrive before the answer are noted here, since they are not sent again.
    takeEvent(b, answer);
  }
}

}  // namespace

std::string chromiumProgram() {
  for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"}) {
    // The first path this user may execute wins; an empty string means neither was found.
    if (access(path, X_OK) == 0) return path;
  }
  return "";
}

HeadlessBrowser startHeadlessBrowser(int width, int height) {
  HeadlessBrowser b;
  b.profileFolder = makeScratchDir("chromium-profile");
  int commands[2];
  int answers[2];
  // Close-on-exec keeps the original pipe ends out of the browser; the copies made with dup2 after
  // the fork do not carry the flag.
  if (pipe2(commands, O_CLOEXEC) != 0 || pipe2(answers, O_CLOEXEC) != 0) throw std::runtime_error("no pipes");
  const std::string program = chromiumProgram();
  std::vector<std::string> args = {program, "--headless", "--disable-gpu", "--no-first-run",
                                   "--disable-background-networking", "--disable-component-update",
                                   "--disable-sync", "--user-data-dir=" + b.profileFolder,
                                   "--remote-debugging-pipe", "--window-size=" + std::to_string(width) + "," +
                                   std::to_string(height)};
  if (geteuid() == 0) args.push_back("--no-sandbox");  // chromium refuses root without it
  args.push_back("about:blank");
  b.pid = fork();
  if (b.pid == 0) {
    // The pipe is descriptors 3 (commands in) and 4 (answers out); the browser's chatter goes nowhere.
    const int in = dup(commands[0]);
    const int out = dup(answers[1]);
    // The ends were first copied to fresh numbers because they may themselves be 3 or 4. If
    // commands[0] were already 3, dup2 onto itself would leave close-on-exec set and the browser
    // would lose its pipe; and filling 3 or 4 could overwrite an end still needed.
    dup2(in, 3);
    dup2(out, 4);
    const int devNull = open("/dev/null", O_RDWR);
    dup2(devNull, 0);
    dup2(devNull, 1);
    dup2(devNull, 2);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails. _exit leaves without running the test program's exit handlers
    // or flushing its copied buffers.
    _exit(127);
  }
  // The parent gives up the browser's ends. If it kept the writing end of answers, a browser that
  // died would never show as end of file in nextMessage.
  close(commands[0]);
  close(answers[1]);
  b.toBrowser = commands[1];
  b.fromBrowser = answers[0];
  if (b.pid < 0) throw std::runtime_error("fork failed");
  // For the whole process: a write to a browser that has gone then fails, and sendMessage throws,
  // instead of the signal ending the test.
  signal(SIGPIPE, SIG_IGN);
  const json targets = call(b, "Target.getTargets", json::object(), false);
  std::string target;
  for (const json& t : targets["targetInfos"]) {
    if (t.value("type", "") == "page") target = t.value("targetId", "");
  }
  if (target.empty()) throw std::runtime_error("chromium has no page");
  // With flatten, page commands travel on the same pipe, marked by their sessionId; browserCall
  // needs this session set.
  b.session = call(b, "Target.attachToTarget", {{"targetId", target}, {"flatten", true}}, false)["sessionId"];
  // The browser reports these events only once their domain is enabled, so this comes before a
  // page is opened.
  for (const char* domain : {"Page.enable", "Log.enable", "Runtime.enable"}) browserCall(b, domain);
  browserCall(b, "Emulation.setDeviceMetricsOverride",
              {{"width", width}, {"height", height}, {"deviceScaleFactor", 1}, {"mobile", true}});
  // Drops whatever the blank start page reported.
  b.errors.clear();
  return b;
}

void stopHeadlessBrowser(HeadlessBrowser& b) {
  if (b.toBrowser >= 0) close(b.toBrowser);
  if (b.fromBrowser >= 0) close(b.fromBrowser);
  // Each field is reset once released, so stopping a second time does nothing.
  b.toBrowser = b.fromBrowser = -1;
  if (b.pid > 0) {
    kill(b.pid, SIGKILL);
    // Waits for the killed process to be gone before its profile folder is removed, and leaves no
    // zombie.
    waitpid(b.pid, nullptr, 0);
    b.pid = -1;
  }
  if (!b.profileFolder.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(b.profileFolder, ignored);
    b.profileFolder.clear();
  }
}

json browserCall(HeadlessBrowser& b, const std::string& method, const json& params) {
  return call(b, method, params, true);
}

std::string openPage(HeadlessBrowser& b, const std::string& url, std::vector<std::string>& errors) {
  b.errors.clear();
  // Cleared before the command is sent, because the load event may arrive while call still waits
  // for the answer to Page.navigate.
  b.loadFired = false;
  const json result = browserCall(b, "Page.navigate", {{"url", url}});
  // A navigation that fails at once carries its reason here; the wait for the load event is then
  // skipped and the reason returned.
  std::string failed = result.value("errorText", "");
  const auto deadline = Clock::now() + std::chrono::milliseconds(kAnswerMs);
  while (failed.empty() && !b.loadFired) takeEvent(b, nextMessage(b, deadline));
  // Hands over the errors noted up to the load event; later ones are not waited for.
  errors = std::move(b.errors);
  b.errors.clear();
  return failed;
}

json evaluate(HeadlessBrowser& b, const std::string& expression) {
  // returnByValue brings the value itself as JSON, not a handle to an object in the page.
  const json result = browserCall(b, "Runtime.evaluate", {{"expression", expression}, {"returnByValue", true}});
  // A script that throws still gets a normal answer, so call does not notice it.
  if (result.contains("exceptionDetails")) throw std::runtime_error("evaluate: " + result["exceptionDetails"].dump());
  // An expression without a value, such as undefined, gives a JSON null.
  return result["result"].value("value", json());
}

std::pair<int, int> pngSize(const std::string& png) {
  // 24 bytes reach the end of the height: 8 of signature, 4 of length, 4 of "IHDR", then 4 each
  // for width and height. Anything shorter or different gives 0 by 0.
  if (png.size() < 24 || png.compare(1, 3, "PNG") != 0 || png.compare(12, 4, "IHDR") != 0) return {0, 0};
  auto at = [&](std::size_t k) {
    // High byte first, as PNG stores it: 00 00 01 40 is 320. The unsigned casts keep bytes above
    // 7F from turning negative.
    return static_cast<int>(static_cast<unsigned char>(png[k])) << 24 |
           static_cast<int>(static_cast<unsigned char>(png[k + 1])) << 16 |
           static_cast<int>(static_cast<unsigned char>(png[k + 2])) << 8 | static_cast<unsigned char>(png[k + 3]);
  };
  return {at(16), at(20)};
}

std::string base64Decoded(const std::string& text) {
  static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (const char ch : text) {
    const std::size_t v = kAlphabet.find(ch);
    if (v == std::string::npos) continue;  // padding, line ends
    // Each character adds 6 bits and a byte leaves once 8 are there. "SGk=" gives "Hi": S and G
    // make 12 bits, 8 go out as H and 4 stay; k makes 10, 8 go out as i, and the last 2 are
    // dropped. Old bits left above count are masked off.
    bits = bits << 6 | static_cast<unsigned>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}
#endif  // QX_HAVE_JSON
