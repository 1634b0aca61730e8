#pragma once
#include <string>
#include <string_view>

namespace engine {

// The program's messages to its user: one line on standard error, the program's
// name first ("game: cannot read the trace file x"). Control bytes in the text
// (a newline, an escape sequence from a file name or an option value) are shown
// escaped, so that a message is always exactly one line and never drives the
// terminal.
void set_report_program(std::string program);
const std::string& report_program();
void report(std::string_view message);

// The text as report() shows it: printable bytes as they are, others as \n, \t,
// \r, \e or \xHH.
std::string escape_control(std::string_view text);

}  // namespace engine
