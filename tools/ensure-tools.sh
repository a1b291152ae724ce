#!/bin/sh
# Makes sure the build tools are present; installs them from Debian's
# packages when run as root, otherwise says what to install. The programs
# some tests drive (the telnet client, tcpserver, expect, binkd, man with groff
# for the manual page, chromium with its WebDriver server and xmllint for the
# web pages) are installed the same way; without them those tests
# are skipped, so their absence never stops a build.
missing=""
command -v cmake >/dev/null 2>&1 || missing="$missing cmake"
command -v g++ >/dev/null 2>&1 || missing="$missing g++"
command -v make >/dev/null 2>&1 || missing="$missing make"
if [ ! -f /usr/include/gtest/gtest.h ]; then missing="$missing libgtest-dev"; fi
# zlib: the league packets' checksum (linked statically).
if [ ! -f /usr/include/zlib.h ]; then missing="$missing zlib1g-dev"; fi
optional=""
command -v telnet >/dev/null 2>&1 || optional="$optional telnet"
command -v tcpserver >/dev/null 2>&1 || optional="$optional ucspi-tcp"
command -v expect >/dev/null 2>&1 || optional="$optional expect"
command -v man >/dev/null 2>&1 || optional="$optional man-db"
command -v groff >/dev/null 2>&1 || optional="$optional groff-base"
# binkd: the mailer the league tests carry packets with.
command -v binkd >/dev/null 2>&1 || optional="$optional binkd"
# chromium driven through chromedriver: the browser test of the web pages;
# xmllint: the pages parsed as XML.
command -v chromium >/dev/null 2>&1 || optional="$optional chromium"
command -v chromedriver >/dev/null 2>&1 || optional="$optional chromium-driver"
command -v xmllint >/dev/null 2>&1 || optional="$optional libxml2-utils"
[ -z "$missing$optional" ] && exit 0
if [ "$(id -u)" = "0" ] && command -v apt-get >/dev/null 2>&1; then
  echo "Installing missing tools:$missing$optional"
  export DEBIAN_FRONTEND=noninteractive
  if apt-get update -q && apt-get install -y -q $missing $optional; then exit 0; fi
  # The test programs alone may be unavailable; the build tools may not.
  if [ -n "$missing" ] && ! apt-get install -y -q $missing; then
    echo "Could not install:$missing" >&2
    exit 1
  fi
  echo "Could not install:$optional (the tests that drive them will be skipped)" >&2
  exit 0
fi
if [ -n "$optional" ]; then
  echo "Some tests need:$optional (sudo apt-get install$optional); they are skipped" >&2
fi
[ -z "$missing" ] && exit 0
echo "Missing build tools:$missing" >&2
echo "Install them with: sudo apt-get install$missing" >&2
exit 1
