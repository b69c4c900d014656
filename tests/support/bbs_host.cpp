/*
 * Plays the bulletin board's side of a door call for the tests, driven by a launch style that
 * describes how one kind of board starts a door. A test picks a style from one of the two tables,
 * and launchAsBbs writes the drop file, fills in the command line and starts the door on a
 * terminal or with a socket handed over. The typing, waiting, reading and hanging-up helpers then
 * take the same style, which tells them whether the caller sits on the console or the line and
 * whether the stream is telnet. Pass one style through a whole call, or the helpers will talk to
 * the wrong end.
 */
#include "tests/support/bbs_host.h"

#include <signal.h>
#include <termios.h>

#include <filesystem>
#include <fstream>

#include "tests/support/telnet_peer.h"

namespace {

// Synchronet signals SIGTERM this long after SIGHUP, and the door must be gone by then.
constexpr int kSignalToTerminateMs = 5000;

// The drop file is filled in before the node, so a node placeholder that turned up inside the path
// would be replaced too. With node 3, the WWIV argument "%N" becomes "3".
std::string filledIn(const std::string& argument, const BbsLaunchStyle& style, const std::string& dropFile, int node) {
  std::string text = argument;
  auto replace = [&text](const std::string& placeholder, const std::string& value) {
    // An empty placeholder would match at every position and the loop would never end.
    if (placeholder.empty()) return;
    // The search resumes after the inserted value, so a value that contains its own placeholder is
    // not expanded again.
    for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size())) {
      text.replace(at, placeholder.size(), value);
    }
  };
  replace(style.dropFilePlaceholder, dropFile);
  replace(style.nodePlaceholder, std::to_string(node));
  return text;
}

// Only switches flags on and leaves the terminal's other settings as they were. Input is then
// echoed and held until a line is complete, a typed CR reaches the door as NL, and an NL from the
// door goes out as CR NL.
void cookedAsALoginTerminal(termios& t) {
  t.c_iflag |= ICRNL | IXON;
  t.c_oflag |= OPOST | ONLCR;
  t.c_lflag |= ICANON | ECHO | ECHOE | ISIG | IEXTEN;
}

}  // namespace

const std::vector<BbsLaunchStyle>& stdioLaunchStyles() {
  // Built on the first call and kept until the program ends, so references to the styles stay
  // valid.
  static const std::vector<BbsLaunchStyle> styles = [] {
    std::vector<BbsLaunchStyle> s;
    BbsLaunchStyle synchronet;
    synchronet.name = "Synchronet, Intercept I/O, DOOR.SYS";
    synchronet.rows = 24;
    synchronet.cols = 80;
    synchronet.dropFileName = "DOOR.SYS";
    synchronet.lineEnd = "\n";
    synchronet.lines = 52;
    synchronet.arguments = {"%f"};
    synchronet.dropFilePlaceholder = "%f";
    synchronet.nodePlaceholder = "%#";
    synchronet.hangUp = BbsHangUp::signalThenTerminate;
    s.push_back(synchronet);

    BbsLaunchStyle enigma;
    enigma.name = "ENiGMA, io stdio, DOOR.SYS";
    enigma.cols = 132;
    enigma.rows = 50;
    enigma.dropFileName = "DOOR.SYS";
    enigma.arguments = {"{dropFilePath}", "{node}"};
    enigma.dropFilePlaceholder = "{dropFilePath}";
    enigma.nodePlaceholder = "{node}";
    enigma.hangUp = BbsHangUp::signalOnly;
    s.push_back(enigma);

    // Starts as a copy, so the arguments, screen size and way of hanging up stay those of the
    // DOOR.SYS style. With no socket, handleLine is what lands on the drop file's second line.
    BbsLaunchStyle enigma32 = enigma;
    enigma32.name = "ENiGMA, io stdio, DOOR32.SYS without a socket";
    enigma32.dropFile = BbsDropFile::door32Sys;
    enigma32.dropFileName = "DOOR32.SYS";
    enigma32.portLine = "2";
    enigma32.handleLine = "-1";
    enigma32.lines = 11;
    s.push_back(enigma32);

    BbsLaunchStyle wwiv;
    wwiv.name = "WWIV, stdio, DOOR.SYS";
    wwiv.rows = 25;
    wwiv.terminal = BbsTerminal::raw;
    wwiv.dropFileName = "door.sys";
    wwiv.portLine = "COM1";
    wwiv.lineEnd = "\n";
    wwiv.lines = 52;
    wwiv.arguments = {"-D", "%R", "-N", "%N"};
    wwiv.dropFilePlaceholder = "%R";
    wwiv.nodePlaceholder = "%N";
    wwiv.hangUp = BbsHangUp::closeTerminal;
    s.push_back(wwiv);

    // Differs from the style before it in name and terminal mode alone, so a difference in the
    // door's behaviour comes from the terminal.
    BbsLaunchStyle wwivCooked = wwiv;
    wwivCooked.name = "WWIV, stdio, DOOR.SYS, cooked terminal";
    wwivCooked.terminal = BbsTerminal::cooked;
    s.push_back(wwivCooked);

    BbsLaunchStyle talisman;
    talisman.name = "Talisman/Envy, stdio, DOOR.SYS";
    talisman.rows = 24;
    talisman.dropFileName = "door.sys";
    talisman.lineEnd = "\r\n";
    talisman.lines = 52;
    talisman.arguments = {"-D", "%f", "-N", "%#"};
    talisman.dropFilePlaceholder = "%f";
    talisman.nodePlaceholder = "%#";
    talisman.hangUp = BbsHangUp::closeTerminal;
    s.push_back(talisman);
    return s;
  }();
  return styles;
}

