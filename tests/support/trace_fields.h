// Values read back from one line of the program's state trace (one JSON
// object a frame), by key, the way the replay tests look at them.
#pragma once

#include <string>
#include <vector>

// The number after `"key":` inside the record that starts at `"record":{`,
// or from the start of the line when `record` is empty; -99999 when absent.
double TraceNumber(const std::string& line, const std::string& key, const std::string& record = "");

// The value's text after `"key":` up to and including `end` (an array's
// "[...]" with end ']'); empty when absent.
std::string TraceText(const std::string& line, const std::string& key, char end);

// The numbers of the array after `"key":`, nested arrays flattened.
std::vector<double> TraceNumbers(const std::string& line, const std::string& key);

// How many entries the array of arrays after `"key":` holds ("enemies").
int TraceEntryCount(const std::string& line, const std::string& key);
