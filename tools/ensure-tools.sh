#!/bin/sh
# Makes sure the build tools are present; installs them from Debian's
# packages when run as root, otherwise says what to install.
missing=""
command -v cmake >/dev/null 2>&1 || missing="$missing cmake"
command -v g++ >/dev/null 2>&1 || missing="$missing g++"
command -v make >/dev/null 2>&1 || missing="$missing make"
if [ ! -f /usr/include/gtest/gtest.h ]; then missing="$missing libgtest-dev"; fi
[ -z "$missing" ] && exit 0
if [ "$(id -u)" = "0" ] && command -v apt-get >/dev/null 2>&1; then
  echo "Installing missing build tools:$missing"
  DEBIAN_FRONTEND=noninteractive apt-get update -q &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing && exit 0
  echo "Could not install:$missing" >&2
  exit 1
fi
echo "Missing build tools:$missing" >&2
echo "Install them with: sudo apt-get install$missing" >&2
exit 1