const std::vector<BbsLaunchStyle>& socketLaunchStyles() {
  static const std::vector<BbsLaunchStyle> styles = [] {
    std::vector<BbsLaunchStyle> s;
    BbsLaunchStyle synchronet;
    synchronet.name = "Synchronet, Socket, DOOR32.SYS, decoded stream";
    synchronet.dropFile = BbsDropFile::door32Sys;
    synchronet.dropFileName = "DOOR32.SYS";
    synchronet.portLine = "2";
    synchronet.lineEnd = "\n";
    synchronet.lines = 11;
    synchronet.arguments = {"%f"};
    synchronet.dropFilePlaceholder = "%f";
    synchronet.hangUp = BbsHangUp::endOfStream;
    synchronet.socket = true;
    synchronet.socketHandle = 6;
    s.push_back(synchronet);

    BbsLaunchStyle wwiv;
    wwiv.name = "WWIV, none, DOOR32.SYS, raw telnet";
    wwiv.dropFile = BbsDropFile::door32Sys;
    wwiv.dropFileName = "door32.sys";
    wwiv.portLine = "2";
    wwiv.lineEnd = "\n";
    wwiv.lines = 11;
    wwiv.arguments = {"-D", "%E", "-N", "%N"};
    wwiv.dropFilePlaceholder = "%E";
    wwiv.nodePlaceholder = "%N";
    wwiv.hangUp = BbsHangUp::endOfStream;
    wwiv.socket = true;
    wwiv.socketHandle = 7;
    wwiv.telnetClient = true;
    s.push_back(wwiv);

    // Keeps WWIV's telnet stream, node placeholder and end-of-stream hang-up. Its drop file
    // placeholder stands for a folder, so the file name is spelled out in the argument.
    BbsLaunchStyle mystic = wwiv;
    mystic.name = "Mystic, D3, DOOR32.SYS, raw telnet";
    mystic.lineEnd = "\r\n";
    mystic.arguments = {"-D", "%Pdoor32.sys", "-N", "%N"};
    mystic.dropFilePlaceholder = "%P";
    mystic.socketHandle = 9;
    s.push_back(mystic);
    return s;
  }();
  return styles;
}

