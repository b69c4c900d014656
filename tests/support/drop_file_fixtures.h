#pragma once
// Drop files as BBSes write them, for tests.

#include <map>
#include <string>

// A DOOR.SYS of `lineCount` lines: a local caller "JOHN SMITH" with 60
// minutes, ANSI on, with `lines` (by line number from 1) put in.
std::string doorSysText(const std::map<int, std::string>& lines = {}, const std::string& lineEnd = "\r\n",
                        int lineCount = 35);

// A DOOR32.SYS of `lineCount` lines: a telnet caller (comm type 2, handle
// -1) "John Smith" alias "Trader Jack" with 60 minutes, ANSI, node 1, with
// `lines` (by line number from 1) put in.
std::string door32SysText(const std::map<int, std::string>& lines = {}, const std::string& lineEnd = "\r\n",
                          int lineCount = 11);

struct BinaryDropFields {
  std::string display = "-1";
  char graphics = 'Y';
  std::string portSpeed = "38400";
  std::string connectSpeed = "14400";
  std::string firstName = "JOHN";
  std::string fullName = "JOHN SMITH";
  int minutesLeft = 60;
  char port = '1';
};
// The 128-byte record, each field at its offset, blanks elsewhere.
std::string binaryDropFileBytes(const BinaryDropFields& f);

// The configuration file naming `dropFilePath` and the BBS "Quarn Board".
std::string configurationText(const std::string& dropFilePath, const std::string& bbsName = "Quarn Board");
