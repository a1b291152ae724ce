// The control bytes the door kit and the game read and write: keys, line
// ends and the telnet protocol's commands.
#pragma once
#include <cstdint>

inline constexpr char kBackspace = 8;
inline constexpr char kLf = 10;
inline constexpr char kCr = 13;
inline constexpr char kCtrlY = 25;  // starts a command of the older colour markup
inline constexpr char kCtrlZ = 26;  // the end of a text file, where one is marked
inline constexpr char kEsc = 27;
inline constexpr char kDel = 127;  // what most terminals send for their backspace key

// Telnet (RFC 854): commands start with kIac; kIac kIac is one data byte 255.
inline constexpr uint8_t kTelnetSe = 240;
inline constexpr uint8_t kTelnetSb = 250;
inline constexpr uint8_t kTelnetWill = 251;
inline constexpr uint8_t kTelnetWont = 252;
inline constexpr uint8_t kTelnetDo = 253;
inline constexpr uint8_t kTelnetDont = 254;
// Options (RFC 857, RFC 858): the server echoes; no go-ahead signals.
inline constexpr uint8_t kTelnetOptEcho = 1;
inline constexpr uint8_t kTelnetOptSga = 3;
inline constexpr uint8_t kIac = 255;