// The socket number written here must be the one launchAsBbs hands over, and both come from
// style.socketHandle.
std::string bbsDropFileText(const BbsLaunchStyle& style, const std::string& caller, int node) {
  std::vector<std::string> lines;
  if (style.dropFile == BbsDropFile::door32Sys) {
    lines = {style.portLine, style.socket ? std::to_string(style.socketHandle) : style.handleLine, "38400", "Host BBS 1.0", "7", caller, "Handle", "100", "60", "1",
             std::to_string(node)};
  } else {
    // Indexes count from 0, so lines[9] is the file's tenth line. The highest one set is 34, so a
    // DOOR.SYS style needs a line count of at least 35.
    lines.assign(static_cast<std::size_t>(style.lines), "");
    lines[0] = style.portLine;
    lines[1] = "38400";
    lines[2] = "8";
    lines[3] = std::to_string(node);
    lines[4] = "38400";
    lines[5] = "Y";
    lines[9] = caller;
    lines[10] = "Testville";
    lines[16] = "03-13-2027";
    lines[17] = "3600";
    lines[18] = "60";
    lines[19] = "GR";
    lines[20] = std::to_string(style.rows);
    lines[34] = "Board Operator";
  }
  // Pads with blank lines up to the style's count and never cuts: 11 entries with a count of 11
  // stay as they are.
  lines.resize(std::max(lines.size(), static_cast<std::size_t>(style.lines)));
  std::string text;
  for (const std::string& line : lines) text += line + style.lineEnd;
  return text;
}

PtyRun launchAsBbs(const BbsLaunchStyle& style, const std::string& caller, const std::string& fakeTime, int node) {
  const std::string folder = "node" + std::to_string(node);
  std::filesystem::create_directories(folder);
  // Absolute, so the path on the command line does not depend on the door's working directory.
  const std::string dropFile = std::filesystem::absolute(folder + "/" + style.dropFileName).string();
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // door starts.
  std::ofstream(dropFile, std::ios::binary) << bbsDropFileText(style, caller, node);
  // A placeholder for the node's folder stands for it with its trailing '/'.
  const std::string placed = style.dropFilePlaceholder == "%P" ? dropFile.substr(0, dropFile.rfind('/') + 1) : dropFile;
  PtyRunOptions o;
  o.program = builtProgram("QXJORVO");
  // For "%Pdoor32.sys" and a folder ending in "node1/", the argument ends in "node1/door32.sys".
  for (const std::string& argument : style.arguments) o.args.push_back(filledIn(argument, style, placed, node));
  o.fakeTime = fakeTime;
  o.rows = style.rows;
  o.cols = style.cols;
  // LC_ALL outranks LANG, so it has to go for the LANG set below to count.
  o.unsetEnv = {"QXJORVO_COM1", "QXJORVO_COM2", "LC_ALL"};
  o.env = {{"LANG", "C.UTF-8"}};
  if (style.socket) {
    o.socketLine = SocketLine::handedOver;
    o.socketHandle = style.socketHandle;
  }
  if (style.terminal == BbsTerminal::raw) {
    o.consoleSettings = [](termios& t) { cfmakeraw(&t); };
  } else {
    o.consoleSettings = cookedAsALoginTerminal;
  }
  return startPtyRun(o);
}

void typeAsCaller(PtyRun& run, const BbsLaunchStyle& style, const std::string& text) {
  if (!style.socket) {
    typeOnConsole(run, text);
  } else {
    // Byte 255 opens a command in telnet, so text for a telnet style is escaped before it is sent.
    typeOnLine(run, style.telnetClient ? telnet::escaped(text) : text);
  }
}

bool waitAsCaller(PtyRun& run, const BbsLaunchStyle& style, const std::string& needle) {
  return style.socket ? waitForLine(run, needle) : waitForConsole(run, needle);
}

std::string callerOutput(const PtyRun& run, const BbsLaunchStyle& style) {
  if (!style.socket) return consoleOutput(run);
  return style.telnetClient ? telnet::viewOf(lineOutput(run)).data : lineOutput(run);
}

// Decodes just the bytes this call took; nothing is carried over from an earlier take.
std::string takeCallerOutput(PtyRun& run, const BbsLaunchStyle& style) {
  if (!style.socket) return takeConsoleOutput(run);
  const std::string received = takeLineOutput(run);
  return style.telnetClient ? telnet::viewOf(received).data : received;
}

// Both signal styles share the last branch: SIGHUP is sent, and no SIGTERM follows from here.
// Whatever the way of hanging up, the door gets the same 5000 ms to exit.
int hangUpAsBbs(PtyRun& run, const BbsLaunchStyle& style) {
  if (style.hangUp == BbsHangUp::endOfStream) {
    hangUpLine(run);
  } else if (style.hangUp == BbsHangUp::closeTerminal) {
    hangUpConsole(run);
  } else {
    kill(run.pid, SIGHUP);
  }
  // By the time Synchronet's SIGTERM would come the door must be gone.
  return waitForExit(run, kSignalToTerminateMs);
}
