// The one output path. Every line the engine writes is composed whole first
// and then written and flushed under one lock, so that the lines of the main
// thread and of the search thread never mix.
#pragma once

#include <functional>
#include <string>

// Writes the line and a line feed to standard output (or to the test sink)
// and flushes it, holding the output lock for the whole line.
void output_line(const std::string& line);

// Tests capture the lines instead of writing them: while a sink is set, every
// line goes to it (without its line feed). An empty function restores stdout.
void set_output_sink(std::function<void(const std::string&)> sink);
